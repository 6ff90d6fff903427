// A row of push buttons laid out as one group: equal heights, equal gaps, each as wide as its
// caption needs (never narrower than the others' least width), a wider gap where a set of
// buttons that belong together begins. Portable: sizes in pixels at any scale.
#pragma once

#include <vector>

namespace widgets {

struct RowButton {
    int contentWidth = 0;      // glyph, gap and caption, as the button paints them
    bool startsGroup = false;  // a wider gap before it
};

struct RowMetrics {
    int left = 0;  // of the first button
    int minWidth = 0, padding = 0, gap = 0, groupGap = 0;
};

struct RowPlace {
    int left = 0, width = 0;
};

std::vector<RowPlace> LayOutButtonRow(const std::vector<RowButton>& buttons,
                                      const RowMetrics& metrics);

}  // namespace widgets
