/*
 * Tests CBoard on its own, driven through GameTestHost: the opening layout, whether a new game
 * stores its first history step, square lookups and names, the picking grid, removing figures into
 * the captured lists, and how RecordMove cuts and extends the move list. The last test follows
 * picking through the board matrix, both plain and turned half a turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "GameTestHost.h"

namespace {

TEST(BoardSetup, NewGameLaysOutTwentyFourMen)
{
    GameTestHost host(1, 0);
    const CBoard& b = host.m_Board;
    ASSERT_EQ(b.m_arrFigures.GetCount(), 24);
    std::set<std::pair<int, int>> squares;
    // Figures 0 to 11 are colour 0 on rows 0 to 2 and figures 12 to 23 are colour 1 on rows 5 to
    // 7. Every square has even x + y and none is used twice.
    for (int i = 0; i < 24; ++i) {
        const Figure* f = b.m_arrFigures.GetAt(i);
        EXPECT_EQ(f->m_nType, 1);
        EXPECT_EQ(f->m_nColor, i < 12 ? 0 : 1);
        EXPECT_EQ((f->m_nX + f->m_nY) % 2, 0);
        if (i < 12)
            EXPECT_LE(f->m_nY, 2);
        else
            EXPECT_GE(f->m_nY, 5);
        squares.insert({f->m_nX, f->m_nY});
    }
    EXPECT_EQ(squares.size(), 24u);
    EXPECT_EQ(b.m_arrFigures.GetAt(0)->m_nX, 0);
    EXPECT_EQ(b.m_arrFigures.GetAt(12)->m_nX, 1);
    EXPECT_EQ(b.m_arrFigures.GetAt(12)->m_nY, 7);
    EXPECT_EQ(b.m_arrDeletedBlack.GetCount(), 0);
    EXPECT_EQ(b.m_arrDeletedWhite.GetCount(), 0);
    // -1 in every slot of the last move means no move has been made yet.
    for (int n : b.m_nLastMove)
        EXPECT_EQ(n, -1);
    EXPECT_EQ(b.m_bGameOver, 0);
    EXPECT_EQ(b.m_bSelected, 0);
}

TEST(BoardSetup, NewGameStoresTheFirstStepUnlessTheComputerOpensOrOverTheNetwork)
{
    struct Case
    {
        int nMode, nColor, bNet, nSteps;
    };
    // Each row gives mode, colour, net flag and expected step count. Only mode 0 with colour 1,
    // and every net game, store no first step, which leaves the history position at -1.
    for (Case c : {Case{0, 0, 0, 1}, Case{1, 0, 0, 1}, Case{1, 1, 0, 1}, Case{0, 1, 0, 0}, Case{1, 0, 1, 0},
                   Case{1, 1, 1, 0}}) {
        GameTestHost host(c.nMode, c.nColor);
        host.m_bNetGame = c.bNet;
        host.NewGame();
        EXPECT_EQ(host.Steps(), c.nSteps) << c.nMode << c.nColor << c.bNet;
        EXPECT_EQ(host.m_Board.m_nHistoryPos, c.nSteps - 1);
        EXPECT_EQ(host.m_Board.m_nMoveCount, 0);
        EXPECT_EQ(host.Lines(), 0);
    }
}

TEST(BoardSetup, LookupsAndSquareNames)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;
    EXPECT_EQ(b.GetFigureAt(3, 3), nullptr);
    EXPECT_EQ(b.GetFigureAt(-1, 3), nullptr);
    EXPECT_EQ(b.GetFigureAt(8, 0), nullptr);
    // List order runs row by row: row 0 holds indices 0 to 3, row 1 holds 4 to 7, row 2 at x = 0,
    // 2, 4, 6 holds 8 to 11, so (2, 2) is index 9.
    EXPECT_EQ(b.GetFigureAt(2, 2), b.m_arrFigures.GetAt(9));
    EXPECT_EQ(CBoard::IsOnBoard(0, 7), 1);
    EXPECT_EQ(CBoard::IsOnBoard(8, 0), 0);
    EXPECT_EQ(CBoard::IsOnBoard(0, -1), 0);
    // The letter comes from x and the number is y + 1, so (2, 3) is C4.
    EXPECT_STREQ(CBoard::GetSquareName(0, 0).c_str(), "A1");
    EXPECT_STREQ(CBoard::GetSquareName(7, 7).c_str(), "H8");
    EXPECT_STREQ(CBoard::GetSquareName(2, 3).c_str(), "C4");
}

TEST(BoardSetup, GridCornersSpanTheBoard)
{
    GameTestHost host;
    // A 9 by 9 grid of corners, one unit per square, runs from -4 to 4 at height 0.
    const Vec3& first = host.m_Board.m_gridVertices.At(0, 0);
    const Vec3& last = host.m_Board.m_gridVertices.At(8, 8);
    EXPECT_EQ(first.x, -4.0f);
    EXPECT_EQ(first.y, -4.0f);
    EXPECT_EQ(last.x, 4.0f);
    EXPECT_EQ(last.y, 4.0f);
    EXPECT_EQ(last.z, 0.0f);
}

TEST(BoardSetup, DeleteFigureKeepsACopyWithItsType)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;
    Figure* king = b.GetFigureAt(2, 2);
    // Making the man a king first shows the captured copy keeps the type it had at removal. Colour
    // 0 lands in m_arrDeletedWhite.
    king->m_nType = 2;
    b.DeleteFigure(king);
    ASSERT_EQ(b.m_arrDeletedWhite.GetCount(), 1);
    EXPECT_EQ(b.m_arrDeletedWhite.GetAt(0)->m_nType, 2);
    EXPECT_EQ(b.m_arrDeletedWhite.GetAt(0)->m_nColor, 0);
    EXPECT_EQ(b.m_arrFigures.GetCount(), 23);
    EXPECT_EQ(b.GetFigureAt(2, 2), nullptr);

    b.DeleteFigure(b.GetFigureAt(1, 7));
    EXPECT_EQ(b.m_arrDeletedBlack.GetCount(), 1);

    // A figure that is not in play is left alone.
    Figure stranger{1, 0, 4, 4};
    b.DeleteFigure(&stranger);
    EXPECT_EQ(b.m_arrFigures.GetCount(), 22);
    EXPECT_EQ(b.m_arrDeletedWhite.GetCount(), 1);

    // Emptying from the back removes the remaining 22; with the two earlier removals, all 24 end
    // up captured.
    while (b.m_arrFigures.GetCount() > 0)
        b.DeleteFigure(b.m_arrFigures.GetAt(b.m_arrFigures.GetCount() - 1));
    EXPECT_EQ(b.m_arrFigures.GetCount(), 0);
    EXPECT_EQ(b.m_arrDeletedWhite.GetCount() + b.m_arrDeletedBlack.GetCount(), 24);
}

TEST(BoardSetup, RecordMoveDropsTheLinesAfterThePositionShown)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;
    for (const char* t : {"a", "b", "c", "d", "e"})
        host.m_MoveTable.AddLine(t, 0, 0, 0, 0);
    // With 5 lines and a count of 3, lines from index 3 on are dropped and the move (2, 2) to (3,
    // 3) is appended as "C3 - D4", making the count 4.
    b.m_nMoveCount = 3;
    b.m_nLastMove[0] = 2;
    b.m_nLastMove[1] = 2;
    b.m_nLastMove[2] = 3;
    b.m_nLastMove[3] = 3;
    b.RecordMove();
    ASSERT_EQ(host.Lines(), 4);
    EXPECT_EQ(host.Line(2), "c");
    EXPECT_EQ(host.Line(3), "C3 - D4");
    const MoveListEntry* line = host.m_MoveTable.GetLine(3);
    EXPECT_EQ(line->fromX, 2);
    EXPECT_EQ(line->toY, 3);
    EXPECT_EQ(b.m_nMoveCount, 4);
}

TEST(BoardSetup, RecordMoveWithACountOutsideTheLinesStaysInBounds)
{
    GameTestHost host(1, 0);
    CBoard& b = host.m_Board;
    b.m_nLastMove[0] = 2;
    b.m_nLastMove[1] = 2;
    b.m_nLastMove[2] = 3;
    b.m_nLastMove[3] = 3;
    host.m_MoveTable.AddLine("a", 0, 0, 0, 0);
    host.m_MoveTable.AddLine("b", 0, 0, 0, 0);

    b.m_nMoveCount = 9;  // more than the lines: nothing is dropped
    b.RecordMove();
    EXPECT_EQ(host.Lines(), 3);
    EXPECT_EQ(b.m_nMoveCount, 3);

    b.m_nMoveCount = -4;  // below zero: counts as the start, and the call ends
    b.RecordMove();
    EXPECT_EQ(host.Lines(), 1);
    EXPECT_EQ(b.m_nMoveCount, 1);
}

// Picking: the line through the eye and the picture-plane point, cut with the board.
TEST(BoardSetup, PickSquareFollowsTheBoardMatrix)
{
    GameTestHost host;
    CBoard& b = host.m_Board;
    int x = -1, y = -1;
    for (int sy = 0; sy < 8; ++sy) {
        for (int sx = 0; sx < 8; ++sx) {
            // The point (0.3, 0.8) inside each square keeps clear of the square's diagonal, and
            // the eye sits above and to one side.
            const Vec3 p{float(sx - 4) + 0.3f, float(sy - 4) + 0.8f, 0.0f};
            ASSERT_TRUE(b.PickSquare(p, Vec3{p.x, p.y + 3.0f, 6.0f}, x, y));
            EXPECT_EQ(x, sx);
            EXPECT_EQ(y, sy);
        }
    }

    // The board turned half a turn (black's side): the world's +x, +y corner is square A1.
    MatrixSetRotation(host.m_mtBoard, 0.0, 0.0, M_PI);
    // With the half turn, world (3.6, 3.3) maps to board (-3.6, -3.3), the corner square (0, 0).
    ASSERT_TRUE(b.PickSquare(Vec3{3.6f, 3.3f, 0.5f}, Vec3{3.6f, 4.3f, 5.5f}, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(b.PickSquare(Vec3{-2.2f, 1.4f, 0.0f}, Vec3{-2.2f, 1.4f, 8.0f}, x, y));

    // A point exactly on the diagonal between a square's two triangles lies on both
    // triangles' edge and counts as outside.
    EXPECT_FALSE(b.PickSquare(Vec3{-2.5f, -2.5f, 0.0f}, Vec3{-2.5f, -2.5f, 8.0f}, x, y));
    // The failed pick leaves x and y unchanged. They still hold 6 and 2 from the previous pick,
    // where (-2.2, 1.4) turned to (2.2, -1.4) gives floor(6.2) = 6 and floor(2.6) = 2.
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 2);

    // Off the board, and a line parallel to the board, pick nothing.
    EXPECT_FALSE(b.PickSquare(Vec3{6.0f, 0.5f, 0.0f}, Vec3{6.0f, 0.5f, 4.0f}, x, y));
    // Both points have z = 1, so the line never meets the board plane.
    EXPECT_FALSE(b.PickSquare(Vec3{0.5f, 0.5f, 1.0f}, Vec3{0.5f, 3.5f, 1.0f}, x, y));
}

}  // namespace
