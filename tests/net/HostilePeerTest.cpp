// The program's network side against a hostile peer that writes the wire's bytes itself
// (RawPeer), in both roles, over loopback: packages that would bend the game are refused
// and leave the board, the move list and the colours as they were; received texts show as
// one whole line each; only the peer's address may take the server over; a peer that
// vanishes is noticed when it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <tuple>

#include "NetTestHost.h"
#include "RawPeer.h"
#include "net/RemoteMove.h"

namespace {

const char* const kPeerHello = "Peer : Connected! Start to play...";
const std::string kShown = "\xEF\xBF\xBD";  // U+FFFD, what a control character shows as
// The new game that a program of this kind sends within its hand-shake: zeros in the move bytes.
const std::vector<uint8_t> kHandShakeNewGame{0x00, PKG_NEWGAME, 0x00, 0x00, 0x00, 0x00};

enum class Role
{
    Server,  // the program is the server; the peer connects to it
    Client,  // the program is the client; the peer is its server
};

const char* RoleName(Role role)
{
    return role == Role::Server ? "program is server" : "program is client";
}

// Polls the program and pumps the peers until cond holds, at most nRounds rounds (see
// PollUntil).
bool Until(NetTestHost& program, std::initializer_list<RawPeer*> peers, const std::function<bool()>& cond,
           int nRounds = 5000)
{
    for (int n = 0;; ++n) {
        program.m_Net.Poll();
        for (RawPeer* p : peers)
            p->Pump();
        if (cond())
            return true;
        if (n >= nRounds)
            return false;
        NextRound();
    }
}

// What a refusal must leave as it was.
struct GameState
{
    std::vector<FigureAt> figures;
    std::vector<std::string> lines;
    int nPlayerColor, nCurrentMove;
    size_t nViews;
    bool operator==(const GameState&) const = default;
};

GameState StateOf(const NetTestHost& h)
{
    GameState s{h.Figures(), {}, h.m_nPlayerColor, h.m_nCurrentMove, h.m_views.size()};
    for (int i = 0; i < h.Lines(); ++i)
        s.lines.push_back(h.Line(i));
    return s;
}

// The program plays black in both roles; the peer plays white.
struct HostileGame
{
    Role role;
    NetTestHost program;
    RawPeer peer;
    uint16_t nPort = 0;

    // The program's limits count rounds: the tests shorten them, and what they expect depends
    // on a limit running out or not.
    explicit HostileGame(Role r) : role(r), program(r == Role::Server ? 1 : 0, "Prog") { program.UseTestClock(); }

    bool Poll(const std::function<bool()>& cond, int nMs = 5000) { return Until(program, {&peer}, cond, nMs); }

    // Listening or connecting, until the peer has its connection.
    bool Open()
    {
        if (role == Role::Server) {
            if (!program.m_Net.StartServer("127.0.0.1", 0))
                return false;
            nPort = program.m_Net.Session().ListenPort();
            return peer.Connect(nPort) && Poll([&] { return peer.Got(PKG_HELLO); });
        }
        nPort = peer.Listen();
        program.m_Net.StartClient("127.0.0.1", nPort);
        return Poll([&] { return peer.m_nAccepted == 1 || peer.AcceptWaiting(); });
    }

    // The rest of the hand-shake, with the peer's hello text. A peer of the program's own
    // kind sends the hand-shake's new game before its hello (as client) or its colour (as
    // server); a plain one does not.
    bool HandShake(const std::string& strHello = kPeerHello, bool bOurKind = false)
    {
        if (!Open())
            return false;
        if (role == Role::Server) {
            if (bOurKind && !peer.Send(kHandShakeNewGame))
                return false;
            return peer.Send(WireBytes(PKG_HELLO, strHello)) &&
                   Poll([&] { return peer.Got(PKG_COLOR) && program.m_bNetGame; });
        }
        return peer.Send(WireBytes(PKG_HELLO, strHello)) && Poll([&] { return peer.Got(PKG_HELLO); }) &&
               (!bOurKind || peer.Send(kHandShakeNewGame)) && peer.Send(WireBytes(PKG_COLOR, "WHITE")) &&
               Poll([&] { return !program.m_views.empty(); });
    }
    bool HandShakeOfOurKind() { return HandShake(kPeerHello, true); }

    // What a plain peer answers to the program's hello: a client its hello, a server its colour.
    bool AnswerHello()
    {
        return peer.Send(role == Role::Server ? WireBytes(PKG_HELLO, kPeerHello) : WireBytes(PKG_COLOR, "WHITE"));
    }

