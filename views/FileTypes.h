// Where the space goes by kind: one pass over a folder's subtree gives the bytes and number
// of files of every type (extension), the largest files, and the colour of each type that
// the treemap and the types page share.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scan/model/TreeModel.h"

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

class FileTypeSummary {
  public:
    // Types by bytes, most first (ties by extension).
    const std::vector<FileType>& Types() const { return types_; }
    // The largest files, largest first (ties by node index, the order the scan found them).
    const std::vector<scan::NodeIndex>& Largest() const { return largest_; }
    uint32_t ColourOfName(std::u16string_view name) const;
    // Index into Types() of the file name's type, or -1.
    int IndexOfName(std::u16string_view name) const;
    // Index into Types(), or -1.
    int Find(std::u16string_view extension) const;

  private:
    friend FileTypeSummary SummariseFileTypes(const scan::TreeModel&, scan::NodeIndex, size_t,
                                              const std::atomic<bool>*);
    std::vector<FileType> types_;
    std::vector<scan::NodeIndex> largest_;
    TypeIndex index_;
};

// One pass over `root`'s subtree. The few types with the most bytes get distinct colours,
// the rest kOtherTypesRgb. Returns an empty summary when `stop` turned true.
FileTypeSummary SummariseFileTypes(const scan::TreeModel& model, scan::NodeIndex root,
                                   size_t largestCount = 1000,
                                   const std::atomic<bool>* stop = nullptr);

}  // namespace views
