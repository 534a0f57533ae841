// Whole network games between two programs in one process, over 127.0.0.1: the
// hand-shake, moves with the turn control, refused moves, new games, chat, closing and a
// client that comes back after its connection broke.
#include <gtest/gtest.h>

#include <random>
#include <sys/socket.h>

#include "NetTestHost.h"

namespace {

// A server and a client that have finished the hand-shake.
struct Game
{
    // The name is the one the opponent's hello chat line starts with, as
    // HandShakeSettlesTheColours expects.
    NetTestHost server{0, "Server"};
    NetTestHost client{0, "Client"};

    // The server's colour is set before listening, because the client's colour comes out of the
    // hand-shake as its opposite. Port 0 lets the system choose a free port, which the client
    // reads back through ListenPort. The wait also covers the client's first render and view, so
    // tests can start right after construction.
    explicit Game(int nServerColor = 0)
    {
        server.m_nPlayerColor = nServerColor;
        server.m_nCurrentMove = 0;
        EXPECT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
        client.m_Net.StartClient("127.0.0.1", server.m_Net.Session().ListenPort());
        EXPECT_TRUE(PollUntil(server, client, [&] {
            return server.m_bNetGame && client.m_bNetGame && client.m_nRenders > 0 && !client.m_views.empty();
        }));
    }

    // The side is chosen by the server's colour: with colour 0 the server is white, otherwise the
    // client is.
    NetTestHost& White() { return server.m_nPlayerColor == 0 ? server : client; }
    NetTestHost& Black() { return server.m_nPlayerColor == 0 ? client : server; }

