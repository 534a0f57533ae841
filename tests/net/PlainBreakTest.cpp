// Our program against a peer that keeps to the plain packages alone (PlainPeer), with the
// connection broken at the hardest moments: inside the hand-shake, behind a client started
// again before it read the greeting, behind a comeback that came late, after a fresh
// hand-shake that followed a pending package, and as our client connects again by itself.
//
// Everywhere: at a settling point both boards hold one game with one side to move, or our
// program shows now that they may differ; after the New Game that the notice advises they
// hold one game.
#include <gtest/gtest.h>

#include <chrono>

#include "PlainMatch.h"

namespace {

using namespace std::chrono_literals;

bool Yes(const std::string&, const std::string&)
{
    return true;
}

void PlayFirst(NetTestHost& h)
{
    const auto moves = h.LegalMoves();
    ASSERT_FALSE(moves.empty());
    h.Click(moves[0][0], moves[0][1]);
    h.Click(moves[0][2], moves[0][3]);
}

// Our server reads the plain client's hello and answers with the hand-shake's new game and
// its colour; the client's connection is reset before it reads them, so it keeps the colour
// it had (white, as ours). It comes back with its no-move package: the colour goes again
// with the game, also behind our opening move.
TEST(PlainBreakAsServer, TheHandShakesColourLostInABreakGoesAgain)
{
    for (bool bOursMoved : {false, true}) {
        SCOPED_TRACE(bOursMoved ? "our opening move went too" : "nothing played");
        Match m(Role::Server, 0);
        ASSERT_NO_FATAL_FAILURE(m.Open());
        ASSERT_TRUE(m.Until([&] { return m.plain->IsNetGame(); })) << "the plain client did not answer the greeting";
        ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return m.ours->m_Net.Link() == NetLink::Hosting; }));
        if (bOursMoved) {
            ASSERT_NO_FATAL_FAILURE(PlayFirst(*m.ours));
        }
        ASSERT_EQ(m.plain->Colour(), 0) << "the plain client read the colour";
        ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
        ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
        ASSERT_TRUE(m.Settle());
        EXPECT_EQ(m.plain->Colour(), 1);
        EXPECT_EQ(m.ours->Lines(), bOursMoved ? 1 : 0) << "our move was thrown away";
        m.ExpectOneGameGoesOn("after the comeback");
    }
}

// The plain client is started again during a game and its connection is reset before it
// reads our greeting: it comes back with its no-move package and the colour it starts with,
// and is taken for the peer back. The notice says the boards may differ; the New Game it
// advises goes with our colour, and then both hold one game with one side to move.
TEST(PlainBreakAsServer, AClientStartedAgainAndCutBeforeTheGreetingEndsInOneGame)
{
    Match m(Role::Server, 1);  // ours black: the plain client white, as it starts
    m.ours->m_Net.SetGreetReturned(100ms);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "before the restart"));
    m.plain = std::make_unique<PlainPeer>(1, "Plain");  // the old program dies; the new one plays black
    m.plain->m_fnAnswer = Yes;
    ASSERT_TRUE(m.plain->Join(m.nPort));
    ASSERT_TRUE(m.Until([&] { return m.plain->IsConnected(); }));
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); },
                          [&] { return m.ours->m_Net.Link() == NetLink::ReturnedPlainGreeted; }));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    // The new program's board holds the opening; ours the game it had.
    EXPECT_NE(m.ours->Lines(), 0);
    EXPECT_TRUE(m.plain->Lines().empty());
    EXPECT_EQ(m.ours->m_strNotice, nettext::kPlainPeerBack) << "the boards differ, and no notice says so";
    m.ours->NewGame();
    ASSERT_TRUE(m.Settle());
    EXPECT_EQ(m.plain->Colour(), 0);
    m.ExpectOneGameGoesOn("after our new game");
}

