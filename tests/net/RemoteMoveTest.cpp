// Moves from the network opponent: checked against the rules, then played on the board.
#include <gtest/gtest.h>

#include <random>

#include "NetTestHost.h"
#include "net/RemoteMove.h"

namespace {

// The local side plays black in a running network game and waits for white's move.
struct Receiver : NetTestHost
{
    explicit Receiver(int nLocalColor = 1) : NetTestHost(nLocalColor)
    {
        m_bNetGame = 1;
        m_bGameRunning = 1;
        m_bWaitOpponent = 1;
    }

    RemoteMoveResult Apply(const char* pszFrom, const char* pszTo)
    {
        const auto f = Sq(pszFrom);
        const auto t = Sq(pszTo);
        return ApplyRemoteMove(m_Board, *this, f[0], f[1], t[0], t[1]);
    }
};

TEST(RemoteMove, QuietMoveOfAMan)
{
    Receiver r;
    r.m_bGameRunning = 0;  // white's first move, before the game runs on black's side
    r.m_bWaitOpponent = 0;
    r.m_Board.m_bSelected = 1;
    ASSERT_TRUE(r.Apply("C3", "D4").bApplied);
    EXPECT_EQ(r.At("C3"), nullptr);
    ASSERT_NE(r.At("D4"), nullptr);
    EXPECT_EQ(r.At("D4")->m_nColor, 0);
    EXPECT_EQ(r.Lines(), 1);
    EXPECT_EQ(r.Line(0), "C3 - D4");
    EXPECT_EQ((std::array<int, 4>{r.m_Board.m_nLastMove[0], r.m_Board.m_nLastMove[1], r.m_Board.m_nLastMove[2],
                                  r.m_Board.m_nLastMove[3]}),
              (std::array<int, 4>{2, 2, 3, 3}));
    EXPECT_EQ(r.m_Board.m_bSelected, 0);
    EXPECT_EQ(r.m_nCurrentMove, 1);  // still the local colour
    EXPECT_EQ(r.m_Board.m_arrHistory.GetCount(), 1);  // the new game's step only
    EXPECT_TRUE(r.m_results.empty());
}

TEST(RemoteMove, CapturesAreThoseOfTheListedMove)
{
    {
        // A single capture goes into the captured black figures.
        Receiver r;
        r.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}, {1, 1, "H8"}});
        ASSERT_TRUE(r.Apply("C3", "E5").bApplied);
        EXPECT_EQ(r.At("D4"), nullptr);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetCount(), 1);
    }
    {
        // A double capture, in capture order.
        Receiver r;
        r.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}, {1, 1, "F4"}, {1, 1, "H8"}});
        ASSERT_TRUE(r.Apply("C3", "G3").bApplied);
        ASSERT_EQ(r.m_Board.m_arrDeletedBlack.GetCount(), 2);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetAt(0)->m_nX, 3);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetAt(1)->m_nX, 5);
        EXPECT_EQ(r.Figures(), (std::vector<FigureAt>{{1, 0, 6, 2}, {1, 1, 7, 7}}));
    }
    {
        // Crowned on D8 in the middle of the capture, then on as a king, landing further
        // than the square right behind the second figure.
        Receiver r;
        r.SetPosition({{1, 0, "B6"}, {1, 1, "C7"}, {1, 1, "F6"}, {1, 1, "A7"}});
        ASSERT_TRUE(r.Apply("B6", "H4").bApplied);
        ASSERT_NE(r.At("H4"), nullptr);
        EXPECT_EQ(r.At("H4")->m_nType, 2);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetCount(), 2);
    }
    {
        // Two ways end on B2: the longer one (four figures, crowned on the way) is played.
        Receiver r;
        r.SetPosition({{1, 0, "D4"}, {1, 0, "B4"}, {1, 1, "E7"}, {1, 1, "C3"}, {1, 1, "C5"}, {1, 1, "C7"}});
        ASSERT_TRUE(r.Apply("D4", "B2").bApplied);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetCount(), 4);
        EXPECT_EQ(r.At("B2")->m_nType, 2);
        // Black has nothing left: the local player's loss is reported.
        EXPECT_EQ(r.m_results, (std::vector<std::string>{"White won!"}));
        EXPECT_EQ(r.m_Board.m_bGameOver, 1);
    }
    {
        // A king's quiet slide over three squares takes nothing.
        Receiver r;
        r.SetPosition({{2, 0, "A1"}, {1, 1, "H8"}, {1, 1, "F8"}});
        ASSERT_TRUE(r.Apply("A1", "D4").bApplied);
        EXPECT_EQ(r.m_Board.m_arrFigures.GetCount(), 3);
        EXPECT_EQ(r.m_Board.m_arrDeletedBlack.GetCount(), 0);
    }
}