    // The side to move plays (from, to) by clicks; the other side receives it.
    bool Play(NetTestHost& mover, int fx, int fy, int tx, int ty)
    {
        // Only the receiving side's move list shows that the move crossed the connection and was
        // applied there, so it is counted before the clicks and awaited after them.
        NetTestHost& other = &mover == &server ? client : server;
        const int nLines = other.Lines();
        mover.Click(fx, fy);
        mover.Click(tx, ty);
        return PollUntil(server, client, [&] { return other.Lines() == nLines + 1; });
    }
    bool Play(NetTestHost& mover, const char* pszFrom, const char* pszTo)
    {
        // Sq turns a square name into the two coordinates taken by the click overload.
        const auto f = Sq(pszFrom);
        const auto t = Sq(pszTo);
        return Play(mover, f[0], f[1], t[0], t[1]);
    }
};

// A side may move: its turn by its own flags (white opens a game that does not run yet).
bool MayMove(const NetTestHost& h)
{
    // A game that is not running yet still lets white move, because white opens. Black needs
    // m_bGameRunning.
    return h.m_bNetGame && !h.m_bWaitOpponent && !h.m_Board.m_bGameOver &&
           (h.m_bGameRunning || h.m_nPlayerColor == 0);
}

// Both boards and move lists equal, and exactly the side whose turn it is may move.
void ExpectOneGame(const NetTestHost& server, const NetTestHost& client)
{
    // ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_EQ(server.Figures(), client.Figures());
    ASSERT_EQ(server.Lines(), client.Lines());
    for (int i = 0; i < server.Lines(); ++i)
        EXPECT_EQ(server.Line(i), client.Line(i));
    EXPECT_NE(MayMove(server), MayMove(client)) << "both or neither may move";
    // An even line count means white (0) is to move. For example, 3 lines puts black (1) to move,
    // so the side that may move must have colour 1.
    const int nToMove = server.Lines() % 2;
    EXPECT_EQ(MayMove(server) ? server.m_nPlayerColor : client.m_nPlayerColor, nToMove);
}

TEST(LoopbackGame, HandShakeSettlesTheColours)
{
    // Each colour gets a fresh Game, so the two runs share no sockets or state.
    for (int nServerColor : {0, 1}) {
        SCOPED_TRACE(nServerColor);
        Game g(nServerColor);
        EXPECT_EQ(g.server.m_nPlayerMode, 1);
        EXPECT_EQ(g.client.m_nPlayerMode, 1);
        EXPECT_EQ(g.server.m_nPlayerColor, nServerColor);
        EXPECT_EQ(g.server.m_nCurrentMove, nServerColor);
        EXPECT_EQ(g.client.m_nPlayerColor, 1 - nServerColor);
        EXPECT_EQ(g.client.m_nCurrentMove, 1 - nServerColor);
        EXPECT_EQ(g.client.m_views.back(), nServerColor == 0 ? "black" : "white");
        EXPECT_EQ(g.server.m_views.back(), nServerColor == 0 ? "white" : "black");
        EXPECT_EQ(g.client.m_chat, (std::vector<std::string>{"Server : Connected! Start to play..."}));
        EXPECT_EQ(g.server.m_chat, (std::vector<std::string>{"Client : Connected! Start to play..."}));
        // This counts the client's beeps, as the trailing comment lists them.
        EXPECT_EQ(g.client.m_nBeeps, 3);  // the hello, the hand-shake's new game and the colour
        EXPECT_TRUE(g.server.m_messages.empty());
        EXPECT_TRUE(g.client.m_messages.empty());
    }
}

TEST(LoopbackGame, TheHandShakeStartsANewGameOnBothBoards)
{
    // Each side played at its own board before connecting.
    NetTestHost server(0, "Server"), client(0, "Client");
    // These moves are the host's own plays before any connection, so the hand-shake must clear
    // them.
    server.Play("C3", "D4");
    client.Play("A3", "B4");
    client.Play("F6", "E5");
    ASSERT_EQ(server.Lines(), 1);
    ASSERT_EQ(client.Lines(), 2);
    ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
    client.m_Net.StartClient("127.0.0.1", server.m_Net.Session().ListenPort());
    ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
    ExpectOneGame(server, client);
    EXPECT_EQ(server.Lines(), 0);
    // The hand-shake's new game sets the full starting position of 24 figures again.
    EXPECT_EQ(server.m_Board.m_arrFigures.GetCount(), 24);
    EXPECT_EQ(client.m_nCurrentMove, 1);
    server.Play("C3", "D4");
    ASSERT_TRUE(PollUntil(server, client, [&] { return client.Lines() == 1; }));
    ExpectOneGame(server, client);
}

TEST(LoopbackGame, AWholeGameIsPlayedOnBothBoards)
{
    Game g;
    NetTestHost& white = g.White();
    NetTestHost& black = g.Black();

    // Black may not open; white may not move twice.
    black.Play("B6", "A5");
    // Black's attempt at opening left no line, so black was refused locally before anything was
    // sent.
    EXPECT_EQ(black.Lines(), 0);
    ASSERT_TRUE(g.Play(white, "C3", "D4"));
    EXPECT_EQ(white.m_bWaitOpponent, 1);
    // The host's own Play is used here instead of Game::Play, because nothing should reach black.
    // A second white move must leave the line count at 1.
    white.Play("D4", "E5");
    EXPECT_EQ(white.Lines(), 1);
    EXPECT_EQ(black.m_bGameRunning, 1);
    EXPECT_EQ(black.m_bWaitOpponent, 0);

    // Then to the end, by moves picked from each side's legal ones.
    std::mt19937 random(7);
    NetTestHost* mover = &black;
    // White's opening is already counted as one ply. The cap of 300 ends the loop if no side ever
    // wins.
    int nPlies = 1;
    while (!white.m_Board.m_bGameOver && !black.m_Board.m_bGameOver && nPlies < 300) {
        const auto moves = mover->LegalMoves();
        ASSERT_FALSE(moves.empty());
        // Picking from the mover's own legal moves keeps each ply acceptable to the receiver.
        const auto m = moves[random() % moves.size()];
        ASSERT_TRUE(g.Play(*mover, m[0], m[1], m[2], m[3])) << "ply " << nPlies;
        ++nPlies;
        ASSERT_EQ(white.Figures(), black.Figures()) << "ply " << nPlies;
        // After each ply the mover waits and the other side may play.
        EXPECT_EQ(mover->m_bWaitOpponent, 1);
        mover = mover == &black ? &white : &black;
        EXPECT_EQ(mover->m_bWaitOpponent, 0);
    }
    ASSERT_EQ(white.m_Board.m_bGameOver, 1);
    ASSERT_EQ(black.m_Board.m_bGameOver, 1);
    // White's move list holds every ply, the opening included.
    EXPECT_EQ(white.Lines(), nPlies);
    EXPECT_GT(nPlies, 10);
    EXPECT_EQ(white.m_results.size(), 1u);
    EXPECT_EQ(white.m_results, black.m_results);
    for (int i = 0; i < white.Lines(); ++i)
        EXPECT_EQ(white.Line(i), black.Line(i));
    EXPECT_TRUE(white.m_messages.empty());
    EXPECT_TRUE(black.m_messages.empty());
    EXPECT_TRUE(white.m_bNetGame && black.m_bNetGame);
}

TEST(LoopbackGame, AnIllegalMoveIsRefusedAndTheConnectionClosed)
{
    struct Case
    {
        const char* pszName;
        std::array<int, 4> move;  // sent by black (the client) after white's C3 - D4
    };
    // The coordinates bypass the clicks, so the server's own checks must refuse them.
    for (const Case& c : {Case{"white's figure", {3, 3, 4, 4}}, Case{"no such move", {1, 5, 1, 3}},
                          Case{"off the board", {1, 5, 9, 9}}}) {
        SCOPED_TRACE(c.pszName);
        Game g;
        ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
        const auto before = g.server.Figures();
        g.client.m_Net.SendMove(c.move[0], c.move[1], c.move[2], c.move[3]);
        // A refused move ends the game on both sides. The server also stops listening, and the
        // client is told its opponent closed.
        ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return !g.server.m_bNetGame && !g.client.m_bNetGame; }));
        // The refused move left the server's board and move list exactly as they were after
        // white's opening.
        EXPECT_EQ(g.server.Figures(), before);
        EXPECT_EQ(g.server.Lines(), 1);
        ASSERT_EQ(g.server.m_messages.size(), 1u);
        EXPECT_NE(g.server.m_messages[0].find("refused"), std::string::npos) << g.server.m_messages[0];
        EXPECT_FALSE(g.server.m_Net.IsListening());
        EXPECT_EQ(g.client.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
    }
    {
        // Black moving out of turn, before white has opened.
        Game g;
        // No move has been made yet, so black's move comes before white has opened.
        g.client.m_Net.SendMove(1, 5, 0, 4);
        ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return !g.server.m_bNetGame; }));
        EXPECT_EQ(g.server.Lines(), 0);
    }
}

