// Every fixed local drive in one analysis (此电脑): a root "此电脑" with a folder per drive,
// captioned as Explorer shows it ("系统 (C:)", "本地磁盘 (D:)"), each drive's tree read into a
// model of its own and grafted under its row (TreeModel::Graft: moved, not copied). Drives on
// different disks are read at once; drives that share a disk, or whose disks are unknown, one after
// another, so no disk seeks between two reads. A drive that cannot be read keeps its row, marked
// unreadable, and never stops the others.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VolumeQueries.h"
#include "scan/model/ScanMethod.h"
#include "scan/model/TreeModel.h"

namespace views {

// The root's name, and what the analysis start calls the choice.
inline constexpr wchar_t kAllDrivesText[] = L"此电脑";

struct LocalDrive {
    wchar_t letter = L'C';
    std::wstring label, fileSystem;
    std::vector<uint32_t> disks;  // the physical disks it lies on; empty: unknown
    std::wstring Root() const { return std::wstring(1, letter) + L":\\"; }
};

// The fixed drives the queries list, A to Z, each with its label, file system and disks.
std::vector<LocalDrive> FixedDrives(platform::VolumeQueries& queries);

// "标签 (C:)", or "本地磁盘 (C:)" for a volume without a label.
std::u16string DriveCaption(const LocalDrive& drive);

// The drives (their indices) in groups: a group is read one drive after another, the groups at
// once. Drives that share a disk are in one group; a drive whose disks are unknown is taken to
// share every disk, so then all are read one after another.
std::vector<std::vector<size_t>> ReadingGroups(const std::vector<LocalDrive>& drives);

// Whether the model holds an analysis of every drive.
bool IsAllDrives(const scan::TreeModel& model);
// "C:" when node is a drive's row of such an analysis; empty for any other node.
std::wstring DriveOfRow(const scan::TreeModel& model, scan::NodeIndex node);

// What reading one drive came to.
struct DriveRead {
    scan::ScanMethod method = scan::ScanMethod::Walk;
    std::wstring failure;  // why it could not be read, in words; empty when it was
    bool cancelled = false;
    bool outOfMemory = false;
    uint64_t metadataOnDisk = 0, excludedOnDisk = 0;  // an MFT read's, for the summary
    uint64_t foldersNotFullyRead = 0;
};

// Reads one drive into an empty model, its root named "C:"; it polls stopped and ends early
// when it turns true. Called on a reading thread, several at once for different drives.
using DriveReader = std::function<DriveRead(const LocalDrive& drive, scan::TreeModel& fresh,
                                            const std::function<bool()>& stopped)>;

// Clears model and reads every drive into it below the root "此电脑"; result i is drives[i]'s.
// A drive that failed keeps an empty row marked unreadable; one left unread because stop was
// set or memory ran out is marked cancelled. Memory that runs out while a drive's tree is grafted
// is thrown once every reading thread has ended.
std::vector<DriveRead> ReadAllDrives(const std::vector<LocalDrive>& drives, scan::TreeModel& model,
                                     const DriveReader& read, const std::atomic<bool>& stop);

// The status bar's line for the drives that were not read; empty when all were.
std::wstring UnreadDrivesText(const std::vector<LocalDrive>& drives,
                              const std::vector<DriveRead>& reads);

}  // namespace views