    // White's C3 - D4 from the peer, played on the program's board.
    bool Opening()
    {
        return peer.Send(WireMove(2, 2, 3, 3)) && Poll([&] { return program.Lines() == 1; });
    }
};

// ---- Refusals ---------------------------------------------------------------------------------

TEST(HostilePeer, WhatWouldBendTheGameIsRefusedAndChangesNothing)
{
    enum class Outcome
    {
        Refused,   // a message saying what came, the closing package, the connection closed
        Protocol,  // no package at all: a message, the connection closed
        Lost,      // the stream ended inside a package: the lost-connection road
    };
    struct Case
    {
        const char* pszName;
        std::vector<Role> roles;
        bool bHandShake;  // the hand-shake first (else the bytes follow the connect)
        bool bOpening;    // white's C3 - D4 first
        std::vector<std::vector<uint8_t>> packages;
        Outcome outcome;
        const char* pszSaid;  // a part of the message
    };
    const std::vector<Role> both{Role::Server, Role::Client};
    const std::vector<uint8_t> huge{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00};  // 65536 characters
    const std::vector<uint8_t> cut{0x05, 'a', 'b'};
    const std::vector<Case> cases{
        // Colour packages outside the hand-shake; H6 - G5 would be a black move after the switch.
        {"colour in mid-game", both, true, true, {WireBytes(PKG_COLOR, "BLACK"), WireMove(7, 5, 6, 4)},
         Outcome::Refused, "colour"},
        {"colour to the server", {Role::Server}, true, false, {WireBytes(PKG_COLOR, "WHITE")}, Outcome::Refused,
         "colour"},
        {"second colour", {Role::Client}, true, false, {WireBytes(PKG_COLOR, "BLACK")}, Outcome::Refused, "colour"},
        {"colour before the hello", {Role::Client}, false, false, {WireBytes(PKG_COLOR, "BLACK")},
         Outcome::Refused, "colour"},
        // Moves.
        {"no such move", both, true, false, {WireMove(2, 2, 4, 4)}, Outcome::Refused, "move"},
        {"out of turn", both, true, true, {WireMove(6, 2, 7, 3)}, Outcome::Refused, "move"},
        {"other colour", both, true, false, {WireMove(5, 5, 4, 4)}, Outcome::Refused, "move"},
        {"off the board", both, true, false, {WireMove(2, 2, 3, 8)}, Outcome::Refused, "move"},
        // Bytes that are no package.
        {"huge length", both, true, true, {huge}, Outcome::Protocol, "protocol"},
        {"truncated package", both, true, true, {cut}, Outcome::Lost, ""},
    };
    for (const Case& c : cases) {
        for (Role role : c.roles) {
            SCOPED_TRACE(std::string(c.pszName) + ", " + RoleName(role));
            HostileGame g(role);
            ASSERT_TRUE(c.bHandShake ? g.HandShakeOfOurKind() : g.Open());
            if (c.bOpening) {
                ASSERT_TRUE(g.Opening());
            }
            const GameState before = StateOf(g.program);
            const int nNetGame = g.program.m_bNetGame;
            for (const auto& bytes : c.packages)
                ASSERT_TRUE(g.peer.Send(bytes));
            if (c.outcome == Outcome::Lost)
                g.peer.Close();

            NetTestHost& p = g.program;
            switch (c.outcome) {
            case Outcome::Refused:
            case Outcome::Protocol:
                ASSERT_TRUE(g.Poll([&] { return !p.m_messages.empty() && g.peer.m_bEnded; }));
                EXPECT_NE(p.m_messages[0].find(c.pszSaid), std::string::npos) << p.m_messages[0];
                EXPECT_EQ(g.peer.Got(PKG_CLOSE), c.outcome == Outcome::Refused);
                EXPECT_EQ(p.m_bNetGame, 0);
                EXPECT_FALSE(p.m_Net.IsListening());
                EXPECT_FALSE(p.m_Net.HasConnection());
                break;
            case Outcome::Lost:
                if (role == Role::Server) {
                    ASSERT_TRUE(g.Poll([&] { return !p.m_messages.empty(); }));
                    EXPECT_EQ(p.m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
                    EXPECT_TRUE(p.m_Net.IsListening());
                } else {
                    // The client connects again at once, without asking; its user is told
                    // meanwhile, as the server's is.
                    ASSERT_TRUE(g.Poll([&] { return g.peer.AcceptWaiting(); }));
                    EXPECT_TRUE(p.m_asked.empty());
                    EXPECT_EQ(p.m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
                }
                EXPECT_EQ(p.m_bNetGame, nNetGame);
                break;
            }
            PollFor(p, p, 20);
            EXPECT_EQ(p.m_messages.size(), 1u);
            EXPECT_TRUE(StateOf(p) == before);
            EXPECT_EQ(p.Lines(), c.bOpening ? 1 : 0);
        }
    }
}

// ---- Strangers at a waiting server ------------------------------------------------------------

TEST(HostilePeer, AStrangerCostsAWaitingServerOnlyItsOwnConnection)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* pszName;
        std::vector<std::vector<uint8_t>> bytes;
    };
    const std::vector<Case> cases{
        {"a length beyond what is read", {{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}}},
        {"a colour it has no say in", {WireBytes(PKG_COLOR, "WHITE")}},
        {"the other colour", {WireBytes(PKG_COLOR, "BLACK")}},
        {"a closing package", {WireBytes(PKG_CLOSE)}},
        {"a move, a new game and a game number, then silence",
         {WireMove(2, 2, 3, 3), WireBytes(PKG_NEWGAME), WireBytes(PKG_GAME, "", {1, 0, 0, 0})}},
        {"a chat line, then bytes that are no package", {WireBytes(PKG_CHAT, "hi"), {0x03, 'a'}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        NetTestHost server(1, "Prog");
        server.UseTestClock();
        server.m_Net.SetHandShakeTimes(50ms, 300ms);
        ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
        const uint16_t nPort = server.m_Net.Session().ListenPort();
        RawPeer stranger;
        ASSERT_TRUE(stranger.Connect(nPort, "127.0.0.9"));
        ASSERT_TRUE(Until(server, {&stranger}, [&] { return stranger.Got(PKG_HELLO); }));
        for (const auto& bytes : c.bytes) {
            if (bytes.empty())
                stranger.Close();  // the stream ends inside a package
            else
                ASSERT_TRUE(stranger.Send(bytes));
        }
        ASSERT_TRUE(Until(server, {&stranger}, [&] { return server.m_Net.Link() == NetLink::Listening; }));
        EXPECT_TRUE(server.m_Net.IsListening());
        EXPECT_EQ(server.m_bNetGame, 0);
        EXPECT_TRUE(server.m_messages.empty()) << server.m_messages[0];
        EXPECT_EQ(server.Lines(), 0);
        // The real opponent joins and plays.
        NetTestHost client(0, "Client");
        client.UseTestClock();
        client.m_Net.StartClient("127.0.0.1", nPort);
        ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
        EXPECT_EQ(client.m_chat.front(), "Prog : Connected! Start to play...");
        client.Play("C3", "D4");
        ASSERT_TRUE(PollUntil(server, client, [&] { return server.Lines() == 1; }));
        EXPECT_TRUE(server.m_messages.empty());
    }
}

// ---- The turn across hand-shakes, reconnections and restarts ------------------------------------

// After every step: a side may move only when the move list says it is that colour's turn.
void ExpectTurnsAlternate(const NetTestHost& p, const std::string& strWhere)
{
    SCOPED_TRACE(strWhere);
    if (!p.m_bNetGame)
        return;
    const int nToMove = p.Lines() % 2;  // white opens every game
    EXPECT_EQ(p.m_nCurrentMove, p.m_nPlayerColor);
    const bool bMayMove =
        !p.m_bWaitOpponent && !p.m_Board.m_bGameOver && (p.m_bGameRunning || p.m_nPlayerColor == 0);
    if (bMayMove) {
        EXPECT_EQ(p.m_nPlayerColor, nToMove) << "this side may move out of turn";
    }
    if (IsOpponentsTurn(p)) {
        EXPECT_EQ(1 - p.m_nPlayerColor, nToMove) << "the opponent may move out of turn";
    }
}

TEST(HostilePeer, NoSequenceOfPackagesLetsASideMoveTwice)
{
    enum class Do
    {
        Hello,     // the peer's hello
        Colour,    // a colour package with the text a
        PeerMove,  // the peer's move a - b
        OwnMove,   // the program's move a - b, by clicks
        Drop,      // the peer's connection ends; the client comes back, the server waits
        Back,      // the peer connects again from its address (program is server) and sends the
                   // game's number, unless a is "without a number"
        NewGame,   // the program's New Game
        PeerNewGame,  // the peer's new-game package (without a number: a plain program)
        Mark,      // the peer's game number a ("1"), 32 bits
        OldMove,   // the peer's move a - b of the game replaced, then its answer to the new game (1)
        Answer,    // a plain peer's answer to the program's hello: its hello (client), its colour (server)
        HandShakeNewGame,  // the new game that a program of the program's kind sends before its hello
    };
    struct Step
    {
        Do what;
        const char* a = "";
        const char* b = "";
    };
    struct Case
    {
        const char* pszName;
        std::vector<Role> roles;
        bool bHandShake;  // the hand-shake first: the program plays black, the peer white; the peer
                          // is of the program's kind when it sends numbers, else a plain program
        std::vector<Step> steps;
        bool bOpen;          // a network game at the end
        int nLines;          // move-list lines at the end
        int nColour;         // the program's colour at the end
        const char* pszSaid;  // a part of the last message, or null for none at all
    };
    const std::vector<Role> both{Role::Server, Role::Client};
    const std::vector<Role> server{Role::Server};
    const std::vector<Role> client{Role::Client};
    const std::vector<Case> cases{
        {"a colour that would swap the sides", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Colour, "BLACK"}, {Do::PeerMove, "E3", "F4"}}, false, 1, 1, "colour"},
        {"the peer moves twice", both, true, {{Do::PeerMove, "C3", "D4"}, {Do::PeerMove, "E3", "F4"}}, false, 1, 1,
         "move"},
        {"the settled colour again changes nothing", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Colour, "WHITE"}, {Do::OwnMove, "F6", "E5"}, {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, nullptr},
        {"moves before the colour count for nothing", client, false,
         {{Do::Hello}, {Do::PeerMove, "C3", "D4"}, {Do::Colour, "WHITE"}, {Do::PeerMove, "C3", "D4"},
          {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a colour after a reconnection that answers no hello", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Colour, "WHITE"}, {Do::Colour, "BLACK"},
          {Do::PeerMove, "E3", "F4"}},
         false, 1, 1, "colour"},
        {"a plain server started again answers the hello after a reconnection with the other colour", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Colour, "BLACK"}, {Do::OwnMove, "C3", "D4"}}, true, 1, 0,
         "started again"},
        // A server started again answers the hello that followed the reconnection too: two
        // colours, the first for that hello.
        {"a server that started again sets up a new game", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Hello}, {Do::OwnMove, "F6", "E5"}, {Do::Colour, "BLACK"},
          {Do::Colour, "BLACK"}, {Do::OwnMove, "C3", "D4"}, {Do::PeerMove, "F6", "E5"}, {Do::PeerMove, "B6", "A5"}},
         false, 2, 0, "move"},
        {"a new game while a restarted server settles the colours lets nobody move", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Hello}, {Do::NewGame}, {Do::OwnMove, "F6", "E5"},
          {Do::Colour, "BLACK"}, {Do::Colour, "BLACK"}, {Do::OwnMove, "C3", "D4"}, {Do::PeerMove, "F6", "E5"}},
         true, 2, 0, nettext::kPeerStartedAgain},
        {"after a server's new start the peer may not move the other side", client, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Hello}, {Do::Colour, "BLACK"}, {Do::Colour, "BLACK"},
          {Do::PeerMove, "C3", "D4"}},
         false, 0, 0, "move"},
        {"a client of the program's kind that started again sets up a new game", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::Drop}, {Do::Back, "without a number"},
          {Do::HandShakeNewGame}, {Do::Hello},
          {Do::PeerMove, "E3", "F4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nettext::kPeerStartedAgain},
        {"a hello in mid-game after the hand-shake's new game starts a new game", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::HandShakeNewGame}, {Do::Hello}, {Do::OwnMove, "F6", "E5"},
          {Do::PeerMove, "C3", "D4"}},
         true, 1, 1, nettext::kPeerStartedAgain},
        {"a plain client's hello that answers nothing in its first game begins it anew: it came back behind",
         server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Hello}, {Do::Answer}, {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a plain client's hello that answers nothing after its first game changes nothing", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::NewGame}, {Do::Hello}, {Do::PeerMove, "C3", "D4"},
          {Do::OwnMove, "F6", "E5"}, {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, nullptr},
        {"a plain client that comes back with its hello is the peer back", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::Drop}, {Do::Back, "without a number"},
          {Do::Hello}, {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, "does not send again"},
        {"a move of the game replaced by the program's new game counts for nothing", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::NewGame}, {Do::OldMove, "D4", "F6"},
          {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "G5"}},
         true, 2, 1, nullptr},
        {"a move of the game replaced that comes before the peer's answer is dropped", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::NewGame}, {Do::PeerMove, "D4", "F6"},
          {Do::Mark, "1"}, {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a plain program's move after the program's new game counts when none of its moves could be on the way",
         both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::NewGame}, {Do::PeerMove, "E3", "F4"}, {Do::OwnMove, "F6", "G5"}}, true,
         2, 1, nullptr},
        {"a game number more than one game ahead", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::NewGame}, {Do::Mark, "1"}, {Do::Mark, "3"}, {Do::PeerMove, "C3", "D4"}},
         false, 0, 1, "game number"},
        {"a game number that wraps round to before the first game", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Mark, "4294967295"}}, false, 1, 1, "game number"},
        {"a game number that goes back", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::NewGame}, {Do::Mark, "1"}, {Do::Mark, "0"}, {Do::PeerMove, "C3", "D4"}},
         false, 0, 1, "game number"},
        {"the next game's number is taken", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::Mark, "1"}, {Do::PeerNewGame},
          {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a plain program's new game while the program's move is on the way: begun once more from here", both,
         true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::PeerNewGame}, {Do::PeerMove, "D4", "F6"},
          {Do::Answer}, {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a plain program's move that crosses the program's new game is dropped until its answer", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::NewGame}, {Do::PeerMove, "D4", "F6"},
          {Do::Answer}, {Do::PeerMove, "G3", "F4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a plain program's move before the answer that may open the new game begins it once more", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"}, {Do::NewGame}, {Do::PeerMove, "G3", "F4"},
          {Do::Answer}, {Do::Answer}, {Do::PeerMove, "G3", "F4"}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a new game the program has begun already is not begun twice", both, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::NewGame}, {Do::Mark, "1"}, {Do::PeerNewGame}, {Do::PeerMove, "C3", "D4"},
          {Do::Mark, "1"}, {Do::PeerNewGame}, {Do::OwnMove, "F6", "E5"}},
         true, 2, 1, nullptr},
        {"a colour on a connection that came back from the peer's address costs only that connection", server,
         true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Back, "without a number"}, {Do::Colour, "WHITE"}, {Do::Back},
          {Do::OwnMove, "F6", "E5"},
          {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, "was lost"},
        {"a move first on a connection that came back from the peer's address costs only that connection",
         server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Back, "without a number"}, {Do::PeerMove, "F6", "E5"},
          {Do::Back}, {Do::OwnMove, "F6", "E5"}, {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, "was lost"},
        {"a plain program comes back to the game without a number", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::PeerNewGame}, {Do::PeerMove, "C3", "D4"}, {Do::Drop},
          {Do::Back, "without a number"}, {Do::OwnMove, "F6", "E5"}, {Do::PeerMove, "D4", "F6"}},
         true, 3, 1, "does not send again"},
        {"the peer comes back to the game", server, true,
         {{Do::PeerMove, "C3", "D4"}, {Do::Drop}, {Do::Back}, {Do::PeerMove, "C3", "D4"}, {Do::OwnMove, "F6", "E5"},
          {Do::PeerMove, "D4", "F6"}, {Do::Colour, "WHITE"}},
         false, 3, 1, "colour"},
    };
    for (const Case& c : cases) {
        for (Role role : c.roles) {
            SCOPED_TRACE(std::string(c.pszName) + ", " + RoleName(role));
            HostileGame g(role);
            NetTestHost& p = g.program;
            const bool bOurKind = std::any_of(c.steps.begin(), c.steps.end(), [](const Step& s) {
                return s.what == Do::Mark || s.what == Do::OldMove ||
                       (s.what == Do::Back && std::string(s.a) != "without a number");
            });
            ASSERT_TRUE(c.bHandShake ? g.HandShake(kPeerHello, bOurKind) : g.Open());
            // Whatever the step changes, or a short while when it changes nothing.
            auto settle = [&] {
                const auto before = std::make_tuple(p.Lines(), p.m_messages.size(), p.m_views.size(),
                                                    int(p.m_bNetGame), g.peer.m_got.size(), g.peer.m_bEnded);
                g.Poll([&] {
                    return std::make_tuple(p.Lines(), p.m_messages.size(), p.m_views.size(), int(p.m_bNetGame),
                                           g.peer.m_got.size(), g.peer.m_bEnded) != before;
                }, 300);
                PollFor(p, p, 10);
            };
            int nStep = 0;
            for (const Step& step : c.steps) {
                const std::string strWhere = "step " + std::to_string(++nStep);
                switch (step.what) {
                case Do::Hello:
                    ASSERT_TRUE(g.peer.Send(WireBytes(PKG_HELLO, kPeerHello)));
                    settle();
                    break;
                case Do::Colour:
                    ASSERT_TRUE(g.peer.Send(WireBytes(PKG_COLOR, step.a)));
                    settle();
                    break;
                case Do::PeerMove: {
                    const auto f = Sq(step.a);
                    const auto t = Sq(step.b);
                    g.peer.Send(WireMove(f[0], f[1], t[0], t[1]));
                    settle();
                    break;
                }
                case Do::OwnMove:
                    p.Play(step.a, step.b);
                    settle();
                    break;
                case Do::Drop:
                    g.peer.Close();
                    if (role == Role::Client) {
                        ASSERT_TRUE(g.Poll([&] { return g.peer.AcceptWaiting(); }));
                    } else {
                        ASSERT_TRUE(g.Poll([&] { return !p.m_Net.HasConnection(); }));
                    }
                    break;
                case Do::NewGame:
                    p.NewGame();
                    settle();
                    break;
                case Do::PeerNewGame:
                    ASSERT_TRUE(g.peer.Send(WireBytes(PKG_NEWGAME)));
                    settle();
                    break;
                case Do::Mark: {
                    const uint32_t n = uint32_t(std::strtoul(step.a, nullptr, 10));
                    ASSERT_TRUE(g.peer.Send(
                        WireBytes(PKG_GAME, "", {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)})));
                    settle();
                    break;
                }
                case Do::Answer:
                    ASSERT_TRUE(g.AnswerHello());
                    settle();
                    break;
                case Do::HandShakeNewGame:
                    ASSERT_TRUE(g.peer.Send(kHandShakeNewGame));
                    settle();
                    break;
                case Do::OldMove: {
                    const auto f = Sq(step.a);
                    const auto t = Sq(step.b);
                    ASSERT_TRUE(g.peer.Send(WireMove(f[0], f[1], t[0], t[1])));
                    ASSERT_TRUE(g.peer.Send(WireBytes(PKG_GAME, "", {1, 0, 0, 0})));
                    settle();
                    break;
                }
                case Do::Back:
                    ASSERT_TRUE(g.peer.Connect(g.nPort));
                    ASSERT_TRUE(g.Poll([&] { return p.m_Net.HasConnection(); }));
                    // The peer's program that only lost its connection begins with the game's
                    // number; one that was started again, or a stranger there, sends none.
                    if (std::string(step.a) != "without a number") {
                        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_GAME, "", {0, 0, 0, 0})));
                        settle();
                    }
                    break;
                }
                ExpectTurnsAlternate(p, strWhere);
            }
            EXPECT_EQ(p.m_bNetGame, c.bOpen ? 1 : 0);
            EXPECT_EQ(p.Lines(), c.nLines);
            EXPECT_EQ(p.m_nPlayerColor, c.nColour);
            if (c.pszSaid) {
                ASSERT_FALSE(p.m_messages.empty());
                EXPECT_NE(p.m_messages.back().find(c.pszSaid), std::string::npos) << p.m_messages.back();
            } else {
                EXPECT_TRUE(p.m_messages.empty()) << p.m_messages[0];
            }
        }
    }
}

