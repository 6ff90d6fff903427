/*
 * Remembers each copy and unreadable file of a duplicate result as its chain of names below the
 * root, with its size and last-write time, and after the tree changes walks those names again to
 * rebuild the result. NameLookup lists a folder's children by name the first time a path passes
 * through it, so a rebuild lists each folder at most once. Rebuilt groups keep only copies that
 * still match, merge copies that share a counted name, and drop out below two copies.
 * WithoutCopies does the same filtering by node index, without looking at names.
 */
#include "views/DuplicatePlaces.h"

#include <algorithm>
#include <unordered_map>

namespace views {
namespace {

using scan::kNoNode;
using scan::NodeIndex;
using scan::TreeModel;

// The tree's folders looked into by name, each listed once however many copies it holds.
class NameLookup {
  public:
    explicit NameLookup(const TreeModel& model) : model_(model) {}

    // Walks from the root one name at a time. An empty list gives the root. A name that is
    // missing, or that is reached through a file, gives kNoNode.
    NodeIndex Find(const std::vector<std::u16string>& names) {
        NodeIndex node = model_.Root();
        for (const std::u16string& name : names) {
            if (node == kNoNode || !model_.IsFolder(node)) return kNoNode;
            node = Child(node, name);
        }
        return node;
    }

  private:
    NodeIndex Child(NodeIndex folder, const std::u16string& name) {
        // try_emplace builds a folder's map only on its first lookup. When two children share a
        // name, emplace keeps the first.
        auto [children, added] = folders_.try_emplace(folder);
        if (added) {
            for (uint32_t i = 0; i < model_.ChildCount(folder); ++i) {
                const NodeIndex child = model_.Child(folder, i);
                children->second.emplace(model_.Name(child), child);
            }
        }
        const auto found = children->second.find(name);
        return found == children->second.end() ? kNoNode : found->second;
    }

    const TreeModel& model_;
    // For each folder already listed, its children by name.
    std::unordered_map<NodeIndex, std::unordered_map<std::u16string_view, NodeIndex>> folders_;
};

// Stable, so groups of equal waste keep the order they were added in.
void SortByWaste(std::vector<DuplicateGroup>& groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DuplicateGroup& a, const DuplicateGroup& b) {
                         return a.WastedBytes() > b.WastedBytes();
                     });
}

}  // namespace

DuplicatePlaces::Place DuplicatePlaces::PlaceOf(const TreeModel& model, NodeIndex node) {
    Place place{{}, static_cast<uint64_t>(model.SizeOf(node)), model.LastWrite(node)};
    // The walk stops before the root, so the root's own name is never stored. Names come innermost
    // first and are then reversed: a file at root\a\b.txt gives {a, b.txt}.
    for (NodeIndex n = node; n != kNoNode && n != model.Root(); n = model.Parent(n))
        place.names.emplace_back(model.Name(n));
    std::reverse(place.names.begin(), place.names.end());
    return place;
}

DuplicatePlaces::DuplicatePlaces(const TreeModel& model, const DuplicateResult& result)
    : inCloud_(result.inCloud) {
    for (const DuplicateGroup& group : result.groups) {
        sizes_.push_back(group.size);
        std::vector<Place>& places = groups_.emplace_back();
        // sizes_ and groups_ stay parallel: entry g of each belongs to the same group.
        for (const NodeIndex m : group.members) places.push_back(PlaceOf(model, m));
    }
    for (const NodeIndex u : result.unreadable) unreadable_.push_back(PlaceOf(model, u));
}

DuplicateResult DuplicatePlaces::FindAgain(const TreeModel& model) const {
    DuplicateResult result;
    result.inCloud = inCloud_;
    NameLookup lookup(model);
    // A name become one of a hard-linked file's stands for that file, by its counted name.
    const auto unchanged = [&](const Place& place) {
        // A copy counts only if its path still names a file with the same size and last-write
        // time. Its counted name is returned, so two paths that are now links of one file give one
        // node.
        const NodeIndex node = lookup.Find(place.names);
        const bool same = node != kNoNode && !model.IsFolder(node) &&
                          static_cast<uint64_t>(model.SizeOf(node)) == place.size &&
                          model.LastWrite(node) == place.lastWrite;
        return same ? model.CountedName(node) : kNoNode;
    };
    for (size_t g = 0; g < groups_.size(); ++g) {
        DuplicateGroup group{sizes_[g], {}};
        for (const Place& place : groups_[g]) {
            if (const NodeIndex node = unchanged(place); node != kNoNode)
                group.members.push_back(node);
        }
        // Sorting and then unique removes shared counted names: three remembered copies, two of
        // which became links of one file, leave two members.
        std::sort(group.members.begin(), group.members.end());
        group.members.erase(std::unique(group.members.begin(), group.members.end()),
                            group.members.end());
        // A group left with one copy wastes nothing and is dropped.
        if (group.members.size() < 2) continue;
        // The node indices may have changed, so the copies are put back in path order.
        SortCopiesByPath(model, group);
        result.groups.push_back(std::move(group));
    }
    for (const Place& place : unreadable_) {
        // An unreadable file is kept whenever its path still exists, with no size or time check.
        // The list is then sorted by node index, as FindDuplicates sorts it.
        if (const NodeIndex node = lookup.Find(place.names); node != kNoNode)
            result.unreadable.push_back(node);
    }
    std::sort(result.unreadable.begin(), result.unreadable.end());
    // Dropped copies can change a group's waste, so the groups are sorted again; ties keep their
    // earlier order.
    SortByWaste(result.groups);
    return result;
}

// gone is searched linearly for each member. The unreadable list, the cloud count and complete
// pass through unchanged.
DuplicateResult WithoutCopies(const DuplicateResult& result, const std::vector<NodeIndex>& gone) {
    DuplicateResult kept{{}, result.unreadable, result.inCloud, result.complete};
    for (const DuplicateGroup& group : result.groups) {
        DuplicateGroup left{group.size, {}};
        for (const NodeIndex m : group.members)
            if (std::find(gone.begin(), gone.end(), m) == gone.end()) left.members.push_back(m);
        if (left.members.size() >= 2) kept.groups.push_back(std::move(left));
    }
    SortByWaste(kept.groups);
    return kept;
}

}  // namespace views
