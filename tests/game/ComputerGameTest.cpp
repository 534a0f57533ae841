// Whole games against the computer, with the real rules library.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "GameTestHost.h"

namespace {

// What a position shows: the figures in list order, the captured ones, the move-list
// lines that belong to it and the colour to move.
struct Shown
{
    std::vector<std::array<int, 4>> figures;
    int nDeletedWhite = 0;
    int nDeletedBlack = 0;
    int nMoveCount = 0;
    int nCurrentMove = 0;
    bool operator==(const Shown&) const = default;
};

Shown Snapshot(GameTestHost& host)
{
    const CBoard& b = host.m_Board;
    Shown s;
    for (int i = 0; i < b.m_arrFigures.GetCount(); ++i) {
        const Figure* f = b.m_arrFigures.GetAt(i);
        s.figures.push_back({f->m_nType, f->m_nColor, f->m_nX, f->m_nY});
    }
    s.nDeletedWhite = b.m_arrDeletedWhite.GetCount();
    s.nDeletedBlack = b.m_arrDeletedBlack.GetCount();
    s.nMoveCount = b.m_nMoveCount;
    s.nCurrentMove = host.m_nCurrentMove;
    return s;
}

// Going to the start and stepping forward shows every position as it was played.
void ExpectHistoryShowsEveryPosition(GameTestHost& host, const std::vector<Shown>& played)
{
    CBoard& b = host.m_Board;
    ASSERT_EQ(host.Steps(), static_cast<int>(played.size()));
    b.GoToStart();
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_bGameOver, 0);
    EXPECT_TRUE(Snapshot(host) == played[0]);
    for (size_t i = 1; i < played.size(); ++i) {
        b.Redo();
        EXPECT_EQ(b.m_nHistoryPos, static_cast<int>(i));
        EXPECT_TRUE(Snapshot(host) == played[i]) << "step " << i;
    }
    for (size_t i = played.size() - 1; i > 0; --i) {
        b.Undo();
        EXPECT_TRUE(Snapshot(host) == played[i - 1]) << "step " << i - 1;
    }
    b.GoToEnd();
    EXPECT_EQ(b.m_nHistoryPos, host.Steps() - 1);
    EXPECT_TRUE(Snapshot(host) == played.back());
}

// Whole games by clicks, each side playing its first legal move, to the end.
struct WholeGame
{
    int nMode;
    int nColor;
};

class WholeGames : public ::testing::TestWithParam<WholeGame>
{
};

TEST_P(WholeGames, EveryTurnKeepsTheHistoryAndTheMoveListInStep)
{
    const WholeGame g = GetParam();
    GameTestHost host(g.nMode, g.nColor, -3);
    CBoard& b = host.m_Board;
    const bool bComputer = g.nMode == 0;
    const bool bComputerOpens = bComputer && g.nColor == 1;
    if (bComputerOpens)
        host.StartGame();
    const int nLinesPerTurn = bComputer ? 2 : 1;
    std::vector<Shown> played{Snapshot(host)};
    int nTurns = 0;
    while (!b.m_bGameOver && nTurns < 300) {
        const int nLinesBefore = host.Lines();
        const int nToMove = host.m_nCurrentMove;
        ASSERT_TRUE(host.PlayFirstLegalMove()) << "turn " << nTurns;
        ++nTurns;
        // One step per turn; the turn's lines, one fewer when the human's move ended the game.
        EXPECT_EQ(host.Steps(), nTurns + 1);
        EXPECT_EQ(b.m_nHistoryPos, nTurns);
        EXPECT_TRUE(host.Lines() == nLinesBefore + nLinesPerTurn ||
                    (bComputer && b.m_bGameOver && host.Lines() == nLinesBefore + 1));
        EXPECT_EQ(b.m_nMoveCount, host.Lines());
        EXPECT_EQ(host.m_nCurrentMove, bComputer ? g.nColor : (b.m_bGameOver ? host.m_nCurrentMove : 1 - nToMove));
        EXPECT_EQ(b.m_bThinking, 0);
        EXPECT_EQ(b.m_bSelected, 0);
        EXPECT_EQ(b.m_arrFigures.GetCount() + b.m_arrDeletedBlack.GetCount() + b.m_arrDeletedWhite.GetCount(), 24);
        played.push_back(Snapshot(host));
    }
    ASSERT_EQ(b.m_bGameOver, 1) << "no result after " << nTurns << " turns";
    ASSERT_EQ(host.m_results.size(), 1u);
    if (bComputer) {
        // Every move of the computer is animated once.
        EXPECT_EQ(static_cast<int>(host.m_hops.size()), (host.Lines() + (bComputerOpens ? 1 : 0)) / 2);
        EXPECT_EQ(host.m_bGameRunning, 0);
    }
    ExpectHistoryShowsEveryPosition(host, played);

    // The replay shows every step in order and ends on the finished position.
    host.m_shown.clear();
    b.Replay();
    ASSERT_EQ(static_cast<int>(host.m_shown.size()), host.Steps());
    for (int i = 0; i < host.Steps(); ++i)
        EXPECT_EQ(host.m_shown[i].nHistoryPos, i);
    EXPECT_EQ(b.m_bGameOver, 1);
    EXPECT_EQ(b.m_nMoveCount, host.Lines());
}

