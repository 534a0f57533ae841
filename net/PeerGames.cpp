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
    // The answers owed on the connection before will not come: a greeting's is owed no more,
    // and a new game's goes again with its hello.
    std::deque<Hello> kept;
    for (Hello h : m_hellos) {
        if (h != Hello::Greeting)
            kept.push_back(Hello::Unsent);
    }
    m_hellos.swap(kept);
    if (m_kind == PeerKind::Plain)
        Take(PlainInput::Break);
}

bool PeerGames::NotePackage(const CPkg& pkg, bool bAnswersGreeting)
{
    if (!m_bFirstOnConnection)
        return false;
    m_bFirstOnConnection = false;
    const bool bAsPending = m_bPendingKnown && SamePackage(pkg, m_pkgPending);
    const bool bAsBefore = m_bBeforeKnown && SamePackage(pkg, m_pkgBefore);
    m_bFirstRepeated = bAsPending || bAsBefore;
    if (bAnswersGreeting && pkg.Type() == PKG_HELLO) {
        // A fresh connect sends nothing pending (its hello answers the greeting); a client that
        // comes back to this program started again sends its pending package first, which may
        // be a hello. Either may be so: the package kept before stays one it may send again.
        if (m_bPendingKnown && !bAsPending) {
            m_pkgBefore = m_pkgPending;
            m_bBeforeKnown = true;
        }
    } else {
        m_bBeforeKnown = false;
    }
    m_pkgPending = pkg;
    m_bPendingKnown = true;
    return m_bFirstRepeated;
}

void PeerGames::Begin(bool bServer)
{
    Begin(m_bOurKindSeen ? PeerKind::Ours : PeerKind::Plain, bServer);
}

void PeerGames::Begin(PeerKind kind, bool bServer)
{
    m_kind = kind;
    m_bOurKindSeen = false;
    m_bGreetingLost = false;
    m_nGame = 0;
    m_nPeerGame = 0;
    m_bNewGameOwed = false;
    m_bCameBack = false;
    m_pkgLastSent = CPkg();
    m_hellos.clear();
    m_nCrossings = 0;
    m_bNewGameUnread = false;
    m_state = PlainState::Same;
    if (m_kind == PeerKind::Plain)
        Take(bServer ? PlainInput::HandShake : PlainInput::HandShakeClient);
}

PeerGames::Step PeerGames::Take(PlainInput input)
{
    const PlainRow& row = FindPlainRow(m_state, input);
    m_state = row.to;
    Step step;
    step.board = row.board;
    const bool bHello = std::find(row.out, row.out + row.nOut, PeerOut::Hello) != row.out + row.nOut;
    if (bHello) {
        // This hello goes with the new game that the peer has not read: it stands for those
        // still to go, and its answer shows the peer read what came before.
        m_bNewGameUnread = false;
        m_hellos.erase(std::remove(m_hellos.begin(), m_hellos.end(), Hello::Unsent), m_hellos.end());
    }
    for (int i = 0; i < row.nOut; ++i) {
        if (row.out[i] == PeerOut::LastMove && !OwnMoveOwed())
            continue;  // none goes: no move of this side's awaits its answer
        step.out.push_back(row.out[i]);
        if (row.out[i] == PeerOut::Hello)
            m_hellos.push_back(Hello::AfterNewGame);
    }
    return step;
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
}

void PeerGames::PeerMoved()
{
    m_bPeerOnTurn = false;
    m_bPeerMoved = true;
    m_bNewGameUnread = false;  // it moved in the game this side began
    m_nCrossings = 0;
}

// ---- New games ------------------------------------------------------------------------------------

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
    const PlainInput input = !bPeerHere                             ? PlainInput::OwnNewGameAway
                             : m_bPeerOnTurn || HellosOwed() > 0 ? PlainInput::OwnNewGame
                                                                    : PlainInput::OwnNewGameCalm;
    m_nCrossings = 0;
    BoardBegins(bPeerOpens);
    const Step step = Take(input);
    m_bNewGameUnread = input == PlainInput::OwnNewGameCalm;
    if (!bPeerHere && std::find(m_hellos.begin(), m_hellos.end(), Hello::Unsent) == m_hellos.end())
        m_hellos.push_back(Hello::Unsent);  // until it has gone and been answered, the peer's moves are old
    return step.out;
}

std::vector<PeerOut> PeerGames::BeginAgain(bool bPeerOpens)
{
    if (m_kind == PeerKind::Ours)
        return OwnNewGame(bPeerOpens, true);
    BoardBegins(bPeerOpens);
    return Take(PlainInput::OwnNewGame).out;
}

