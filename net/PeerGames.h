// PeerGames: what this side knows of its peer in a network game: its kind, the games since
// the hand-shake and to which of them the peer's packages belong, what this side sent that
// the peer may not have read (and so what goes again after a comeback), the package a plain
// client comes back with, and whether the peer's board may differ from this side's.
//
// Two kinds of peer take part. A program of this kind numbers its games: the hand-shake's
// game is 0, a new game is announced with its number (a game-number package before the
// new-game package) and the side that takes it answers with the number, so each side knows
// to which game the other's next packages belong: a move counts only in the game it was
// played in, and a new game wins over every move of the game it replaces, whichever comes
// first. Numbers are compared modulo 2^32; a peer's numbers never go back and never run
// more than one game ahead of this side's. After a comeback both send again what the other
// may not have read, and the receiver recognises what it has.
//
// A plain peer keeps to the packages without numbers. What this side knows of it is one
// state and one table (PlainTable.h): every input is told apart here (from the board's
// facts: whether the peer has moved in this game, whether this side's move awaits its
// answer, whether a hello's answer is owed) and looked up there. Beside the state, only what
// cannot be a state is kept: the hellos whose answers are owed, the new games begun again in
// a row for a move that crossed one, and the package a plain client comes back with.
//  - A plain client's comeback package is taken once: the same package first on a later
//    connection is its old pending package and is neither played nor shown again. A hello
//    that answers this side's greeting on a fresh connection is no pending package.
//  - A client that comes back to a plain server asks it for its colour with a hello, so a
//    server started again meanwhile shows itself; the hellos such a server has not answered
//    are answered on the new connection before its colour counts.
//
// The class decides and says what goes out; the network game does it. It knows no sockets
// and no board: the network game tells it what happened on the board.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/CPkg.h"
#include "net/PlainTable.h"

enum class PeerKind
{
    Ours,   // numbers its games
    Plain,  // sends no numbers
};

// What to do with the package a plain client came back with.
enum class ComebackTake
{
    Drop,     // nothing: its old pending package, or a move of a game this side replaced
    Play,     // a move: played when it fits, as any move of the peer's
    Show,     // a chat line: shown
    Answer,   // its hello: the answer to this side's hello on the connection that broke
    NewGame,  // its new game: both begin anew
};

class PeerGames
{
public:
    // ---- Connections and hand-shakes --------------------------------------------------------
    // A connection begins (accepted, or made): its kind is still to show, its first package
    // still to come, and the answers owed on the one before will not come.
    void NewConnection();
    // The connection brought the hand-shake's new game of a program of this kind.
    void NoteOurKind() { m_bOurKindSeen = true; }
    bool OurKindSeen() const { return m_bOurKindSeen; }
    // Server: a package from the peer. The first on its connection is a plain client's
    // pending package (also before a hand-shake): true when it repeats the one it showed
    // first on a connection before, which it sends again for ever. bAnswersGreeting: the
    // connection was greeted as a new one, so a hello first is its answer, not a package
    // whose sending failed.
    bool NotePackage(const CPkg& pkg, bool bAnswersGreeting = false);
    // A hand-shake begins game 0 on both boards with a peer of the kind its hand-shake
    // showed (or the one given); bServer: this side is the server. What was owed is gone; a
    // plain client's pending package stays what it showed.
    void Begin(bool bServer);
    void Begin(PeerKind kind, bool bServer);
    PeerKind Kind() const { return m_kind; }
    PlainState State() const { return m_state; }

    // ---- The board ------------------------------------------------------------------------
    // A new game stands on this side's board, whoever began it (also when the colours were
    // settled): the peer opens it when it plays white.
    void BoardBegins(bool bPeerOpens);
    // This side's move went out.
    void OwnMove(const CPkg& move);
    // A move of the peer's was played.
    void PeerMoved();
    // The peer may move now, or has a move on the way.
    bool PeerOnTurn() const { return m_bPeerOnTurn; }
    // This side's last move in this game (the no-move package when none), and whether its
    // answer is owed.
    const CPkg& LastSent() const { return m_pkgLastSent; }
    bool OwnMoveOwed() const { return m_bPeerOnTurn && m_pkgLastSent.Data(0) >= 0; }

    // What the table says for a plain peer (a program of this kind: see each call).
    struct Step
    {
        PlainBoard board = PlainBoard::Stays;
        std::vector<PeerOut> out;  // after what the board does
    };

    // ---- New games -----------------------------------------------------------------------
    // The user begins a new game (the board holds it already). bPeerHere: a connection
    // stands on which the peer has shown itself; else the new game goes when the peer is
    // back. Returns what goes out now.
    std::vector<PeerOut> OwnNewGame(bool bPeerOpens, bool bPeerHere);
    // The boards parted (a program started again, a plain server that plays another colour
    // now): this side begins a new game on both (its board holds it already), with the hello
    // that shows where it begins.
    std::vector<PeerOut> BeginAgain(bool bPeerOpens);
    // The peer's new game: StartOver (then what goes out), or Drop.
    Step PeerNewGame(bool bPeerOpens);

    // ---- Numbers (a program of this kind) --------------------------------------------------
    uint32_t Game() const { return m_nGame; }
    uint32_t PeerGame() const { return m_nPeerGame; }
    // This side's new game has not been answered by a program of this kind.
    bool NewGameOwed() const { return m_bNewGameOwed; }
    // The peer's game number. False, with the reason, for a number no program of this kind
    // sends: the peer's game going back, or more than one game ahead of this side's (except
    // the first number after a comeback: the new games between may have gone with the
    // connection that broke).
    bool PeerMark(uint32_t nGame, std::string& strWhy);

