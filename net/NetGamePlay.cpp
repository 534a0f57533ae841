// The network game's games: the hand-shake's count, this side's moves and new games, the
// peer's, and what goes again after a comeback (what the peer has read, and to which game
// its packages belong, is PeerGames' to say).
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
    m_games.Begin(m_bServer != 0);
}

bool NetGame::PeerOpens() const
{
    return m_scene.m_nPlayerColor == 1;  // white opens
}

void NetGame::SendAll(const std::vector<PeerOut>& out)
{
    for (PeerOut what : out) {
        switch (what) {
        case PeerOut::Mark: Send(GameMarkPackage(m_games.Game())); break;
        case PeerOut::Colour:
            if (m_bServer)
                SendColour(CPkg());
            break;
        case PeerOut::NewGame: Send(TypedPackage(PKG_NEWGAME)); break;
        case PeerOut::Hello: SendText(PKG_HELLO, HelloText()); break;
        case PeerOut::LastMove:
            if (m_games.OwnMoveOwed())
                Send(m_games.LastSent());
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

void NetGame::ResendGame(bool bCameWithNewGame)
{
    // What the peer may not have read, in the order it was sent; what it has already is
    // recognised there and dropped.
    SendAll(m_games.Resend(bCameWithNewGame));
    SendKeptLines();
}

void NetGame::SendKeptLines()
{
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

bool NetGame::PlainPeerBack(const NetEvent& event)
{
    const CPkg& pkg = event.pkg;
    // A program of this kind started again says so before its hello.
    if (pkg.Type() == PKG_HELLO && m_games.OurKindSeen()) {
        RestartWithPeer(pkg, true);
        return true;
    }
    // The package whose sending failed, which a plain client sends first after every
    // comeback; what the peer may not have read goes after it is taken.
    bool bNewGame = false;
    switch (m_games.ClientBackWith(pkg)) {
    case ComebackTake::Drop: break;
    case ComebackTake::Play:
        if (pkg.IsSameMove(m_pkgLastReceived))
            break;
        // Played on a board that went on without something the broken connection lost, a
        // move that does not fit begins anew (the break left the boards unsure).
        switch (OnMove(pkg)) {
        case PlainBoard::Refuse: return false;
        case PlainBoard::BeginAgain:
            SendKeptLines();  // begun anew: the new game went with its hello
            return true;
        default: break;
        }
        break;
    case ComebackTake::Show: ShowReceivedLine(pkg); break;
    case ComebackTake::Answer: m_games.TakeHelloAnswer(); break;
    case ComebackTake::NewGame:
        StartOver();
        bNewGame = true;
        break;
    }
    ResendGame(bNewGame);
    return true;
}

const char* NetGame::WantedNotice() const
{
    if (!IsGameLink(m_link))
        return nullptr;
    // The peer is away, or a connection that came back has not shown it is the peer (a
    // program of this kind, whose connection was replaced by a newer one, resends what was
    // lost: the notice stays only when it was up).
    if (m_link == NetLink::Returned && m_strNoticeUp != nettext::kConnectionLost)
        return nullptr;
    if (WaitsForPeer(m_link) || m_link == NetLink::Rejoining)
        return nettext::kConnectionLost;
    switch (m_games.Notice()) {
    case PlainNotice::None: return nullptr;
    case PlainNotice::ConnectionLost: return nettext::kConnectionLost;
    case PlainNotice::MayDiffer: return nettext::kPlainPeerBack;
    case PlainNotice::Crossed: return nettext::kPlainMoveCrossedNewGame;
    case PlainNotice::Keep: break;
    }
    // Until the answer comes, whatever it says stays; with none up, the boards may differ.
    for (const char* psz : {nettext::kConnectionLost, nettext::kPlainPeerBack, nettext::kPlainMoveCrossedNewGame,
                            nettext::kPlainBoardsDiffered, nettext::kPeerStartedAgain}) {
        if (m_strNoticeUp == psz)
            return psz;
    }
    return nettext::kPlainPeerBack;
}

void NetGame::ShowNotices()
{
    const char* pszWanted = WantedNotice();
    for (const char* psz : {nettext::kConnectionLost, nettext::kPlainPeerBack, nettext::kPlainMoveCrossedNewGame}) {
        if (psz != pszWanted)
            WithdrawNotice(psz);
    }
    if (pszWanted && m_strNoticeUp != pszWanted)
        ShowNotice(pszWanted);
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

PlainBoard NetGame::OnMove(const CPkg& pkg)
{
    if (pkg.Data(0) < 0)
        return PlainBoard::Drop;  // the no-move package
    if (m_games.MoveCounts() && pkg.IsSameMove(m_pkgLastReceived))
        return PlainBoard::Drop;  // sent again after a reconnection: applied already
    const bool bFits = RemoteMoveFits(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3));
    const PeerGames::Step step = m_games.PeerMove(bFits, PeerOpens() && !AnythingPlayed());
    switch (step.board) {
    case PlainBoard::Stays:
    case PlainBoard::Drop: break;
    case PlainBoard::Play: {
        const RemoteMoveResult r =
            ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3));
        if (!r.bApplied) {
            RefuseAndClose("move", r.strReason);
            return PlainBoard::Refuse;
        }
        MoveApplied(pkg);
        break;
    }
    case PlainBoard::StartOver:
        // A move that may open the new game before the answer: it begins once more.
        StartOver();
        SendAll(step.out);
        break;
    case PlainBoard::BeginAgain:
        // The plain peer's board went on without something the broken connection lost: both
        // begin anew from here.
        StartOver();
        SendAll(step.out);
        ShowNotice(nettext::kPlainBoardsDiffered);
        break;
    case PlainBoard::Refuse:
        // Checked again for the reason: a move that does not fit changes nothing.
        RefuseAndClose("move",
                       ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3)).strReason);
        break;
    }
    return step.board;
}

void NetGame::BeginAgain(const char* pszWhy)
{
    StartOver();
    SendAll(m_games.BeginAgain(PeerOpens()));
    if (pszWhy)
        ShowNotice(pszWhy);
}

void NetGame::MoveApplied(const CPkg& pkg)
{
    m_pkgLastReceived = pkg;
    m_games.PeerMoved();
    m_nQuietComebacks = 0;  // the peer plays: the comeback was worth it
    m_scene.Render();
    m_scene.m_bWaitOpponent = 0;
    m_scene.m_bGameRunning = 1;
}

void NetGame::OnPeersNewGame()
{
    const PeerGames::Step step = m_games.PeerNewGame(PeerOpens());
    if (step.board == PlainBoard::StartOver)
        StartOver();
    SendAll(step.out);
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
    m_games.BoardBegins(PeerOpens());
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
    m_games.OwnMove(pkg);
    Send(pkg);
}

void NetGame::SendNewGame()
{
    if (m_link == NetLink::Restarting) {
        // The colours are being settled anew, which begins a new game anyway: nothing goes
        // out, and nobody moves until the colour has come.
        m_scene.m_bWaitOpponent = 1;
    } else if (m_scene.m_bNetGame) {
        // The peer is away (or a connection that came back has not shown it is the peer): a
        // plain peer gets the new game when it is back; a program of this kind recognises a
        // repeat.
        const bool bPeerHere = (m_link == NetLink::Hosting || m_link == NetLink::Playing) && m_session.HasConnection();
        SendAll(m_games.OwnNewGame(PeerOpens(), bPeerHere));
        ShowNotices();
    }
    ResetLastReceived();
}
