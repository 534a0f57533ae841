// The search depth list: item i shows the number i + 1 and stands for the level i - 5, so
// the levels -5 to 5 read "1" to "11" and the menu levels Easy, Medium and Difficult
// (0, 1, 2) read "6", "7" and "8".
#pragma once

#include <algorithm>

constexpr int kDepthItems = 11;
constexpr int kMinGameLevel = -5;
constexpr int kMaxGameLevel = 5;

// The list item that shows a level; -1 (no item) for a level outside -5 to 5.
constexpr int DepthIndexFromLevel(int level)
{
    return level >= kMinGameLevel && level <= kMaxGameLevel ? level - kMinGameLevel : -1;
}

// The level that "Select" gives: the chosen item's, or, with no item chosen (an empty or
// typed entry), the old level brought into -5 to 5.
constexpr int DepthLevelFromChoice(int index, int oldLevel)
{
    if (index >= 0 && index < kDepthItems)
        return index + kMinGameLevel;
    return std::clamp(oldLevel, kMinGameLevel, kMaxGameLevel);
}
