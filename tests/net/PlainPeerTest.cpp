// The program's network game against a peer that keeps to the plain packages alone
// (PlainPeer: hello, colour, move, new game, chat, close; never a game number), in both
// roles over 127.0.0.1: it comes back after a lost connection, it is started again, a New
// Game of ours crosses its reply or its move, the hand-shake begins a new game on its
// board as on ours, a move it writes into a connection that has ended is not lost without a
// word. And a peer of our own kind whose game numbers leave the current game and the next
// one is refused.
//
// After every settling point (both sides have read and handled everything there is) the
// game is whole: both boards and move lists equal, the colours opposite and exactly one
// side may move (ours by its clicks, the plain peer by its own), the one whose turn the
// move list says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PlainMatch.h"
#include "RawPeer.h"

namespace {

using namespace std::chrono_literals;

// ---- The plain peer itself ---------------------------------------------------------------------

// Two plain programs with each other, so that a failure against ours is not the peer's own:
// the hand-shake, moves, a move whose send fails and goes first after the comeback, a new
// game from the client, the server's close.
TEST(PlainPeerModel, TwoPlainProgramsPlayComeBackAndStartOver)
{
    PlainPeer server(0, "S"), client(0, "C");
    const auto until = [&](const std::function<bool()>& cond) {
        return PollUntil([&] { server.Poll(), client.Poll(); }, cond);
    };
    const auto play = [&](PlainPeer& mover, PlainPeer& other, const char* pszFrom, const char* pszTo) {
        const size_t nLines = other.Lines().size();
        return mover.Play(pszFrom, pszTo) && until([&] { return other.Lines().size() == nLines + 1; });
    };
    const uint16_t nPort = server.Serve(0);
    ASSERT_NE(nPort, 0);
    client.Join(nPort);
    ASSERT_TRUE(until([&] { return server.IsNetGame() && client.IsNetGame() && !client.m_views.empty(); }));
    EXPECT_EQ(client.Colour(), 1);
    EXPECT_EQ(client.m_chat, (std::vector<std::string>{"S : Connected! Start to play..."}));
    EXPECT_EQ(server.m_chat, (std::vector<std::string>{"C : Connected! Start to play..."}));
    ASSERT_TRUE(play(server, client, "C3", "D4"));
    ASSERT_TRUE(play(client, server, "F6", "G5"));
    ASSERT_TRUE(play(server, client, "G3", "F4"));
    EXPECT_FALSE(server.MayMove());
    EXPECT_TRUE(client.MayMove());

    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(client.ConnectionFd()));
    const auto move = client.LegalMoves().front();
    ASSERT_TRUE(client.Play(move));  // its send fails
    EXPECT_EQ(client.m_pkgPending.data, (MoveBytes{uint8_t(move[0]), uint8_t(move[1]), uint8_t(move[2]), uint8_t(move[3])}));
    ASSERT_TRUE(until([&] { return server.Lines().size() == 4 && client.IsNetGame() && client.Idle(); }));
    EXPECT_EQ(server.Figures(), client.Figures());
    EXPECT_TRUE(server.MayMove());
    EXPECT_FALSE(client.MayMove());

    client.NewGame();
    ASSERT_TRUE(until([&] { return server.Lines().empty(); }));
    EXPECT_EQ(server.Figures(), client.Figures());
    EXPECT_TRUE(server.MayMove());
    EXPECT_FALSE(client.MayMove());

    server.Close();
    ASSERT_TRUE(until([&] { return !client.m_messages.empty(); }));
    EXPECT_EQ(client.m_messages[0], "Opponent closed the Application or Connection!");
    EXPECT_FALSE(client.IsNetGame());
    EXPECT_EQ(server.m_nUnplayable + client.m_nUnplayable, 0);
    EXPECT_TRUE(server.m_asked.empty());
    EXPECT_TRUE(client.m_asked.empty());
}

// ---- Our program against the plain peer --------------------------------------------------------

class PlainPeerGame : public testing::TestWithParam<Role>
{
};

// ---- 1. A plain peer comes back after a lost connection in the first game -------------------