PeerGames::Step PeerGames::PeerNewGame(bool bPeerOpens)
{
    Step step;
    if (m_kind == PeerKind::Ours) {
        step.board = PlainBoard::Drop;
        if (GameDistance(m_nPeerGame, m_nGame) <= 0)
            return step;  // begun here already, or replaced by a newer one of this side
        m_nGame = m_nPeerGame;
        m_bNewGameOwed = false;
        BoardBegins(bPeerOpens);
        step.board = PlainBoard::StartOver;
        // The answer: what follows from this side belongs to the new game.
        step.out = {PeerOut::Mark};
        return step;
    }
    // This side's move, or its new game sent without a hello, may land on the peer's new
    // board after the peer's new game, where the peer may answer it.
    const PlainInput input = HellosOwed() > 0                     ? PlainInput::PeerNewGameOld
                             : OwnMoveOwed() || m_bNewGameUnread ? PlainInput::PeerNewGameCrossed
                                                                  : PlainInput::PeerNewGame;
    step = Take(input);
    if (step.board == PlainBoard::StartOver) {
        BoardBegins(bPeerOpens);
        m_bNewGameUnread = false;
        m_nCrossings = 0;
    }
    return step;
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

PeerGames::Step PeerGames::PeerMove(bool bFits, bool bMayOpen)
{
    if (m_kind == PeerKind::Ours) {
        Step step;
        step.board = !MoveCounts() ? PlainBoard::Drop : bFits ? PlainBoard::Play : PlainBoard::Refuse;
        return step;
    }
    PlainInput input = bFits ? PlainInput::MoveFits : PlainInput::MoveMisfit;
    if (HellosOwed() > 0) {
        // Sent before the peer read this side's new game, unless it may open that game.
        input = !(bFits && bMayOpen)             ? PlainInput::MoveOld
                : m_nCrossings < kMaxCrossings ? PlainInput::MoveOpening
                                               : PlainInput::MoveOpeningAgain;
    }
    if (input == PlainInput::MoveOpening)
        ++m_nCrossings;
    return Take(input);
}

int PeerGames::HellosOwed() const
{
    return int(std::count_if(m_hellos.begin(), m_hellos.end(), [](Hello h) { return h != Hello::Greeting; }));
}

void PeerGames::Greeted()
{
    if (m_kind == PeerKind::Plain)
        m_hellos.push_back(Hello::Greeting);
}

bool PeerGames::TakeHelloAnswer()
{
    if (m_kind != PeerKind::Plain)
        return false;
    // Answers come in the order the hellos went; one still to go has none.
    const auto sent = std::find_if(m_hellos.begin(), m_hellos.end(), [](Hello h) { return h != Hello::Unsent; });
    if (sent == m_hellos.end())
        return false;
    const Hello hello = *sent;
    m_hellos.erase(sent);
    if (hello == Hello::AfterNewGame)
        Take(HellosOwed() == 0 ? PlainInput::AnswerLast : PlainInput::AnswerMore);
    return true;
}

PeerGames::Step PeerGames::HelloUnasked()
{
    if (m_kind != PeerKind::Plain)
        return {};
    return Take(PlainInput::HelloUnasked);
}

void PeerGames::TakeGreetingAnswer()
{
    const auto greeting = std::find(m_hellos.begin(), m_hellos.end(), Hello::Greeting);
    if (greeting != m_hellos.end())
        m_hellos.erase(greeting);
}

void PeerGames::CarryHellos()
{
    // Every hello it has not answered yet, each answered with a colour before the one of the
    // new hand-shake.
    m_nCarriedHellos = int(std::count_if(m_hellos.begin(), m_hellos.end(), [](Hello h) { return h != Hello::Unsent; }));
}

void PeerGames::TakeCarriedHellos()
{
    if (m_kind == PeerKind::Plain)
        m_hellos.insert(m_hellos.end(), size_t(m_nCarriedHellos), Hello::AfterNewGame);
    m_nCarriedHellos = 0;
}

// ---- Comebacks -------------------------------------------------------------------------------------

bool PeerGames::FirstHelloMayBePending() const
{
    if (m_bFirstOnConnection || m_pkgPending.Type() != PKG_HELLO)
        return false;
    return m_bFirstRepeated || m_bHelloOwedAtBreak;
}

bool PeerGames::HandShakeHelloMayBePending() const
{
    return m_bGreetingLost || (m_bFirstRepeated && m_pkgPending.Type() == PKG_HELLO);
}

ComebackTake PeerGames::ClientBackWith(const CPkg& pkg) const
{
    if (m_bFirstRepeated)
        return ComebackTake::Drop;  // its old pending package: taken when it was new
    switch (pkg.Type()) {
    case PKG_MOVE:
        // A move while this side's new game may be unread there may belong to either game:
        // the new game goes again and sweeps it away.
        return pkg.Data(0) >= 0 && MoveCounts() ? ComebackTake::Play : ComebackTake::Drop;
    case PKG_NEWGAME: return ComebackTake::NewGame;
    case PKG_CHAT: return ComebackTake::Show;
    case PKG_HELLO: return ComebackTake::Answer;
    default: return ComebackTake::Drop;
    }
}

std::vector<PeerOut> PeerGames::Resend(bool bCameWithNewGame)
{
    m_bCameBack = true;
    if (m_kind == PeerKind::Ours) {
        // The number goes first, also for the first game: it shows the server that the
        // connection that came back is its peer's.
        std::vector<PeerOut> out{PeerOut::Mark};
        if (m_bNewGameOwed)
            out.push_back(PeerOut::NewGame);
        if (OwnMoveOwed())
            out.push_back(PeerOut::LastMove);
        return out;
    }
    const PlainInput input = bCameWithNewGame || HellosOwed() > 0 ? PlainInput::ComebackOwed
                             : m_bPeerMoved                       ? PlainInput::ComebackMoved
                                                                  : PlainInput::ComebackNoMove;
    return Take(input).out;
}

std::vector<PeerOut> PeerGames::AskServer()
{
    if (m_kind != PeerKind::Plain || !m_hellos.empty())
        return {};
    m_hellos.push_back(Hello::Greeting);
    return {PeerOut::Hello};
}

PlainNotice PeerGames::Notice() const
{
    return m_kind == PeerKind::Plain ? NoticeOf(m_state) : PlainNotice::None;
}
