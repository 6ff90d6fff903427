// Disk image files (a raw volume or disk, VHD, VHDX) read into a model, for the window and the
// command-line report alike. The file is opened for reading only.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "scan/model/TreeModel.h"
#include "views/ImageSummaries.h"
#include "views/ImageTree.h"

namespace app {

// Whether a path names a disk image by its extension (.img, .vhd, .vhdx, .raw, .dd) rather
// than a folder.
bool IsImageFileName(const std::wstring& path);

// The image's tree, its root named after the file's path; on failure the model is empty and
// the error says why, for the user. Memory that runs out is thrown as usual.
views::ImageRead ReadImageFile(const std::wstring& path, scan::TreeModel& model,
                               const views::ImageReadOptions& options,
                               const std::atomic<bool>& stop);

// The volumes the image holds, for the summary; none when the file no longer opens or reads.
std::vector<views::ImageVolume> ReadImageVolumes(const std::wstring& path,
                                                 const scan::NumberSeparators& separators);

}  // namespace app
