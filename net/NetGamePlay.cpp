// The network game's games: the hand-shake's count, this side's moves and new games, the
// peer's, and what goes again after a comeback (which game the peer's packages belong to is
// PeerGames' to say).
#include <algorithm>
#include <iterator>

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "net/NetGame.h"
#include "net/RemoteMove.h"

void NetGame::BeginGameCount()
{
    // A hand-shake starts the count: its game is number 0 on both sides. The peer's own
    // hand-shake showed its kind.
    m_games.Begin(m_bOurKindSeen ? PeerKind::Ours : PeerKind::Plain);
    m_bSentUnread = false;
    m_pkgComebackFirst = CPkg();
    m_bOurKindSeen = false;
    m_pkgLastSent = CPkg();
}

void NetGame::SendAll(const std::vector<PeerOut>& out)
{
    for (PeerOut what : out) {
        switch (what) {
        case PeerOut::Mark: Send(GameMarkPackage(m_games.Game())); break;
        case PeerOut::NewGame:
            Send(TypedPackage(PKG_NEWGAME));
            m_bSentUnread = true;
            break;
        case PeerOut::Hello: SendText(PKG_HELLO, HelloText()); break;
        case PeerOut::LastMove:
            if (m_pkgLastSent.Data(0) >= 0)
                Send(m_pkgLastSent);
            break;
        }
    }
}

void NetGame::SendHandShakeNewGame()
{
    // A plain peer begins the game from the opening on it; a program of this kind knows the
    // peer's kind by it.
    CPkg pkg = TypedPackage(PKG_NEWGAME);
    std::fill(std::begin(pkg.m_byData), std::end(pkg.m_byData), uint8_t(0));
    Send(pkg);
}

void NetGame::ResendGame()
{
    // What the peer may not have read, in the order it was sent; what it has already is
    // recognised there and dropped.
    SendAll(m_games.Resend(m_scene.m_bWaitOpponent != 0));
    std::vector<CPkg> kept;
    kept.swap(m_keptForPeer);
    for (const CPkg& k : kept)
        Send(k);
}

void NetGame::RestartWithPeer(const CPkg& hello, bool bGreet)
{
    m_keptForPeer.clear();  // the new game replaces whatever it was
    ShowReceivedLine(hello);
    const bool bPlayed = AnythingPlayed();
    StartOver();
    BeginGameCount();
    if (bGreet)
        Greet();
    AnswerColour(hello);
    if (bPlayed)
        ShowNotice(nettext::kPeerStartedAgain);
}

void NetGame::PlainPeerBack(const NetEvent& event)
{
    const CPkg& pkg = event.pkg;
    // A program of this kind started again says so before its hello.
    if (pkg.Type() == PKG_HELLO && m_bOurKindSeen) {
        RestartWithPeer(pkg, true);
        return;
    }
    // What it may not have read goes first: its package was sent before it read anything
    // of this connection.
    ResendGame();
    switch (pkg.Type()) {
    case PKG_MOVE: {
        // The package whose sending failed, which a plain program sends again after every
        // comeback, however old: the one it began the last comeback with is not played again,
        // and a move that does not fit the game is dropped.
        const bool bStale = pkg.IsSameMove(m_pkgComebackFirst);
        m_pkgComebackFirst = pkg;
        if (pkg.Data(0) >= 0 && !bStale && m_games.MoveCounts() && !pkg.IsSameMove(m_pkgLastReceived)) {
            if (ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3)).bApplied)
                MoveApplied(pkg);
        }
        break;
    }
    case PKG_NEWGAME: {
        // Sent when its sending failed, perhaps long ago: one more new game from here makes
        // sure that both boards begin it.
        const PeerGames::Answer answer = m_games.PeerNewGame(true);
        if (answer.bStartOver)
            StartOver();
        SendAll(answer.out);
        break;
    }
    case PKG_HELLO:
        // A plain program started again waits to be greeted: a hello first is the package
        // the peer could not send before, the answer to a hello of this side's on the
        // connection that broke.
        break;
    default:
        ShowReceivedLine(pkg);
        break;
    }
    TellPlainPeerBack();
}

void NetGame::TellPlainPeerBack()
{
    // A plain program does not send again what it wrote into the connection that broke: a
    // move or a new game may be gone, and the boards may differ or both sides wait. The user
    // is told how to go on, and a move of the peer that does not fit begins a new game.
    if (m_games.Kind() != PeerKind::Plain || !m_scene.m_bNetGame)
        return;
    m_bPlainUnsure = true;
    ShowNotice(nettext::kPlainPeerBack);
}

void NetGame::WithdrawNotice(const char* pszText)
{
    if (m_strNoticeUp != pszText)
        return;
    m_strNoticeUp.clear();
    m_host.WithdrawNotice(pszText);
}

