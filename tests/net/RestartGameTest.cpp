// Two of the program's own network games over 127.0.0.1 when the connection drops in the
// hand-shake, and when either program is killed and started again in mid-game.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetTestHost.h"
#include "RawPeer.h"

namespace {

// Plays nPlies moves picked from the legal ones, starting with white, and checks that both
// boards agree and that only the side to move may move.
void PlayPlies(NetTestHost& server, NetTestHost& client, int nPlies)
{
    NetTestHost& white = server.m_nPlayerColor == 0 ? server : client;
    NetTestHost& black = server.m_nPlayerColor == 0 ? client : server;
    ASSERT_NE(white.m_nPlayerColor, black.m_nPlayerColor);
    std::mt19937 random(11);
    NetTestHost* mover = white.Lines() % 2 == 0 ? &white : &black;
    for (int i = 0; i < nPlies; ++i) {
        NetTestHost& other = mover == &white ? black : white;
        EXPECT_TRUE(other.LegalMoves().empty() || other.m_bWaitOpponent || !other.m_bGameRunning)
            << "ply " << i << ": the side not to move may move";
        const auto moves = mover->LegalMoves();
        ASSERT_FALSE(moves.empty()) << "ply " << i;
        const auto m = moves[random() % moves.size()];
        const int nLines = other.Lines();
        mover->Click(m[0], m[1]);
        mover->Click(m[2], m[3]);
        ASSERT_TRUE(PollUntil(server, client, [&] { return other.Lines() == nLines + 1; })) << "ply " << i;
        ASSERT_EQ(white.Figures(), black.Figures()) << "ply " << i;
        mover = &other;
    }
}

int AcceptedFd(NetTestHost& server)
{
    const std::vector<int> fds = server.m_Net.Session().Fds();
    return fds.size() == 2 ? fds[1] : -1;
}

TEST(RestartGame, AConnectionLostInTheHandShakeIsMadeAgainAndTheGamePlays)
{
    enum class Cut
    {
        ServerDrops,     // the server's end breaks right after its hello
        SecondFromSame,  // another connection from the client's address comes right after the hello
    };
    for (Cut cut : {Cut::ServerDrops, Cut::SecondFromSame}) {
        SCOPED_TRACE(cut == Cut::ServerDrops ? "server drops" : "second connection");
        NetTestHost server(0, "Server"), client(0, "Client");
        client.m_answers = {true};  // "Connection Failed. Do You want to try again?"
        ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
        const uint16_t nPort = server.m_Net.Session().ListenPort();
        client.m_Net.StartClient("127.0.0.1", nPort);
        // The server greets; the client reads the hello and the end in one round.
        ASSERT_TRUE(PollUntil(server, server, [&] { return server.m_Net.Link() == NetLink::Greeted; }));
        RawPeer second;
        if (cut == Cut::ServerDrops) {
            ::shutdown(AcceptedFd(server), SHUT_RDWR);
        } else {
            ASSERT_TRUE(second.Connect(nPort));
            ASSERT_TRUE(PollUntil(server, server, [&] {
                second.Pump();
                return second.Got(PKG_HELLO);
            }));
            second.Close();
        }
        ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
        EXPECT_EQ(client.m_asked.size(), 1u);
        EXPECT_TRUE(server.m_messages.empty());
        EXPECT_TRUE(client.m_messages.empty());
        EXPECT_EQ(client.m_nPlayerColor, 1);
        PlayPlies(server, client, 10);
        EXPECT_TRUE(server.m_messages.empty());
        EXPECT_TRUE(client.m_messages.empty());
        EXPECT_EQ(server.Lines(), 10);
    }
}

// A server and a client that have finished the hand-shake; either may be killed (its
// object destroyed, which closes its sockets as the system does for a dead process) and
// started again.
struct Players
{
    std::unique_ptr<NetTestHost> server = std::make_unique<NetTestHost>(0, "Server");
    std::unique_ptr<NetTestHost> client = std::make_unique<NetTestHost>(0, "Client");
    uint16_t nPort = 0;

