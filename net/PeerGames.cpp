#include "net/PeerGames.h"

#include <algorithm>

namespace {

// A plain program's new games in a row begun again for a move that crossed one.
constexpr int kMaxCrossings = 2;

bool SamePackage(const CPkg& a, const CPkg& b)
{
    return a.IsSameMove(b) && a.m_strText == b.m_strText;
}

} // namespace

int32_t GameDistance(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b);
}

// ---- Connections and hand-shakes ------------------------------------------------------------

void PeerGames::NewConnection()
{
    m_bOurKindSeen = false;
    m_bFirstOnConnection = true;
    m_bFirstRepeated = false;
    m_nCarriedHellos = 0;
    m_bHelloOwedAtBreak = !m_hellos.empty();
    // A greeting's answer comes on the connection it was sent on, or never.
    m_hellos.erase(std::remove(m_hellos.begin(), m_hellos.end(), false), m_hellos.end());
}

bool PeerGames::NotePackage(const CPkg& pkg)
{
    if (!m_bFirstOnConnection)
        return false;
    m_bFirstOnConnection = false;
    m_bFirstRepeated = m_bPendingKnown && SamePackage(pkg, m_pkgPending);
    m_pkgPending = pkg;
    m_bPendingKnown = true;
    return m_bFirstRepeated;
}

void PeerGames::Begin()
{
    Begin(m_bOurKindSeen ? PeerKind::Ours : PeerKind::Plain);
}

void PeerGames::Begin(PeerKind kind)
{
    m_kind = kind;
    m_bOurKindSeen = false;
    m_nGame = 0;
    m_nPeerGame = 0;
    m_bNewGameOwed = false;
    m_bCameBack = false;
    m_pkgLastSent = CPkg();
    m_bSentUnread = false;
    m_hellos.clear();
    m_bNewGameUnread = false;
    m_nCrossings = 0;
    m_doubt = PeerDoubt::None;
    m_bClientMayBeBehind = false;
    m_bFirstGameOfPlainClient = false;
}

// ---- The board ---------------------------------------------------------------------------------

void PeerGames::BoardBegins(bool bPeerOpens)
{
    m_pkgLastSent = CPkg();
    m_bPeerOnTurn = bPeerOpens;
    m_bPeerMoved = false;
}

void PeerGames::OwnMove(const CPkg& move)
{
    m_pkgLastSent = move;
    m_bPeerOnTurn = true;
    m_bSentUnread = true;
    m_bMovedSinceHello = true;
}

void PeerGames::PeerMoved()
{
    m_bPeerOnTurn = false;
    m_bPeerMoved = true;
    m_bSentUnread = false;     // the peer answered what this side sent
    m_bNewGameUnread = false;  // it moved in the game this side began
    m_nCrossings = 0;
    m_bClientMayBeBehind = false;
}

// ---- New games ------------------------------------------------------------------------------------

void PeerGames::ClientMayBeBehind()
{
    m_bClientMayBeBehind = m_kind == PeerKind::Plain;
    m_bFirstGameOfPlainClient = m_bClientMayBeBehind;
}

std::vector<PeerOut> PeerGames::NewGameOut(bool bHello)
{
    m_bClientMayBeBehind = false;
    m_bFirstGameOfPlainClient = false;
    m_bSentUnread = true;
    m_bNewGameUnread = true;
    m_bNewGameSinceHello = !bHello;
    if (!bHello)
        return {PeerOut::NewGame};
    // Until the answer comes, whatever the peer sends belongs to a game replaced; once it
    // has come, both boards hold the new game.
    m_hellos.push_back(true);
    m_bMovedSinceHello = false;
    m_doubt = PeerDoubt::None;
    return {PeerOut::NewGame, PeerOut::Hello};
}