TEST(LoopbackGame, RepeatedAndNoMovePackagesAreDropped)
{
    Game g;
    ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
    ASSERT_TRUE(g.Play(g.client, "F6", "E5"));
    // The same move again, and a package without a move: nothing happens.
    g.client.m_Net.SendMove(5, 5, 4, 4);
    g.client.m_Net.SendMove(-1, -1, -1, -1);
    // PollFor gives the packages time to arrive. The checks then show that they changed nothing
    // and closed nothing.
    PollFor(g.server, g.client, 100);
    EXPECT_EQ(g.server.Lines(), 2);
    EXPECT_TRUE(g.server.m_messages.empty());
    EXPECT_EQ(g.server.m_bNetGame, 1);
    // The game goes on.
    ASSERT_TRUE(g.Play(g.server, "D4", "F6"));
    EXPECT_EQ(g.client.m_Board.m_arrDeletedBlack.GetCount(), 1);
}

TEST(LoopbackGame, NewGameStartsOverOnBothSides)
{
    Game g;
    ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
    ASSERT_TRUE(g.Play(g.client, "F6", "E5"));
    // A new game is started by the client, which is black here, to show that either side may start
    // one.
    g.client.NewGame();  // black starts it
    ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return g.server.Lines() == 0; }));
    for (NetTestHost* h : {&g.server, &g.client}) {
        EXPECT_EQ(h->m_Board.m_arrFigures.GetCount(), 24);
        EXPECT_EQ(h->m_bWaitOpponent, 0);
        EXPECT_EQ(h->m_bGameRunning, 0);
        // In a fresh game the current move equals each side's own colour, and the colours stay as
        // the hand-shake set them.
        EXPECT_EQ(h->m_nCurrentMove, h->m_nPlayerColor);
        EXPECT_EQ(h->m_bNetGame, 1);
    }
    EXPECT_EQ(g.server.m_nClockResets, 2);  // the hand-shake's new game and this one
    EXPECT_EQ(g.server.m_nPlayerColor, 0);
    // The same first move is accepted again.
    ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
    EXPECT_EQ(g.server.Figures(), g.client.Figures());
}

