// The squarified treemap: every pixel shaded once, areas proportional to sizes within the
// rounding to pixels, children inside their folders, rows squarer than slices, and
// hit-testing that agrees with a plain search.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "shared/FakeCodePage.h"
#include "views/CushionShading.h"
#include "views/TreemapLayout.h"

namespace {

using scan::NewNode;
using scan::NodeIndex;
using scan::TreeModel;
using views::TreemapArea;
using views::TreemapRect;

// Attribute values that Tree::Add gives its new entries: kFolder for a negative size, kFile for
// any other.
constexpr uint32_t kFolder = scan::kAttributeDirectory, kFile = scan::kAttributeArchive;

// Tree holds a TreeModel whose root folder R is created in the constructor, and Add appends one
// batch of children to any folder already in the model.
class Tree {
  public:
    Tree() { root = model.AddRoot(u"R", kFolder); }
    // Gives `folder` its children: a size per file, -1 for a folder.
    NodeIndex Add(NodeIndex folder, const std::vector<int64_t>& sizes) {
        std::vector<NewNode> nodes(sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i)
            nodes[i] = {u"n", sizes[i] < 0 ? kFolder : kFile, 0};
        // The new children are numbered consecutively from the returned index, which is why sizes
        // are added below at first + i.
        const NodeIndex first = model.AppendChildren(folder, nodes);
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i] > 0) model.AddSize(first + static_cast<NodeIndex>(i), sizes[i]);
        return first;
    }
    // The model is built from codePage, and members are initialised in declaration order, so
    // codePage must stay declared above model.
    scan::test::FakeGbk codePage;
    TreeModel model{codePage};
    NodeIndex root;
};

// Pairs the rectangles the layout returns with a count, per pixel, of how often the shading
// callback covered it.
struct Drawn {
    std::vector<TreemapRect> rects;
    std::vector<int> coverage;  // how often each pixel was shaded
};

// Each area passed to the callback is half-open, from left to right - 1 and top to bottom - 1, and
// pixel (x, y) is counted at y * w + x; in a 320 by 200 picture, (5, 2) is entry 645.
Drawn Draw(const TreeModel& model, NodeIndex root, int w, int h) {
    Drawn d;
    d.coverage.assign(static_cast<size_t>(w) * h, 0);
    d.rects = views::LayoutTreemap(model, root, w, h, [&](const TreemapArea& a) {
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) ++d.coverage[static_cast<size_t>(y) * w + x];
    });
    return d;
}

// Checks the invariants that hold for every tree; returns the leaves' worst aspect ratios.
std::vector<double> ExpectSoundLayout(const TreeModel& model, const Drawn& d, int w, int h) {
    // A count of exactly one everywhere means the shaded areas neither overlap nor leave gaps.
    EXPECT_TRUE(std::all_of(d.coverage.begin(), d.coverage.end(), [](int c) { return c == 1; }))
        << "every pixel shaded exactly once";
    std::vector<double> aspects;
    // The rects are in preorder, and each rect's end is the index just past its subtree: a rect's
    // children start at i + 1, and each next sibling is found by jumping to the current child's
    // end.
    for (uint32_t i = 0; i < d.rects.size(); ++i) {
        const TreemapRect& r = d.rects[i];
        EXPECT_GT(r.Width(), 0);
        EXPECT_GT(r.Height(), 0);
        // A subtree always includes its own rect, so end must pass i.
        EXPECT_GT(r.end, i);
        for (uint32_t c = i + 1; c < r.end; c = d.rects[c].end) {
            const TreemapRect& child = d.rects[c];
            EXPECT_EQ(model.Parent(child.node), r.node);
            EXPECT_TRUE(child.left >= r.left && child.right <= r.right && child.top >= r.top &&
                        child.bottom <= r.bottom)
                << "a child lies inside its folder";
            // A child's expected share of its folder's pixels follows its share of the bytes: 500
            // bytes of 1000 in a 320 by 200 folder expects 32000 pixels.
            const double expected = static_cast<double>(model.SizeOf(child.node)) * r.Width() *
                                    r.Height() / static_cast<double>(model.SizeOf(r.node));
            const double area = static_cast<double>(child.Width()) * child.Height();
            // The slack of width + height + 1 pixels allows each edge to round to a whole pixel; a
            // 100 by 50 child may be off by 151.
            EXPECT_NEAR(area, expected, child.Width() + child.Height() + 1.0) << "rect " << c;
            // Each child is compared only with the siblings after it, so every pair is checked
            // once.
            for (uint32_t o = child.end; o < r.end; o = d.rects[o].end) {
                const TreemapRect& other = d.rects[o];
                // The right and bottom edges are exclusive, so siblings that share an edge count
                // as apart.
                const bool apart = other.left >= child.right || other.right <= child.left ||
                                   other.top >= child.bottom || other.bottom <= child.top;
                EXPECT_TRUE(apart) << "siblings " << c << " and " << o << " overlap";
            }
        }
        // A rect whose end is i + 1 has no drawn children; its aspect is at least 1, for example 4
        // for a 40 by 10 leaf.
        if (r.end == i + 1)
            aspects.push_back(std::max(static_cast<double>(r.Width()) / r.Height(),
                                       static_cast<double>(r.Height()) / r.Width()));
    }
    // The first rect's subtree must span the whole list, so no rect lies outside the root; an
    // empty list passes with 0.
    EXPECT_EQ(d.rects.empty() ? 0u : d.rects[0].end, d.rects.size());
    (void)w;
    (void)h;
    return aspects;
}

