// The transport alone over loopback: connecting, packages both ways, a failing client
// that comes back when its owner says so, refused connects, bytes that are no packages, and
// connections from other addresses while a peer holds the server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/socket.h>

#include "RawPeer.h"
#include "net/NetSession.h"

namespace {

using Kind = NetEvent::Kind;

struct Side
{
    NetSession session;
    std::vector<NetEvent> events;

    void Poll()
    {
        NetEvent e;
        while (session.NextEvent(e))
            events.push_back(e);
    }
    int Count(Kind kind) const
    {
        int n = 0;
        for (const NetEvent& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<CPkg> Packages() const
    {
        std::vector<CPkg> out;
        for (const NetEvent& e : events)
            if (e.kind == Kind::Package)
                out.push_back(e.pkg);
        return out;
    }
};

bool PollUntil(Side& a, Side& b, const std::function<bool()>& cond, int nMs = 5000);

void PollFor(Side& a, Side& b, int nMs)
{
    PollUntil(a, b, [] { return false; }, nMs);
}

bool PollUntil(Side& a, Side& b, const std::function<bool()>& cond, int nMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
        a.Poll();
        b.Poll();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::poll(nullptr, 0, 1);
    }
}

CPkg Chat(const std::string& text)
{
    CPkg p;
    p.m_byType = PKG_CHAT;
    p.m_strText = text;
    return p;
}

CPkg Move(int i)
{
    CPkg p;
    p.m_byData[0] = uint8_t(i);
    p.m_byData[1] = uint8_t(i >> 8);
    return p;
}

// A server on a free loopback port and a client connected to it.
struct Pair
{
    Side server, client;
    uint16_t nPort = 0;

    Pair()
    {
        std::string error;
        EXPECT_TRUE(server.session.StartServer("127.0.0.1", 0, error)) << error;
        nPort = server.session.ListenPort();
        EXPECT_NE(nPort, 0);
        client.session.StartClient("127.0.0.1", nPort);
        EXPECT_TRUE(PollUntil(server, client, [&] {
            return server.Count(Kind::Accepted) == 1 && client.Count(Kind::Connected) == 1;
        }));
    }
};

TEST(Session, PackagesGoBothWaysInOrder)
{
    Pair p;
    EXPECT_TRUE(p.server.session.HasConnection());
    EXPECT_TRUE(p.client.session.HasConnection());

    // Many packages at once, and a long one, more than the socket buffers hold.
    const std::string longText(65534, 'L');
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(p.client.session.Send(i == 1500 ? Chat(longText) : Move(i)));
    ASSERT_TRUE(p.server.session.Send(Chat("from the server")));
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] {
        return p.server.Packages().size() == 3000 && p.client.Packages().size() == 1;
    }));
    const auto got = p.server.Packages();
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500)
            ASSERT_EQ(got[size_t(i)].m_strText, longText);
        else
            ASSERT_TRUE(got[size_t(i)].IsSameMove(Move(i))) << i;
    }
    EXPECT_EQ(p.client.Packages()[0].m_strText, "from the server");
}

TEST(Session, ClientComesBackWhenToldAndSendsWhatFailed)
{
    Pair p;
    // The client's connection breaks under it; the next send fails and waits.
    const std::vector<int> fds = p.client.session.Fds();
    ASSERT_EQ(fds.size(), 1u);
    ::shutdown(fds[0], SHUT_RDWR);
    EXPECT_TRUE(p.client.session.Send(Chat("after the break")));
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return p.client.Count(Kind::ConnectionLost) == 1; }));
    EXPECT_EQ(p.client.session.PendingCount(), 1u);
    EXPECT_TRUE(p.client.session.Fds().empty());  // nothing of its own until told
    // Sent meanwhile: kept, but a hello belongs to the connection it was meant for.
    CPkg hello = Chat("Client : Connected! Start to play...");
    hello.m_byType = PKG_HELLO;
    EXPECT_TRUE(p.client.session.Send(Chat("meanwhile")));
    EXPECT_TRUE(p.client.session.Send(hello));
    EXPECT_EQ(p.client.session.PendingCount(), 2u);

    p.client.session.Reconnect(true);
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] {
        return p.client.Count(Kind::Connected) == 2 && p.server.Packages().size() == 2;
    }));
    EXPECT_EQ(p.server.Packages()[0].m_strText, "after the break");
    EXPECT_EQ(p.server.Packages()[1].m_strText, "meanwhile");
    EXPECT_EQ(p.client.session.PendingCount(), 0u);  // sent once, not again
    // The new connection carries on both ways.
    ASSERT_TRUE(p.server.session.Send(Chat("welcome back")));
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return p.client.Packages().size() == 1; }));
    PollFor(p.server, p.client, 50);
    EXPECT_EQ(p.server.Packages().size(), 2u);
}

