#include "views/DuplicateSearch.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "views/ContentHash.h"
#include "views/GridText.h"

namespace views {
namespace {

using scan::NodeIndex;
using scan::TreeModel;

constexpr uint64_t kEdgeBytes = 64 * 1024;  // of each end, for the first pass
constexpr size_t kBlockBytes = 1 << 20;     // one read

// 32 bytes a candidate: with the 12 of each file while sizes are matched, the search's whole
// memory beside one block per thread.
struct Candidate {
    NodeIndex node;
    bool unreadable = false;
    uint64_t size;
    Hash128 hash;
};

bool BySizeThenHash(const Candidate& a, const Candidate& b) {
    if (a.size != b.size) return a.size < b.size;
    if (a.hash != b.hash) return a.hash < b.hash;
    return a.node < b.node;
}

// 12 bytes a file while the sizes are matched: every file of the minimum is held this way, and
// only those that share a size become candidates.
struct SizedFile {
    uint32_t sizeLow, sizeHigh;
    NodeIndex node;
    uint64_t Size() const { return (uint64_t{sizeHigh} << 32) | sizeLow; }
};

// Every counted file below folder of at least minBytes, the ones in the cloud only counted.
std::vector<SizedFile> FilesBelow(const TreeModel& model, NodeIndex folder, uint64_t minBytes,
                                  uint32_t& inCloud) {
    std::vector<SizedFile> files;
    std::vector<NodeIndex> folders{folder};
    while (!folders.empty()) {
        const NodeIndex parent = folders.back();
        folders.pop_back();
        for (uint32_t i = 0; i < model.ChildCount(parent); ++i) {
            const NodeIndex node = model.Child(parent, i);
            const uint64_t size = static_cast<uint64_t>(model.SizeOf(node));
            if (model.IsFolder(node)) {
                folders.push_back(node);
            } else if (size >= minBytes && !model.IsFurtherName(node)) {
                if (scan::IsInCloud(model.Attributes(node)))
                    ++inCloud;
                else
                    files.push_back(
                        {static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32), node});
            }
        }
    }
    return files;
}

// Keeps the candidates that share their key (size, or size and hash) with another, in order.
template <typename File, typename SameKey>
void KeepShared(std::vector<File>& sorted, SameKey same) {
    size_t kept = 0;
    for (size_t first = 0, end = 0; first < sorted.size(); first = end) {
        for (end = first + 1; end < sorted.size() && same(sorted[first], sorted[end]); ++end) {
        }
        if (end - first < 2) continue;
        for (size_t i = first; i < end; ++i) sorted[kept++] = sorted[i];
    }
    sorted.resize(kept);
}

// The files that share their size with another, in the order of size, then of the tree.
std::vector<Candidate> SharingSizes(std::vector<SizedFile> files) {
    std::sort(files.begin(), files.end(), [](const SizedFile& a, const SizedFile& b) {
        return a.Size() != b.Size() ? a.Size() < b.Size() : a.node < b.node;
    });
    KeepShared(files, [](const SizedFile& a, const SizedFile& b) { return a.Size() == b.Size(); });
    std::vector<Candidate> candidates;
    candidates.reserve(files.size());
    for (const SizedFile& file : files) candidates.push_back({file.node, false, file.Size(), {}});
    return candidates;
}

bool SameContent(const Candidate& a, const Candidate& b) {
    return a.size == b.size && a.hash == b.hash;
}

// The bytes the first pass reads of a file.
uint64_t EdgeBytes(uint64_t size) {
    return std::min(size, 2 * kEdgeBytes);
}

class Reading {
  public:
    Reading(const TreeModel& model, const platform::FileContents& files,
            DuplicateProgress& progress, const std::atomic<bool>* stop)
        : model_(model), files_(files), progress_(progress), stop_(stop) {}

    bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

    // Hashes each candidate on `threads` threads: its two ends, or all of it.
    void HashAll(std::vector<Candidate>& candidates, const DuplicateQuery& query, bool whole) {
        const unsigned threads = query.threads;
        const unsigned count = std::max(1u, std::min<unsigned>(threads, candidates.size()));
        std::vector<std::vector<std::byte>> blocks(count, std::vector<std::byte>(kBlockBytes));
        std::vector<std::unique_ptr<ContentHasher>> hashers;
        for (unsigned t = 0; t < count; ++t) hashers.push_back(std::make_unique<ContentHasher>());
        std::atomic<size_t> next{0};
        std::exception_ptr failure;
        std::mutex failureLock;
        const auto work = [&](unsigned t) {
            try {
                if (query.threadInit) query.threadInit();
                for (size_t i = next++; i < candidates.size() && !Stopped(); i = next++)
                    Hash(candidates[i], whole, blocks[t], *hashers[t]);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                failure = std::current_exception();
                stopAll_ = true;
            }
        };
        std::vector<std::thread> workers;
        try {
            for (unsigned t = 1; t < count; ++t) workers.emplace_back(work, t);
        } catch (const std::system_error&) {
            // No further thread: the ones running, this one included, share all the files.
        }
        work(0);
        for (std::thread& worker : workers) worker.join();
        if (failure) std::rethrow_exception(failure);
    }

