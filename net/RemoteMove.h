// Applying a move that the network opponent sent.
//
// The move comes as four numbers and nothing else, so it is checked against the rules
// before the board changes: it must be the opponent's turn, a figure of the opponent's
// colour must stand on the from square, and the rules library must list the destination
// among that figure's moves. The figures it captures are those of the listed move that
// ends there (the longest, the first of equals: the same choice the sender's board made
// for its own click). A move that fails a check changes nothing and is refused with the
// reason.
#pragma once

#include <string>

class BoardHost;
class CBoard;

struct RemoteMoveResult
{
    bool bApplied = false;
    std::string strReason;  // why a move was refused (for the user)
};

// In a network game the controller's m_nCurrentMove holds the local player's colour, so
// the opponent plays the other one. The opponent is on turn when this side waits for its
// move (m_bWaitOpponent), or, before the game runs, when the opponent plays white.
bool IsOpponentsTurn(const BoardHost& host);

// Checks the move and, when it passes, plays it on the board: no figure stays selected,
// m_nLastMove holds the four values, the figure moves, its captures are removed, it is
// crowned as the listed move says or on the far row, the state of the local player is
// reported (a loss when nothing is left to move) and the move list gets its line. No
// history step is stored and nothing is animated or drawn; the caller redraws.
RemoteMoveResult ApplyRemoteMove(CBoard& board, BoardHost& host, int nFromX, int nFromY, int nToX, int nToY);

// The same checks without playing the move: true when ApplyRemoteMove would play it. The
// board is left as it was (nothing selected).
bool RemoteMoveFits(CBoard& board, const BoardHost& host, int nFromX, int nFromY, int nToX, int nToY);
