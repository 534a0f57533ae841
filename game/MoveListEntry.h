// MoveListEntry: one line of the move list.
#pragma once

#include "foundation/CStr.h"

struct MoveListEntry
{
    CStr text;  // the notation, for example "C3 - D4"
    int fromX = 0;
    int fromY = 0;
    int toX = 0;
    int toY = 0;
};
