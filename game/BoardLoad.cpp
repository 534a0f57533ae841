// A loaded game's history. A saved game holds its steps and its move list, but not the
// lines and the side to move of each step, nor the step that was shown, nor whether the
// game was over: these are worked out from the steps as the turns that stored them left
// them, so that the game goes back and forth as it did before it was saved.
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "game/EngineEntryPoints.h"

namespace {

// The colour of the figure that made the step's last move (the one on its destination);
// -1 when the step has no last move.
int MoverColour(const HistorySnapshot& step)
{
    const int nToX = step.m_nLastMove[2];
    const int nToY = step.m_nLastMove[3];
    if (nToX < 0 || nToY < 0)
        return -1;
    for (int i = 0; i < step.m_arrFigures.GetSize(); ++i) {
        const FigureRecord& r = step.m_arrFigures[i];
        if (r.m_nX == nToX && r.m_nY == nToY)
            return r.m_nColor;
    }
    return -1;
}

bool HasFigures(const HistorySnapshot& step, int nColor)
{
    for (int i = 0; i < step.m_arrFigures.GetSize(); ++i)
        if (step.m_arrFigures[i].m_nColor == nColor)
            return true;
    return false;
}

// The same figures in the same order; captured figures by type and colour only (a step
// keeps no capture squares).
bool SameFigures(const CPtrArr<Figure>& figures, const CArr<FigureRecord>& records, bool bSquares)
{
    if (figures.GetCount() != records.GetSize())
        return false;
    for (int i = 0; i < records.GetSize(); ++i) {
        const Figure* f = figures.GetAt(i);
        const FigureRecord& r = records[i];
        if (f->m_nType != r.m_nType || f->m_nColor != r.m_nColor ||
            (bSquares && (f->m_nX != r.m_nX || f->m_nY != r.m_nY)))
            return false;
    }
    return true;
}

}  // namespace

bool CBoard::ShowsStep(const HistorySnapshot& step) const
{
    return SameFigures(m_arrFigures, step.m_arrFigures, true) &&
           SameFigures(m_arrDeletedBlack, step.m_arrDeletedBlack, false) &&
           SameFigures(m_arrDeletedWhite, step.m_arrDeletedWhite, false);
}

int CBoard::StepState(const HistorySnapshot& step, int nColor) const
{
    if (!m_pEngine || !m_pEngine->pfnGetCurrentState)
        return kEngineStateGoesOn;
    CPtrArr<Figure> figures;
    for (int i = 0; i < step.m_arrFigures.GetSize(); ++i) {
        const FigureRecord& r = step.m_arrFigures[i];
        *figures.AddNew() = Figure{r.m_nType, r.m_nColor, r.m_nX, r.m_nY};
    }
    int nState = kEngineStateGoesOn;
    m_pEngine->pfnGetCurrentState(&figures, nColor, &nState);
    return nState;
}

void CBoard::SettleLoadedGame()
{
    m_bSelected = 0;
    m_pSelFigure = nullptr;
    m_arrPossibleMoves.RemoveAll();
    m_arrCaptureChains.RemoveAll();
    m_bGameOver = 0;
    m_bGameOverParked = 0;
    m_bReplaying = 0;
    ++m_nGameSerial;
    const int nLines = GetLineCount();
    m_nMoveCount = nLines;
    const int nSteps = m_arrHistory.GetCount();
    if (nSteps == 0) {
        for (int& n : m_nLastMove)
            n = -1;
        m_nHistoryPos = -1;
        PushHistory();
        return;
    }

    // The step shown when the game was saved: the last one that holds the position (a game
    // saved after Undo shows an earlier one). A position that is no step leaves the last.
    int nShown = nSteps - 1;
    for (int i = nSteps - 1; i >= 0; --i) {
        if (ShowsStep(*m_arrHistory.GetAt(i))) {
            nShown = i;
            break;
        }
    }

    // Lines, from the last step (which has them all) back: a move between two players
    // stored one line; a turn against the computer two, the human's move and the reply,
    // but one when the human's move ended the game and the computer did not reply.
    const bool bTwoPlayers = m_pScene && m_pScene->IsTwoPlayers();
    const int nHuman = m_pScene ? m_pScene->m_nPlayerColor : 0;
    const int nShownColor = m_pScene ? m_pScene->m_nCurrentMove : 0;
    int nCount = nLines;
    for (int i = nSteps - 1; i >= 0; --i) {
        HistorySnapshot* pStep = m_arrHistory.GetAt(i);
        pStep->m_nMoveCount = nCount;
        const int nMover = MoverColour(*pStep);
        nCount -= (bTwoPlayers || nMover == nHuman) ? 1 : 2;
        if (nCount < 0)
            nCount = 0;

        // Side to move: against the computer always the human's. Between two players the
        // side that did not make the step's move, but the winner stays on move when the
        // loser has no figure left; the step shown has the side to move the file gives.
        int nColor = nHuman;
        if (bTwoPlayers) {
            if (i == nShown)
                nColor = nShownColor;
            else if (nMover >= 0)
                nColor = HasFigures(*pStep, 1 - nMover) ? 1 - nMover : nMover;
            else if (i + 1 < nSteps && MoverColour(*m_arrHistory.GetAt(i + 1)) >= 0)
                nColor = MoverColour(*m_arrHistory.GetAt(i + 1));
            else if (i + 1 < nSteps)
                nColor = 1 - m_arrHistory.GetAt(i + 1)->m_nCurrentMove;
            else
                nColor = nShownColor;
        }
        pStep->m_nCurrentMove = nColor;
    }

    const HistorySnapshot* pShown = m_arrHistory.GetAt(nShown);
    m_nHistoryPos = nShown;
    m_nMoveCount = pShown->m_nMoveCount;
    for (int k = 0; k < 4; ++k)
        m_nLastMove[k] = pShown->m_nLastMove[k];

    // Over when the last move left the other side without a figure or a legal move, as
    // the turn that made it reported; shown at the last step, parked before it.
    const HistorySnapshot* pLast = m_arrHistory.GetAt(nSteps - 1);
    const int nLastMover = MoverColour(*pLast);
    if (nLastMover < 0 || StepState(*pLast, 1 - nLastMover) != kEngineStateLost)
        return;
    if (nShown == nSteps - 1)
        m_bGameOver = 1;
    else
        m_bGameOverParked = 1;
    // The report ended the game's run, except a loss between two players.
    if (m_pScene && (!bTwoPlayers || !HasFigures(*pLast, 1 - nLastMover)))
        m_pScene->m_bGameRunning = 0;
}
