// The MFT way of a run: a folder on a local NTFS volume that opens for reading is analysed
// through the volume's master file table, a whole drive in seconds. Any other folder, and any
// read that fails (a damaged structure, a read error), is walked instead without a message:
// the MFT scan leaves the tree empty then, never half-built. Memory that runs out is no
// reason to walk: the run stops there, its root marked as after a cancel.
#include "app/FormSpandle.h"
#include "scan/model/Utf16.h"
#include "scan/ntfs/MftVolumeLocation.h"
#include "scan/ntfs/MftVolumeSource.h"
#include "scan/ntfs/VolumeUsnJournal.h"

namespace app {

std::optional<MftTarget> TFormSpandle::OpenMftTarget(const std::wstring& folder) const {
    if (options_.openMftVolume) return options_.openMftVolume(folder);
    if (options_.reader != nullptr) return std::nullopt;  // a test's reader stands for the disk
    auto location = scan::LocateNtfsVolume(folder);
    if (!location) return std::nullopt;
    auto source = std::make_unique<scan::MftVolumeSource>(location->device);
    if (!source->IsOpen()) return std::nullopt;
    return MftTarget{std::move(source), std::move(location->folderInVolume),
                     std::make_unique<scan::VolumeUsnJournal>(location->device)};
}

// folder ends in '\'; the root node is named without it, as the walk names it.
TFormSpandle::MftRun TFormSpandle::ReadThroughMft(const std::wstring& folder) {
    std::optional<MftTarget> target = OpenMftTarget(folder);
    if (!target) return MftRun::NotUsed;
    // The journal's position before the first record is read: what changes from here on is
    // applied after the read.
    journal_ = std::move(target->journal);
    journalStart_ = journal_ ? journal_->Query() : std::nullopt;
    HWND window = hwnd_;
    scan::MftScanRequest request{
        std::move(target->folderInVolume),
        scan::ToUtf16(std::wstring_view(folder).substr(0, folder.size() - 1)),
        [window] { ::PostMessageW(window, WM_NULL, 0, 0); }, ExclusionPattern()};
    try {
        if (!mftScan_.Start(std::move(target->source), std::move(request), model_)) {
            return MftRun::NotUsed;
        }
    } catch (const std::exception&) {
        return MftRun::NotUsed;
    }
    if (!WaitForScan({[this] { return mftScan_.Done(); }, [this] { mftScan_.Cancel(); },
                      [this] { return mftScan_.Progress(); }})) {
        return MftRun::Failed;
    }
    return mftScan_.Outcome() == scan::MftScanOutcome::Failed ? MftRun::NotUsed : MftRun::Read;
}

bool TFormSpandle::RunOutOfMemory() const {
    if (analysedPath_ == views::kAllDrivesText) return drivesOutOfMemory_;
    return lastScanMethod_ == scan::ScanMethod::Mft
               ? mftScan_.Outcome() == scan::MftScanOutcome::OutOfMemory
               : scanner_.OutOfMemory();
}

uint64_t TFormSpandle::FoldersNotFullyRead() const {
    return lastScanMethod_ == scan::ScanMethod::Mft ? mftScan_.Progress().foldersNotFullyRead
                                                    : scanner_.FoldersNotFullyRead();
}

}  // namespace app
