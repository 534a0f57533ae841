// What a reported game state does to the game: the controller's result rules, kept in one
// place so that a finished game read from a file ends exactly as a played one does.
#pragma once

struct GameResult
{
    bool bOver = false;           // the game is over: the board refuses further moves
    bool bStopsRunning = false;   // the game stops running (its clocks stop)
    bool bSendsLastMove = false;  // the winning move goes to a network opponent
    int nSound = -1;              // the sound effect played first: 0 step, 1 loss; -1 none
    const char* pszText = nullptr;  // the result shown; null when none
};

// nState is the rules library's state of the colour nCurrentMove (0 goes on, 1 lost, 2
// won); the flags say whether a win or a loss is reported and whether a step sound is due.
// A win reported ends the game and its run; a loss reported ends the game, and its run
// only against the computer; anything else plays the step sound when there is a state or
// the flag asks for it.
GameResult ResultOfState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound, bool bOnePlayer,
                         int nCurrentMove);
