// The pie's model (colours, callout texts) and its layout (slice angles, callout placement).
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "widgets/PieLayout.h"
#include "widgets/PieModel.h"

namespace widgets {
namespace {

// A slice without a given colour takes the palette entry at its own index. So c, third, gets
// PaletteColour(2), although b used its own colour.
TEST(PieModel, AutomaticColoursFollowThePaletteAndGivenColoursStay) {
    PieModel model;
    model.Add(1, L"a");
    model.Add(1, L"b", Rgb(0, 0, 255));
    model.Add(1, L"c");
    EXPECT_EQ(model.Slice(0).colour, PaletteColour(0));
    EXPECT_EQ(model.Slice(1).colour, Rgb(0, 0, 255));
    EXPECT_EQ(model.Slice(2).colour, PaletteColour(2));
    EXPECT_NE(PaletteColour(0), PaletteColour(1));
}

// The total is 100, since the -1 slice adds nothing. By default the percentage follows the label
// after a space; the Percent style shows the percentage alone.
TEST(PieModel, CalloutTexts) {
    PieModel model;
    model.Add(60, L"docs\r60Byte");
    model.Add(40, L"");
    model.Add(-1, L"never");
    EXPECT_EQ(model.CalloutText(0), L"docs\r60Byte 60 %");
    model.calloutStyle = CalloutStyle::Percent;
    EXPECT_EQ(model.CalloutText(0), L"60 %");
    EXPECT_EQ(model.CalloutText(1), L"40 %");
    EXPECT_EQ(model.CalloutText(2), L"0 %");  // a negative value takes no share
}

TEST(PieModel, PercentFormats) {
    struct Case {
        double part, whole;
        int decimals;
        const wchar_t* text;
    };
    // 1/8 is 12.5 %, which rounds up to 13. A whole of 0 gives 0 % rather than a division by zero.
    const Case cases[] = {
        {1, 3, 0, L"33 %"},   {2, 3, 0, L"67 %"},    {1, 8, 0, L"13 %"},  // 12.5 rounds up
        {1, 3, 1, L"33,3 %"}, {1, 40, 2, L"2,50 %"}, {1, 1, 1, L"100,0 %"},
        {5, 0, 0, L"0 %"},    {0, 7, 0, L"0 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPercent(c.part, c.whole, {c.decimals, L","}), c.text)
            << c.part << "/" << c.whole << " with " << c.decimals;
}

// The comparisons are strict, so boxes that only touch at an edge do not count as overlapping.
bool Overlap(const RectF& a, const RectF& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Each axis gap is clamped at 0, so a point inside the box has distance 0.
double DistanceToBox(PointF p, const RectF& r) {
    const double dx = std::max({r.left - p.x, 0.0, p.x - r.Right()});
    const double dy = std::max({r.top - p.y, 0.0, p.y - r.Bottom()});
    return std::sqrt(dx * dx + dy * dy);
}

// No two callouts overlap, none covers the circle, all lie inside the bounds, and each
// callout's line starts on its own slice.
void ExpectReadable(const PieLayoutInput& in, const PieGeometry& g) {
    // One callout is expected for each positive value only; zero and negative slices get none.
    size_t positive = 0;
    for (double v : in.values) positive += v > 0;
    ASSERT_EQ(g.callouts.size(), positive);
    const RectF& b = in.bounds;
    for (size_t i = 0; i < g.callouts.size(); ++i) {
        const CalloutPlace& m = g.callouts[i];
        EXPECT_GE(m.box.left, b.left) << i;
        EXPECT_GE(m.box.top, b.top) << i;
        // Half a pixel of slack on the right edge only.
        EXPECT_LE(m.box.Right(), b.Right() + 0.5) << i;
        EXPECT_LE(m.box.Bottom(), b.Bottom()) << i;
        // The nearest point of the box lies beyond the radius, so no callout covers the circle.
        EXPECT_GT(DistanceToBox(g.centre, m.box), g.radius) << i;
        EXPECT_NEAR(std::hypot(m.edge.x - g.centre.x, m.edge.y - g.centre.y), g.radius, 1e-6);
        const double a =
            std::atan2(m.edge.y - g.centre.y, m.edge.x - g.centre.x) * 180 / 3.14159265358979323846;
        const SliceArc& arc = g.arcs[m.slice];
        // remainder folds the difference into ±180. An edge at 270° therefore matches a slice
        // middle of -90°.
        EXPECT_NEAR(std::remainder(a - arc.Middle(), 360.0), 0, 1e-6) << i;
        for (size_t j = i + 1; j < g.callouts.size(); ++j)
            EXPECT_FALSE(Overlap(m.box, g.callouts[j].box)) << i << " and " << j;
    }
}

// Every slice gets the same callout size. The default bounds leave 20 units at the top.
PieLayoutInput Chart(std::vector<double> values, SizeF callout, RectF bounds = {0, 20, 840, 370}) {
    PieLayoutInput in;
    in.bounds = bounds;
    in.values = std::move(values);
    in.calloutSizes.assign(in.values.size(), callout);
    return in;
}

// The total is 1000. 600 takes 216° starting at -90 (twelve o'clock), 300 takes 108° from -90 +
// 216 = 126, and the last slice ends at -90 + 360 = 270.
TEST(PieLayout, SlicesRunClockwiseFromTwelveInTheOrderGiven) {
    const PieGeometry g = LayoutPie(Chart({600, 300, 0, 100}, {60, 20}));
    ASSERT_EQ(g.arcs.size(), 4u);
    EXPECT_DOUBLE_EQ(g.arcs[0].start, -90);
    EXPECT_DOUBLE_EQ(g.arcs[0].sweep, 216);
    EXPECT_DOUBLE_EQ(g.arcs[1].start, 126);
    EXPECT_DOUBLE_EQ(g.arcs[1].sweep, 108);
    EXPECT_DOUBLE_EQ(g.arcs[2].sweep, 0);
    EXPECT_DOUBLE_EQ(g.arcs[3].start + g.arcs[3].sweep, 270);
    EXPECT_EQ(g.callouts.size(), 3u);  // the empty slice has no callout
}

TEST(PieLayout, TheCircleStaysRoundAndInsideWhateverTheShape) {
    // A wide, a tall and a very flat area. The circle must fit each one with a positive radius.
    for (RectF bounds : {RectF{0, 0, 281, 177}, RectF{0, 0, 177, 281}, RectF{10, 30, 800, 60}}) {
        PieLayoutInput in = Chart({3, 2}, {0, 0});
        in.bounds = bounds;
        // With no callout sizes there are no callouts; only the circle is laid out.
        in.calloutSizes.clear();
        const PieGeometry g = LayoutPie(in);
        EXPECT_GT(g.radius, 0);
        EXPECT_GE(g.centre.x - g.radius, bounds.left);
        EXPECT_LE(g.centre.x + g.radius, bounds.Right());
        EXPECT_GE(g.centre.y - g.radius, bounds.top);
        EXPECT_LE(g.centre.y + g.radius, bounds.Bottom());
        EXPECT_TRUE(g.callouts.empty());
    }
}

TEST(PieLayout, CalloutsNeverOverlap) {
    std::vector<double> manySmall(19, 1.0);
    // A total of 100: one slice of 81 and nineteen of 1.
    manySmall.insert(manySmall.begin(), 81.0);  // small ones crowd the upper left
    std::vector<double> twentyEven(20, 5.0);
    std::vector<double> fewLarge = {50, 30, 20};
    std::vector<double> mixed = {40, 1, 1, 1, 1, 20, 1, 1, 1, 1, 1, 15, 1, 1, 1, 1, 1, 1, 1, 1};
    for (const auto& values : {manySmall, twentyEven, fewLarge, mixed}) {
        SCOPED_TRACE(values.size());
        const PieLayoutInput in = Chart(values, {150, 30});
        ExpectReadable(in, LayoutPie(in));
    }
}

TEST(PieLayout, ASmallChartWithTwoCallouts) {
    PieLayoutInput in = Chart({60, 40}, {30, 14}, {0, 0, 281, 177});
    const PieGeometry g = LayoutPie(in);
    ExpectReadable(in, g);
    // Even with two callouts in a 281×177 area, the circle keeps a radius above 60.
    EXPECT_GT(g.radius, 60);
}

TEST(PieLayout, LinesRunFromTheSliceToTheFacingSideOfItsCallout) {
    const PieLayoutInput in = Chart({25, 25, 25, 25}, {80, 30});
    const PieGeometry g = LayoutPie(in);
    ASSERT_EQ(g.callouts.size(), 4u);
    for (const CalloutPlace& m : g.callouts) {
        // Which side of the centre the box lies on decides which of its sides the line meets.
        const bool onRight = m.box.left >= g.centre.x;
        EXPECT_DOUBLE_EQ(m.anchor.x, onRight ? m.box.left : m.box.Right());
        EXPECT_DOUBLE_EQ(m.anchor.y, m.box.top + m.box.height / 2);
        // The line bends outside the circle, never across it.
        EXPECT_GT(std::hypot(m.elbow.x - g.centre.x, m.elbow.y - g.centre.y), g.radius);
    }
    // The first two quarters lie right of twelve o'clock, the last two left of it.
    EXPECT_GT(g.callouts[0].box.left, g.centre.x);
    EXPECT_GT(g.callouts[1].box.left, g.centre.x);
    EXPECT_LT(g.callouts[2].box.Right(), g.centre.x);
    EXPECT_LT(g.callouts[3].box.Right(), g.centre.x);
}

}  // namespace
}  // namespace widgets