TEST(TreemapLayout, ShapesOfTreesKeepEveryInvariant) {
    struct Case {
        const char* name;
        std::vector<int64_t> files;
    } cases[] = {
        {"one child", {1000}},
        {"equal sizes", std::vector<int64_t>(50, 7)},
        {"one huge and many tiny",
         [] {
             std::vector<int64_t> v(3000, 1);
             // One 2^40-byte file beside 3000 one-byte files leaves those far below a pixel each.
             v.push_back(int64_t{1} << 40);
             return v;
         }()},
        {"zero-byte entries among others", {0, 500, 0, 0, 300, 0, 200}},
        {"sizes above 4 GiB", {int64_t{5} << 32, int64_t{3} << 32, 12345}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        t.Add(t.root, c.files);
        const Drawn d = Draw(t.model, t.root, 320, 200);
        ExpectSoundLayout(t.model, d, 320, 200);
        const int files = static_cast<int>(
            std::count_if(c.files.begin(), c.files.end(), [](int64_t s) { return s > 0; }));
        // Only files with positive sizes, plus the root, can be drawn; the zero-byte case has
        // three sized files, so at most four rects.
        EXPECT_LE(static_cast<int>(d.rects.size()), files + 1);
    }
}

TEST(TreemapLayout, NestedFoldersAndSubPixelEntriesMergeIntoTheirFolder) {
    Tree t;
    // The root gets two folders and a 4000-byte file; first is the first folder, first + 1 the
    // second.
    const NodeIndex first = t.Add(t.root, {-1, -1, 4000});
    const NodeIndex tinyFolder = t.Add(first, {-1, 900, 600});
    // With sizes summed into folders, as the area check assumes, the root holds 13500 bytes, so
    // each one-byte entry's share of the 6000 pixels is about 0.44.
    t.Add(tinyFolder, std::vector<int64_t>(5000, 1));  // entries far below a pixel each
    t.Add(first + 1, {1500, 0, 1500});
    const Drawn d = Draw(t.model, t.root, 100, 60);
    ExpectSoundLayout(t.model, d, 100, 60);
    const int at = views::FindTreemapRect(d.rects, t.model, tinyFolder);
    ASSERT_GE(at, 0);
    EXPECT_EQ(d.rects[at].node, tinyFolder);
    // An end of at + 1 means tinyFolder was drawn as a leaf.
    EXPECT_EQ(d.rects[at].end, static_cast<uint32_t>(at) + 1) << "no child gets a pixel";
    // A child not drawn is found as its nearest drawn ancestor.
    EXPECT_EQ(views::FindTreemapRect(d.rects, t.model, t.model.Child(tinyFolder, 7)), at);
}

TEST(TreemapLayout, AMillionChildrenAndADeepChain) {
    Tree wide;
    std::vector<int64_t> sizes(1000000);
    std::mt19937 random(7);
    // The fixed seed makes the million sizes, from 1 to 100000, the same on every run.
    for (auto& s : sizes) s = 1 + static_cast<int64_t>(random() % 100000);
    wide.Add(wide.root, sizes);
    ExpectSoundLayout(wide.model, Draw(wide.model, wide.root, 400, 300), 400, 300);

    Tree deep;
    NodeIndex folder = deep.root;
    // Each folder holds only the next, so every level has the same size and fills the whole area.
    for (int level = 0; level < 20000; ++level) folder = deep.Add(folder, {-1});
    const NodeIndex file = deep.Add(folder, {77});
    const Drawn d = Draw(deep.model, deep.root, 50, 40);
    ExpectSoundLayout(deep.model, d, 50, 40);
    // The 77-byte file is the deepest rect, and it covers the whole 50 by 40 area, so the point
    // must hit it.
    EXPECT_EQ(d.rects[views::HitTestTreemap(d.rects, 10, 10)].node, file);
}

TEST(TreemapLayout, SquarifiedRowsAreFarSquarerThanSlices) {
    Tree t;
    std::vector<int64_t> sizes(400);
    std::mt19937 random(42);
    for (auto& s : sizes) s = 1 + static_cast<int64_t>(random() % 1000);
    t.Add(t.root, sizes);
    const int w = 640, h = 400;
    const std::vector<double> aspects =
        ExpectSoundLayout(t.model, Draw(t.model, t.root, w, h), w, h);
    double total = 0;
    for (int64_t s : sizes) total += static_cast<double>(s);
    double slices = 0, squarified = 0;
    for (int64_t s : sizes) {  // slice-and-dice: every item a full-height strip
        // A strip is as tall as the picture and as wide as its share: 500 bytes of a 200000-byte
        // total is 1.6 pixels wide, aspect 250.
        const double strip = w * static_cast<double>(s) / total;
        slices = std::max(slices, std::max(strip / h, h / strip));
    }
    for (double a : aspects) squarified = std::max(squarified, a);
    // The squarified layout's worst leaf must be at least twenty times squarer than the worst
    // strip.
    EXPECT_LT(squarified * 20, slices);
}

TEST(TreemapLayout, HitTestingFindsTheDeepestRectangleHoldingThePoint) {
    Tree t;
    // The root gets two folders, a 3000-byte file and a 10-byte file.
    const NodeIndex first = t.Add(t.root, {-1, -1, 3000, 10});
    t.Add(first, {500, 400, -1, 300});
    t.Add(first + 1, {2000, 20});
    // The entry at position 2 among first's children is the folder Add gave -1.
    t.Add(t.model.Child(first, 2), {100, 100, 100});
    const Drawn d = Draw(t.model, t.root, 200, 150);
    for (int y = 0; y < 150; y += 3) {
        for (int x = 0; x < 200; x += 3) {
            int expected = -1;
            for (size_t i = 0; i < d.rects.size(); ++i)
                if (d.rects[i].Contains(x, y)) expected = static_cast<int>(i);
            ASSERT_EQ(views::HitTestTreemap(d.rects, x, y), expected) << x << "," << y;
        }
    }
    // x = 200 is past the exclusive right edge, and x = -1 is left of the picture.
    EXPECT_EQ(views::HitTestTreemap(d.rects, 200, 0), -1);
    EXPECT_EQ(views::HitTestTreemap(d.rects, -1, 5), -1);
}

TEST(TreemapLayout, NothingToDrawAndAStoppedLayoutGiveNoRectangles) {
    Tree empty;
    // Only zero-byte files, so there is nothing to draw.
    empty.Add(empty.root, {0, 0});
    EXPECT_TRUE(Draw(empty.model, empty.root, 100, 100).rects.empty());
    Tree t;
    t.Add(t.root, {5, 6});
    EXPECT_TRUE(Draw(t.model, t.root, 0, 100).rects.empty());
    // The stop flag is already set when the layout starts, so it must return no rects.
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(views::LayoutTreemap(
                    t.model, t.root, 10, 10, [](const TreemapArea&) {}, &stop)
                    .empty());
}

TEST(CushionShading, AreasAreLitFromTheUpperLeftInTheirOwnColour) {
    Tree t;
    t.Add(t.root, {100});
    // The root's only file fills all 64 by 64 pixels.
    views::Picture picture(64, 64);
    views::LayoutTreemap(t.model, t.root, 64, 64,
                         [&](const TreemapArea& a) { views::ShadeCushion(picture, a, 0x3060C0); });
    const auto brightness = [&](int x, int y) { return picture.At(x, y) & 0xFF; };
    EXPECT_GT(brightness(20, 20), brightness(50, 50)) << "the upper left faces the light";
    EXPECT_GT(brightness(32, 32), brightness(1, 62)) << "the middle is brighter than an edge";
    for (uint32_t p : picture.pixels) {
        // Each pixel is unpacked as 0xRRGGBB, the layout of the colour 0x3060C0, whose blue
        // exceeds its green, which exceeds its red.
        const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        EXPECT_TRUE(b >= g && g >= r) << std::hex << p << " keeps the colour's hue";
    }
}

}  // namespace
