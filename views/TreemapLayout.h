// A squarified treemap of one folder's subtree: every entry a rectangle whose area is its size,
// nested by folder, children largest first. The layout keeps nothing per node: it yields the
// rectangles it draws (16 bytes each, in depth-first order with the end of each subtree, so
// hit-testing descends instead of scanning) and the cushion of each area to shade.
//
// It reads the model only through queries that fill no cache (children, sizes, flags), so it
// may run on a worker while the user-interface thread reads the model, as long as nobody
// changes the model's structure meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "scan/model/TreeModel.h"

namespace views {

struct TreemapRect {
    scan::NodeIndex node;
    int16_t left, top, right, bottom;  // pixels, right and bottom exclusive
    uint32_t end;                      // one past the last rectangle of this one's subtree
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
static_assert(sizeof(TreemapRect) == 16, "the transient layout stays small per rectangle");

// The cushion over an area: a sum of parabolic ridges, one per nesting level in each direction
// (surface z = s2x x² + s1x x + s2y y² + s1y y).
struct Cushion {
    float s1x = 0, s2x = 0, s1y = 0, s2y = 0;
};

// One area to shade: a file's rectangle (colour from its type), or the part of a folder that
// its children do not cover (zero-byte and sub-pixel entries merged there).
struct TreemapArea {
    scan::NodeIndex node;
    bool folderRemainder;
    int left, top, right, bottom;
    Cushion cushion;
};

struct TreemapLayoutOptions {
    float ridgeHeight = 0.5f;   // of the outermost ridge, relative to the area's size
    float ridgeFactor = 0.75f;  // each level's ridge against its parent's
};

// Lays out `root`'s subtree in a width × height picture; `shade` is called once for every
// area to colour, in drawing order. Returns the rectangles drawn, the root's first; empty when
// `stop` turned true or there is nothing to draw.
std::vector<TreemapRect> LayoutTreemap(const scan::TreeModel& model, scan::NodeIndex root,
                                       int width, int height,
                                       const std::function<void(const TreemapArea&)>& shade,
                                       const std::atomic<bool>* stop = nullptr,
                                       TreemapLayoutOptions options = {});

// The deepest rectangle holding the point, as an index into `rects`; -1 when none does.
int HitTestTreemap(const std::vector<TreemapRect>& rects, int x, int y);

// The index of the rectangle drawn for `node`, or of its nearest drawn ancestor; -1 when
// neither is in the picture.
int FindTreemapRect(const std::vector<TreemapRect>& rects, const scan::TreeModel& model,
                    scan::NodeIndex node);

}  // namespace views