TEST(RemoteMove, BlockedLocalPlayerHasLost)
{
    // White's H6 - G7 leaves black's H8 without a move (F6 covers G7).
    Receiver r;
    r.SetPosition({{1, 1, "H8"}, {1, 0, "F6"}, {1, 0, "H6"}});
    ASSERT_TRUE(r.Apply("H6", "G7").bApplied);
    EXPECT_EQ(r.m_results, (std::vector<std::string>{"White won!"}));
}

TEST(RemoteMove, IllegalMovesAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* pszName;
        int nLocalColor;
        int bWaiting;
        int bRunning;
        std::array<int, 4> move;
    };
    const Case cases[] = {
        {"not the opponent's turn", 1, 0, 1, {2, 2, 3, 3}},
        {"black may not open", 0, 0, 0, {1, 5, 0, 4}},
        {"an empty from square", 1, 1, 1, {3, 3, 4, 4}},
        {"a figure of the local player", 1, 1, 1, {1, 5, 0, 4}},
        {"not a destination of the man", 1, 1, 1, {2, 2, 2, 4}},
        {"a man stepping back", 1, 1, 1, {1, 1, 2, 0}},
        {"a jump over nothing", 1, 1, 1, {2, 2, 4, 4}},
        {"off the board", 1, 1, 1, {6, 2, 8, 4}},
        {"far off the board", 1, 1, 1, {127, 127, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Receiver r(c.nLocalColor);
        r.m_bWaitOpponent = c.bWaiting;
        r.m_bGameRunning = c.bRunning;
        const auto before = r.Figures();
        const RemoteMoveResult res = ApplyRemoteMove(r.m_Board, r, c.move[0], c.move[1], c.move[2], c.move[3]);
        EXPECT_FALSE(res.bApplied);
        EXPECT_FALSE(res.strReason.empty());
        EXPECT_EQ(r.Figures(), before);
        EXPECT_EQ(r.Lines(), 0);
        EXPECT_EQ(r.m_Board.m_nLastMove[0], -1);
    }

    // A quiet move while a capture is compulsory elsewhere.
    Receiver r;
    r.SetPosition({{1, 0, "C3"}, {1, 0, "G3"}, {1, 1, "D4"}, {1, 1, "H8"}});
    EXPECT_FALSE(r.Apply("G3", "H4").bApplied);
    // A capture that takes a figure of the mover's own colour.
    r.SetPosition({{1, 0, "C3"}, {1, 0, "D4"}, {1, 1, "H8"}});
    EXPECT_FALSE(r.Apply("C3", "E5").bApplied);
    // After the end of the game, and outside a network game.
    Receiver over;
    over.m_Board.m_bGameOver = 1;
    EXPECT_FALSE(over.Apply("C3", "D4").bApplied);
    Receiver offline;
    offline.m_bNetGame = 0;
    EXPECT_FALSE(offline.Apply("C3", "D4").bApplied);
}

// Whatever the sender's board plays by clicks, the receiving board ends in the same
// position: the receiver removes exactly the figures that the sender removed.
TEST(RemoteMove, ReceiverFollowsTheSendersBoardThroughWholeGames)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        NetTestHost sender(0);  // two players at one board: both colours by clicks
        Receiver receiver;
        receiver.m_bGameRunning = 0;
        receiver.m_bWaitOpponent = 0;
        for (int ply = 0; ply < 150 && !sender.m_Board.m_bGameOver; ++ply) {
            const auto moves = sender.LegalMoves();
            if (moves.empty())
                break;
            const auto m = moves[random() % moves.size()];
            const int nMover = sender.m_nCurrentMove;
            sender.Click(m[0], m[1]);
            sender.Click(m[2], m[3]);
            ASSERT_EQ(sender.Lines(), ply + 1);

            // The receiver is the other colour and waits for this move.
            receiver.m_nCurrentMove = 1 - nMover;
            receiver.m_nPlayerColor = 1 - nMover;
            receiver.m_bWaitOpponent = ply > 0 ? 1 : 0;
            const RemoteMoveResult res = ApplyRemoteMove(receiver.m_Board, receiver, m[0], m[1], m[2], m[3]);
            ASSERT_TRUE(res.bApplied) << res.strReason;
            receiver.m_bGameRunning = 1;
            ASSERT_EQ(receiver.Figures(), sender.Figures()) << "after " << sender.Line(ply);
            ASSERT_EQ(receiver.m_Board.m_arrDeletedWhite.GetCount(), sender.m_Board.m_arrDeletedWhite.GetCount());
            ASSERT_EQ(receiver.m_Board.m_arrDeletedBlack.GetCount(), sender.m_Board.m_arrDeletedBlack.GetCount());
        }
    }
}

} // namespace
