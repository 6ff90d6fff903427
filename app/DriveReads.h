// How the window and the report read one drive of an analysis of every drive: through its MFT
// when it is a local NTFS volume that opens for reading, walked otherwise or when that read
// fails, as one folder is read.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan/model/NamePattern.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"
#include "scan/walk/DirectoryReader.h"
#include "views/LocalDrives.h"

namespace app {

// Where the drives being read are, for the status bar while they are read: the folder a walk
// enters, or that the MFT is read. Written by the reading threads, read by the window's.
class DrivesAtWork {
  public:
    void Set(wchar_t letter, std::u16string place);
    void Ended(wchar_t letter);
    // "正在读取：T:\docs\；U: 的主文件表"; empty when no drive is being read.
    std::u16string Text() const;

  private:
    mutable std::mutex mutex_;
    std::map<wchar_t, std::u16string> places_;
};

struct DriveReadSetup {
    scan::NamePattern exclusions;
    // The list as given: a drive an item names (views::FindExcludedDrive) is not read, its row
    // flagged excluded as the walk flags a folder.
    std::vector<std::u16string> exclusionItems;
    const scan::DirectoryReader* reader = nullptr;  // the walk's
    // The drive's volume opened for the MFT read; none: it is walked.
    std::function<std::unique_ptr<scan::MftByteSource>(const std::wstring& root)> openVolume;
    unsigned workers = 0;  // the walk's; 0: one per core, 2 to 8
    std::function<std::thread(std::function<void()> body)> startThread;
    std::atomic<uint64_t>* entries = nullptr;  // entries added so far, over every drive
    DrivesAtWork* atWork = nullptr;
};

// The drive's own NTFS volume, when it is one that opens for reading.
std::unique_ptr<scan::MftByteSource> OpenDriveVolume(const std::wstring& root);

views::DriveRead ReadDrive(const DriveReadSetup& setup, const views::LocalDrive& drive,
                           scan::TreeModel& fresh, const std::function<bool()>& stopped);

// Every drive under 此电脑 (views::ReadAllDrives), each read as ReadDrive reads it but those
// the exclusions name, which stay empty rows flagged scan::kNodeExcluded.
std::vector<views::DriveRead> ReadDrives(const DriveReadSetup& setup,
                                         const std::vector<views::LocalDrive>& drives,
                                         scan::TreeModel& model, const std::atomic<bool>& stop);

}  // namespace app
