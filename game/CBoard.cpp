/*
 * Keeps the figures in play, the captured figures per colour, and the lines of the move table.
 * Init binds the board matrix, host, move table and rules library, then calls NewGame. NewGame
 * clears the history, selection and figures, places 24 men, and stores the first step unless the
 * human plays black against the computer. DeleteFigure moves a captured figure into its colour's
 * list. RecordMove cuts the move table back to m_nMoveCount before appending, so a move played
 * after Undo replaces the later lines.
 */
#include "game/CBoard.h"

#include <cstdio>

#include "game/BoardHost.h"
#include "game/CMoveTable.h"

CBoard::CBoard()
{
    // The buffer the rules library fills in CalcPossibleMoves; its size bounds the move count
    // accepted there.
    m_arrMoves.SetSize(kXYMoveBufferSize);
    MatrixIdentity(m_mtAnimRot);
}

CBoard::~CBoard() = default;

int CBoard::Init(float* pBoardMatrix, BoardHost* pScene, CMoveTable* pMoveTable,
                 const EngineEntryPoints* pEngine)
{
    m_pMoveTable = pMoveTable;
    m_pScene = pScene;
    m_pBoardMatrix = pBoardMatrix;
    m_pEngine = pEngine;
    m_bSelected = 0;
    NewGame();
    // Nine by nine square corners centred on the origin: corner (i, j) lies at (i - 4, j - 4, 0),
    // so square (0, 0) spans -4 to -3 on both axes. PickSquare transforms these corners by the
    // board matrix.
    m_gridVertices.SetSize(9, 9);
    for (int j = 0; j <= 8; ++j) {
        for (int i = 0; i <= 8; ++i)
            m_gridVertices.At(i, j) = Vec3{float(i - 4), float(j - 4), 0.0f};
    }
    return 1;
}

void CBoard::NewGame()
{
    m_nMoveCount = 0;
    if (m_pMoveTable) {
        m_pMoveTable->RemoveAll();
        m_pMoveTable->m_nFirst = 0;
    }
    for (int& n : m_nLastMove)
        n = -1;
    m_bGameOver = 0;
    m_bGameOverParked = 0;
    m_nHistoryPos = -1;
    m_arrHistory.RemoveAll();
    m_bThinking = 0;
    m_bReplaying = 0;
    ++m_nGameSerial;
    ClearFigures();
    m_arrPossibleMoves.RemoveAll();
    m_arrCaptureChains.RemoveAll();
    m_bSelected = 0;
    m_pSelFigure = nullptr;

    // Twelve men per side on the squares with an even x + y: white on rows 0 to 2 and black on
    // rows 5 to 7. Each gets type 1, and crowning sets 2.
    static const int kSquares[24][2] = {
        {0, 0}, {2, 0}, {4, 0}, {6, 0}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {0, 2}, {2, 2}, {4, 2}, {6, 2},
        {1, 7}, {3, 7}, {5, 7}, {7, 7}, {0, 6}, {2, 6}, {4, 6}, {6, 6}, {1, 5}, {3, 5}, {5, 5}, {7, 5},
    };
    for (int i = 0; i < 24; ++i) {
        Figure* pFigure = m_arrFigures.AddNew();
        pFigure->m_nType = 1;
        pFigure->m_nColor = i < 12 ? 0 : 1;
        pFigure->m_nX = kSquares[i][0];
        pFigure->m_nY = kSquares[i][1];
    }

    if (!m_pScene)
        return;
    // Two players at one board: white always opens, whichever colour the view is set to.
    if (m_pScene->IsTwoPlayers() && !m_pScene->m_bNetGame)
        m_pScene->m_nCurrentMove = 0;
    if (m_pScene->IsOnePlayer() && m_pScene->m_nPlayerColor == 1)
        return;  // the first step is stored after the computer's opening move
    PushHistory();
}

Figure* CBoard::GetFigureAt(int x, int y)
{
    for (int i = 0; i < m_arrFigures.GetCount(); ++i) {
        Figure* pFigure = m_arrFigures.GetAt(i);
        if (pFigure->m_nX == x && pFigure->m_nY == y)
            return pFigure;
    }
    return nullptr;
}

int CBoard::IsOnBoard(int x, int y)
{
    return (x >= 0 && x <= 7 && y >= 0 && y <= 7) ? 1 : 0;
}

void CBoard::DeleteFigure(Figure* pFigure)
{
    int nIndex = -1;
    for (int i = 0; i < m_arrFigures.GetCount(); ++i) {
        if (m_arrFigures.GetAt(i) == pFigure) {
            nIndex = i;
            break;
        }
    }
    if (nIndex < 0)
        return;  // not in play (already removed): nothing to move out
    // A nonzero colour goes to the black list. The copy is what later steps record as a captured
    // figure.
    Figure* pCopy = pFigure->m_nColor != 0 ? m_arrDeletedBlack.AddNew() : m_arrDeletedWhite.AddNew();
    *pCopy = *pFigure;
    // The selection must not keep pointing at a figure no longer in play.
    if (m_pSelFigure == pFigure)
        m_pSelFigure = nullptr;
    m_arrFigures.RemoveAt(nIndex);
}

void CBoard::ClearFigures()
{
    m_arrFigures.RemoveAll();
    m_arrDeletedBlack.RemoveAll();
    m_arrDeletedWhite.RemoveAll();
    m_pSelFigure = nullptr;
    m_bSelected = 0;
    m_arrCaptureChains.RemoveAll();
    m_arrCompDeleteFigures.RemoveAll();
}

int CBoard::GetLineCount() const
{
    return m_pMoveTable ? m_pMoveTable->GetCount() : 0;
}

void CBoard::SetMoveCount(int nCount)
{
    const int nLines = GetLineCount();
    // For example, with 5 lines, -2 becomes 0 and 9 becomes 5.
    m_nMoveCount = nCount < 0 ? 0 : (nCount > nLines ? nLines : nCount);
}

void CBoard::RecordMove()
{
    if (!m_pMoveTable)
        return;
    SetMoveCount(m_nMoveCount);
    // Lines past the current count belong to steps taken back, so they are dropped before the new
    // move is added.
    while (m_pMoveTable->GetCount() > m_nMoveCount)
        m_pMoveTable->m_arrEntries.RemoveAt(m_pMoveTable->GetCount() - 1);

    char szText[64];
    // The squares are named by column letter and row digit, so (2, 2) to (3, 3) reads "C3 - D4".
    std::snprintf(szText, sizeof szText, "%s - %s", GetSquareName(m_nLastMove[0], m_nLastMove[1]).c_str(),
                  GetSquareName(m_nLastMove[2], m_nLastMove[3]).c_str());
    m_pMoveTable->AddLine(szText, m_nLastMove[0], m_nLastMove[1], m_nLastMove[2], m_nLastMove[3]);
    m_nMoveCount += 1;
}

CStr CBoard::GetSquareName(int x, int y)
{
    char szName[3] = {char('A' + x), char('1' + y), 0};
    return CStr(szName);
}
