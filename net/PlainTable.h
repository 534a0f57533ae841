// What this side knows of a plain peer (one that keeps to the packages without game numbers),
// as one table: the state of the two boards as far as this side can tell, every input that
// can change it, and for each pair what goes to the peer, what the board does and the next
// state. The notice that tells the user that the boards may differ follows from the state
// alone (NoticeOf): it is up after every break until the peer has shown that it holds this
// side's game.
//
// A plain peer resets its board on a new game, answers nothing, and sends nothing again but
// the one package whose sending failed (a client, first on every connection it makes again).
// What it always does is answer a hello: a client with its hello, a server with its colour,
// each behind whatever it read before. So the only positive evidence that both boards hold
// the same game is the answer to a hello that followed a new game of this side's, read on
// the connection that carried them: "a resynchronisation" (the colour, for a server, then
// the new game and the hello). Until that answer has come, the peer's moves belong to the
// game replaced (except one that may open the new game, which begins it once more).
//
// The states:
//  - Same: one game on both boards, as far as this side knows.
//  - Fresh (server): a plain client's first game after its hand-shake, before its first move.
//    It may have missed the colour, and a client that came back to this program started again
//    may still play its old game: a move that does not fit, or a hello that answers nothing,
//    begins anew.
//  - FirstGame (server): the same game after the client's first move: its hello that answers
//    nothing still shows it was behind, and begins anew.
//  - Rejoined: the connection broke and came back (or a new game waits for the peer to come
//    back); the resynchronisation has gone (or goes at the comeback) and its answer is owed.
//    The notice of the lost connection stays until the answer.
//  - Resetting: a new game that replaces a game the boards may differ in (or one begun anew
//    because they parted): its answer is owed; the notice up stays until the answer.
//  - Unsure: the connection broke where something may have been lost that nothing shows (the
//    peer's move or new game, gone with the connection or never sent): the boards may differ
//    until a new game has begun on both. A move that fits changes nothing; a move that does
//    not fit begins anew.
//  - Crossed: the peer's move kept crossing this side's new game: as Unsure.
#pragma once

#include <cstddef>

enum class PlainState
{
    Same,
    Fresh,
    FirstGame,
    Rejoined,
    Resetting,
    Unsure,
    Crossed,
};
constexpr int kPlainStates = 7;

// The inputs. Each is one case of what happened, told apart before the table is asked.
enum class PlainInput
{
    HandShake,        // a hand-shake with a plain client completed here (server)
    HandShakeClient,  // a hand-shake with a plain server completed here (client)
    OwnNewGameCalm,   // this side's New Game; the peer has no move on its way, nothing is owed
    OwnNewGame,       // this side's New Game; the peer may have a move on its way, or an answer is owed
    OwnNewGameAway,   // this side's New Game while the peer is away: it goes at the comeback
    PeerNewGame,      // the peer's new game; nothing of this side's may land on its new board
    PeerNewGameCrossed,  // the peer's new game while this side's last move may land on its new board
    PeerNewGameOld,   // the peer's new game sent before it read this side's (an answer is owed)
    MoveFits,         // a move of the peer's that counts and fits this side's board
    MoveMisfit,       // a move of the peer's that counts and does not fit
    MoveOld,          // a move sent before the peer read this side's new game (answer owed)
    MoveOpening,      // as MoveOld, but it may open the new game here; fewer than two in a row
    MoveOpeningAgain, // as MoveOpening, the third in a row
    AnswerLast,       // the answer to the last hello owed after a new game
    AnswerMore,       // the answer to a hello owed, more owed behind it
    HelloUnasked,     // server: a plain hello that answers nothing (no program of this kind)
    Break,            // the connection broke (or a new one from the peer's address replaced it)
    ComebackOwed,     // the peer is back; an answer was owed at the break, or it came back with its new game
    ComebackNoMove,   // the peer is back; it has no move in this game
    ComebackMoved,    // the peer is back; it has moved in this game
};
constexpr int kPlainInputs = 20;

// What goes to the peer, in order.
enum class PeerOut
{
    Mark,      // the number of the game on the board (a program of this kind)
    Colour,    // server: this side's colour (a plain client takes it whenever it comes)
    NewGame,   // the new-game package
    Hello,     // this side's hello: the plain peer's answer shows it read what came before
    LastMove,  // this side's last move in this game, when its answer is owed
};

// What the board does.
enum class PlainBoard
{
    Stays,      // nothing
    Play,       // the peer's move is played
    Drop,       // the package is dropped: it belongs to a game replaced
    StartOver,  // a new game begins on this side's board (before what goes out)
    BeginAgain, // a new game begins on both, and the user is told why
    Refuse,     // the move is refused: the connection is closed
};

// The notice the user sees in a state (the connection-lost notice while the peer is away is
// the link's).
enum class PlainNotice
{
    None,
    ConnectionLost,  // the connection came back, but the peer has not shown it holds this game
    Keep,            // whatever notice is up stays until the answer
    MayDiffer,
    Crossed,
};

constexpr int kMaxPlainOut = 5;
struct PlainRow
{
    PlainState from;
    PlainInput input;
    PlainBoard board;
    PeerOut out[kMaxPlainOut];
    int nOut;
    PlainState to;
};

// The row for the state and the input: every pair has one.
const PlainRow& FindPlainRow(PlainState from, PlainInput input);
PlainNotice NoticeOf(PlainState state);
const PlainRow* PlainRows(size_t& nCount);
const char* PlainStateName(PlainState state);
const char* PlainInputName(PlainInput input);
