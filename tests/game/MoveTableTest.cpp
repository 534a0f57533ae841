#include <gtest/gtest.h>

#include "game/CBoard.h"
#include "game/CMoveTable.h"

namespace {

struct MoveTableFixture : ::testing::Test
{
    CBoard board;
    CMoveTable table;

    void SetUp() override { table.Init(nullptr, &board); }

    void AddLines(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            table.AddLine(t, 0, 0, 0, 0);
    }

    std::vector<std::tuple<int, int, std::string, int>> Rows()
    {
        CArr<MoveTableRow> rows;
        table.BuildRows(rows);
        std::vector<std::tuple<int, int, std::string, int>> out;
        for (int i = 0; i < rows.GetSize(); ++i)
            out.emplace_back(rows[i].nLine, rows[i].nRow, rows[i].text.c_str(), rows[i].bCurrent);
        return out;
    }

    // Arrows as the drawing would store them: two small triangles in the plane z = 0.
    void PlaceArrows()
    {
        table.m_ptUp[0] = {0, 0, 0};
        table.m_ptUp[1] = {1, 2, 0};
        table.m_ptUp[2] = {2, 0, 0};
        table.m_ptDown[0] = {0, 10, 0};
        table.m_ptDown[1] = {1, 8, 0};
        table.m_ptDown[2] = {2, 10, 0};
    }
};

using Row = std::tuple<int, int, std::string, int>;

TEST_F(MoveTableFixture, RowsPairTwoMovesAndMarkTheCurrentLine)
{
    AddLines({"C3 - D4", "F6 - E5", "D4 - F6"});
    board.m_nMoveCount = 3;
    EXPECT_EQ(Rows(), (std::vector<Row>{{0, 0, "1. C3 - D4", 0},
                                        {1, 0, "1. C3 - D4 : F6 - E5", 0},
                                        {2, 1, "2. D4 - F6", 1}}));

    // After an undo between two players, the first line is current and drawn first.
    board.m_nMoveCount = 1;
    auto rows = Rows();
    EXPECT_EQ(std::get<3>(rows[0]), 1);
    EXPECT_EQ(std::get<3>(rows[1]), 0);
}

TEST_F(MoveTableFixture, RowsFromAnOddFirstLineHaveAnEmptyFirstHalf)
{
    AddLines({"A", "B", "C", "D", "E", "F", "G", "H"});
    table.m_nFirst = 7;
    EXPECT_EQ(Rows(), (std::vector<Row>{{7, 0, " : H", 0}}));
    table.m_nFirst = 8;
    EXPECT_TRUE(Rows().empty());

    // Paged back up to an odd first line: the first row holds that line alone, every row
    // after it one whole move.
    AddLines({"I"});
    board.m_nMoveCount = 4;
    table.m_nFirst = 1;
    EXPECT_EQ(Rows(), (std::vector<Row>{{1, 0, " : B", 0},
                                        {2, 1, "2. C", 0},
                                        {3, 1, "2. C : D", 1},
                                        {4, 2, "3. E", 0},
                                        {5, 2, "3. E : F", 0},
                                        {6, 3, "4. G", 0},
                                        {7, 3, "4. G : H", 0},
                                        {8, 4, "5. I", 0}}));
}

// Texts drawn in one row go over each other; they must read as one move: at most an even
// line and the odd line after it, the later text starting with the earlier one.
TEST_F(MoveTableFixture, NoRowShowsTwoMovesFromAnyFirstLine)
{
    for (int nLines = 0; nLines <= 9; ++nLines) {
        table.RemoveAll();
        for (int i = 0; i < nLines; ++i) {
            std::string line = "L";
            line += std::to_string(i);
            table.AddLine(line.c_str(), 0, 0, 0, 0);
        }
        for (int nFirst = 0; nFirst <= nLines; ++nFirst) {
            SCOPED_TRACE(std::to_string(nLines) + " lines from " + std::to_string(nFirst));
            table.m_nFirst = nFirst;
            const auto rows = Rows();
            ASSERT_EQ(rows.size(), static_cast<size_t>(nLines - nFirst));
            for (size_t k = 0; k < rows.size(); ++k) {
                const auto& [nLine, nRow, text, bCurrent] = rows[k];
                EXPECT_EQ(nLine, nFirst + static_cast<int>(k));
                if (k == 0) {
                    EXPECT_EQ(nRow, 0);
                    continue;
                }
                const auto& [nPrevLine, nPrevRow, prevText, bPrevCurrent] = rows[k - 1];
                if (nLine % 2 == 0) {
                    EXPECT_EQ(nRow, nPrevRow + 1) << text;
                } else {
                    EXPECT_EQ(nRow, nPrevRow) << text;
                    EXPECT_EQ(text, prevText + " : L" + std::to_string(nLine));
                }
            }
        }
    }
}

TEST_F(MoveTableFixture, OverflowWhenTheRowsDoNotFit)
{
    // A view 500 pixels high holds (500 - 70) / 20 = 21 rows.
    for (int i = 0; i < 41; ++i)
        table.AddLine("x", 0, 0, 0, 0);
    EXPECT_FALSE(table.IsOverflow(500));
    table.AddLine("x", 0, 0, 0, 0);
    EXPECT_TRUE(table.IsOverflow(500));
    table.RemoveAll();
    EXPECT_FALSE(table.IsOverflow(768));
}

TEST_F(MoveTableFixture, ArrowsPageTwoLinesAndStayInTheList)
{
    PlaceArrows();
    const Vec3 up{1, 0.5f, 0};
    const Vec3 down{1, 9.5f, 0};
    const Vec3 elsewhere{5, 5, 0};

    // Paging down with an empty list stays at 0.
    EXPECT_EQ(table.OnClick(down), 1);
    EXPECT_EQ(table.m_nFirst, 0);

    AddLines({"A", "B", "C", "D", "E", "F", "G", "H"});
    table.m_nFirst = 6;
    EXPECT_EQ(table.OnClick(down), 1);
    EXPECT_EQ(table.m_nFirst, 7);  // clamped to the last line
    EXPECT_EQ(table.OnClick(up), 1);
    EXPECT_EQ(table.m_nFirst, 5);
    table.m_nFirst = 1;
    EXPECT_EQ(table.OnClick(up), 1);
    EXPECT_EQ(table.m_nFirst, 0);

    EXPECT_EQ(table.OnClick(elsewhere), 0);
    EXPECT_EQ(table.m_nFirst, 0);
}

TEST_F(MoveTableFixture, ArrowsNeverDrawnTakeNoClick)
{
    AddLines({"A", "B"});
    EXPECT_EQ(table.OnClick(Vec3{0, 0, 0}), 0);
    EXPECT_EQ(table.m_nFirst, 0);
}

}  // namespace
