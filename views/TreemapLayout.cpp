/*
 * Lays out the treemap without recursion. A stack of pending folder frames is popped one at a
 * time, each folder's nonzero children are sorted largest first, and Squarify places them in rows.
 * Subfolders with children are pushed back with their box and cushion; every other child becomes a
 * finished rectangle and is shaded at once. Rectangles come out depth-first with each subtree
 * contiguous, and HitTestTreemap and FindTreemapRect descend by stepping in or jumping to end.
 */
#include "views/TreemapLayout.h"

#include <algorithm>
#include <cmath>

namespace views {
namespace {

using scan::NodeIndex;
using scan::Size;
using scan::TreeModel;

struct Item {
    Size size;
    NodeIndex node;
};

struct Box {
    int left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// A folder waiting to be laid out: its box and the cushion its ancestors gave it.
struct Frame {
    NodeIndex node;
    Box box;
    Cushion cushion;
    float ridge;  // the height of this level's ridge
};

// Adds a parabola across the box in each direction, zero at both edges and peaking at h times the
// box's extent in its centre; the box must not be empty, since its width and height divide.
void AddRidges(Cushion& c, const Box& b, float h) {
    const float x1 = static_cast<float>(b.left), x2 = static_cast<float>(b.right);
    const float y1 = static_cast<float>(b.top), y2 = static_cast<float>(b.bottom);
    c.s1x += 4 * h * (x2 + x1) / (x2 - x1);
    c.s2x -= 4 * h / (x2 - x1);
    c.s1y += 4 * h * (y2 + y1) / (y2 - y1);
    c.s2y -= 4 * h / (y2 - y1);
}

// The children with bytes, largest first (ties in listing order, so the picture is stable).
void SortedChildren(const TreeModel& model, NodeIndex folder, std::vector<Item>& items) {
    items.clear();
    const uint32_t count = model.ChildCount(folder);
    for (uint32_t i = 0; i < count; ++i) {
        const NodeIndex child = model.Child(folder, i);
        const Size size = model.SizeInUse(child);
        if (size > 0) items.push_back({size, child});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.size != b.size ? a.size > b.size : a.node < b.node;
    });
}

// The worst aspect ratio of a row of areas summing to `sum` (largest `big`, smallest
// `small`) laid along a side of length `side`.
double Worst(double sum, double big, double small, double side) {
    const double side2 = side * side, sum2 = sum * sum;
    // For a row of thickness sum/side, an item of area a runs a·side/sum along it, so its ratio is
    // the larger of sum²/(side²·a) and side²·a/sum²; the biggest and smallest items bound the
    // worst.
    return std::max(side2 * big / sum2, sum2 / (side2 * small));
}

// Squarified layout of `items` in `box`: calls place(item, box) for each item that gets
// pixels and returns the part of the box left for entries too small to draw.
template <typename Place>
Box Squarify(const std::vector<Item>& items, double total, const Box& box, Place&& place) {
    double x = box.left, y = box.top, w = box.right - box.left, h = box.bottom - box.top;
    const double scale = w * h / total;  // pixels per byte
    size_t i = 0;
    while (i < items.size() && w > 0 && h > 0) {
        // Items are sorted largest first, so once one would cover less than a pixel, so would all
        // after it; they are left to the remainder.
        if (static_cast<double>(items[i].size) * scale < 1.0) break;
        const double side = std::min(w, h);
        double sum = static_cast<double>(items[i].size) * scale;
        double big = sum, small = sum, worst = Worst(sum, big, small, side);
        size_t j = i + 1;
        for (; j < items.size(); ++j) {
            const double area = static_cast<double>(items[j].size) * scale;
            if (area < 1.0) break;
            const double next = Worst(sum + area, big, area, side);
            // Take a 100×50 box holding 3000 and 2000 bytes, one pixel per byte. The first item
            // alone gives worst 1.2, and adding the second raises it to 5. So 3000 stands alone as
            // a 60-pixel column, and 2000 fills the 40×50 left over.
            if (next > worst) break;
            sum += area;
            small = area;
            worst = next;
        }
        const bool column = w >= h;  // the row stands along the shorter side
        const double thickness = std::min(sum / side, column ? w : h);
        const int across0 = static_cast<int>(std::lround(column ? x : y));
        const int across1 = static_cast<int>(std::lround((column ? x : y) + thickness));
        const double along0 = column ? y : x;
        double done = 0;
        for (size_t k = i; k < j; ++k) {
            const double area = static_cast<double>(items[k].size) * scale;
            const int a = static_cast<int>(std::lround(along0 + side * done / sum));
            done += area;
            // The last item ends exactly at the row's far edge, so rounding leaves no gap at the
            // end of the row.
            const int b = k + 1 == j ? static_cast<int>(std::lround(along0 + side))
                                     : static_cast<int>(std::lround(along0 + side * done / sum));
            const Box child = column ? Box{across0, a, across1, b} : Box{a, across0, b, across1};
            if (!child.Empty()) place(items[k], child);
        }
        if (column) {
            x += thickness;
            w -= thickness;
        } else {
            y += thickness;
            h -= thickness;
        }
        i = j;
    }
    // With every item placed, no remainder is shaded. Otherwise the remainder is the uncovered
    // part from the current corner to the box's far corner.
    if (i == items.size()) return Box{0, 0, 0, 0};
    return Box{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), box.right,
               box.bottom};
}

TreemapRect MakeRect(NodeIndex node, const Box& b, uint32_t end) {
    return TreemapRect{node,
                       static_cast<int16_t>(b.left),
                       static_cast<int16_t>(b.top),
                       static_cast<int16_t>(b.right),
                       static_cast<int16_t>(b.bottom),
                       end};
}

}  // namespace

