// Files with several names (hard links) count once in every folder that holds them.
//
// While a tree is built, the builder logs the file ID of each file name that may have
// siblings (12 bytes a name, in fixed blocks, so the log never grows by copying). One pass
// after the build finds the IDs logged more than once (a hashed filter, then a sort of the few
// it keeps); for each file found under several names it takes the file's bytes off every
// folder that already counted an earlier name of it, so each folder, at every level, counts
// the file once. The result does not depend on the order the names were logged in, so it is
// the same whatever the number of scan threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "scan/model/TreeModel.h"

namespace scan {

class FileIdLog {
  public:
    struct Entry {
        uint32_t idLow, idHigh;  // two words, so an entry is 12 bytes, not 16
        NodeIndex node;
        uint64_t Id() const { return (uint64_t{idHigh} << 32) | idLow; }
    };

    FileIdLog() = default;
    FileIdLog(const FileIdLog&) = delete;
    FileIdLog& operator=(const FileIdLog&) = delete;

    void Clear();
    void Add(NodeIndex node, uint64_t id);
    size_t Count() const { return count_; }
    size_t MemoryBytes() const;
    // Calls f with every entry, in the order they were added.
    template <typename F>
    void ForEach(F&& f) const {
        for (size_t b = 0; b < blocks_.size(); ++b) {
            const size_t n = std::min(kBlockEntries, count_ - b * kBlockEntries);
            for (size_t i = 0; i < n; ++i) f(blocks_[b][i]);
        }
    }

  private:
    static constexpr size_t kBlockEntries = 5461;  // 64 KiB a block
    std::vector<std::unique_ptr<Entry[]>> blocks_;
    size_t count_ = 0;
};

// Corrects the folder totals of the model for the names that share an ID, gives the model the
// name count of each of them (SetLinkedNames) and empties the log.
void CountLinkedFilesOnce(TreeModel& model, FileIdLog& log);

}  // namespace scan
