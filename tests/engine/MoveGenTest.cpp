// The board model and move generation: the rules, the generation order, making and
// taking back moves, and the bit-set generator used by the fast search.
#include <gtest/gtest.h>

#include <set>

#include "EngineTestSupport.h"
#include "engine/Evaluate.h"
#include "engine/FastBoard.h"
#include "engine/Perft.h"
#include "engine/PositionText.h"

using namespace engine;
using namespace enginetest;
using Texts = std::vector<std::string>;

namespace {

class MoveGen : public ::testing::Test
{
protected:
    void SetUp() override { ctx = NewContext(); }

    // Makes and takes back every legal move; the board and side come back unchanged.
    void ExpectEveryMoveUndoes()
    {
        // The whole board is copied before the loop, so each make and unmake pair is checked cell
        // by cell against the starting position.
        const EngineBoard before = ctx->board;
        const int side = ctx->side;
        // LegalMoves returns copies, so changing the board cannot disturb the records being
        // iterated.
        for (const MoveRecord& m : LegalMoves(*ctx)) {
            MakeMove(ctx->board, ctx->side, m);
            EXPECT_NE(ctx->side, side);
            UnmakeMove(ctx->board, ctx->side, m);
            EXPECT_EQ(ctx->side, side);
            for (int c = 0; c < kCellCount; ++c)
                ASSERT_EQ(ctx->board.cells[c], before.cells[c]) << MoveText(m) << " cell " << c;
        }
    }

    std::unique_ptr<RulesContext> ctx;
};

TEST_F(MoveGen, CellTablesMatchSquares)
{
    // Fixed anchors: B8 is cell 5, A7 is cell 9, A1 is cell 36 and G1 is cell 39.
    EXPECT_EQ(XYToCell(1, 7), 5);
    EXPECT_EQ(XYToCell(0, 6), 9);
    EXPECT_EQ(XYToCell(0, 0), 36);
    EXPECT_EQ(XYToCell(6, 0), 39);
    // Each of the 32 playing ranks maps to a cell and back, and every one is a square with x + y
    // even.
    for (int r = 0; r < 32; ++r) {
        int x = -9;
        int y = -9;
        CellToXY(kCellOfRank[r], x, y);
        EXPECT_EQ(XYToCell(x, y), kCellOfRank[r]);
        EXPECT_EQ((x + y) % 2, 0);
    }
    // Each direction from a playing cell is the diagonal neighbour or off the board.
    for (int r = 0; r < 32; ++r) {
        const int c = kCellOfRank[r];
        const int x = kXOfRank[r];
        const int y = kYOfRank[r];
        // Direction k of kDirections is taken to be (dx[k], dy[k]): up-right, up-left, down-left
        // and down-right in x and y.
        const int dx[4] = {1, -1, -1, 1};
        const int dy[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k];
            const int ny = y + dy[k];
            const bool onBoard = nx >= 0 && nx < 8 && ny >= 0 && ny < 8;
            // A step off the edge must land on a non-playing cell, never wrap round to another
            // square.
            EXPECT_EQ(IsPlayingCell(c + kDirections[k]), onBoard) << c << " dir " << kDirections[k];
            if (onBoard) {
                EXPECT_EQ(c + kDirections[k], XYToCell(nx, ny));
            }
        }
    }
}

TEST_F(MoveGen, OpeningMovesInGenerationOrder)
{
    int side = 0;
    ASSERT_TRUE(ParsePosition(kOpeningPosition, ctx->board, side));
    ctx->side = side;
    // Men are taken from left to right, and each tries its right step before its left, so C3-D4
    // comes before C3-B4.
    EXPECT_EQ(LegalMoveTexts(*ctx),
              (Texts{"A3-B4", "C3-D4", "C3-B4", "E3-F4", "E3-D4", "G3-H4", "G3-F4"}));
}