TEST(LoopbackGame, ANewGameWinsOverTheMovesOfTheGameItReplaces)
{
    enum class Do
    {
        ServerMoves,  // the server plays its first legal move
        ClientMoves,
        ServerNewGame,
        ClientNewGame,
        Settle,  // both read everything
    };
    struct Case
    {
        const char* pszName;
        int nServerColor;
        // Without reads between steps, the packages of two steps cross on the wire, which is the
        // race each case builds.
        std::vector<Do> steps;  // nothing is read between two steps but at Settle
        int nLines;             // move-list lines at the end, on both sides
    };
    // nLines is 1 only where a move is made inside the new game after every new game.
    const std::vector<Case> cases{
        {"the client's opening crosses the server's new game", 1, {Do::ClientMoves, Do::ServerNewGame}, 0},
        {"the server's opening crosses the client's new game", 0, {Do::ServerMoves, Do::ClientNewGame}, 0},
        {"a reply crosses the new game", 0, {Do::ServerMoves, Do::Settle, Do::ClientMoves, Do::ServerNewGame}, 0},
        {"two new games cross", 0, {Do::ServerMoves, Do::Settle, Do::ServerNewGame, Do::ClientNewGame}, 0},
        {"two new games cross and white opens the new one at once", 0,
         {Do::ServerMoves, Do::Settle, Do::ServerNewGame, Do::ServerMoves, Do::ClientNewGame}, 1},
        {"two new games of one side cross one of the other", 1,
         {Do::ClientMoves, Do::Settle, Do::ServerNewGame, Do::ClientNewGame, Do::ServerNewGame}, 0},
        {"a new game and the opening in it cross a reply of the old game", 1,
         {Do::ClientMoves, Do::Settle, Do::ClientNewGame, Do::ClientMoves, Do::ServerMoves}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Game g(c.nServerColor);
        for (Do step : c.steps) {
            switch (step) {
            case Do::ServerMoves:
            case Do::ClientMoves: {
                NetTestHost& h = step == Do::ServerMoves ? g.server : g.client;
                ASSERT_TRUE(MayMove(h));
                const auto moves = h.LegalMoves();
                ASSERT_FALSE(moves.empty());
                // Clicking the first legal move sends it without waiting, unlike Game::Play.
                h.Click(moves[0][0], moves[0][1]);
                h.Click(moves[0][2], moves[0][3]);
                break;
            }
            case Do::ServerNewGame: g.server.NewGame(); break;
            case Do::ClientNewGame: g.client.NewGame(); break;
            case Do::Settle: PollFor(g.server, g.client, 100); break;
            }
        }
        // The final PollFor lets every crossing package arrive before both sides are compared.
        PollFor(g.server, g.client, 200);
        ExpectOneGame(g.server, g.client);
        EXPECT_EQ(g.server.Lines(), c.nLines);
        // gtest streams the message only when the expectation fails, which is when the list is not
        // empty, so index 0 exists then.
        EXPECT_TRUE(g.server.m_messages.empty()) << g.server.m_messages[0];
        EXPECT_TRUE(g.client.m_messages.empty()) << g.client.m_messages[0];
        // The game goes on.
        for (int i = 0; i < 2; ++i) {
            NetTestHost& mover = MayMove(g.server) ? g.server : g.client;
            const auto moves = mover.LegalMoves();
            ASSERT_FALSE(moves.empty());
            ASSERT_TRUE(g.Play(mover, moves[0][0], moves[0][1], moves[0][2], moves[0][3]));
            ExpectOneGame(g.server, g.client);
        }
    }
}

TEST(LoopbackGame, ASideLeftWithoutAMoveLosesAndTheWinnerIsTold)
{
    // Black's man on H2 can only go to G1, which white holds; white's A1 - B2 leaves black
    // with a figure but no move.
    Game g(0);
    // Both boards get the same position so that they agree before white's move.
    for (NetTestHost* h : {&g.server, &g.client})
        h->SetPosition({{1, 0, "A1"}, {1, 0, "G1"}, {1, 1, "H2"}});
    ASSERT_TRUE(g.Play(g.server, "A1", "B2"));
    ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return !g.client.m_results.empty(); }));
    // Both sides show the same result once, the winner as well as the loser.
    EXPECT_EQ(g.server.m_results, (std::vector<std::string>{"White won!"}));
    EXPECT_EQ(g.client.m_results, (std::vector<std::string>{"White won!"}));
    EXPECT_EQ(g.server.m_Board.m_bGameOver, 1);
    EXPECT_EQ(g.client.m_Board.m_bGameOver, 1);
    EXPECT_EQ(g.server.Figures(), g.client.Figures());
}

