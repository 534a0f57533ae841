#include "net/NetGame.h"

#include <algorithm>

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
    case PKG_NEWGAME:
        // The hand-shake's new game carries zeros where a plain program's carries no move.
        input = event.pkg.Data(0) == 0 && event.pkg.Data(1) == 0 && event.pkg.Data(2) == 0 && event.pkg.Data(3) == 0
                    ? NetInput::HandShakeNewGame
                    : NetInput::NewGame;
        return true;
    case PKG_GAME: input = NetInput::GameMark; return true;
    case PKG_CLOSE: input = NetInput::Close; return true;
    case PKG_COLOR:
        input = IsOtherColour(event.pkg) ? NetInput::ColourOther : NetInput::ColourSame;
        return true;
    default:
        return false;
    }
}

bool NetGame::IsOtherColour(const CPkg& pkg) const
{
    // The server says its own colour; the client plays the other one.
    const int nColour = pkg.m_strText == nettext::kWhite ? 1 : 0;
    return m_bServer || nColour != m_scene.m_nPlayerColor;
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
    case NetAction::Resume:  // the connection is taken at once: nothing goes out on an old one
    case NetAction::AnswerHello:
    case NetAction::ShowHello:
    case NetAction::ShowLine:
    case NetAction::TakeGameMark:
    case NetAction::TellTurnedAway:
    case NetAction::NoteOurKind:
    case NetAction::ColourInGame:
        return false;
    default:
        return true;
    }
}

void NetGame::CheckSilence()
{
    if (!OwesHandShake(m_link))
        return;
    if (m_link == NetLink::Returned || m_link == NetLink::ReturnedPlain || m_link == NetLink::ReturnedPlainHello ||
        m_link == NetLink::GreetedHello) {
        // Greeted, however long the greeting waits: only a hello left unanswered costs it.
        if (m_handShakeWaited >= m_greetReturned)
            Feed(NetInput::GreetDue);
        return;
    }
    if (m_handShakeWaited >= m_handShakeLimit)
        Feed(NetInput::Silence);
    else if (m_link == NetLink::Joining && m_handShakeWaited >= m_helloFirst)
        Feed(NetInput::HelloDue);
}

void NetGame::HandleEvent(const NetEvent& event)
{
    if (event.kind == NetEvent::Kind::Package && !m_bServer)
        m_host.Beep();
    // A plain client's first package on a connection is the one it sends again for ever.
    // A hello that answers the greeting on a fresh connection is no such package.
    m_bRepeatsPending = event.kind == NetEvent::Kind::Package && m_bServer &&
                        m_games.NotePackage(event.pkg, m_link == NetLink::Greeted);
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
    if (input != NetInput::Release)
        ShowNotices();
}

