#include "net/NetGame.h"

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "net/PkgReader.h"
#include "net/RemoteMove.h"
#include "net/WireText.h"

NetGame::NetGame(CBoard& board, BoardHost& scene, INetGameHost& host)
    : m_board(board),
      m_scene(scene),
      m_host(host)
{
}

NetGame::~NetGame()
{
    m_session.Close();
}

// ---- Connect ------------------------------------------------------------------------------

bool NetGame::StartServer(const std::string& strAddress, int nPort)
{
    m_bServer = 1;
    m_strAddress = strAddress;
    m_nPort = nPort;
    std::string error;
    if (!m_session.StartServer(strAddress, uint16_t(nPort & 0xFFFF), error)) {
        SetLink(NetLink::Off);
        m_host.ShowMessage("The game cannot wait for an opponent at " + strAddress + ", port " +
                           std::to_string(nPort & 0xFFFF) + ":\n" + error + ".");
        return false;
    }
    m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
    m_scene.m_nPlayerMode = 1;
    m_scene.Render();
    SetLink(NetLink::Listening);
    return true;
}

void NetGame::StartClient(const std::string& strAddress, int nPort)
{
    m_bServer = 0;
    m_strAddress = strAddress;
    m_nPort = nPort;
    m_nQuietComebacks = 0;
    m_session.StartClient(strAddress, uint16_t(nPort & 0xFFFF));
    SetLink(NetLink::Connecting);
}

// ---- Polling ------------------------------------------------------------------------------

void NetGame::Poll()
{
    if (m_bInPoll)
        return;
    m_bInPoll = true;
    for (int i = 0; i < kEventsPerPoll; ++i) {
        // A move or a new game waits while the board is in the middle of something.
        if (m_board.IsBusy())
            break;
        NetEvent event;
        if (!m_session.NextEvent(event))
            break;
        HandleEvent(event);
    }
    CheckSilence();
    m_bInPoll = false;
}

void NetGame::CheckSilence()
{
    if (!OwesHandShake(m_link))
        return;
    const auto waited = std::chrono::steady_clock::now() - m_handShakeStart;
    if (waited >= m_handShakeLimit)
        Feed(NetInput::Silence);
    else if (m_link == NetLink::Joining && waited >= m_helloFirst)
        Feed(NetInput::HelloDue);
}

void NetGame::HandleEvent(const NetEvent& event)
{
    switch (event.kind) {
    case NetEvent::Kind::Accepted:
        Feed(NetInput::Accepted);
        break;
    case NetEvent::Kind::Connected:
        Feed(NetInput::Connected);
        break;
    case NetEvent::Kind::ConnectFailed:
        Feed(NetInput::ConnectFailed);
        break;
    case NetEvent::Kind::ConnectionLost:
        Feed(NetInput::Lost);
        break;
    case NetEvent::Kind::Refused:
        // Told without stopping anything: the game's connection goes on meanwhile.
        m_host.ShowNotice("A program at " + event.strText +
                          " tried to connect and was turned away: the game is held for the opponent at " +
                          m_session.PeerAddress() + ".");
        break;
    case NetEvent::Kind::ProtocolError:
        CloseConnection();
        m_host.ShowMessage("The opponent's program does not keep to this game's protocol: " + event.strText +
                           ".\nThe connection is closed.");
        break;
    case NetEvent::Kind::Package:
        HandlePackage(event.pkg);
        break;
    }
}

void NetGame::HandlePackage(const CPkg& pkg)
{
    m_nQuietComebacks = 0;
    if (!m_bServer)
        m_host.Beep();
    switch (pkg.Type()) {
    case PKG_HELLO:
        Feed(NetInput::Hello, &pkg);
        break;
    case PKG_CHAT:
        Feed(NetInput::Chat, &pkg);
        break;
    case PKG_MOVE:
        Feed(NetInput::Move, &pkg);
        break;
    case PKG_NEWGAME:
        Feed(NetInput::NewGame, &pkg);
        break;
    case PKG_CLOSE:
        Feed(NetInput::Close, &pkg);
        break;
    case PKG_COLOR: {
        // The server says its own colour; the client plays the other one.
        const int nColour = pkg.m_strText == nettext::kWhite ? 1 : 0;
        const bool bSame = !m_bServer && nColour == m_scene.m_nPlayerColor;
        Feed(bSame ? NetInput::ColourSame : NetInput::ColourOther, &pkg);
        break;
    }
    default:
        break;
    }
}

void NetGame::Feed(NetInput input, const CPkg* pPkg)
{
    const NetTransition* t = FindTransition(m_link, input);
    if (!t)
        return;
    const NetLink next = Do(t->action, t->to, pPkg);
    SetLink(next);
}

void NetGame::SetLink(NetLink link)
{
    const NetLink before = m_link;
    m_link = link;
    if (!IsGameLink(link))
        m_keptForPeer.clear();
    m_scene.m_bNetGame = IsGameLink(link) ? 1 : 0;
    if (OwesHandShake(link) && (!OwesHandShake(before) || link == NetLink::Greeted))
        StartHandShakeClock();
    StateChanged();
}