// ---- Received texts ---------------------------------------------------------------------------

TEST(HostilePeer, ReceivedTextsShowAsOneWholeLineEach)
{
    for (Role role : {Role::Server, Role::Client}) {
        SCOPED_TRACE(RoleName(role));
        HostileGame g(role);
        ASSERT_TRUE(g.HandShake(std::string("Pe\0er\r\n", 7) + " : Connected! Start to play..."));
        // What this program sends stays as it was (a client's hello comes after the hand-shake's
        // new game).
        std::vector<uint8_t> hello = WireBytes(PKG_HELLO, "Prog : Connected! Start to play...");
        if (role == Role::Client)
            hello.insert(hello.begin(), kHandShakeNewGame.begin(), kHandShakeNewGame.end());
        ASSERT_GE(g.peer.m_raw.size(), hello.size());
        EXPECT_EQ(std::vector<uint8_t>(g.peer.m_raw.begin(), g.peer.m_raw.begin() + std::ptrdiff_t(hello.size())),
                  hello);

        const std::vector<std::string> texts{
            std::string("Peer : before\0after", 19),
            "\r\nServer : I resign",
            "tab\there\x7F\x1B[2J \x81\x8D\x8F\x90\x9D caf\xE9 \x80",
        };
        for (const std::string& t : texts)
            ASSERT_TRUE(g.peer.Send(WireBytes(PKG_CHAT, t)));
        ASSERT_TRUE(g.Poll([&] { return g.program.m_chat.size() == 4; }));
        const std::string s = kShown;
        EXPECT_EQ(g.program.m_chat, (std::vector<std::string>{
                                        "Pe" + s + "er" + s + s + " : Connected! Start to play...",
                                        "Peer : before" + s + "after",
                                        s + s + "Server : I resign",
                                        "tab" + s + "here" + s + s + "[2J " + s + s + s + s + s +
                                            " caf\xC3\xA9 \xE2\x82\xAC",
                                    }));
    }
}

