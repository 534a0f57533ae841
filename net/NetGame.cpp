#include "net/NetGame.h"

#include <algorithm>

#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "game/CMoveTable.h"
#include "net/PkgReader.h"
#include "net/RemoteMove.h"
#include "net/WireText.h"

namespace {

CPkg TypedPackage(uint8_t nType)
{
    CPkg pkg;
    pkg.m_byType = nType;
    return pkg;
}

} // namespace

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
    Feed(NetInput::Listen);
    return m_link == NetLink::Listening;
}

void NetGame::StartClient(const std::string& strAddress, int nPort)
{
    m_bServer = 0;
    m_strAddress = strAddress;
    m_nPort = nPort;
    Feed(NetInput::Connect);
}

bool NetGame::Listen()
{
    m_waiting.clear();
    std::string error;
    if (!m_session.StartServer(m_strAddress, uint16_t(m_nPort & 0xFFFF), error)) {
        m_host.ShowMessage("The game cannot wait for an opponent at " + m_strAddress + ", port " +
                           std::to_string(m_nPort & 0xFFFF) + ":\n" + error + ".");
        return false;
    }
    m_scene.m_nCurrentMove = m_scene.m_nPlayerColor;
    m_scene.m_nPlayerMode = 1;
    m_scene.Render();
    return true;
}

// ---- Polling ------------------------------------------------------------------------------

void NetGame::Poll()
{
    if (m_bInPoll)
        return;
    m_bInPoll = true;
    const auto now = Now();
    const bool bBusy = m_board.IsBusy() != 0;
    // The hand-shake's silence counts only while this side reads what comes.
    if (!bBusy) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastPoll);
        m_handShakeWaited += std::min(gap, std::chrono::milliseconds(kLongestPollGap));
    }
    m_lastPoll = now;
    for (int i = 0; i < kEventsPerPoll; ++i) {
        if (!HandleNext(bBusy))
            break;
    }
    CheckSilence();
    m_bInPoll = false;
}

bool NetGame::HandleNext(bool bBusy)
{
    if (m_waiting.empty()) {
        NetEvent event;
        if (!m_session.NextEvent(event))
            return false;
        m_waiting.push_back(std::move(event));
    }
    const NetEvent& next = m_waiting.front();
    // A move or a new game waits while the board is in the middle of something.
    if (bBusy && WaitsWhileBusy(next))
        return false;
    if (MustWaitForMark(next))
        return LookForMark();
    const NetEvent event = std::move(m_waiting.front());
    m_waiting.pop_front();
    HandleEvent(event);
    return true;
}

bool NetGame::InputOf(const NetEvent& event, NetInput& input) const
{
    switch (event.kind) {
    case NetEvent::Kind::Accepted: input = NetInput::Accepted; return true;
    case NetEvent::Kind::Refused: input = NetInput::TurnedAway; return true;
    case NetEvent::Kind::Connected: input = NetInput::Connected; return true;
    case NetEvent::Kind::ConnectFailed: input = NetInput::ConnectFailed; return true;
    case NetEvent::Kind::ConnectionLost: input = NetInput::Lost; return true;
    case NetEvent::Kind::ProtocolError: input = NetInput::Garbage; return true;
    case NetEvent::Kind::Package: break;
    }
    switch (event.pkg.Type()) {
    case PKG_HELLO: input = NetInput::Hello; return true;
    case PKG_CHAT: input = NetInput::Chat; return true;
    case PKG_MOVE: input = NetInput::Move; return true;
    case PKG_NEWGAME: input = NetInput::NewGame; return true;
    case PKG_GAME: input = NetInput::GameMark; return true;
    case PKG_CLOSE: input = NetInput::Close; return true;
    case PKG_COLOR: {
        // The server says its own colour; the client plays the other one.
        const int nColour = event.pkg.m_strText == nettext::kWhite ? 1 : 0;
        const bool bSame = !m_bServer && nColour == m_scene.m_nPlayerColor;
        input = bSame ? NetInput::ColourSame : NetInput::ColourOther;
        return true;
    }
    default:
        return false;
    }
}

