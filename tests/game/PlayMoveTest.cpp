// Moves by clicks between two players at one board: selection, destinations, captures,
// crowning and the results.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestHost.h"

namespace {

std::vector<std::string> Destinations(const CBoard& b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b.m_arrPossibleMoves.GetSize(); ++i)
        out.push_back(CBoard::GetSquareName(b.m_arrPossibleMoves[i].x, b.m_arrPossibleMoves[i].y).c_str());
    return out;
}

TEST(PlayMove, SelectionFollowsTheClicks)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;

    host.Click("D6");  // black is not to move
    EXPECT_EQ(b.m_bSelected, 0);
    host.Click("D4");  // an empty square
    EXPECT_EQ(b.m_bSelected, 0);

    host.Click("C3");
    ASSERT_EQ(b.m_bSelected, 1);
    EXPECT_EQ(b.m_pSelFigure, host.At("C3"));
    EXPECT_EQ(Destinations(b), (std::vector<std::string>{"B4", "D4"}));  // the library's order
    EXPECT_EQ(b.m_nLastMove[0], 2);
    EXPECT_EQ(b.m_nLastMove[1], 2);

    host.Click("C3");  // the selected figure again
    EXPECT_EQ(b.m_pSelFigure, host.At("C3"));
    host.Click("F6");  // the other colour
    EXPECT_EQ(b.m_pSelFigure, host.At("C3"));
    host.Click("E5");  // not a destination
    EXPECT_EQ(host.Lines(), 0);

    host.Click("G3");  // another own figure takes the selection
    EXPECT_EQ(b.m_pSelFigure, host.At("G3"));
    EXPECT_EQ(Destinations(b), (std::vector<std::string>{"F4", "H4"}));
    EXPECT_EQ(b.m_nLastMove[0], 6);
    EXPECT_EQ(b.m_bSelected, 1);
}

TEST(PlayMove, TwoPlayersTakeTurnsAndTheBoardTurnsToThePlayer)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;
    host.Play("C3", "D4");
    EXPECT_EQ(host.At("D4")->m_nColor, 0);
    EXPECT_EQ(host.At("C3"), nullptr);
    EXPECT_EQ(b.m_bSelected, 0);
    EXPECT_EQ(host.m_nCurrentMove, 1);
    EXPECT_EQ(host.m_bGameRunning, 1);
    EXPECT_EQ(host.m_views, (std::vector<std::string>{"black"}));
    EXPECT_EQ(host.Line(0), "C3 - D4");
    EXPECT_EQ(b.m_nLastMove[2], 3);
    EXPECT_EQ(b.m_nLastMove[3], 3);
    EXPECT_EQ(host.Steps(), 2);
    EXPECT_EQ(b.m_nHistoryPos, 1);
    EXPECT_EQ(host.m_sounds, (std::vector<int>{0}));  // the step sound once
    EXPECT_EQ(host.m_nSearchesStarted, 0);

    host.Play("D4", "E5");  // white may not move twice
    EXPECT_EQ(host.Lines(), 1);
    host.Play("F6", "G5");
    EXPECT_EQ(host.m_nCurrentMove, 0);
    EXPECT_EQ(host.m_views.back(), "white");
    EXPECT_EQ(host.Line(1), "F6 - G5");
    EXPECT_EQ(b.m_nMoveCount, 2);
}

TEST(PlayMove, CapturingIsCompulsory)
{
    GameTestHost host(1, 0);
    host.SetPosition({{1, 0, "C3"}, {1, 0, "G3"}, {1, 1, "D4"}, {1, 1, "H8"}});
    CBoard& b = host.m_Board;

    host.Click("G3");
    EXPECT_EQ(b.m_bSelected, 1);
    EXPECT_TRUE(Destinations(b).empty());
    host.Click("H4");
    EXPECT_EQ(host.Lines(), 0);

    host.Click("C3");
    EXPECT_EQ(Destinations(b), (std::vector<std::string>{"E5"}));
    ASSERT_EQ(b.m_arrCaptureChains.GetCount(), 1);
    host.Click("E5");
    EXPECT_EQ(host.At("D4"), nullptr);
    ASSERT_EQ(b.m_arrDeletedBlack.GetCount(), 1);
    EXPECT_EQ(b.m_arrDeletedBlack.GetAt(0)->m_nType, 1);
    EXPECT_EQ(host.Line(0), "C3 - E5");
    EXPECT_EQ(b.m_arrFigures.GetCount(), 3);
}

