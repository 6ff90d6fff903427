/*
 * Reads one drive into a fresh tree, first through its MFT via setup.openVolume, and by the folder
 * walk when no volume opens, the MFT scan cannot start, or the MFT scan fails. WaitFor polls
 * either scan every 20 ms. On each poll it passes a stop request on as Cancel, adds the new
 * entries to the shared count, and posts the current folder to DrivesAtWork. ReadDrives hands
 * ReadDrive to views::ReadAllDrives, gives excluded drives an empty root only, and afterwards
 * flags their rows. DrivesAtWork locks its map because reading threads write it while the window
 * thread reads it.
 */
#include "app/DriveReads.h"

#include <algorithm>
#include <chrono>

#include "platform/Win32Owners.h"
#include "platform/Wow64Redirection.h"
#include "scan/model/Attributes.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftScan.h"
#include "scan/ntfs/MftVolumeLocation.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "scan/walk/Scanner.h"
#include "views/ExcludedFolder.h"

namespace app {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Waits for a scan, cancelling it once stopped turns true, and adds what it has added to the
// shared count, and the folder it enters to the drives at work, as it goes.
template <typename Scan>
void WaitFor(Scan& scan, const std::function<bool()>& stopped, const DriveReadSetup& setup,
             wchar_t letter) {
    // The number of this scan's entries already added to the shared count, so each poll adds only
    // the difference: progress readings of 500 and then 800 add 500 and then 300.
    uint64_t counted = 0;
    const auto count = [&] {
        const scan::ScanProgress progress = scan.Progress();
        const uint64_t now = progress.entriesAdded;
        if (setup.entries != nullptr && now > counted) *setup.entries += now - counted;
        // std::max keeps counted from dropping if a later reading is lower, so such a reading adds
        // nothing.
        counted = std::max(counted, now);
        if (setup.atWork != nullptr && !progress.currentFolder.empty())
            setup.atWork->Set(letter, progress.currentFolder);
    };
    while (!scan.Done()) {
        // Cancel is asked for again on every poll while stopped stays true.
        if (stopped()) scan.Cancel();
        std::this_thread::sleep_for(kPollInterval);
        count();
    }
    // One last count after Done picks up the entries and folder added since the final poll.
    count();
}

// True when the MFT read built the tree (or was stopped part way: then it is marked so).
bool ReadThroughMft(const DriveReadSetup& setup, const views::LocalDrive& drive,
                    scan::TreeModel& fresh, const std::function<bool()>& stopped,
                    views::DriveRead& result) {
    // With no opener there is no MFT read, and the caller walks the drive.
    if (!setup.openVolume) return false;
    std::unique_ptr<scan::MftByteSource> volume = setup.openVolume(drive.Root());
    if (!volume) return false;
    scan::MftScan mft;
    if (setup.atWork != nullptr)
        setup.atWork->Set(drive.letter,
                          scan::ToUtf16(std::wstring(1, drive.letter) + L": 的主文件表"));
    scan::MftScanRequest request{
        u"", scan::ToUtf16(std::wstring(1, drive.letter) + L':'), {}, setup.exclusions};
    try {
        // A refused start and a thrown exception both mean the drive is walked instead.
        if (!mft.Start(std::move(volume), std::move(request), fresh)) return false;
    } catch (const std::exception&) {
        return false;
    }
    WaitFor(mft, stopped, setup, drive.letter);
    switch (mft.Outcome()) {
        case scan::MftScanOutcome::Failed:
            // A failed MFT read clears its partial tree so that the walk fills fresh from empty.
            fresh.Clear();
            return false;
        // Running out of memory or being cancelled still counts as an MFT read: the partial tree
        // stays, and only the flag tells the caller.
        case scan::MftScanOutcome::OutOfMemory:
            result.outOfMemory = true;
            break;
        case scan::MftScanOutcome::Cancelled:
            result.cancelled = true;
            break;
        default:
            break;
    }
    result.method = scan::ScanMethod::Mft;
    result.metadataOnDisk = mft.MetadataOnDisk();
    result.excludedOnDisk = mft.ExcludedOnDisk();
    result.foldersNotFullyRead = mft.Progress().foldersNotFullyRead;
    return true;
}

bool IsExcludedDrive(const DriveReadSetup& setup, const views::LocalDrive& drive) {
    return views::FindExcludedDrive(setup.exclusionItems, drive.letter).has_value();
}

}  // namespace

