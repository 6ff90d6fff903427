// Analyses a folder through its volume's master file table on a thread of its own: reads
// every record, then builds the folder's subtree into the model, as the walk would list it.
//
// The caller waits for it as for a walk (Done, Progress, Cancel). The model belongs to the
// scan from Start until Done() is true. Whatever goes wrong with the volume (a read that
// fails, a structure NTFS would not write, a folder not found) leaves the model empty and the
// outcome Failed, so that the caller walks the folder instead: never a wrong or half-built
// tree. A cancel during the read leaves the root alone, its read state Cancelled; so does
// memory that runs out (OutOfMemory).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "scan/model/NamePattern.h"
#include "scan/model/ScanProgress.h"
#include "scan/model/TreeModel.h"
#include "scan/ntfs/MftByteSource.h"

namespace scan {

// OutOfMemory: memory ran out; the model is left as after a cancel (its root alone, marked
// cancelled) and the folder is not to be walked instead.
enum class MftScanOutcome { Running, Built, Cancelled, Failed, OutOfMemory };

struct MftScanRequest {
    std::u16string folderInVolume;  // from the volume's root, '\' between names; empty: root
    std::u16string rootName;        // the root node's name, as the walk names it
    std::function<void()> onDone;   // runs on the scan's thread once Done() is true
    NamePattern exclusions;         // left out as the walk leaves them out
};

class MftScan {
  public:
    MftScan() = default;
    ~MftScan();  // cancels a running scan and waits for it
    MftScan(const MftScan&) = delete;
    MftScan& operator=(const MftScan&) = delete;

    // Starts reading source; false, changing nothing, while a scan runs. When the thread
    // cannot be made the error is thrown, nothing runs and the model is untouched.
    bool Start(std::unique_ptr<MftByteSource> source, MftScanRequest request, TreeModel& model);
    void Cancel() { stop_ = true; }
    bool Done() const { return done_.load(); }
    // Why the last scan failed, for the log; empty otherwise.
    std::string FailureDetail() const;
    // Final once Done() is true.
    MftScanOutcome Outcome() const { return outcome_.load(); }
    // While reading: the volume's records in use so far; once built: the entries added.
    ScanProgress Progress() const;
    // NTFS's own space on the volume (MftTreeResult::metadataOnDisk); final once Done() is true and
    // the outcome is Built, 0 otherwise.
    uint64_t MetadataOnDisk() const { return done_.load() ? metadataOnDisk_ : 0; }
    // What the exclusions left out, on disk (MftTreeResult::excludedOnDisk); as MetadataOnDisk.
    uint64_t ExcludedOnDisk() const { return done_.load() ? excludedOnDisk_ : 0; }

  private:
    void Run();
    MftScanOutcome ReadAndBuild();
    MftScanOutcome LeaveRootOnly();

    std::unique_ptr<MftByteSource> source_;
    MftScanRequest request_;
    TreeModel* model_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{true};
    std::atomic<MftScanOutcome> outcome_{MftScanOutcome::Running};
    std::atomic<uint64_t> progress_{0};
    std::string detail_;           // written by the scan's thread before done_
    uint64_t metadataOnDisk_ = 0;  // as detail_
    uint64_t excludedOnDisk_ = 0;  // as detail_
    std::thread thread_;
};

}  // namespace scan
