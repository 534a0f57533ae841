#include "net/RemoteMove.h"

#include "game/BoardHost.h"
#include "game/CBoard.h"

namespace {

std::string SquareName(int x, int y)
{
    if (CBoard::IsOnBoard(x, y))
        return CBoard::GetSquareName(x, y).c_str();
    std::string strName(1, '(');
    strName += std::to_string(x);
    strName += ", ";
    strName += std::to_string(y);
    strName += ')';
    return strName;
}

void ClearSelection(CBoard& board)
{
    board.m_pSelFigure = nullptr;
    board.m_bSelected = 0;
    board.m_arrPossibleMoves.RemoveAll();
    board.m_arrCaptureChains.RemoveAll();
}

// Why the move is refused; empty when it passes, and then the mover is selected with its
// possible moves and capture chains listed (else nothing is selected).
std::string CheckRemoteMove(CBoard& board, const BoardHost& host, int nFromX, int nFromY, int nToX, int nToY)
{
    const std::string strMove = SquareName(nFromX, nFromY) + " - " + SquareName(nToX, nToY);
    if (!host.m_bNetGame)
        return "the move " + strMove + " came before the network game began";
    if (board.m_bGameOver)
        return "the move " + strMove + " came after the end of the game";
    if (!IsOpponentsTurn(host))
        return "the move " + strMove + " came when it was not the opponent's turn";
    if (!CBoard::IsOnBoard(nFromX, nFromY) || !CBoard::IsOnBoard(nToX, nToY))
        return "the move " + strMove + " leaves the board";
    if (!board.CanAskEngine())
        return "the rules library is not loaded, so the move " + strMove + " cannot be checked";

    const int nOpponent = 1 - host.m_nCurrentMove;
    Figure* pMover = board.GetFigureAt(nFromX, nFromY);
    if (!pMover || pMover->m_nColor != nOpponent)
        return "the move " + strMove + " starts where no figure of the opponent stands";

    // The mover's legal moves, as for a click on it; the records that end on the
    // destination are its possible captures.
    board.m_bSelected = 0;
    board.m_pSelFigure = pMover;
    board.CalcPossibleMoves();
    if (!board.IsPossibleMove(pMover, nToX, nToY)) {
        ClearSelection(board);
        return "the move " + strMove + " is not allowed by the rules";
    }
    return {};
}

} // namespace

bool IsOpponentsTurn(const BoardHost& host)
{
    const int nOpponent = 1 - host.m_nCurrentMove;
    if (host.m_bWaitOpponent)
        return true;
    // White opens: until the game runs, the opponent may move only when it plays white.
    return nOpponent == 0 && !host.m_bGameRunning;
}

bool RemoteMoveFits(CBoard& board, const BoardHost& host, int nFromX, int nFromY, int nToX, int nToY)
{
    const bool bFits = CheckRemoteMove(board, host, nFromX, nFromY, nToX, nToY).empty();
    ClearSelection(board);
    return bFits;
}

RemoteMoveResult ApplyRemoteMove(CBoard& board, BoardHost& host, int nFromX, int nFromY, int nToX, int nToY)
{
    RemoteMoveResult r;
    r.strReason = CheckRemoteMove(board, host, nFromX, nFromY, nToX, nToY);
    if (!r.strReason.empty())
        return r;
    Figure* pMover = board.m_pSelFigure;

    board.m_nLastMove[0] = nFromX;
    board.m_nLastMove[1] = nFromY;
    board.m_nLastMove[2] = nToX;
    board.m_nLastMove[3] = nToY;
    pMover->m_nX = nToX;
    pMover->m_nY = nToY;
    board.ApplyCaptures(nToX, nToY, pMover);
    if ((pMover->m_nColor == 0 && nToY == 7) || (pMover->m_nColor == 1 && nToY == 0))
        pMover->m_nType = 2;
    // The chains point at figures that are gone now, and nothing is selected.
    ClearSelection(board);

    host.OnGameState(board.GetGameState(host.m_nCurrentMove), false, true, true);
    board.RecordMove();
    r.bApplied = true;
    return r;
}
