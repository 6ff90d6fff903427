/*
 * Checks NextFocusPlace, which steps forward or back through a list of flags to the next place
 * whose flag is set, wrapping round either end. Starting from a place that cannot take focus, or
 * from kNoPlace, it still finds the nearest one in that direction; a lone place leads back to
 * itself, and with no flag set the answer is kNoPlace.
 */
#include <gtest/gtest.h>

#include "widgets/FocusCycle.h"

namespace widgets {
namespace {

TEST(FocusCycle, GoesToTheNextPlaceThatCanTakeTheFocusRoundTheEnds) {
    const std::vector<bool> places{false, true, false, true, true, false};
    struct Case {
        size_t from;
        bool backwards;
        size_t next;
    } const cases[] = {
        {1, false, 3},        {3, false, 4},       {4, false, 1},  // round past the end
        {4, true, 3},         {3, true, 1},        {1, true, 4},   // and past the start
        {2, false, 3},        {2, true, 1},                        // from a place that cannot
        {kNoPlace, false, 1}, {kNoPlace, true, 4},                 // from nowhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextFocusPlace(places, c.from, c.backwards), c.next)
            << c.from << (c.backwards ? " backwards" : "");
}

TEST(FocusCycle, StaysOnTheOnlyPlaceAndFindsNoneWhereNoneCanTakeIt) {
    EXPECT_EQ(NextFocusPlace({false, true, false}, 1, false), 1u);
    EXPECT_EQ(NextFocusPlace({false, false}, 0, false), kNoPlace);
    EXPECT_EQ(NextFocusPlace({}, kNoPlace, true), kNoPlace);
}

}  // namespace
}  // namespace widgets
