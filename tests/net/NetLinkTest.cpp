// The table that moves a side's connection state: every state with a connection answers
// every package and the loss of its connection on purpose, a connection that owes its
// hand-shake is timed out, and no state has two answers to one input.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "net/NetLink.h"

namespace {

TEST(NetLink, EveryConnectedStateAnswersEveryInputOnceAndNoHandShakeWaitsForever)
{
    size_t nRows = 0;
    const NetTransition* rows = Transitions(nRows);
    std::set<std::pair<NetLink, NetInput>> seen;
    for (size_t i = 0; i < nRows; ++i) {
        EXPECT_TRUE(seen.insert({rows[i].from, rows[i].input}).second)
            << LinkName(rows[i].from) << " + " << InputName(rows[i].input) << " twice";
    }
    const NetInput packages[] = {NetInput::Hello,    NetInput::HandShakeNewGame, NetInput::ColourSame,
                                 NetInput::ColourOther, NetInput::Move,         NetInput::NewGame,
                                 NetInput::GameMark, NetInput::Chat,            NetInput::Close,
                                 NetInput::Lost,     NetInput::Garbage};
    for (NetLink link : {NetLink::Greeted, NetLink::GreetedHello, NetLink::Hosting, NetLink::Returned, NetLink::ReturnedPlain,
                         NetLink::ReturnedGreeted, NetLink::ReturnedPlainGreeted, NetLink::ReturnedPlainHello,
                         NetLink::Joining,
                         NetLink::HelloSent, NetLink::Restarting, NetLink::Playing}) {
        for (NetInput input : packages)
            EXPECT_NE(FindTransition(link, input), nullptr) << LinkName(link) << " + " << InputName(input);
        if (OwesHandShake(link)) {
            EXPECT_NE(FindTransition(link, NetInput::Silence), nullptr) << LinkName(link);
        }
    }
    // A refusal or the peer's close always ends everything.
    for (size_t i = 0; i < nRows; ++i) {
        if (rows[i].action == NetAction::RefuseColour || rows[i].action == NetAction::RefuseGarbage ||
            rows[i].action == NetAction::ClosedByPeer) {
            EXPECT_EQ(rows[i].to, NetLink::Off) << LinkName(rows[i].from) << " + " << InputName(rows[i].input);
        }
    }
}

const NetLink kStates[] = {NetLink::Off,        NetLink::Listening,     NetLink::Greeted,    NetLink::GreetedHello,
                           NetLink::Hosting,    NetLink::PeerAway,      NetLink::Returned,
                           NetLink::ReturnedPlain, NetLink::ReturnedGreeted, NetLink::ReturnedPlainGreeted,
                           NetLink::ReturnedPlainHello,
                           NetLink::Connecting,
                           NetLink::Joining,    NetLink::HelloSent,     NetLink::Rejoining,
                           NetLink::Restarting, NetLink::Playing};

TEST(NetLink, TheUsersCommandsAreAnsweredInEveryStateByTheTable)
{
    for (NetLink link : kStates) {
        SCOPED_TRACE(LinkName(link));
        const struct
        {
            NetInput input;
            NetLink to;
        } commands[] = {{NetInput::Listen, NetLink::Listening},
                        {NetInput::Connect, NetLink::Connecting},
                        {NetInput::Drop, NetLink::Off},
                        {NetInput::Release, NetLink::Off}};
        for (const auto& c : commands) {
            const NetTransition* t = FindTransition(link, c.input);
            ASSERT_NE(t, nullptr) << InputName(c.input);
            EXPECT_EQ(t->to, c.to) << InputName(c.input);
        }
        // Closing with a word to the peer is for a game; before it nothing is closed.
        const NetTransition* quit = FindTransition(link, NetInput::Quit);
        EXPECT_EQ(quit != nullptr, IsGameLink(link));
        if (quit) {
            EXPECT_EQ(quit->to, NetLink::Off);
        }
    }
}

TEST(NetLink, WhoeverOwesTheServerItsHandShakeCostsOnlyItsOwnConnection)
{
    size_t nRows = 0;
    const NetTransition* rows = Transitions(nRows);
    for (size_t i = 0; i < nRows; ++i) {
        if (rows[i].from != NetLink::Greeted)
            continue;
        SCOPED_TRACE(InputName(rows[i].input));
        if (rows[i].input == NetInput::Hello) {
            EXPECT_EQ(rows[i].to, NetLink::Hosting);
        } else {
            EXPECT_TRUE(rows[i].to == NetLink::Greeted || rows[i].to == NetLink::Listening) << LinkName(rows[i].to);
        }
    }
}

// A connection that comes back from the peer's address during a game is the peer, a program
// started again (a new game with it), or costs only itself: the game goes on waiting. Only
// the peer's own close ends the game, and a silent one is greeted.
TEST(NetLink, AConnectionThatCameBackIsThePeerOrCostsOnlyItself)
{
    size_t nRows = 0;
    const NetTransition* rows = Transitions(nRows);
    for (size_t i = 0; i < nRows; ++i) {
        const NetLink from = rows[i].from;
        if (!WaitsForPeer(from) || from == NetLink::PeerAway)
            continue;
        const NetInput input = rows[i].input;
        if (input == NetInput::Quit)
            continue;
        SCOPED_TRACE(std::string(LinkName(from)) + " + " + InputName(input));
        if (rows[i].to == NetLink::Off) {
            EXPECT_TRUE((from == NetLink::ReturnedPlain || from == NetLink::ReturnedPlainGreeted ||
                         from == NetLink::ReturnedPlainHello) &&
                        input == NetInput::Close);
        } else {
            EXPECT_TRUE(IsGameLink(rows[i].to)) << LinkName(rows[i].to);
        }
        if (input == NetInput::Hello) {
            EXPECT_EQ(rows[i].to, NetLink::Hosting);
        }
    }
    // The plain peer's first package is the peer back, also when it comes after the greeting.
    for (NetLink link : {NetLink::ReturnedPlain, NetLink::ReturnedPlainGreeted}) {
        for (NetInput input : {NetInput::Move, NetInput::NewGame, NetInput::Chat}) {
            const NetTransition* t = FindTransition(link, input);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->action, NetAction::PeerBack);
            EXPECT_EQ(t->to, NetLink::Hosting);
        }
    }
    const struct
    {
        NetLink from, to;
    } greetings[] = {{NetLink::Returned, NetLink::ReturnedGreeted},
                     {NetLink::ReturnedPlain, NetLink::ReturnedPlainGreeted}};
    for (const auto& g : greetings) {
        const NetTransition* t = FindTransition(g.from, NetInput::GreetDue);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->to, g.to);
    }
}

} // namespace
