// Walks a folder tree on a small pool of worker threads and fills a TreeModel.
//
// Each worker lists a whole folder into its own buffer, then appends it to the model as
// one block and adds the files' bytes to the folder and every folder above it, all under
// one lock. So at every moment, also after a cancel, each folder's size is the sum of what
// was added below it and the root holds the sum of everything added.
//
// The file IDs the reader gives are logged as the blocks are appended; once the walk ends
// (finished or cancelled) one pass makes each folder count a file with several names once.
//
// Cloud placeholders and offline folders (IsInCloud) are listed but never entered, and so are
// the folders the exclusions name; the files they name are left out.
//
// Folders that are not entered or not listed to the end (unreadable, below the depth guard,
// cut off by a cancel) keep their node and carry the reason as their ReadState.
//
// Threads: Start, Cancel, Done, Wait, Progress and EntriesAdded may be called from the
// user-interface thread while a scan runs; they never block for long (Wait up to its
// timeout). The model and the reader belong to the scan from a successful Start until
// Done() is true: the caller must not read or change the model, nor destroy either, before
// then. The scanner never touches a window; the done callback may post a message, nothing
// more.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "scan/model/HardLinks.h"
#include "scan/model/NamePattern.h"
#include "scan/model/ScanProgress.h"
#include "scan/model/TreeModel.h"

namespace scan {

class DirectoryListing;
class DirectoryReader;
enum class ListStatus;

// Far beyond real trees (a Windows path of 32767 characters holds at most 16383 levels) and
// links are not followed, so the guard is only a backstop against a reader gone wrong.
constexpr unsigned kDepthGuard = 4096;

struct ScanOptions {
    unsigned workers = 0;             // 0: DefaultWorkerCount()
    unsigned maxDepth = kDepthGuard;  // folders deeper than this are not entered (TooDeep)
    // Names and paths the walk leaves out: such a folder is listed (kNodeExcluded), never
    // entered; such a file is not listed.
    NamePattern exclusions;
    std::function<void()> threadInit;  // runs first on every worker thread
    std::function<void()> onDone;      // runs on the last worker thread once Done() is true
    // Makes one worker thread; none: std::thread. Tests make it fail.
    std::function<std::thread(std::function<void()> body)> startThread;
};

class Scanner {
  public:
    // The number of cores, at least 2, at most 8.
    static unsigned DefaultWorkerCount();

    Scanner() = default;
    ~Scanner();  // cancels a running scan and waits for it
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // Clears the model and starts the scan of rootPath (a trailing separator is added when
    // missing). The root node's name is the path without that separator, its attributes
    // exactly the directory bit. Returns false, changing nothing, while a scan runs. All or
    // nothing: when a worker cannot be started (or the model cannot take the root), the
    // error is thrown after every worker already made has ended, the model is untouched and
    // Done() is true.
    bool Start(std::u16string_view rootPath, TreeModel& model, const DirectoryReader& reader,
               ScanOptions options = {});
    // Asks the workers to stop; they do within milliseconds. The partial tree is consistent.
    void Cancel();
    bool Done() const { return done_.load(); }
    bool Cancelled() const { return cancel_.load(); }
    // Whether a worker met an error (an exception) and stopped the scan; the tree is then
    // incomplete in no defined way and must not be shown.
    bool Failed() const { return failed_.load(); }
    // Whether memory ran out: the scan stopped as a cancel stops it (the folder being listed
    // marked Cancelled with those not entered), and the partial tree is consistent.
    bool OutOfMemory() const { return outOfMemory_.load(); }
    // Waits until the scan is done or the timeout passes; returns Done().
    bool Wait(std::chrono::milliseconds timeout);
    // Entries (files and folders) added so far; the root does not count.
    uint64_t EntriesAdded() const { return added_.load(std::memory_order_relaxed); }
    // Folders whose ReadState is not Complete; final once Done() is true.
    uint64_t FoldersNotFullyRead() const { return notFullyRead_.load(); }
    ScanProgress Progress() const;

  private:
    struct WorkItem {
        NodeIndex folder;
        std::u16string path;
        unsigned depth;
    };
    struct WorkerBuffers;

    enum class Launch { Held, Go, Abandoned };

    void Join();
    void StartWorkers(unsigned count);
    void Release(Launch launch);
    void Work();
    void MarkNotFullyRead(NodeIndex folder, ReadState state);
    bool Excluded(const std::u16string& folderPath, std::u16string_view name) const;
    void CountLinkedFiles();
    bool TakeWork(WorkItem& item);
    void ScanFolder(const WorkItem& item, WorkerBuffers& buffers);
    void StopForMemory(const WorkItem& item, const WorkerBuffers& buffers);
    void Publish(const WorkItem& item, ListStatus status, WorkerBuffers& buffers);
    void SetCurrentFolder(const std::u16string& path);

    TreeModel* model_ = nullptr;
    const DirectoryReader* reader_ = nullptr;
    ScanOptions options_;

    std::mutex mutex_;  // the model, the work stack and the counts below
    std::condition_variable workChanged_;
    std::vector<WorkItem> stack_;  // last in, first out: depth first, few pending paths
    FileIdLog fileIds_;
    unsigned busy_ = 0;
    unsigned running_ = 0;
    Launch launch_ = Launch::Go;  // workers wait while Held

    std::atomic<bool> cancel_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> outOfMemory_{false};
    std::atomic<bool> done_{true};
    std::atomic<uint64_t> added_{0};
    std::atomic<uint64_t> notFullyRead_{0};
    std::condition_variable doneChanged_;

    mutable std::mutex progressMutex_;
    std::u16string currentFolder_;

    std::vector<std::thread> threads_;
};

}  // namespace scan