bool NetGame::OnGameMark(const CPkg& pkg)
{
    std::string strWhy;
    if (m_games.PeerMark(GameNumberOf(pkg), strWhy))
        return true;
    RefuseAndClose("game number", strWhy);
    return false;
}

bool NetGame::OnMove(const CPkg& pkg)
{
    if (pkg.Data(0) < 0)
        return true;  // the no-move package
    if (!m_games.MoveCounts())
        return true;  // played in a game that this side has replaced
    if (pkg.IsSameMove(m_pkgLastReceived))
        return true;  // sent again after a reconnection: applied already
    const RemoteMoveResult r =
        ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3));
    if (!r.bApplied && m_bPlainUnsure) {
        // The plain peer's board went on without something the broken connection lost: both
        // begin anew from here.
        StartOver();
        SendAll(m_games.OwnNewGame(true));
        ShowNotice(nettext::kPlainBoardsDiffered);
        return true;
    }
    if (!r.bApplied) {
        RefuseAndClose("move", r.strReason);
        return false;
    }
    MoveApplied(pkg);
    return true;
}

void NetGame::MoveApplied(const CPkg& pkg)
{
    m_pkgLastReceived = pkg;
    m_bPeerOnTurn = false;
    m_bSentUnread = false;  // the peer answered what this side sent
    // Play goes on; until the next game a move of a plain peer that came back and does not
    // fit still shows what the broken connection lost.
    WithdrawNotice(nettext::kPlainPeerBack);
    m_nQuietComebacks = 0;  // the peer plays: the comeback was worth it
    m_scene.Render();
    m_scene.m_bWaitOpponent = 0;
    m_scene.m_bGameRunning = 1;
}

void NetGame::OnPeersNewGame()
{
    const PeerGames::Answer answer = m_games.PeerNewGame(SentMayBeUnread());
    if (answer.bStartOver)
        StartOver();
    SendAll(answer.out);
}

bool NetGame::SentMayBeUnread() const
{
    // After a plain peer came back, what went again may reach its board after its new game,
    // whatever its moves seemed to answer.
    return m_bSentUnread || m_bPlainUnsure;
}

void NetGame::StartOver()
{
    m_host.ResetClocks();
    m_scene.m_bGameRunning = 0;
    m_scene.m_bWaitOpponent = 0;
    m_board.NewGame();
    // In a network game the side to move always shows this side's colour (set after the
    // board's new game, which gives white the move in a game at one board).
    m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
    m_scene.Render();
    ResetLastReceived();
    m_pkgLastSent = CPkg();
    m_bPeerOnTurn = m_scene.m_nPlayerColor == 1;  // white opens
    m_bPlainUnsure = false;
    WithdrawNotice(nettext::kPlainPeerBack);
}

bool NetGame::AnythingPlayed() const
{
    return m_board.m_pMoveTable && m_board.m_pMoveTable->GetCount() > 0;
}

void NetGame::SendMove(int nFromX, int nFromY, int nToX, int nToY)
{
    m_scene.m_bWaitOpponent = 1;
    CPkg pkg;
    pkg.m_byType = PKG_MOVE;
    pkg.m_byData[0] = uint8_t(nFromX);
    pkg.m_byData[1] = uint8_t(nFromY);
    pkg.m_byData[2] = uint8_t(nToX);
    pkg.m_byData[3] = uint8_t(nToY);
    m_pkgLastSent = pkg;
    m_bPeerOnTurn = true;
    m_bSentUnread = true;
    Send(pkg);
}

void NetGame::SendNewGame()
{
    if (m_link == NetLink::Restarting) {
        // The colours are being settled anew, which begins a new game anyway: nothing goes
        // out, and nobody moves until the colour has come.
        m_scene.m_bWaitOpponent = 1;
    } else if (m_scene.m_bNetGame) {
        // Whether the peer may have a move of the game replaced on the way decides, with a
        // plain peer, whether its answer must be awaited.
        const std::vector<PeerOut> out = m_games.OwnNewGame(m_bPeerOnTurn);
        const bool bPeerHere = (m_link == NetLink::Hosting || m_link == NetLink::Playing) && m_session.HasConnection();
        // The peer is away (or a connection that came back has not shown it is the peer): it
        // gets the new game when it is back. A program of this kind recognises a repeat; a
        // plain one would answer the hello twice.
        if (bPeerHere || m_games.Kind() == PeerKind::Ours)
            SendAll(out);
        if (!bPeerHere)
            m_games.NotDelivered();
    }
    ResetLastReceived();
    m_pkgLastSent = CPkg();
    m_bPeerOnTurn = m_scene.m_nPlayerColor == 1;
}