std::vector<PeerOut> PeerGames::OwnNewGame(bool bPeerOpens, bool bPeerHere)
{
    if (m_kind == PeerKind::Ours) {
        // A number the peer has not used: crossing new games of both sides get the same one
        // and are one game. A program of this kind recognises a repeat after a comeback.
        m_nGame = (GameDistance(m_nPeerGame, m_nGame) > 0 ? m_nPeerGame : m_nGame) + 1;
        m_bNewGameOwed = true;
        BoardBegins(bPeerOpens);
        return {PeerOut::Mark, PeerOut::NewGame};
    }
    // A move of the game replaced may be on the way, or the boards may differ already.
    const bool bHello = m_bPeerOnTurn || HellosOwed() > 0 || m_doubt != PeerDoubt::None;
    m_nCrossings = 0;
    BoardBegins(bPeerOpens);
    const std::vector<PeerOut> out = NewGameOut(bHello || !bPeerHere);
    // Else it goes with its hello when the peer is back (a plain program would answer a
    // hello twice); until that hello's answer the peer's moves belong to the game replaced,
    // also those that the connection brings still.
    return bPeerHere ? out : std::vector<PeerOut>{};
}

std::vector<PeerOut> PeerGames::BeginAgain(bool bPeerOpens)
{
    if (m_kind == PeerKind::Ours)
        return OwnNewGame(bPeerOpens, true);
    BoardBegins(bPeerOpens);
    return NewGameOut(true);
}

PeerGames::Answer PeerGames::PeerNewGame(bool bPeerOpens)
{
    Answer answer;
    if (m_kind == PeerKind::Ours) {
        if (GameDistance(m_nPeerGame, m_nGame) <= 0)
            return answer;  // begun here already, or replaced by a newer one of this side
        m_nGame = m_nPeerGame;
        m_bNewGameOwed = false;
        BoardBegins(bPeerOpens);
        answer.bStartOver = true;
        // The answer: what follows from this side belongs to the new game.
        answer.out = {PeerOut::Mark};
        return answer;
    }
    // Sent before the peer read this side's newer new game, which replaces it.
    if (HellosOwed() > 0)
        return answer;
    answer.bStartOver = true;
    m_bClientMayBeBehind = false;
    m_bFirstGameOfPlainClient = false;
    // This side's last move or new game may reach the peer's new board after its new game,
    // where the peer may answer it, or the boards may have differed: one more new game from
    // here sweeps both away.
    const bool bAgain = m_bSentUnread || m_doubt != PeerDoubt::None;
    BoardBegins(bPeerOpens);
    m_bNewGameUnread = false;
    m_bSentUnread = false;
    if (bAgain)
        answer.out = NewGameOut(true);
    return answer;
}

// ---- Numbers ------------------------------------------------------------------------------------

bool PeerGames::PeerMark(uint32_t nGame, std::string& strWhy)
{
    if (m_kind == PeerKind::Plain)
        return true;  // not expected from it; it changes nothing
    if (GameDistance(nGame, m_nPeerGame) < 0) {
        strWhy = "it went back from game " + std::to_string(m_nPeerGame) + " to game " + std::to_string(nGame);
        return false;
    }
    const bool bCameBack = m_bCameBack;
    m_bCameBack = false;
    if (GameDistance(nGame, m_nGame) > 1 && !bCameBack) {
        strWhy = "game " + std::to_string(nGame) + " is more than one game ahead of game " + std::to_string(m_nGame);
        return false;
    }
    m_nPeerGame = nGame;
    if (GameDistance(m_nPeerGame, m_nGame) >= 0)
        m_bNewGameOwed = false;  // the peer has taken this side's new game (or begun the next)
    return true;
}

// ---- The peer's moves and hellos -----------------------------------------------------------------

bool PeerGames::MoveCounts() const
{
    if (m_kind == PeerKind::Ours)
        return m_nPeerGame == m_nGame;
    return HellosOwed() == 0;
}

PeerGames::Answer PeerGames::CrossedMove(bool bFits, bool bPeerOpens)
{
    Answer answer;
    // Only a peer that opens the new game can have sent one of its moves before it read the
    // hello; a move that would not open the game here belongs to the game replaced.
    if (m_kind != PeerKind::Plain || !bFits)
        return answer;
    if (m_nCrossings < kMaxCrossings) {
        ++m_nCrossings;
        answer.bStartOver = true;
        answer.out = BeginAgain(bPeerOpens);
        return answer;
    }
    m_doubt = PeerDoubt::Crossing;
    return answer;
}

int PeerGames::HellosOwed() const
{
    return int(std::count(m_hellos.begin(), m_hellos.end(), true));
}

void PeerGames::Greeted()
{
    if (m_kind == PeerKind::Plain)
        m_hellos.push_back(false);
}