TEST_P(PlainPeerGame, ComesBackAfterALostConnectionInTheFirstGame)
{
    enum class Cut
    {
        PlainShutDown,       // the plain peer's end is shut down
        PlainReset,          // the plain peer's connection is reset underneath it
        OursShutDown,        // our end is shut down
        PlainMovesIntoReset, // the plain client's move fails to send: it is its pending package
        OurMoveUnread,       // our move reached the plain server's socket, which is reset unread
    };
    struct Case
    {
        const char* pszName;
        Cut cut;
        Role role;
    };
    const std::vector<Case> cases{
        {"plain end shut down: the no-move package", Cut::PlainShutDown, Role::Server},
        {"plain end reset: the no-move package", Cut::PlainReset, Role::Server},
        {"our end shut down: the no-move package", Cut::OursShutDown, Role::Server},
        {"plain move into a reset connection: the pending move", Cut::PlainMovesIntoReset, Role::Server},
        {"our end shut down", Cut::OursShutDown, Role::Client},
        {"plain end reset", Cut::PlainReset, Role::Client},
        {"our move in flight, plain end reset unread", Cut::OurMoveUnread, Role::Client},
    };
    for (const Case& c : cases) {
        if (c.role != GetParam())
            continue;
        SCOPED_TRACE(c.pszName);
        [&] {
            // The plain peer plays white.
            Match m(GetParam(), 1);
            ASSERT_NO_FATAL_FAILURE(m.HandShake());
            ASSERT_NO_FATAL_FAILURE(m.PlayOn(c.cut == Cut::OurMoveUnread ? 3 : 2, "before the cut"));
            const int nConnections = m.plain->m_nConnections;
            int nLines = m.ours->Lines();
            switch (c.cut) {
            case Cut::PlainShutDown:
                ASSERT_NO_FATAL_FAILURE(ShutDown(m.plain->ConnectionFd()));
                break;
            case Cut::PlainReset:
                ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
                break;
            case Cut::OursShutDown:
                ASSERT_NO_FATAL_FAILURE(ShutDown(OurConnectionFd(*m.ours)));
                break;
            case Cut::PlainMovesIntoReset: {
                ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
                const auto move = m.plain->LegalMoves().front();
                ASSERT_TRUE(m.plain->Play(move));
                EXPECT_EQ(m.plain->m_nSendFailures, 1);
                EXPECT_EQ(m.plain->m_pkgPending.nType, PKG_MOVE);
                EXPECT_EQ(m.plain->m_pkgPending.data,
                          (MoveBytes{uint8_t(move[0]), uint8_t(move[1]), uint8_t(move[2]), uint8_t(move[3])}));
                ++nLines;
                break;
            }
            case Cut::OurMoveUnread: {
                const auto move = m.ours->LegalMoves().front();
                m.ours->Click(move[0], move[1]);
                m.ours->Click(move[2], move[3]);
                ASSERT_EQ(m.ours->Lines(), nLines + 1);
                // Arrived at the plain server, not read (only ours is polled).
                const int fd = m.plain->ConnectionFd();
                ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return Readable(fd); }));
                ASSERT_NO_FATAL_FAILURE(ResetUnderneath(fd));
                ++nLines;
                break;
            }
            }
            // Back in the game, or a loop of connections.
            const auto looping = [&] { return m.plain->m_nConnections > nConnections + 6; };
            const bool bBack = m.Until([&] {
                // The notice of the lost connection goes; until the plain peer plays, ours says
                // what may have gone with the connection.
                return (m.ours->m_bNetGame && m.ours->m_Net.HasConnection() &&
                        m.ours->m_strNotice != nettext::kConnectionLost &&
                        m.plain->IsNetGame() && m.plain->IsConnected() && m.ours->Lines() == nLines &&
                        int(m.plain->Lines().size()) == nLines) ||
                       looping();
            });
            if (!bBack || looping() || !m.Settle(looping)) {
                ADD_FAILURE() << "the game does not go on: " << m.plain->m_nConnections - nConnections
                              << " connections since the cut, our side " << LinkName(m.ours->m_Net.Link())
                              << ", our notice \"" << m.ours->m_strNotice << "\"";
                return;
            }
            EXPECT_LE(m.plain->m_nConnections, nConnections + 3) << "a loop of connections";
            EXPECT_NE(m.ours->m_strNotice, nettext::kConnectionLost) << "the notice of the lost connection stays up";
            // Until the plain peer plays, what the broken connection may have lost is told.
            if (m.plain->MayMove()) {
                EXPECT_EQ(m.ours->m_strNotice, nettext::kPlainPeerBack);
            }
            EXPECT_EQ(m.ours->Lines(), nLines) << "the move in flight was not applied once";
            m.ExpectNoRefusal();
            ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "after the comeback"));
            m.ExpectNoRefusal();
        }();
    }
}