TEST(LoopbackGame, AGameReplacedWhileItsResultIsShownStaysReplaced)
{
    // White's C3 x E5 takes black's last figure. While the winner's result is shown, the
    // loser starts a new game, which reaches the winner under the dialog.
    Game g(0);
    // Both sides get the same position, in which white's C3 x E5 takes black's only figure.
    g.client.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}});
    g.server.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}});
    bool bReplaced = false;
    // The hook runs while the server's result is shown, so the client's new game arrives while the
    // server is still in the dialog.
    g.server.m_fnWhileResultShown = [&] {
        bReplaced = PollUntil(g.server, g.client, [&] {
            // Once the client has seen its result and still holds the old moves, it starts the new
            // game. After that its line count is 0, so NewGame is not called again on later polls.
            if (!g.client.m_results.empty() && g.client.Lines() > 0)
                g.client.NewGame();
            return g.server.Lines() == 0 && g.client.Lines() == 0;
        });
    };
    g.server.Play("C3", "E5");
    ASSERT_TRUE(bReplaced);
    EXPECT_EQ(g.server.m_results, (std::vector<std::string>{"White won!"}));
    EXPECT_EQ(g.client.m_results, (std::vector<std::string>{"White won!"}));
    // The extra polling checks that nothing after the dialog brings the finished game back.
    PollFor(g.server, g.client, 100);
    EXPECT_EQ(g.server.m_Board.m_arrFigures.GetCount(), 24);
    ExpectOneGame(g.server, g.client);
    // In the replacing game white, which is the server, may open again.
    EXPECT_TRUE(MayMove(g.server));
    ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
    ASSERT_TRUE(g.Play(g.client, "F6", "E5"));
}

TEST(LoopbackGame, ChatChunksBothWays)
{
    Game g;
    // The chat text carries non-ASCII bytes, which must arrive unchanged.
    EXPECT_TRUE(g.client.m_Net.SendChat("Client : caf\xC3\xA9"));
    EXPECT_TRUE(g.server.m_Net.SendChat("Server : hi"));
    // Each side's chat already holds the opponent's hello, so 2 lines means one new line each.
    ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return g.server.m_chat.size() == 2 && g.client.m_chat.size() == 2; }));
    EXPECT_EQ(g.server.m_chat[1], "Client : caf\xC3\xA9");
    EXPECT_EQ(g.client.m_chat[1], "Server : hi");
}

TEST(LoopbackGame, ClosingIsToldToTheOpponent)
{
    {
        Game g;
        ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
        ASSERT_TRUE(g.Play(g.client, "F6", "E5"));  // the client now waits
        // Closing takes effect on the server at once, without polling.
        g.server.m_Net.NotifyClose();
        EXPECT_EQ(g.server.m_bNetGame, 0);
        EXPECT_FALSE(g.server.m_Net.IsListening());
        ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return !g.client.m_messages.empty(); }));
        EXPECT_EQ(g.client.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
        EXPECT_EQ(g.client.m_bNetGame, 0);
        // The client keeps waiting, because no move can come and no new game has started.
        EXPECT_EQ(g.client.m_bWaitOpponent, 1);  // kept until a new game
        // Being told the opponent closed must not lead the client to ask about connecting again.
        EXPECT_TRUE(g.client.m_asked.empty());   // no attempt to connect again
    }
    {
        Game g;
        g.client.m_Net.NotifyClose();
        ASSERT_TRUE(PollUntil(g.server, g.client, [&] { return !g.server.m_messages.empty(); }));
        EXPECT_EQ(g.server.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
        EXPECT_EQ(g.server.m_bNetGame, 0);
        EXPECT_FALSE(g.server.m_Net.IsListening());
        // Closing twice, or with nothing open, is harmless and sends nothing.
        g.client.m_Net.NotifyClose();
        g.client.m_Net.CloseConnection();
        g.server.m_Net.CloseConnection();
    }
}

