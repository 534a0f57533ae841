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
// A plain peer keeps to the packages without numbers: it resets its board on a new game,
// answers nothing, and sends nothing again but the one package whose sending failed (a
// client, first on every connection it makes again, for ever). What it always does is
// answer a hello (a client with its hello, a server with its colour). So:
//  - When this side begins a new game while the plain peer may have a move on the way (or
//    while its board may differ), a hello follows the new game: whatever the peer sends
//    before the answer was sent before it read the new game and belongs to the game
//    replaced. Once the answer has come, both boards hold the new game: a new game and a
//    hello sent together are a resynchronisation.
//  - Only a plain peer that opens the new game (white) can send a move of the new game
//    before it reads the hello behind the new game; such a move looks exactly like one of
//    the game replaced. When one arrives that would be a legal opening move, this side
//    begins once more (twice at most in a row); after that the boards may differ.
//  - After a comeback, what the peer may not have read goes again in a form it takes once:
//    a new game of this side's that the peer has not shown it read goes again with its
//    hello (and this side's move after it), and so does one while the peer has no move in
//    the game yet (the game is then the same on both, whatever the connection swallowed);
//    else this side's last move while its answer is owed (a plain program drops a move that
//    repeats the last one it took). A plain client's comeback package is taken once: the
//    same package first on a later connection is its old pending package and is neither
//    played nor shown again.
//  - What a broken connection swallowed on the peer's side is not sent again, and a plain
//    user's New Game while no connection stands leaves no trace at all. So after a comeback
//    in a game where the peer has moved, the boards may differ (Doubt): the user is told so
//    until a new game has begun on both, and a move of the peer's that does not fit this
//    side's board then begins a new game on both instead of being refused.
//  - A program started again: a client that comes back to a plain server asks it for its
//    colour with a hello, so a server started again meanwhile shows itself; a plain client
//    that comes back to this program started again may begin the hand-shake with its
//    pending hello and send moves of its old game before it reads the colour, so in its
//    first game a misfit or a hello that answers nothing begins anew.
//
// The class decides and says what goes out; the network game does it. It knows no sockets
// and no board: the network game tells it what happened on the board.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/CPkg.h"

enum class PeerKind
{
    Ours,   // numbers its games
    Plain,  // sends no numbers
};

// What goes to the peer, in order.
enum class PeerOut
{
    Mark,      // the number of the game on the board
    NewGame,   // the new-game package
    Hello,     // this side's hello: the plain peer's answer shows it read what came before
    LastMove,  // this side's last move in this game
};

// Why the peer's board may differ from this side's (a plain peer only).
enum class PeerDoubt
{
    None,
    Comeback,  // the connection broke in a game where something may have been lost
    Crossing,  // the peer's first move kept crossing this side's new game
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
    // still to come, and the answer to a greeting on the one before is owed no more.
    void NewConnection();
    // The connection brought the hand-shake's new game of a program of this kind.
    void NoteOurKind() { m_bOurKindSeen = true; }
    bool OurKindSeen() const { return m_bOurKindSeen; }
    // Server: a package from the peer. The first on its connection is a plain client's
    // pending package (also before a hand-shake): true when it repeats the one it showed
    // first on the connection before, which it sends again for ever.
    bool NotePackage(const CPkg& pkg);
    // A hand-shake begins game 0 on both boards with a peer of the kind its hand-shake
    // showed (or the one given). What was owed is gone; a plain client's pending package
    // stays what it showed.
    void Begin();
    void Begin(PeerKind kind);
    PeerKind Kind() const { return m_kind; }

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
    // This side's last move in this game (the no-move package when none).
    const CPkg& LastSent() const { return m_pkgLastSent; }

    // ---- New games -----------------------------------------------------------------------
    // The user begins a new game (the board holds it already). bPeerHere: a connection
    // stands on which the peer has shown itself; else the new game goes when the peer is
    // back. Returns what goes out now.
    std::vector<PeerOut> OwnNewGame(bool bPeerOpens, bool bPeerHere);
    // The boards parted: this side begins a new game on both (its board holds it already),
    // with the hello that shows where it begins.
    std::vector<PeerOut> BeginAgain(bool bPeerOpens);
    // The peer's new game.
    struct Answer
    {
        bool bStartOver = false;    // the board begins the new game
        std::vector<PeerOut> out;   // then this goes out
    };
    Answer PeerNewGame(bool bPeerOpens);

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
    // A move of a plain peer that did not count (sent before it read this side's new game):
    // bFits, it would be a legal move on this side's board. What to do about it.
    Answer CrossedMove(bool bFits, bool bPeerOpens);
    // A move of the peer's that counts does not fit this side's board: true when the boards
    // may have parted (both begin anew: BeginAgain), false when it is refused.
    bool MisfitBeginsAgain() const { return m_doubt != PeerDoubt::None || m_bClientMayBeBehind; }
    // Server: the hand-shake with a plain client is done. A plain client that comes back to
    // a program started again sends its pending package first, which may be a hello that
    // began the hand-shake here, then moves of its old game, then its answer to the
    // greeting. Until its first move has been played, a move that does not fit begins anew
    // instead of being refused; until the next new game, so does a hello that answers nothing
    // (it shows that the client was behind, and that a move of its old game may have been
    // played here).
    void ClientMayBeBehind();
    bool ClientWasBehind() const { return m_bFirstGameOfPlainClient; }
    // Hellos after a new game that a plain peer has not answered yet.
    int HellosOwed() const;
    // Server: a greeting went out on a connection that came back from the peer's address.
    void Greeted();
    // A hello (server) or a colour (client) from a plain peer: true when it answers one of
    // this side's hellos.
    bool TakeHelloAnswer();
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

    // ---- Doubt ---------------------------------------------------------------------------------
    PeerDoubt Doubt() const { return m_doubt; }

private:
    std::vector<PeerOut> NewGameOut(bool bHello);
    std::vector<PeerOut> Resynchronise();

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
    bool m_bSentUnread = false;   // a move or a new game went out since the peer's last move
    bool m_bMovedSinceHello = false;  // this side moved after its last hello
    bool m_bNewGameSinceHello = false;  // this side began a new game after its last hello

    // a plain peer
    // Hellos not answered yet, oldest first: true for one that followed a new game (until
    // its answer the peer's moves belong to the game replaced), false for a greeting.
    std::deque<bool> m_hellos;
    int m_nCarriedHellos = 0;     // client: hellos to a plain server found started again
    bool m_bNewGameUnread = false;  // this side's new game: the peer has not shown it read it
    int m_nCrossings = 0;         // new games begun again for a crossing move, in a row
    bool m_bCrossed = false;      // a crossing move was let be since the last new game
    PeerDoubt m_doubt = PeerDoubt::None;
    bool m_bClientMayBeBehind = false;  // a plain client's hand-shake, and no move of its played since
    bool m_bFirstGameOfPlainClient = false;  // a plain client's hand-shake, and no new game since
    bool m_bFirstOnConnection = false;  // the connection's first package is still to come
    CPkg m_pkgPending;            // a plain client's package first on its last connection
    bool m_bPendingKnown = false;
    bool m_bFirstRepeated = false;  // the current connection's first package repeated it
    bool m_bHelloOwedAtBreak = false;  // a hello of this side's was unanswered when the connection ended
};

// a - b as a signed distance modulo 2^32: game numbers wrap around.
int32_t GameDistance(uint32_t a, uint32_t b);
