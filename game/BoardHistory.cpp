// The history of positions: undo, redo, go to start or end, and the replay.
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"

namespace {

// Resizes records to the figure count and copies each figure's type and colour in order. With
// bKeepSquare false the square is stored as (0, 0), which is how captured figures are kept, since
// a step has no capture squares.
void FillRecords(CArr<FigureRecord>& records, const CPtrArr<Figure>& figures, bool bKeepSquare)
{
    records.SetSize(figures.GetCount());
    for (int i = 0; i < figures.GetCount(); ++i) {
        const Figure* pFigure = figures.GetAt(i);
        records[i] = FigureRecord{pFigure->m_nType, pFigure->m_nColor, bKeepSquare ? pFigure->m_nX : 0,
                                  bKeepSquare ? pFigure->m_nY : 0};
    }
}

// Appends to figures rather than replacing them, so the caller must empty the lists first, as
// RestoreStep does through ClearFigures.
void AddFigures(CPtrArr<Figure>& figures, const CArr<FigureRecord>& records, bool bKeepSquare)
{
    for (int i = 0; i < records.GetSize(); ++i) {
        Figure* pFigure = figures.AddNew();
        pFigure->m_nType = records[i].m_nType;
        pFigure->m_nColor = records[i].m_nColor;
        pFigure->m_nX = bKeepSquare ? records[i].m_nX : 0;
        pFigure->m_nY = bKeepSquare ? records[i].m_nY : 0;
    }
}

}  // namespace

// Stores the current position as the step after m_nHistoryPos. If that slot already exists (after
// Undo), it is overwritten and every later step is dropped. For example, with 5 steps and position
// 2, the position becomes 3, step 4 is removed and step 3 is rewritten. Otherwise a new step is
// appended. Nothing is stored without a host or in a network game.
void CBoard::PushHistory()
{
    if (!m_pScene || m_pScene->m_bNetGame)
        return;
    m_nHistoryPos += 1;
    // From -1, as NewGame leaves it, the first push lands on step 0.
    if (m_nHistoryPos < 0)
        m_nHistoryPos = 0;
    HistorySnapshot* pStep = nullptr;
    if (m_nHistoryPos < m_arrHistory.GetCount()) {
        pStep = m_arrHistory.GetAt(m_nHistoryPos);
        while (m_arrHistory.GetCount() > m_nHistoryPos + 1)
            m_arrHistory.RemoveAt(m_arrHistory.GetCount() - 1);
    } else {
        // A position past the end is pulled back to the index of the newly added step.
        m_nHistoryPos = m_arrHistory.GetCount();
        pStep = m_arrHistory.AddNew();
    }
    FillRecords(pStep->m_arrFigures, m_arrFigures, true);
    for (int i = 0; i < 4; ++i)
        pStep->m_nLastMove[i] = m_nLastMove[i];
    FillRecords(pStep->m_arrDeletedBlack, m_arrDeletedBlack, false);
    FillRecords(pStep->m_arrDeletedWhite, m_arrDeletedWhite, false);
    // The count is clamped to the move table's lines before it is stored, so no step claims more
    // lines than exist.
    SetMoveCount(m_nMoveCount);
    pStep->m_nMoveCount = m_nMoveCount;
    pStep->m_nCurrentMove = m_pScene->m_nCurrentMove;
    // The steps past this one are gone, so a game-over parked by Undo no longer applies.
    m_bGameOverParked = 0;
}

// The step's line count clamped to 0..GetLineCount(), or 0 when GetAt yields no step. For example,
// a stored 7 with 5 lines gives 5.
int CBoard::StepLineCount(int nStep) const
{
    const HistorySnapshot* pStep = m_arrHistory.GetAt(nStep);
    if (!pStep)
        return 0;
    const int nLines = GetLineCount();
    return pStep->m_nMoveCount < 0 ? 0 : (pStep->m_nMoveCount > nLines ? nLines : pStep->m_nMoveCount);
}

// Two players at one board take the step's stored side to move. Against the computer, the human is
// always the one to move after a restore.
void CBoard::ApplyStepColour(const HistorySnapshot& step)
{
    if (!m_pScene || m_pScene->m_bNetGame)
        return;
    if (m_pScene->IsTwoPlayers())
        m_pScene->m_nCurrentMove = step.m_nCurrentMove;
    else if (m_pScene->IsOnePlayer())
        m_pScene->m_nCurrentMove = m_pScene->m_nPlayerColor;
}

// Replaces the figures and last move with the step's. The selection and destinations are dropped
// because they point at the removed figures. m_nGameSerial is bumped so that a turn comparing
// serials sees that the game changed.
void CBoard::RestoreStep(int nStep)
{
    const HistorySnapshot* pStep = m_arrHistory.GetAt(nStep);
    if (!pStep)
        return;
    for (int i = 0; i < 4; ++i)
        m_nLastMove[i] = pStep->m_nLastMove[i];
    ClearFigures();
    AddFigures(m_arrFigures, pStep->m_arrFigures, true);
    AddFigures(m_arrDeletedBlack, pStep->m_arrDeletedBlack, false);
    AddFigures(m_arrDeletedWhite, pStep->m_arrDeletedWhite, false);
    m_bSelected = 0;
    m_arrPossibleMoves.RemoveAll();
    ++m_nGameSerial;
    m_nMoveCount = StepLineCount(nStep);
    ApplyStepColour(*pStep);
}

