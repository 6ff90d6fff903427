/*
 * Places buttons left to right from metrics.left, with a gap, or a group gap where startsGroup is
 * set, before every button but the first. Each button gets its content plus padding on both sides,
 * never less than minWidth: content 50, padding 8 and minWidth 75 give 75.
 */
#include "widgets/ButtonRow.h"

#include <algorithm>

namespace widgets {

std::vector<RowPlace> LayOutButtonRow(const std::vector<RowButton>& buttons,
                                      const RowMetrics& metrics) {
    std::vector<RowPlace> places;
    places.reserve(buttons.size());
    int left = metrics.left;
    for (const RowButton& button : buttons) {
        if (!places.empty()) left += button.startsGroup ? metrics.groupGap : metrics.gap;
        const int width =
            std::max(metrics.minWidth, std::max(button.contentWidth, 0) + 2 * metrics.padding);
        places.push_back({left, width});
        left += width;
    }
    return places;
}

}  // namespace widgets
