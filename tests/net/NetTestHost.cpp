/*
 * Supplies the pieces both sides of a network test share. NetTestHost puts a board, move table and
 * NetGame together and answers them as the game controller would. Free helpers decide and record
 * results, list legal moves by clicking squares, turn square names into coordinates and compare
 * positions. A shared test clock and polling loops advance both sides round by round, one
 * millisecond per round.
 */
#include "NetTestHost.h"
#include "tests/game/BoardClick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <poll.h>

bool SaysBoardsMayDiffer(const std::string& strNotice)
{
    return strNotice == nettext::kConnectionLost || strNotice == nettext::kPlainPeerBack ||
           strNotice == nettext::kPlainMoveCrossedNewGame;
}

const EngineEntryPoints& TestEngine()
{
    // The statics bind the engine on the first call only; every call still checks that first
    // result.
    static EngineEntryPoints engine;
    static std::string error;
    static const bool bBound = BindEngine(KC_ENGINE_PATH, engine, error);
    EXPECT_TRUE(bBound) << error;
    return engine;
}

std::array<int, 2> Sq(const char* pszName)
{
    // The letter gives the column and the digit the row, both from zero: "C3" gives 'C'-'A' = 2
    // and '3'-'1' = 2.
    return {pszName[0] - 'A', pszName[1] - '1'};
}

NetTestHost::NetTestHost(int nPlayerColor, const std::string& strNickname)
    : m_Net(m_Board, *this, *this),
      m_strNickname(strNickname)
{
    m_nPlayerMode = 1;
    m_nPlayerColor = nPlayerColor;
    MatrixIdentity(m_mtBoard);
    m_Board.Init(m_mtBoard, this, &m_MoveTable, &TestEngine());
    m_MoveTable.Init(nullptr, &m_Board);
    m_nCurrentMove = nPlayerColor;  // the board's new game gave white the move
}

NetTestHost::~NetTestHost() = default;

void NetTestHost::NewGame()
{
    // As the controller's New Game.
    m_bGameRunning = 0;
    // The flags are cleared and the move returned to the player before the board starts over. The
    // peer hears of it only in a network game.
    m_bWaitOpponent = 0;
    m_nCurrentMove = m_nPlayerColor;
    m_Board.NewGame();
    if (m_bNetGame)
        m_Net.SendNewGame();
}

void NetTestHost::SendMove(int nFromX, int nFromY, int nToX, int nToY)
{
    if (m_bNetGame)
        m_Net.SendMove(nFromX, nFromY, nToX, nToY);
}

bool ShowTwoPlayerResult(BoardHost& host, CBoard& board, int nState, bool bReportWin, bool bReportLoss,
                         std::vector<std::string>& results)
{
    if (nState == 2 && bReportWin) {
        board.SendLastMove();
        host.m_bGameRunning = 0;
        board.m_bGameOver = 1;
        // The winning move is sent before the game stops. The winner is the side to move, so
        // m_nCurrentMove 0 gives "White won!".
        results.push_back(host.m_nCurrentMove == 0 ? "White won!" : "Black won!");
        return true;
    }
    if (nState == 1 && bReportLoss) {
        board.m_bGameOver = 1;
        // In a loss the names swap: m_nCurrentMove 1 gives "White won!". m_bGameRunning is left as
        // it is.
        results.push_back(host.m_nCurrentMove == 1 ? "White won!" : "Black won!");
        return true;
    }
    return false;
}

void NetTestHost::OnGameState(int nState, bool bReportWin, bool bReportLoss, bool)
{
    if (!ShowTwoPlayerResult(*this, m_Board, nState, bReportWin, bReportLoss, m_results))
        return;
    if (m_fnWhileResultShown)
        m_fnWhileResultShown();
}

bool NetTestHost::AskYesNo(const std::string& strCaption, const std::string& strQuestion)
{
    m_asked.push_back(strCaption + "|" + strQuestion);
    // Queued answers are used in order; once the queue is empty, every question gets No.
    if (m_answers.empty())
        return false;
    const bool b = m_answers.front();
    m_answers.pop_front();
    return b;
}

