#include <gtest/gtest.h>

#include "shell/dialogs/DepthLevel.h"

namespace {

TEST(DepthLevel, LevelsMapToListItemsAndBack)
{
    struct Case
    {
        int level, index;
    };
    // Easy, Medium, Difficult show "6", "7", "8"; -5 shows "1", 5 shows "11".
    for (const Case c : {Case{0, 5}, Case{1, 6}, Case{2, 7}, Case{-5, 0}, Case{5, 10}}) {
        EXPECT_EQ(DepthIndexFromLevel(c.level), c.index) << c.level;
        EXPECT_EQ(DepthLevelFromChoice(c.index, 3), c.level) << c.index;
    }
}

TEST(DepthLevel, NoItemForALevelOutsideTheRangeAndNoLevelOutsideItFromAnEmptyChoice)
{
    for (int level : {-6, 6, 100, -100})
        EXPECT_EQ(DepthIndexFromLevel(level), -1) << level;
    // No item chosen (typed or empty text): the old level stays, brought into -5 to 5.
    EXPECT_EQ(DepthLevelFromChoice(-1, 2), 2);
    EXPECT_EQ(DepthLevelFromChoice(-1, -5), -5);
    EXPECT_EQ(DepthLevelFromChoice(-1, 9), 5);
    EXPECT_EQ(DepthLevelFromChoice(-1, -9), -5);
    EXPECT_EQ(DepthLevelFromChoice(11, 1), 1);
}

} // namespace
