// What colours the treemap's areas: the file's type (the default), the age of its last change,
// while comparing with a scan file its change, or after a duplicate search whether it is a copy. A
// type or an age chosen on its page, and the matches of 查找, leave the other areas dimmed.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/keep/ScanComparison.h"
#include "scan/model/TreeModel.h"
#include "views/FileTypes.h"
#include "views/TreemapLayout.h"

namespace views {

enum class TreemapColouring { ByType, ByAge, ByChange, ByDuplicates };

// A copy's colour by duplicates; every other file is grey.
constexpr uint32_t kCopyRgb = 0xE0402A;

// The colouring shown for the one chosen: by change only while comparing, by duplicates only
// with copies found, else by type.
TreemapColouring ShownColouring(TreemapColouring chosen, bool comparing, bool copiesFound);

struct AreaColours {
    TreemapColouring colouring = TreemapColouring::ByType;
    const FileTypeSummary* types = nullptr;
    const scan::ScanComparison* changes = nullptr;  // none unless comparing
    int chosenType = -1;                            // index into types->Types(), or -1
    int chosenAge = -1;                             // an Age, or -1
    // The matches of 查找 in node order: entries neither among them nor inside a folder among
    // them are dimmed. None: nothing dimmed for it.
    const std::vector<scan::NodeIndex>* lit = nullptr;
    // The copies a duplicate search found, in node order; none before one.
    const std::vector<scan::NodeIndex>* copies = nullptr;
};

// A folder's remaining area (its own and the entries too small to draw) is grey by type and by
// age, having neither one type nor one age.
uint32_t AreaRgb(const scan::TreeModel& model, const TreemapArea& area, const AreaColours& colours);

}  // namespace views
