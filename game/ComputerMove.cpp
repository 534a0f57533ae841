// The computer's move: asked on a copy of the position (possibly off the user-interface
// thread), then applied to the board.
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/EngineEntryPoints.h"

void CBoard::ComputerMove()
{
    if (!m_pScene || !CanAskEngine() || m_bThinking || m_bReplaying || m_bAnimating)
        return;
    m_pScene->m_bGameRunning = 1;
    m_bSelected = 0;
    BeginComputerSearch(ComputerMoveSearch::kOpening);
    RunSearchInLineUnlessHosted();
}

void CBoard::BeginComputerSearch(int nKind)
{
    m_arrCompDeleteFigures.RemoveAll();
    m_bThinking = 1;
    m_Search.Prepare(nKind, m_nGameSerial, m_arrFigures, m_pScene->m_nPlayerColor, m_pScene->m_nGameLevel);
}

void CBoard::RunSearchInLineUnlessHosted()
{
    if (m_pScene->StartComputerSearch())
        return;
    SearchComputerMove();
    ApplyComputerMove();
}

void CBoard::SearchComputerMove()
{
    if (m_pEngine)
        m_Search.Run(*m_pEngine);
}

void CBoard::StopComputerSearch()
{
    if (m_bThinking && m_pEngine && m_pEngine->pfnStopComputerMove)
        m_pEngine->pfnStopComputerMove();
}

void CBoard::ApplyComputerMove()
{
    if (!m_bThinking || m_Search.m_nKind == ComputerMoveSearch::kNone || !m_Search.m_bAnswered)
        return;
    const int nKind = m_Search.m_nKind;
    m_Search.m_nKind = ComputerMoveSearch::kNone;
    m_bThinking = 0;
    if (m_Search.m_nSerial != m_nGameSerial)
        return;  // the position was rebuilt while the computer thought

    // The answer names figures by index; the board's list is the one that was copied.
    Figure* pMover = m_arrFigures.GetAt(m_Search.m_nMoverIndex);
    m_arrCompDeleteFigures.RemoveAll();
    if (pMover) {
        for (int i = 0; i < m_Search.m_arrCapturedIndices.GetSize(); ++i)
            m_arrCompDeleteFigures.Add(m_arrFigures.GetAt(m_Search.m_arrCapturedIndices[i]));
        if (m_Search.m_bCrowned)
            pMover->m_nType = 2;
        const int nMoveX = m_Search.m_nMoveX;
        const int nMoveY = m_Search.m_nMoveY;
        m_nLastMove[0] = pMover->m_nX;
        m_nLastMove[1] = pMover->m_nY;
        m_nLastMove[2] = nMoveX;
        m_nLastMove[3] = nMoveY;
        if (m_pScene->m_bAnimation)
            m_pScene->AnimateMove(pMover, nullptr, nMoveX, nMoveY);
        for (int i = 0; i < m_arrCompDeleteFigures.GetSize(); ++i)
            DeleteFigure(m_arrCompDeleteFigures[i]);
        m_arrCompDeleteFigures.RemoveAll();  // the figures are gone; keep no pointers to them
        pMover->m_nX = nMoveX;
        pMover->m_nY = nMoveY;
        if (nKind == ComputerMoveSearch::kOpening) {
            m_pScene->PlaySoundEffect(0);
            m_pScene->Render();
        }
        RecordMove();
    }

    if (nKind == ComputerMoveSearch::kReply) {
        // The reply and its line are drawn before a result that it brings is shown.
        if (pMover)
            m_pScene->Render();
        m_pScene->OnGameState(GetGameState(m_pScene->m_nCurrentMove), false, true, true);
        FinishTurn();
    } else if (pMover) {
        PushHistory();  // the game's first step, after the opening move
    }
}