    // ---- The peer's moves and hellos ---------------------------------------------------------
    // The peer's move belongs to the game on the board.
    bool MoveCounts() const;
    // A move of the peer's (not the no-move package): bFits, it is legal on this side's
    // board; bMayOpen, it could open the game on this side's board (the peer plays white and
    // the board holds no move). Play, Drop, StartOver, BeginAgain (the user is told) or
    // Refuse; then what goes out. A program of this kind: Play or Refuse when it counts.
    Step PeerMove(bool bFits, bool bMayOpen);
    // Hellos after a new game that a plain peer has not answered yet.
    int HellosOwed() const;
    // Server: a greeting went out on a connection that came back from the peer's address.
    void Greeted();
    // A hello (server) or a colour (client) from a plain peer: true when it answers one of
    // this side's hellos.
    bool TakeHelloAnswer();
    // Server: a plain client's hello that answers nothing: Stays, or StartOver (its first
    // game: it was behind) with what goes out.
    Step HelloUnasked();
    // Server: a plain client's hello that answers the greeting on this connection (after
    // its pending hello, which answered nothing here).
    void TakeGreetingAnswer();
    // Client: the plain server was started again; the hellos it has not answered are answered
    // on this connection before its colour counts (CarryHellos keeps them, TakeCarriedHellos
    // owes them again after the hand-shake's Begin).
    void CarryHellos();
    void TakeCarriedHellos();

    // ---- Comebacks ---------------------------------------------------------------------------
    // A plain client came back with this package first (NotePackage has seen it).
    ComebackTake ClientBackWith(const CPkg& pkg) const;
    // The connection's first package was a hello that may be a plain client's pending one
    // (its answer to a hello of this side's whose send failed): it repeats the one the peer
    // sent first on its connection before, or a hello of this side's was unanswered when the
    // connection before broke. Else it is a program started again that answers a greeting.
    bool FirstHelloMayBePending() const;
    // Server: a new connection's first package, a hello, may be a plain client's pending one
    // (the answer to a greeting on a connection that broke, or the hello it came back with
    // before); then the answer to this connection's greeting may follow.
    bool HandShakeHelloMayBePending() const;
    // Server: a greeted connection broke before its hand-shake completed.
    void GreetingLost() { m_bGreetingLost = true; }
    // The peer is back on a new connection (after its first package, when it sent one):
    // what it may not have read goes again. bCameWithNewGame: its first package was a new
    // game that this side has begun.
    std::vector<PeerOut> Resend(bool bCameWithNewGame = false);
    // Client, after Resend: a plain server that was started again while the connection was
    // down greets nobody who comes back to it once a chat line has set its game on, and its
    // greeting may have gone with a connection that broke. Its answer to a hello is its
    // colour, which shows it: a hello goes (behind what Resend sent, so the moves it drops
    // as repeats are dropped first) unless one is on its way already.
    std::vector<PeerOut> AskServer();

    // ---- The notice ----------------------------------------------------------------------------
    // What the user is told of a plain peer's board (None for a program of this kind).
    PlainNotice Notice() const;

private:
    // Looks the input up in the plain table: the state moves on, the hellos that go out
    // are counted.
    Step Take(PlainInput input);

    PeerKind m_kind = PeerKind::Ours;
    bool m_bOurKindSeen = false;  // the current connection brought the hand-shake's new game

    // numbers (a program of this kind)
    uint32_t m_nGame = 0;         // the game on the board
    uint32_t m_nPeerGame = 0;     // the game of the peer's next packages, by its last number
    bool m_bNewGameOwed = false;  // a program of this kind has not answered this side's new game
    bool m_bCameBack = false;     // the connection came back; the peer's number is still to come

    // the board
    CPkg m_pkgLastSent;           // this side's last move in this game (no move when none)
    bool m_bPeerOnTurn = false;   // the peer may move now (or has a move on the way)
    bool m_bPeerMoved = false;    // a move of the peer's stands on this side's board
    bool m_bNewGameUnread = false;  // this side's new game went without a hello; the peer has not moved since

    // a plain peer
    PlainState m_state = PlainState::Same;
    // Hellos not answered yet, oldest first.
    enum class Hello
    {
        AfterNewGame,  // until its answer the peer's moves belong to the game replaced
        Unsent,        // as AfterNewGame, to go with the new game at the comeback
        Greeting,      // its answer bounds nothing
    };
    std::deque<Hello> m_hellos;
    int m_nCarriedHellos = 0;     // client: hellos to a plain server found started again
    int m_nCrossings = 0;         // new games begun again for a crossing move, in a row
    bool m_bFirstOnConnection = false;  // the connection's first package is still to come
    CPkg m_pkgPending;            // a plain client's package first on its last connection
    bool m_bPendingKnown = false;
    CPkg m_pkgBefore;             // the one before, while the last may have been a fresh connect's hello
    bool m_bBeforeKnown = false;
    bool m_bFirstRepeated = false;  // the current connection's first package repeated it
    bool m_bHelloOwedAtBreak = false;  // a hello of this side's was unanswered when the connection ended
    bool m_bGreetingLost = false;  // a greeted connection broke before its hand-shake completed
};

// a - b as a signed distance modulo 2^32: game numbers wrap around.
int32_t GameDistance(uint32_t a, uint32_t b);
