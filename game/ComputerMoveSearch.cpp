/*
 * Prepare takes a snapshot of the board's figures and the question, and clears the answer. Run
 * passes that copy to the library's computer-move entry point and turns the figure pointers it
 * returns into indexes in the copy, which follow the board's list order. Run sets m_bAnswered
 * first, so a missing entry point or a refused answer still counts as answered, with mover index
 * -1.
 */
#include "game/ComputerMoveSearch.h"

#include "game/EngineEntryPoints.h"

void ComputerMoveSearch::Prepare(int nKind, unsigned nSerial, const CPtrArr<Figure>& figures,
                                 int nPlayerColor, int nGameLevel)
{
    m_nKind = nKind;
    m_nSerial = nSerial;
    m_arrFigures.RemoveAll();
    for (int i = 0; i < figures.GetCount(); ++i) {
        // Each figure is copied into a new Figure, so the library's pointers point into this copy
        // and never into the board's list.
        Figure* pCopy = m_arrFigures.AddNew();
        *pCopy = *figures.GetAt(i);
    }
    m_nPlayerColor = nPlayerColor;
    m_nGameLevel = nGameLevel;
    m_bAnswered = 0;
    m_nMoverIndex = -1;
    m_nMoveX = 0;
    m_nMoveY = 0;
    m_bCrowned = 0;
    m_arrCapturedIndices.RemoveAll();
}

namespace {

int IndexOf(const CPtrArr<Figure>& figures, const Figure* pFigure)
{
    for (int i = 0; i < figures.GetCount(); ++i) {
        if (figures.GetAt(i) == pFigure)
            return i;
    }
    return -1;
}

}  // namespace

void ComputerMoveSearch::Run(const EngineEntryPoints& engine)
{
    m_bAnswered = 1;
    if (!engine.pfnGetComputerMove)
        return;

    // The types are saved before the call so that a crowning made by the library shows as a
    // changed type afterwards.
    CArr<int> types;
    for (int i = 0; i < m_arrFigures.GetCount(); ++i)
        types.Add(m_arrFigures.GetAt(i)->m_nType);

    CArr<Figure*> captured;
    Figure* pMoveFigure = nullptr;
    int nMoveX = 0;
    int nMoveY = 0;
    engine.pfnGetComputerMove(&m_arrFigures, m_nPlayerColor, m_nGameLevel, &captured, &pMoveFigure,
                              &nMoveX, &nMoveY);

    const int nMover = IndexOf(m_arrFigures, pMoveFigure);
    // The answer is dropped unless the mover is found in the copy, its target is on 0 to 7, and it
    // has the computer's colour.
    if (nMover < 0 || nMoveX < 0 || nMoveX > 7 || nMoveY < 0 || nMoveY > 7)
        return;
    const int nComputerColor = m_nPlayerColor == 0 ? 1 : 0;
    if (m_arrFigures.GetAt(nMover)->m_nColor != nComputerColor)
        return;

    CArr<int> capturedIndices;
    // Each captured figure must be in the copy, be the human's colour, and appear only once; any
    // failure leaves no move.
    for (int i = 0; i < captured.GetSize(); ++i) {
        const int nIndex = IndexOf(m_arrFigures, captured[i]);
        if (nIndex < 0 || m_arrFigures.GetAt(nIndex)->m_nColor == nComputerColor)
            return;
        for (int j = 0; j < capturedIndices.GetSize(); ++j) {
            if (capturedIndices[j] == nIndex)
                return;
        }
        capturedIndices.Add(nIndex);
    }

    m_nMoverIndex = nMover;
    m_nMoveX = nMoveX;
    m_nMoveY = nMoveY;
    // The mover is crowned only when its type became 2 during the call: type 1 before and 2 after
    // gives 1, and 2 before gives 0.
    m_bCrowned = (m_arrFigures.GetAt(nMover)->m_nType == 2 && types[nMover] != 2) ? 1 : 0;
    m_arrCapturedIndices = capturedIndices;
}
