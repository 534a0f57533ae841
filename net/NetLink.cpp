#include "net/NetLink.h"

#include <iterator>

namespace {

using L = NetLink;
using I = NetInput;
using A = NetAction;

// Chat lines are shown wherever a connection stands; a move, a new game or a game's number
// counts only in a game whose hand-shake completed. Inputs missing here change nothing.
constexpr NetTransition kTable[] = {
    // ---- the user's commands, in every state (closing with a word to the peer: in a game) ----
    {L::Any, I::Listen, A::StartListening, L::Listening},  // Off when it cannot listen
    {L::Any, I::Connect, A::StartConnecting, L::Connecting},
    {L::Any, I::Drop, A::CloseAll, L::Off},
    {L::Any, I::Release, A::ReleaseAll, L::Off},
    // ---- server ----
    {L::Listening, I::Accepted, A::Greet, L::Greeted},
    {L::Greeted, I::Accepted, A::Greet, L::Greeted},  // a newer connection replaces it
    {L::Greeted, I::Hello, A::SettleOrHold, L::Hosting},  // GreetedHello when held
    {L::Greeted, I::HandShakeNewGame, A::NoteOurKind, L::Greeted},
    // Whoever has not answered the hello costs only its own connection.
    {L::Greeted, I::ColourSame, A::DropCurrent, L::Listening},
    {L::Greeted, I::ColourOther, A::DropCurrent, L::Listening},
    {L::Greeted, I::Garbage, A::ForgetPeer, L::Listening},
    {L::Greeted, I::Move, A::Ignore, L::Greeted},
    {L::Greeted, I::NewGame, A::Ignore, L::Greeted},
    {L::Greeted, I::GameMark, A::Ignore, L::Greeted},
    {L::Greeted, I::Chat, A::ShowLine, L::Greeted},
    {L::Greeted, I::Close, A::DropCurrent, L::Listening},
    {L::Greeted, I::Silence, A::DropCurrent, L::Listening},
    {L::Greeted, I::Lost, A::ForgetPeer, L::Listening},
    // A plain client that comes back with the hello whose send failed answers the greeting
    // with a second one; a fresh one says nothing more.
    {L::GreetedHello, I::Accepted, A::Greet, L::Greeted},
    {L::GreetedHello, I::Hello, A::SettleServer, L::Hosting},
    {L::GreetedHello, I::HandShakeNewGame, A::NoteOurKind, L::GreetedHello},
    {L::GreetedHello, I::ColourSame, A::DropCurrent, L::Listening},
    {L::GreetedHello, I::ColourOther, A::DropCurrent, L::Listening},
    {L::GreetedHello, I::Garbage, A::ForgetPeer, L::Listening},
    {L::GreetedHello, I::Move, A::Ignore, L::GreetedHello},
    {L::GreetedHello, I::NewGame, A::Ignore, L::GreetedHello},
    {L::GreetedHello, I::GameMark, A::Ignore, L::GreetedHello},
    {L::GreetedHello, I::Chat, A::ShowLine, L::GreetedHello},
    {L::GreetedHello, I::Close, A::DropCurrent, L::Listening},
    {L::GreetedHello, I::GreetDue, A::SettleHeld, L::Hosting},
    {L::GreetedHello, I::Silence, A::SettleHeld, L::Hosting},
    {L::GreetedHello, I::Lost, A::ForgetPeer, L::Listening},
    // From the peer's address only (Returned, or ReturnedPlain for a plain peer).
    {L::Hosting, I::Accepted, A::Resume, L::Returned},
    {L::Hosting, I::TurnedAway, A::TellTurnedAway, L::Hosting},
    {L::Hosting, I::Hello, A::HelloInGame, L::Hosting},
    {L::Hosting, I::HandShakeNewGame, A::NoteOurKind, L::Hosting},
    {L::Hosting, I::ColourSame, A::RefuseColour, L::Off},
    {L::Hosting, I::ColourOther, A::RefuseColour, L::Off},
    {L::Hosting, I::Garbage, A::RefuseGarbage, L::Off},
    {L::Hosting, I::Move, A::PlayMove, L::Hosting},
    {L::Hosting, I::NewGame, A::PeersNewGame, L::Hosting},
    {L::Hosting, I::GameMark, A::TakeGameMark, L::Hosting},
    {L::Hosting, I::Chat, A::ShowLine, L::Hosting},
    {L::Hosting, I::Close, A::ClosedByPeer, L::Off},
    {L::Hosting, I::Lost, A::PeerLost, L::PeerAway},
    {L::Hosting, I::Quit, A::TellAndClose, L::Off},
    {L::PeerAway, I::Accepted, A::Resume, L::Returned},
    {L::PeerAway, I::TurnedAway, A::TellTurnedAway, L::PeerAway},
    {L::PeerAway, I::Quit, A::TellAndClose, L::Off},
    // A connection from the peer's address that came back may be anybody's there: the
    // peer's program begins with the game's number (or, started again, with its hello).
    // Anything else costs only that connection. One that stays silent is greeted: a client
    // started again waits for the hello.
    {L::Returned, I::Accepted, A::Resume, L::Returned},
    {L::Returned, I::TurnedAway, A::TellTurnedAway, L::Returned},
    {L::Returned, I::Hello, A::RestartServer, L::Hosting},
    {L::Returned, I::HandShakeNewGame, A::NoteOurKind, L::Returned},
    {L::Returned, I::GameMark, A::TakeGameMark, L::Hosting},
    {L::Returned, I::ColourSame, A::DropReturned, L::PeerAway},
    {L::Returned, I::ColourOther, A::DropReturned, L::PeerAway},
    {L::Returned, I::Garbage, A::DropReturned, L::PeerAway},
    {L::Returned, I::Move, A::DropReturned, L::PeerAway},
    {L::Returned, I::NewGame, A::DropReturned, L::PeerAway},
    {L::Returned, I::Chat, A::ShowLine, L::Returned},  // a line harms nobody
    {L::Returned, I::Close, A::DropReturned, L::PeerAway},
    {L::Returned, I::GreetDue, A::GreetReturned, L::ReturnedGreeted},
    {L::Returned, I::Silence, A::DropReturned, L::PeerAway},
    {L::Returned, I::Lost, A::PeerLost, L::PeerAway},
    {L::Returned, I::Quit, A::TellAndClose, L::Off},
    // A plain peer that lost its connection comes back with the package whose sending failed
    // (a move, a chat line, a new game, a close) or the no-move package: that is the peer.
    {L::ReturnedPlain, I::Accepted, A::Resume, L::ReturnedPlain},
    {L::ReturnedPlain, I::TurnedAway, A::TellTurnedAway, L::ReturnedPlain},
    {L::ReturnedPlain, I::Hello, A::PeerBack, L::Hosting},  // its pending answer, or ours started again
    {L::ReturnedPlain, I::HandShakeNewGame, A::NoteOurKind, L::ReturnedPlain},
    {L::ReturnedPlain, I::GameMark, A::Ignore, L::ReturnedPlain},
    {L::ReturnedPlain, I::ColourSame, A::DropReturned, L::PeerAway},
    {L::ReturnedPlain, I::ColourOther, A::DropReturned, L::PeerAway},
    {L::ReturnedPlain, I::Garbage, A::DropReturned, L::PeerAway},
    {L::ReturnedPlain, I::Move, A::PeerBack, L::Hosting},
    {L::ReturnedPlain, I::NewGame, A::PeerBack, L::Hosting},
    {L::ReturnedPlain, I::Chat, A::PeerBack, L::Hosting},
    {L::ReturnedPlain, I::Close, A::ClosedByPeer, L::Off},
    {L::ReturnedPlain, I::GreetDue, A::GreetReturned, L::ReturnedPlainGreeted},
    {L::ReturnedPlain, I::Silence, A::DropReturned, L::PeerAway},
    {L::ReturnedPlain, I::Lost, A::PeerLost, L::PeerAway},
    {L::ReturnedPlain, I::Quit, A::TellAndClose, L::Off},
    // Greeted, the program started again answers with its hello: a new game on both. It may
    // take its time: a newer connection from the peer's address replaces this one.
    {L::ReturnedGreeted, I::Accepted, A::Resume, L::Returned},
    {L::ReturnedGreeted, I::TurnedAway, A::TellTurnedAway, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::Hello, A::RestartServer, L::Hosting},
    {L::ReturnedGreeted, I::HandShakeNewGame, A::NoteOurKind, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::GameMark, A::Ignore, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::ColourSame, A::DropReturned, L::PeerAway},
    {L::ReturnedGreeted, I::ColourOther, A::DropReturned, L::PeerAway},
    {L::ReturnedGreeted, I::Garbage, A::DropReturned, L::PeerAway},
    {L::ReturnedGreeted, I::Move, A::Ignore, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::NewGame, A::Ignore, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::Chat, A::ShowLine, L::ReturnedGreeted},
    {L::ReturnedGreeted, I::Close, A::DropReturned, L::PeerAway},
    {L::ReturnedGreeted, I::Lost, A::PeerLost, L::PeerAway},
    {L::ReturnedGreeted, I::Quit, A::TellAndClose, L::Off},
    // A plain client that came back may send its first package late (a segment sent again):
    // that package shows the peer back, and its hello then answers the greeting. A client
    // started again answers the greeting with its hello first.
    {L::ReturnedPlainGreeted, I::Accepted, A::Resume, L::Returned},
    {L::ReturnedPlainGreeted, I::TurnedAway, A::TellTurnedAway, L::ReturnedPlainGreeted},
    {L::ReturnedPlainGreeted, I::Hello, A::GreetingAnswered, L::Hosting},
    {L::ReturnedPlainGreeted, I::HandShakeNewGame, A::NoteOurKind, L::ReturnedPlainGreeted},
    {L::ReturnedPlainGreeted, I::GameMark, A::Ignore, L::ReturnedPlainGreeted},
    {L::ReturnedPlainGreeted, I::ColourSame, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainGreeted, I::ColourOther, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainGreeted, I::Garbage, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainGreeted, I::Move, A::PeerBack, L::Hosting},
    {L::ReturnedPlainGreeted, I::NewGame, A::PeerBack, L::Hosting},
    {L::ReturnedPlainGreeted, I::Chat, A::PeerBack, L::Hosting},
    {L::ReturnedPlainGreeted, I::Close, A::ClosedByPeer, L::Off},
    {L::ReturnedPlainGreeted, I::Lost, A::PeerLost, L::PeerAway},
    {L::ReturnedPlainGreeted, I::Quit, A::TellAndClose, L::Off},
    // A hello first that repeats the peer's pending one: its client comes back, and its answer
    // to the greeting follows; a program started again says nothing more.
    {L::ReturnedPlainHello, I::Accepted, A::Resume, L::Returned},
    {L::ReturnedPlainHello, I::TurnedAway, A::TellTurnedAway, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::Hello, A::PendingHelloBack, L::Hosting},
    {L::ReturnedPlainHello, I::HandShakeNewGame, A::NoteOurKind, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::GameMark, A::Ignore, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::ColourSame, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainHello, I::ColourOther, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainHello, I::Garbage, A::DropReturned, L::PeerAway},
    {L::ReturnedPlainHello, I::Move, A::Ignore, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::NewGame, A::Ignore, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::Chat, A::ShowLine, L::ReturnedPlainHello},
    {L::ReturnedPlainHello, I::Close, A::ClosedByPeer, L::Off},
    {L::ReturnedPlainHello, I::GreetDue, A::RestartHeld, L::Hosting},
    {L::ReturnedPlainHello, I::Silence, A::RestartHeld, L::Hosting},
    {L::ReturnedPlainHello, I::Lost, A::PeerLost, L::PeerAway},
    {L::ReturnedPlainHello, I::Quit, A::TellAndClose, L::Off},
    // ---- client ----
    {L::Connecting, I::Connected, A::Joined, L::Joining},
    {L::Connecting, I::ConnectFailed, A::AskJoinAgain, L::Connecting},
    {L::Joining, I::Hello, A::AnswerHello, L::HelloSent},
    {L::Joining, I::HelloDue, A::SendOwnHello, L::HelloSent},
    {L::Joining, I::HandShakeNewGame, A::NoteOurKind, L::Joining},
    {L::Joining, I::ColourSame, A::RefuseColour, L::Off},
    {L::Joining, I::ColourOther, A::RefuseColour, L::Off},
    {L::Joining, I::Garbage, A::RefuseGarbage, L::Off},
    {L::Joining, I::Move, A::Ignore, L::Joining},
    {L::Joining, I::NewGame, A::Ignore, L::Joining},
    {L::Joining, I::GameMark, A::Ignore, L::Joining},
    {L::Joining, I::Chat, A::ShowLine, L::Joining},
    {L::Joining, I::Close, A::ClosedByPeer, L::Off},
    {L::Joining, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::Joining, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::HelloSent, I::Hello, A::ShowHello, L::HelloSent},
    {L::HelloSent, I::HandShakeNewGame, A::NoteOurKind, L::HelloSent},
    {L::HelloSent, I::ColourSame, A::TakeColour, L::Playing},
    {L::HelloSent, I::ColourOther, A::TakeColour, L::Playing},
    {L::HelloSent, I::Garbage, A::RefuseGarbage, L::Off},
    {L::HelloSent, I::Move, A::Ignore, L::HelloSent},
    {L::HelloSent, I::NewGame, A::Ignore, L::HelloSent},
    {L::HelloSent, I::GameMark, A::Ignore, L::HelloSent},
    {L::HelloSent, I::Chat, A::ShowLine, L::HelloSent},
    {L::HelloSent, I::Close, A::ClosedByPeer, L::Off},
    {L::HelloSent, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::HelloSent, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::Rejoining, I::Connected, A::Resend, L::Playing},  // the game goes on as it was
    {L::Rejoining, I::ConnectFailed, A::AskRejoin, L::Rejoining},
    {L::Rejoining, I::Quit, A::TellAndClose, L::Off},
    {L::Restarting, I::Hello, A::ShowHello, L::Restarting},
    {L::Restarting, I::HandShakeNewGame, A::NoteOurKind, L::Restarting},
    {L::Restarting, I::ColourSame, A::TakeColour, L::Playing},
    {L::Restarting, I::ColourOther, A::TakeColour, L::Playing},
    {L::Restarting, I::Garbage, A::RefuseGarbage, L::Off},
    {L::Restarting, I::Move, A::Ignore, L::Restarting},
    {L::Restarting, I::NewGame, A::Ignore, L::Restarting},
    {L::Restarting, I::GameMark, A::Ignore, L::Restarting},
    {L::Restarting, I::Chat, A::ShowLine, L::Restarting},
    {L::Restarting, I::Close, A::ClosedByPeer, L::Off},
    {L::Restarting, I::Silence, A::AskJoinAgain, L::Connecting},
    {L::Restarting, I::Lost, A::AskJoinAgain, L::Connecting},
    {L::Restarting, I::Quit, A::TellAndClose, L::Off},
    {L::Playing, I::Hello, A::RestartClient, L::Restarting},
    {L::Playing, I::HandShakeNewGame, A::Ignore, L::Playing},
    {L::Playing, I::ColourSame, A::ColourInGame, L::Playing},
    {L::Playing, I::ColourOther, A::ColourInGame, L::Playing},  // refused, unless a plain server's answer
    {L::Playing, I::Garbage, A::RefuseGarbage, L::Off},
    {L::Playing, I::Move, A::PlayMove, L::Playing},
    {L::Playing, I::NewGame, A::PeersNewGame, L::Playing},
    {L::Playing, I::GameMark, A::TakeGameMark, L::Playing},
    {L::Playing, I::Chat, A::ShowLine, L::Playing},
    {L::Playing, I::Close, A::ClosedByPeer, L::Off},
    {L::Playing, I::Lost, A::ComeBack, L::Rejoining},
    {L::Playing, I::Quit, A::TellAndClose, L::Off},
};

} // namespace

