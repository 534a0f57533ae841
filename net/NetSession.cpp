#include "net/NetSession.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Packages that are not kept for the next connection. A hello or a colour package answers
// the hand-shake of one connection; on another one it would start a hand-shake that nobody
// asked for. Moves, new games and game numbers are sent again by the owner from the game's
// own state after a comeback, in their order and only what the peer may still need.
bool NotKept(const CPkg& pkg)
{
    switch (pkg.Type()) {
    case PKG_HELLO:
    case PKG_COLOR:
    case PKG_MOVE:
    case PKG_NEWGAME:
    case PKG_GAME:
        return true;
    default:
        return false;
    }
}

// A held connection is read at most this many times a round, a buffer each time.
constexpr int kHeldReadsPerRound = 4;
constexpr size_t kHeldReadBuffer = 4096;

} // namespace

NetSession::NetSession()
{
    IgnoreSigPipe();
}

NetSession::~NetSession()
{
    Close();
}

bool NetSession::StartServer(const std::string& strAddress, uint16_t nPort, std::string& error)
{
    Close();
    NetSocket listener = Listen(strAddress, nPort, error);
    if (!listener.IsOpen())
        return false;
    m_listener = std::move(listener);
    m_role = Role::Server;
    m_strAddress = strAddress;
    m_nPort = nPort;
    return true;
}

void NetSession::StartClient(const std::string& strAddress, uint16_t nPort)
{
    Close();
    m_role = Role::Client;
    m_strAddress = strAddress;
    m_nPort = nPort;
    m_bResending = false;
    BeginConnect();
}

void NetSession::BeginConnect()
{
    if (m_pConnection)
        m_pConnection->Shutdown();
    m_pConnection.reset();
    bool bDone = false;
    std::string error;
    NetSocket socket = StartConnect(m_strAddress, m_nPort, bDone, error);
    if (!socket.IsOpen()) {
        ConnectFailed(error);
        return;
    }
    m_pConnection = std::make_unique<NetConnection>(std::move(socket), !bDone);
    m_clientState = ClientState::Connecting;
    m_connectDeadline = std::chrono::steady_clock::now() + m_connectTimeout;
}

void NetSession::ConnectFailed(std::string strWhy)
{
    WaitForOwner(NetEvent::Kind::ConnectFailed, std::move(strWhy));
}

void NetSession::ConnectionLost(std::string strWhy)
{
    KeepUnsent();
    WaitForOwner(NetEvent::Kind::ConnectionLost, std::move(strWhy));
}

void NetSession::WaitForOwner(NetEvent::Kind kind, std::string strWhy)
{
    m_pConnection.reset();
    m_clientState = ClientState::WaitingAnswer;
    NetEvent event;
    event.kind = kind;
    event.strText = std::move(strWhy);
    m_events.push_back(std::move(event));
}

void NetSession::Reconnect(bool bKeepUnsent)
{
    if (m_role != Role::Client || m_clientState != ClientState::WaitingAnswer)
        return;
    if (!bKeepUnsent)
        m_pending.clear();
    m_bResending = bKeepUnsent;
    BeginConnect();
}

void NetSession::KeepUnsent()
{
    if (!m_pConnection)
        return;
    // What arrived before the failure is still handled; what did not go out goes again.
    std::deque<CPkg> received;
    m_pConnection->Poll(received, std::numeric_limits<size_t>::max());
    QueuePackages(received);
    // Those are older than any package kept already.
    std::vector<CPkg> unsent = m_pConnection->TakeUnsent();
    unsent.insert(unsent.end(), std::make_move_iterator(m_pending.begin()), std::make_move_iterator(m_pending.end()));
    unsent.erase(std::remove_if(unsent.begin(), unsent.end(), NotKept), unsent.end());
    m_pending = std::move(unsent);
}

void NetSession::HoldForPeer(const std::string& strFrom)
{
    if (m_role == Role::Server && !strFrom.empty())
        m_strPeerAddress = strFrom;
}

void NetSession::ReleasePeer()
{
    if (m_role != Role::Server)
        return;
    m_strPeerAddress.clear();
    m_bRefusalTold = false;
    CloseHeld();
}

void NetSession::DropCurrent()
{
    if (!m_pConnection)
        return;
    // What it sent and was not handed out yet goes with it.
    m_events.clear();
    m_pConnection->Shutdown();
    m_pConnection.reset();
    m_strCurrentFrom.clear();
    if (m_role == Role::Client)
        m_clientState = ClientState::WaitingAnswer;
}

void NetSession::CloseClient()
{
    if (m_role != Role::Client)
        return;
    DropConnection();
    m_role = Role::None;
}

