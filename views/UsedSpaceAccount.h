// Where a volume's used space goes, for an analysis of the volume's root: the bytes on disk
// found in files and folders, NTFS's own metadata (known when the MFT was read), what the
// exclusions left out (known when the MFT was read, else part of the rest), the folders that
// could not be read, and the rest, shown as unexplained rather than left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scan/model/NumberText.h"

namespace views {

// What an analysis found, for the account of its volume.
struct AnalysedSpace {
    std::wstring folder;                         // the analysed folder
    scan::Size foundOnDisk = 0;                  // the bytes on disk of everything in the tree
    std::optional<scan::Size> metadataOnDisk;    // none: not read through the MFT
    uint64_t foldersNotRead = 0;                 // folders not fully read
    bool excluding = false;                      // the analysis left out what the exclusions name
    std::optional<scan::Size> excludedOnDisk{};  // what they held; none: not read through the MFT
};

struct UsedSpaceAccount {
    std::wstring found, metadata, unread, unexplained;  // the rows' values
    // The used space split for the pie: the four add up to the used bytes.
    scan::Size foundBytes = 0, metadataBytes = 0, unexplainedBytes = 0;
    std::wstring excluded;
    scan::Size excludedBytes = 0;
};

UsedSpaceAccount AccountUsedSpace(const AnalysedSpace& analysed, scan::Size usedBytes,
                                  const scan::NumberSeparators& separators);

}  // namespace views