TEST(Session, AnEndedOrResetConnectionWaitsForTheOwner)
{
    struct Case
    {
        const char* pszName;
        bool bPackageFirst;  // the server sends a package before it goes
        bool bReset;         // a reset rather than an orderly end
    };
    for (const Case& c : {Case{"ended at once", false, false}, Case{"reset at once", false, true},
                          Case{"ended after a package", true, false}, Case{"reset after a package", true, true}}) {
        SCOPED_TRACE(c.pszName);
        RawPeer server;
        const uint16_t nPort = server.Listen();
        ASSERT_NE(nPort, 0);
        Side client, none;
        client.session.StartClient("127.0.0.1", nPort);
        ASSERT_TRUE(PollUntil(client, none, [&] { return server.AcceptWaiting(); }));
        ASSERT_TRUE(PollUntil(client, none, [&] { return client.Count(Kind::Connected) == 1; }));
        if (c.bPackageFirst) {
            ASSERT_TRUE(server.Send(WireBytes(PKG_CHAT, "bye")));
        }
        c.bReset ? server.Reset() : server.Close();
        ASSERT_TRUE(PollUntil(client, none, [&] { return client.Count(Kind::ConnectionLost) == 1; }));
        EXPECT_EQ(client.Packages().size(), c.bPackageFirst ? 1u : 0u);  // what came first is handed out first
        EXPECT_EQ(client.events.back().kind, Kind::ConnectionLost);
        PollFor(client, none, 50);
        EXPECT_FALSE(server.AcceptWaiting());  // no attempt of its own
        EXPECT_TRUE(client.session.Fds().empty());
        EXPECT_EQ(client.Count(Kind::Connected), 1);
        client.session.Reconnect(false);
        ASSERT_TRUE(PollUntil(client, none, [&] { return server.AcceptWaiting(); }));
    }
}

TEST(Session, RefusedConnectIsReportedEachTime)
{
    // A port that nobody listens on any more.
    uint16_t nPort = 0;
    {
        NetSession probe;
        std::string error;
        ASSERT_TRUE(probe.StartServer("127.0.0.1", 0, error));
        nPort = probe.ListenPort();
    }
    Side client, none;
    client.session.StartClient("127.0.0.1", nPort);
    ASSERT_TRUE(PollUntil(client, none, [&] { return client.Count(Kind::ConnectFailed) == 1; }));
    EXPECT_FALSE(client.events[0].strText.empty());

    client.session.Reconnect(false);
    ASSERT_TRUE(PollUntil(client, none, [&] { return client.Count(Kind::ConnectFailed) == 2; }));
    client.session.CloseClient();
    EXPECT_EQ(client.session.GetRole(), NetSession::Role::None);
    EXPECT_TRUE(client.session.Fds().empty());
}