TEST_F(MoveGen, PerftFromTheOpening)
{
    // Move counts from the opening for depths 1 to 7; both generators must reproduce each one.
    const uint64_t expected[] = {7, 49, 302, 1469, 7482, 37986, 190146};
    const int depths = 7;
    int side = 0;
    ASSERT_TRUE(ParsePosition(kOpeningPosition, ctx->board, side));
    ctx->side = side;
    FastPerft fast;
    for (int d = 1; d <= depths; ++d) {
        EXPECT_EQ(PerftReference(*ctx, d), expected[d - 1]) << "depth " << d;
        EXPECT_EQ(fast.Run(FastPosFromBoard(ctx->board), 0, d), expected[d - 1]) << "depth " << d;
    }
    // After the reference perft the stack is back at 0 without overflow, so every level popped
    // what it pushed.
    EXPECT_EQ(ctx->stack.top, 0);
    EXPECT_FALSE(ctx->stack.overflow);
}

TEST_F(MoveGen, ManCapturesBackwards)
{
    SetPosition(*ctx, "wD4 bC3 bH8", 'w');
    // A man may capture backwards: D4 takes C3 and lands on B2.
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"D4-B2 x C3"}));
}

TEST_F(MoveGen, CaptureIsCompulsoryForTheWholeSide)
{
    SetPosition(*ctx, "wA3 wC3 bD4 bH8", 'w');
    // A3's step is dropped because C3 can capture.
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"C3-E5 x D4"}));
}

TEST_F(MoveGen, ManCrownedDuringACaptureGoesOnAsAKing)
{
    // B6 takes C7 onto D8, is crowned and takes F6 along the other diagonal, landing on
    // either free square behind it.
    SetPosition(*ctx, "wB6 bC7 bF6", 'w');
    const auto moves = LegalMoves(*ctx);
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"B6-G5 x C7 F6 K", "B6-H4 x C7 F6 K"}));
    // Both records carry bPromote even though they end on rows 5 and 4, because the crowning
    // happened on D8.
    for (const MoveRecord& m : moves)
        EXPECT_EQ(m.bPromote, 1);
}

TEST_F(MoveGen, CrowningCaptureWithNothingMoreEndsOnTheFarRow)
{
    SetPosition(*ctx, "wF6 bG7 bA5", 'w');
    // As a king on H8 there is nothing more to take, so the move ends there crowned. A5 is out of
    // reach.
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"F6-H8 x G7 K"}));
}

TEST_F(MoveGen, BackwardCaptureOntoRowOneKeepsAMan)
{
    SetPosition(*ctx, "wC3 bB2 bH8", 'w');
    const auto moves = LegalMoves(*ctx);
    ASSERT_EQ(moves.size(), 1u);
    // A1 lies on white's own back row, so no crowning happens.
    EXPECT_EQ(MoveText(moves[0]), "C3-A1 x B2");
    EXPECT_EQ(moves[0].bPromote, 0);
}

TEST_F(MoveGen, KingMayStopOnAnyFreeSquareBehindItsLastCapture)
{
    SetPosition(*ctx, "WA1 bC3 wG7", 'w');
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"A1-D4 x C3", "A1-E5 x C3", "A1-F6 x C3"}));
}

TEST_F(MoveGen, KingThatCanGoOnCapturingMustDoSo)
{
    // Turning on E5, the second of three landing squares, takes D6: no record ends on
    // D4, E5 or F6.
    SetPosition(*ctx, "WA1 bC3 bD6 wG7", 'w');
    // Only the continuing line remains, landing on C7 or B8 beyond D6.
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"A1-C7 x C3 D6", "A1-B8 x C3 D6"}));
}

TEST_F(MoveGen, KingCannotTakeTwoAdjacentFigures)
{
    SetPosition(*ctx, "WA1 bC3 bD4", 'w');
    // C3 and D4 stand next to each other with no free square between them, so only the step to B2
    // is left.
    EXPECT_EQ(LegalMoveTexts(*ctx), (Texts{"A1-B2"}));
}

TEST_F(MoveGen, KingCapturesAroundAndEndsOnItsStartSquare)
{
    // C3 takes D4, F4, F2 and D2 round a square and comes back over its own start; the
    // figures it took stay in its way until the move is complete.
    SetPosition(*ctx, "WC3 bD4 bF4 bF2 bD2", 'w');
    const auto moves = LegalMoves(*ctx);
    ASSERT_FALSE(moves.empty());
    bool endsOnStart = false;
    for (const MoveRecord& m : moves) {
        const int n = CaptureCount(m);
        // A set as large as n means no figure is listed twice in one record.
        std::set<int> taken(m.nCaptured, m.nCaptured + n);
        EXPECT_EQ(taken.size(), static_cast<size_t>(n)) << MoveText(m);
        EXPECT_EQ(n, 4) << MoveText(m);
        // nTo equal to nFrom marks the round trip.
        endsOnStart = endsOnStart || (m.nTo == m.nFrom);
    }
    EXPECT_TRUE(endsOnStart);
    ExpectEveryMoveUndoes();
}

