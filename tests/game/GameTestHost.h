// A headless owner of one board: it answers the board's calls the way the controller
// does, records what the board asked for, and clicks squares through the real picking.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "game/EngineEntryPoints.h"

// The rules library, loaded once from the build tree; the test fails when it can't be bound.
const EngineEntryPoints& TestEngine();

// "C3" -> (2, 2).
struct Square
{
    int x;
    int y;
};
Square Sq(const char* pszName);

// A figure for a test position: type 1 man, 2 king; colour 0 white, 1 black.
struct Placed
{
    int nType;
    int nColor;
    const char* pszSquare;
};

class GameTestHost : public BoardHost
{
public:
    CBoard m_Board;
    CMoveTable m_MoveTable;
    float m_mtBoard[16];

    // What the board asked for.
    std::vector<std::string> m_results;  // result texts shown, in order
    std::vector<int> m_sounds;           // sound effects played
    std::vector<std::string> m_views;    // "white" / "black"
    std::vector<std::array<int, 4>> m_sent;
    struct Hop
    {
        int nFromX, nFromY, nToX, nToY;
    };
    std::vector<Hop> m_hops;
    int m_nRenders = 0;
    struct Shown
    {
        int nHistoryPos, nCurrentMove, nMoveCount;
    };
    std::vector<Shown> m_shown;  // what each Render showed
    bool m_bHostSearch = false;  // take the computer's search over instead of searching in line
    int m_nSearchesStarted = 0;

    // Mode 0 one player, 1 two players; colour of the local player.
    explicit GameTestHost(int nPlayerMode = 0, int nPlayerColor = 0, int nLevel = 0);

    // The controller's New Game: the side to move becomes the player's colour, then the board's.
    void NewGame();
    // The controller's Start Game.
    void StartGame();

    // A click on a square (the board matrix applied, the eye up and to one side).
    void Click(int x, int y);
    void Click(const char* pszSquare);
    // Two clicks: select the figure, then its destination.
    void Play(const char* pszFrom, const char* pszTo);

    // Replaces the position by the given figures as a fresh game's first step (white to
    // move unless said), with an empty move list.
    void SetPosition(const std::vector<Placed>& figures, int nToMove = 0);

    // Every move the side to move may make now, as (from, to) square names, found by
    // selecting each of its figures in turn. Leaves nothing selected.
    std::vector<std::pair<std::string, std::string>> LegalMoves();
    // Plays the first legal move; false when there is none.
    bool PlayFirstLegalMove();

    // The figure on a square, or null.
    Figure* At(const char* pszSquare);
    int Lines() const { return m_MoveTable.GetCount(); }
    std::string Line(int i) const;
    int Steps() const { return m_Board.m_arrHistory.GetCount(); }

    // BoardHost
    void Render() override
    {
        ++m_nRenders;
        m_shown.push_back(Shown{m_Board.m_nHistoryPos, m_nCurrentMove, m_Board.m_nMoveCount});
    }
    void OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound) override;
    void SetWhiteView() override { m_views.push_back("white"); }
    void SetBlackView() override { m_views.push_back("black"); }
    void PlaySoundEffect(int nSound) override { m_sounds.push_back(nSound); }
    void SendMove(int nFromX, int nFromY, int nToX, int nToY) override
    {
        m_sent.push_back({nFromX, nFromY, nToX, nToY});
    }
    void AnimateMove(Figure* pFigure, Figure* pCaptured, int nToX, int nToY) override;
    bool StartComputerSearch() override
    {
        ++m_nSearchesStarted;
        return m_bHostSearch;
    }
};