void NetGame::SetLink(NetLink link, bool bTell)
{
    const NetLink before = m_link;
    m_link = link;
    if (!IsGameLink(link))
        m_keptForPeer.clear();
    m_scene.m_bNetGame = IsGameLink(link) ? 1 : 0;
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
        m_games.NewConnection();
        Greet();
        StartHandShakeClock();  // a newer connection gets the whole time again
        break;
    case NetAction::Resume:
        m_games.NewConnection();
        StartHandShakeClock();  // a newer connection gets the whole time again
        if (m_games.Kind() == PeerKind::Plain)
            return NetLink::ReturnedPlain;  // what it sends first shows whose it is
        // The peer's program comes back to the game: what it may not have read goes now.
        ResendGame();
        return NetLink::Returned;
    case NetAction::PeerBack:
        return PlainPeerBack(event) ? to : NetLink::Off;
    case NetAction::GreetReturned:
        Greet();
        m_games.Greeted();
        StartHandShakeClock();
        break;
    case NetAction::NoteOurKind:
        m_games.NoteOurKind();
        break;
    case NetAction::TellTurnedAway: {
        // Told without stopping anything: the game's connection goes on meanwhile.
        const std::string strText = "A program at " + event.strText +
                                    " tried to connect and was turned away: the game is held for the opponent at " +
                                    m_session.PeerAddress() + ".";
        // The notice that the peer is away or that the boards may differ stays on top; the
        // chat window says it then.
        if (m_games.Notice() != PlainNotice::None || m_strNoticeUp == nettext::kConnectionLost)
            m_host.ShowChatLine(strText);
        else
            ShowNotice(strText);
        break;
    }
    case NetAction::SettleOrHold:
        if (!m_games.OurKindSeen() && m_games.HandShakeHelloMayBePending()) {
            // Held until the client says whether it answers the greeting too.
            m_pkgHeldHello = pkg;
            m_strHeldFrom = event.strFrom;
            return NetLink::GreetedHello;
        }
        [[fallthrough]];
    case NetAction::SettleServer:
        SettleServer(pkg, event.strFrom);
        break;
    case NetAction::SettleHeld:
        SettleServer(m_pkgHeldHello, m_strHeldFrom);
        break;
    case NetAction::RestartServer:
        // A program of this kind that was not greeted sent its hello first: the new program
        // shows who it plays against. A plain one answered a greeting, or its hello is the
        // package it could not send before.
        RestartWithPeer(pkg, m_games.OurKindSeen() && m_link != NetLink::ReturnedGreeted &&
                                 m_link != NetLink::ReturnedPlainGreeted);
        break;
    case NetAction::GreetingAnswered:
        if (m_games.FirstHelloMayBePending()) {
            // Held until the peer says whether it answers the greeting too.
            m_pkgHeldHello = pkg;
            return NetLink::ReturnedPlainHello;
        }
        RestartWithPeer(pkg, false);
        break;
    case NetAction::PendingHelloBack:
        m_games.TakeGreetingAnswer();
        ResendGame();
        break;
    case NetAction::RestartHeld:
        RestartWithPeer(m_pkgHeldHello, false);
        break;
    case NetAction::HelloInGame:
        // A plain program says hello only in answer to one; a program of this kind started
        // again says so before its hello.
        if (m_games.TakeHelloAnswer())
            break;
        if (m_games.OurKindSeen() || m_games.Kind() == PeerKind::Ours) {
            RestartWithPeer(pkg, m_games.OurKindSeen());
        } else {
            // A plain client that was behind in its first game begins it again: the game has
            // hardly begun, nobody needs a word.
            const PeerGames::Step step = m_games.HelloUnasked();
            if (step.board == PlainBoard::StartOver)
                StartOver();
            SendAll(step.out);
        }
        break;
    case NetAction::Joined:
        m_games.NewConnection();  // nothing sent before it is answered on it
        m_scene.m_nPlayerMode = 1;
        m_scene.Render();
        break;
    case NetAction::AnswerHello:
        SendClientHello();
        ResetLastReceived();
        ShowReceivedLine(pkg);
        break;
    case NetAction::SendOwnHello:
        SendClientHello();
        break;
    case NetAction::ShowHello:
        ResetLastReceived();
        ShowReceivedLine(pkg);
        break;
    case NetAction::TakeColour:
        BeginGameCount();
        // Hellos sent before the server was found started again are answered with colours
        // too: until the last of those has come, what the server sends belongs to before.
        m_games.TakeCarriedHellos();
        TakeColour(pkg);
        // A network game starts from a new game on both boards, whatever each showed before.
        if (m_link == NetLink::HelloSent)
            StartOver();
        break;
    case NetAction::RestartClient: {
        ShowReceivedLine(pkg);
        const bool bPlayed = AnythingPlayed();
        m_games.CarryHellos();
        StartOver();
        BeginGameCount();
        // Nobody moves until the colours are settled again.
        m_scene.m_bWaitOpponent = 1;
        SendClientHello();
        if (bPlayed)
            ShowNotice(nettext::kPeerStartedAgain);
        break;
    }
    case NetAction::Resend:
        m_games.NewConnection();
        ResendGame();
        SendAll(m_games.AskServer());
        break;
    case NetAction::ColourInGame: {
        // A plain server answers this side's hello with its colour; else a repeat.
        const bool bAnswer = m_games.TakeHelloAnswer();
        if (!IsOtherColour(pkg))
            break;
        if (!bAnswer) {
            RefuseAndClose("colour package", "the colours were settled already");
            return NetLink::Off;
        }
        // The plain server was started again behind a comeback and plays the colour this side
        // played: a new game with the colours it says.
        TakeColour(pkg);
        BeginAgain(nettext::kPeerStartedAgain);
        break;
    }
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
        return OnMove(pkg) == PlainBoard::Refuse ? NetLink::Off : to;
    case NetAction::PeersNewGame:
        OnPeersNewGame();
        break;
    case NetAction::TakeGameMark:
        return OnGameMark(pkg) ? to : NetLink::Off;
    case NetAction::ShowLine:
        // A plain client's pending line, sent again first on every connection, shows once.
        if (m_bRepeatsPending)
            break;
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
        // A plain client that read the greeting may keep its answer pending for the next
        // connection.
        m_games.GreetingLost();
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

void NetGame::SettleServer(const CPkg& hello, const std::string& strFrom)
{
    ShowReceivedLine(hello);
    // A network game starts from a new game on both boards, whatever each showed before.
    // The server keeps its colour.
    StartOver();
    BeginGameCount();
    AnswerColour(hello);
    m_session.HoldForPeer(strFrom);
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

void NetGame::SendClientHello()
{
    SendHandShakeNewGame();
    SendText(PKG_HELLO, HelloText());
}

void NetGame::AnswerColour(const CPkg& hello)
{
    SendHandShakeNewGame();
    SendColour(hello, true);
}

void NetGame::SendColour(const CPkg& from, bool bView)
{
    // Made from the package given, so its move bytes go back unchanged.
    CPkg color = from;
    color.m_strText = m_scene.m_nPlayerColor == 1 ? nettext::kBlack : nettext::kWhite;
    color.m_byType = PKG_COLOR;
    if (bView && m_scene.m_nPlayerColor == 1)
        m_scene.SetBlackView();
    else if (bView)
        m_scene.SetWhiteView();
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
    m_games.BoardBegins(PeerOpens());
    m_scene.Render();
}

void NetGame::ShowReceivedLine(const CPkg& pkg)
{
    m_host.ShowChatLine(WireToShownLine(pkg.m_strText));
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
    // Server: only on an accepted connection that the game has taken; while the peer is away
    // its chat lines wait for it (the game's packages go again from the game's state when it
    // is back).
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
