// The history: undo, redo, go to start and end, the replay and the game-over mark.
#include <gtest/gtest.h>

#include "GameTestHost.h"

namespace {

// Two players at one board, three moves played.
struct ThreeMoves : ::testing::Test
{
    // Two players at one board with white local, so every click is checked against the side to
    // move.
    GameTestHost host{1, 0};
    CBoard& b = host.m_Board;

    void SetUp() override
    {
        host.Play("C3", "D4");
        host.Play("F6", "G5");
        host.Play("G3", "H4");
        ASSERT_EQ(host.Lines(), 3);
        // The history holds the starting position as its own step, so three moves give four steps.
        ASSERT_EQ(host.Steps(), 4);
    }
};

TEST_F(ThreeMoves, UndoAndRedoFollowTheSteps)
{
    // Two undos go from step 3 to step 1 with black to move again. The move list keeps all three
    // lines, because undo only moves through the history.
    b.Undo();
    b.Undo();
    EXPECT_EQ(b.m_nHistoryPos, 1);
    EXPECT_EQ(b.m_nMoveCount, 1);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    EXPECT_NE(host.At("D4"), nullptr);
    EXPECT_NE(host.At("F6"), nullptr);
    EXPECT_EQ(host.Lines(), 3);

    b.Redo();
    EXPECT_EQ(b.m_nHistoryPos, 2);
    EXPECT_EQ(b.m_nMoveCount, 2);
    EXPECT_EQ(host.m_nCurrentMove, 0);
    EXPECT_NE(host.At("G5"), nullptr);
    // m_nLastMove holds from x, from y, to x, to y. After the redo to step 2 it is F6 - G5, so
    // from column 5 and to row 4.
    EXPECT_EQ(b.m_nLastMove[0], 5);
    EXPECT_EQ(b.m_nLastMove[3], 4);

    b.GoToStart();
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_nMoveCount, 0);
    EXPECT_EQ(host.m_nCurrentMove, 0);
    // The starting position has no last move, which is marked by -1.
    EXPECT_EQ(b.m_nLastMove[0], -1);
    b.Undo();  // nothing earlier
    EXPECT_EQ(b.m_nHistoryPos, 0);

    b.GoToEnd();
    EXPECT_EQ(b.m_nHistoryPos, 3);
    EXPECT_EQ(b.m_nMoveCount, 3);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    b.Redo();  // nothing later
    EXPECT_EQ(b.m_nHistoryPos, 3);
}

TEST_F(ThreeMoves, PlayingOnFromAnEarlierStepDropsTheLaterOnes)
{
    b.Undo();
    b.Undo();
    // A move made from step 1 cuts off the later steps and lines: three steps and two lines
    // remain.
    host.Play("F6", "E5");  // black, instead of F6 - G5
    EXPECT_EQ(host.Steps(), 3);
    EXPECT_EQ(b.m_nHistoryPos, 2);
    ASSERT_EQ(host.Lines(), 2);
    EXPECT_EQ(host.Line(1), "F6 - E5");
    EXPECT_EQ(b.m_nMoveCount, 2);
}

TEST_F(ThreeMoves, ReplayShowsEveryPositionInTurn)
{
    host.m_shown.clear();
    // Replay renders each step from 0 to 3 in order. The side to move alternates from white, and
    // the move count equals the step.
    b.Replay();
    ASSERT_EQ(host.m_shown.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(host.m_shown[i].nHistoryPos, i);
        EXPECT_EQ(host.m_shown[i].nCurrentMove, i % 2);
        EXPECT_EQ(host.m_shown[i].nMoveCount, i);
    }
    EXPECT_EQ(b.m_nMoveCount, 3);
    EXPECT_EQ(b.m_nHistoryPos, 3);
    EXPECT_EQ(b.m_bReplaying, 0);
    // Each move is shown hopping from its square before the step is restored.
    ASSERT_EQ(host.m_hops.size(), 3u);
    // The second hop is F6 - G5, from column 5 to column 6.
    EXPECT_EQ(host.m_hops[1].nFromX, 5);
    EXPECT_EQ(host.m_hops[1].nToX, 6);
    EXPECT_NE(host.At("H4"), nullptr);
}

TEST_F(ThreeMoves, ReplayWithoutAnimationOnlyRestores)
{
    // With animation off, AnimateMove is never called, yet replay still ends on the last step.
    host.m_bAnimation = 0;
    b.Replay();
    EXPECT_TRUE(host.m_hops.empty());
    EXPECT_EQ(b.m_nHistoryPos, 3);
}

