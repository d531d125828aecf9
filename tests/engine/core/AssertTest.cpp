/*
 * A holding FW_ASSERT evaluates its condition once when active and not at all otherwise; a broken
 * one ends the process, printing condition, message and place.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

TEST(AssertTest, AHeldConditionDoesNothing) {
    int evaluated = 0;
    FW_ASSERT(++evaluated == FW_ASSERTS_ACTIVE, "counted once where asserts are on");
    EXPECT_EQ(evaluated, FW_ASSERTS_ACTIVE);
}

#if FW_ASSERTS_ACTIVE
TEST(AssertDeathTest, ABrokenInvariantNamesItsConditionMessageAndPlaceAndStops) {
    EXPECT_DEATH(FW_ASSERT(1 + 1 == 3, "arithmetic holds"),
                 "assertion failed: 1 \\+ 1 == 3 \\(arithmetic holds\\) at .*AssertTest\\.cpp:[0-9]+");
}
#endif
