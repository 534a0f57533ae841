// HistorySnapshot: one stored position of the game's history.
#pragma once

#include "foundation/CArr.h"

// A figure by value: type, colour, x, y.
struct FigureRecord
{
    int m_nType;
    int m_nColor;
    int m_nX;
    int m_nY;
};

struct HistorySnapshot
{
    CArr<FigureRecord> m_arrFigures;       // the figures in play, in list order
    CArr<FigureRecord> m_arrDeletedWhite;  // captured white figures (x, y stored as 0)
    CArr<FigureRecord> m_arrDeletedBlack;  // captured black figures (x, y stored as 0)
    int m_nLastMove[4] = {-1, -1, -1, -1};
    // Kept with the step so that going back and forth always shows the lines and the
    // colour that belong to it: the move-list lines of this position, and the colour to
    // move in it.
    int m_nMoveCount = 0;
    int m_nCurrentMove = 0;
};
