/*
 * Maps row numbers to rows and back without storing anything per visible row. Each folder holding
 * expanded rows below it has an entry whose links name its interesting children and how many rows
 * each adds. Ordered sorts those links by the source's current positions and recomputes running
 * sums only when the epoch has moved on, which is why the map is mutable. At walks down from the
 * root through links, IndexOf climbs up summing offsets, and the expand and collapse calls change
 * the source's flags, then Build repairs entries below a row and Propagate repairs counts above
 * it.
 */
#include "widgets/VisibleRows.h"

#include <algorithm>

namespace widgets {

void VisibleRows::Reset() {
    entries_.clear();
}

const VisibleRows::Entry* VisibleRows::Find(RowId row) const {
    auto it = entries_.find(row);
    return it == entries_.end() ? nullptr : &it->second;
}

// For example, 5 children, one of them expanded with 3 children of its own: 5 + 3 = 8.
uint32_t VisibleRows::Below(RowId row) const {
    const Entry* entry = Find(row);
    return source_.ChildCount(row) + (entry ? entry->added : 0);
}

// The entry with its links in display order and their running sums, for this epoch.
const VisibleRows::Entry* VisibleRows::Ordered(RowId row) const {
    auto it = entries_.find(row);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    // Propagate clears ordered whenever it appends or removes a link, and OrderChanged bumps the
    // epoch, so either forces a new sort.
    if (entry.ordered && entry.epoch == epoch_) return &entry;
    for (Link& link : entry.links) link.position = source_.Position(link.row);
    std::sort(entry.links.begin(), entry.links.end(),
              [](const Link& a, const Link& b) { return a.position < b.position; });
    // Links adding 3, 0 and 2 rows get before = 0, 3 and 3.
    uint32_t before = 0;
    for (Link& link : entry.links) {
        link.before = before;
        before += link.added;
    }
    entry.ordered = true;
    entry.epoch = epoch_;
    return &entry;
}

RowId VisibleRows::At(uint32_t index) const {
    RowId folder = kNoRow;
    if (index >= Count()) return kNoRow;
    for (;;) {
        const Entry* entry = Ordered(folder);
        uint32_t position = index;
        if (entry) {
            // The last link whose row starts at or before index.
            auto it = std::upper_bound(
                entry->links.begin(), entry->links.end(), index,
                [](uint32_t i, const Link& link) { return i < link.position + link.before; });
            if (it != entry->links.begin()) {
                const Link& link = *std::prev(it);
                const uint32_t start = link.position + link.before;
                // With links at position 1 (added 3, before 0) and position 4 (added 2, before 3),
                // index 2 falls inside the first link's rows, so the walk descends with index 0;
                // index 6 lies past them and maps to plain child 6 - 0 - 3 = 3.
                if (index == start) return link.row;
                if (index <= start + link.added) {
                    folder = link.row;
                    // The extra 1 skips the link's own row, so the search restarts counting from
                    // its first child.
                    index -= start + 1;
                    continue;
                }
                // Between links, rows are plain children: subtract the rows added ahead of this
                // point.
                position = index - link.before - link.added;
            }
        }
        return source_.Child(folder, position);
    }
}

// The number of row within the rows shown below its parent.
uint32_t VisibleRows::Offset(RowId parent, RowId row) const {
    const uint32_t position = source_.Position(row);
    const Entry* entry = Ordered(parent);
    if (!entry) return position;
    // Only links strictly ahead of row count: row's own added rows come after it. For position 4
    // with one link at 1 adding 3, the offset is 7.
    auto it = std::lower_bound(entry->links.begin(), entry->links.end(), position,
                               [](const Link& link, uint32_t p) { return link.position < p; });
    if (it == entry->links.begin()) return position;
    const Link& last = *std::prev(it);
    return position + last.before + last.added;
}

uint32_t VisibleRows::IndexOf(RowId row) const {
    if (row == kNoRow) return kNotVisible;
    uint32_t index = 0;
    for (RowId r = row; r != kNoRow;) {
        const RowId parent = source_.Parent(r);
        if (parent != kNoRow && !source_.Expanded(parent)) return kNotVisible;
        // Each level adds the row's offset within its parent plus one for the parent's own row;
        // the root's own row is never shown.
        index += Offset(parent, r) + (parent == kNoRow ? 0 : 1);
        r = parent;
    }
    return index;
}

bool VisibleRows::IsVisible(RowId row) const {
    if (row == kNoRow) return false;
    for (RowId p = source_.Parent(row); p != kNoRow; p = source_.Parent(p)) {
        if (!source_.Expanded(p)) return false;
    }
    return true;
}

RowId VisibleRows::NextVisible(RowId row) const {
    // Into the first child when expanded, otherwise to the next sibling of the row or of its
    // nearest ancestor that has one.
    if (source_.Expanded(row) && source_.ChildCount(row) > 0) return source_.Child(row, 0);
    for (; row != kNoRow; row = source_.Parent(row)) {
        const RowId parent = source_.Parent(row);
        const uint32_t next = source_.Position(row) + 1;
        if (next < source_.ChildCount(parent)) return source_.Child(parent, next);
    }
    return kNoRow;
}

// Row's state changed: bring its link in the parent, and so on upwards, up to date.
void VisibleRows::Propagate(RowId row) {
    while (row != kNoRow) {
        const RowId parent = source_.Parent(row);
        const bool expanded = source_.Expanded(row);
        // A collapsed row stays interesting while it has an entry, that is, expanded rows below
        // it.
        const bool interesting = expanded || Find(row) != nullptr;
        const uint32_t added = expanded ? Below(row) : 0;
        auto it = entries_.find(parent);
        const bool created = it == entries_.end();
        // No entry and nothing to record: the parent's state cannot change.
        if (created && !interesting) return;
        Entry& entry = created ? entries_[parent] : it->second;
        auto link = std::find_if(entry.links.begin(), entry.links.end(),
                                 [row](const Link& l) { return l.row == row; });
        const uint32_t old = link != entry.links.end() ? link->added : 0;
        if (!interesting) {
            if (link != entry.links.end()) entry.links.erase(link);
        } else if (link == entry.links.end()) {
            entry.links.push_back({row, added, 0, 0});
        } else {
            link->added = added;
        }
        // old was counted in entry.added, so the subtraction cannot wrap.
        entry.added = entry.added - old + added;
        entry.ordered = false;
        if (parent == kNoRow) return;
        const bool erased = entry.links.empty();
        if (erased) entries_.erase(parent);
        // An expanded parent passes on a changed count; a collapsed one only the change of
        // whether it holds expanded rows at all.
        if (source_.Expanded(parent) ? old == added : !created && !erased) return;
        row = parent;
    }
}

void VisibleRows::SetExpanded(RowId row, bool expanded) {
    if (row == kNoRow || source_.Expanded(row) == expanded) return;
    // A row without children never expands.
    if (expanded && source_.ChildCount(row) == 0) return;
    source_.SetExpanded(row, expanded);
    Propagate(row);
}

// Builds the entries below row bottom-up, from the expanded flags, or expanding row and
// every folder below it first; returns the rows shown below row while it is expanded.
uint32_t VisibleRows::Build(RowId row, bool expandAll) {
    const uint32_t n = source_.ChildCount(row);
    // Returning before the SetExpanded below leaves childless rows collapsed even under expandAll.
    if (n == 0) return 0;
    if (expandAll && row != kNoRow && !source_.Expanded(row)) source_.SetExpanded(row, true);
    std::vector<Link> links;
    uint32_t added = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const RowId child = source_.Child(row, i);
        if (source_.ChildCount(child) == 0) continue;
        // Children are built first, so a child's entry already exists when it is checked below.
        const uint32_t below = Build(child, expandAll);
        const bool expanded = source_.Expanded(child);
        if (!expanded && Find(child) == nullptr) continue;
        const uint32_t shown = expanded ? below : 0;
        // i is the child's position, so links come out sorted with correct running sums, and the
        // entry is marked ordered for this epoch.
        links.push_back({child, shown, i, added});
        added += shown;
    }
    if (links.empty()) {
        entries_.erase(row);
    } else {
        Entry& entry = entries_[row];
        entry.added = added;
        entry.epoch = epoch_;
        entry.ordered = true;
        entry.links = std::move(links);
    }
    // For example, 4 children, one expanded adding 3 rows, gives 7.
    return n + added;
}

