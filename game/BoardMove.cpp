// Playing a move: the click, the selection and its destinations, captures and crowning.
#include <cmath>

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/EngineEntryPoints.h"

bool CBoard::CanAskEngine() const
{
    return m_pEngine && m_pEngine->pfnGetAllMovesForSelFigure && m_pEngine->pfnGetComputerMove &&
           m_pEngine->pfnGetCurrentState;
}

int CBoard::GetGameState(int nColor)
{
    int nState = kEngineStateLost;
    if (m_pEngine && m_pEngine->pfnGetCurrentState)
        m_pEngine->pfnGetCurrentState(&m_arrFigures, nColor, &nState);
    return nState;
}

bool CBoard::WaitsForFirstMove() const
{
    if (m_pScene->m_nPlayerColor != 1 || m_pScene->m_bGameRunning)
        return false;
    // Over the network, black waits for white's first move.
    if (m_pScene->m_bNetGame)
        return true;
    // Against the computer, the human on black waits for Start Game: until the computer
    // has opened, the position shown has no move. (After a finished game the game is not
    // running either, but a step taken back from it may be played on.)
    if (m_pScene->IsOnePlayer())
        return m_nMoveCount == 0;
    // Two players at one board: white opens at once.
    return false;
}

bool CBoard::PickSquare(const Vec3& point, const Vec3& eye, int& x, int& y) const
{
    Vec3 dir;
    SubVectors(&dir, &eye, &point);
    const Vec3 origin{0.0f, 0.0f, 0.0f};
    const Vec3 normal{0.0f, 0.0f, 1.0f};
    Plane plane;
    PlaneFromPointNormal(&plane, &origin, &normal);
    Vec3 hit;
    if (!RayPlaneIntersection(&dir, &plane, &eye, &hit))
        return false;
    if (!std::isfinite(hit.x) || !std::isfinite(hit.y) || !std::isfinite(hit.z))
        return false;

    float identity[16];
    MatrixIdentity(identity);
    const float* pMatrix = m_pBoardMatrix ? m_pBoardMatrix : identity;
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
            Vec3 c[4] = {m_gridVertices.At(i, j), m_gridVertices.At(i + 1, j), m_gridVertices.At(i + 1, j + 1),
                         m_gridVertices.At(i, j + 1)};
            for (Vec3& corner : c)
                TransformPoint4x4(&corner, &corner, pMatrix);
            if (PointInTriangle(&c[0], &c[1], &c[2], &hit) || PointInTriangle(&c[2], &c[3], &c[0], &hit)) {
                x = i;
                y = j;
                return true;
            }
        }
    }
    return false;
}

void CBoard::OnClick(Vec3 point, Vec3 eye)
{
    if (!m_pScene || m_bAnimating || m_pScene->m_bWaitOpponent || WaitsForFirstMove() || m_bGameOver ||
        m_bThinking || m_bReplaying || !CanAskEngine())
        return;

    int x = 0;
    int y = 0;
    if (!PickSquare(point, eye, x, y))
        return;

    Figure* pFigure = GetFigureAt(x, y);
    const int nToMove = m_pScene->m_nCurrentMove;
    if (!m_bSelected) {
        if (pFigure && pFigure->m_nColor == nToMove)
            Select(pFigure, x, y);
        return;
    }
    if (pFigure == m_pSelFigure) {
        // A king's capture may come back to its own square: then that square is a destination.
        if (!IsPossibleMove(m_pSelFigure, x, y))
            return;
    } else if (pFigure) {
        if (pFigure->m_nColor == nToMove)
            Select(pFigure, x, y);
        return;
    } else if (!IsPossibleMove(m_pSelFigure, x, y)) {
        return;
    }
    PlaySelectedMove(x, y);
}

void CBoard::Select(Figure* pFigure, int x, int y)
{
    m_nSelX = x;
    m_nSelY = y;
    m_bSelected = 1;
    m_pSelFigure = pFigure;
    CalcPossibleMoves();
    m_nLastMove[0] = x;
    m_nLastMove[1] = y;
}

