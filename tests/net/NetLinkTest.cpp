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
    const NetInput packages[] = {NetInput::Hello, NetInput::ColourSame, NetInput::ColourOther, NetInput::Move,
                                 NetInput::NewGame, NetInput::Chat, NetInput::Close, NetInput::Lost};
    for (NetLink link : {NetLink::Greeted, NetLink::Hosting, NetLink::Joining, NetLink::HelloSent,
                         NetLink::Restarting, NetLink::Playing}) {
        for (NetInput input : packages)
            EXPECT_NE(FindTransition(link, input), nullptr) << LinkName(link) << " + " << InputName(input);
        if (OwesHandShake(link)) {
            EXPECT_NE(FindTransition(link, NetInput::Silence), nullptr) << LinkName(link);
        }
    }
    // A refusal or the peer's close always ends everything.
    for (size_t i = 0; i < nRows; ++i) {
        if (rows[i].action == NetAction::RefuseColour || rows[i].action == NetAction::ClosedByPeer) {
            EXPECT_EQ(rows[i].to, NetLink::Off) << LinkName(rows[i].from) << " + " << InputName(rows[i].input);
        }
    }
}

} // namespace
