// NetSession: the transport of a network game, for either role, without any window.
//
// The server listens on a port and holds one accepted connection. Until its owner holds
// the server for a peer (HoldForPeer, once the peer has completed the hand-shake) every new
// connection replaces the current one. While held, and after the peer's connection was
// lost until the owner lets it go (ReleasePeer), a new connection from the peer's address
// replaces the current one (a client that lost its connection comes back this way), a
// connection from any other address is held silently: nothing of it reaches the owner and
// nothing is sent to it, so a client that connects again whenever its connection ends
// waits instead of coming back at once. At most kMaxHeld are held (a further one replaces
// the oldest, which is closed); each is closed when its far end goes, and all of them when
// the server is let go or closed. The listener stays open for the whole game.
//
// The client connects to the server. When its connection fails, ends or is reset, it
// reports ConnectionLost and waits for its owner: Reconnect builds the connection anew,
// and may first send the chat lines and closing packages that did not get through. A hello
// or a colour package belongs to the connection it was sent on and is never sent again;
// moves, new games and game numbers are the owner's to send again.
//
// Nothing blocks: the owner calls NextEvent regularly (a short timer or a wake-up on the
// sockets), and each call does the work that can be done now and hands out what happened,
// one event at a time, in order.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "net/CPkg.h"
#include "net/NetConnection.h"
#include "net/NetSocket.h"

struct NetEvent
{
    enum class Kind
    {
        Accepted,       // server: a new connection (from strText) was accepted; it replaced the old one
        Refused,        // server: a connection from another address than the peer's (strText)
                        // was turned away (held silently); told once while the peer holds
                        // the server
        Connected,      // client: the connection stands
        ConnectFailed,  // client: connecting failed (strText); call Reconnect or CloseClient
        Package,        // a package arrived on the current connection
        ConnectionLost, // the connection failed, was reset or its stream ended (strText), after
                        // the packages that came before. Server: still listening, and still
                        // held for the peer. Client: call Reconnect or CloseClient
        ProtocolError,  // the peer sent bytes that are no package (strText); connection dropped
    };
    Kind kind = Kind::Package;
    CPkg pkg;
    std::string strText;
    std::string strFrom;  // server, a package: the address of the connection it came on
};

class NetSession
{
public:
    enum class Role
    {
        None,
        Server,
        Client,
    };

    NetSession();
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Server: listens on the address (empty: every local address) and port (0: one the
    // system picks, see ListenPort). Whatever was open before is closed first. False,
    // with the reason, when the address cannot be bound or listened on.
    bool StartServer(const std::string& strAddress, uint16_t nPort, std::string& error);

    // Client: starts connecting to the address (IPv4 or a host name) and port. Whatever
    // was open before is closed first. Connected or ConnectFailed follows.
    void StartClient(const std::string& strAddress, uint16_t nPort);

    // Client, after ConnectFailed or ConnectionLost: connects to the same address again.
    // With bKeepUnsent, the packages that did not get through and those sent meanwhile go
    // first on the new connection (except hellos, colours, moves, new games and game
    // numbers); else they are dropped.
    void Reconnect(bool bKeepUnsent);

    // Server: the peer at this address (a package's strFrom) holds the server from now on,
    // also when its connection has gone meanwhile.
    void HoldForPeer(const std::string& strFrom);
    // Server: nobody holds the server any more; the next connection, from any address, is
    // taken.
    void ReleasePeer();
    // Server: the address of the peer that holds the server; empty when none does.
    const std::string& PeerAddress() const { return m_strPeerAddress; }
    // Closes the current connection; nothing is reported, and what it sent that was not
    // handed out yet is dropped. Server: listening on. Client: Reconnect or CloseClient
    // follows.
    void DropCurrent();

    // Client: drops the connection and any attempt, and forgets the packages waiting to be
    // sent again. The role becomes None.
    void CloseClient();

    // Closes everything of either role and drops the events not yet handed out.
    void Close();

    // Sends a package on the current connection. Server: only when a connection is open and
    // its Accepted event has been handed out (the owner never writes to a connection it has
    // not been told of).
    // Client: while connected; once the connection has failed (until the owner reconnects
    // or closes) it is kept to be sent on the next connection. False when the package was
    // dropped (no connection).
    bool Send(const CPkg& pkg);

    // Gives the queued packages up to nMs milliseconds to go out (before closing).
    bool Flush(int nMs);

    // The next thing that happened; false when nothing did.
    bool NextEvent(NetEvent& event);

    Role GetRole() const { return m_role; }
    bool IsListening() const { return m_listener.IsOpen(); }
    uint16_t ListenPort() const { return m_listener.LocalPort(); }
    // Server: a connection is accepted and the owner has been told of it. Client: the
    // connection stands.
    bool HasConnection() const;
    bool IsConnecting() const { return m_clientState == ClientState::Connecting; }
    // Client: packages waiting to be sent once the connection stands again.
    size_t PendingCount() const { return m_pending.size(); }
    // The sockets to watch for a wake-up: the listener, the connections held from other
    // addresses, and the current connection, last.
    std::vector<int> Fds() const;
    // The socket of the current connection; -1 when there is none.
    int ConnectionFd() const;

    // A connect that has not finished after this long counts as failed (default 20 s).
    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }

