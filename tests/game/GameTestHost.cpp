/*
 * A headless board host for the game tests that answers the board's callbacks and records them.
 * TestEngine binds the rules library once and every host shares it. Each host owns a board and a
 * move table wired to each other and to the host, and clicks reach the board through ClickSquare
 * with the host's matrix. The BoardHost callbacks push results, sounds, views, sent moves and hops
 * into vectors that tests inspect. NewGame, StartGame and SetPosition set the side to move before
 * the board acts, and LegalMoves finds moves by clicking each own figure and reading the board's
 * destination list.
 */
#include "GameTestHost.h"
#include "tests/game/BoardClick.h"

#include <gtest/gtest.h>

#include <cstdlib>

const EngineEntryPoints& TestEngine()
{
    // The three statics persist across tests, and bTried makes a failed bind happen only once. The
    // EXPECT still runs on every call, so each test that uses an unbound engine fails with the
    // stored error.
    static EngineEntryPoints engine;
    static bool bTried = false;
    static std::string error;
    if (!bTried) {
        bTried = true;
        BindEngine(KC_ENGINE_PATH, engine, error);
    }
    EXPECT_TRUE(engine.IsBound()) << error;
    return engine;
}

Square Sq(const char* pszName)
{
    // The column comes from the letter and the row from the digit, so "H4" gives (7, 3). Only an
    // uppercase letter followed by a digit gives a square on the board, and nothing checks this.
    return Square{pszName[0] - 'A', pszName[1] - '1'};
}

GameTestHost::GameTestHost(int nPlayerMode, int nPlayerColor, int nLevel)
{
    m_nPlayerMode = nPlayerMode;
    m_nPlayerColor = nPlayerColor;
    m_nGameLevel = nLevel;
    m_nCurrentMove = 0;
    // The board matrix is the identity, so picking works on the untransformed board.
    MatrixIdentity(m_mtBoard);
    // The board and the move table each hold a pointer to the other, and the engine pointer is the
    // shared static one.
    m_Board.Init(m_mtBoard, this, &m_MoveTable, &TestEngine());
    m_MoveTable.Init(nullptr, &m_Board);
    // Only when the player is black against the computer does the side to move start as black.
    // Between two players white starts.
    if (m_nPlayerColor == 1 && IsOnePlayer())
        m_nCurrentMove = 1;
}

void GameTestHost::NewGame()
{
    m_bGameRunning = 0;
    m_bWaitOpponent = 0;
    // The player's colour is set first, and the board's NewGame may then change it. In two-player
    // mode with black chosen it ends as 0.
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
}

void GameTestHost::StartGame()
{
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
    // The computer's move is requested before the game is marked running. With the human as black
    // this produces the computer's opening move.
    m_Board.ComputerMove();
    m_bGameRunning = 1;
}

void GameTestHost::Click(int x, int y)
{
    ClickSquare(m_Board, m_mtBoard, x, y);
}

void GameTestHost::Click(const char* pszSquare)
{
    const Square s = Sq(pszSquare);
    Click(s.x, s.y);
}

void GameTestHost::Play(const char* pszFrom, const char* pszTo)
{
    Click(pszFrom);
    Click(pszTo);
}

void GameTestHost::SetPosition(const std::vector<Placed>& figures, int nToMove)
{
    // The board's NewGame resets its state first. The history is then emptied and its position set
    // to -1, so PushHistory stores the new position as step 0.
    m_Board.NewGame();
    m_Board.m_arrHistory.RemoveAll();
    m_Board.m_nHistoryPos = -1;
    m_Board.ClearFigures();
    for (const Placed& p : figures) {
        Figure* pFigure = m_Board.m_arrFigures.AddNew();
        const Square s = Sq(p.pszSquare);
        *pFigure = Figure{p.nType, p.nColor, s.x, s.y};
    }
    // The game is marked running, so the position can be played at once.
    m_nCurrentMove = nToMove;
    m_bGameRunning = 1;
    m_Board.PushHistory();
}

Figure* GameTestHost::At(const char* pszSquare)
{
    const Square s = Sq(pszSquare);
    return m_Board.GetFigureAt(s.x, s.y);
}

std::string GameTestHost::Line(int i) const
{
    const MoveListEntry* pLine = m_MoveTable.GetLine(i);
    return pLine ? pLine->text.c_str() : "<none>";
}

// State 2 with bReportWin is a win for the side that just moved. State 1 is a loss report, which
// ends the game against the computer. Between two players the loss branch names the colour not to
// move, so 1 to move gives "White won!", and it leaves m_bGameRunning set. Any other report of
// state 1 or 2, or bStepSound, plays sound 0.
void GameTestHost::OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound)
{
    if (nState == 2 && bReportWin) {
        m_Board.SendLastMove();
        m_bGameRunning = 0;
        m_results.push_back(IsOnePlayer() ? "You won!" : (m_nCurrentMove == 0 ? "White won!" : "Black won!"));
        m_Board.m_bGameOver = 1;
    } else if (nState == 1 && bReportLoss && IsOnePlayer()) {
        m_sounds.push_back(1);
        m_bGameRunning = 0;
        m_results.push_back("You have lost!");
        m_Board.m_bGameOver = 1;
    } else if (nState == 1 && bReportLoss) {
        m_results.push_back(m_nCurrentMove == 1 ? "White won!" : "Black won!");
        m_Board.m_bGameOver = 1;
    } else if (nState == 1 || nState == 2 || bStepSound) {
        m_sounds.push_back(0);
    }
}

void GameTestHost::AnimateMove(Figure* pFigure, Figure* /*pCaptured*/, int nToX, int nToY)
{
    if (!pFigure)
        return;
    // The hop is taken from the figure's square before the board moves it, so it records where the
    // move started.
    m_hops.push_back(Hop{pFigure->m_nX, pFigure->m_nY, nToX, nToY});
}

std::vector<std::pair<std::string, std::string>> GameTestHost::LegalMoves()
{
    std::vector<std::pair<std::string, std::string>> moves;
    CBoard& b = m_Board;
    std::vector<Square> own;
    // Squares are gathered before any click, so the clicks below do not interleave with walking
    // the figure array.
    for (int i = 0; i < b.m_arrFigures.GetCount(); ++i) {
        const Figure* f = b.m_arrFigures.GetAt(i);
        if (f->m_nColor == m_nCurrentMove)
            own.push_back(Square{f->m_nX, f->m_nY});
    }
    for (const Square& s : own) {
        Click(s.x, s.y);
        // A click that did not select this very figure, for example one the board refused, adds no
        // moves.
        if (!b.m_bSelected || b.m_pSelFigure != b.GetFigureAt(s.x, s.y))
            continue;
        for (int i = 0; i < b.m_arrPossibleMoves.GetSize(); ++i) {
            moves.emplace_back(CBoard::GetSquareName(s.x, s.y).c_str(),
                               CBoard::GetSquareName(b.m_arrPossibleMoves[i].x, b.m_arrPossibleMoves[i].y).c_str());
        }
    }
    // The last click can leave a figure selected, so the selection is cleared and the next click
    // starts fresh.
    b.m_bSelected = 0;
    return moves;
}

bool GameTestHost::PlayFirstLegalMove()
{
    const auto moves = LegalMoves();
    if (moves.empty())
        return false;
    // The first move follows the figure array's order and then the library's order of
    // destinations.
    Play(moves[0].first.c_str(), moves[0].second.c_str());
    return true;
}