// A plain client's comeback package came after the greeting; then the connection breaks
// again, and our user chooses New Game while the peer is away: it goes at the next comeback.
TEST(PlainBreakAsServer, OurNewGameAfterALateComebackBrokenAgainGoesAtTheNextComeback)
{
    Match m(Role::Server, 0);
    m.ours->m_Net.SetGreetReturned(100ms);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the breaks"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(PollUntil([&] { m.plain->Poll(); }, [&] { return m.plain->Dialing() || m.plain->IsConnected(); }));
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); },
                          [&] { return m.ours->m_Net.Link() == NetLink::ReturnedPlainGreeted; }));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting; }));
    ASSERT_TRUE(m.Settle());
    if (m.ours->m_strNotice.empty())
        m.ExpectOneGame("after the late comeback");
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return m.ours->m_Net.Link() == NetLink::PeerAway; }));
    m.ours->NewGame();
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after the next comeback");
    EXPECT_EQ(m.ours->Lines(), 0);
    EXPECT_EQ(m.ours->m_strNotice, "");
    m.ExpectNoRefusal();
}

// A plain client's move whose send failed is its pending package for ever. After Close
// Connection and a fresh connect (whose first package is the hello that answers our
// greeting) a new game begins; at the next blip the old move comes first again and is not
// played in the new game.
TEST(PlainBreakAsServer, AnOldPendingMoveIsNotPlayedAfterAFreshConnect)
{
    Match m(Role::Server, 0);
    m.plain->m_fnAnswer = Yes;
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(1, "before the failed send"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(OurConnectionFd(*m.ours)));
    ASSERT_TRUE(m.plain->Play(m.plain->LegalMoves().front()));
    ASSERT_EQ(m.plain->m_nSendFailures, 1);
    ASSERT_TRUE(m.Until([&] { return m.ours->Lines() == 2 && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    m.plain->Close();
    ASSERT_TRUE(m.Until([&] { return !m.ours->m_bNetGame; }));
    ASSERT_TRUE(m.ours->m_Net.StartServer("127.0.0.1", m.nPort));
    ASSERT_TRUE(m.plain->Join(m.nPort));
    ASSERT_TRUE(m.Until([&] { return m.ColoursSettled() && m.ours->m_Net.Link() == NetLink::Hosting; }));
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after the fresh connect");
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(1, "after the fresh connect"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    EXPECT_EQ(m.ours->Lines(), 1) << "the old pending move was played in the new game";
    m.ExpectOneGame("after the blip");
    EXPECT_EQ(m.ours->m_strNotice, "");
    m.ExpectNoRefusal();
}

// Our server's opening move; the plain client's connection breaks, it comes back with its
// no-move package and its user answers at once, before it reads anything. Our opening move
// stands on both boards afterwards: a comeback never throws a move of ours away.
TEST(PlainBreakAsServer, OurOpeningMoveOutlivesAComebackAnsweredAtOnce)
{
    Match m(Role::Server, 0);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(1, "the opening"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(PollUntil([&] { m.plain->Poll(); }, [&] { return m.plain->IsConnected(); }));
    ASSERT_TRUE(m.plain->Play(m.plain->LegalMoves().front()));
    ASSERT_TRUE(m.Settle());
    EXPECT_EQ(m.ours->Lines(), 1);
    m.ExpectOneGameGoesOn("after the comeback");
}

// Our client connects again by itself: the notice of the lost connection is up meanwhile,
// as in the server's role, and it goes once the boards are known to hold one game.
TEST(PlainBreakAsClient, TheLostConnectionShowsWhileOurClientConnectsAgain)
{
    for (int nPlies : {0, 2}) {
        SCOPED_TRACE(std::to_string(nPlies) + " plies before the break");
        Match m(Role::Client, 1);
        ASSERT_NO_FATAL_FAILURE(m.HandShake());
        ASSERT_NO_FATAL_FAILURE(m.PlayOn(nPlies, "before the break"));
        ASSERT_NO_FATAL_FAILURE(ResetUnderneath(OurConnectionFd(*m.ours)));
        const size_t nTold = m.ours->m_messages.size();
        ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return m.ours->m_messages.size() > nTold; }));
        EXPECT_EQ(m.ours->m_messages[nTold], nettext::kConnectionLost);
        ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Playing && m.plain->IsConnected(); }));
        ASSERT_TRUE(m.Settle());
        if (m.ours->m_strNotice.empty()) {
            m.ExpectOneGame("after the comeback");
        } else {
            EXPECT_EQ(m.ours->m_strNotice, nettext::kPlainPeerBack);
            m.ours->NewGame();
            ASSERT_TRUE(m.Settle());
        }
        m.ExpectOneGame("at the end");
        EXPECT_EQ(m.ours->m_strNotice, "");
        m.ExpectNoRefusal();
    }
}

} // namespace