// ---- 2. A program started again in a game with moves -------------------------------------------

TEST_P(PlainPeerGame, AProgramStartedAgainBeginsANewGameOnBothBoards)
{
    // Ours plays white.
    Match m(GetParam(), 0);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "before the restart"));
    if (GetParam() == Role::Server) {
        // The plain client is killed and started again: it connects and waits for the hello.
        m.ours->m_Net.SetGreetReturned(300ms);
        m.plain.reset();
        ASSERT_TRUE(m.Until([&] { return m.ours->m_strNotice == nettext::kConnectionLost; }));
        m.plain = std::make_unique<PlainPeer>(1, "Plain");
        m.plain->Join(m.nPort);
        ASSERT_TRUE(m.Until([&] { return m.plain->IsConnected(); }));
        // Greeted after a moment of silence (a couple of seconds at most; the deadline is
        // only a safety net).
        EXPECT_TRUE(m.Until([&] { return !m.plain->m_chat.empty(); }))
            << "the silent connection of a program started again is never greeted";
        EXPECT_EQ(m.plain->m_chat, (std::vector<std::string>{"Prog : Connected! Start to play..."}));
        ASSERT_TRUE(m.Until([&] { return m.ColoursSettled(); }));
        ASSERT_TRUE(m.Settle());
        EXPECT_NE(std::find(m.ours->m_messages.begin(), m.ours->m_messages.end(), nettext::kPeerStartedAgain),
                  m.ours->m_messages.end());
    } else {
        // Our client is killed and started again: the plain server listens again and greets
        // nobody; our client says its hello after a moment of silence.
        m.ours.reset();
        ASSERT_TRUE(m.Until([&] { return m.plain->m_nReadFailures == 1; }));
        m.ours = std::make_unique<NetTestHost>(0, "Prog");
        m.ours->m_Net.StartClient("127.0.0.1", m.nPort);
        ASSERT_TRUE(m.Until([&] { return m.ColoursSettled() && m.ours->m_Net.Link() == NetLink::Playing; }));
        ASSERT_TRUE(m.Settle());
        EXPECT_TRUE(m.ours->m_messages.empty()) << m.ours->m_messages.front();
        EXPECT_EQ(m.ours->m_nPlayerColor, 0);
        EXPECT_EQ(m.plain->m_nConnections, 2);  // the one that broke, and the new program's
    }
    EXPECT_EQ(m.ours->Lines(), 0);
    EXPECT_TRUE(m.plain->Lines().empty()) << "the plain peer's board goes on with the old game";
    if (GetParam() == Role::Server) {
        EXPECT_EQ(m.plain->m_nConnections, 1);
    }
    m.ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(4, "after the restart"));
}

// ---- 3. and 4. Our New Game crosses what the plain peer sent ---------------------------------

// Runs the crossing twice: with a peer that nothing is known of yet, and with one that has
// shown that it sends no numbers (its New Game came first). After the crossing the
// connection stays, nothing is refused and the game goes on from one position.
void CrossTwice(Role role, int nOurColour, const std::function<void(Match&)>& fnCross)
{
    for (bool bKnown : {false, true}) {
        SCOPED_TRACE(bKnown ? "the peer has shown that it sends no numbers" : "nothing known of the peer");
        [&] {
            Match m(role, nOurColour);
            ASSERT_NO_FATAL_FAILURE(m.HandShake());
            if (bKnown) {
                m.plain->NewGame();
                ASSERT_TRUE(m.Settle());
            }
            ASSERT_NO_FATAL_FAILURE(fnCross(m));
            ASSERT_TRUE(m.Settle());
            m.ExpectNoRefusal();
            EXPECT_EQ(m.plain->m_nConnections, 1) << "the connection was closed";
            ASSERT_NO_FATAL_FAILURE(m.PlayOn(4, "after the crossing"));
            m.ExpectNoRefusal();
        }();
    }
}

TEST_P(PlainPeerGame, OurNewGameCrossingTheReplyOfABlackPeerDropsTheReply)
{
    // Ours plays white.
    CrossTwice(GetParam(), 0, [](Match& m) {
        m.ours->Play("C3", "D4");
        ASSERT_TRUE(m.Until([&] { return m.plain->Lines().size() == 1; }));
        ASSERT_TRUE(m.plain->Play("F6", "E5"));  // the reply is on its way ...
        m.ours->NewGame();                       // ... when our New Game goes out
        ASSERT_TRUE(m.Settle());
        EXPECT_TRUE(m.ours->m_messages.empty()) << m.ours->m_messages.front();
        EXPECT_EQ(m.ours->Lines(), 0) << "the reply was taken into the new game";
    });
}