std::vector<TreemapRect> LayoutTreemap(const TreeModel& model, NodeIndex root, int width,
                                       int height,
                                       const std::function<void(const TreemapArea&)>& shade,
                                       const std::atomic<bool>* stop,
                                       TreemapLayoutOptions options) {
    std::vector<TreemapRect> rects;
    width = std::clamp(width, 0, 32767);
    height = std::clamp(height, 0, 32767);
    if (root == scan::kNoNode || width == 0 || height == 0 || model.SizeInUse(root) <= 0)
        return rects;
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };

    std::vector<Frame> pending{{root, {0, 0, width, height}, {}, options.ridgeHeight}};
    std::vector<std::pair<uint32_t, uint32_t>> open;  // rectangle, depth: subtrees not closed
    std::vector<uint32_t> depthOf{0};                 // depth of each pending frame
    std::vector<Item> items;
    while (!pending.empty()) {
        // stop is checked once per folder frame, and a stopped layout returns nothing rather than
        // a partial picture.
        if (stopped()) return {};
        const Frame frame = pending.back();
        const uint32_t depth = depthOf.back();
        pending.pop_back();
        depthOf.pop_back();
        // Frames pop depth-first, so popping one at depth d means every open subtree at depth d or
        // deeper is complete; its end is the current size.
        while (!open.empty() && open.back().second >= depth) {
            rects[open.back().first].end = static_cast<uint32_t>(rects.size());
            open.pop_back();
        }
        open.emplace_back(static_cast<uint32_t>(rects.size()), depth);
        rects.push_back(MakeRect(frame.node, frame.box, 0));

        Cushion cushion = frame.cushion;
        AddRidges(cushion, frame.box, frame.ridge);
        // With the defaults, the ridge is 0.5 at the root, 0.375 for its children and about 0.28
        // one level further down.
        const float childRidge = frame.ridge * options.ridgeFactor;
        SortedChildren(model, frame.node, items);
        double total = 0;
        for (const Item& item : items) total += static_cast<double>(item.size);
        const Box rest = Squarify(items, total, frame.box, [&](const Item& item, const Box& box) {
            // Only folders with children become frames. An empty folder or a file is a leaf whose
            // end is its own index plus one, shaded with one more ridge of the child height.
            if (model.IsFolder(item.node) && model.ChildCount(item.node) > 0) {
                pending.push_back({item.node, box, cushion, childRidge});
                depthOf.push_back(depth + 1);
                return;
            }
            const uint32_t index = static_cast<uint32_t>(rects.size());
            rects.push_back(MakeRect(item.node, box, index + 1));
            Cushion own = cushion;
            AddRidges(own, box, childRidge);
            shade({item.node, false, box.left, box.top, box.right, box.bottom, own});
        });
        if (!rest.Empty())
            shade({frame.node, true, rest.left, rest.top, rest.right, rest.bottom, cushion});
    }
    for (const auto& [index, depth] : open) rects[index].end = static_cast<uint32_t>(rects.size());
    return rects;
}

int HitTestTreemap(const std::vector<TreemapRect>& rects, int x, int y) {
    if (rects.empty() || !rects[0].Contains(x, y)) return -1;
    uint32_t at = 0;
    // Children of at lie between at+1 and its end. A hit descends (child++ moves to the hit's
    // first child), and a miss jumps past the child's whole subtree, so only one path and its
    // siblings are visited.
    for (uint32_t child = 1; child < rects[at].end;) {
        if (rects[child].Contains(x, y)) {
            at = child++;
        } else {
            child = rects[child].end;
        }
    }
    return static_cast<int>(at);
}

int FindTreemapRect(const std::vector<TreemapRect>& rects, const TreeModel& model, NodeIndex node) {
    if (rects.empty()) return -1;
    std::vector<NodeIndex> chain;  // from node up to the picture's root
    // Collects node's ancestors below the picture's root; reaching no node means node lies outside
    // the picture.
    for (NodeIndex n = node; n != rects[0].node; n = model.Parent(n)) {
        if (n == scan::kNoNode) return -1;
        chain.push_back(n);
    }
    uint32_t at = 0;
    while (!chain.empty()) {
        uint32_t child = at + 1;
        while (child < rects[at].end && rects[child].node != chain.back()) child = rects[child].end;
        // The next link has no rectangle, so at is the nearest drawn ancestor; a node equal to the
        // root yields 0.
        if (child >= rects[at].end) break;
        at = child;
        chain.pop_back();
    }
    return static_cast<int>(at);
}

}  // namespace views
