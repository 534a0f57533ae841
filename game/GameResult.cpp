/*
 * Turns the rules library's state for the colour nCurrentMove into the controller's response:
 * whether the game ends, stops running or sends its last move, which sound plays and which text
 * shows.
 */
#include "game/GameResult.h"

#include "engine/EngineApi.h"

GameResult ResultOfState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound, bool bOnePlayer,
                         int nCurrentMove)
{
    GameResult r;
    if (nState == kEngineStateWon && bReportWin) {
        r.bOver = true;
        r.bStopsRunning = true;
        r.bSendsLastMove = true;
        r.pszText = bOnePlayer ? "You won!" : (nCurrentMove == 0 ? "White won!" : "Black won!");
    } else if (nState == kEngineStateLost && bReportLoss) {
        r.bOver = true;
        if (bOnePlayer) {
            r.nSound = 1;
            r.bStopsRunning = true;
            r.pszText = "You have lost!";
        } else {
            // Between two players a loss names the other colour as winner: nCurrentMove 1 losing
            // gives "White won!", and the game keeps running.
            r.pszText = nCurrentMove == 1 ? "White won!" : "Black won!";
        }
    } else if (nState == kEngineStateWon || nState == kEngineStateLost || bStepSound) {
        r.nSound = 0;
    }
    return r;
}
