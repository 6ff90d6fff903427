// 重复文件: the files below a folder whose contents are the same. Candidates are files of equal
// size, at least a minimum and never empty; the names of one hard-linked file are one file.
// Files in the cloud are never opened (counted as skipped); files that cannot be read are
// listed, not fatal. A first pass hashes the first and last 64 KiB of each file that shares
// its size (the whole file when that covers it), a second the whole file for those still
// sharing that hash; equal XXH3-128 hashes of whole files make a group.
//
// Memory: 12 bytes per file of the minimum while sizes are matched, then 32 per candidate
// and one block per reading thread; a file is read in blocks, never held whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/FileContents.h"
#include "scan/model/TreeModel.h"

namespace views {

struct DuplicateGroup {
    uint64_t size = 0;                     // of each copy
    std::vector<scan::NodeIndex> members;  // counted names, in the order of their paths
    uint64_t WastedBytes() const { return size * (members.size() - 1); }
};

struct DuplicateResult {
    std::vector<DuplicateGroup> groups;       // most wasted bytes first
    std::vector<scan::NodeIndex> unreadable;  // could not be opened or read, in the tree's order
    uint32_t inCloud = 0;                     // candidates in the cloud: skipped, never opened
    bool complete = true;                     // false: stopped, and no groups are given
};

// What the search has done so far, read from any thread while it runs. The bytes and files
// to read grow once, when the first pass has found which files the second must read whole.
struct DuplicateProgress {
    std::atomic<uint64_t> bytesRead{0}, bytesToRead{0};
    std::atomic<uint32_t> filesRead{0}, filesToRead{0};
};

struct DuplicateQuery {
    uint64_t minBytes = 1;             // files smaller are not compared (an empty file never is)
    unsigned threads = 2;              // reading threads, at least one
    std::function<void()> threadInit;  // runs first on every reading thread, the caller's too
};

// Puts a group's copies in the order of their full paths: the first is the one a group's
// 替换为硬链接 keeps, whatever order the scan filled the tree in.
void SortCopiesByPath(const scan::TreeModel& model, DuplicateGroup& group);

// Searches the files below folder; stop, when set, ends it early (no groups then).
DuplicateResult FindDuplicates(const scan::TreeModel& model, scan::NodeIndex folder,
                               const DuplicateQuery& query, const platform::FileContents& files,
                               DuplicateProgress& progress,
                               const std::atomic<bool>* stop = nullptr);

}  // namespace views
