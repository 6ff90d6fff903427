// What changed between two analyses of the same folder, the older one read from a scan file
// (the baseline): for each current node, its change of size, or that it is new. Entries are matched
// by path, letters compared without case as Windows does. A folder's change is the difference of
// its two totals, so whatever was removed below it since counts in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/model/TreeModel.h"

namespace scan {

// Whether two names are the same name to Windows: equal after upper-casing each UTF-16 unit
// (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width letters).
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b);

class ScanComparison {
  public:
    // What a child of the root is matched by instead of its name; empty: by its name. Made for
    // roots of few children whose names may change while they stay the same place (a drive's
    // row, captioned by a label, matched by its letter).
    using RootChildKey = std::function<std::u16string(const TreeModel& model, NodeIndex child)>;

    ScanComparison() = default;
    // Both models must have a root; the roots are taken to be the same folder.
    ScanComparison(const TreeModel& current, const TreeModel& baseline,
                   const RootChildKey& rootChildKey = {});

    bool Empty() const { return change_.empty(); }
    bool IsNew(NodeIndex node) const { return isNew_[node]; }
    // Bytes more than in the baseline (negative: fewer); a new entry's whole size.
    int64_t Change(NodeIndex node) const { return change_[node]; }
    int64_t TotalChange() const { return change_.empty() ? 0 : change_[0]; }
    // Every node's change, as the model's Change sort keys.
    const std::vector<int64_t>& Changes() const { return change_; }

  private:
    void CompareChildren(const TreeModel& current, NodeIndex folder, const TreeModel& baseline,
                         NodeIndex baseFolder);
    void CompareRootChildrenByKey(const TreeModel& current, const TreeModel& baseline,
                                  const RootChildKey& key);
    void CompareMatched(const TreeModel& current, NodeIndex node, const TreeModel& baseline,
                        NodeIndex baseNode, std::vector<std::pair<NodeIndex, NodeIndex>>& pending);
    void SetNewBelow(const TreeModel& current, NodeIndex folder);

    std::vector<int64_t> change_;
    std::vector<bool> isNew_;
};

}  // namespace scan