TEST_F(MoveGen, MakeAndUnmakeRestoreTheBoard)
{
    for (const char* figures : {"wB6 bC7 bF6", "WC3 bD4 bF4 bF2 bD2", "wC7 bH2", "BB8 bC7 wD2 WA1 wF2"}) {
        for (char side : {'w', 'b'}) {
            SetPosition(*ctx, figures, side);
            ExpectEveryMoveUndoes();
        }
    }
    // Taking back a crowning move restores a man.
    SetPosition(*ctx, "wC7 bH2", 'w');
    const auto moves = LegalMoves(*ctx);
    // C7 steps to B8 or D8, and both crown.
    ASSERT_EQ(moves.size(), 2u);
    MakeMove(ctx->board, ctx->side, moves[0]);
    EXPECT_EQ(ctx->board.cells[moves[0].nTo], kWhiteKing);
    UnmakeMove(ctx->board, ctx->side, moves[0]);
    // The start square is checked because the unmake moved the figure back from nTo.
    EXPECT_EQ(ctx->board.cells[Cell("C7")], kWhiteMan);
}

TEST_F(MoveGen, RecordWithTwelveCapturesIsTakenBackCompletely)
{
    // Twelve black figures, kings and men, taken by one white king.
    const char* black[12] = {"B2", "D2", "F2", "C3", "E3", "B4", "D4", "F4", "C5", "E5", "D6", "F6"};
    ClearBoard(ctx->board);
    MoveRecord m{};
    m.nFrom = Cell("A1");
    m.nTo = Cell("H8");
    for (int k = 0; k < 12; ++k) {
        // Every third capture is a king, so the restore has to bring back each square's own kind,
        // not one kind for all.
        const int code = (k % 3 == 0) ? kBlackKing : kBlackMan;
        ctx->board.cells[Cell(black[k])] = code;
        m.nCaptured[k] = Cell(black[k]);
        m.nSaved[k] = code;
    }
    // The record is built by hand; no real capture path is needed, only all twelve slots filled.
    ctx->board.cells[m.nFrom] = kWhiteKing;
    ctx->side = kSideWhite;
    const EngineBoard before = ctx->board;
    MakeMove(ctx->board, ctx->side, m);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(ctx->board.cells[m.nCaptured[k]], kEmpty);
    EXPECT_EQ(ctx->board.cells[m.nTo], kWhiteKing);
    UnmakeMove(ctx->board, ctx->side, m);
    for (int c = 0; c < kCellCount; ++c)
        EXPECT_EQ(ctx->board.cells[c], before.cells[c]);
}

TEST_F(MoveGen, LongCaptureSequences)
{
    // A king that can take ten figures in one move.
    int side = 0;
    ASSERT_TRUE(ParsePosition(".....b.b.bb...b.bbbW...bbb....b. w", ctx->board, side));
    ctx->side = side;
    int most = 0;
    for (const MoveRecord& m : LegalMoves(*ctx))
        most = std::max(most, CaptureCount(m));
    // The best move here takes ten figures. Each of these long records must then be taken back
    // completely.
    EXPECT_EQ(most, 10);
    ExpectEveryMoveUndoes();
}

TEST_F(MoveGen, FullStackDropsRecordsInsteadOfOverrunning)
{
    int side = 0;
    ASSERT_TRUE(ParsePosition(kOpeningPosition, ctx->board, side));
    ctx->side = side;
    // Two slots are left, while the opening has seven moves. Generation fills the stack to
    // kCapacity, sets overflow and drops the rest.
    ctx->stack.top = MoveStack::kCapacity - 2;
    GenerateLegalMoves(*ctx);
    EXPECT_EQ(ctx->stack.top, MoveStack::kCapacity);
    EXPECT_TRUE(ctx->stack.overflow);

    const FastPos p = FastPosFromBoard(ctx->board);
    FastMove out[3];
    bool overflow = false;
    // With room for 3 of the 7 moves, the bit-set generator writes 3 and also reports overflow.
    EXPECT_EQ(GenerateFastMoves(p, 0, out, 3, &overflow), 3);
    EXPECT_TRUE(overflow);
}