bool PeerGames::TakeHelloAnswer()
{
    if (m_kind != PeerKind::Plain || m_hellos.empty())
        return false;
    const bool bAfterNewGame = m_hellos.front();
    m_hellos.pop_front();
    if (bAfterNewGame && HellosOwed() == 0) {
        // The peer has read whatever went before the hello.
        if (!m_bNewGameSinceHello)
            m_bNewGameUnread = false;
        if (!m_bMovedSinceHello)
            m_bSentUnread = false;
    }
    return true;
}

void PeerGames::TakeGreetingAnswer()
{
    const auto greeting = std::find(m_hellos.begin(), m_hellos.end(), false);
    if (greeting != m_hellos.end())
        m_hellos.erase(greeting);
}

void PeerGames::CarryHellos()
{
    // Every hello it has not answered yet, each answered with a colour before the one of the
    // new hand-shake.
    m_nCarriedHellos = int(m_hellos.size());
}

void PeerGames::TakeCarriedHellos()
{
    if (m_kind == PeerKind::Plain)
        m_hellos.insert(m_hellos.end(), size_t(m_nCarriedHellos), true);
    m_nCarriedHellos = 0;
}

// ---- Comebacks -------------------------------------------------------------------------------------

bool PeerGames::FirstHelloMayBePending() const
{
    if (m_bFirstOnConnection || m_pkgPending.Type() != PKG_HELLO)
        return false;
    return m_bFirstRepeated || m_bHelloOwedAtBreak;
}

ComebackTake PeerGames::ClientBackWith(const CPkg& pkg) const
{
    if (m_bFirstRepeated)
        return ComebackTake::Drop;  // its old pending package: taken when it was new
    switch (pkg.Type()) {
    case PKG_MOVE:
        // A move while this side's new game may be unread there may belong to either game:
        // the new game goes again and sweeps it away.
        return pkg.Data(0) >= 0 && !m_bNewGameUnread && MoveCounts() ? ComebackTake::Play : ComebackTake::Drop;
    case PKG_NEWGAME: return ComebackTake::NewGame;
    case PKG_CHAT: return ComebackTake::Show;
    case PKG_HELLO: return ComebackTake::Answer;
    default: return ComebackTake::Drop;
    }
}

std::vector<PeerOut> PeerGames::Resend(bool bCameWithNewGame)
{
    std::vector<PeerOut> out;
    const bool bWaiting = m_bPeerOnTurn && m_pkgLastSent.Data(0) >= 0;
    m_bCameBack = true;
    if (m_kind == PeerKind::Ours) {
        // The number goes first, also for the first game: it shows the server that the
        // connection that came back is its peer's.
        out.push_back(PeerOut::Mark);
        if (m_bNewGameOwed)
            out.push_back(PeerOut::NewGame);
        if (bWaiting)
            out.push_back(PeerOut::LastMove);
        return out;
    }
    const bool bPeerHasNothing = !m_bPeerMoved && (m_bPeerOnTurn || bWaiting);
    if (bCameWithNewGame || m_bNewGameUnread || HellosOwed() > 0 || bPeerHasNothing) {
        // A new game of either side that the other may not have read: this side's goes
        // (again), with its hello; the answers to the hellos before may have gone with the
        // connection (a greeting's answer is still to come on this one). Also when the peer
        // has no move in this game: its board then holds the same game again, whatever the
        // connection swallowed (its first move, at most, which it plays again). This side's
        // move after the new game goes behind the hello.
        m_hellos.erase(std::remove(m_hellos.begin(), m_hellos.end(), true), m_hellos.end());
        out = NewGameOut(true);
    } else if (m_bPeerMoved) {
        // The peer's move, or its New Game, may have gone with the connection (or never
        // left: a plain server sends nothing while no connection stands).
        if (m_doubt == PeerDoubt::None)
            m_doubt = PeerDoubt::Comeback;
    }
    if (bWaiting) {
        out.push_back(PeerOut::LastMove);
        m_bSentUnread = true;
        m_bMovedSinceHello = true;
    }
    return out;
}

std::vector<PeerOut> PeerGames::AskServer()
{
    if (m_kind != PeerKind::Plain || !m_hellos.empty())
        return {};
    m_hellos.push_back(false);
    return {PeerOut::Hello};
}