// ---- The bytes on the wire ---------------------------------------------------------------------

TEST(HostilePeer, AnOrdinaryGameSendsTheBytesItAlwaysSentAndBeginsFromTheOpening)
{
    for (Role role : {Role::Server, Role::Client}) {
        SCOPED_TRACE(RoleName(role));
        HostileGame g(role);
        NetTestHost& p = g.program;
        ASSERT_TRUE(g.HandShake());
        ASSERT_TRUE(g.Opening());  // C3 - D4
        p.Play("F6", "E5");
        ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_MOVE); }));
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_CHAT, "Peer : well")));
        EXPECT_TRUE(p.m_Net.SendChat("Prog : thanks"));
        ASSERT_TRUE(g.peer.Send(WireMove(3, 3, 5, 5)));  // D4 x F6
        ASSERT_TRUE(g.Poll([&] { return p.Lines() == 3; }));
        p.Play("G7", "E5");
        ASSERT_EQ(p.Lines(), 4);
        p.m_Net.NotifyClose();
        ASSERT_TRUE(g.Poll([&] { return g.peer.m_bEnded; }));

        // The hand-shake's new game goes before the client's hello and before the server's
        // colour: a plain peer begins from the opening on it.
        std::vector<uint8_t> expected;
        auto add = [&](const std::vector<uint8_t>& b) { expected.insert(expected.end(), b.begin(), b.end()); };
        if (role == Role::Client)
            add(kHandShakeNewGame);
        add(WireBytes(PKG_HELLO, "Prog : Connected! Start to play..."));
        if (role == Role::Server) {
            add(kHandShakeNewGame);
            add(WireBytes(PKG_COLOR, "BLACK"));
        }
        add(WireMove(5, 5, 4, 4));
        add(WireBytes(PKG_CHAT, "Prog : thanks"));
        add(WireMove(6, 6, 4, 4));
        add(WireBytes(PKG_CLOSE));
        EXPECT_EQ(g.peer.m_raw, expected);
    }
}

