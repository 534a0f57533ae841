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
// has a number, and which game the peer's packages belong to is kept by PeerGames (see
// there): with a program of this kind by the numbers it sends, with a plain peer (one that
// keeps to the packages without numbers) by a hello after this side's new game, which it
// always answers. Both kinds start from the opening: each side sends the hand-shake's new
// game (move bytes 0, which no plain program sends: so the peer's kind is known from its
// hand-shake) before its own hello (client) or colour (server). On every comeback each side
// sends again what the other may not have read; the receiver recognises what it has. A
// plain client comes back with the package whose sending failed (or the no-move package),
// and one that was started again waits for the hello: a connection from the peer's address
// that stays silent for a moment is greeted. What a plain peer lost with a broken
// connection it never sends again: while its board may differ the user sees a notice that
// says so, until a new game has begun on both.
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
#include "net/PeerGames.h"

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
constexpr const char* kPlainPeerBack =
    "The connection to the opponent is back, but the opponent's program does not send again what the broken "
    "connection lost, so the two boards may differ.\nIf the opponent's board shows another game, choose New Game.";
constexpr const char* kPlainMoveCrossedNewGame =
    "The opponent's program moved as the new game began, more than once: the two boards may differ.\nIf the "
    "opponent's board shows another game, choose New Game.";
constexpr const char* kPlainBoardsDiffered =
    "The opponent's move does not fit this game: something was lost with the broken connection.\nA new game "
    "begins.";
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
    uint32_t GameNumber() const { return m_games.Game(); }
    uint32_t PeerGameNumber() const { return m_games.PeerGame(); }
    const PeerGames& Games() const { return m_games; }
    // Events taken from the connection and held back (behind a busy board): the next polls
    // still have work.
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

    // How long a connection that came back from the peer's address may stay silent before
    // it is greeted (a client program started again waits for the hello).
    void SetGreetReturned(std::chrono::milliseconds wait) { m_greetReturned = wait; }
    static constexpr std::chrono::milliseconds kGreetReturned{1500};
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
    // A colour package that would change this side's colour.
    bool IsOtherColour(const CPkg& pkg) const;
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
    // Client: the hand-shake's new game, then this side's hello.
    void SendClientHello();
    // Server: the hand-shake's new game, then the colour made from the client's hello.
    void AnswerColour(const CPkg& hello);
    // Server: the hello settles a new hand-shake: a new game on both, the colour answers it,
    // and the server is held for the address it came from.
    void SettleServer(const CPkg& hello, const std::string& strFrom);
    // Server: this side's colour, made from the package given (its move bytes go back as
    // they came); with bView, this side's view turns to its colour.
    void SendColour(const CPkg& from, bool bView = false);
    void TakeColour(const CPkg& pkg);
    NetLink AskToConnectAgain(bool bRejoin, bool bConnectFailed);
    void BeginGameCount();
    void SendAll(const std::vector<PeerOut>& out);
    void SendHandShakeNewGame();
    void ResendGame(bool bCameWithNewGame = false);
    // Server: the chat lines the peer missed while it was away.
    void SendKeptLines();
    void RestartWithPeer(const CPkg& hello, bool bGreet);
    // False when the peer's package was refused (everything is closed then).
    bool PlainPeerBack(const NetEvent& event);
    // The one place that decides the notices of a lost peer and of boards that may differ:
    // the lost connection's while the peer is away (or this client connects again), then what
    // this side knows of a plain peer's board says.
    const char* WantedNotice() const;
    void ShowNotices();
    void WithdrawNotice(const char* pszText);
    // What the move did (Refuse: everything is closed).
    PlainBoard OnMove(const CPkg& pkg);
    // Both begin a new game from this side; the user is told why (null: nothing to tell).
    void BeginAgain(const char* pszWhy);
    void OnPeersNewGame();
    // The peer plays white in the game on the board.
    bool PeerOpens() const;
    // False when the number was refused (everything is closed then).
    bool OnGameMark(const CPkg& pkg);
    void MoveApplied(const CPkg& pkg);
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
    CPkg m_pkgHeldHello;              // a plain client's first hello after the greeting, held
    std::string m_strHeldFrom;        // the address it came from
    bool m_bRepeatsPending = false;   // the package in hand repeats the peer's pending one

    // What this side knows of the peer: its kind, its games, what it may not have read.
    PeerGames m_games;
    std::chrono::milliseconds m_greetReturned = kGreetReturned;
};