bool NetGame::WaitsWhileBusy(const NetEvent& event) const
{
    NetInput input;
    if (!InputOf(event, input))
        return false;
    const NetTransition* t = FindTransition(m_link, input);
    if (!t)
        return false;
    // What leaves the board, the colours and the user alone.
    switch (t->action) {
    case NetAction::Ignore:
    case NetAction::Greet:
    case NetAction::AnswerHello:
    case NetAction::ShowHello:
    case NetAction::ShowLine:
    case NetAction::TakeGameMark:
    case NetAction::TellTurnedAway:
        return false;
    default:
        return true;
    }
}

bool NetGame::MustWaitForMark(const NetEvent& event) const
{
    // Only a peer that has never sent a game number can leave open whose game its move was.
    return event.kind == NetEvent::Kind::Package && event.pkg.Type() == PKG_MOVE && IsGameLink(m_link) &&
           m_bNewGameOwed && !m_bPeerMarks && !m_bPeerUnmarked;
}

bool NetGame::LookForMark()
{
    const auto now = Now();
    if (!m_bWaitingForMark) {
        m_bWaitingForMark = true;
        m_markWaitSince = now;
    }
    // A program of this kind answers a new game with its number before it plays in it, so
    // a number behind the move shows that the move belongs to the game replaced.
    while (m_waiting.size() < NetSession::kMaxQueuedPackages) {
        NetEvent event;
        if (!m_session.NextEvent(event))
            break;
        if (event.kind != NetEvent::Kind::Package) {
            // The connection changes before the answer came. A program of this kind sends
            // its move again after the comeback if it still counts; what came after the move
            // on the old connection is handled in its order, then the change itself.
            m_bWaitingForMark = false;
            std::deque<NetEvent> before;
            before.swap(m_waiting);
            before.pop_front();
            for (const NetEvent& e : before)
                HandleEvent(e);
            HandleEvent(event);
            return true;
        }
        const bool bMark = event.pkg.Type() == PKG_GAME;
        m_waiting.push_back(std::move(event));
        if (bMark) {
            m_bPeerMarks = true;
            m_bWaitingForMark = false;
            return true;  // handled in order from here
        }
    }
    if (now - m_markWaitSince < m_markWait)
        return false;
    // No number came: taken as a program that keeps to the plain protocol, whose move is
    // its move, if the move fits the new game (see OnMove).
    m_bPeerUnmarked = true;
    m_bNewGameOwed = false;
    m_bWaitingForMark = false;
    m_bMoveOnTrust = true;
    return true;
}

void NetGame::CheckSilence()
{
    if (!OwesHandShake(m_link))
        return;
    if (m_handShakeWaited >= m_handShakeLimit)
        Feed(NetInput::Silence);
    else if (m_link == NetLink::Joining && m_handShakeWaited >= m_helloFirst)
        Feed(NetInput::HelloDue);
}

void NetGame::HandleEvent(const NetEvent& event)
{
    if (event.kind == NetEvent::Kind::Package && !m_bServer)
        m_host.Beep();
    NetInput input;
    if (InputOf(event, input))
        Feed(input, &event);
}

void NetGame::Feed(NetInput input, const NetEvent* pEvent)
{
    const NetTransition* t = FindTransition(m_link, input);
    if (!t)
        return;
    static const NetEvent kNone;
    const NetLink next = Do(t->action, t->to, pEvent ? *pEvent : kNone);
    // The controller going away hears nothing more.
    SetLink(next, input != NetInput::Release);
}

void NetGame::SetLink(NetLink link, bool bTell)
{
    const NetLink before = m_link;
    m_link = link;
    if (!IsGameLink(link))
        m_keptForPeer.clear();
    m_scene.m_bNetGame = IsGameLink(link) ? 1 : 0;
    // The notice of a lost peer holds only while the game waits for it.
    if (link != NetLink::PeerAway && m_strNoticeUp == nettext::kConnectionLost) {
        m_strNoticeUp.clear();
        if (bTell)
            m_host.WithdrawNotice(nettext::kConnectionLost);
    }
    if (OwesHandShake(link) && !OwesHandShake(before))
        StartHandShakeClock();
    if (bTell)
        StateChanged();
}

