// A loaded game's state. A saved game holds its position, its steps, its move list and
// its side to move, but not the lines and the side to move of each step, nor the step
// that was shown, nor whether the game was over or running: these are worked out here,
// from the steps as the turns that stored them left them and by the controller's own
// result rules, so that the game goes back and forth, takes clicks and refuses them as it
// did before it was saved.
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "game/EngineEntryPoints.h"
#include "game/GameResult.h"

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

// The rules library's state of a colour; "goes on" while the library is not bound, so
// that a game loaded without it is not taken for a finished one.
int StateOf(const EngineEntryPoints* pEngine, CPtrArr<Figure>& figures, int nColor)
{
    int nState = kEngineStateGoesOn;
    if (pEngine && pEngine->pfnGetCurrentState)
        pEngine->pfnGetCurrentState(&figures, nColor, &nState);
    return nState;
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
    CPtrArr<Figure> figures;
    for (int i = 0; i < step.m_arrFigures.GetSize(); ++i) {
        const FigureRecord& r = step.m_arrFigures[i];
        *figures.AddNew() = Figure{r.m_nType, r.m_nColor, r.m_nX, r.m_nY};
    }
    return StateOf(m_pEngine, figures, nColor);
}

GameResult CBoard::LastTurnResult(const HistorySnapshot& step) const
{
    // The reports the board made at the end of the turn that stored the step: the mover's
    // own state after a move between two players or after the human's move, and the
    // computer's loss when the human's move left it nothing; then, whatever the last
    // move, the loss of the side to move.
    const bool bOnePlayer = m_pScene->IsOnePlayer() != 0;
    const int nHuman = m_pScene->m_nPlayerColor;
    const int nMover = MoverColour(step);
    GameResult r;
    if (nMover >= 0 && (!bOnePlayer || nMover == nHuman))
        r = ResultOfState(StepState(step, nMover), true, false, true, bOnePlayer, nMover);
    if (!r.bOver && bOnePlayer && nMover == nHuman && StepState(step, 1 - nHuman) == kEngineStateLost)
        r = ResultOfState(kEngineStateWon, true, false, true, bOnePlayer, nHuman);
    if (!r.bOver)
        r = ResultOfState(StepState(step, step.m_nCurrentMove), false, true, false, bOnePlayer, step.m_nCurrentMove);
    return r;
}

int CBoard::StepShownUnlessPlain() const
{
    if (m_nHistoryPos < 0 || m_nHistoryPos >= m_arrHistory.GetCount())
        return -1;
    for (int i = m_nHistoryPos + 1; i < m_arrHistory.GetCount(); ++i)
        if (ShowsStep(*m_arrHistory.GetAt(i)))
            return m_nHistoryPos;
    return -1;
}

