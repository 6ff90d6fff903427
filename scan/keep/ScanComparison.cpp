/*
 * Matches each node of the current tree to a baseline node by walking both trees from their roots,
 * folder by folder, and records for each current node it reaches either a size difference or that
 * it is new. The constructor sets the root's difference, then matches the root's children by a
 * caller's key or by name. Each matched pair with current children is queued, and CompareChildren
 * matches their children in turn. A current child with no match goes to SetNewBelow, which marks
 * its whole subtree new; a baseline entry that is gone shows only in its parents' differences.
 */
#include "scan/keep/ScanComparison.h"

#include <algorithm>
#include <utility>

namespace scan {
namespace {

// Upper-cases one UTF-16 unit by fixed ranges: u'a' (0x61) gives 0x41, 0x101 gives 0x100, 0x13A
// gives 0x139 in the odd-even runs, 0x451 gives 0x401 and 0xFF41 gives 0xFF21; any other unit
// comes back unchanged.
char16_t Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char16_t(c - 0x20);
    if (c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        // Latin Extended-A pairs: even upper, odd lower (0x139-0x148 and 0x179-0x17E odd-even).
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddPairs) return (c % 2 == 0) ? char16_t(c - 1) : c;
        return (c % 2 == 1) ? char16_t(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return char16_t(c - 0x20);
    return c;
}

// Hashes the upper-cased units, so names that SameNameIgnoringCase calls equal always hash alike;
// different names may still collide, and CompareChildren settles that by comparing the names.
uint32_t FoldedHash(std::u16string_view name) {
    uint32_t hash = 2166136261u;
    for (char16_t c : name) hash = (hash ^ Upper(c)) * 16777619u;
    return hash;
}

}  // namespace

// Compares unit by unit, so names of different lengths never match.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Both vectors start at zero and false for every current node; a node the matching never reaches
// keeps those values.
ScanComparison::ScanComparison(const TreeModel& current, const TreeModel& baseline,
                               const RootChildKey& rootChildKey)
    : change_(current.Count()), isNew_(current.Count()) {
    const NodeIndex root = current.Root(), baseRoot = baseline.Root();
    change_[root] = current.SizeOf(root) - baseline.SizeOf(baseRoot);
    if (rootChildKey)
        CompareRootChildrenByKey(current, baseline, rootChildKey);
    else
        CompareChildren(current, root, baseline, baseRoot);
}

void ScanComparison::CompareRootChildrenByKey(const TreeModel& current, const TreeModel& baseline,
                                              const RootChildKey& key) {
    // An empty key falls back to the child's name, so a key function may answer only for the
    // children it knows.
    const auto keyOf = [&key](const TreeModel& model, NodeIndex child) {
        std::u16string text = key(model, child);
        return text.empty() ? std::u16string(model.Name(child)) : text;
    };
    const NodeIndex root = current.Root(), baseRoot = baseline.Root();
    std::vector<std::u16string> baseKeys;
    for (uint32_t i = 0; i < baseline.ChildCount(baseRoot); ++i)
        baseKeys.push_back(keyOf(baseline, baseline.Child(baseRoot, i)));
    std::vector<std::pair<NodeIndex, NodeIndex>> pending;
    for (uint32_t i = 0; i < current.ChildCount(root); ++i) {
        const NodeIndex c = current.Child(root, i);
        const std::u16string wanted = keyOf(current, c);
        // A linear search for each child, made for a root with few children. With duplicate keys
        // the first baseline child wins, and two current children may match the same one.
        const auto same = std::find_if(baseKeys.begin(), baseKeys.end(), [&](const auto& k) {
            return SameNameIgnoringCase(wanted, k);
        });
        if (same == baseKeys.end()) {
            SetNewBelow(current, c);
            continue;
        }
        const auto at = static_cast<uint32_t>(same - baseKeys.begin());
        CompareMatched(current, c, baseline, baseline.Child(baseRoot, at), pending);
    }
    // Matched pairs are descended only after every root child has been matched.
    for (const auto& [here, there] : pending) CompareChildren(current, here, baseline, there);
}

void ScanComparison::CompareMatched(const TreeModel& current, NodeIndex node,
                                    const TreeModel& baseline, NodeIndex baseNode,
                                    std::vector<std::pair<NodeIndex, NodeIndex>>& pending) {
    change_[node] = current.SizeOf(node) - baseline.SizeOf(baseNode);
    // A matched node without current children is not descended: its difference already counts
    // anything removed below it.
    if (current.ChildCount(node) != 0) pending.emplace_back(node, baseNode);
}

void ScanComparison::CompareChildren(const TreeModel& current, NodeIndex folder,
                                     const TreeModel& baseline, NodeIndex baseFolder) {
    // An explicit stack instead of recursion, so a deep tree costs heap rather than call stack;
    // byHash is refilled for each folder.
    std::vector<std::pair<NodeIndex, NodeIndex>> pending{{folder, baseFolder}};
    std::vector<std::pair<uint32_t, NodeIndex>> byHash;
    while (!pending.empty()) {
        const auto [here, there] = pending.back();
        pending.pop_back();
        byHash.clear();
        for (uint32_t i = 0; i < baseline.ChildCount(there); ++i) {
            const NodeIndex b = baseline.Child(there, i);
            byHash.emplace_back(FoldedHash(baseline.Name(b)), b);
        }
        // Sorting by hash, then by index, lets equal_range find every baseline child with the same
        // hash in logarithmic time. The loop below it skips collisions whose names differ, and
        // among true duplicates the lowest index wins.
        std::sort(byHash.begin(), byHash.end());
        for (uint32_t i = 0; i < current.ChildCount(here); ++i) {
            const NodeIndex c = current.Child(here, i);
            const std::u16string_view name = current.Name(c);
            auto [it, end] = std::equal_range(
                byHash.begin(), byHash.end(), std::make_pair(FoldedHash(name), NodeIndex{0}),
                [](const auto& x, const auto& y) { return x.first < y.first; });
            while (it != end && !SameNameIgnoringCase(name, baseline.Name(it->second))) ++it;
            if (it == end) {
                SetNewBelow(current, c);
                continue;
            }
            CompareMatched(current, c, baseline, it->second, pending);
        }
    }
}

void ScanComparison::SetNewBelow(const TreeModel& current, NodeIndex node) {
    // A new entry's change is its own whole size (a folder's total), and every node below it is
    // marked new as well.
    std::vector<NodeIndex> pending{node};
    while (!pending.empty()) {
        const NodeIndex n = pending.back();
        pending.pop_back();
        isNew_[n] = true;
        change_[n] = current.SizeOf(n);
        for (uint32_t i = 0; i < current.ChildCount(n); ++i) pending.push_back(current.Child(n, i));
    }
}

}  // namespace scan
