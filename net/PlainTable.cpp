#include "net/PlainTable.h"

#include <iterator>

namespace {

using S = PlainState;
using I = PlainInput;
using B = PlainBoard;
using O = PeerOut;

// Every state with every input, in the order of the inputs.
constexpr PlainRow kRows[] = {
    // A hand-shake settles the colours and begins a new game on both. A plain client's first game
    // is Fresh until its first move: it may have missed the colour, or still play the game it had
    // with this program before it was started again (then its answer to the greeting comes late).
    {S::Same, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Fresh, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::FirstGame, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Rejoined, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Resetting, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Unsure, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Crossed, I::HandShake, B::Stays, {}, 0, S::Fresh},
    {S::Same, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::Fresh, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::FirstGame, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::Rejoined, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::Resetting, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::Unsure, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    {S::Crossed, I::HandShakeClient, B::Stays, {}, 0, S::Same},
    // This side's New Game (its board holds the new game already). Where the peer may have a move
    // on its way, a hello follows: whatever comes before its answer belongs to the game replaced.
    // Where the boards may differ, the colour goes first, and the notice stays until the answer.
    {S::Same, I::OwnNewGameCalm, B::Stays, {O::NewGame}, 1, S::Same},
    {S::Fresh, I::OwnNewGameCalm, B::Stays, {O::NewGame}, 1, S::Same},
    {S::FirstGame, I::OwnNewGameCalm, B::Stays, {O::NewGame}, 1, S::Same},
    {S::Rejoined, I::OwnNewGameCalm, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Rejoined},
    {S::Resetting, I::OwnNewGameCalm, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Unsure, I::OwnNewGameCalm, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Crossed, I::OwnNewGameCalm, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Same, I::OwnNewGame, B::Stays, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Fresh, I::OwnNewGame, B::Stays, {O::NewGame, O::Hello}, 2, S::Same},
    {S::FirstGame, I::OwnNewGame, B::Stays, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Rejoined, I::OwnNewGame, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Rejoined},
    {S::Resetting, I::OwnNewGame, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Unsure, I::OwnNewGame, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Crossed, I::OwnNewGame, B::Stays, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    // While the peer is away nothing goes: the new game goes with its hello at the comeback.
    {S::Same, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::Fresh, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::FirstGame, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::Rejoined, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::Resetting, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::Unsure, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    {S::Crossed, I::OwnNewGameAway, B::Stays, {}, 0, S::Rejoined},
    // The peer's new game. Sent before it read this side's new game, it is swept away by that one;
    // where this side's move (or its new game sent alone) may land on the peer's new board, or the
    // boards may differ, one more new game from here sweeps both away.
    {S::Same, I::PeerNewGame, B::StartOver, {}, 0, S::Same},
    {S::Fresh, I::PeerNewGame, B::StartOver, {}, 0, S::Same},
    {S::FirstGame, I::PeerNewGame, B::StartOver, {}, 0, S::Same},
    {S::Rejoined, I::PeerNewGame, B::Drop, {}, 0, S::Rejoined},
    {S::Resetting, I::PeerNewGame, B::Drop, {}, 0, S::Resetting},
    {S::Unsure, I::PeerNewGame, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Crossed, I::PeerNewGame, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Same, I::PeerNewGameCrossed, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Fresh, I::PeerNewGameCrossed, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::FirstGame, I::PeerNewGameCrossed, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Rejoined, I::PeerNewGameCrossed, B::Drop, {}, 0, S::Rejoined},
    {S::Resetting, I::PeerNewGameCrossed, B::Drop, {}, 0, S::Resetting},
    {S::Unsure, I::PeerNewGameCrossed, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Crossed, I::PeerNewGameCrossed, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Same, I::PeerNewGameOld, B::Drop, {}, 0, S::Same},
    {S::Fresh, I::PeerNewGameOld, B::Drop, {}, 0, S::Fresh},
    {S::FirstGame, I::PeerNewGameOld, B::Drop, {}, 0, S::FirstGame},
    {S::Rejoined, I::PeerNewGameOld, B::Drop, {}, 0, S::Rejoined},
    {S::Resetting, I::PeerNewGameOld, B::Drop, {}, 0, S::Resetting},
    {S::Unsure, I::PeerNewGameOld, B::Drop, {}, 0, S::Unsure},
    {S::Crossed, I::PeerNewGameOld, B::Drop, {}, 0, S::Crossed},
    // The peer's moves. A move counts only when no answer is owed; one that does not fit is
    // refused in a game both know, else both begin anew (the user is told). Before the answer, a
    // move that may open the new game begins it once more, twice in a row at most.
    {S::Same, I::MoveFits, B::Play, {}, 0, S::Same},
    {S::Fresh, I::MoveFits, B::Play, {}, 0, S::FirstGame},
    {S::FirstGame, I::MoveFits, B::Play, {}, 0, S::FirstGame},
    {S::Rejoined, I::MoveFits, B::Play, {}, 0, S::Rejoined},
    {S::Resetting, I::MoveFits, B::Play, {}, 0, S::Resetting},
    {S::Unsure, I::MoveFits, B::Play, {}, 0, S::Unsure},
    {S::Crossed, I::MoveFits, B::Play, {}, 0, S::Crossed},
    {S::Same, I::MoveMisfit, B::Refuse, {}, 0, S::Same},
    {S::Fresh, I::MoveMisfit, B::BeginAgain, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::FirstGame, I::MoveMisfit, B::Refuse, {}, 0, S::FirstGame},
    {S::Rejoined, I::MoveMisfit, B::BeginAgain, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Resetting, I::MoveMisfit, B::BeginAgain, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Unsure, I::MoveMisfit, B::BeginAgain, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Crossed, I::MoveMisfit, B::BeginAgain, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Same, I::MoveOld, B::Drop, {}, 0, S::Same},
    {S::Fresh, I::MoveOld, B::Drop, {}, 0, S::Fresh},
    {S::FirstGame, I::MoveOld, B::Drop, {}, 0, S::FirstGame},
    {S::Rejoined, I::MoveOld, B::Drop, {}, 0, S::Rejoined},
    {S::Resetting, I::MoveOld, B::Drop, {}, 0, S::Resetting},
    {S::Unsure, I::MoveOld, B::Drop, {}, 0, S::Unsure},
    {S::Crossed, I::MoveOld, B::Drop, {}, 0, S::Crossed},
    {S::Same, I::MoveOpening, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Fresh, I::MoveOpening, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::FirstGame, I::MoveOpening, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Rejoined, I::MoveOpening, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Rejoined},
    {S::Resetting, I::MoveOpening, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Resetting},
    {S::Unsure, I::MoveOpening, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Unsure},
    {S::Crossed, I::MoveOpening, B::StartOver, {O::Colour, O::NewGame, O::Hello}, 3, S::Crossed},
    {S::Same, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::Fresh, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::FirstGame, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::Rejoined, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::Resetting, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::Unsure, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    {S::Crossed, I::MoveOpeningAgain, B::Drop, {}, 0, S::Crossed},
    // The answers to this side's hellos: the last one owed shows that the peer holds this side's
    // game (the only way out of Rejoined and Resetting). A plain client's hello that answers
    // nothing in its first game shows it was behind: the game begins anew without a word.
    {S::Same, I::AnswerLast, B::Stays, {}, 0, S::Same},
    {S::Fresh, I::AnswerLast, B::Stays, {}, 0, S::Fresh},
    {S::FirstGame, I::AnswerLast, B::Stays, {}, 0, S::FirstGame},
    {S::Rejoined, I::AnswerLast, B::Stays, {}, 0, S::Same},
    {S::Resetting, I::AnswerLast, B::Stays, {}, 0, S::Same},
    {S::Unsure, I::AnswerLast, B::Stays, {}, 0, S::Unsure},
    {S::Crossed, I::AnswerLast, B::Stays, {}, 0, S::Crossed},
    {S::Same, I::AnswerMore, B::Stays, {}, 0, S::Same},
    {S::Fresh, I::AnswerMore, B::Stays, {}, 0, S::Fresh},
    {S::FirstGame, I::AnswerMore, B::Stays, {}, 0, S::FirstGame},
    {S::Rejoined, I::AnswerMore, B::Stays, {}, 0, S::Rejoined},
    {S::Resetting, I::AnswerMore, B::Stays, {}, 0, S::Resetting},
    {S::Unsure, I::AnswerMore, B::Stays, {}, 0, S::Unsure},
    {S::Crossed, I::AnswerMore, B::Stays, {}, 0, S::Crossed},
    {S::Same, I::HelloUnasked, B::Drop, {}, 0, S::Same},
    {S::Fresh, I::HelloUnasked, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::FirstGame, I::HelloUnasked, B::StartOver, {O::NewGame, O::Hello}, 2, S::Same},
    {S::Rejoined, I::HelloUnasked, B::Drop, {}, 0, S::Rejoined},
    {S::Resetting, I::HelloUnasked, B::Drop, {}, 0, S::Resetting},
    {S::Unsure, I::HelloUnasked, B::Drop, {}, 0, S::Unsure},
    {S::Crossed, I::HelloUnasked, B::Drop, {}, 0, S::Crossed},
    // A break: until the peer is back and has answered, nothing shows that it holds this side's game.
    {S::Same, I::Break, B::Stays, {}, 0, S::Unsure},
    {S::Fresh, I::Break, B::Stays, {}, 0, S::Unsure},
    {S::FirstGame, I::Break, B::Stays, {}, 0, S::Unsure},
    {S::Rejoined, I::Break, B::Stays, {}, 0, S::Rejoined},
    {S::Resetting, I::Break, B::Stays, {}, 0, S::Rejoined},
    {S::Unsure, I::Break, B::Stays, {}, 0, S::Unsure},
    {S::Crossed, I::Break, B::Stays, {}, 0, S::Crossed},
    // The peer is back on a new connection. Where it has no move in the game (or a new game was
    // unanswered) the game goes again from its start: the colour, the new game, the hello and
    // this side's move; the notice of the lost connection stays until the answer. Where it has
    // moved, its move or its New Game may have gone with the connection without a trace: the
    // boards may differ until a new game. This side's move whose answer is owed goes again.
    {S::Same, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Fresh, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::FirstGame, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Rejoined, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Resetting, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Unsure, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Crossed, I::ComebackOwed, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Same, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Fresh, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::FirstGame, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Rejoined, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Resetting, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Unsure, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Crossed, I::ComebackNoMove, B::Stays, {O::Colour, O::NewGame, O::Hello, O::LastMove}, 4, S::Rejoined},
    {S::Same, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::Fresh, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::FirstGame, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::Rejoined, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::Resetting, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::Unsure, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Unsure},
    {S::Crossed, I::ComebackMoved, B::Stays, {O::LastMove}, 1, S::Crossed},
};

static_assert(std::size(kRows) == size_t(kPlainStates) * size_t(kPlainInputs), "every state with every input");

} // namespace

const PlainRow& FindPlainRow(PlainState from, PlainInput input)
{
    return kRows[size_t(input) * size_t(kPlainStates) + size_t(from)];
}

PlainNotice NoticeOf(PlainState state)
{
    switch (state) {
    case S::Same:
    case S::Fresh:
    case S::FirstGame: return PlainNotice::None;
    case S::Rejoined: return PlainNotice::ConnectionLost;
    case S::Resetting: return PlainNotice::Keep;
    case S::Unsure: return PlainNotice::MayDiffer;
    case S::Crossed: return PlainNotice::Crossed;
    }
    return PlainNotice::MayDiffer;
}

const PlainRow* PlainRows(size_t& nCount)
{
    nCount = std::size(kRows);
    return kRows;
}

const char* PlainStateName(PlainState state)
{
    switch (state) {
    case S::Same: return "Same";
    case S::Fresh: return "Fresh";
    case S::FirstGame: return "FirstGame";
    case S::Rejoined: return "Rejoined";
    case S::Resetting: return "Resetting";
    case S::Unsure: return "Unsure";
    case S::Crossed: return "Crossed";
    }
    return "?";
}

const char* PlainInputName(PlainInput input)
{
    switch (input) {
    case I::HandShake: return "HandShake";
    case I::HandShakeClient: return "HandShakeClient";
    case I::OwnNewGameCalm: return "OwnNewGameCalm";
    case I::OwnNewGame: return "OwnNewGame";
    case I::OwnNewGameAway: return "OwnNewGameAway";
    case I::PeerNewGame: return "PeerNewGame";
    case I::PeerNewGameCrossed: return "PeerNewGameCrossed";
    case I::PeerNewGameOld: return "PeerNewGameOld";
    case I::MoveFits: return "MoveFits";
    case I::MoveMisfit: return "MoveMisfit";
    case I::MoveOld: return "MoveOld";
    case I::MoveOpening: return "MoveOpening";
    case I::MoveOpeningAgain: return "MoveOpeningAgain";
    case I::AnswerLast: return "AnswerLast";
    case I::AnswerMore: return "AnswerMore";
    case I::HelloUnasked: return "HelloUnasked";
    case I::Break: return "Break";
    case I::ComebackOwed: return "ComebackOwed";
    case I::ComebackNoMove: return "ComebackNoMove";
    case I::ComebackMoved: return "ComebackMoved";
    }
    return "?";
}