INSTANTIATE_TEST_SUITE_P(Game, WholeGames,
                         ::testing::Values(WholeGame{0, 0}, WholeGame{0, 1}, WholeGame{1, 0}),
                         [](const auto& info) {
                             return std::string(info.param.nMode == 0 ? "AgainstTheComputerAs" : "TwoPlayers") +
                                    (info.param.nColor == 0 ? "White" : "Black");
                         });

TEST(ComputerGame, HumanAsBlackWaitsForStartGame)
{
    GameTestHost host(0, 1, -2);
    CBoard& b = host.m_Board;
    EXPECT_EQ(host.m_nCurrentMove, 1);
    host.Play("D6", "C5");
    host.Play("C3", "D4");
    EXPECT_EQ(host.Lines(), 0);
    EXPECT_EQ(b.m_bSelected, 0);

    host.StartGame();
    ASSERT_EQ(host.Lines(), 1);
    EXPECT_EQ(host.Steps(), 1);
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_nMoveCount, 1);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    EXPECT_EQ(host.m_bGameRunning, 1);
    EXPECT_EQ(host.m_sounds, (std::vector<int>{0}));
    EXPECT_EQ(host.m_hops.size(), 1u);
    const MoveListEntry* first = host.m_MoveTable.GetLine(0);
    EXPECT_LE(first->fromY, 2);  // a white man opened

    ASSERT_TRUE(host.PlayFirstLegalMove());
    EXPECT_EQ(host.Lines(), 3);
    EXPECT_EQ(host.Steps(), 2);
    EXPECT_EQ(b.m_nMoveCount, 3);

    b.GoToStart();
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_nMoveCount, 1);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    EXPECT_EQ(b.m_arrFigures.GetCount(), 24);
    EXPECT_EQ(b.GetFigureAt(first->toX, first->toY)->m_nColor, 0);

    // Playing on from the start drops the later step and lines.
    ASSERT_TRUE(host.PlayFirstLegalMove());
    EXPECT_EQ(host.Lines(), 3);
    EXPECT_EQ(host.Steps(), 2);
}