TEST(PlayMove, ManIsCrownedOnTheFarRow)
{
    GameTestHost host(1, 0);
    host.SetPosition({{1, 0, "G7"}, {1, 1, "B2"}, {1, 1, "A7"}});
    host.Play("G7", "H8");
    EXPECT_EQ(host.At("H8")->m_nType, 2);
    host.Play("B2", "C1");
    EXPECT_EQ(host.At("C1")->m_nType, 2);
    EXPECT_EQ(host.At("A7")->m_nType, 1);
}

TEST(PlayMove, ManCrownedInTheMiddleOfACaptureGoesOnAsAKing)
{
    GameTestHost host(1, 0);
    // B6 takes C7 onto D8 (its far row), then as a king takes F6 on the other diagonal.
    host.SetPosition({{1, 0, "B6"}, {1, 1, "C7"}, {1, 1, "F6"}, {1, 1, "A7"}});
    CBoard& b = host.m_Board;
    host.Click("B6");
    const auto dests = Destinations(b);
    EXPECT_NE(std::find(dests.begin(), dests.end(), "G5"), dests.end());
    EXPECT_NE(std::find(dests.begin(), dests.end(), "H4"), dests.end());
    host.Click("G5");
    ASSERT_NE(host.At("G5"), nullptr);
    EXPECT_EQ(host.At("G5")->m_nType, 2);
    EXPECT_EQ(host.At("C7"), nullptr);
    EXPECT_EQ(host.At("F6"), nullptr);
    EXPECT_EQ(b.m_arrDeletedBlack.GetCount(), 2);
    EXPECT_EQ(host.Line(0), "B6 - G5");
}

// Among the chains that end on the clicked square the longest one is played.
TEST(PlayMove, TheLongestChainEndingOnTheSquareIsPlayed)
{
    {
        // D4 takes C3 onto B2, or goes round over C5, C7 (crowned on D8), E7 and C3 to B2.
        GameTestHost host(1, 0);
        host.SetPosition({{1, 0, "D4"}, {1, 0, "B4"}, {1, 1, "E7"}, {1, 1, "C3"}, {1, 1, "C5"}, {1, 1, "C7"}});
        CBoard& b = host.m_Board;
        host.Click("D4");
        const auto dests = Destinations(b);
        EXPECT_EQ(std::count(dests.begin(), dests.end(), "B2"), 2);
        host.Click("B2");
        EXPECT_EQ(b.m_arrDeletedBlack.GetCount(), 4);
        ASSERT_NE(host.At("B2"), nullptr);
        EXPECT_EQ(host.At("B2")->m_nType, 2);  // crowned on the way, though it ends on row 2
        EXPECT_EQ(host.m_results, (std::vector<std::string>{"White won!"}));
    }
    {
        // A king: H8 to E1 over G7 and D2, or over G7, E7, B6 and D2.
        GameTestHost host(1, 0);
        host.SetPosition({{2, 0, "H8"}, {1, 1, "G7"}, {1, 1, "E7"}, {1, 1, "D2"}, {1, 1, "B6"}, {1, 1, "H4"}});
        host.Play("H8", "E1");
        EXPECT_EQ(host.m_Board.m_arrDeletedBlack.GetCount(), 4);
        EXPECT_EQ(host.m_Board.m_arrFigures.GetCount(), 2);
        EXPECT_NE(host.At("H4"), nullptr);
        EXPECT_EQ(host.At("E1")->m_nType, 2);
    }
}

TEST(PlayMove, AmongEqualChainsTheFirstRecordIsPlayed)
{
    // H4 to G1 takes G5, C7 and E3 (the first record) or G5, E5 and E3.
    GameTestHost host(1, 0);
    host.SetPosition({{2, 0, "H4"}, {1, 1, "E5"}, {1, 1, "E3"}, {1, 1, "H6"}, {1, 1, "C7"}, {1, 1, "A3"}, {1, 1, "G5"}});
    host.Play("H4", "G1");
    const CBoard& b = host.m_Board;
    ASSERT_EQ(b.m_arrDeletedBlack.GetCount(), 3);
    EXPECT_EQ(host.At("C7"), nullptr);
    EXPECT_NE(host.At("E5"), nullptr);
    EXPECT_EQ(host.Line(0), "H4 - G1");
}

