/*
 * Runs one MFT scan on its own thread and publishes its result to the caller. Start resets the
 * shared state, then launches Run, which reads the MFT and then builds the tree. Run turns any
 * exception into an outcome. detail_ and the sizes are written before done_ is stored, so readers
 * that see done_ true see them final.
 */
#include "scan/ntfs/MftScan.h"

#include <exception>
#include <new>

#include "scan/model/Attributes.h"
#include "scan/ntfs/MftReader.h"
#include "scan/ntfs/MftTree.h"

namespace scan {

MftScan::~MftScan() {
    // The stop flag is set first, so the join waits only until the read notices it.
    Cancel();
    if (thread_.joinable()) thread_.join();
}

bool MftScan::Start(std::unique_ptr<MftByteSource> source, MftScanRequest request,
                    TreeModel& model) {
    // done_ starts true, so only a scan in flight is refused.
    if (!done_.load()) return false;
    // A finished thread must still be joined before thread_ is assigned, or std::terminate runs.
    if (thread_.joinable()) thread_.join();
    source_ = std::move(source);
    request_ = std::move(request);
    model_ = &model;
    stop_ = false;
    progress_ = 0;
    detail_.clear();
    metadataOnDisk_ = 0;
    excludedOnDisk_ = 0;
    outcome_ = MftScanOutcome::Running;
    done_ = false;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        // done_ returns to true, so a later Start is accepted.
        done_ = true;
        outcome_ = MftScanOutcome::Failed;
        throw;
    }
    return true;
}

std::string MftScan::FailureDetail() const {
    return done_.load() ? detail_ : std::string();
}

ScanProgress MftScan::Progress() const {
    ScanProgress progress;
    progress.entriesAdded = progress_.load(std::memory_order_relaxed);
    progress.done = done_.load();
    const MftScanOutcome outcome = outcome_.load();
    progress.foldersNotFullyRead =
        outcome == MftScanOutcome::Cancelled || outcome == MftScanOutcome::OutOfMemory ? 1 : 0;
    return progress;
}

void MftScan::Run() {
    MftScanOutcome outcome = MftScanOutcome::Failed;
    try {
        outcome = ReadAndBuild();
    } catch (const std::bad_alloc& error) {
        detail_ = error.what();
        outcome = LeaveRootOnly();
    } catch (const std::exception& error) {  // walk instead
        model_->Clear();
        detail_ = error.what();
    }
    source_.reset();
    // The callback is copied before done_: once Done() is true, the caller may Start again and
    // replace request_.
    const std::function<void()> onDone = request_.onDone;
    // The outcome is stored before done_, so it is final once Done() is true.
    outcome_ = outcome;
    done_ = true;
    if (onDone) onDone();
}

// Memory ran out: what was read is given back, and the root stays as a cancel leaves it.
MftScanOutcome MftScan::LeaveRootOnly() {
    // Clearing first gives back the memory the read took, so AddRoot has room.
    model_->Clear();
    try {
        model_->SetReadState(model_->AddRoot(request_.rootName, kAttributeDirectory),
                             ReadState::Cancelled);
    } catch (const std::exception&) {
        model_->Clear();
    }
    return MftScanOutcome::OutOfMemory;
}

MftScanOutcome MftScan::ReadAndBuild() {
    MftReadResult read = ReadMft(*source_, request_.rootName, *model_, stop_, &progress_);
    if (read.error == MftError::Stopped) {
        model_->SetReadState(model_->AddRoot(request_.rootName, kAttributeDirectory),
                             ReadState::Cancelled);
        return MftScanOutcome::Cancelled;
    }
    if (read.error != MftError::None) {
        detail_ = "reading the MFT: " + read.detail;
        return MftScanOutcome::Failed;
    }
    const MftTreeResult tree =
        BuildMftTree(read.volume, request_.folderInVolume, *model_, request_.exclusions);
    if (tree.error != MftError::None) {
        detail_ = "building the tree: " + tree.detail;
        return MftScanOutcome::Failed;
    }
    // From here on progress counts the entries added, the root left out.
    progress_ = model_->Count() - 1;
    metadataOnDisk_ = tree.metadataOnDisk;
    excludedOnDisk_ = tree.excludedOnDisk;
    return MftScanOutcome::Built;
}

}  // namespace scan