void NetGame::StartHandShakeClock()
{
    m_handShakeStart = std::chrono::steady_clock::now();
}

// ---- What the table's actions do -------------------------------------------------------------

NetLink NetGame::Do(NetAction action, NetLink to, const CPkg* pPkg)
{
    static const CPkg kNone;
    const CPkg& pkg = pPkg ? *pPkg : kNone;
    switch (action) {
    case NetAction::Ignore:
        break;
    case NetAction::Greet:
        Greet();
        StartHandShakeClock();  // a newer connection gets the whole time again
        break;
    case NetAction::Resume: {
        // The peer's program comes back to the game: no hand-shake is owed. What could not
        // reach it meanwhile goes now.
        std::vector<CPkg> kept;
        kept.swap(m_keptForPeer);
        for (const CPkg& k : kept)
            Send(k);
        break;
    }
    case NetAction::SettleServer:
        ShowReceivedLine(pkg);
        ResetLastReceived();
        // The server keeps its colour; in a network game the side to move always shows it.
        m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
        AnswerColour(pkg);
        m_session.HoldForPeer();
        break;
    case NetAction::RestartServer: {
        m_keptForPeer.clear();  // the new game replaces whatever it was
        ShowReceivedLine(pkg);
        const bool bPlayed = AnythingPlayed();
        OnNewGame();
        AnswerColour(pkg);
        if (bPlayed)
            m_host.ShowNotice(nettext::kPeerStartedAgain);
        break;
    }
    case NetAction::Joined:
        m_scene.m_nPlayerMode = 1;
        m_scene.Render();
        break;
    case NetAction::AnswerHello:
        SendText(PKG_HELLO, HelloText());
        ResetLastReceived();
        ShowReceivedLine(pkg);
        break;
    case NetAction::SendOwnHello:
        SendText(PKG_HELLO, HelloText());
        break;
    case NetAction::ShowHello:
        ResetLastReceived();
        ShowReceivedLine(pkg);
        break;
    case NetAction::TakeColour:
        TakeColour(pkg);
        break;
    case NetAction::RestartClient: {
        ShowReceivedLine(pkg);
        const bool bPlayed = AnythingPlayed();
        OnNewGame();
        // Nobody moves until the colours are settled again.
        m_scene.m_bWaitOpponent = 1;
        SendText(PKG_HELLO, HelloText());
        if (bPlayed)
            m_host.ShowNotice(nettext::kPeerStartedAgain);
        break;
    }
    case NetAction::RefuseColour:
        RefuseAndClose("colour package", m_bServer                    ? "the colours are settled by this side, the server"
                                         : m_link == NetLink::Joining ? "it came before the hello"
                                                                      : "the colours were settled already");
        return NetLink::Off;
    case NetAction::PlayMove:
        OnMove(pkg);
        break;
    case NetAction::PeersNewGame:
        OnNewGame();
        break;
    case NetAction::ShowLine:
        ShowReceivedLine(pkg);
        break;
    case NetAction::ClosedByPeer:
        OnClose();
        return NetLink::Off;
    case NetAction::DropCurrent:
        m_session.DropCurrent();
        break;
    case NetAction::ForgetPeer:
        m_session.ReleasePeer();
        break;
    case NetAction::PeerLost:
        // Told without stopping anything: the peer's program may come back meanwhile.
        m_host.ShowNotice(nettext::kConnectionLost);
        break;
    case NetAction::ComeBack:
        if (m_nQuietComebacks < kQuietComebacks) {
            ++m_nQuietComebacks;
            m_session.Reconnect(true);
            break;
        }
        return AskToConnectAgain(true, false);
    case NetAction::AskJoinAgain:
        return AskToConnectAgain(false, m_link == NetLink::Connecting);
    case NetAction::AskRejoin:
        return AskToConnectAgain(true, true);
    }
    return m_link == NetLink::Off ? NetLink::Off : to;
}

NetLink NetGame::AskToConnectAgain(bool bRejoin, bool bConnectFailed)
{
    // A connection that owed its hand-shake is closed first; the user decides.
    m_session.DropCurrent();
    const bool bAgain = !bRejoin && bConnectFailed
                            ? m_host.AskYesNo(nettext::kConnectingServer, nettext::kNotConnected)
                            : m_host.AskYesNo(nettext::kConnectingOpponent, nettext::kConnectionFailed);
    if (!bAgain) {
        m_session.CloseClient();
        return NetLink::Off;
    }
    m_nQuietComebacks = 0;
    m_session.Reconnect(bRejoin);
    return bRejoin ? NetLink::Rejoining : NetLink::Connecting;
}

void NetGame::Greet()
{
    CPkg hello;
    hello.m_byType = PKG_HELLO;
    hello.m_strText = HelloText();
    Send(hello);
}

void NetGame::AnswerColour(const CPkg& hello)
{
    // Made from the hello itself, so its move bytes go back unchanged.
    CPkg color = hello;
    if (m_scene.m_nPlayerColor == 1) {
        color.m_strText = nettext::kBlack;
        m_scene.SetBlackView();
    } else {
        color.m_strText = nettext::kWhite;
        m_scene.SetWhiteView();
    }
    color.m_byType = PKG_COLOR;
    Send(color);
}

