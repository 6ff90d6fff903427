// Where the space goes by kind and by age: one pass over a folder's subtree gives the bytes and
// number of files of every type (extension) and of every age of last change, the largest files
// overall and of each age, and the colour of each type that the treemap and the types page
// share.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scan/model/TreeModel.h"
#include "views/Ages.h"

namespace views {

// The type of a file name: its extension from the last dot, lower-cased (ASCII letters), with
// the dot; empty when the name has no dot or ends in one. ".gitignore" is its own type, as
// Windows has it.
std::u16string TypeOfName(std::u16string_view name);

struct FileType {
    std::u16string extension;  // empty: no extension
    int64_t bytes = 0;
    uint64_t files = 0;
    uint32_t rgb = 0;  // 0x00RRGGBB
};

// Colour of the types beyond the palette's, and of a folder's own area in the treemap.
constexpr uint32_t kOtherTypesRgb = 0xA0A0A0;

// Looks strings up by a view, so the pass over millions of names makes no string per name.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const {
        return std::hash<std::u16string_view>{}(text);
    }
};
using TypeIndex = std::unordered_map<std::u16string, uint32_t, ViewHash, std::equal_to<>>;

// The files of one age: their bytes and how many.
struct AgeTotal {
    int64_t bytes = 0;
    uint64_t files = 0;
};

class FileTypeSummary {
  public:
    // Types by bytes, most first (ties by extension).
    const std::vector<FileType>& Types() const { return types_; }
    // The largest files, largest first (ties by node index, the order the scan found them).
    const std::vector<scan::NodeIndex>& Largest() const { return largest_; }
    // Totals by age, in the order of Age; they add up to the folder's files.
    const std::array<AgeTotal, kAgeCount>& Ages() const { return ages_; }
    // An age's largest files, as Largest() orders them.
    const std::vector<scan::NodeIndex>& LargestOfAge(Age age) const {
        return largestOfAge_[static_cast<size_t>(age)];
    }
    // The moment the ages were measured from.
    const AgeClock& Clock() const { return clock_; }
    uint32_t ColourOfName(std::u16string_view name) const;
    // Index into Types() of the file name's type, or -1.
    int IndexOfName(std::u16string_view name) const;
    // Index into Types(), or -1.
    int Find(std::u16string_view extension) const;

  private:
    friend FileTypeSummary SummariseFileTypes(const scan::TreeModel&, scan::NodeIndex,
                                              const AgeClock&, size_t, const std::atomic<bool>*);
    std::vector<FileType> types_;
    std::vector<scan::NodeIndex> largest_;
    std::array<AgeTotal, kAgeCount> ages_{};
    std::array<std::vector<scan::NodeIndex>, kAgeCount> largestOfAge_;
    AgeClock clock_;
    TypeIndex index_;
};

// One pass over `root`'s subtree, ages measured from `clock`; largestCount files are kept
// overall and as many of each age. The few types with the most bytes get distinct colours,
// the rest kOtherTypesRgb. Returns an empty summary when `stop` turned true.
FileTypeSummary SummariseFileTypes(const scan::TreeModel& model, scan::NodeIndex root,
                                   const AgeClock& clock, size_t largestCount = 1000,
                                   const std::atomic<bool>* stop = nullptr);

}  // namespace views
