// One side of a network game without a window: a board and move list, the controller's
// game fields and its answers to the board (as the game controller gives them), the
// network game itself, and a record of what the user was shown and asked.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "game/EngineEntryPoints.h"
#include "net/NetGame.h"
#include "net/NetGameHost.h"
#include "TestClock.h"

// The rules library from the build tree.
const EngineEntryPoints& TestEngine();

// The notice on our program's screen says that the two boards may differ (or that the peer
// is away, which says as much).
bool SaysBoardsMayDiffer(const std::string& strNotice);

struct Placed
{
    int nType;   // 1 man, 2 king
    int nColor;  // 0 white, 1 black
    const char* pszSquare;
};

// A figure on the board, for comparing positions.
struct FigureAt
{
    int nType, nColor, nX, nY;
    bool operator==(const FigureAt&) const = default;
    bool operator<(const FigureAt& o) const
    {
        return std::array<int, 4>{nX, nY, nType, nColor} < std::array<int, 4>{o.nX, o.nY, o.nType, o.nColor};
    }
};

class NetTestHost : public BoardHost, public INetGameHost
{
public:
    // Two players, the given colour, a board ready for a new game.
    explicit NetTestHost(int nPlayerColor = 0, const std::string& strNickname = "Player");
    ~NetTestHost() override;

    CBoard m_Board;
    CMoveTable m_MoveTable;
    float m_mtBoard[16];
    NetGame m_Net;
    std::string m_strNickname;

    // What the user saw.
    std::vector<std::string> m_chat;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_results;
    std::vector<std::string> m_asked;  // "caption|question"
    std::deque<bool> m_answers;        // answers to the questions; No when empty
    std::vector<std::string> m_views;
    std::string m_strNotice;  // the notice on screen; empty once taken down
    // Runs while a result is shown, as the window's modal dialog lets its events run.
    std::function<void()> m_fnWhileResultShown;
    int m_nBeeps = 0;
    int m_nClockResets = 0;
    int m_nRenders = 0;

    // The network game's waits and limits count the rounds of polling (NetTestClock), not
    // the machine's time: for a test whose outcome depends on a limit running out or not.
    void UseTestClock();

    // The controller's New Game.
    void NewGame();
    // A click on a square, through the board's own picking.
    void Click(int x, int y);
    void Click(const char* pszSquare);
    void Play(const char* pszFrom, const char* pszTo);
    // Every (from, to) the side to move may play now, found by clicks. Nothing stays selected.
    std::vector<std::array<int, 4>> LegalMoves();
    // The same position on the board, as a new game's (the move list emptied).
    void SetPosition(const std::vector<Placed>& figures);
    std::vector<FigureAt> Figures() const;
    Figure* At(const char* pszSquare);
    int Lines() const { return m_MoveTable.GetCount(); }
    std::string Line(int i) const;

    // BoardHost (as the game controller answers)
    void Render() override { ++m_nRenders; }
    void OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound) override;
    void SetWhiteView() override { m_views.push_back("white"); }
    void SetBlackView() override { m_views.push_back("black"); }
    void PlaySoundEffect(int) override {}
    void SendMove(int nFromX, int nFromY, int nToX, int nToY) override;
    void AnimateMove(Figure*, Figure*, int, int) override {}

    // INetGameHost
    std::string GetNickname() override { return m_strNickname; }
    void ResetClocks() override { ++m_nClockResets; }
    void ShowChatLine(const std::string& strLine) override { m_chat.push_back(strLine); }
    void ShowMessage(const std::string& strText) override { m_messages.push_back(strText); }
    void ShowNotice(const std::string& strText) override
    {
        m_messages.push_back(strText);
        m_strNotice = strText;
    }
    void WithdrawNotice(const std::string& strText) override
    {
        if (m_strNotice == strText)
            m_strNotice.clear();
    }
    bool AskYesNo(const std::string& strCaption, const std::string& strQuestion) override;
    void Beep() override { ++m_nBeeps; }
};

// The game controller's result handling for two players at a network game: a win reported
// by this side's move sends that move first. True when a result was shown (added to results).
bool ShowTwoPlayerResult(BoardHost& host, CBoard& board, int nState, bool bReportWin, bool bReportLoss,
                         std::vector<std::string>& results);

// The figures of a board, sorted, for comparing positions.
std::vector<FigureAt> FiguresOf(const CBoard& board);
// Every (from, to) the colour may play on the board now, found by clicks through the board
// matrix as the board itself takes them; nothing stays selected. Empty when the board takes
// no click.
std::vector<std::array<int, 4>> LegalMovesByClicks(CBoard& board, const float* mtBoard, int nColor);

// "C3" -> (2, 2)
std::array<int, 2> Sq(const char* pszName);

// The clock of NetTestHost::UseTestClock.
TestClock& NetTestClock();
// Ends a round of polling: the test clock moves on a millisecond, and the test sleeps a
// millisecond for what the system does meanwhile.
void NextRound();
// Polls both sides until cond holds, at most nRounds rounds (each a millisecond of the test
// clock, and at least one of real time).
bool PollUntil(NetTestHost& a, NetTestHost& b, const std::function<bool()>& cond, int nRounds = 5000);
// Polls both sides for nRounds rounds.
void PollFor(NetTestHost& a, NetTestHost& b, int nRounds);