TEST(HostilePeer, ANewGameAddsOnlyItsNumber)
{
    for (Role role : {Role::Server, Role::Client}) {
        SCOPED_TRACE(RoleName(role));
        HostileGame g(role);
        NetTestHost& p = g.program;
        ASSERT_TRUE(g.HandShakeOfOurKind());
        ASSERT_TRUE(g.Opening());
        const size_t nBefore = g.peer.m_raw.size();
        p.NewGame();
        ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_NEWGAME); }));
        // The number of the new game, then the new-game package as it always was.
        const std::vector<uint8_t> newGame{0x00, PKG_GAME, 0x01, 0x00, 0x00, 0x00, 0x00, PKG_NEWGAME, 0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(std::vector<uint8_t>(g.peer.m_raw.begin() + std::ptrdiff_t(nBefore), g.peer.m_raw.end()), newGame);
        // The peer's new game with its number is answered with the number.
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_GAME, "", {1, 0, 0, 0})));
        ASSERT_TRUE(g.peer.Send(WireMove(2, 2, 3, 3)));
        ASSERT_TRUE(g.Poll([&] { return p.Lines() == 1; }));
        const size_t nAfter = g.peer.m_raw.size();
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_GAME, "", {2, 0, 0, 0})));
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_NEWGAME)));
        ASSERT_TRUE(g.Poll([&] { return p.Lines() == 0; }));
        ASSERT_TRUE(g.Poll([&] { return g.peer.m_raw.size() == nAfter + 6; }));
        EXPECT_EQ(std::vector<uint8_t>(g.peer.m_raw.begin() + std::ptrdiff_t(nAfter), g.peer.m_raw.end()),
                  (std::vector<uint8_t>{0x00, PKG_GAME, 0x02, 0x00, 0x00, 0x00}));
        EXPECT_EQ(p.m_Net.GameNumber(), 2u);
        EXPECT_TRUE(p.m_messages.empty());
    }
}