void NetSession::DropConnection()
{
    if (m_pConnection)
        m_pConnection->Shutdown();
    m_pConnection.reset();
    m_clientState = ClientState::Idle;
    m_pending.clear();
    m_events.clear();
}

void NetSession::Close()
{
    m_listener.Close();
    CloseHeld();
    DropConnection();
    m_strPeerAddress.clear();
    m_strCurrentFrom.clear();
    m_bRefusalTold = false;
    m_role = Role::None;
}

bool NetSession::HasConnection() const
{
    if (!m_pConnection || !m_pConnection->IsOpen())
        return false;
    return m_role == Role::Server ? m_bAnnounced : m_clientState == ClientState::Open;
}

bool NetSession::Send(const CPkg& pkg)
{
    // Server: only on the connection the owner has been told of; one that replaced it is
    // the owner's once it has taken its Accepted event.
    if (m_role == Role::Server)
        return m_pConnection && m_bAnnounced && m_pConnection->Send(pkg);
    if (m_role != Role::Client)
        return false;
    if (m_clientState == ClientState::Open && m_pConnection) {
        const bool bWasOpen = m_pConnection->IsOpen();
        if (bWasOpen && m_pConnection->Send(pkg))
            return true;
        if (m_pConnection->GetFailure() == NetConnection::Failure::Protocol)
            return false;  // reported by the next round; nothing is sent again
        // A failed write leaves the package among the unsent ones, which the next round
        // keeps for the owner's reconnection; on a connection that had failed before, it
        // was never queued.
        if (!bWasOpen && !NotKept(pkg))
            m_pending.push_back(pkg);
        return true;
    }
    if (m_clientState == ClientState::WaitingAnswer || (m_clientState == ClientState::Connecting && m_bResending)) {
        if (!NotKept(pkg))
            m_pending.push_back(pkg);
        return true;
    }
    return false;
}

bool NetSession::Flush(int nMs)
{
    return !m_pConnection || !m_pConnection->IsOpen() || m_pConnection->Flush(nMs);
}

bool NetSession::NextEvent(NetEvent& event)
{
    if (m_events.empty())
        DoIo();
    if (m_events.empty())
        return false;
    event = std::move(m_events.front());
    m_events.pop_front();
    if (event.kind == NetEvent::Kind::Accepted)
        m_bAnnounced = true;
    return true;
}

std::vector<int> NetSession::Fds() const
{
    std::vector<int> fds;
    if (m_listener.IsOpen())
        fds.push_back(m_listener.Fd());
    for (const Held& held : m_held)
        fds.push_back(held.socket.Fd());
    const int fd = ConnectionFd();
    if (fd >= 0)
        fds.push_back(fd);
    return fds;
}

int NetSession::ConnectionFd() const
{
    return m_pConnection && m_pConnection->Socket().IsOpen() ? m_pConnection->Socket().Fd() : -1;
}

void NetSession::QueuePackages(std::deque<CPkg>& received)
{
    for (CPkg& pkg : received) {
        NetEvent event;
        event.kind = NetEvent::Kind::Package;
        event.pkg = std::move(pkg);
        event.strFrom = m_strCurrentFrom;
        m_events.push_back(std::move(event));
    }
    received.clear();
}

void NetSession::DoIo()
{
    if (m_role == Role::Server)
        PollServer();
    else if (m_role == Role::Client)
        PollClient();
}

void NetSession::AcceptWaiting()
{
    // While a peer holds the server, those from other addresses are turned away as they
    // come (held silently); the first from the peer's address (or any, while nobody holds
    // the server) is taken, one a round, so the owner greets it before the next one comes.
    // A flood waits in the backlog for later rounds.
    for (int i = 0; i < kMaxAcceptsPerRound; ++i) {
        bool bWouldBlock = false;
        std::string error;
        NetSocket accepted = Accept(m_listener, bWouldBlock, error);
        if (!accepted.IsOpen())
            return;
        const std::string strFrom = accepted.PeerAddress();
        if (strFrom.empty())
            continue;  // gone already
        if (!m_strPeerAddress.empty() && strFrom != m_strPeerAddress) {
            Hold(std::move(accepted));
            if (!m_bRefusalTold) {
                m_bRefusalTold = true;
                NetEvent event;
                event.kind = NetEvent::Kind::Refused;
                event.strText = strFrom;
                m_events.push_back(std::move(event));
            }
            continue;
        }
        if (m_pConnection)
            m_pConnection->Shutdown();
        m_pConnection = std::make_unique<NetConnection>(std::move(accepted), false);
        m_bAnnounced = false;
        m_strCurrentFrom = strFrom;
        NetEvent event;
        event.kind = NetEvent::Kind::Accepted;
        event.strText = strFrom;
        m_events.push_back(std::move(event));
        return;
    }
}

