/*
 * Checks LayOutButtonRow: each button fits its caption but keeps a minimum width, with one gap
 * between buttons and a wider gap before a button flagged true.
 */
#include <gtest/gtest.h>

#include "widgets/ButtonRow.h"

namespace widgets {
namespace {

TEST(ButtonRow, ButtonsFitTheirCaptionsWithEqualGapsAndAWiderOneBeforeAGroup) {
    const RowMetrics metrics{118, 72, 8, 6, 18};
    const std::vector<RowPlace> places =
        LayOutButtonRow({{40, false}, {120, false}, {-3, false}, {60, true}}, metrics);
    ASSERT_EQ(places.size(), 4u);
    // Traced from the metrics: 120 + 2×8 = 136, 196 = 118 + 72 + 6, and 428 = 338 + 72 + 18.
    const struct { int left, width; } expected[] = {{118, 72}, {196, 136}, {338, 72}, {428, 76}};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].left, expected[i].left) << i;
        EXPECT_EQ(places[i].width, expected[i].width) << i;
    }
    EXPECT_TRUE(LayOutButtonRow({}, metrics).empty());
}

}  // namespace
}  // namespace widgets