TEST(ComputerGame, UndoThenANewMoveDropsTheLaterSteps)
{
    GameTestHost host(0, 0, -3);
    CBoard& b = host.m_Board;
    host.Play("C3", "D4");
    ASSERT_TRUE(host.PlayFirstLegalMove());
    ASSERT_EQ(host.Lines(), 4);
    ASSERT_EQ(host.Steps(), 3);

    b.Undo();
    EXPECT_EQ(b.m_nHistoryPos, 1);
    EXPECT_EQ(b.m_nMoveCount, 2);
    EXPECT_EQ(host.Lines(), 4);  // the lines stay until play goes on
    b.Undo();
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_nMoveCount, 0);

    host.Play("G3", "H4");  // instead of C3 - D4
    EXPECT_EQ(host.Steps(), 2);
    EXPECT_EQ(b.m_nHistoryPos, 1);
    ASSERT_EQ(host.Lines(), 2);
    EXPECT_EQ(host.Line(0), "G3 - H4");
    EXPECT_EQ(b.m_nMoveCount, 2);
    b.Redo();  // nothing later any more
    EXPECT_EQ(b.m_nHistoryPos, 1);
}

TEST(ComputerGame, TheSearchCanRunOutsideTheClick)
{
    GameTestHost host(0, 0, -2);
    host.m_bHostSearch = true;
    CBoard& b = host.m_Board;
    host.Play("C3", "D4");
    EXPECT_EQ(host.m_nSearchesStarted, 1);
    EXPECT_EQ(b.m_bThinking, 1);
    EXPECT_EQ(host.Lines(), 1);
    EXPECT_EQ(host.Steps(), 1);  // the turn's step waits for the reply

    // While the computer thinks, clicks and the history are refused.
    host.Play("G3", "H4");
    b.Undo();
    b.GoToStart();
    EXPECT_FALSE(b.BeginReplay());
    EXPECT_EQ(host.Lines(), 1);
    EXPECT_EQ(b.m_nHistoryPos, 0);

    std::thread worker([&b] { b.SearchComputerMove(); });
    worker.join();
    b.ApplyComputerMove();
    EXPECT_EQ(b.m_bThinking, 0);
    EXPECT_EQ(host.Lines(), 2);
    EXPECT_EQ(host.Steps(), 2);
    EXPECT_EQ(b.m_nMoveCount, 2);

    // A second apply changes nothing.
    b.ApplyComputerMove();
    EXPECT_EQ(host.Lines(), 2);
}

TEST(ComputerGame, AnAnswerForAnEarlierPositionIsDropped)
{
    GameTestHost host(0, 0, -2);
    host.m_bHostSearch = true;
    CBoard& b = host.m_Board;
    host.Play("C3", "D4");
    ASSERT_EQ(b.m_bThinking, 1);
    host.NewGame();  // the position is rebuilt while the computer thinks
    b.SearchComputerMove();
    b.ApplyComputerMove();
    EXPECT_EQ(host.Lines(), 0);
    EXPECT_EQ(b.m_arrFigures.GetCount(), 24);
    EXPECT_EQ(host.Steps(), 1);
}

TEST(ComputerGame, StoppingTheSearchStillGivesALegalMove)
{
    GameTestHost host(0, 0, 5);
    host.m_bHostSearch = true;
    CBoard& b = host.m_Board;
    host.Play("C3", "D4");
    ASSERT_EQ(b.m_bThinking, 1);
    std::atomic<bool> bDone{false};
    std::thread worker([&b, &bDone] {
        b.SearchComputerMove();
        bDone = true;
    });
    while (!bDone) {  // a stop that comes before the search has started is ignored: repeat it
        b.StopComputerSearch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
    b.ApplyComputerMove();
    ASSERT_EQ(host.Lines(), 2);
    const MoveListEntry* reply = host.m_MoveTable.GetLine(1);
    const Figure* moved = b.GetFigureAt(reply->toX, reply->toY);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_nColor, 1);
}

TEST(ComputerGame, NoEngineNoMoves)
{
    GameTestHost host(1, 0);
    EngineEntryPoints none;
    host.m_Board.m_pEngine = &none;
    host.Play("C3", "D4");
    EXPECT_EQ(host.m_Board.m_bSelected, 0);
    EXPECT_EQ(host.Lines(), 0);
    host.m_Board.ComputerMove();
    EXPECT_EQ(host.Lines(), 0);
    EXPECT_EQ(host.m_Board.m_bThinking, 0);
}

}  // namespace