bool IsGameLink(NetLink link)
{
    return link == L::Hosting || WaitsForPeer(link) || link == L::Playing || link == L::Rejoining ||
           link == L::Restarting;
}

bool WaitsForPeer(NetLink link)
{
    return link == L::PeerAway || link == L::Returned || link == L::ReturnedPlain || link == L::ReturnedGreeted ||
           link == L::ReturnedPlainGreeted || link == L::ReturnedPlainHello;
}

bool OwesHandShake(NetLink link)
{
    return link == L::Greeted || link == L::GreetedHello || link == L::Joining || link == L::HelloSent ||
           link == L::Restarting ||
           link == L::Returned || link == L::ReturnedPlain || link == L::ReturnedPlainHello;
}

const NetTransition* FindTransition(NetLink from, NetInput input)
{
    const NetTransition* pAny = nullptr;
    for (const NetTransition& t : kTable) {
        if (t.input != input)
            continue;
        if (t.from == from)
            return &t;
        if (t.from == L::Any)
            pAny = &t;
    }
    return pAny;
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
    case L::GreetedHello: return "GreetedHello";
    case L::Hosting: return "Hosting";
    case L::PeerAway: return "PeerAway";
    case L::Returned: return "Returned";
    case L::ReturnedPlain: return "ReturnedPlain";
    case L::ReturnedGreeted: return "ReturnedGreeted";
    case L::ReturnedPlainGreeted: return "ReturnedPlainGreeted";
    case L::ReturnedPlainHello: return "ReturnedPlainHello";
    case L::Connecting: return "Connecting";
    case L::Joining: return "Joining";
    case L::HelloSent: return "HelloSent";
    case L::Rejoining: return "Rejoining";
    case L::Restarting: return "Restarting";
    case L::Playing: return "Playing";
    case L::Any: return "Any";
    }
    return "?";
}

const char* InputName(NetInput input)
{
    switch (input) {
    case I::Listen: return "Listen";
    case I::Connect: return "Connect";
    case I::Quit: return "Quit";
    case I::Drop: return "Drop";
    case I::Release: return "Release";
    case I::Accepted: return "Accepted";
    case I::TurnedAway: return "TurnedAway";
    case I::Connected: return "Connected";
    case I::ConnectFailed: return "ConnectFailed";
    case I::Lost: return "Lost";
    case I::Garbage: return "Garbage";
    case I::HelloDue: return "HelloDue";
    case I::GreetDue: return "GreetDue";
    case I::Silence: return "Silence";
    case I::Hello: return "Hello";
    case I::HandShakeNewGame: return "HandShakeNewGame";
    case I::ColourSame: return "ColourSame";
    case I::ColourOther: return "ColourOther";
    case I::Move: return "Move";
    case I::NewGame: return "NewGame";
    case I::GameMark: return "GameMark";
    case I::Chat: return "Chat";
    case I::Close: return "Close";
    }
    return "?";
}