TEST_F(ThreeMoves, ReplayStepsOneAtATimeAndRefusesEverythingElse)
{
    b.Undo();
    // A second BeginReplay while one runs is refused. Two ReplayStep calls reach step 1.
    ASSERT_TRUE(b.BeginReplay());
    EXPECT_FALSE(b.BeginReplay());
    ASSERT_TRUE(b.ReplayStep());
    ASSERT_TRUE(b.ReplayStep());
    EXPECT_EQ(b.m_nHistoryPos, 1);

    // While it runs: clicks and history commands do nothing.
    host.Play("F6", "E5");
    b.Undo();
    b.Redo();
    b.GoToEnd();
    b.GoToStart();
    EXPECT_EQ(b.m_nHistoryPos, 1);
    EXPECT_EQ(host.Lines(), 3);
    // IsBusy reports 1 while a replay runs, and every click and history command above left the
    // position alone.
    EXPECT_EQ(b.IsBusy(), 1);

    ASSERT_TRUE(b.ReplayStep());
    ASSERT_TRUE(b.ReplayStep());
    // Each ReplayStep shows the next step. The call after the last one returns false and ends the
    // replay.
    EXPECT_FALSE(b.ReplayStep());  // after the last position's pause it finishes
    EXPECT_EQ(b.m_bReplaying, 0);
    EXPECT_EQ(b.m_nMoveCount, 3);
    EXPECT_FALSE(b.ReplayStep());
}

TEST_F(ThreeMoves, ReplayEndedEarlyOrByANewGameLeavesConsistentCounts)
{
    ASSERT_TRUE(b.BeginReplay());
    b.ReplayStep();
    b.ReplayStep();
    // EndReplay stops on the position shown and does not go to the end, so play can branch from
    // step 1.
    b.EndReplay();
    EXPECT_EQ(b.m_bReplaying, 0);
    EXPECT_EQ(b.m_nHistoryPos, 1);
    EXPECT_EQ(b.m_nMoveCount, 1);
    host.Play("F6", "E5");  // play goes on from the position shown
    EXPECT_EQ(host.Lines(), 2);

    ASSERT_TRUE(b.BeginReplay());
    b.ReplayStep();
    // A new game during a replay ends it: the next step is refused and the history is back to one
    // step.
    host.NewGame();
    EXPECT_FALSE(b.ReplayStep());
    EXPECT_EQ(b.m_bReplaying, 0);
    EXPECT_EQ(b.m_nMoveCount, 0);
    EXPECT_EQ(host.Steps(), 1);
}

TEST_F(ThreeMoves, StoppedReplayShowsTheLastPositionAsGoToEnd)
{
    b.Undo();
    // StopReplay does nothing when no replay runs.
    b.StopReplay();  // no replay runs: the position shown stays
    EXPECT_EQ(b.m_nHistoryPos, 2);

    ASSERT_TRUE(b.BeginReplay());
    b.ReplayStep();
    b.ReplayStep();
    // During a replay, StopReplay jumps to the last step as GoToEnd would, with black to move
    // after three moves.
    b.StopReplay();
    EXPECT_EQ(b.m_bReplaying, 0);
    EXPECT_EQ(b.m_nHistoryPos, 3);
    EXPECT_EQ(b.m_nMoveCount, 3);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    EXPECT_NE(host.At("H4"), nullptr);
    EXPECT_FALSE(b.ReplayStep());
    EXPECT_EQ(b.IsBusy(), 0);
}

// A finished game between two players: black took white's last figure.
struct FinishedGame : ::testing::Test
{
    GameTestHost host{1, 0};
    CBoard& b = host.m_Board;

    void SetUp() override
    {
        // The start and ten moves make eleven steps. F6 - H4 takes white's last figure on G5.
        host.SetPosition({{1, 0, "C3"}, {1, 0, "G1"}, {1, 1, "E5"}, {1, 1, "H8"}});
        host.Play("C3", "D4");
        host.Play("E5", "C3");
        host.Play("G1", "H2");
        host.Play("C3", "B2");
        host.Play("H2", "G3");
        host.Play("H8", "G7");
        host.Play("G3", "F4");
        host.Play("G7", "F6");
        host.Play("F4", "G5");
        host.Play("F6", "H4");
        ASSERT_EQ(host.m_results, (std::vector<std::string>{"Black won!"}));
        ASSERT_EQ(b.m_bGameOver, 1);
        ASSERT_EQ(host.Steps(), 11);
    }
};

