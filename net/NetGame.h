// NetGame: the conversation of a network game over a NetSession: the hand-shake that
// starts the game and settles the colours, the moves both ways with the turn control, the
// new game, the chat chunks and the closing notice.
//
// It is the controller's network side (ISceneNetwork: the board's moves and New Game go
// out through it). It reads and writes the controller's game fields through BoardHost and
// plays received moves on the board after checking them (ApplyRemoteMove). What it needs
// of the window (chat lines, messages, questions, the clocks) goes through INetGameHost.
//
// Where the connection and its hand-shake stand is one state (NetLink), changed only by
// the table in NetLink.cpp: the user's commands, every event of the transport, every
// package and the silence of a peer that owes its hand-shake are looked up there. What the
// opponent's program sends is checked before anything changes: a move must be legal (see
// RemoteMove.h), and the colours change only with the hand-shake of a new game; any other
// colour package is refused like an illegal move. Received texts reach the chat window as
// one whole line each, control characters shown as a visible substitute (WireToShownLine).
//
// The two boards stay equal whatever the order of events. Each game since the hand-shake
// has a number (0 for the first); a new game is announced with its number (PKG_GAME before
// PKG_NEWGAME) and the side that takes it answers with the number, so each side knows to
// which game the other's next packages belong: a move is applied only in the game it was
// played in, and a new game wins over every move of the game it replaces, whichever comes
// first. An ordinary game without a new game sends no number, byte for byte as before. On
// every comeback each side sends again what the other may not have read (the game's
// number, a new game not answered yet, its own last move while the answer is owed); the
// receiver recognises what it has. A peer that never sends a number (a program that keeps
// to the plain protocol) is taken as it is: when its move comes after this side's new game
// and before any answer, the move waits a moment for the number that would show whose game
// it was.
//
// The application calls Poll regularly on the user-interface thread (a timer of about
// 50 ms, or when one of Fds() becomes readable). Poll never blocks and never runs inside
// itself: a message box opened by a handler may let the timer fire again, which then
// returns at once. Notices that leave the connection as it is never block it. While the
// board is busy (a hop, a replay, the computer's search) only what leaves the board alone
// is handled (the hand-shake's hello, chat lines), the rest waits in order, and the
// hand-shake's silence is not counted.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/SceneSeams.h"
#include "net/CPkg.h"
#include "net/NetGameHost.h"
#include "net/NetLink.h"
#include "net/NetSession.h"

class BoardHost;
class CBoard;

// The texts the program shows about the connection.
namespace nettext {
constexpr const char* kOpponentClosed = "Opponent closed the Application or Connection!";
constexpr const char* kConnectingServer = "Connecting Server...";
constexpr const char* kNotConnected = "Not Connected. Do Yo want to try again?";
constexpr const char* kConnectingOpponent = "Connecting Opponent...";
constexpr const char* kConnectionFailed = "Connection Failed. Do You want to try again?";
constexpr const char* kWhite = "WHITE";
constexpr const char* kBlack = "BLACK";
constexpr const char* kConnectionLost =
    "The connection to the opponent was lost.\nThe game goes on when the opponent's program connects again; "
    "if it was started again, a new game begins.";
constexpr const char* kPeerStartedAgain =
    "The opponent's program was started again.\nA new game begins.";
} // namespace nettext

class NetGame : public ISceneNetwork
{
public:
    NetGame(CBoard& board, BoardHost& scene, INetGameHost& host);
    ~NetGame() override;
    NetGame(const NetGame&) = delete;
    NetGame& operator=(const NetGame&) = delete;

    // ---- Connect (after the connect dialog's Start!) ----------------------------------
    // Server: listens on the address and port; whatever was open is closed first. The
    // server keeps its colour (m_nCurrentMove = m_nPlayerColor), the game becomes one of
    // two players and is drawn. False, with a message to the user, when it cannot listen.
    bool StartServer(const std::string& strAddress, int nPort);
    // Client: starts connecting; once connected the game becomes one of two players and is
    // drawn. A failed connect asks whether to try again.
    void StartClient(const std::string& strAddress, int nPort);

    // Does the network work that can be done now and handles what arrived.
    void Poll();

    // The frame's close and the Close Connection command: in a network game the opponent
    // is told (a closing package), then the connection is closed.
    void NotifyClose();
    // Ends the network side of either role; harmless when nothing is open.
    void CloseConnection();

    // One chat chunk (UTF-8, see ChatChunks) to the opponent. False when there is no
    // connection to send it on.
    bool SendChat(const std::string& strChunkUtf8);

    // ---- ISceneNetwork ---------------------------------------------------------------
    // Marks this side as waiting, then sends the move (also when it cannot be sent).
    void SendMove(int nFromX, int nFromY, int nToX, int nToY) override;
    // Sends the new game with its number and forgets the last move received.
    void SendNewGame() override;
    // The controller goes away: everything is closed.
    void CloseClient() override;

    // ---- State -----------------------------------------------------------------------
    int m_bServer = 1;         // the role of the last Connect: 1 server, 0 client
    std::string m_strAddress;  // the address of the last Connect
    int m_nPort = 0;           // the port of the last Connect
    CPkg m_pkgNoMove;          // the no-move package
    CPkg m_pkgLastReceived;    // the last move applied; a repeat of it is dropped

