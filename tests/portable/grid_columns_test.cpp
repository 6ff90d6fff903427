/*
 * Exercises GridColumns, which keeps each column's width and limits in pixels, a hidden flag, and
 * a display order apart from the column index. SetWidth clamps into a column's limits and Rescale
 * scales widths and limits between two DPIs without drift; Left, ColumnAt, DividerAt and
 * DropPlaceAt work on the visible columns in display order.
 */
#include <gtest/gtest.h>
#include <vector>

#include "widgets/GridColumns.h"

namespace widgets {
namespace {

class GridColumnsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three columns of 200, 100 and 60 with no limits, then a 206-pixel column whose minimum
        // and maximum are both 206, so its width cannot change.
        for (int width : {200, 100, 60}) columns.Add({L"", width});
        columns.Add({L"bar", 206, Alignment::Left, 206, 206});
    }
    GridColumns columns;
};

TEST_F(GridColumnsTest, WidthsStayWithinTheirLimits) {
    EXPECT_EQ(columns.SetWidth(3, 50), 206);
    EXPECT_EQ(columns.SetWidth(3, 500), 206);
    // A negative width becomes 0 on a column without limits.
    EXPECT_EQ(columns.SetWidth(1, -5), 0);
    EXPECT_EQ(columns.SetWidth(1, 150), 150);
}

// 137 * 144 / 96 = 205.5 rounds to 206, and 206 * 144 / 96 = 309. Going 96 to 144 to 192 to 96
// returns exactly 137, so rounding does not pile up across rescales.
TEST_F(GridColumnsTest, ANewDpiScalesWidthsAndLimitsInProportionAndBackAgain) {
    columns.SetWidth(0, 137);  // as the user dragged it
    columns.Rescale(96, 144);
    EXPECT_EQ(columns[0].width, 206);  // 205.5 rounds half up
    EXPECT_EQ(columns[3].width, 309);
    EXPECT_EQ(columns[3].minWidth, 309);
    EXPECT_EQ(columns[1].maxWidth, 0);  // no limit stays none
    columns.Rescale(144, 192);
    columns.Rescale(192, 96);
    EXPECT_EQ(columns[0].width, 137);
    EXPECT_EQ(columns[2].width, 60);
    columns.Rescale(0, 144);  // no DPI: nothing changes
    EXPECT_EQ(columns[0].width, 137);
}

// With column 1 hidden the visible columns 0, 2 and 3 start at 0, 200 and 260, total 200 + 60 +
// 206 = 466, and x 466 is past the end. DividerAt(201, 3) finds the divider ending column 0 at 200
// within 3 pixels; 230 is near none.
TEST_F(GridColumnsTest, HiddenColumnsTakeNoPlaceAndKeepTheirIndex) {
    columns.SetOptions(1, kColumnHidden);
    EXPECT_EQ(columns.VisibleOrder(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(columns.Left(2), 200);
    EXPECT_EQ(columns.Left(1), -1);
    EXPECT_EQ(columns.TotalWidth(), 466);
    EXPECT_EQ(columns.ColumnAt(199), 0);
    EXPECT_EQ(columns.ColumnAt(200), 2);
    EXPECT_EQ(columns.ColumnAt(466), -1);
    EXPECT_EQ(columns.DividerAt(201, 3), 0);
    EXPECT_EQ(columns.DividerAt(230, 3), -1);
    columns.SetOptions(1, kColumnShown);
    EXPECT_EQ(columns.Left(2), 300);
}

TEST_F(GridColumnsTest, MovingChangesOnlyTheDisplayOrder) {
    // Move(column, place) puts a column before a display place: place 0 makes 3 first, place 4,
    // the end, puts it last again.
    columns.Move(3, 0);
    EXPECT_EQ(columns.Order(), (std::vector<int>{3, 0, 1, 2}));
    columns.Move(3, 4);
    EXPECT_EQ(columns.Order(), (std::vector<int>{0, 1, 2, 3}));
    columns.Move(0, 2);  // dropped before column 2
    EXPECT_EQ(columns.Order(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(columns.Left(0), 100);
    // Dropped over the left half of a column lands before it, over its right half after.
    EXPECT_EQ(columns.DropPlaceAt(10), 0);
    EXPECT_EQ(columns.DropPlaceAt(60), 1);
    EXPECT_EQ(columns.DropPlaceAt(10000), 4);
}

}  // namespace
}  // namespace widgets