TEST(Session, PortInUseIsReported)
{
    Side first, second;
    std::string error;
    ASSERT_TRUE(first.session.StartServer("127.0.0.1", 0, error));
    EXPECT_FALSE(second.session.StartServer("127.0.0.1", first.session.ListenPort(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(second.session.GetRole(), NetSession::Role::None);
    EXPECT_FALSE(second.session.Send(Chat("x")));
}

TEST(Session, BytesThatAreNoPackageEndTheConnection)
{
    Side server, none;
    std::string error;
    ASSERT_TRUE(server.session.StartServer("127.0.0.1", 0, error));
    bool bDone = false;
    NetSocket raw = StartConnect("127.0.0.1", server.session.ListenPort(), bDone, error);
    ASSERT_TRUE(raw.IsOpen()) << error;
    ASSERT_TRUE(WaitSocket(raw, true, 2000));
    // A whole chat package, then a text length of 2^31.
    std::vector<uint8_t> bytes = Chat("before").ToBytes();
    const uint8_t hostile[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0, 0, 0, 0};
    bytes.insert(bytes.end(), std::begin(hostile), std::end(hostile));
    ASSERT_EQ(SendSome(raw, bytes.data(), bytes.size(), error), long(bytes.size()));

    ASSERT_TRUE(PollUntil(server, none, [&] { return server.Count(Kind::ProtocolError) == 1; }));
    ASSERT_EQ(server.Packages().size(), 1u);
    EXPECT_EQ(server.Packages()[0].m_strText, "before");
    EXPECT_FALSE(server.session.HasConnection());
    // The peer sees its connection end.
    uint8_t b = 0;
    bool bWouldBlock = false;
    ASSERT_TRUE(WaitSocket(raw, false, 2000));
    EXPECT_LE(ReceiveSome(raw, &b, 1, bWouldBlock, error), 0);
    EXPECT_FALSE(bWouldBlock);
}

TEST(Session, APeerThatReadsNothingIsDroppedBeforeOurQueueGrowsWithoutEnd)
{
    Side server, none;
    std::string error;
    ASSERT_TRUE(server.session.StartServer("127.0.0.1", 0, error));
    bool bDone = false;
    NetSocket raw = StartConnect("127.0.0.1", server.session.ListenPort(), bDone, error);
    ASSERT_TRUE(PollUntil(server, none, [&] { return server.session.HasConnection(); }));
    const CPkg big = Chat(std::string(1000, 'b'));
    int nSent = 0;
    while (nSent < 200000 && server.session.Send(big))
        ++nSent;
    EXPECT_LT(nSent, 200000);
    ASSERT_TRUE(PollUntil(server, none, [&] { return server.Count(Kind::ProtocolError) == 1; }));
    EXPECT_FALSE(server.session.HasConnection());
    EXPECT_TRUE(server.session.IsListening());
}

TEST(Session, ServerLosingItsClientGoesOnListening)
{
    Pair p;
    p.client.session.Close();
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return p.server.Count(Kind::ConnectionLost) == 1; }));
    EXPECT_TRUE(p.server.session.IsListening());
    EXPECT_FALSE(p.server.session.Send(Chat("to nobody")));
    // A new client is accepted.
    Side again;
    again.session.StartClient("127.0.0.1", p.nPort);
    ASSERT_TRUE(PollUntil(p.server, again, [&] { return p.server.Count(Kind::Accepted) == 2; }));
}

} // namespace

namespace {

// The descriptors open in this process.
size_t OpenFds()
{
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// A game on the server: its client from 127.0.0.1 holds it.
struct HeldPair : Pair
{
    HeldPair() { server.session.HoldForPeer("127.0.0.1"); }
    // The listener, the held connections, the current one.
    size_t Held() const { return server.session.Fds().size() - 2; }
};

// The package a plain client sends first on every connection when no send of its own has
// failed: the no-move package.
const std::vector<uint8_t> kNoMovePackage = WireBytes(PKG_MOVE);

TEST(Session, AStrangerThatComesBackWheneverItsConnectionEndsConnectsOnceWhileAGameHoldsTheServer)
{
    HeldPair p;
    // From another address, it connects again (and sends its package) as soon as its
    // connection ends.
    RawPeer stranger;
    int nConnections = 0;
    for (int nRound = 0; nRound < 100; ++nRound) {
        if (stranger.Fd() < 0 || stranger.m_bEnded) {
            ASSERT_TRUE(stranger.Connect(p.nPort, "127.0.0.2"));
            ASSERT_TRUE(stranger.Send(kNoMovePackage));
            ++nConnections;
        }
        p.server.Poll();
        p.client.Poll();
        pollfd wait{stranger.Fd(), POLLIN, 0};
        ::poll(&wait, 1, 2);
        stranger.Pump();
    }
    EXPECT_EQ(nConnections, 1);
    EXPECT_EQ(p.Held(), 1u);
    EXPECT_TRUE(stranger.m_raw.empty());  // nothing is sent to it
    EXPECT_EQ(p.server.Count(Kind::Refused), 1);
    EXPECT_EQ(p.server.events.size(), 2u);  // accepted, refused: nothing of the stranger's
    EXPECT_EQ(p.server.events[1].strText, "127.0.0.2");
    // Idle: what it sent was read and thrown away; nothing wakes the owner.
    for (int fd : p.server.session.Fds())
        EXPECT_FALSE(Readable(fd)) << fd;

    // The game goes on, and a connection from the peer's address still replaces the current
    // one; the stranger stays held meanwhile.
    ASSERT_TRUE(p.client.session.Send(Chat("still here")));
    ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return p.server.Packages().size() == 1; }));
    Side back;
    back.session.StartClient("127.0.0.1", p.nPort);
    ASSERT_TRUE(PollUntil(p.server, back, [&] { return p.server.Count(Kind::Accepted) == 2; }));
    ASSERT_TRUE(back.session.Send(Chat("back")));
    ASSERT_TRUE(PollUntil(p.server, back, [&] { return p.server.Packages().size() == 2; }));
    EXPECT_EQ(p.server.Packages()[1].m_strText, "back");
    stranger.Pump();
    EXPECT_FALSE(stranger.m_bEnded);
    EXPECT_EQ(p.Held(), 1u);
    EXPECT_EQ(p.server.Count(Kind::Refused), 1);
}

