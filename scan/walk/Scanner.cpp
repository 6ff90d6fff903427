#include "scan/walk/Scanner.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "scan/model/Attributes.h"
#include "scan/walk/DirectoryReader.h"

namespace scan {

struct Scanner::WorkerBuffers {
    DirectoryListing listing;
    std::vector<NewNode> nodes;
    std::vector<WorkItem> subfolders;
    std::vector<size_t> kept;                // the listing's entries in nodes, in order
    bool inHand = false;                     // a folder taken and not yet in the model
    WriteTime rootLastWrite = kUnknownTime;  // the root's own, read with its listing
};

unsigned Scanner::DefaultWorkerCount() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
}

Scanner::~Scanner() {
    Cancel();
    Join();
}

void Scanner::Join() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

bool Scanner::Start(std::u16string_view rootPath, TreeModel& model, const DirectoryReader& reader,
                    ScanOptions options) {
    if (!done_.load()) return false;
    Join();
    options_ = std::move(options);
    reader_ = &reader;
    cancel_ = false;
    failed_ = false;
    outOfMemory_ = false;
    added_ = 0;
    notFullyRead_ = 0;
    SetCurrentFolder(u"");
    std::u16string path(rootPath);
    if (path.empty() || path.back() != reader.Separator()) path += reader.Separator();
    const unsigned workers =
        std::min(options_.workers ? options_.workers : DefaultWorkerCount(), 64u);
    // Every worker exists before the model is touched: a failure leaves nothing running.
    try {
        StartWorkers(workers);
        model.Clear();
        model.AddRoot(std::u16string_view(path).substr(0, path.size() - 1), kAttributeDirectory);
    } catch (...) {
        Release(Launch::Abandoned);
        Join();
        throw;
    }
    {
        std::lock_guard lock(mutex_);
        model_ = &model;
        fileIds_.Clear();
        stack_.assign(1, WorkItem{model.Root(), std::move(path), 0});
        busy_ = 0;
        running_ = workers;
        done_ = false;
        launch_ = Launch::Go;
    }
    workChanged_.notify_all();
    return true;
}

// The workers wait at the start line until Start releases them.
void Scanner::StartWorkers(unsigned count) {
    Release(Launch::Held);
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        std::function<void()> body = [this] { Work(); };
        std::thread worker =
            options_.startThread ? options_.startThread(std::move(body)) : std::thread(body);
        if (!worker.joinable()) throw std::runtime_error("a scan worker did not start");
        threads_.push_back(std::move(worker));
    }
}

void Scanner::Release(Launch launch) {
    {
        std::lock_guard lock(mutex_);
        launch_ = launch;
    }
    workChanged_.notify_all();
}

void Scanner::Cancel() {
    std::lock_guard lock(mutex_);
    if (done_.load()) return;
    cancel_ = true;
    workChanged_.notify_all();
}

bool Scanner::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return doneChanged_.wait_for(lock, timeout, [this] { return done_.load(); });
}

ScanProgress Scanner::Progress() const {
    ScanProgress progress;
    progress.entriesAdded = EntriesAdded();
    progress.foldersNotFullyRead = FoldersNotFullyRead();
    progress.done = Done();
    std::lock_guard lock(progressMutex_);
    progress.currentFolder = currentFolder_;
    return progress;
}

void Scanner::SetCurrentFolder(const std::u16string& path) {
    std::lock_guard lock(progressMutex_);
    currentFolder_ = path;
}

void Scanner::Work() {
    {
        std::unique_lock lock(mutex_);
        workChanged_.wait(lock, [this] { return launch_ != Launch::Held; });
        if (launch_ == Launch::Abandoned) return;
    }
    if (options_.threadInit) options_.threadInit();
    WorkerBuffers buffers;
    WorkItem item;
    try {
        while (TakeWork(item)) ScanFolder(item, buffers);
    } catch (const std::bad_alloc&) {
        StopForMemory(item, buffers);
    } catch (const std::exception&) {
        // Out of memory, say: the whole scan stops and reports it; the tree is not usable.
        failed_ = true;
        Cancel();
    }
    std::function<void()> onDone;
    {
        std::lock_guard lock(mutex_);
        if (--running_ != 0) return;
        // Queued but never entered: the scan was cancelled before their turn.
        for (const WorkItem& item : stack_) MarkNotFullyRead(item.folder, ReadState::Cancelled);
        stack_.clear();
        if (failed_)
            fileIds_.Clear();
        else
            CountLinkedFiles();
        // Copied first: once done_ is set the owner may start the next scan.
        onDone = options_.onDone;
        done_ = true;
    }
    doneChanged_.notify_all();
    if (onDone) onDone();
}

bool Scanner::TakeWork(WorkItem& item) {
    std::unique_lock lock(mutex_);
    workChanged_.wait(lock, [this] { return cancel_ || !stack_.empty() || busy_ == 0; });
    if (cancel_ || stack_.empty()) return false;  // empty with nobody busy: all is walked
    item = std::move(stack_.back());
    stack_.pop_back();
    ++busy_;
    return true;
}