// ---- Who may take the server over -------------------------------------------------------------

TEST(HostilePeer, OnlyThePeersAddressTakesTheServerOver)
{
    HostileGame g(Role::Server);
    NetTestHost& server = g.program;
    ASSERT_TRUE(g.HandShakeOfOurKind());
    ASSERT_TRUE(g.Opening());

    // Another address: held silently (listener, two held, connection), told once, whatever
    // it sends goes nowhere; each held one is closed when it goes.
    const NetSession& session = server.m_Net.Session();
    RawPeer intruder, second;
    for (RawPeer* p : {&intruder, &second}) {
        ASSERT_TRUE(p->Connect(g.nPort, "127.0.0.2"));
        p->Send(WireMove(6, 2, 7, 3));
    }
    ASSERT_TRUE(Until(server, {&g.peer, &intruder, &second}, [&] { return session.Fds().size() == 4; }));
    EXPECT_TRUE(intruder.m_raw.empty() && second.m_raw.empty());
    EXPECT_FALSE(intruder.m_bEnded || second.m_bEnded);
    intruder.Close();
    second.Reset();
    ASSERT_TRUE(Until(server, {&g.peer}, [&] { return session.Fds().size() == 2; }));
    ASSERT_EQ(server.m_messages.size(), 1u);
    EXPECT_NE(server.m_messages[0].find("127.0.0.2"), std::string::npos) << server.m_messages[0];
    EXPECT_NE(server.m_messages[0].find("127.0.0.1"), std::string::npos) << server.m_messages[0];
    EXPECT_EQ(server.Lines(), 1);
    // The game goes on with the peer.
    server.Play("F6", "G5");
    ASSERT_TRUE(Until(server, {&g.peer}, [&] { return g.peer.Got(PKG_MOVE); }));
    EXPECT_FALSE(g.peer.m_bEnded);

    // The peer's own address comes back: it replaces the connection, without a hello.
    RawPeer back;
    ASSERT_TRUE(back.Connect(g.nPort, "127.0.0.1"));
    ASSERT_TRUE(Until(server, {&g.peer, &back}, [&] { return g.peer.m_bEnded; }));
    const std::vector<uint8_t> mark = WireBytes(PKG_GAME, "", {0, 0, 0, 0});
    ASSERT_TRUE(back.Send(mark));
    ASSERT_TRUE(back.Send(WireMove(6, 2, 7, 3)));
    ASSERT_TRUE(Until(server, {&back}, [&] { return server.Lines() == 3; }));
    // What the peer may not have read went again: the number of the game (the first, 0),
    // and the server's move, whose answer was owed.
    ASSERT_EQ(back.m_got.size(), 2u);
    EXPECT_EQ(back.m_got[0].nType, PKG_GAME);
    EXPECT_EQ(back.m_got[0].data, (MoveBytes{0, 0, 0, 0}));
    EXPECT_EQ(back.m_got[1].nType, PKG_MOVE);
    EXPECT_EQ(back.m_got[1].data, (MoveBytes{5, 5, 6, 4}));
    EXPECT_EQ(server.m_bNetGame, 1);

    // It vanishes; until it returns the game stays its own.
    back.Close();
    ASSERT_TRUE(Until(server, {}, [&] { return server.m_messages.size() == 2; }));
    EXPECT_EQ(server.m_messages[1], nettext::kConnectionLost);
    ASSERT_TRUE(intruder.Connect(g.nPort, "127.0.0.2"));
    ASSERT_TRUE(Until(server, {&intruder}, [&] { return session.Fds().size() == 2; }));  // listener, held
    ASSERT_TRUE(back.Connect(g.nPort, "127.0.0.1"));
    ASSERT_TRUE(Until(server, {&back}, [&] { return server.m_Net.HasConnection(); }));
    ASSERT_TRUE(back.Send(mark));
    ASSERT_TRUE(Until(server, {&back}, [&] { return server.m_Net.Link() == NetLink::Hosting; }));
    server.Play("B6", "A5");
    ASSERT_TRUE(Until(server, {&back}, [&] { return back.Got(PKG_MOVE); }));
    EXPECT_EQ(server.Lines(), 4);
    EXPECT_EQ(server.m_messages.size(), 2u);
    EXPECT_EQ(server.m_nPlayerColor, 1);
    // The one held meanwhile is still held, and has got nothing.
    intruder.Pump();
    EXPECT_FALSE(intruder.m_bEnded);
    EXPECT_TRUE(intruder.m_raw.empty());
}

