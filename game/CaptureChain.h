// CaptureChain: the figures one capturing move takes, in capture order.
#pragma once

#include "engine/EngineApi.h"
#include "foundation/CArr.h"

struct CaptureChain
{
    CArr<Figure*> m_arrFigures;  // the captured figures (elements of the board's list); not owning
    int m_nMoveIndex = 0;        // index into the board's m_arrPossibleMoves of the chain's destination
    int m_bChangeDamka = 0;      // 1 when the chain crowns the moving man
};
