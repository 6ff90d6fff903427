// How the window and the report read one drive of an analysis of every drive: through its MFT
// when it is a local NTFS volume that opens for reading, walked otherwise or when that read
// fails, as one folder is read.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scan/model/NamePattern.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/walk/DirectoryReader.h"
#include "views/LocalDrives.h"

namespace app {

struct DriveReadSetup {
    scan::NamePattern exclusions;
    const scan::DirectoryReader* reader = nullptr;  // the walk's
    // The drive's volume opened for the MFT read; none: it is walked.
    std::function<std::unique_ptr<scan::MftByteSource>(const std::wstring& root)> openVolume;
    unsigned workers = 0;  // the walk's; 0: one per core, 2 to 8
    std::function<std::thread(std::function<void()> body)> startThread;
    std::atomic<uint64_t>* entries = nullptr;  // entries added so far, over every drive
};

// The drive's own NTFS volume, when it is one that opens for reading.
std::unique_ptr<scan::MftByteSource> OpenDriveVolume(const std::wstring& root);

views::DriveRead ReadDrive(const DriveReadSetup& setup, const views::LocalDrive& drive,
                           scan::TreeModel& fresh, const std::function<bool()>& stopped);

// Every drive under 此电脑 (views::ReadAllDrives), each read as ReadDrive reads it.
std::vector<views::DriveRead> ReadDrives(const DriveReadSetup& setup,
                                         const std::vector<views::LocalDrive>& drives,
                                         scan::TreeModel& model, const std::atomic<bool>& stop);

}  // namespace app