TEST_F(FinishedGame, UndoReopensTheGameAndRedoClosesIt)
{
    // Undoing from the final step clears m_bGameOver and keeps it in m_bGameOverParked. Only
    // reaching the final step again restores it, whether by Redo, Replay or GoToEnd, while the
    // steps in between stay open.
    b.Undo();
    EXPECT_EQ(b.m_bGameOver, 0);
    EXPECT_EQ(b.m_bGameOverParked, 1);
    b.Undo();
    b.Redo();
    EXPECT_EQ(b.m_bGameOver, 0);
    b.Redo();
    EXPECT_EQ(b.m_bGameOver, 1);
    EXPECT_EQ(b.m_bGameOverParked, 0);

    b.GoToStart();
    EXPECT_EQ(b.m_bGameOver, 0);
    b.Replay();
    EXPECT_EQ(b.m_bGameOver, 1);
    b.GoToStart();
    b.GoToEnd();
    EXPECT_EQ(b.m_bGameOver, 1);
}

TEST_F(FinishedGame, UndoingTheWinningMoveGivesTheMoveBackToTheWinner)
{
    b.Undo();
    // Black made the winning move, so after its undo black is to move with nine moves counted, and
    // the same move reports a second result.
    EXPECT_EQ(host.m_nCurrentMove, 1);  // black made the winning move and may make it again
    EXPECT_EQ(b.m_nMoveCount, 9);
    host.Play("F6", "H4");
    EXPECT_EQ(host.m_results.size(), 2u);
    EXPECT_EQ(host.m_results.back(), "Black won!");
}

TEST_F(FinishedGame, ADifferentMoveDropsTheParkedMark)
{
    b.Undo();
    b.Undo();
    // Playing a different move replaces the final step, so the parked mark is gone and GoToEnd
    // leaves the game open.
    host.Play("F4", "E5");  // white, instead of F4 - G5
    EXPECT_EQ(host.Lines(), 9);
    EXPECT_EQ(b.m_bGameOver, 0);
    b.GoToEnd();
    EXPECT_EQ(b.m_bGameOver, 0);
}

TEST_F(FinishedGame, ANewGameDropsTheParkedMark)
{
    b.Undo();
    // A new game also drops the parked mark, and the replay shows no finished game.
    host.NewGame();
    b.GoToEnd();
    EXPECT_EQ(b.m_bGameOver, 0);
    b.Replay();
    EXPECT_EQ(b.m_bGameOver, 0);
}

TEST(History, UndoingABlockadeGivesTheMoveBackToTheBlockingSide)
{
    GameTestHost host(1, 0);
    host.SetPosition({{1, 0, "A1"}, {1, 0, "C3"}, {1, 0, "D4"}, {2, 0, "E3"}, {1, 1, "B2"}});
    host.Play("E3", "C1");
    ASSERT_EQ(host.m_results, (std::vector<std::string>{"White won!"}));
    // White made the blocking move, so after its undo white is to move and the king is back on E3.
    host.m_Board.Undo();
    EXPECT_EQ(host.m_nCurrentMove, 0);
    EXPECT_NE(host.At("E3"), nullptr);
}

TEST(History, TwoPlayersWithBlackChosenCanPlayAfterNewGame)
{
    GameTestHost host(1, 1);
    host.NewGame();  // the controller first makes the player's colour the side to move
    // The board's NewGame sets the side to move back to white, so white opens.
    EXPECT_EQ(host.m_nCurrentMove, 0);
    host.Play("C3", "D4");
    EXPECT_EQ(host.Lines(), 1);
    host.Play("F6", "G5");
    EXPECT_EQ(host.Lines(), 2);
}

TEST(History, AgainstTheComputerAsBlackPlayGoesOnAfterUndoingAFinishedGame)
{
    // The human is black against the computer. The loop stops at game over or at 300 steps, so a
    // game that never ends cannot hang the test.
    GameTestHost host(0, 1, -3);
    host.StartGame();
    while (!host.m_Board.m_bGameOver && host.Steps() < 300)
        ASSERT_TRUE(host.PlayFirstLegalMove());
    ASSERT_EQ(host.m_results.size(), 1u);
    ASSERT_EQ(host.m_bGameRunning, 0);
    host.m_Board.Undo();
    EXPECT_EQ(host.m_Board.m_bGameOver, 0);
    // nSteps counts the steps up to the one shown. After a move the history position equals it, so
    // the move just played adds exactly one step.
    const int nSteps = host.m_Board.m_nHistoryPos + 1;
    ASSERT_TRUE(host.PlayFirstLegalMove());
    EXPECT_EQ(host.m_Board.m_nHistoryPos, nSteps);
    // The running flag follows whether that move ended the game again.
    EXPECT_EQ(host.m_bGameRunning, host.m_Board.m_bGameOver ? 0 : 1);
}