void CBoard::PlaySelectedMove(int x, int y)
{
    Figure* pMover = m_pSelFigure;
    m_bSelected = 0;
    m_pScene->m_bGameRunning = 1;
    m_nLastMove[0] = m_nSelX;
    m_nLastMove[1] = m_nSelY;
    m_nLastMove[2] = x;
    m_nLastMove[3] = y;
    pMover->m_nX = x;
    pMover->m_nY = y;
    ApplyCaptures(x, y, pMover);
    m_arrCaptureChains.RemoveAll();  // their figures are gone now
    if (IsPromotionRow(x, y))
        pMover->m_nType = 2;
    RecordMove();
    m_pScene->Render();
    const unsigned nSerial = m_nGameSerial;
    m_pScene->OnGameState(GetGameState(m_pScene->m_nCurrentMove), true, false, true);
    // The result dialog lets the window's events run: a new game from a network opponent
    // may have replaced this one meanwhile, and the rest of this turn belongs to the old game.
    if (m_nGameSerial != nSerial)
        return;

    if (!m_bGameOver && m_pScene->IsTwoPlayers()) {
        if (!m_pScene->m_bNetGame) {
            m_pScene->m_nCurrentMove = 1 - m_pScene->m_nCurrentMove;
            m_pScene->OnGameState(GetGameState(m_pScene->m_nCurrentMove), false, true, false);
            if (m_pScene->m_nCurrentMove == 1)
                m_pScene->SetBlackView();
            else
                m_pScene->SetWhiteView();
        } else if (GetGameState(1 - m_pScene->m_nCurrentMove) == kEngineStateLost) {
            // Over the network the opponent may be left with figures but no legal move:
            // that is this side's win as well, and its result goes with the last move.
            const unsigned nWinSerial = m_nGameSerial;
            m_pScene->OnGameState(kEngineStateWon, true, false, true);
            if (m_nGameSerial != nWinSerial)
                return;
        } else {
            SendLastMove();
        }
    }

    if (!m_bGameOver && m_pScene->IsOnePlayer()) {
        // The computer's reply; it finishes the turn itself.
        const int nComputer = 1 - m_pScene->m_nPlayerColor;
        if (GetGameState(nComputer) == kEngineStateLost) {
            // No figure or no legal move left: the human has won, the computer does not move.
            m_pScene->OnGameState(kEngineStateWon, true, false, true);
        } else {
            BeginComputerSearch(ComputerMoveSearch::kReply);
            RunSearchInLineUnlessHosted();
            return;
        }
    }
    FinishTurn();
}

void CBoard::FinishTurn()
{
    m_pScene->Render();
    PushHistory();
}

int CBoard::IsPossibleMove(Figure* pFigure, int x, int y)
{
    if (!pFigure)
        return 0;
    for (int i = 0; i < m_arrPossibleMoves.GetSize(); ++i) {
        if (m_arrPossibleMoves[i].x == x && m_arrPossibleMoves[i].y == y)
            return 1;
    }
    return 0;
}

void CBoard::CalcPossibleMoves()
{
    m_arrPossibleMoves.RemoveAll();
    m_arrCaptureChains.RemoveAll();
    m_sXYMoveCount = 0;
    if (!m_pSelFigure || !m_pEngine || !m_pEngine->pfnGetAllMovesForSelFigure)
        return;
    m_pEngine->pfnGetAllMovesForSelFigure(&m_arrFigures, m_pSelFigure, m_arrMoves.GetData(), &m_sXYMoveCount);
    if (m_sXYMoveCount < 0 || m_sXYMoveCount > m_arrMoves.GetSize())
        m_sXYMoveCount = 0;

    for (int i = 0; i < m_sXYMoveCount; ++i) {
        const XYMove& move = m_arrMoves[i];
        m_arrPossibleMoves.Add(move.m_ptTo);
        if (move.m_ptCaptured[0].x == -1)
            continue;
        CaptureChain* pChain = m_arrCaptureChains.AddNew();
        pChain->m_bChangeDamka = move.m_bChangeDamka & 0xFF;
        pChain->m_nMoveIndex = i;
        for (int j = 0; j < kXYMoveMaxCaptured && move.m_ptCaptured[j].x != -1; ++j) {
            if (Figure* pCaptured = GetFigureAt(move.m_ptCaptured[j].x, move.m_ptCaptured[j].y))
                pChain->m_arrFigures.Add(pCaptured);
        }
    }
}

void CBoard::ApplyCaptures(int x, int y, Figure* pMover)
{
    if (!pMover)
        pMover = m_pSelFigure;
    int nBest = 0;
    CaptureChain* pBest = nullptr;
    for (int i = 0; i < m_arrPossibleMoves.GetSize(); ++i) {
        if (m_arrPossibleMoves[i].x != x || m_arrPossibleMoves[i].y != y)
            continue;
        for (int c = 0; c < m_arrCaptureChains.GetCount(); ++c) {
            CaptureChain* pChain = m_arrCaptureChains.GetAt(c);
            if (pChain->m_nMoveIndex == i && pChain->m_arrFigures.GetSize() > nBest) {
                nBest = pChain->m_arrFigures.GetSize();
                pBest = pChain;
            }
        }
    }
    if (!pBest)
        return;
    for (int i = 0; i < pBest->m_arrFigures.GetSize(); ++i)
        DeleteFigure(pBest->m_arrFigures[i]);
    if (pBest->m_bChangeDamka && pMover)
        pMover->m_nType = 2;
}

int CBoard::IsPromotionRow(int /*x*/, int y)
{
    const int nFarRow = (m_pScene && m_pScene->m_nCurrentMove != 0) ? 0 : 7;
    return y == nFarRow ? 1 : 0;
}

void CBoard::SendLastMove()
{
    if (!m_pScene || !m_pScene->m_bNetGame)
        return;
    m_pScene->SendMove(m_nLastMove[0], m_nLastMove[1], m_nLastMove[2], m_nLastMove[3]);
}
