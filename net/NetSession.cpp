#include "net/NetSession.h"

#include <iterator>
#include <limits>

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
    m_bReconnect = false;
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
    m_bPackageCame = false;
    m_connectDeadline = std::chrono::steady_clock::now() + m_connectTimeout;
}

void NetSession::ConnectFailed(std::string strWhy)
{
    m_pConnection.reset();
    m_clientState = ClientState::WaitingAnswer;
    NetEvent event;
    event.kind = NetEvent::Kind::ConnectFailed;
    event.bReconnect = m_bReconnect;
    event.strText = std::move(strWhy);
    m_events.push_back(std::move(event));
}

void NetSession::RetryConnect()
{
    if (m_role == Role::Client && m_clientState == ClientState::WaitingAnswer)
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
    m_pending = std::move(unsent);
}

void NetSession::BeginReconnect()
{
    KeepUnsent();
    m_bReconnect = true;
    BeginConnect();
}

void NetSession::ReleasePeer()
{
    if (m_role != Role::Server || m_pConnection)
        return;
    m_strPeerAddress.clear();
    m_bRefusalTold = false;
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
    m_bReconnect = false;
    m_pending.clear();
    m_events.clear();
}

void NetSession::Close()
{
    m_listener.Close();
    DropConnection();
    m_strPeerAddress.clear();
    m_bRefusalTold = false;
    m_role = Role::None;
}

bool NetSession::HasConnection() const
{
    if (!m_pConnection || !m_pConnection->IsOpen())
        return false;
    return m_role == Role::Server || m_clientState == ClientState::Open;
}

bool NetSession::Send(const CPkg& pkg)
{
    if (m_role == Role::Server)
        return m_pConnection && m_pConnection->Send(pkg);
    if (m_role != Role::Client)
        return false;
    if (m_clientState == ClientState::Open && m_pConnection) {
        const bool bWasOpen = m_pConnection->IsOpen();
        if (bWasOpen && m_pConnection->Send(pkg))
            return true;
        if (m_pConnection->GetFailure() == NetConnection::Failure::Protocol)
            return false;  // reported by the next round; no reconnection
        // A failed write leaves the package among the unsent ones that BeginReconnect takes
        // over; a connection that had failed before (not yet handled) never queued it.
        if (!bWasOpen)
            m_pending.push_back(pkg);
        BeginReconnect();  // the package goes again on the new connection
        return true;
    }
    if (m_bReconnect) {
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
    return true;
}

std::vector<int> NetSession::Fds() const
{
    std::vector<int> fds;
    if (m_listener.IsOpen())
        fds.push_back(m_listener.Fd());
    if (m_pConnection && m_pConnection->Socket().IsOpen())
        fds.push_back(m_pConnection->Socket().Fd());
    return fds;
}

void NetSession::QueuePackages(std::deque<CPkg>& received)
{
    for (CPkg& pkg : received) {
        NetEvent event;
        event.kind = NetEvent::Kind::Package;
        event.pkg = std::move(pkg);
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
    // Those from other addresses are turned away as they come; the first from the peer's
    // address (or any, while nobody holds the server) is taken, one a round, so the owner
    // greets it before the next one comes. A flood waits in the backlog for later rounds.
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
            accepted.Close();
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
        m_strPeerAddress = strFrom;
        NetEvent event;
        event.kind = NetEvent::Kind::Accepted;
        m_events.push_back(std::move(event));
        return;
    }
}

void NetSession::PollServer()
{
    AcceptWaiting();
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
        const bool bReconnect = m_bReconnect;
        m_bReconnected = bReconnect;
        if (bReconnect) {
            std::vector<CPkg> toSend;
            toSend.swap(m_pending);
            for (size_t i = 0; i < toSend.size(); ++i) {
                if (!m_pConnection->Send(toSend[i])) {
                    // Failed again: everything not yet through waits for the next attempt.
                    m_pending = m_pConnection->TakeUnsent();
                    m_pending.insert(m_pending.end(), toSend.begin() + std::ptrdiff_t(i) + 1, toSend.end());
                    QueuePackages(received);
                    BeginConnect();
                    return;
                }
            }
        }
        m_bReconnect = false;
        NetEvent event;
        event.kind = NetEvent::Kind::Connected;
        event.bReconnect = bReconnect;
        m_events.push_back(std::move(event));
        m_bPackageCame = !received.empty();
        QueuePackages(received);
        return;
    }

    m_pConnection->Poll(received, kMaxQueuedPackages);
    m_bPackageCame = m_bPackageCame || !received.empty();
    QueuePackages(received);
    // A failure waits until the owner has handled what came before it: after a closing
    // package there is nothing to come back to.
    if (m_pConnection->GetState() != NetConnection::State::Failed || m_pConnection->HasWaitingPackage() ||
        !m_events.empty())
        return;
    const NetConnection::Failure failure = m_pConnection->GetFailure();
    if (failure == NetConnection::Failure::Protocol) {
        NetEvent event;
        event.kind = NetEvent::Kind::ProtocolError;
        event.strText = m_pConnection->GetError();
        m_events.push_back(std::move(event));
        m_pConnection.reset();
        m_clientState = ClientState::Idle;
        return;
    }
    if (failure == NetConnection::Failure::Ended && !m_bPackageCame) {
        // Turned away (or replaced) before the server said anything: the user decides.
        KeepUnsent();
        m_bReconnect = m_bReconnected;
        ConnectFailed("the server ended the connection before it sent anything");
        return;
    }
    BeginReconnect();
}