    Players()
    {
        EXPECT_TRUE(server->m_Net.StartServer("127.0.0.1", 0));
        nPort = server->m_Net.Session().ListenPort();
        client->m_Net.StartClient("127.0.0.1", nPort);
        EXPECT_TRUE(Ready());
    }
    bool Ready()
    {
        return PollUntil(*server, *client, [&] {
            return server->m_Net.Link() == NetLink::Hosting && client->m_Net.Link() == NetLink::Playing;
        });
    }
};

TEST(RestartGame, AClientStartedAgainJoinsWithANewGame)
{
    Players p;
    PlayPlies(*p.server, *p.client, 3);
    p.client.reset();  // killed
    p.client = std::make_unique<NetTestHost>(0, "Client");
    p.client->m_Net.StartClient("127.0.0.1", p.nPort);
    ASSERT_TRUE(p.Ready());
    // The server's user is told of the new start (after the lost connection, when that was
    // noticed first); the new program has nothing to be told.
    ASSERT_FALSE(p.server->m_messages.empty());
    EXPECT_EQ(p.server->m_messages.back(), nettext::kPeerStartedAgain);
    EXPECT_LE(p.server->m_messages.size(), 2u);
    EXPECT_TRUE(p.client->m_messages.empty());
    EXPECT_TRUE(p.client->m_asked.empty());
    // The new program is greeted: it sees who it plays against.
    EXPECT_EQ(p.client->m_chat, (std::vector<std::string>{"Server : Connected! Start to play..."}));
    EXPECT_EQ(p.server->Lines(), 0);
    EXPECT_EQ(p.server->m_bGameRunning, 0);
    EXPECT_EQ(p.client->m_nPlayerColor, 1);
    PlayPlies(*p.server, *p.client, 4);
}

TEST(RestartGame, AServerStartedAgainGreetsTheClientThatComesBack)
{
    Players p;
    PlayPlies(*p.server, *p.client, 3);
    p.server.reset();  // killed; its user starts it again on the same port, as black
    p.server = std::make_unique<NetTestHost>(1, "Server");
    ASSERT_TRUE(p.server->m_Net.StartServer("127.0.0.1", p.nPort));
    ASSERT_TRUE(p.Ready());
    // The client's user is told of the new start, after the lost connection when that was
    // noticed first.
    ASSERT_FALSE(p.client->m_messages.empty());
    EXPECT_EQ(p.client->m_messages.back(), nettext::kPeerStartedAgain);
    EXPECT_LE(p.client->m_messages.size(), 2u);
    EXPECT_TRUE(p.client->m_asked.empty());
    EXPECT_TRUE(p.server->m_messages.empty());
    EXPECT_EQ(p.client->Lines(), 0);
    EXPECT_EQ(p.client->m_nPlayerColor, 0);  // the new server plays black
    EXPECT_EQ(p.client->m_bWaitOpponent, 0);
    PlayPlies(*p.server, *p.client, 4);
}

TEST(RestartGame, AClientThatOnlyLostItsConnectionResumesTheGame)
{
    Players p;
    PlayPlies(*p.server, *p.client, 3);
    ::shutdown(AcceptedFd(*p.server), SHUT_RDWR);
    ASSERT_TRUE(PollUntil(*p.server, *p.client, [&] { return p.server->m_Net.HasConnection(); }));
    PlayPlies(*p.server, *p.client, 3);
    EXPECT_EQ(p.server->Lines(), 6);
    EXPECT_EQ(p.server->m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
    EXPECT_TRUE(p.server->m_strNotice.empty()) << "the notice of the lost connection stays up";
    // The client is told too while it connects again by itself, and the notice goes with the
    // game back.
    EXPECT_LE(p.client->m_messages, (std::vector<std::string>{nettext::kConnectionLost}));
    EXPECT_TRUE(p.client->m_strNotice.empty()) << "the notice of the lost connection stays up";

    // The server's user moves and chats before the client is back: both reach it then.
    ::shutdown(AcceptedFd(*p.server), SHUT_RDWR);
    ASSERT_TRUE(PollUntil(*p.server, *p.server, [&] { return p.server->m_Net.Link() == NetLink::PeerAway; }));
    const auto moves = p.server->LegalMoves();
    ASSERT_FALSE(moves.empty());
    p.server->Click(moves[0][0], moves[0][1]);
    p.server->Click(moves[0][2], moves[0][3]);
    ASSERT_EQ(p.server->Lines(), 7);
    EXPECT_FALSE(p.server->m_Net.SendChat("Server : your move"));
    ASSERT_TRUE(PollUntil(*p.server, *p.client, [&] { return p.client->Lines() == 7 && p.client->m_chat.size() == 2; }));
    EXPECT_EQ(p.client->m_chat[1], "Server : your move");
    EXPECT_EQ(p.server->Figures(), p.client->Figures());
    PlayPlies(*p.server, *p.client, 3);
}

// Resets a side's connection as a dying network does: whatever arrived and was not read
// yet is lost, and the side finds its socket failed when it next looks.
void ResetUnderneath(int fd)
{
    ASSERT_GE(fd, 0);
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    const int nFresh = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(nFresh, 0);
    ::dup2(nFresh, fd);  // closes the connection (a reset) and leaves an unconnected socket
    ::close(nFresh);
}

// The side to move plays the first of its legal moves.
void PlayFirstMove(NetTestHost& h)
{
    const auto moves = h.LegalMoves();
    ASSERT_FALSE(moves.empty());
    h.Click(moves[0][0], moves[0][1]);
    h.Click(moves[0][2], moves[0][3]);
}

int ClientFd(NetTestHost& client)
{
    const std::vector<int> fds = client.m_Net.Session().Fds();
    return fds.size() == 1 ? fds[0] : -1;
}

TEST(RestartGame, AMoveInFlightWhenTheConnectionBreaksIsNotLost)
{
    enum class Cut
    {
        ServerMovesClientResetUnread,  // the move reached the client's socket, which is reset unread
        ClientMovesAndComesBackFirst,  // the client's connection ends after its move; it comes back
                                       // before the server has read the move
        ServerMovesWhileThePeerIsAway, // the server plays while the client is away
    };
    for (Cut cut : {Cut::ServerMovesClientResetUnread, Cut::ClientMovesAndComesBackFirst,
                    Cut::ServerMovesWhileThePeerIsAway}) {
        SCOPED_TRACE(int(cut));
        Players p;
        NetTestHost& server = *p.server;
        NetTestHost& client = *p.client;
        PlayPlies(server, client, 2);  // white (the server) to move
        switch (cut) {
        case Cut::ServerMovesClientResetUnread: {
            PlayFirstMove(server);
            PollFor(server, server, 50);  // written; the client reads nothing
            ResetUnderneath(ClientFd(client));
            break;
        }
        case Cut::ClientMovesAndComesBackFirst:
            PlayPlies(server, client, 1);
            PlayFirstMove(client);
            ASSERT_EQ(client.Lines(), 4);
            ResetUnderneath(ClientFd(client));
            // The client comes back before the server reads anything.
            ASSERT_TRUE(PollUntil(client, client, [&] { return client.m_Net.Session().HasConnection(); }));
            break;
        case Cut::ServerMovesWhileThePeerIsAway:
            ::shutdown(AcceptedFd(server), SHUT_RDWR);
            ASSERT_TRUE(PollUntil(server, server, [&] { return server.m_Net.Link() == NetLink::PeerAway; }));
            PlayFirstMove(server);
            ASSERT_EQ(server.Lines(), 3);
            break;
        }
        ASSERT_TRUE(PollUntil(server, client, [&] {
            return server.Lines() == client.Lines() && server.m_Net.HasConnection() && client.m_Net.HasConnection();
        })) << server.Lines() << " " << client.Lines();
        PollFor(server, client, 100);
        EXPECT_EQ(server.Figures(), client.Figures());
        EXPECT_EQ(server.Lines(), client.Lines());
        EXPECT_TRUE(client.m_asked.empty());
        PlayPlies(server, client, 3);
    }
}

} // namespace