    // Whole packages held back at once before reading pauses.
    static constexpr size_t kMaxQueuedPackages = 64;
    // Waiting connections taken (or turned away) at most in one round.
    static constexpr int kMaxAcceptsPerRound = 16;
    // Connections from other addresses held silently at once while a peer holds the server.
    static constexpr size_t kMaxHeld = 4;
    // What a held connection may send (read and thrown away) before it is closed: a few of
    // the longest packages; more is a flood, not a program waiting for its hello.
    static constexpr size_t kMaxHeldBytes = size_t(1) << 18;

private:
    enum class ClientState
    {
        Idle,
        Connecting,
        WaitingAnswer,  // connecting failed or the connection was lost; the owner decides
        Open,
    };

    // Shuts the connection down and forgets its state, its queued packages and events.
    void DropConnection();
    void DoIo();
    void PollServer();
    void PollClient();
    void BeginConnect();
    void ConnectFailed(std::string strWhy);
    void ConnectionLost(std::string strWhy);
    // Client: the connection is gone; the event tells the owner, who decides what follows.
    void WaitForOwner(NetEvent::Kind kind, std::string strWhy);
    void QueuePackages(std::deque<CPkg>& received);
    void KeepUnsent();
    void AcceptWaiting();
    // Server: a connection from another address than the peer's, held silently.
    void Hold(NetSocket socket);
    // Server: reads and throws away what the held connections sent; closes those that ended.
    void PollHeld();
    void CloseHeld();

    Role m_role = Role::None;
    NetSocket m_listener;
    std::unique_ptr<NetConnection> m_pConnection;  // server: accepted; client: connecting or connected
    ClientState m_clientState = ClientState::Idle;
    bool m_bResending = false;      // client: connecting again with the unsent packages
    std::string m_strPeerAddress;   // server: the peer that holds the server (see ReleasePeer)
    std::string m_strCurrentFrom;   // server: the address of the current connection
    bool m_bAnnounced = false;      // server: its Accepted event has been handed out
    bool m_bRefusalTold = false;    // server: a refused connection was reported for this peer
    struct Held
    {
        NetSocket socket;
        size_t nBytes = 0;  // read and thrown away so far
    };
    std::deque<Held> m_held;        // server: turned away while the peer holds it, oldest first
    std::string m_strAddress;
    uint16_t m_nPort = 0;
    std::vector<CPkg> m_pending;  // client: sent again once a reconnection stands
    std::chrono::steady_clock::time_point m_connectDeadline;
    std::chrono::milliseconds m_connectTimeout{20000};
    std::deque<NetEvent> m_events;
};