// Each drive letter has one place, which the latest Set replaces.
void DrivesAtWork::Set(wchar_t letter, std::u16string place) {
    const std::lock_guard lock(mutex_);
    places_[letter] = std::move(place);
}

void DrivesAtWork::Ended(wchar_t letter) {
    const std::lock_guard lock(mutex_);
    places_.erase(letter);
}

std::u16string DrivesAtWork::Text() const {
    const std::lock_guard lock(mutex_);
    std::u16string text;
    // Places are joined in letter order with a full-width semicolon between them, so T and U give
    // "T place；U place".
    for (const auto& [letter, place] : places_) text += (text.empty() ? u"" : u"；") + place;
    return text.empty() ? text : u"正在读取：" + text;
}

std::unique_ptr<scan::MftByteSource> OpenDriveVolume(const std::wstring& root) {
    const auto location = scan::LocateNtfsVolume(root);
    // No NTFS volume located, or a device that does not open, yields null, so the drive is walked.
    if (!location) return nullptr;
    auto source = std::make_unique<scan::MftVolumeSource>(location->device);
    if (!source->IsOpen()) return nullptr;
    return source;
}

views::DriveRead ReadDrive(const DriveReadSetup& setup, const views::LocalDrive& drive,
                           scan::TreeModel& fresh, const std::function<bool()>& stopped) {
    // Removes the drive's status text on every return, the early failures included.
    const platform::ScopeExit ended([&] {
        if (setup.atWork != nullptr) setup.atWork->Ended(drive.letter);
    });
    views::DriveRead result;
    if (ReadThroughMft(setup, drive, fresh, stopped, result)) return result;
    scan::Scanner walk;
    scan::ScanOptions options;
    options.workers = setup.workers;
    options.exclusions = setup.exclusions;
    // Each walk thread turns off WOW64 file-system redirection before it reads.
    options.threadInit = &platform::DisableWow64RedirectionOnThisThread;
    options.startThread = setup.startThread;
    try {
        if (!walk.Start(scan::ToUtf16(drive.Root()), fresh, *setup.reader, options)) {
            result.failure = L"无法开始扫描";
            return result;
        }
    } catch (const std::exception&) {
        result.failure = L"无法开始扫描（系统资源不足）";
        return result;
    }
    WaitFor(walk, stopped, setup, drive.letter);
    result.outOfMemory = walk.OutOfMemory();
    result.cancelled = walk.Cancelled();
    result.foldersNotFullyRead = walk.FoldersNotFullyRead();
    // Running out of memory is reported through outOfMemory rather than as a failure text, and the
    // partial tree is kept.
    if (walk.Failed() && !result.outOfMemory) {
        result.failure = L"扫描失败";
        fresh.Clear();
    } else if (fresh.Root() != scan::kNoNode &&
               fresh.ReadStateOf(fresh.Root()) == scan::ReadState::Unreadable) {
        result.failure = L"未就绪或拒绝访问";
        fresh.Clear();
    }
    return result;
}

std::vector<views::DriveRead> ReadDrives(const DriveReadSetup& setup,
                                         const std::vector<views::LocalDrive>& drives,
                                         scan::TreeModel& model, const std::atomic<bool>& stop) {
    std::vector<views::DriveRead> reads = views::ReadAllDrives(
        drives, model,
        [&setup](const views::LocalDrive& drive, scan::TreeModel& fresh,
                 const std::function<bool()>& stopped) {
            if (!IsExcludedDrive(setup, drive)) return ReadDrive(setup, drive, fresh, stopped);
            // An excluded drive gets only a directory root named like "X:" and an empty DriveRead,
            // so it shows no failure.
            fresh.AddRoot(scan::ToUtf16(std::wstring(1, drive.letter) + L':'),
                          scan::kAttributeDirectory);
            return views::DriveRead{};
        },
        stop);
    // Assumes child i of the model's root is drive i.
    for (size_t i = 0; i < drives.size(); ++i) {
        if (IsExcludedDrive(setup, drives[i]))
            model.SetFlag(model.Child(model.Root(), static_cast<uint32_t>(i)), scan::kNodeExcluded,
                          true);
    }
    return reads;
}

}  // namespace app