TEST_P(PlainPeerGame, OurNewGameCrossingAMoveLegalInBothGamesLeavesOneGame)
{
    // Ours plays black; the plain peer white.
    CrossTwice(GetParam(), 1, [](Match& m) {
        ASSERT_TRUE(m.plain->Play("C3", "B4"));
        ASSERT_TRUE(m.Until([&] { return m.ours->Lines() == 1; }));
        m.ours->Play("F6", "G5");
        ASSERT_TRUE(m.Until([&] { return m.plain->Lines().size() == 2; }));
        // G3 - F4 is legal here and in a new game.
        ASSERT_TRUE(m.plain->Play("G3", "F4"));
        m.ours->NewGame();
    });
}

// A move that the plain peer writes into a connection whose other end has gone: its send
// succeeds and the bytes are lost (the plain server never sends a move again; the plain
// client sends again only a package whose send failed). The game must not stop with both
// sides waiting and nobody told.
TEST_P(PlainPeerGame, AMoveWrittenIntoAConnectionThatHasEndedIsNotLostWithoutAWord)
{
    // The plain peer plays white.
    Match m(GetParam(), 1);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the cut"));
    const int nConnections = m.plain->m_nConnections;
    ASSERT_NO_FATAL_FAILURE(ShutDown(OurConnectionFd(*m.ours)));
    ASSERT_TRUE(m.plain->Play(m.plain->LegalMoves().front()));  // before it has read the end
    EXPECT_EQ(m.plain->m_nSendFailures, 0);
    ASSERT_TRUE(m.Settle([&] { return m.plain->m_nConnections > nConnections + 6; }))
        << "never settles: " << m.plain->m_nConnections - nConnections << " connections since the cut";
    const bool bWhole = Diagram(m.ours->Figures()) == Diagram(m.plain->Figures()) &&
                        m.OursMayMove() != m.plain->MayMove();
    const bool bTold = !m.ours->m_strNotice.empty() || !m.plain->m_messages.empty() ||
                       std::count_if(m.ours->m_messages.begin(), m.ours->m_messages.end(),
                                     [](const std::string& s) { return s != nettext::kConnectionLost; }) > 0;
    EXPECT_TRUE(bWhole || bTold) << "both wait for ever and nobody is told: ours" << Diagram(m.ours->Figures())
                                 << "the plain peer's" << Diagram(m.plain->Figures());
}

// ---- 5. The hand-shake begins a new game on both boards ----------------------------------------

TEST_P(PlainPeerGame, TheHandShakeBeginsANewGameOnThePlainBoardToo)
{
    Match m(GetParam(), 0);
    // Both played at their own boards before connecting.
    ASSERT_TRUE(m.plain->Play("C3", "D4"));
    ASSERT_TRUE(m.plain->Play("F6", "E5"));
    m.ours->Play("A3", "B4");
    ASSERT_EQ(m.plain->Lines().size(), 2u);
    ASSERT_EQ(m.ours->Lines(), 1);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    const PlainPeer fresh;
    EXPECT_EQ(Diagram(m.plain->Figures()), Diagram(fresh.Figures())) << "the plain peer plays on from its old position";
    EXPECT_TRUE(m.plain->Lines().empty());
    EXPECT_EQ(m.ours->Lines(), 0);
    m.ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "after the hand-shake"));
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainPeerGame, testing::Values(Role::Server, Role::Client), RoleName);

// ---- 6. Game numbers from a peer of our own kind -----------------------------------------------

class PlainGameNumbers : public testing::TestWithParam<Role>
{
};

std::vector<uint8_t> Mark(uint32_t nGame)
{
    return WireBytes(PKG_GAME, "", {uint8_t(nGame), uint8_t(nGame >> 8), uint8_t(nGame >> 16), uint8_t(nGame >> 24)});
}

size_t CountOf(const RawPeer& peer, uint8_t nType)
{
    size_t n = 0;
    for (const RawPkg& p : peer.m_got)
        n += p.nType == nType ? 1 : 0;
    return n;
}

// The new game that a program of our kind sends within its hand-shake.
const std::vector<uint8_t> kHandShakeNewGame = WireBytes(PKG_NEWGAME, "", {0, 0, 0, 0});