// The bit-set generator yields the very records of the cell-based one, in the same order,
// and making them gives the same positions and evaluations.
TEST_F(MoveGen, FastGeneratorMatchesOnRandomPositions)
{
    // Fewer positions are tried under AddressSanitizer, which slows each one down.
    const int count = kSanitized ? 10000 : 30000;
    std::vector<FastMove> fast(4096);
    for (int i = 0; i < count; ++i) {
        // Seeds run from 1000 upward with up to 12 figures a side, and the king chance cycles
        // through 0, 20, 40, 60 and 80 percent.
        const std::string text = RandomPosition(1000 + i, 12, (i % 5) * 20);
        int side = 0;
        ASSERT_TRUE(ParsePosition(text, ctx->board, side));
        ctx->side = side;
        // The bit-set functions take colour 0 for white and 1 for black, not the side constants.
        const int colour = side == kSideWhite ? 0 : 1;
        const auto moves = LegalMoves(*ctx);
        const FastPos p = FastPosFromBoard(ctx->board);
        bool overflow = false;
        const int n = GenerateFastMoves(p, colour, fast.data(), static_cast<int>(fast.size()), &overflow);
        ASSERT_EQ(n, static_cast<int>(moves.size())) << text;
        ASSERT_FALSE(overflow);
        // A nonzero first captured cell in the first record is taken as a capture position.
        const bool captures = n > 0 && moves[0].nCaptured[0] != 0;
        ASSERT_EQ(HasCapture(p, colour), captures) << text;
        ASSERT_EQ(EvaluateFast(p, colour), Evaluate(ctx->board, ctx->side)) << text;
        for (int k = 0; k < n; ++k) {
            const FastMove want = FastMoveFromRecord(p, moves[k]);
            const FastMove& got = fast[k];
            ASSERT_TRUE(want.ownXor == got.ownXor && want.oppXor == got.oppXor && want.kingXor == got.kingXor &&
                        want.promote == got.promote && want.captures == got.captures)
                << text << " move " << k << " " << MoveText(moves[k]);
            FastPos q = p;
            // ApplyMove is used twice: first to match the board that MakeMove produces, then again
            // to get back to p. The second use checks that the XOR masks undo themselves.
            ApplyMove(q, colour, got);
            MakeMove(ctx->board, ctx->side, moves[k]);
            const FastPos made = FastPosFromBoard(ctx->board);
            UnmakeMove(ctx->board, ctx->side, moves[k]);
            ASSERT_TRUE(made.figures[0] == q.figures[0] && made.figures[1] == q.figures[1] && made.kings == q.kings)
                << text << " move " << k;
            ApplyMove(q, colour, got);
            ASSERT_TRUE(p.figures[0] == q.figures[0] && p.figures[1] == q.figures[1] && p.kings == q.kings);
        }
    }
}

TEST_F(MoveGen, FastPerftMatchesReference)
{
    // The fourth text is the ten-capture position from LongCaptureSequences.
    const char* positions[] = {
        "bbbb..bbb..wb....w.bw.w..ww.wwww w",
        "...B....b.b..........w.w....W.W. w",
        "BBB........B...........W....W.W. w",
        ".....b.b.bb...b.bbbW...bbb....b. w",
    };
    // The depth is one less under AddressSanitizer.
    const int depth = kSanitized ? 4 : 5;
    FastPerft fast;
    for (const char* text : positions) {
        int side = 0;
        ASSERT_TRUE(ParsePosition(text, ctx->board, side));
        ctx->side = side;
        // Each bit-set count must equal the reference count from the same start and side.
        EXPECT_EQ(fast.Run(FastPosFromBoard(ctx->board), side == kSideWhite ? 0 : 1, depth),
                  PerftReference(*ctx, depth))
            << text;
    }
}

}  // namespace
