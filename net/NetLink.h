// Where one side's connection and its hand-shake stand, and the table of what moves it.
//
// A network game is settled by one hand-shake: the server greets a new connection with its
// hello, the client answers with its own, the server answers that with its colour. A
// client whose server says nothing for a moment after the connect sends its hello first: a
// server in a game takes a connection from its peer's address for a peer that only lost
// its connection and greets nobody. A hello that arrives during a game means that the
// peer's program was started again: both sides begin a new game, the server greets it and
// the colours are settled anew. A connection that has not completed its hand-shake holds
// nothing and is closed when its peer stays silent or breaks the protocol, and only that
// connection pays for it: a waiting server goes on listening. Only a client whose
// hand-shake had completed comes back by itself after its connection was lost; on every
// comeback each side sends again what the other may not have read.
//
// The table is the only place where the state changes: the user's commands (listen,
// connect, close), every event of the transport, every package and the silence of a peer
// that owes its hand-shake are inputs to it.
#pragma once

#include <cstddef>

enum class NetLink
{
    Off,         // nothing open
    // server
    Listening,   // waiting for a connection; no game
    Greeted,     // a new connection got the hello; its answer is owed
    GreetedHello,  // a plain client's hello came first after a greeted connection broke: it may be
                   // the hello it could not send there (its pending package); a second hello (the
                   // greeting's answer) or silence settles the hand-shake
    Hosting,     // game: the hand-shake completed, or the peer that came back has played
    PeerAway,    // game: the peer's connection was lost; listening for its address
    Returned,    // game: a connection from the peer's address came back; it must begin with
                 // the game's number (or a hello), else it costs only itself
    ReturnedPlain,  // game with a plain peer: a connection from its address came back; its
                    // first package shows the peer back, a hello a program started again
    ReturnedGreeted,  // game: the connection that came back stayed silent and was greeted (a
                      // client started again waits for the hello); its hello is owed
    ReturnedPlainGreeted,  // game with a plain peer: as ReturnedGreeted, but a package other
                           // than a hello is the peer back late, and its hello answers the greeting
    ReturnedPlainHello,  // game with a plain peer: after the greeting the connection sent first the
                         // hello that the peer's client keeps as its pending package: a second
                         // hello (the greeting's answer) shows the peer back, silence a program
                         // started again
    // client
    Connecting,  // connecting for a new game
    Joining,     // connected; the server's hello is owed (or this side's goes first)
    HelloSent,   // this side's hello went out; the server's colour is owed
    Rejoining,   // game: connecting again after the connection was lost
    Restarting,  // game: the server was started again; a new game, the colour owed
    Playing,     // game: the hand-shake completed, or the connection came back to the game

    Any,         // in the table only: a row that holds in every state
};

// A network game is on (the controller's m_bNetGame) in these states.
bool IsGameLink(NetLink link);
// Server: the game waits for its peer to come back (or to show that it came back).
bool WaitsForPeer(NetLink link);
// The current connection has still to show whose it is (its hand-shake is owed, or it came
// back from the peer's address): its silence is timed.
bool OwesHandShake(NetLink link);
const char* LinkName(NetLink link);

// What happens to a side.
enum class NetInput
{
    // the user's commands
    Listen,         // Connect as server
    Connect,        // Connect as client
    Quit,           // Close Connection or the program's close: in a game the peer is told
    Drop,           // everything is closed, nothing is told
    Release,        // the controller goes away
    // the transport
    Accepted,       // server: a connection was taken
    TurnedAway,     // server: a connection from another address than the peer's was turned away (held, silent)
    Connected,      // client: the connection stands
    ConnectFailed,  // client: connecting failed
    Lost,           // the connection failed, ended or was reset
    Garbage,        // the peer sent bytes that are no package
    HelloDue,       // client: the server said nothing for a moment after the connect
    GreetDue,       // server: a connection that came back said nothing for a moment
    Silence,        // the hand-shake was not completed in time
    // the packages
    Hello,
    HandShakeNewGame,  // the new game that a program of this kind sends within its hand-shake
    ColourSame,     // a colour package that leaves this side's colour as it is
    ColourOther,    // a colour package that would change it
    Move,
    NewGame,
    GameMark,       // the number of the game that the peer's next packages belong to
    Chat,
    Close,          // the peer's closing package
};
const char* InputName(NetInput input);

