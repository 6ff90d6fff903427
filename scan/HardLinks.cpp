#include "scan/HardLinks.h"

#include <algorithm>
#include <span>
#include <unordered_set>
#include <utility>

namespace scan {
namespace {

using Entry = FileIdLog::Entry;

// A stable radix sort by ID, 16 bits a pass; a pass whose digit is the same in every entry
// (the high words of small IDs) is skipped. A million names take a few milliseconds.
void SortById(std::vector<Entry>& entries) {
    std::vector<Entry> other(entries.size());
    std::vector<uint32_t> start(65536);
    for (unsigned shift = 0; shift < 64; shift += 16) {
        std::fill(start.begin(), start.end(), 0);
        for (const Entry& e : entries) ++start[(e.Id() >> shift) & 0xFFFF];
        if (!entries.empty() && start[(entries[0].Id() >> shift) & 0xFFFF] == entries.size())
            continue;
        uint32_t sum = 0;
        for (uint32_t& s : start) sum += std::exchange(s, sum);
        for (const Entry& e : entries) other[start[(e.Id() >> shift) & 0xFFFF]++] = e;
        entries.swap(other);
    }
}

// Each name after the first climbs to the nearest folder that already holds an earlier name;
// that folder and every one above it counted the file once already.
void CountOnce(TreeModel& model, std::span<const Entry> names,
               std::unordered_set<NodeIndex>& holders) {
    holders.clear();
    for (NodeIndex n = model.Parent(names[0].node); n != kNoNode; n = model.Parent(n))
        holders.insert(n);
    for (const Entry& name : names.subspan(1)) {
        NodeIndex n = model.Parent(name.node);
        for (; n != kNoNode && holders.insert(n).second; n = model.Parent(n)) {
        }
        if (n == kNoNode) continue;  // in another tree: cannot happen, changes nothing
        const auto bytes = static_cast<uint64_t>(model.SizeOf(name.node));
        const auto onDisk = static_cast<uint64_t>(model.SizeOnDisk(name.node));
        model.AddSize(n, 0 - bytes, 0 - onDisk);  // subtracts: the sums wrap modulo 2^64
    }
}

}  // namespace

void FileIdLog::Clear() {
    blocks_.clear();
    count_ = 0;
}

void FileIdLog::Add(NodeIndex node, uint64_t id) {
    const size_t at = count_ % kBlockEntries;
    if (at == 0) blocks_.emplace_back(new Entry[kBlockEntries]);
    blocks_.back()[at] = {static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32), node};
    ++count_;
}

size_t FileIdLog::MemoryBytes() const {
    return blocks_.capacity() * sizeof(void*) + blocks_.size() * kBlockEntries * sizeof(Entry);
}

std::vector<Entry> FileIdLog::TakeAll() {
    std::vector<Entry> all;
    all.reserve(count_);
    for (auto& block : blocks_) {
        const size_t n = std::min(kBlockEntries, count_ - all.size());
        all.insert(all.end(), block.get(), block.get() + n);
        block.reset();  // freed as it is copied, so the peak stays near one copy
    }
    Clear();
    return all;
}

void CountLinkedFilesOnce(TreeModel& model, FileIdLog& log) {
    std::vector<Entry> names = log.TakeAll();
    SortById(names);
    std::vector<LinkedName> linked;
    std::unordered_set<NodeIndex> holders;
    for (size_t i = 0; i < names.size();) {
        size_t end = i + 1;
        while (end < names.size() && names[end].Id() == names[i].Id()) ++end;
        if (end - i > 1) {
            CountOnce(model, std::span(names).subspan(i, end - i), holders);
            for (size_t k = i; k < end; ++k)
                linked.push_back({names[k].node, static_cast<uint32_t>(end - i), names[i].node});
        }
        i = end;
    }
    names = {};
    std::sort(linked.begin(), linked.end(),
              [](const LinkedName& a, const LinkedName& b) { return a.node < b.node; });
    linked.shrink_to_fit();
    model.SetLinkedNames(std::move(linked));
}

}  // namespace scan
