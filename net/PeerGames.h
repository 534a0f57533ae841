// PeerGames: the games of one network game since its hand-shake, and to which of them the
// peer's packages belong.
//
// Two kinds of peer take part. A program of this kind numbers its games: the hand-shake's
// game is 0, a new game is announced with its number (a game-number package before the
// new-game package) and the side that takes it answers with the number, so each side knows
// to which game the other's next packages belong: a move counts only in the game it was
// played in, and a new game wins over every move of the game it replaces, whichever comes
// first. Numbers are compared modulo 2^32; a peer's numbers never go back and never run
// more than one game ahead of this side's.
//
// A plain peer keeps to the packages without numbers: it resets its board on a new game and
// answers nothing. So when this side begins a new game while the plain peer may have a move
// on the way, a hello follows the new game, which such a program always answers (a client
// with its hello, a server with its colour): whatever the peer sends before that answer was
// sent before it read the new game and belongs to the game replaced. (A new game and the
// hello sent with it arrive together and are read one after the other.) When the plain
// peer's new game comes while something of this side may still be unread there, this side
// begins once more, with a hello, so what reaches the peer's new board is swept away.
//
// The class decides and says what goes out; the network game does it. It knows no sockets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    LastMove,  // this side's last move in this game, while the answer to it is owed
};

class PeerGames
{
public:
    // A hand-shake begins game 0 with a peer of this kind.
    void Begin(PeerKind kind);

    PeerKind Kind() const { return m_kind; }
    uint32_t Game() const { return m_nGame; }
    uint32_t PeerGame() const { return m_nPeerGame; }
    // This side's new game has not been answered by a program of this kind.
    bool NewGameOwed() const { return m_bNewGameOwed; }
    // Hellos sent after a new game to a plain peer and not answered yet.
    int HellosOwed() const { return m_nHellosOwed; }

    // This side begins a new game. bPeerMayMove: the peer may have sent a move of the game
    // replaced that has not arrived yet.
    std::vector<PeerOut> OwnNewGame(bool bPeerMayMove);

    // This side's new game did not reach the peer (it is away): it goes again, with its
    // hello, when the peer is back.
    void NotDelivered();

    // The peer's new game. bUnread: this side has sent a move or a new game since the peer
    // last showed it had read everything (by a move of its own), so it may have crossed the
    // peer's new game.
    struct Answer
    {
        bool bStartOver = false;    // the board begins the new game
        std::vector<PeerOut> out;   // then this goes out
    };
    Answer PeerNewGame(bool bUnread);

    // The peer's game number. False, with the reason, for a number no program of this kind
    // sends: the peer's game going back, or more than one game ahead of this side's (except
    // the first number after a comeback: the new games between may have gone with the
    // connection that broke).
    bool PeerMark(uint32_t nGame, std::string& strWhy);

    // The peer's move belongs to the game on the board.
    bool MoveCounts() const;

    // A plain peer has nHellos more of this side's hellos to answer, sent before this
    // hand-shake; until their answers have come, its moves belong to before.
    void OweHellos(int nHellos);

    // A hello (server) or a colour (client) from a plain peer: true when it answers this
    // side's hello after a new game.
    bool TakeHelloAnswer();

    // The connection came back: what the peer may not have read. bWaiting: this side has
    // moved and waits for the answer.
    std::vector<PeerOut> Resend(bool bWaiting);

private:
    PeerKind m_kind = PeerKind::Ours;
    uint32_t m_nGame = 0;         // the game on the board
    uint32_t m_nPeerGame = 0;     // the game of the peer's next packages, by its last number
    bool m_bNewGameOwed = false;  // a program of this kind has not answered this side's new game
    int m_nHellosOwed = 0;        // a plain peer has not answered this side's hello after a new game
    bool m_bCameBack = false;     // the connection came back; the peer's number is still to come
};

// a - b as a signed distance modulo 2^32: game numbers wrap around.
int32_t GameDistance(uint32_t a, uint32_t b);
