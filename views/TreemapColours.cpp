/*
 * Picks one colour per treemap area. ShownColouring falls back to by-type when the chosen
 * colouring has nothing to show. AreaRgb takes the base colour from the area's type, age, change
 * or copy membership, then dims it when a chosen type, a chosen age or the lit set leaves the area
 * out.
 */
#include "views/TreemapColours.h"

#include <algorithm>

#include "views/ChangeColours.h"
#include "views/CushionShading.h"

namespace views {

namespace {

// The node, or a folder above it, is among the sorted nodes.
bool IsLit(const scan::TreeModel& model, scan::NodeIndex node,
           const std::vector<scan::NodeIndex>& lit) {
    // Walks from the node up to the root; lit must be sorted for the binary search, and a hit on
    // any ancestor lights the whole subtree below it.
    for (; node != scan::kNoNode; node = model.Parent(node))
        if (std::binary_search(lit.begin(), lit.end(), node)) return true;
    return false;
}

}  // namespace

TreemapColouring ShownColouring(TreemapColouring chosen, bool comparing, bool copiesFound) {
    if (chosen == TreemapColouring::ByChange && !comparing) return TreemapColouring::ByType;
    if (chosen == TreemapColouring::ByDuplicates && !copiesFound) return TreemapColouring::ByType;
    return chosen;
}

uint32_t AreaRgb(const scan::TreeModel& model, const TreemapArea& area,
                 const AreaColours& colours) {
    const FileTypeSummary& types = *colours.types;
    // A folder remainder gets -1 for both type and age, so it is always dimmed while a type or an
    // age is chosen.
    const int type = area.folderRemainder ? -1 : types.IndexOfName(model.Name(area.node));
    const int age = area.folderRemainder
                        ? -1
                        : static_cast<int>(AgeOf(model.LastWrite(area.node), types.Clock()));
    uint32_t rgb = kOtherTypesRgb;
    const bool copiesFound = colours.copies && !colours.copies->empty();
    switch (ShownColouring(colours.colouring, colours.changes != nullptr, copiesFound)) {
        case TreemapColouring::ByType:
            if (type >= 0) rgb = types.Types()[static_cast<size_t>(type)].rgb;
            break;
        case TreemapColouring::ByAge:
            if (age >= 0) rgb = AgeRgb(static_cast<Age>(age));
            break;
        case TreemapColouring::ByChange:
            // ShownColouring returns ByChange only when changes is set, and ByDuplicates only when
            // copies holds entries, so these two cases always have something to read.
            rgb = ChangeRgb(*colours.changes, area.node);
            break;
        case TreemapColouring::ByDuplicates:
            if (!area.folderRemainder &&
                std::binary_search(colours.copies->begin(), colours.copies->end(), area.node))
                rgb = kCopyRgb;
            break;
    }
    const bool dimmed = (colours.chosenType >= 0 && type != colours.chosenType) ||
                        (colours.chosenAge >= 0 && age != colours.chosenAge) ||
                        (colours.lit && !IsLit(model, area.node, *colours.lit));
    return dimmed ? Dimmed(rgb) : rgb;
}

}  // namespace views