TEST(HostilePeer, UntilThePeerAnswersTheHelloANewerConnectionReplacesIt)
{
    HostileGame g(Role::Server);
    ASSERT_TRUE(g.Open());  // greeted, never answering
    RawPeer other;
    ASSERT_TRUE(other.Connect(g.nPort, "127.0.0.2"));
    ASSERT_TRUE(Until(g.program, {&g.peer, &other}, [&] { return other.Got(PKG_HELLO) && g.peer.m_bEnded; }));
    EXPECT_TRUE(g.program.m_messages.empty());
    // The newer one completes the hand-shake; from then on the server is held for it.
    ASSERT_TRUE(other.Send(WireBytes(PKG_HELLO, kPeerHello)));
    ASSERT_TRUE(Until(g.program, {&other}, [&] { return other.Got(PKG_COLOR) && g.program.m_bNetGame; }));
    EXPECT_EQ(g.program.m_Net.Session().PeerAddress(), "127.0.0.2");
    ASSERT_TRUE(g.peer.Connect(g.nPort, "127.0.0.1"));
    ASSERT_TRUE(Until(g.program, {&g.peer, &other}, [&] { return !g.program.m_messages.empty(); }));
    EXPECT_FALSE(other.m_bEnded);
    EXPECT_FALSE(g.peer.m_bEnded);  // held silently
    EXPECT_TRUE(g.peer.m_raw.empty());
    ASSERT_EQ(g.program.m_messages.size(), 1u);
    EXPECT_NE(g.program.m_messages[0].find("127.0.0.1"), std::string::npos) << g.program.m_messages[0];
}

TEST(HostilePeer, AConnectionThatOwesItsHandShakeIsClosedWhenItsPeerStaysSilent)
{
    using namespace std::chrono_literals;
    {
        SCOPED_TRACE("program is server");
        HostileGame g(Role::Server);
        g.program.m_Net.SetHandShakeTimes(50ms, 300ms);
        ASSERT_TRUE(g.Open());
        ASSERT_TRUE(g.Poll([&] { return g.peer.m_bEnded; }));
        EXPECT_TRUE(g.program.m_Net.IsListening());
        EXPECT_EQ(g.program.m_bNetGame, 0);
        EXPECT_TRUE(g.program.m_messages.empty());
        // The next one from anywhere is greeted, and may play.
        RawPeer next;
        ASSERT_TRUE(next.Connect(g.nPort, "127.0.0.3"));
        ASSERT_TRUE(Until(g.program, {&next}, [&] { return next.Got(PKG_HELLO); }));
        ASSERT_TRUE(next.Send(WireBytes(PKG_HELLO, kPeerHello)));
        ASSERT_TRUE(Until(g.program, {&next}, [&] { return g.program.m_bNetGame == 1; }));
        // A connection that comes back from the peer's address and stays silent is greeted (a
        // program started again waits for the hello), and may take its time: the game waits
        // for the peer, and a newer connection from its address replaces this one.
        g.program.m_Net.SetGreetReturned(100ms);
        next.Close();
        ASSERT_TRUE(g.Poll([&] { return !g.program.m_Net.HasConnection(); }));
        RawPeer silent;
        ASSERT_TRUE(silent.Connect(g.nPort, "127.0.0.3"));
        ASSERT_TRUE(Until(g.program, {&silent}, [&] { return silent.Got(PKG_HELLO); }));
        EXPECT_EQ(g.program.m_Net.Link(), NetLink::ReturnedPlainGreeted);  // the raw peer is a plain one
        PollFor(g.program, g.program, 400);  // longer than the hand-shake's limit
        silent.Pump();
        EXPECT_FALSE(silent.m_bEnded);
        EXPECT_EQ(g.program.m_bNetGame, 1);
        EXPECT_EQ(g.program.m_strNotice, nettext::kConnectionLost);
    }
    {
        SCOPED_TRACE("program is client");
        HostileGame g(Role::Client);
        g.program.m_Net.SetHandShakeTimes(100ms, 400ms);
        ASSERT_TRUE(g.Open());
        // Its hello goes first after a moment; the server never answers.
        ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_HELLO); }));
        ASSERT_TRUE(g.Poll([&] { return !g.program.m_asked.empty(); }));
        EXPECT_EQ(g.program.m_asked, (std::vector<std::string>{std::string(nettext::kConnectingOpponent) + "|" +
                                                               nettext::kConnectionFailed}));
        ASSERT_TRUE(g.Poll([&] { return g.peer.m_bEnded; }));
        EXPECT_EQ(g.program.m_bNetGame, 0);
        EXPECT_EQ(g.program.m_Net.Session().GetRole(), NetSession::Role::None);  // answered No
    }
}

TEST(HostilePeer, ABusyBoardDoesNotBreakAHealthyHandShake)
{
    using namespace std::chrono_literals;
    for (Role role : {Role::Server, Role::Client}) {
        SCOPED_TRACE(RoleName(role));
        HostileGame g(role);
        NetTestHost& p = g.program;
        p.m_Net.SetHandShakeTimes(100ms, 400ms);
        ASSERT_TRUE(g.Open());
        p.m_Board.m_bReplaying = 1;  // the board replays the last game while the hand-shake runs
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_HELLO, kPeerHello)));
        if (role == Role::Client) {
            // The hello is answered, the colour waits for the board.
            ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_HELLO); }));
            ASSERT_TRUE(g.peer.Send(WireBytes(PKG_COLOR, "WHITE")));
        }
        PollFor(p, p, 1000);
        g.peer.Pump();
        EXPECT_FALSE(g.peer.m_bEnded);
        EXPECT_TRUE(p.m_asked.empty());
        EXPECT_EQ(p.m_bNetGame, 0);
        p.m_Board.m_bReplaying = 0;
        ASSERT_TRUE(g.Poll([&] { return p.m_bNetGame == 1; }));
        EXPECT_TRUE(p.m_asked.empty());
        EXPECT_TRUE(p.m_messages.empty());
        if (role == Role::Server) {
            ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_COLOR); }));
        }
        ASSERT_TRUE(g.Opening());
    }
}