void CBoard::SettleLoadedGame(int nStepShown)
{
    m_bSelected = 0;
    m_pSelFigure = nullptr;
    m_arrPossibleMoves.RemoveAll();
    m_arrCaptureChains.RemoveAll();
    m_bGameOver = 0;
    m_bGameOverParked = 0;
    m_bReplaying = 0;
    m_bThinking = 0;
    ++m_nGameSerial;
    const int nLines = GetLineCount();
    m_nMoveCount = nLines;
    if (!m_pScene)
        return;

    const bool bTwoPlayers = m_pScene->IsTwoPlayers() != 0;
    const int nHuman = m_pScene->m_nPlayerColor;
    const int nFileColor = m_pScene->m_nCurrentMove;
    // Against the computer with the human on black, white always opens: a game with no
    // line and no step yet waits for Start Game, as it did before it was saved.
    const bool bWaitsForOpening =
        m_pScene->IsOnePlayer() && nHuman == 1 && nLines == 0 && m_arrHistory.GetCount() == 0;

    // The position is always a step the game can come back to: one that no step holds (an
    // empty history, or one cut off before the position) becomes the last step. Its last
    // move is not known, and it adds no line.
    bool bAnyStepShows = false;
    for (int i = 0; i < m_arrHistory.GetCount() && !bAnyStepShows; ++i)
        bAnyStepShows = ShowsStep(*m_arrHistory.GetAt(i));
    bool bPositionAdded = false;
    if (!bAnyStepShows) {
        for (int& n : m_nLastMove)
            n = -1;
        const int nBefore = m_arrHistory.GetCount();
        m_nHistoryPos = nBefore - 1;
        if (!bWaitsForOpening)
            PushHistory();
        bPositionAdded = nBefore > 0 && m_arrHistory.GetCount() > nBefore;
    }
    const int nSteps = m_arrHistory.GetCount();

    // Lines and side to move of every step, from the last step (which has all the lines)
    // back. A move between two players stored one line; a turn against the computer two,
    // the human's move and the reply, but one when the human's move ended the game and the
    // computer did not reply. Against the computer the side to move is always the
    // human's; between two players it is the side that did not make the step's move, but
    // the winner stays on move when the loser has no figure left.
    int nCount = nLines;
    for (int i = nSteps - 1; i >= 0; --i) {
        HistorySnapshot* pStep = m_arrHistory.GetAt(i);
        pStep->m_nMoveCount = nCount;
        const int nMover = MoverColour(*pStep);
        if (!(bPositionAdded && i == nSteps - 1))
            nCount -= (bTwoPlayers || nMover == nHuman) ? 1 : 2;
        if (nCount < 0)
            nCount = 0;

        int nColor = nHuman;
        if (bTwoPlayers) {
            if (nMover >= 0)
                nColor = HasFigures(*pStep, 1 - nMover) ? 1 - nMover : nMover;
            else if (i + 1 < nSteps && MoverColour(*m_arrHistory.GetAt(i + 1)) >= 0)
                nColor = MoverColour(*m_arrHistory.GetAt(i + 1));
            else if (i + 1 < nSteps)
                nColor = 1 - m_arrHistory.GetAt(i + 1)->m_nCurrentMove;
            else
                nColor = nFileColor;
        }
        pStep->m_nCurrentMove = nColor;
    }

    // The step shown when the game was saved: the one the file names, when it holds the
    // position (a position that stands in a later step, too, is named). Else the last one
    // that holds the position with the file's side to move (a game saved after Undo shows
    // an earlier one); else the last one that holds the position, which then takes the
    // file's side to move (the position added above is the last step).
    int nShown = -1;
    if (nStepShown >= 0 && nStepShown < nSteps && ShowsStep(*m_arrHistory.GetAt(nStepShown)))
        nShown = nStepShown;
    for (int i = nSteps - 1; i >= 0 && nShown < 0; --i) {
        const HistorySnapshot* pStep = m_arrHistory.GetAt(i);
        if (ShowsStep(*pStep) && pStep->m_nCurrentMove == nFileColor)
            nShown = i;
    }
    for (int i = nSteps - 1; i >= 0 && nShown < 0; --i) {
        if (ShowsStep(*m_arrHistory.GetAt(i)))
            nShown = i;
    }
    if (nShown < 0)
        nShown = nSteps - 1;
    if (nShown >= 0) {
        HistorySnapshot* pShown = m_arrHistory.GetAt(nShown);
        if (bTwoPlayers)
            pShown->m_nCurrentMove = nFileColor;
        m_nHistoryPos = nShown;
        m_nMoveCount = pShown->m_nMoveCount;
        for (int k = 0; k < 4; ++k)
            m_nLastMove[k] = pShown->m_nLastMove[k];
    }

    // Over when the turn that stored the last step reported a result: shown at the last
    // step, parked before it. The position shown is over, too, when its side to move has
    // no figure or no legal move.
    int bRunning = 1;
    if (nSteps > 0) {
        const GameResult last = LastTurnResult(*m_arrHistory.GetAt(nSteps - 1));
        if (last.bOver) {
            if (nShown == nSteps - 1)
                m_bGameOver = 1;
            else
                m_bGameOverParked = 1;
            if (last.bStopsRunning)
                bRunning = 0;
        }
    }
    if (!m_bGameOver) {
        const GameResult here = ResultOfState(StateOf(m_pEngine, m_arrFigures, nFileColor), false, true, false,
                                              m_pScene->IsOnePlayer() != 0, nFileColor);
        if (here.bOver) {
            m_bGameOver = 1;
            if (here.bStopsRunning)
                bRunning = 0;
        }
    }
    if (!m_bGameOver && !m_bGameOverParked && bWaitsForOpening)
        bRunning = 0;
    m_pScene->m_bGameRunning = bRunning;
}
