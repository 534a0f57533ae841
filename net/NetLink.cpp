#include "net/NetLink.h"

#include <iterator>

namespace {

using L = NetLink;
using I = NetInput;
using A = NetAction;

// Chat lines are shown wherever a connection stands; a move or a new game counts only in
// a game whose hand-shake completed. Inputs missing here change nothing.
constexpr NetTransition kTable[] = {
    // ---- server ----
    {L::Listening, I::Accepted, A::Greet, L::Greeted},
    {L::Greeted, I::Accepted, A::Greet, L::Greeted},  // a newer connection replaces it
    {L::Greeted, I::Hello, A::SettleServer, L::Hosting},
    {L::Greeted, I::ColourSame, A::RefuseColour, L::Off},
    {L::Greeted, I::ColourOther, A::RefuseColour, L::Off},
    {L::Greeted, I::Move, A::Ignore, L::Greeted},
    {L::Greeted, I::NewGame, A::Ignore, L::Greeted},
    {L::Greeted, I::Chat, A::ShowLine, L::Greeted},
    {L::Greeted, I::Close, A::DropCurrent, L::Listening},
    {L::Greeted, I::Silence, A::DropCurrent, L::Listening},
    {L::Greeted, I::Lost, A::ForgetPeer, L::Listening},
    {L::Hosting, I::Accepted, A::Resume, L::Hosting},  // from the peer's address only
    {L::Hosting, I::Hello, A::RestartServer, L::Hosting},
    {L::Hosting, I::ColourSame, A::RefuseColour, L::Off},
    {L::Hosting, I::ColourOther, A::RefuseColour, L::Off},
    {L::Hosting, I::Move, A::PlayMove, L::Hosting},
    {L::Hosting, I::NewGame, A::PeersNewGame, L::Hosting},
    {L::Hosting, I::Chat, A::ShowLine, L::Hosting},
    {L::Hosting, I::Close, A::ClosedByPeer, L::Off},
    {L::Hosting, I::Lost, A::PeerLost, L::PeerAway},
    {L::PeerAway, I::Accepted, A::Resume, L::Hosting},
    // ---- client ----
    {L::Connecting, I::Connected, A::Joined, L::Joining},
    {L::Connecting, I::ConnectFailed, A::AskJoinAgain, L::Connecting},
    {L::Joining, I::Hello, A::AnswerHello, L::HelloSent},
    {L::Joining, I::HelloDue, A::SendOwnHello, L::HelloSent},
    {L::Joining, I::ColourSame, A::RefuseColour, L::Off},
    {L::Joining, I::ColourOther, A::RefuseColour, L::Off},
    {L::Joining, I::Move, A::Ignore, L::Joining},
    {L::Joining, I::NewGame, A::Ignore, L::Joining},
    {L::Joining, I::Chat, A::ShowLine, L::Joining},
    {L::Joining, I::Close, A::ClosedByPeer, L::Off},
    {L::Joining, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::Joining, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::HelloSent, I::Hello, A::ShowHello, L::HelloSent},
    {L::HelloSent, I::ColourSame, A::TakeColour, L::Playing},
    {L::HelloSent, I::ColourOther, A::TakeColour, L::Playing},
    {L::HelloSent, I::Move, A::Ignore, L::HelloSent},
    {L::HelloSent, I::NewGame, A::Ignore, L::HelloSent},
    {L::HelloSent, I::Chat, A::ShowLine, L::HelloSent},
    {L::HelloSent, I::Close, A::ClosedByPeer, L::Off},
    {L::HelloSent, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::HelloSent, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::Rejoining, I::Connected, A::Ignore, L::Playing},  // the game goes on as it was
    {L::Rejoining, I::ConnectFailed, A::AskRejoin, L::Rejoining},
    {L::Restarting, I::Hello, A::ShowHello, L::Restarting},
    {L::Restarting, I::ColourSame, A::TakeColour, L::Playing},
    {L::Restarting, I::ColourOther, A::TakeColour, L::Playing},
    {L::Restarting, I::Move, A::Ignore, L::Restarting},
    {L::Restarting, I::NewGame, A::Ignore, L::Restarting},
    {L::Restarting, I::Chat, A::ShowLine, L::Restarting},
    {L::Restarting, I::Close, A::ClosedByPeer, L::Off},
    {L::Restarting, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::Restarting, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::Playing, I::Hello, A::RestartClient, L::Restarting},
    {L::Playing, I::ColourSame, A::Ignore, L::Playing},  // a repeat of the settled colour
    {L::Playing, I::ColourOther, A::RefuseColour, L::Off},
    {L::Playing, I::Move, A::PlayMove, L::Playing},
    {L::Playing, I::NewGame, A::PeersNewGame, L::Playing},
    {L::Playing, I::Chat, A::ShowLine, L::Playing},
    {L::Playing, I::Close, A::ClosedByPeer, L::Off},
    {L::Playing, I::Lost, A::ComeBack, L::Rejoining},
};

} // namespace

bool IsGameLink(NetLink link)
{
    return link == L::Hosting || link == L::PeerAway || link == L::Playing || link == L::Rejoining ||
           link == L::Restarting;
}

bool OwesHandShake(NetLink link)
{
    return link == L::Greeted || link == L::Joining || link == L::HelloSent || link == L::Restarting;
}

const NetTransition* FindTransition(NetLink from, NetInput input)
{
    for (const NetTransition& t : kTable) {
        if (t.from == from && t.input == input)
            return &t;
    }
    return nullptr;
}

const NetTransition* Transitions(size_t& nCount)
{
    nCount = std::size(kTable);
    return kTable;
}

const char* LinkName(NetLink link)
{
    switch (link) {
    case L::Off: return "Off";
    case L::Listening: return "Listening";
    case L::Greeted: return "Greeted";
    case L::Hosting: return "Hosting";
    case L::PeerAway: return "PeerAway";
    case L::Connecting: return "Connecting";
    case L::Joining: return "Joining";
    case L::HelloSent: return "HelloSent";
    case L::Rejoining: return "Rejoining";
    case L::Restarting: return "Restarting";
    case L::Playing: return "Playing";
    }
    return "?";
}

const char* InputName(NetInput input)
{
    switch (input) {
    case I::Accepted: return "Accepted";
    case I::Connected: return "Connected";
    case I::ConnectFailed: return "ConnectFailed";
    case I::Lost: return "Lost";
    case I::HelloDue: return "HelloDue";
    case I::Silence: return "Silence";
    case I::Hello: return "Hello";
    case I::ColourSame: return "ColourSame";
    case I::ColourOther: return "ColourOther";
    case I::Move: return "Move";
    case I::NewGame: return "NewGame";
    case I::Chat: return "Chat";
    case I::Close: return "Close";
    }
    return "?";
}