    // A network game is on (the controller's m_bNetGame).
    bool IsNetGame() const;
    NetSession& Session() { return m_session; }
    const NetSession& Session() const { return m_session; }
    bool IsListening() const { return m_session.IsListening(); }
    bool HasConnection() const { return m_session.HasConnection(); }
    NetLink Link() const { return m_link; }
    // The number of the game on the board (0 from the hand-shake), and of the game that the
    // peer's packages belong to by its last word.
    uint32_t GameNumber() const { return m_nGame; }
    uint32_t PeerGameNumber() const { return m_nPeerGame; }
    // Events taken from the connection and held back (behind a busy board, or a move that
    // waits for its game's number): the next polls still have work.
    bool HoldsEvents() const { return !m_waiting.empty(); }

    // The clock that times the hand-shake and every wait: the system's steady clock unless a
    // test gives one of its own, so that a run depends on what happened, not on the load of
    // the machine.
    using Clock = std::chrono::steady_clock;
    void SetClock(std::function<Clock::time_point()> fnNow) { m_fnNow = std::move(fnNow); }

    // How long a client waits for the server's hello before it sends its own, and how
    // long a new connection may take to complete its hand-shake.
    void SetHandShakeTimes(std::chrono::milliseconds helloFirst, std::chrono::milliseconds giveUp)
    {
        m_helloFirst = helloFirst;
        m_handShakeLimit = giveUp;
    }
    static constexpr std::chrono::milliseconds kHelloFirst{1000};
    static constexpr std::chrono::milliseconds kHandShakeLimit{10000};
    // Connections in a row that the client makes again by itself, none of them followed by
    // play (a move or a chat line from the peer), before it asks the user.
    static constexpr int kQuietComebacks = 3;

    // How long a move of a peer that has never sent a game number waits, after this side's
    // new game, for the number that would show it belongs to the game replaced.
    void SetMarkWait(std::chrono::milliseconds wait) { m_markWait = wait; }
    static constexpr std::chrono::milliseconds kMarkWait{5000};
    // The longest stretch between two polls that counts towards the hand-shake's silence:
    // while nobody polls, nothing is read.
    static constexpr std::chrono::milliseconds kLongestPollGap{250};

    // Events handled by one Poll at most, so a flood never holds up the window.
    static constexpr int kEventsPerPoll = 64;
    // How long the closing package may take to go out.
    static constexpr int kCloseFlushMs = 500;

private:
    bool HandleNext(bool bBusy);
    bool InputOf(const NetEvent& event, NetInput& input) const;
    bool WaitsWhileBusy(const NetEvent& event) const;
    bool MustWaitForMark(const NetEvent& event) const;
    bool LookForMark();
    void HandleEvent(const NetEvent& event);
    void CheckSilence();
    // Looks the input up in the table and does what it says.
    void Feed(NetInput input, const NetEvent* pEvent = nullptr);
    NetLink Do(NetAction action, NetLink to, const NetEvent& event);
    void SetLink(NetLink link, bool bTell = true);
    void StartHandShakeClock();

    bool Listen();
    void CloseEverything();
    void Greet();
    void AnswerColour(const CPkg& hello);
    void TakeColour(const CPkg& pkg);
    NetLink AskToConnectAgain(bool bRejoin, bool bConnectFailed);
    void BeginGameCount();
    void ResendGame();
    // False when the move was refused (everything is closed then).
    bool OnMove(const CPkg& pkg);
    void OnPeersNewGame();
    void OnGameMark(const CPkg& pkg);
    void StartOver();
    bool AnythingPlayed() const;
    void ShowReceivedLine(const CPkg& pkg);
    void OnClose();
    void ResetLastReceived();
    void RefuseAndClose(const std::string& strWhat, const std::string& strWhy);
    bool Send(const CPkg& pkg);
    bool SendText(uint8_t nType, const std::string& strWire);
    std::string HelloText();
    void ShowNotice(const std::string& strText);
    void StateChanged();

    Clock::time_point Now() const { return m_fnNow ? m_fnNow() : Clock::now(); }

    CBoard& m_board;
    BoardHost& m_scene;
    INetGameHost& m_host;
    NetSession m_session;
    bool m_bInPoll = false;
    std::function<Clock::time_point()> m_fnNow;

    NetLink m_link = NetLink::Off;
    std::chrono::milliseconds m_handShakeWaited{0};  // the current connection's, while reading
    std::chrono::steady_clock::time_point m_lastPoll;
    std::chrono::milliseconds m_helloFirst = kHelloFirst;
    std::chrono::milliseconds m_handShakeLimit = kHandShakeLimit;
    int m_nQuietComebacks = 0;  // client: connections made again since the peer last played
    std::vector<CPkg> m_keptForPeer;  // server: chat lines that did not reach the peer while it was away
    std::deque<NetEvent> m_waiting;   // taken from the session, not handled yet
    std::string m_strNoticeUp;        // the last notice shown

    // The games since the hand-shake.
    uint32_t m_nGame = 0;          // the game on the board
    uint32_t m_nPeerGame = 0;      // the game of the peer's next packages, by its last number
    bool m_bPeerMarks = false;     // the peer has sent a game number: it answers new games
    bool m_bPeerUnmarked = false;  // the peer keeps to the plain protocol: it sends no numbers
    bool m_bNewGameOwed = false;   // this side's new game has not been answered yet
    CPkg m_pkgLastSent;            // this side's last move in this game (no move when none)
    bool m_bWaitingForMark = false;
    bool m_bMoveOnTrust = false;  // the move handled next waited for the peer's number in vain
    std::chrono::steady_clock::time_point m_markWaitSince;
    std::chrono::milliseconds m_markWait = kMarkWait;
};