TEST(LoopbackGame, ClientComesBackAfterItsConnectionBroke)
{
    Game g;
    ASSERT_TRUE(g.Play(g.server, "C3", "D4"));
    // Exactly one socket belongs to the client's session, and it is the connected one.
    const auto fds = g.client.m_Net.Session().Fds();
    ASSERT_EQ(fds.size(), 1u);
    ::shutdown(fds[0], SHUT_RDWR);
    // Black's move cannot go out; it goes on the new connection.
    ASSERT_TRUE(g.Play(g.client, "F6", "E5"));
    EXPECT_EQ(g.server.Figures(), g.client.Figures());
    EXPECT_EQ(g.client.m_bNetGame, 1);
    EXPECT_EQ(g.server.m_bNetGame, 1);
    // The reconnect does not repeat the hand-shake's hello chat.
    EXPECT_EQ(g.server.m_chat.size(), 1u);  // no second hello
    EXPECT_TRUE(g.client.m_asked.empty());
    // The server's reply shows that moves flow both ways on the new connection.
    ASSERT_TRUE(g.Play(g.server, "D4", "F6"));
}

TEST(LoopbackGame, RefusedConnectAsksWhetherToTryAgain)
{
    uint16_t nPort = 0;
    {
        // The probe listens on a free port and closes when the scope ends, leaving a port where
        // connects are refused.
        NetSession probe;
        std::string error;
        ASSERT_TRUE(probe.StartServer("127.0.0.1", 0, error));
        nPort = probe.ListenPort();
    }
    // The default-built host only fills PollUntil's second place here.
    NetTestHost client(0, "Client"), none;
    // The first answer tries again and the second gives up, so the question is asked exactly
    // twice.
    client.m_answers = {true, false};
    client.m_Net.StartClient("127.0.0.1", nPort);
    ASSERT_TRUE(PollUntil(client, none, [&] { return client.m_asked.size() == 2; }));
    EXPECT_EQ(client.m_asked[0], std::string(nettext::kConnectingServer) + "|" + nettext::kNotConnected);
    EXPECT_EQ(client.m_Net.Session().GetRole(), NetSession::Role::None);
    EXPECT_EQ(client.m_bNetGame, 0);
    EXPECT_EQ(client.m_nPlayerMode, 1);  // as constructed; a failed connect changes no mode
}

TEST(LoopbackGame, ServerThatCannotListenSaysSo)
{
    Game g;
    NetTestHost other(0, "Other");
    // The port is already held by g.server's listener, so the second server must fail and report
    // once.
    EXPECT_FALSE(other.m_Net.StartServer("127.0.0.1", g.server.m_Net.Session().ListenPort()));
    ASSERT_EQ(other.m_messages.size(), 1u);
    EXPECT_FALSE(other.m_Net.IsListening());
}

TEST(LoopbackGame, GarbageFromAStrangerCostsOnlyItsConnection)
{
    NetTestHost server(0, "Server"), client(0, "Client");
    ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
    std::string error;
    bool bDone = false;
    // The raw socket speaks no hand-shake and sends only the bytes below.
    NetSocket raw = StartConnect("127.0.0.1", server.m_Net.Session().ListenPort(), bDone, error);
    ASSERT_TRUE(WaitSocket(raw, true, 2000));
    const uint8_t hostile[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    ASSERT_EQ(SendSome(raw, hostile, sizeof hostile, error), long(sizeof hostile));
    // Only the server needs polling until it drops the stranger's connection and returns to
    // Listening.
    ASSERT_TRUE(PollUntil(server, server, [&] { return server.m_Net.Link() == NetLink::Listening; }));
    // Still waiting for its opponent, nothing said; the opponent joins and plays.
    EXPECT_TRUE(server.m_Net.IsListening());
    EXPECT_TRUE(server.m_messages.empty());
    // The same listening port then takes a real client, which completes the hand-shake and
    // receives a move.
    client.m_Net.StartClient("127.0.0.1", server.m_Net.Session().ListenPort());
    ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
    server.Play("C3", "D4");
    ASSERT_TRUE(PollUntil(server, client, [&] { return client.Lines() == 1; }));
}

} // namespace