void Scanner::ScanFolder(const WorkItem& item, WorkerBuffers& buffers) {
    buffers.inHand = true;
    SetCurrentFolder(item.path);
    buffers.listing.Clear();
    const ListStatus status = reader_->List(item.path, cancel_, buffers.listing);
    // The root is no entry of a listing: its own time is asked for apart.
    if (item.depth == 0) buffers.rootLastWrite = reader_->FolderLastWrite(item.path);
    Publish(item, status, buffers);
}

// Memory ran out: the scan stops as a cancel stops it. The folder in hand never reached the
// model, so it is marked as not entered.
void Scanner::StopForMemory(const WorkItem& item, const WorkerBuffers& buffers) {
    std::lock_guard lock(mutex_);
    if (buffers.inHand) {
        MarkNotFullyRead(item.folder, ReadState::Cancelled);
        --busy_;
    }
    outOfMemory_ = true;
    cancel_ = true;
    workChanged_.notify_all();
}

// Under the lock, once the walk has ended. An error here (out of memory) fails the scan as
// one in a worker would.
void Scanner::CountLinkedFiles() {
    try {
        CountLinkedFilesOnce(*model_, fileIds_);
    } catch (const std::bad_alloc&) {
        fileIds_.Clear();
        outOfMemory_ = true;
        failed_ = true;
        cancel_ = true;
    } catch (const std::exception&) {
        fileIds_.Clear();
        failed_ = true;
        cancel_ = true;
    }
}

// The path is made only when a pattern needs it.
bool Scanner::Excluded(const std::u16string& folderPath, std::u16string_view name) const {
    const NamePattern& exclusions = options_.exclusions;
    if (exclusions.Empty()) return false;
    if (!exclusions.NeedsPath()) return exclusions.Matches(name);
    std::u16string path = folderPath;
    path.append(name);
    return exclusions.Matches(name, path);
}

// Under the lock.
void Scanner::MarkNotFullyRead(NodeIndex folder, ReadState state) {
    model_->SetReadState(folder, state);
    ++notFullyRead_;
}

// Turns the listing into one block of nodes and queues its subfolders.
void Scanner::Publish(const WorkItem& item, ListStatus status, WorkerBuffers& buffers) {
    const DirectoryListing& listing = buffers.listing;
    buffers.nodes.clear();
    buffers.subfolders.clear();
    uint64_t fileBytes = 0, fileBytesOnDisk = 0;
    buffers.kept.clear();
    for (size_t i = 0; i < listing.Count(); ++i) {
        const DirectoryListing::Entry& e = listing.At(i);
        const bool folder = IsFolder(e.attributes);
        const bool excluded = Excluded(item.path, listing.Name(i));
        if (excluded && !folder) continue;
        const bool link = IsUnfollowedLink(e.attributes, e.reparseTag);
        const uint64_t size = folder ? 0 : e.size;
        const uint64_t onDisk = folder ? 0 : e.onDisk;
        const uint32_t flags = (link ? kNodeLinkNotFollowed : 0) | (excluded ? kNodeExcluded : 0);
        const auto offset = static_cast<NodeIndex>(buffers.nodes.size());
        buffers.nodes.push_back({listing.Name(i), e.attributes, size, flags, onDisk, e.lastWrite});
        buffers.kept.push_back(i);
        fileBytes += size;
        fileBytesOnDisk += onDisk;
        // A folder in the cloud is listed, never entered: listing it would fetch it.
        if (folder && !link && !excluded && !IsInCloud(e.attributes)) {
            // The folder field holds the offset in the block until the block has its index.
            std::u16string path = item.path;
            path.append(listing.Name(i)).push_back(reader_->Separator());
            buffers.subfolders.push_back({offset, std::move(path), item.depth + 1});
        }
    }
    {
        std::lock_guard lock(mutex_);
        // What may run out of memory comes first or leaves the model as it was.
        stack_.reserve(stack_.size() + buffers.subfolders.size());
        const NodeIndex first = model_->AppendChildren(item.folder, buffers.nodes);
        buffers.inHand = false;
        if (item.depth == 0) model_->SetOwnLastWrite(item.folder, buffers.rootLastWrite);
        if (status == ListStatus::Unreadable) MarkNotFullyRead(item.folder, ReadState::Unreadable);
        if (status == ListStatus::Stopped) MarkNotFullyRead(item.folder, ReadState::Cancelled);
        model_->AddSize(item.folder, fileBytes, fileBytesOnDisk);
        added_.fetch_add(buffers.nodes.size(), std::memory_order_relaxed);
        // Reversed, so the stack hands them out in enumeration order.
        for (auto it = buffers.subfolders.rbegin(); it != buffers.subfolders.rend(); ++it) {
            it->folder += first;
            if (it->depth > options_.maxDepth) {
                MarkNotFullyRead(it->folder, ReadState::TooDeep);
            } else {
                stack_.push_back(std::move(*it));
            }
        }
        --busy_;
        // Last: memory that runs out here costs only the hard-link marks of this block.
        for (size_t k = 0; k < buffers.kept.size(); ++k) {
            const DirectoryListing::Entry& e = listing.At(buffers.kept[k]);
            if (e.fileId != 0 && !IsFolder(e.attributes))
                fileIds_.Add(first + static_cast<NodeIndex>(k), e.fileId);
        }
    }
    workChanged_.notify_all();
}

}  // namespace scan