void NetGame::TakeColour(const CPkg& pkg)
{
    // The server says its own colour; this side takes the other.
    if (pkg.m_strText == nettext::kWhite) {
        m_scene.m_nCurrentMove = 1;
        m_scene.m_nPlayerColor = 1;
        m_scene.SetBlackView();
    } else {
        m_scene.m_nCurrentMove = 0;
        m_scene.m_nPlayerColor = 0;
        m_scene.SetWhiteView();
    }
    m_scene.m_bWaitOpponent = 0;
    m_scene.Render();
}

void NetGame::ShowReceivedLine(const CPkg& pkg)
{
    m_host.ShowChatLine(WireToShownLine(pkg.m_strText));
}

void NetGame::OnMove(const CPkg& pkg)
{
    if (pkg.Data(0) < 0)
        return;  // the no-move package
    if (pkg.IsSameMove(m_pkgLastReceived))
        return;  // sent again after a reconnection: applied already
    const RemoteMoveResult r =
        ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3));
    if (!r.bApplied) {
        RefuseAndClose("move", r.strReason);
        return;
    }
    m_pkgLastReceived = pkg;
    m_scene.Render();
    m_scene.m_bWaitOpponent = 0;
    m_scene.m_bGameRunning = 1;
}

void NetGame::OnNewGame()
{
    m_host.ResetClocks();
    m_scene.m_bGameRunning = 0;
    m_scene.m_bWaitOpponent = 0;
    m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
    m_board.NewGame();
    m_scene.Render();
    ResetLastReceived();
}

bool NetGame::AnythingPlayed() const
{
    return m_board.m_pMoveTable && m_board.m_pMoveTable->GetCount() > 0;
}

void NetGame::OnClose()
{
    if (m_bServer) {
        CloseConnection();
    } else {
        // The client: torn down; its waiting mark stays until a new game.
        m_session.CloseClient();
        SetLink(NetLink::Off);
    }
    m_host.ShowMessage(nettext::kOpponentClosed);
}

void NetGame::RefuseAndClose(const std::string& strWhat, const std::string& strWhy)
{
    // The opponent is told, as on a close of our own, then everything is closed.
    CPkg pkg;
    pkg.m_byType = PKG_CLOSE;
    if (m_session.HasConnection() && Send(pkg))
        m_session.Flush(kCloseFlushMs);
    CloseConnection();
    m_host.ShowMessage("The opponent's " + strWhat + " is refused: " + strWhy + ".\nThe connection is closed.");
}


void NetGame::ResetLastReceived()
{
    m_pkgNoMove = CPkg();
    m_pkgLastReceived = m_pkgNoMove;
}

// ---- Sending ------------------------------------------------------------------------------

bool NetGame::Send(const CPkg& pkg)
{
    // Server: only on an accepted connection; while the peer is away, its game's moves,
    // new games and chat lines wait for it. Client: by its transport, which keeps the
    // package for a reconnection under way.
    if (m_session.Send(pkg))
        return true;
    const int nType = pkg.Type();
    if (m_link == NetLink::PeerAway && (nType == PKG_MOVE || nType == PKG_NEWGAME || nType == PKG_CHAT))
        m_keptForPeer.push_back(pkg);
    return false;
}

bool NetGame::SendText(uint8_t nType, const std::string& strWire)
{
    CPkg pkg;
    pkg.m_byType = nType;
    pkg.m_strText = strWire;
    return Send(pkg);
}

std::string NetGame::HelloText()
{
    // Never more than the other side's reader takes.
    return Utf8ToWire(m_host.GetNickname() + kHelloTail, kMaxPkgTextLength);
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
    Send(pkg);
}

void NetGame::SendNewGame()
{
    if (m_scene.m_bNetGame) {
        CPkg pkg;
        pkg.m_byType = PKG_NEWGAME;
        Send(pkg);
    }
    ResetLastReceived();
}

bool NetGame::SendChat(const std::string& strChunkUtf8)
{
    return SendText(PKG_CHAT, Utf8ToWire(strChunkUtf8));
}

// ---- Closing ------------------------------------------------------------------------------

void NetGame::NotifyClose()
{
    if (!m_scene.m_bNetGame)
        return;
    CPkg pkg;
    pkg.m_byType = PKG_CLOSE;
    if (Send(pkg))
        m_session.Flush(kCloseFlushMs);
    CloseConnection();
}

void NetGame::CloseConnection()
{
    m_scene.m_bWaitOpponent = 0;
    m_session.Close();
    SetLink(NetLink::Off);
}

void NetGame::CloseClient()
{
    m_session.Close();
    m_link = NetLink::Off;
    m_scene.m_bNetGame = 0;
}

bool NetGame::IsNetGame() const
{
    return m_scene.m_bNetGame != 0;
}

void NetGame::StateChanged()
{
    m_host.OnNetStateChanged();
}