// Results between two players at one board.
TEST(PlayMove, TwoPlayerResults)
{
    {
        // Black takes white's last figure.
        GameTestHost host(1, 0);
        host.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}}, 1);
        host.Play("D4", "B2");
        EXPECT_EQ(host.m_results, (std::vector<std::string>{"Black won!"}));
        EXPECT_EQ(host.m_Board.m_bGameOver, 1);
        EXPECT_EQ(host.m_nCurrentMove, 1);
        EXPECT_EQ(host.Steps(), 2);  // the last turn stores its step too
        host.Play("B2", "A1");
        EXPECT_EQ(host.Lines(), 1);  // clicks are refused once the game is over
    }
    {
        // White's move leaves black without a legal move.
        GameTestHost host(1, 0);
        host.SetPosition({{1, 0, "A1"}, {1, 0, "C3"}, {1, 0, "D4"}, {2, 0, "E3"}, {1, 1, "B2"}});
        host.Play("E3", "C1");
        EXPECT_EQ(host.m_results, (std::vector<std::string>{"White won!"}));
        EXPECT_EQ(host.m_nCurrentMove, 1);
        EXPECT_EQ(host.m_Board.m_bGameOver, 1);
        EXPECT_EQ(host.m_bGameRunning, 1);  // a loss report between two players leaves it running
    }
}

// Against the computer (the human plays white): results that need no reply.
TEST(PlayMove, HumanWinsAgainstTheComputer)
{
    {
        // The human takes the computer's last figure: a win, no sound, no reply.
        GameTestHost host(0, 0);
        host.SetPosition({{1, 0, "C3"}, {1, 1, "D4"}});
        host.Play("C3", "E5");
        EXPECT_EQ(host.m_results, (std::vector<std::string>{"You won!"}));
        EXPECT_TRUE(host.m_sounds.empty());
        EXPECT_EQ(host.m_nSearchesStarted, 0);
        EXPECT_EQ(host.m_bGameRunning, 0);
        EXPECT_EQ(host.Steps(), 2);
        EXPECT_EQ(host.Lines(), 1);
    }
    {
        // The human blocks the computer's last man: a win, and the computer does not move.
        GameTestHost host(0, 0);
        host.SetPosition({{1, 0, "A1"}, {1, 0, "C3"}, {1, 0, "D4"}, {2, 0, "E3"}, {1, 1, "B2"}});
        host.Play("E3", "C1");
        EXPECT_EQ(host.m_results, (std::vector<std::string>{"You won!"}));
        EXPECT_EQ(host.m_nSearchesStarted, 0);
        EXPECT_EQ(host.Lines(), 1);
        EXPECT_EQ(host.Steps(), 2);
        EXPECT_EQ(host.m_Board.m_bGameOver, 1);
    }
}

TEST(PlayMove, ComputerWinsWithItsReply)
{
    GameTestHost host(0, 0);
    host.SetPosition({{1, 0, "C3"}, {1, 1, "E5"}});
    host.Play("C3", "D4");
    ASSERT_EQ(host.Lines(), 2);
    EXPECT_EQ(host.Line(1), "E5 - C3");
    EXPECT_EQ(host.m_Board.m_arrFigures.GetCount(), 1);
    EXPECT_EQ(host.m_results, (std::vector<std::string>{"You have lost!"}));
    // The step sound after the human's move, then the loss sound before the result.
    EXPECT_EQ(host.m_sounds, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.m_Board.m_bGameOver, 1);
    EXPECT_EQ(host.m_bGameRunning, 0);
    EXPECT_EQ(host.Steps(), 2);
    EXPECT_EQ(host.m_Board.m_nMoveCount, 2);
}

TEST(PlayMove, KingCaptureEndingOnItsOwnSquareIsPlayedThere)
{
    GameTestHost host(1, 0);
    // The white king on C1 takes the four black men around C3 and comes back to C1.
    host.SetPosition({{2, 0, "C1"}, {1, 1, "D2"}, {1, 1, "D4"}, {1, 1, "B4"}, {1, 1, "B2"}, {1, 1, "H8"}});
    CBoard& b = host.m_Board;
    host.Click("C1");
    ASSERT_EQ(b.m_bSelected, 1);
    const auto dests = Destinations(b);
    ASSERT_NE(std::find(dests.begin(), dests.end(), "C1"), dests.end());
    host.Click("C1");
    EXPECT_EQ(b.m_bSelected, 0);
    EXPECT_EQ(b.m_arrDeletedBlack.GetCount(), 4);
    EXPECT_EQ(b.m_arrFigures.GetCount(), 2);
    EXPECT_EQ(host.At("C1")->m_nType, 2);
    EXPECT_EQ(host.Line(0), "C1 - C1");
    EXPECT_EQ(host.m_nCurrentMove, 1);
}

}  // namespace