void NetSession::Hold(NetSocket socket)
{
    // Closed at once, a client that connects again whenever its connection ends would come
    // back at once, again and again; held, it waits for a hello that never comes.
    if (m_held.size() >= kMaxHeld) {
        m_held.front().socket.Shutdown();
        m_held.pop_front();
    }
    m_held.push_back(Held{std::move(socket), 0});
}

void NetSession::PollHeld()
{
    uint8_t buffer[kHeldReadBuffer];
    for (auto it = m_held.begin(); it != m_held.end();) {
        bool bKeep = true;
        for (int i = 0; i < kHeldReadsPerRound && bKeep; ++i) {
            bool bWouldBlock = false;
            std::string error;
            const long n = ReceiveSome(it->socket, buffer, sizeof buffer, bWouldBlock, error);
            if (n < 0 && bWouldBlock)
                break;
            // Ended, reset, or more than a waiting program sends.
            it->nBytes += n > 0 ? size_t(n) : 0;
            bKeep = n > 0 && it->nBytes <= kMaxHeldBytes;
        }
        it = bKeep ? std::next(it) : m_held.erase(it);
    }
}

void NetSession::CloseHeld()
{
    for (Held& held : m_held)
        held.socket.Shutdown();
    m_held.clear();
}

void NetSession::PollServer()
{
    AcceptWaiting();
    PollHeld();
    if (!m_pConnection)
        return;
    std::deque<CPkg> received;
    m_pConnection->Poll(received, kMaxQueuedPackages);
    QueuePackages(received);
    if (m_pConnection->GetState() == NetConnection::State::Failed && !m_pConnection->HasWaitingPackage()) {
        NetEvent event;
        event.kind = m_pConnection->GetFailure() == NetConnection::Failure::Protocol ? NetEvent::Kind::ProtocolError
                                                                                    : NetEvent::Kind::ConnectionLost;
        event.strText = m_pConnection->GetError();
        m_events.push_back(std::move(event));
        m_pConnection.reset();
        m_strCurrentFrom.clear();
    }
}

void NetSession::PollClient()
{
    if (!m_pConnection || (m_clientState != ClientState::Connecting && m_clientState != ClientState::Open))
        return;
    std::deque<CPkg> received;
    if (m_clientState == ClientState::Connecting) {
        m_pConnection->Poll(received, kMaxQueuedPackages);
        if (m_pConnection->GetState() == NetConnection::State::Failed) {
            ConnectFailed(m_pConnection->GetError());
            return;
        }
        if (!m_pConnection->IsOpen()) {
            if (std::chrono::steady_clock::now() >= m_connectDeadline) {
                const long long nSeconds =
                    std::chrono::duration_cast<std::chrono::seconds>(m_connectTimeout).count();
                ConnectFailed("no answer within " + std::to_string(nSeconds) + " s");
            }
            return;
        }
        m_clientState = ClientState::Open;
        m_bResending = false;
        NetEvent event;
        event.kind = NetEvent::Kind::Connected;
        m_events.push_back(std::move(event));
        // What waited for this connection goes first; a write that fails is noticed below.
        std::vector<CPkg> toSend;
        toSend.swap(m_pending);
        for (size_t i = 0; i < toSend.size(); ++i) {
            if (!m_pConnection->Send(toSend[i])) {
                // The one that failed stays among the connection's unsent ones.
                m_pending.assign(toSend.begin() + std::ptrdiff_t(i) + 1, toSend.end());
                break;
            }
        }
        QueuePackages(received);
        return;
    }

    m_pConnection->Poll(received, kMaxQueuedPackages);
    QueuePackages(received);
    // A failure waits until the owner has handled what came before it: after a closing
    // package there is nothing to come back to.
    if (m_pConnection->GetState() != NetConnection::State::Failed || m_pConnection->HasWaitingPackage() ||
        !m_events.empty())
        return;
    if (m_pConnection->GetFailure() == NetConnection::Failure::Protocol) {
        NetEvent event;
        event.kind = NetEvent::Kind::ProtocolError;
        event.strText = m_pConnection->GetError();
        m_events.push_back(std::move(event));
        m_pConnection.reset();
        m_clientState = ClientState::Idle;
        return;
    }
    // Ended, reset or failed alike: the owner decides whether to come back.
    ConnectionLost(m_pConnection->GetError());
}
