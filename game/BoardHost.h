// BoardHost: what the board needs from the game controller that owns it.
//
// The controller (CScene) derives from BoardHost: it carries the game fields the board
// reads and writes, and answers the board's calls (drawing, result reports, the view's
// orientation, sounds, the network, the move animation, the computer's search). Tests
// put a small recording host in its place and drive whole games without a window.
#pragma once

struct Figure;

class BoardHost
{
public:
    virtual ~BoardHost() = default;

    // The controller's game fields, read by the board and written where the board says.
    int m_nPlayerMode = 0;    // 0 one player against the computer, 1 two players
    int m_nPlayerColor = 0;   // colour of the local (human) player: 0 white, 1 black
    int m_nCurrentMove = 0;   // colour to move: 0 white, 1 black
    int m_nGameLevel = 0;     // the computer's level (-5 to 5)
    int m_bAnimation = 1;     // the computer's moves and the replay are animated
    int m_bGameRunning = 0;   // a game is in progress (the clocks may run)
    int m_bNetGame = 0;       // the game is played over the network
    int m_bWaitOpponent = 0;  // network: the opponent's move is awaited

    int IsOnePlayer() const { return m_nPlayerMode == 0 ? 1 : 0; }
    int IsTwoPlayers() const { return m_nPlayerMode == 1 ? 1 : 0; }

    // Draw the scene now.
    virtual void Render() = 0;

    // The board asked the rules library for the state of a colour (0 goes on, 1 that
    // colour has lost, 2 that colour has won). The host reports a result when the flag
    // for it is set (and then sets the board's m_bGameOver), else plays the step sound
    // when the state is 1 or 2 or bStepSound is set.
    virtual void OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound) = 0;

    // Turn the board towards white's or black's side.
    virtual void SetWhiteView() = 0;
    virtual void SetBlackView() = 0;

    // Sound effect: 0 the step sound, 1 the loss sound.
    virtual void PlaySoundEffect(int nSound) = 0;

    // Network game: send the move (from x, from y, to x, to y) to the opponent.
    virtual void SendMove(int nFromX, int nFromY, int nToX, int nToY) = 0;

    // Show the hop of pFigure to (nToX, nToY), with a captured figure or none. Draws
    // frames only: the board moves the figure and removes the captured one afterwards.
    virtual void AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY) = 0;

    // The board has set m_bThinking and prepared the computer's search. Return true to
    // take the search over: the host then runs CBoard::SearchComputerMove (on any thread)
    // and afterwards calls CBoard::ApplyComputerMove on the user-interface thread. Return
    // false (the default) and the board searches and applies at once, inside the call.
    virtual bool StartComputerSearch() { return false; }
};