TEST(Session, AHeldStrangerIsClosedWhenItGoesOrTheServerIsLetGo)
{
    enum class End
    {
        StrangerCloses,
        StrangerResets,
        StrangerFloods,  // sends more than a program waiting for its hello does
        ServerLetGo,
        ServerCloses,
    };
    struct Case
    {
        const char* pszName;
        End end;
    };
    for (const Case& c : {Case{"the stranger closes", End::StrangerCloses},
                          Case{"the stranger resets", End::StrangerResets},
                          Case{"the stranger floods", End::StrangerFloods},
                          Case{"the server is let go", End::ServerLetGo},
                          Case{"the server closes", End::ServerCloses}}) {
        SCOPED_TRACE(c.pszName);
        HeldPair p;
        const size_t nBefore = OpenFds();
        RawPeer stranger;
        ASSERT_TRUE(stranger.Connect(p.nPort, "127.0.0.2"));
        ASSERT_TRUE(stranger.Send(kNoMovePackage));
        ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return p.Held() == 1; }));
        EXPECT_EQ(OpenFds(), nBefore + 2);  // the stranger's end and ours
        switch (c.end) {
        case End::StrangerCloses: stranger.Close(); break;
        case End::StrangerResets: stranger.Reset(); break;
        case End::StrangerFloods:
            ASSERT_TRUE(stranger.Send(std::vector<uint8_t>(NetSession::kMaxHeldBytes + 1, 0x41)));
            break;
        case End::ServerLetGo: p.server.session.ReleasePeer(); break;
        case End::ServerCloses: p.server.session.Close(); break;
        }
        // Besides the held one, closing the server closes its listener and its connection,
        // and the client lets its end go.
        const size_t nStrangers = stranger.Fd() >= 0 ? 1 : 0;
        const size_t nAfter = nBefore + nStrangers - (c.end == End::ServerCloses ? 3 : 0);
        ASSERT_TRUE(PollUntil(p.server, p.client, [&] { return OpenFds() == nAfter; }));
        if (c.end != End::ServerCloses) {
            EXPECT_EQ(p.server.session.Fds().size(), 2u);  // the listener and the connection
            EXPECT_TRUE(p.server.session.HasConnection());
        }
        if (nStrangers) {
            ASSERT_TRUE(PollUntil(p.server, p.client, [&] {
                stranger.Pump();
                return stranger.m_bEnded;
            }));
        }
        EXPECT_EQ(p.server.Count(Kind::Refused), 1);
        EXPECT_TRUE(p.server.Packages().empty());
    }
}

TEST(Session, HeldStrangersAreBoundedTheOldestClosedFirst)
{
    HeldPair p;
    const size_t nBefore = OpenFds();
    constexpr size_t kStrangers = NetSession::kMaxHeld + 2;
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (size_t i = 0; i < kStrangers; ++i) {
        strangers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(strangers[i]->Connect(p.nPort, "127.0.0.2"));
        ASSERT_TRUE(strangers[i]->Send(kNoMovePackage));
        // Taken: held, or its coming closed the oldest.
        ASSERT_TRUE(PollUntil(p.server, p.client, [&] {
            if (i < NetSession::kMaxHeld)
                return p.Held() == i + 1;
            RawPeer& oldest = *strangers[i - NetSession::kMaxHeld];
            oldest.Pump();
            return oldest.m_bEnded;
        }));
    }
    PollFor(p.server, p.client, 20);
    for (size_t i = 0; i < kStrangers; ++i) {
        strangers[i]->Pump();
        EXPECT_EQ(strangers[i]->m_bEnded, i < kStrangers - NetSession::kMaxHeld) << i;
        EXPECT_TRUE(strangers[i]->m_raw.empty()) << i;
    }
    EXPECT_EQ(p.Held(), NetSession::kMaxHeld);
    EXPECT_EQ(OpenFds(), nBefore + kStrangers + NetSession::kMaxHeld);
    EXPECT_EQ(p.server.Count(Kind::Refused), 1);
    EXPECT_TRUE(p.server.session.HasConnection());
}

} // namespace
