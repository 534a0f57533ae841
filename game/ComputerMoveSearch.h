// ComputerMoveSearch: one question to the rules library for the computer's move, asked
// on a copy of the position so that the search may run on another thread while the
// board is drawn; the answer names figures by their index in the board's list.
#pragma once

#include "engine/EngineApi.h"
#include "foundation/CArr.h"
#include "foundation/CPtrArr.h"

struct EngineEntryPoints;

class ComputerMoveSearch
{
public:
    enum Kind { kNone = 0, kReply = 1, kOpening = 2 };

    // The question.
    int m_nKind = kNone;          // the computer's reply to a move, or its opening move
    unsigned m_nSerial = 0;       // the board's game serial when the question was asked
    CPtrArr<Figure> m_arrFigures; // a copy of the board's figures, in list order
    int m_nPlayerColor = 0;       // the human's colour (the computer plays the other)
    int m_nGameLevel = 0;

    // The answer (valid once m_bAnswered is 1).
    int m_bAnswered = 0;
    int m_nMoverIndex = -1;       // the moving figure's index in the list; -1 for no move
    int m_nMoveX = 0;
    int m_nMoveY = 0;
    int m_bCrowned = 0;           // the library crowned the mover
    CArr<int> m_arrCapturedIndices;  // the captured figures' indexes, in capture order

    // Copies the figures and the question; clears the answer.
    void Prepare(int nKind, unsigned nSerial, const CPtrArr<Figure>& figures, int nPlayerColor,
                 int nGameLevel);

    // Asks the library and records the answer. Touches nothing but this object, so it
    // may run on any thread. A missing entry point or a nonsensical answer gives no move.
    void Run(const EngineEntryPoints& engine);
};