// Leaving the last step hides the game-over but remembers it; Redo, GoToEnd and BeginReplay bring
// it back.
void CBoard::ParkGameOver()
{
    if (m_bGameOver)
        m_bGameOverParked = 1;
    m_bGameOver = 0;
}

void CBoard::Undo()
{
    // Refused during a search, replay or animation, at the first step, and when the position is
    // outside the history.
    if (m_bThinking || m_bReplaying || m_bAnimating || m_nHistoryPos < 1 ||
        m_nHistoryPos >= m_arrHistory.GetCount())
        return;
    ParkGameOver();
    m_nHistoryPos -= 1;
    RestoreStep(m_nHistoryPos);
}

void CBoard::Redo()
{
    if (m_bThinking || m_bReplaying || m_bAnimating || m_nHistoryPos < 0 ||
        m_nHistoryPos >= m_arrHistory.GetCount() - 1)
        return;
    m_nHistoryPos += 1;
    // The game-over comes back only on reaching the last step.
    if (m_nHistoryPos == m_arrHistory.GetCount() - 1 && m_bGameOverParked) {
        m_bGameOver = 1;
        m_bGameOverParked = 0;
    }
    RestoreStep(m_nHistoryPos);
}

void CBoard::GoToStart()
{
    if (m_bThinking || m_bReplaying || m_bAnimating || m_arrHistory.GetCount() == 0)
        return;
    ParkGameOver();
    if (m_pMoveTable)
        m_pMoveTable->m_nFirst = 0;
    m_nHistoryPos = 0;
    RestoreStep(0);
}

void CBoard::GoToEnd()
{
    if (m_bThinking || m_bReplaying || m_bAnimating || m_arrHistory.GetCount() == 0)
        return;
    if (m_bGameOverParked) {
        m_bGameOver = 1;
        m_bGameOverParked = 0;
    }
    if (m_pMoveTable)
        m_pMoveTable->m_nFirst = 0;
    m_nHistoryPos = m_arrHistory.GetCount() - 1;
    RestoreStep(m_nHistoryPos);
}

// Only arms the replay: ReplayStep then shows steps from 0, one per call.
bool CBoard::BeginReplay()
{
    if (!m_pScene || m_bThinking || m_bReplaying || m_bAnimating || m_arrHistory.GetCount() == 0)
        return false;
    if (m_bGameOverParked) {
        m_bGameOver = 1;
        m_bGameOverParked = 0;
    }
    if (m_pMoveTable)
        m_pMoveTable->m_nFirst = 0;
    m_bSelected = 0;
    m_nHistoryPos = 0;
    m_nReplayStep = 0;
    m_bReplaying = 1;
    return true;
}

bool CBoard::ReplayStep()
{
    if (!m_bReplaying)
        return false;
    const int i = m_nReplayStep;
    if (i < 0 || i >= m_arrHistory.GetCount()) {
        FinishReplay();
        return false;
    }
    m_nHistoryPos = i;
    if (i > 0 && m_pScene->m_bAnimation && m_pMoveTable) {
        // The moves from step i - 1 to step i, on the figures as they stand in step i - 1.
        const int nFrom = StepLineCount(i - 1);
        const int nTo = StepLineCount(i);
        for (int nLine = nFrom; nLine < nTo; ++nLine) {
            const MoveListEntry* pLine = m_pMoveTable->GetLine(nLine);
            if (!pLine)
                continue;
            Figure* pFigure = GetFigureAt(pLine->fromX, pLine->fromY);
            if (!pFigure || !IsOnBoard(pLine->toX, pLine->toY))
                continue;
            m_pScene->AnimateMove(pFigure, nullptr, pLine->toX, pLine->toY);
            pFigure->m_nX = pLine->toX;
            pFigure->m_nY = pLine->toY;
        }
    }
    RestoreStep(i);
    m_pScene->Render();
    m_nReplayStep = i + 1;
    return true;
}

// The move count becomes the lines of the step reached, so a move played now cuts the move table
// back from there in RecordMove.
void CBoard::FinishReplay()
{
    m_bReplaying = 0;
    SetMoveCount(StepLineCount(m_nHistoryPos));
}

void CBoard::EndReplay()
{
    if (m_bReplaying)
        FinishReplay();
}

// Unlike EndReplay, which leaves the board at the step reached, this jumps to the last step.
void CBoard::StopReplay()
{
    if (!m_bReplaying)
        return;
    FinishReplay();
    GoToEnd();
}

// Runs every step inside this one call.
void CBoard::Replay()
{
    if (!BeginReplay())
        return;
    while (ReplayStep()) {
    }
}