TEST(History, AgainstTheComputerAsBlackNothingMovesBeforeStartGame)
{
    // The controller's start-up: the board was laid out for white, then the settings
    // made the human black.
    GameTestHost host(0, 0);
    // The colour is changed after construction, so the board still holds white's starting
    // position.
    host.m_nPlayerColor = 1;
    host.m_nCurrentMove = 1;
    ASSERT_EQ(host.Steps(), 1);
    // Before StartGame black's click is refused and leaves no selection.
    host.Play("D6", "C5");
    EXPECT_EQ(host.Lines(), 0);
    EXPECT_EQ(host.m_Board.m_bSelected, 0);
    host.StartGame();
    // StartGame gives the computer's opening move as the first line. The human's move and the
    // computer's reply then make three lines.
    EXPECT_EQ(host.Lines(), 1);
    EXPECT_TRUE(host.PlayFirstLegalMove());
    EXPECT_EQ(host.Lines(), 3);
}

TEST(History, ANetworkGameStoresNoStepAndSendsItsMoves)
{
    GameTestHost host(1, 0);
    host.m_bNetGame = 1;
    host.NewGame();
    EXPECT_EQ(host.Steps(), 0);
    // A network game stores no steps, and the local side to move stays 0 after moving. The move
    // goes to SendMove as C3 - D4, that is (2, 2, 3, 3).
    host.Play("C3", "D4");
    EXPECT_EQ(host.Steps(), 0);
    EXPECT_EQ(host.m_nCurrentMove, 0);  // over the network the colour stays the local one
    ASSERT_EQ(host.m_sent.size(), 1u);
    EXPECT_EQ(host.m_sent[0], (std::array<int, 4>{2, 2, 3, 3}));
    // The history commands and replay do nothing when there are no steps.
    host.m_Board.Undo();
    host.m_Board.GoToStart();
    EXPECT_EQ(host.Lines(), 1);
    EXPECT_FALSE(host.m_Board.BeginReplay());

    GameTestHost local(1, 0);
    // A local game sends nothing.
    local.m_Board.SendLastMove();
    EXPECT_TRUE(local.m_sent.empty());
}

TEST(History, NetworkBlackWaitsForWhitesFirstMove)
{
    GameTestHost host(1, 1);
    host.m_bNetGame = 1;
    host.NewGame();
    host.m_nCurrentMove = 1;
    // While the game is not running, black's click is refused.
    host.Play("F6", "G5");
    EXPECT_EQ(host.Lines(), 0);
    host.m_bGameRunning = 1;  // white's first move has arrived
    host.m_bWaitOpponent = 1;
    // A running game that waits for the opponent also refuses clicks. Only after the wait is
    // cleared is the move played.
    host.Play("F6", "G5");
    EXPECT_EQ(host.Lines(), 0);
    host.m_bWaitOpponent = 0;
    host.Play("F6", "G5");
    EXPECT_EQ(host.Lines(), 1);
}

TEST(History, LoadedStepsGetLinesWithinTheList)
{
    // A saved game whose history and move list disagree: three steps, one line.
    GameTestHost host(0, 0);
    CBoard& b = host.m_Board;
    // Two more steps are added as copies of the starting figures, giving three steps against one
    // line. The move count of -7 is out of range on purpose.
    for (int i = 0; i < 2; ++i) {
        HistorySnapshot* step = b.m_arrHistory.AddNew();
        step->m_arrFigures = b.m_arrHistory.GetAt(0)->m_arrFigures;
    }
    host.m_MoveTable.AddLine("C3 - D4", 2, 2, 3, 3);
    b.m_nMoveCount = -7;
    // SettleLoadedGame moves to the last step and limits the move count to the one line.
    b.SettleLoadedGame();
    EXPECT_EQ(b.m_nHistoryPos, 2);
    EXPECT_EQ(b.m_nMoveCount, 1);
    for (int i = 0; i < 4; ++i) {
        // Undoing past the start keeps the move count between 0 and the line count.
        b.Undo();
        EXPECT_GE(b.m_nMoveCount, 0);
        EXPECT_LE(b.m_nMoveCount, 1);
    }
    EXPECT_EQ(b.m_nMoveCount, 0);
    b.Redo();
    b.Redo();
    EXPECT_EQ(b.m_nMoveCount, 1);
    b.Replay();
    EXPECT_EQ(b.m_nMoveCount, 1);

    // An empty history takes the loaded position as its first step.
    b.m_arrHistory.RemoveAll();
    // An empty history takes the current position as step 0, and the move count still follows the
    // one line.
    b.SettleLoadedGame();
    EXPECT_EQ(host.Steps(), 1);
    EXPECT_EQ(b.m_nHistoryPos, 0);
    EXPECT_EQ(b.m_nMoveCount, 1);
}

}  // namespace
