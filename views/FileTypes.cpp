/*
 * Walks one subtree with an explicit stack, totalling bytes and files per extension and per age
 * and keeping the largest files overall and per age in bounded heaps. After the walk the types are
 * sorted by bytes and the leading ones take palette colours. The TypeIndex maps extension to
 * position in the types vector: it is filled during the walk, then rewritten after sorting so Find
 * and IndexOfName give indices into the sorted Types(). TypeView lowercases short extensions into
 * a stack buffer, so the walk makes no string per file name.
 */
#include "views/FileTypes.h"

#include <algorithm>
#include <array>

namespace views {
namespace {

using scan::NodeIndex;
using scan::TreeModel;

// Distinct, well-separated hues for the types with the most bytes, strongest first.
constexpr std::array<uint32_t, 12> kPalette{0x2F6FD0, 0xD04A3A, 0x3AA84A, 0xE0A020,
                                            0x8A4FC8, 0x20A8B8, 0xD0609A, 0x90B830,
                                            0x6A7FA0, 0xC07840, 0x4F58B8, 0x5FB898};

// The type of a name as TypeOfName gives it, written into a buffer of the caller's; names
// whose extension does not fit are converted the slow way into `spill`.
constexpr size_t kShortType = 32;
// Gives the same key as TypeOfName, but the view points into `buffer` or `spill`, so it is valid
// only until the next call with them. A type of up to 32 units with its dot fits the buffer:
// "Photo.JPG" gives ".jpg" there; a longer one is built in `spill`.
std::u16string_view TypeView(std::u16string_view name, char16_t (&buffer)[kShortType],
                             std::u16string& spill) {
    const size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == name.size()) return {};
    const std::u16string_view type = name.substr(dot);
    if (type.size() > kShortType) {
        spill = TypeOfName(name);
        return spill;
    }
    for (size_t i = 0; i < type.size(); ++i) {
        const char16_t c = type[i];
        buffer[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    return {buffer, type.size()};
}

// Order is inverted: a larger size is "less". The standard max-heap then tops with the smallest
// size, and among equal sizes the highest node index. Sorting by it puts the largest first, ties
// by lower node index.
struct Ranked {
    int64_t size;
    NodeIndex node;
    // The heap's top is the smallest kept file; among equal sizes the latest in tree order.
    bool operator<(const Ranked& o) const { return size != o.size ? size > o.size : node < o.node; }
};

// The largest files offered so far, at most `count`, smallest on top of the heap.
class LargestKept {
  public:
    explicit LargestKept(size_t count) : count_(count) {}
    // A full keeper takes a candidate only if it ranks before the top, that is a larger size or an
    // equal size with a lower node index, so earlier files win ties. With count 0 nothing is kept.
    void Offer(const Ranked& candidate) {
        if (heap_.size() < count_) {
            heap_.push_back(candidate);
            std::push_heap(heap_.begin(), heap_.end());
        } else if (count_ > 0 && candidate < heap_.front()) {
            std::pop_heap(heap_.begin(), heap_.end());
            heap_.back() = candidate;
            std::push_heap(heap_.begin(), heap_.end());
        }
    }
    // Largest first; the keeper is used up.
    std::vector<NodeIndex> Nodes() {
        // Sorting destroys the heap order, so Offer must not be called afterwards.
        std::sort(heap_.begin(), heap_.end());
        std::vector<NodeIndex> nodes;
        nodes.reserve(heap_.size());
        for (const Ranked& r : heap_) nodes.push_back(r.node);
        return nodes;
    }

  private:
    size_t count_;
    std::vector<Ranked> heap_;
};

}  // namespace

// The substring keeps the dot: "archive.tar.gz" gives ".gz", ".gitignore" gives itself, "name."
// gives empty.
std::u16string TypeOfName(std::u16string_view name) {
    const size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == name.size()) return {};
    std::u16string type(name.substr(dot));
    for (char16_t& c : type)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return type;
}

uint32_t FileTypeSummary::ColourOfName(std::u16string_view name) const {
    const int at = IndexOfName(name);
    // Unknown types get the grey. Types past the palette already hold that grey in rgb.
    return at < 0 ? kOtherTypesRgb : types_[static_cast<size_t>(at)].rgb;
}

int FileTypeSummary::IndexOfName(std::u16string_view name) const {
    char16_t buffer[kShortType];
    std::u16string spill;
    // The buffer and spill live only for this call, which is as long as the view returned by
    // TypeView is needed.
    return Find(TypeView(name, buffer, spill));
}

int FileTypeSummary::Find(std::u16string_view extension) const {
    // ViewHash and std::equal_to<> make this a transparent lookup by view, with no std::u16string
    // built.
    const auto it = index_.find(extension);
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

FileTypeSummary SummariseFileTypes(const TreeModel& model, NodeIndex root, const AgeClock& clock,
                                   size_t largestCount, const std::atomic<bool>* stop) {
    FileTypeSummary summary;
    summary.clock_ = clock;
    // A missing root gives a summary with only the clock set.
    if (root == scan::kNoNode) return summary;
    TypeIndex index;
    char16_t buffer[kShortType];
    std::u16string spill;
    std::vector<FileType> types;
    LargestKept largest(largestCount);
    std::array<AgeTotal, kAgeCount> ages{};
    std::vector<LargestKept> largestOfAge(kAgeCount, LargestKept(largestCount));
    std::vector<NodeIndex> pending{root};
    uint32_t visited = 0;
    while (!pending.empty()) {
        const NodeIndex node = pending.back();
        pending.pop_back();
        // The stop flag is read once every 4096 nodes. A stopped walk returns a default summary,
        // without the clock.
        if ((++visited & 0xFFF) == 0 && stop && stop->load(std::memory_order_relaxed)) return {};
        if (model.IsFolder(node)) {
            // Children are pushed last-first, so they pop in tree order; folders add nothing
            // themselves.
            for (uint32_t i = model.ChildCount(node); i-- > 0;)
                pending.push_back(model.Child(node, i));
            continue;
        }
        if (model.IsFurtherName(node)) continue;  // a hard link counts once, by one name
        const int64_t size = model.SizeInUse(node);
        const std::u16string_view type = TypeView(model.Name(node), buffer, spill);
        auto it = index.find(type);
        if (it == index.end()) {
            // A new type's key is copied once into the index, and the FileType takes a copy of
            // that stored key.
            it = index.emplace(std::u16string(type), static_cast<uint32_t>(types.size())).first;
            types.push_back({it->first});
        }
        types[it->second].bytes += size;
        ++types[it->second].files;
        const auto age = static_cast<size_t>(AgeOf(model.LastWrite(node), clock));
        ages[age].bytes += size;
        ++ages[age].files;
        largest.Offer({size, node});
        largestOfAge[age].Offer({size, node});
    }
    // Bytes descending, ties by extension, so equal totals get a fixed order and fixed colours.
    std::sort(types.begin(), types.end(), [](const FileType& a, const FileType& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.extension < b.extension;
    });
    for (size_t i = 0; i < types.size(); ++i) {
        // Only the first twelve types get palette colours, and a type with zero bytes stays grey
        // even among them. The index is rewritten because sorting moved every type from the
        // position stored during the walk.
        types[i].rgb = i < kPalette.size() && types[i].bytes > 0 ? kPalette[i] : kOtherTypesRgb;
        index[types[i].extension] = static_cast<uint32_t>(i);
    }
    summary.largest_ = largest.Nodes();
    for (size_t age = 0; age < kAgeCount; ++age)
        summary.largestOfAge_[age] = largestOfAge[age].Nodes();
    summary.ages_ = ages;
    summary.types_ = std::move(types);
    summary.index_ = std::move(index);
    return summary;
}

}  // namespace views