TEST_P(PlainGameNumbers, OnlyTheCurrentGameAndTheNextAreTaken)
{
    struct Case
    {
        const char* pszName;
        bool bOurNewGame;  // ours begins game 1 first, and the peer answers with 1
        std::vector<std::vector<uint8_t>> packages;
        bool bRefused;
        uint32_t nGame;  // ours afterwards, when taken
        int nLines;      // ours afterwards, when taken
    };
    const std::vector<Case> cases{
        {"4294967295 at game 0", false, {Mark(0xFFFFFFFFu), WireBytes(PKG_NEWGAME)}, true, 0, 0},
        {"back to 0 after our new game was answered", true, {Mark(0), WireMove(2, 2, 3, 3)}, true, 0, 0},
        {"the next one at game 0", false, {WireMove(2, 2, 3, 3), Mark(1), WireBytes(PKG_NEWGAME)}, false, 1, 0},
        {"the current one after our new game was answered", true, {WireMove(2, 2, 3, 3)}, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        [&] {
            // Ours plays black; the peer, of our own kind (the hand-shake's new game, with zeros
            // in its move bytes, before its hello or its colour), white.
            NetTestHost ours(GetParam() == Role::Server ? 1 : 0, "Prog");
            RawPeer peer;
            const auto until = [&](const std::function<bool()>& cond) {
                return PollUntil([&] { ours.m_Net.Poll(), peer.Pump(); }, cond);
            };
            const std::string strHello = std::string("Peer") + kHelloTail;
            if (GetParam() == Role::Server) {
                ASSERT_TRUE(ours.m_Net.StartServer("127.0.0.1", 0));
                ASSERT_TRUE(peer.Connect(ours.m_Net.Session().ListenPort()));
                ASSERT_TRUE(until([&] { return peer.Got(PKG_HELLO); }));
                ASSERT_TRUE(peer.Send(kHandShakeNewGame));
                ASSERT_TRUE(peer.Send(WireBytes(PKG_HELLO, strHello)));
                ASSERT_TRUE(until([&] { return peer.Got(PKG_COLOR) && ours.m_bNetGame; }));
            } else {
                const uint16_t nPort = peer.Listen();
                ours.m_Net.StartClient("127.0.0.1", nPort);
                ASSERT_TRUE(until([&] { return peer.m_nAccepted == 1 || peer.AcceptWaiting(); }));
                ASSERT_TRUE(peer.Send(WireBytes(PKG_HELLO, strHello)));
                ASSERT_TRUE(until([&] { return peer.Got(PKG_HELLO); }));
                ASSERT_TRUE(peer.Send(kHandShakeNewGame));
                ASSERT_TRUE(peer.Send(WireBytes(PKG_COLOR, "WHITE")));
                ASSERT_TRUE(until([&] { return ours.m_bNetGame && !ours.m_views.empty(); }));
            }
            if (c.bOurNewGame) {
                const size_t nNewGames = CountOf(peer, PKG_NEWGAME);
                ours.NewGame();
                ASSERT_TRUE(until([&] { return CountOf(peer, PKG_NEWGAME) > nNewGames; }));
                ASSERT_TRUE(peer.Send(Mark(1)));
            }
            for (const auto& bytes : c.packages)
                ASSERT_TRUE(peer.Send(bytes));
            if (c.bRefused) {
                EXPECT_TRUE(until([&] { return !ours.m_messages.empty() && peer.m_bEnded; }))
                    << "taken without a word";
                EXPECT_EQ(ours.m_bNetGame, 0);
                EXPECT_FALSE(ours.m_Net.HasConnection());
                return;
            }
            EXPECT_TRUE(until([&] { return ours.m_Net.GameNumber() == c.nGame && ours.Lines() == c.nLines; }));
            // Everything read and handled, then look again.
            ASSERT_TRUE(until([&] {
                for (int fd : ours.m_Net.Session().Fds()) {
                    if (Readable(fd))
                        return false;
                }
                return !ours.m_Net.HoldsEvents();
            }));
            EXPECT_EQ(ours.m_Net.GameNumber(), c.nGame);
            EXPECT_EQ(ours.Lines(), c.nLines);
            EXPECT_TRUE(ours.m_messages.empty()) << ours.m_messages.front();
            EXPECT_EQ(ours.m_bNetGame, 1);
            EXPECT_FALSE(peer.m_bEnded);
        }();
    }
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainGameNumbers, testing::Values(Role::Server, Role::Client), RoleName);

} // namespace