void NetGame::StartHandShakeClock()
{
    m_handShakeWaited = std::chrono::milliseconds(0);
    m_lastPoll = Now();
}

// ---- What the table's actions do -------------------------------------------------------------

NetLink NetGame::Do(NetAction action, NetLink to, const NetEvent& event)
{
    const CPkg& pkg = event.pkg;
    switch (action) {
    case NetAction::Ignore:
        break;
    case NetAction::StartListening:
        return Listen() ? to : NetLink::Off;
    case NetAction::StartConnecting:
        m_waiting.clear();
        m_nQuietComebacks = 0;
        m_session.StartClient(m_strAddress, uint16_t(m_nPort & 0xFFFF));
        break;
    case NetAction::TellAndClose:
        if (Send(TypedPackage(PKG_CLOSE)))
            m_session.Flush(kCloseFlushMs);
        CloseEverything();
        break;
    case NetAction::CloseAll:
        CloseEverything();
        break;
    case NetAction::ReleaseAll:
        m_waiting.clear();
        m_session.Close();
        break;
    case NetAction::Greet:
        Greet();
        StartHandShakeClock();  // a newer connection gets the whole time again
        break;
    case NetAction::Resume: {
        // The peer's program comes back to the game: no hand-shake is owed. What it may not
        // have read goes now.
        ResendGame();
        std::vector<CPkg> kept;
        kept.swap(m_keptForPeer);
        for (const CPkg& k : kept)
            Send(k);
        return m_bPeerUnmarked ? NetLink::Hosting : to;
    }
    case NetAction::TellTurnedAway:
        // Told without stopping anything: the game's connection goes on meanwhile.
        ShowNotice("A program at " + event.strText +
                   " tried to connect and was turned away: the game is held for the opponent at " +
                   m_session.PeerAddress() + ".");
        break;
    case NetAction::SettleServer:
        ShowReceivedLine(pkg);
        // A network game starts from a new game on both boards, whatever each showed before.
        // The server keeps its colour.
        StartOver();
        BeginGameCount();
        AnswerColour(pkg);
        m_session.HoldForPeer(event.strFrom);
        break;
    case NetAction::RestartServer: {
        m_keptForPeer.clear();  // the new game replaces whatever it was
        ShowReceivedLine(pkg);
        const bool bPlayed = AnythingPlayed();
        StartOver();
        BeginGameCount();
        // Every hand-shake is greeted: the new program shows who it plays against.
        Greet();
        AnswerColour(pkg);
        if (bPlayed)
            ShowNotice(nettext::kPeerStartedAgain);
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
        BeginGameCount();
        TakeColour(pkg);
        // A network game starts from a new game on both boards, whatever each showed before.
        if (m_link == NetLink::HelloSent)
            StartOver();
        break;
    case NetAction::RestartClient: {
        ShowReceivedLine(pkg);
        const bool bPlayed = AnythingPlayed();
        StartOver();
        BeginGameCount();
        // Nobody moves until the colours are settled again.
        m_scene.m_bWaitOpponent = 1;
        SendText(PKG_HELLO, HelloText());
        if (bPlayed)
            ShowNotice(nettext::kPeerStartedAgain);
        break;
    }
    case NetAction::Resend:
        ResendGame();
        break;
    case NetAction::RefuseColour:
        RefuseAndClose("colour package", m_bServer                    ? "the colours are settled by this side, the server"
                                         : m_link == NetLink::Joining ? "it came before the hello"
                                                                      : "the colours were settled already");
        break;
    case NetAction::RefuseGarbage:
        CloseEverything();
        m_host.ShowMessage("The opponent's program does not keep to this game's protocol: " + event.strText +
                           ".\nThe connection is closed.");
        break;
    case NetAction::PlayMove:
        return OnMove(pkg) ? to : NetLink::Off;
    case NetAction::PeersNewGame:
        OnPeersNewGame();
        break;
    case NetAction::TakeGameMark:
        OnGameMark(pkg);
        break;
    case NetAction::ShowLine:
        ShowReceivedLine(pkg);
        if (pkg.Type() == PKG_CHAT)
            m_nQuietComebacks = 0;  // the peer plays: the comeback was worth it
        break;
    case NetAction::ClosedByPeer:
        OnClose();
        break;
    case NetAction::DropCurrent:
        m_waiting.clear();
        m_session.DropCurrent();
        break;
    case NetAction::ForgetPeer:
        m_waiting.clear();
        m_session.ReleasePeer();
        break;
    case NetAction::DropReturned:
        m_waiting.clear();
        m_session.DropCurrent();
        [[fallthrough]];
    case NetAction::PeerLost:
        // Told without stopping anything: the peer's program may come back meanwhile.
        ShowNotice(nettext::kConnectionLost);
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
    return to;
}

void NetGame::CloseEverything()
{
    m_scene.m_bWaitOpponent = 0;
    m_waiting.clear();
    m_session.Close();
}

NetLink NetGame::AskToConnectAgain(bool bRejoin, bool bConnectFailed)
{
    // A connection that owed its hand-shake is closed first; the user decides.
    m_waiting.clear();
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
    SendText(PKG_HELLO, HelloText());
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

// ---- The games and their numbers -----------------------------------------------------------

void NetGame::BeginGameCount()
{
    // A hand-shake starts the count: its game is number 0 on both sides, and nothing is
    // known yet of the peer's program.
    m_nGame = 0;
    m_nPeerGame = 0;
    m_bPeerMarks = false;
    m_bPeerUnmarked = false;
    m_bNewGameOwed = false;
    m_bWaitingForMark = false;
    m_bMoveOnTrust = false;
    m_pkgLastSent = CPkg();
}

void NetGame::ResendGame()
{
    // What the peer may not have read, in the order it was sent: the number of this game,
    // a new game it has not answered, this side's last move while its answer is owed.
    // What the peer has already is recognised there and dropped.
    // The number goes first also for the first game: it shows the server that the
    // connection that came back is its peer's.
    if (!m_bPeerUnmarked)
        Send(GameMarkPackage(m_nGame));
    if (m_bNewGameOwed)
        Send(TypedPackage(PKG_NEWGAME));
    if (m_scene.m_bWaitOpponent && m_pkgLastSent.Data(0) >= 0)
        Send(m_pkgLastSent);
}

void NetGame::OnGameMark(const CPkg& pkg)
{
    const bool bTakenForPlain = m_bPeerUnmarked;
    m_bPeerMarks = true;
    m_bPeerUnmarked = false;
    m_nPeerGame = GameNumberOf(pkg);
    if (m_nPeerGame >= m_nGame)
        m_bNewGameOwed = false;  // the peer has taken this side's new game (or one after it)
    if (bTakenForPlain && m_nGame > 0 && AnythingPlayed()) {
        // The answer came too late: a move taken as the plain program's may have been one
        // of the game replaced. Both sides begin once more.
        StartOver();
        SendNewGame();
    }
}

bool NetGame::OnMove(const CPkg& pkg)
{
    const bool bOnTrust = m_bMoveOnTrust;
    m_bMoveOnTrust = false;
    if (pkg.Data(0) < 0)
        return true;  // the no-move package
    if (m_bPeerMarks && m_nPeerGame != m_nGame)
        return true;  // played in a game that this side has replaced
    if (pkg.IsSameMove(m_pkgLastReceived))
        return true;  // sent again after a reconnection: applied already
    const RemoteMoveResult r =
        ApplyRemoteMove(m_board, m_scene, pkg.Data(0), pkg.Data(1), pkg.Data(2), pkg.Data(3));
    if (!r.bApplied && bOnTrust) {
        // It does not fit the new game: a move of the game replaced, from a peer that did not
        // read for a while. Dropped; the peer's number is still awaited.
        m_bPeerUnmarked = false;
        m_bNewGameOwed = true;
        return true;
    }
    if (!r.bApplied) {
        RefuseAndClose("move", r.strReason);
        return false;
    }
    m_pkgLastReceived = pkg;
    m_nQuietComebacks = 0;  // the peer plays: the comeback was worth it
    m_scene.Render();
    m_scene.m_bWaitOpponent = 0;
    m_scene.m_bGameRunning = 1;
    return true;
}

void NetGame::OnPeersNewGame()
{
    if (m_bPeerMarks) {
        if (m_nPeerGame <= m_nGame)
            return;  // begun here already, or replaced by a newer one of this side
        m_nGame = m_nPeerGame;
        m_bNewGameOwed = false;
        StartOver();
        // The answer: what follows from this side belongs to the new game.
        Send(GameMarkPackage(m_nGame));
        return;
    }
    // A new game without a number: the peer keeps to the plain protocol.
    m_bPeerUnmarked = true;
    m_bNewGameOwed = false;
    StartOver();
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
}

bool NetGame::AnythingPlayed() const
{
    return m_board.m_pMoveTable && m_board.m_pMoveTable->GetCount() > 0;
}

void NetGame::OnClose()
{
    if (m_bServer) {
        CloseEverything();
    } else {
        // The client: torn down; its waiting mark stays until a new game.
        m_waiting.clear();
        m_session.CloseClient();
    }
    m_host.ShowMessage(nettext::kOpponentClosed);
}

void NetGame::RefuseAndClose(const std::string& strWhat, const std::string& strWhy)
{
    // The opponent is told, as on a close of our own, then everything is closed.
    if (m_session.HasConnection() && Send(TypedPackage(PKG_CLOSE)))
        m_session.Flush(kCloseFlushMs);
    CloseEverything();
    m_host.ShowMessage("The opponent's " + strWhat + " is refused: " + strWhy + ".\nThe connection is closed.");
}

void NetGame::ResetLastReceived()
{
    m_pkgNoMove = CPkg();
    m_pkgLastReceived = m_pkgNoMove;
}

void NetGame::ShowNotice(const std::string& strText)
{
    m_strNoticeUp = strText;
    m_host.ShowNotice(strText);
}

// ---- Sending ------------------------------------------------------------------------------

bool NetGame::Send(const CPkg& pkg)
{
    // Server: only on an accepted connection; while the peer is away its chat lines wait
    // for it (the game's packages go again from the game's state when it is back).
    // Client: by its transport, which keeps chat lines for a reconnection under way.
    if (m_session.Send(pkg))
        return true;
    if (m_link == NetLink::PeerAway && pkg.Type() == PKG_CHAT)
        m_keptForPeer.push_back(pkg);
    return false;
}

bool NetGame::SendText(uint8_t nType, const std::string& strWire)
{
    CPkg pkg = TypedPackage(nType);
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
    m_pkgLastSent = pkg;
    Send(pkg);
}

void NetGame::SendNewGame()
{
    if (m_link == NetLink::Restarting) {
        // The colours are being settled anew, which begins a new game anyway: nothing goes
        // out, and nobody moves until the colour has come.
        m_scene.m_bWaitOpponent = 1;
    } else if (m_scene.m_bNetGame) {
        // A number the peer has not used: crossing new games of both sides get the same one
        // and are one game.
        m_nGame = std::max(m_nGame, m_nPeerGame) + 1;
        if (!m_bPeerUnmarked)
            Send(GameMarkPackage(m_nGame));
        const bool bSent = Send(TypedPackage(PKG_NEWGAME));
        // A program of this kind answers with the number; a plain one never does.
        m_bNewGameOwed = !(m_bPeerUnmarked && bSent);
        m_bWaitingForMark = false;
    }
    ResetLastReceived();
    m_pkgLastSent = CPkg();
}

bool NetGame::SendChat(const std::string& strChunkUtf8)
{
    return SendText(PKG_CHAT, Utf8ToWire(strChunkUtf8));
}

// ---- Closing ------------------------------------------------------------------------------

void NetGame::NotifyClose()
{
    Feed(NetInput::Quit);
}

void NetGame::CloseConnection()
{
    Feed(NetInput::Drop);
}

void NetGame::CloseClient()
{
    Feed(NetInput::Release);
}

bool NetGame::IsNetGame() const
{
    return m_scene.m_bNetGame != 0;
}

void NetGame::StateChanged()
{
    m_host.OnNetStateChanged();
}
