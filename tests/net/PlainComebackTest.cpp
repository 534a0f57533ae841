// Our program against a peer that keeps to the plain packages alone (PlainPeer), where a
// broken connection or a crossing leaves the two boards apart unless our program acts: our
// New Game swallowed by a break, the plain user's New Game while no connection stands, an
// old pending package after a new hand-shake, a comeback package that comes after the
// greeting, a plain move between our New Game and the hello behind it, and what the notices
// say meanwhile.
//
// Everywhere: at a settling point both boards hold one game, or our program shows now that
// they may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "PlainMatch.h"

namespace {

using namespace std::chrono_literals;

class PlainComeback : public testing::TestWithParam<Role>
{
};

bool Says(const std::vector<std::string>& texts, const char* pszText)
{
    return std::find(texts.begin(), texts.end(), pszText) != texts.end();
}

// Our New Game on our turn goes out alone; a reset swallows it before the plain program
// reads it. When the peer is back it goes again, with the hello that shows where it begins.
TEST_P(PlainComeback, OurNewGameSwallowedByABreakGoesAgain)
{
    Match m(GetParam(), 0);  // ours plays white
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the new game"));
    ASSERT_TRUE(m.OursMayMove());
    m.ours->NewGame();
    const int fd = m.plain->ConnectionFd();
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return Readable(fd); }));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(fd));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.HasConnection() && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    EXPECT_TRUE(m.plain->Lines().empty()) << "the plain board goes on with the game replaced";
    m.ExpectOneGame("after the comeback");
    EXPECT_EQ(m.ours->m_strNotice, "") << "both hold the new game, and the notice says otherwise";
    m.ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "after the comeback"));
}

// The plain server's user chooses New Game while no connection stands: nothing is sent, and
// nothing on the wire shows it afterwards. Our program cannot know; it says so until a new
// game has begun on both, and a move that happens to fit does not take the word back.
TEST(PlainComebackAsClient, ThePlainUsersNewGameWhileNoConnectionStandsIsNeverHidden)
{
    Match m(Role::Client, 1);  // ours plays black, the plain server white
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the break"));  // our move waits for its answer
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(PollUntil([&] { m.plain->Poll(); }, [&] { return m.plain->m_nReadFailures == 1; }));
    m.plain->NewGame();  // listening, no connection: nothing goes out
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.HasConnection() && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    // The boards differ (the plain board holds the new game, ours the two moves), and our
    // program says that they may.
    EXPECT_TRUE(m.plain->Lines().empty()) << "the plain server's New Game was undone";
    EXPECT_EQ(m.ours->Lines(), 2) << "our board took the plain server's New Game without a package";
    EXPECT_EQ(m.ours->m_strNotice, nettext::kPlainPeerBack) << "the boards differ, and no notice says so";
    // The plain server opens its new game with a move that fits our board too.
    ASSERT_TRUE(m.plain->Play("C3", "D4"));
    ASSERT_TRUE(m.Settle());
    EXPECT_EQ(m.ours->Lines(), 3);
    EXPECT_NE(Diagram(m.ours->Figures()), Diagram(m.plain->Figures()));
    EXPECT_EQ(m.ours->m_strNotice, nettext::kPlainPeerBack) << "the notice went because a move fitted";
    // New Game begins one game on both, and the notice goes.
    m.ours->NewGame();
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after our new game");
    EXPECT_EQ(m.ours->m_strNotice, "");
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "after our new game"));
}

// A plain client whose send once failed sends that package first on every connection, for
// ever, also to our program started again (before the hand-shake). It is played once.
TEST(PlainComebackAsServer, AnOldPendingPackageIsNotPlayedAfterANewHandShake)
{
    Match m(Role::Server, 0);  // ours plays white
    m.plain->m_fnAnswer = [](const std::string&, const std::string&) { return true; };
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(1, "before the failed send"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(m.plain->Play(m.plain->LegalMoves().front()));  // its send fails: pending for ever
    ASSERT_EQ(m.plain->m_nSendFailures, 1);
    ASSERT_TRUE(m.Until([&] { return m.ours->Lines() == 2; }));
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after the pending move was played");

    // Our program is started again on the same port.
    m.ours.reset();
    m.ours = std::make_unique<NetTestHost>(0, "Prog");
    ASSERT_TRUE(m.ours->m_Net.StartServer("127.0.0.1", m.nPort));
    ASSERT_TRUE(m.Until([&] { return m.ColoursSettled() && m.ours->m_Net.Link() == NetLink::Hosting; }));
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after the new hand-shake");
    EXPECT_EQ(m.ours->Lines(), 0);
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "after the new hand-shake"));

    // A blip: the old package comes first again.
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    EXPECT_EQ(m.ours->Lines(), 2) << "the old pending move was played again";
    m.ExpectOneGame("after the blip");
    m.ExpectNoRefusal();
}