// What a side does about it.
enum class NetAction
{
    Ignore,         // nothing (a move or a new game before the hand-shake completed)
    StartListening, // server: whatever was open is closed; listening (a message when it cannot)
    StartConnecting,// client: whatever was open is closed; connecting
    TellAndClose,   // the closing package goes out; then everything is closed
    CloseAll,       // everything is closed, nothing is told
    ReleaseAll,     // everything is closed; nothing is told, not even the window
    Greet,          // server: the hello on the new connection
    Resume,         // server: a connection from the peer's address; what the peer may not have
                    // read goes again once it is known to be the peer (a plain peer: once it
                    // has sent its first package)
    PeerBack,       // server: the first package of a plain peer that came back: play goes on
    GreetReturned,  // server: the hello on a silent connection that came back
    NoteOurKind,    // the peer's program numbers its games (its hand-shake's new game)
    TellTurnedAway, // server: a notice that leaves the game as it is
    SettleServer,   // server: the hello is shown, the game is on, the colour answers it
    SettleOrHold,   // server: as SettleServer, unless the hello may be a plain client's pending one
    SettleHeld,     // server: no second hello came: the held one settles the hand-shake
    RestartServer,  // server: the peer was started again: a new game, greeted (a program of
                    // this kind), the colour
    GreetingAnswered,  // server: a plain peer's hello after the greeting: a program started again
                       // (as RestartServer), unless it repeats the peer's pending hello (held)
    PendingHelloBack,  // server: the greeting's answer after the pending hello: the peer is back
    RestartHeld,    // server: no answer after the held hello: a program started again
    HelloInGame,    // server: a plain peer's answer to this side's hello (another is dropped), or
                    // as RestartServer
    Joined,         // client: two players; the hello is awaited
    AnswerHello,    // client: the hello is shown and answered with this side's
    SendOwnHello,   // client: this side's hello goes first
    ShowHello,      // client: a hello that this side has answered already is shown
    TakeColour,     // client: the colour of the hand-shake is taken
    RestartClient,  // client: the server was started again: a new game, the hello answered
    Resend,         // client: back in the game; what the peer may not have read goes again
    ColourInGame,   // client: a plain server's answer to this side's hello (with another colour:
                    // it was started again, a new game with its colours), or a repeat; another
                    // colour that answers nothing is refused
    RefuseColour,   // the refusal road: the closing package, everything closed, a message
    RefuseGarbage,  // everything closed, a message
    PlayMove,
    PeersNewGame,
    TakeGameMark,
    ShowLine,
    ClosedByPeer,   // the peer's closing package
    DropCurrent,    // server: the connection is closed; listening on
    ForgetPeer,     // server: the connection that owed its hand-shake is gone
    PeerLost,       // server: the game waits for the peer's address; the user is told
    DropReturned,   // server: the connection that came back is closed; as PeerLost
    ComeBack,       // client: connects again by itself, or asks after three quiet tries
    AskJoinAgain,   // client: asks whether to try again; Yes connects afresh
    AskRejoin,      // client: asks whether to try again; Yes connects again to the game
};

struct NetTransition
{
    NetLink from;  // Any: every state that has no row of its own for the input
    NetInput input;
    NetAction action;
    NetLink to;  // where the action leads when it goes its plain way (a No ends in Off)
};

// The transition for the state and the input; null when the input changes nothing there.
const NetTransition* FindTransition(NetLink from, NetInput input);
// The whole table, for the tests that walk it.
const NetTransition* Transitions(size_t& nCount);
