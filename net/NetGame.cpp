#include "net/NetGame.h"

#include "game/BoardHost.h"
#include "game/CBoard.h"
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
    m_scene.m_bNetGame = 0;
    std::string error;
    if (!m_session.StartServer(strAddress, uint16_t(nPort & 0xFFFF), error)) {
        StateChanged();
        m_host.ShowMessage("The game cannot wait for an opponent at " + strAddress + ", port " +
                           std::to_string(nPort & 0xFFFF) + ":\n" + error + ".");
        return false;
    }
    m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
    m_scene.m_nPlayerMode = 1;
    m_scene.Render();
    StateChanged();
    return true;
}

void NetGame::StartClient(const std::string& strAddress, int nPort)
{
    m_bServer = 0;
    m_strAddress = strAddress;
    m_nPort = nPort;
    m_scene.m_bNetGame = 0;
    m_session.StartClient(strAddress, uint16_t(nPort & 0xFFFF));
    StateChanged();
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
    m_bInPoll = false;
}

void NetGame::HandleEvent(const NetEvent& event)
{
    switch (event.kind) {
    case NetEvent::Kind::Accepted:
        // A client that comes back during a game just carries on; a new one is greeted.
        if (!m_scene.m_bNetGame) {
            CPkg hello;
            hello.m_byType = PKG_HELLO;
            hello.m_strText = HelloText();
            Send(hello);
        }
        StateChanged();
        break;
    case NetEvent::Kind::Connected:
        m_colorStep = ColorStep::BeforeHello;
        if (event.bReconnect) {
            m_scene.m_bNetGame = 1;
        } else {
            m_scene.m_nPlayerMode = 1;
            m_scene.Render();
        }
        StateChanged();
        break;
    case NetEvent::Kind::ConnectFailed: {
        const bool bAgain = event.bReconnect
                                ? m_host.AskYesNo(nettext::kConnectingOpponent, nettext::kConnectionFailed)
                                : m_host.AskYesNo(nettext::kConnectingServer, nettext::kNotConnected);
        if (bAgain) {
            m_session.RetryConnect();
        } else {
            m_session.CloseClient();
            m_scene.m_bNetGame = 0;
            StateChanged();
        }
        break;
    }
    case NetEvent::Kind::ConnectionLost:
        OnConnectionLost();
        break;
    case NetEvent::Kind::Refused:
        m_host.ShowMessage("A program at " + event.strText +
                           " tried to connect and was turned away: the game is held for the opponent at " +
                           m_session.PeerAddress() + ".");
        break;
    case NetEvent::Kind::ProtocolError:
        CloseConnection();
        m_host.ShowMessage("The opponent's program does not keep to this game's protocol: " + event.strText +
                           ".\nThe connection is closed.");
        break;
    case NetEvent::Kind::Package:
        if (m_bServer)
            OnServerReceive(event.pkg);
        else
            OnClientReceive(event.pkg);
        break;
    }
}

void NetGame::OnServerReceive(const CPkg& pkg)
{
    const int nType = pkg.Type();
    if (nType == PKG_HELLO || nType == PKG_CHAT) {
        ShowReceivedLine(pkg);
        m_scene.m_bNetGame = 1;
        StateChanged();
    }
    switch (nType) {
    case PKG_HELLO:
        ResetLastReceived();
        // The server keeps its colour; in a network game the side to move always shows it.
        m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
        AnswerHelloWithColor(pkg);
        break;
    case PKG_MOVE:
        OnMove(pkg);
        break;
    case PKG_NEWGAME:
        OnNewGame();
        break;
    case PKG_CLOSE:
        m_scene.m_bNetGame = 0;
        CloseConnection();
        m_host.ShowMessage(nettext::kOpponentClosed);
        break;
    case PKG_COLOR:
        OnColor(pkg);
        break;
    default:
        break;
    }
}

void NetGame::OnClientReceive(const CPkg& pkg)
{
    m_host.Beep();
    const int nType = pkg.Type();
    switch (nType) {
    case PKG_HELLO:
        SendText(PKG_HELLO, HelloText());
        if (m_colorStep == ColorStep::BeforeHello)
            m_colorStep = ColorStep::Expected;
        m_scene.m_bNetGame = 1;
        ResetLastReceived();
        ShowReceivedLine(pkg);
        StateChanged();
        break;
    case PKG_CHAT:
        ShowReceivedLine(pkg);
        break;
    case PKG_COLOR:
        OnColor(pkg);
        break;
    case PKG_NEWGAME:
        OnNewGame();
        break;
    case PKG_MOVE:
        OnMove(pkg);
        break;
    case PKG_CLOSE:
        OnClose();
        break;
    default:
        break;
    }
}

void NetGame::AnswerHelloWithColor(const CPkg& hello)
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

void NetGame::ShowReceivedLine(const CPkg& pkg)
{
    m_host.ShowChatLine(WireToShownLine(pkg.m_strText));
}

void NetGame::OnColor(const CPkg& pkg)
{
    // Only the server settles the colours, and only in the hand-shake: a colour package at
    // any other time would let the opponent move with this side's figures.
    if (m_bServer) {
        RefuseAndClose("colour package", "the colours are settled by this side, the server");
        return;
    }
    if (m_colorStep != ColorStep::Expected) {
        RefuseAndClose("colour package", m_colorStep == ColorStep::BeforeHello
                                             ? "it came before the hello"
                                             : "the colours were settled already");
        return;
    }
    m_colorStep = ColorStep::Settled;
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
    m_scene.Render();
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
    m_colorStep = ColorStep::Settled;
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

void NetGame::OnClose()
{
    // The client: torn down; its waiting mark stays until a new game.
    m_session.CloseClient();
    m_scene.m_bNetGame = 0;
    StateChanged();
    m_host.ShowMessage(nettext::kOpponentClosed);
}

void NetGame::OnConnectionLost()
{
    // The server keeps listening. During a game the peer may come back from its address;
    // before one, the next connection from anywhere is taken.
    if (m_scene.m_bNetGame) {
        StateChanged();
        m_host.ShowMessage(nettext::kConnectionLost);
    } else {
        m_session.ReleasePeer();
        StateChanged();
    }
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
    // Server: only on an accepted connection. Client: by its transport, which keeps the
    // package for a reconnection under way.
    return m_session.Send(pkg);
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
    m_colorStep = ColorStep::Settled;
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
    m_scene.m_bNetGame = 0;
    StateChanged();
}

void NetGame::CloseClient()
{
    m_session.Close();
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