  private:
    void Hash(Candidate& file, bool whole, std::vector<std::byte>& block, ContentHasher& hasher) {
        hasher.Reset();
        const std::unique_ptr<platform::OpenFile> open = files_.Open(StatusText(model_, file.node));
        const uint64_t share = whole ? file.size : EdgeBytes(file.size);
        uint64_t done = 0;
        bool read = open != nullptr;
        if (read && share == file.size) {
            // Whole, and no longer than the tree says: a file that grew since the scan is not
            // judged by its beginning.
            read = Add(*open, 0, file.size, block, hasher, done) &&
                   open->Read(file.size, std::span(block.data(), 1)) == 0;
        } else if (read) {
            read = Add(*open, 0, kEdgeBytes, block, hasher, done) &&
                   Add(*open, file.size - kEdgeBytes, kEdgeBytes, block, hasher, done);
        }
        // A file not read still ends its share of the bytes to read.
        if (!read) progress_.bytesRead += share - done;
        file.unreadable = !read;
        if (read) file.hash = hasher.Digest();
        ++progress_.filesRead;
    }

    bool Add(platform::OpenFile& open, uint64_t offset, uint64_t length,
             std::vector<std::byte>& block, ContentHasher& hasher, uint64_t& done) {
        while (length > 0) {
            if (Stopped() || stopAll_) return false;
            const size_t want = static_cast<size_t>(std::min<uint64_t>(length, block.size()));
            const std::ptrdiff_t got = open.Read(offset, std::span(block.data(), want));
            // Failed, or the file is shorter than the tree says (or longer than asked).
            if (got <= 0 || static_cast<size_t>(got) > want) return false;
            hasher.Add(std::span(block.data(), static_cast<size_t>(got)));
            progress_.bytesRead += static_cast<uint64_t>(got);
            done += static_cast<uint64_t>(got);
            offset += static_cast<uint64_t>(got);
            length -= static_cast<uint64_t>(got);
        }
        return true;
    }

    const TreeModel& model_;
    const platform::FileContents& files_;
    DuplicateProgress& progress_;
    const std::atomic<bool>* stop_;
    std::atomic<bool> stopAll_{false};
};

}  // namespace

namespace {

// Moves the unreadable candidates' nodes out, keeping the others in their order.
void TakeUnreadable(std::vector<Candidate>& candidates, std::vector<NodeIndex>& unreadable) {
    for (const Candidate& c : candidates)
        if (c.unreadable) unreadable.push_back(c.node);
    std::erase_if(candidates, [](const Candidate& c) { return c.unreadable; });
}

void AddGroups(const TreeModel& model, const std::vector<Candidate>& sorted,
               std::vector<DuplicateGroup>& groups) {
    for (size_t first = 0, end = 0; first < sorted.size(); first = end) {
        DuplicateGroup group{sorted[first].size, {}};
        for (end = first; end < sorted.size() && SameContent(sorted[first], sorted[end]); ++end)
            group.members.push_back(sorted[end].node);
        if (group.members.size() < 2) continue;
        SortCopiesByPath(model, group);
        groups.push_back(std::move(group));
    }
}

void Announce(DuplicateProgress& progress, const std::vector<Candidate>& files, bool whole) {
    uint64_t bytes = 0;
    for (const Candidate& c : files) bytes += whole ? c.size : EdgeBytes(c.size);
    progress.bytesToRead += bytes;
    progress.filesToRead += static_cast<uint32_t>(files.size());
}

}  // namespace

void SortCopiesByPath(const TreeModel& model, DuplicateGroup& group) {
    std::vector<std::pair<std::wstring, NodeIndex>> paths;
    for (const NodeIndex m : group.members) paths.emplace_back(StatusText(model, m), m);
    std::sort(paths.begin(), paths.end());
    for (size_t i = 0; i < paths.size(); ++i) group.members[i] = paths[i].second;
}

DuplicateResult FindDuplicates(const TreeModel& model, NodeIndex folder,
                               const DuplicateQuery& query, const platform::FileContents& files,
                               DuplicateProgress& progress, const std::atomic<bool>* stop) {
    DuplicateResult result;
    std::vector<Candidate> candidates = SharingSizes(
        FilesBelow(model, folder, std::max<uint64_t>(query.minBytes, 1), result.inCloud));
    Announce(progress, candidates, false);
    Reading reading(model, files, progress, stop);
    reading.HashAll(candidates, query, false);
    TakeUnreadable(candidates, result.unreadable);
    std::sort(candidates.begin(), candidates.end(), BySizeThenHash);
    KeepShared(candidates, SameContent);
    // The files the first pass read whole are settled; the others are read whole now.
    std::vector<Candidate> settled, larger;
    for (const Candidate& c : candidates)
        (EdgeBytes(c.size) == c.size ? settled : larger).push_back(c);
    candidates = {};
    Announce(progress, larger, true);
    if (!reading.Stopped()) reading.HashAll(larger, query, true);
    if (reading.Stopped()) return {{}, {}, result.inCloud, false};  // a stopped read is no fault
    TakeUnreadable(larger, result.unreadable);
    std::sort(result.unreadable.begin(), result.unreadable.end());
    std::sort(larger.begin(), larger.end(), BySizeThenHash);
    AddGroups(model, settled, result.groups);
    AddGroups(model, larger, result.groups);
    std::stable_sort(result.groups.begin(), result.groups.end(),
                     [](const DuplicateGroup& a, const DuplicateGroup& b) {
                         if (a.WastedBytes() != b.WastedBytes())
                             return a.WastedBytes() > b.WastedBytes();
                         return a.size > b.size;
                     });
    return result;
}

}  // namespace views
