// A disk image read into the model, whatever the layers around its file systems: a bare NTFS
// volume becomes the root folder's tree, as the MFT read of a drive; a disk with a partition
// table becomes a root with a folder per partition, "分区 1 (NTFS, 20.0MB)" holding that
// volume's tree, and "分区 3 (不支持的文件系统, 8.0MB)" empty for one this program cannot read.
// The image is only ever read.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "scan/image/ImageFault.h"
#include "scan/image/PartitionTable.h"
#include "scan/model/NamePattern.h"
#include "scan/model/NumberText.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"

namespace views {

struct ImageReadOptions {
    scan::NamePattern exclusions;       // left out as a scan of a folder leaves them out
    scan::NumberSeparators separators;  // for the partitions' sizes in their captions
    std::atomic<uint64_t>* recordsInUse = nullptr;  // a progress figure, when given
};

struct ImageRead {
    std::wstring error;    // why the image could not be read, as a sentence; empty when it was
    std::string detail;    // what was wrong where, for the log
    bool stopped = false;  // stop was seen: the model is empty
};

// Clears the model and reads the image in file into it, its root named rootName. On any
// failure the model is left empty; memory that runs out is thrown as usual.
ImageRead ReadImageTree(scan::MftByteSource& file, std::u16string_view rootName,
                        scan::TreeModel& model, const ImageReadOptions& options,
                        const std::atomic<bool>& stop);

// The caption of a partition's row.
std::u16string PartitionCaption(const scan::Partition& partition, bool ntfs,
                                const scan::NumberSeparators& separators);

// Why an image's container or table could not be read, as a sentence; "" for no error.
std::wstring ImageErrorText(scan::ImageError error);

}  // namespace views