void VisibleRows::ExpandAll(RowId row) {
    Build(row, true);
    // Build fixed everything below row; Propagate updates row's link in its parent and upwards,
    // which Build does not touch.
    if (row != kNoRow) Propagate(row);
}

void VisibleRows::CollapseSubtree(RowId row) {
    if (row != kNoRow && source_.Expanded(row)) source_.SetExpanded(row, false);
    auto it = entries_.find(row);
    if (it == entries_.end()) return;
    // Links are moved out before the erase, which would destroy them; following only linked
    // children reaches every expanded descendant, since a child is linked whenever it is expanded
    // or has an entry.
    const std::vector<Link> links = std::move(it->second.links);
    entries_.erase(it);
    for (const Link& link : links) CollapseSubtree(link.row);
}

void VisibleRows::CollapseAll(RowId row) {
    CollapseSubtree(row);
    if (row != kNoRow) Propagate(row);
}

bool VisibleRows::IsAtOrBelow(RowId row, RowId ancestor) const {
    for (RowId r = row; r != kNoRow; r = source_.Parent(r)) {
        if (r == ancestor) return true;
    }
    // kNoRow as ancestor covers every row.
    return ancestor == kNoRow;
}

void VisibleRows::Reload(RowId row) {
    // Rows that left the tree still lead up to row through their parents.
    std::erase_if(entries_, [&](const auto& entry) { return IsAtOrBelow(entry.first, row); });
    Build(row, false);
    if (row != kNoRow) Propagate(row);
}

size_t VisibleRows::MemoryBytes() const {
    // Buckets, nodes (key, entry and two pointers of the node) and the links.
    size_t bytes = entries_.bucket_count() * sizeof(void*);
    for (const auto& [row, entry] : entries_)
        bytes +=
            sizeof(row) + sizeof(entry) + 2 * sizeof(void*) + entry.links.capacity() * sizeof(Link);
    return bytes;
}

}  // namespace widgets