// A plain client comes back, and its first package comes after the greeting (a segment sent
// again late): the peer is back, its hello answers the greeting, the game goes on.
TEST(PlainComebackAsServer, AComebackWhosePackageComesAfterTheGreetingIsNoRestart)
{
    Match m(Role::Server, 0);
    m.ours->m_Net.SetGreetReturned(100ms);
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the break"));
    ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
    ASSERT_TRUE(PollUntil([&] { m.plain->Poll(); }, [&] { return m.plain->Dialing(); }));
    // Its connect is taken by the system; the plain program itself is held back.
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); },
                          [&] { return m.ours->m_Net.Link() == NetLink::ReturnedPlainGreeted; }));
    ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
    ASSERT_TRUE(m.Settle());
    // It answered the greeting with its hello; no colour comes, as none is owed, and its
    // user plays on (the tests' model waits for a colour after every hello until told).
    EXPECT_TRUE(m.plain->AwaitsColour());
    m.plain->StopAwaitingColour();
    EXPECT_FALSE(Says(m.ours->m_messages, nettext::kPeerStartedAgain));
    EXPECT_NE(m.ours->m_strNotice, nettext::kPeerStartedAgain);
    EXPECT_EQ(m.ours->Lines(), 2) << "the game was thrown away";
    m.ExpectOneGame("after the late comeback");
    m.ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "after the late comeback"));
}

// Our New Game on the plain peer's turn goes out with a hello behind it. A plain program
// playing white that moves before it reads the hello has its move dropped as one of the
// game replaced: our program begins once more, so both hold the opening again.
TEST_P(PlainComeback, APlainOpeningMoveBetweenOurNewGameAndItsHelloBeginsOnceMore)
{
    Match m(GetParam(), 1);  // ours plays black, the plain peer white
    ASSERT_NO_FATAL_FAILURE(m.HandShake());
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "before the new game"));
    ASSERT_TRUE(m.plain->MayMove());
    m.ours->NewGame();
    const int fd = m.plain->ConnectionFd();
    ASSERT_TRUE(PollUntil([&] { m.ours->m_Net.Poll(); }, [&] { return Readable(fd); }));
    const size_t nHandled = m.plain->m_handled.size();
    ASSERT_TRUE(PollUntil([&] { m.plain->PollOne(); }, [&] { return m.plain->m_handled.size() > nHandled; }));
    ASSERT_EQ(m.plain->m_handled.back().nType, PKG_NEWGAME);
    ASSERT_TRUE(m.plain->Play("C3", "D4"));  // before it reads the hello
    ASSERT_TRUE(m.Settle());
    m.ExpectOneGame("after the crossing");
    EXPECT_EQ(m.ours->Lines(), 0);
    EXPECT_EQ(m.ours->m_strNotice, "");
    m.ExpectNoRefusal();
    ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "after the crossing"));
}

// The notices say what is true when they show: none after a comeback that can have lost
// nothing, none after a comeback that brought the peer's New Game (both begin it), and a
// comeback's chat line is shown once however often it comes again.
TEST(PlainComebackAsServer, NoticesSayWhatIsTrueAndAPendingLineShowsOnce)
{
    {
        SCOPED_TRACE("nothing played yet, ours to move");
        Match m(Role::Server, 0);
        ASSERT_NO_FATAL_FAILURE(m.HandShake());
        ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
        ASSERT_TRUE(m.Until([&] { return m.ours->m_Net.Link() == NetLink::Hosting && m.plain->IsConnected(); }));
        ASSERT_TRUE(m.Settle());
        EXPECT_EQ(m.ours->m_strNotice, "");
        m.ExpectOneGame("after the comeback");
    }
    {
        SCOPED_TRACE("the peer's New Game is its comeback package");
        Match m(Role::Server, 0);
        ASSERT_NO_FATAL_FAILURE(m.HandShake());
        ASSERT_NO_FATAL_FAILURE(m.PlayOn(3, "before the break"));
        ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
        m.plain->NewGame();  // its send fails: it comes back with it
        ASSERT_EQ(m.plain->m_nSendFailures, 1);
        ASSERT_TRUE(m.Until([&] { return m.ours->Lines() == 0 && m.plain->IsConnected(); }));
        ASSERT_TRUE(m.Settle());
        m.ExpectOneGame("after the comeback");
        EXPECT_EQ(m.ours->m_strNotice, "");
        ASSERT_NO_FATAL_FAILURE(m.PlayOn(2, "after the comeback"));
    }
    {
        SCOPED_TRACE("a chat line whose send failed");
        Match m(Role::Server, 0);
        ASSERT_NO_FATAL_FAILURE(m.HandShake());
        ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
        m.plain->Chat("are you there?");
        ASSERT_EQ(m.plain->m_nSendFailures, 1);
        const std::string strLine = "Plain : are you there?";
        ASSERT_TRUE(m.Until([&] { return Says(m.ours->m_chat, strLine.c_str()); }));
        for (int i = 0; i < 2; ++i) {
            const int nConnections = m.plain->m_nConnections;
            ASSERT_NO_FATAL_FAILURE(ResetUnderneath(m.plain->ConnectionFd()));
            ASSERT_TRUE(m.Until([&] { return m.plain->m_nConnections > nConnections && m.plain->IsConnected(); }));
            ASSERT_TRUE(m.Settle());
        }
        EXPECT_EQ(std::count(m.ours->m_chat.begin(), m.ours->m_chat.end(), strLine), 1);
        m.ExpectOneGame("after the comebacks");
    }
}

INSTANTIATE_TEST_SUITE_P(Plain, PlainComeback, testing::Values(Role::Server, Role::Client), RoleName);

} // namespace