TEST(HostilePeer, AResetIsAClosedConnectionAndComingBackIsBounded)
{
    {
        SCOPED_TRACE("reset before any package");
        HostileGame g(Role::Client);
        ASSERT_TRUE(g.Open());
        g.peer.Reset();
        ASSERT_TRUE(g.Poll([&] { return !g.program.m_asked.empty(); }));
        EXPECT_EQ(g.program.m_asked, (std::vector<std::string>{std::string(nettext::kConnectingOpponent) + "|" +
                                                               nettext::kConnectionFailed}));
        EXPECT_EQ(g.program.m_bNetGame, 0);
        EXPECT_EQ(g.peer.m_nAccepted, 1);  // no attempt of its own
    }
    {
        SCOPED_TRACE("a game's connection reset again and again");
        HostileGame g(Role::Client);
        g.program.m_answers = {true};
        ASSERT_TRUE(g.HandShake());
        ASSERT_TRUE(g.Opening());
        // Comes back by itself three times; the fourth loss in a row, without a package
        // between, asks; Yes tries once more.
        for (int i = 0; i < 4; ++i) {
            g.peer.Reset();
            ASSERT_TRUE(g.Poll([&] { return g.peer.AcceptWaiting(); })) << i;
            EXPECT_EQ(g.program.m_asked.size(), i == 3 ? 1u : 0u) << i;
            EXPECT_EQ(g.program.m_bNetGame, 1);
        }
        // A package resets the count.
        ASSERT_TRUE(g.peer.Send(WireBytes(PKG_CHAT, "still here")));
        ASSERT_TRUE(g.Poll([&] { return g.program.m_chat.size() == 2; }));
        g.peer.Reset();
        ASSERT_TRUE(g.Poll([&] { return g.peer.AcceptWaiting(); }));
        EXPECT_EQ(g.program.m_asked.size(), 1u);
        // The game goes on, black to move.
        g.program.Play("F6", "G5");
        ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_MOVE); }));
        EXPECT_EQ(g.program.Lines(), 2);
    }
    {
        SCOPED_TRACE("a server that resets after every hand-shake");
        HostileGame g(Role::Client);
        ASSERT_TRUE(g.HandShake());
        int nHandShakes = 1;
        for (;;) {
            g.peer.Reset();
            ASSERT_TRUE(g.Poll([&] { return !g.program.m_asked.empty() || g.peer.AcceptWaiting(); }));
            if (!g.program.m_asked.empty())
                break;
            ASSERT_LT(++nHandShakes, 10) << "the client comes back without end";
            const size_t nViews = g.program.m_views.size();
            ASSERT_TRUE(g.peer.Send(WireBytes(PKG_HELLO, kPeerHello)));
            ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_HELLO); }));
            ASSERT_TRUE(g.peer.Send(WireBytes(PKG_COLOR, "WHITE")));
            ASSERT_TRUE(g.Poll([&] { return g.program.m_views.size() > nViews; }));
        }
        // Three comebacks that were not followed by play; the fourth loss asks.
        EXPECT_EQ(nHandShakes, 4);
        EXPECT_EQ(g.program.m_bNetGame, 0);  // answered No
    }
}

// ---- A peer that vanishes ---------------------------------------------------------------------

TEST(HostilePeer, APeerThatVanishesIsNoticedAtOnce)
{
    {
        SCOPED_TRACE("program is server");
        HostileGame g(Role::Server);
        ASSERT_TRUE(g.HandShakeOfOurKind());
        ASSERT_TRUE(g.Opening());
        g.peer.Close();  // at a package boundary, without the closing package
        ASSERT_TRUE(g.Poll([&] { return !g.program.m_messages.empty(); }));
        EXPECT_EQ(g.program.m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
        EXPECT_TRUE(g.program.m_Net.IsListening());
        EXPECT_EQ(g.program.m_bNetGame, 1);
    }
    {
        SCOPED_TRACE("program is client, the server's program still runs");
        HostileGame g(Role::Client);
        ASSERT_TRUE(g.HandShakeOfOurKind());
        ASSERT_TRUE(g.Opening());
        g.peer.Close();
        ASSERT_TRUE(g.Poll([&] { return g.peer.AcceptWaiting(); }));
        g.program.Play("F6", "G5");  // on the new connection, without a new hand-shake
        ASSERT_TRUE(g.Poll([&] { return g.peer.Got(PKG_MOVE); }));
        ASSERT_TRUE(g.peer.Send(WireMove(6, 2, 7, 3)));
        ASSERT_TRUE(g.Poll([&] { return g.program.Lines() == 3; }));
        EXPECT_TRUE(g.program.m_asked.empty());
        EXPECT_EQ(g.program.m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
        EXPECT_TRUE(g.program.m_strNotice.empty());
        EXPECT_EQ(g.program.m_bNetGame, 1);
    }
    {
        SCOPED_TRACE("program is client, the server's program died");
        HostileGame g(Role::Client);
        ASSERT_TRUE(g.HandShakeOfOurKind());
        ASSERT_TRUE(g.Opening());
        g.peer.CloseListener();
        g.peer.Close();
        ASSERT_TRUE(g.Poll([&] { return !g.program.m_asked.empty(); }));
        EXPECT_EQ(g.program.m_asked,
                  (std::vector<std::string>{std::string(nettext::kConnectingOpponent) + "|" +
                                            nettext::kConnectionFailed}));
        EXPECT_EQ(g.program.m_bNetGame, 0);  // answered No
        EXPECT_TRUE(g.program.m_Net.Session().Fds().empty());
        EXPECT_EQ(g.program.Lines(), 1);
    }
}

} // namespace