void NetTestHost::Click(int x, int y)
{
    ClickSquare(m_Board, m_mtBoard, x, y);
}

void NetTestHost::Click(const char* pszSquare)
{
    const auto s = Sq(pszSquare);
    Click(s[0], s[1]);
}

void NetTestHost::Play(const char* pszFrom, const char* pszTo)
{
    Click(pszFrom);
    Click(pszTo);
}

std::vector<std::array<int, 4>> NetTestHost::LegalMoves()
{
    return LegalMovesByClicks(m_Board, m_mtBoard, m_nCurrentMove);
}

std::vector<std::array<int, 4>> LegalMovesByClicks(CBoard& board, const float* mtBoard, int nColor)
{
    std::vector<std::array<int, 4>> moves;
    std::vector<std::array<int, 2>> own;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = board.m_arrFigures.GetAt(i);
        if (f->m_nColor == nColor)
            own.push_back({f->m_nX, f->m_nY});
    }
    // The squares are collected before any click, so the loop runs over a fixed list. A click that
    // leaves another figure selected, or none, adds no moves.
    for (const auto& s : own) {
        ClickSquare(board, mtBoard, s[0], s[1]);
        if (!board.m_bSelected || board.m_pSelFigure != board.GetFigureAt(s[0], s[1]))
            continue;
        for (int i = 0; i < board.m_arrPossibleMoves.GetSize(); ++i)
            moves.push_back({s[0], s[1], board.m_arrPossibleMoves[i].x, board.m_arrPossibleMoves[i].y});
    }
    board.m_bSelected = 0;
    return moves;
}

void NetTestHost::SetPosition(const std::vector<Placed>& figures)
{
    // The side to move is saved across the board's new game and put back.
    const int nToMove = m_nCurrentMove;
    m_Board.NewGame();
    m_nCurrentMove = nToMove;
    m_Board.ClearFigures();
    for (const Placed& p : figures) {
        const auto s = Sq(p.pszSquare);
        *m_Board.m_arrFigures.AddNew() = Figure{p.nType, p.nColor, s[0], s[1]};
    }
}

std::vector<FigureAt> NetTestHost::Figures() const
{
    return FiguresOf(m_Board);
}

std::vector<FigureAt> FiguresOf(const CBoard& board)
{
    std::vector<FigureAt> out;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = board.m_arrFigures.GetAt(i);
        out.push_back({f->m_nType, f->m_nColor, f->m_nX, f->m_nY});
    }
    // Sorting by x, y, type and colour makes equal positions compare equal, whatever order the
    // board stores them in.
    std::sort(out.begin(), out.end());
    return out;
}

Figure* NetTestHost::At(const char* pszSquare)
{
    const auto s = Sq(pszSquare);
    return m_Board.GetFigureAt(s[0], s[1]);
}

std::string NetTestHost::Line(int i) const
{
    const MoveListEntry* pLine = m_MoveTable.GetLine(i);
    return pLine ? pLine->text.c_str() : "<none>";
}

TestClock& NetTestClock()
{
    static TestClock clock;
    return clock;
}

void NetTestHost::UseTestClock()
{
    m_Net.SetClock(NetTestClock().Reader());
}

void NextRound()
{
    NetTestClock().Advance(std::chrono::milliseconds(1));
    ::poll(nullptr, 0, 1);
}

bool PollUntil(NetTestHost& a, NetTestHost& b, const std::function<bool()>& cond, int nRounds)
{
    // Both sides poll before each check, so cond is tested nRounds + 1 times. With nRounds 0 it
    // polls once and never sleeps.
    for (int n = 0;; ++n) {
        a.m_Net.Poll();
        b.m_Net.Poll();
        if (cond())
            return true;
        if (n >= nRounds)
            return false;
        NextRound();
    }
}

void PollFor(NetTestHost& a, NetTestHost& b, int nRounds)
{
    // Cond never holds, so both sides poll nRounds + 1 times.
    PollUntil(a, b, [] { return false; }, nRounds);
}
