// Evaluation, the plain search that defines the computer's move, and the fast search that
// must choose the same move with the same score.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/ComputerMove.h"
#include "engine/Evaluate.h"
#include "engine/FastBoard.h"
#include "engine/FastSearch.h"
#include "engine/PositionText.h"
#include "engine/ReferenceSearch.h"

using namespace engine;
using namespace enginetest;

namespace {

// Positions from every stage of a game, each with at least two legal moves.
const char* const kPositions[] = {
    "bbbbbbbbbbbb........wwwwwwwwwwww w",  // the opening
    "bbbbbbbbbbbb.....w..www.wwwwwwww b",  // after C3-D4
    "bbbb..bbb..wb....w.bw.w..ww.wwww w",
    "b.bbbbbb...bwbb.......wwww..wwww w",
    "bbbb.bbbb.b.b.b....w.w.ww.w.ww.w w",
    "b..b..wbb....bb....ww...ww..wwww w",
    "bb.bb..bb.....w.........w.wbww.w w",
    "...bb..b...b.......w.......w.w.. w",
    "...B....b.b..........w.w....W.W. w",
    "........bbbb.....W..www......... b",
    "B...bbB..............W....W..... w",
    "...B................W........WW. w",
    "..BB...b................w....WW. b",
    "BBB........B...........W....W.W. w",
    "BBBB........................WWWW w",
};

// Fixture with one rules context per test; Load replaces its board and side, and both searches
// read whatever position was loaded last.
class Search : public ::testing::Test
{
protected:
    void SetUp() override { ctx = NewContext(); }

    void Load(const std::string& text)
    {
        int side = 0;
        ASSERT_TRUE(ParsePosition(text, ctx->board, side)) << text;
        ctx->side = side;
        // Empties the context's move stack so that records left by an earlier generation or search
        // do not carry over into the new position.
        ctx->stack.top = 0;
    }

    // The fast search's choice for the loaded position.
    FastSearchResult Fast(int depth, int threads, const std::atomic<bool>* stop = nullptr)
    {
        // The fast search takes these records as its root moves, so its result index points into
        // this same list.
        const auto moves = LegalMoves(*ctx);
        FastSearchOptions o;
        o.threads = threads;
        o.stop = stop;
        o.parallelFrom = 0;  // threads on every iteration, however short
        return FastSearchRoot(ctx->board, ctx->side, depth, moves.data(), static_cast<int>(moves.size()), o);
    }

    RootChoice Reference(int depth)
    {
        ReferenceSearch search(*ctx);
        return search.SearchRoot(depth);
    }

    // Compares both searches on the loaded position; returns false after a mismatch.
    void ExpectSameChoice(const std::string& text, int depth, int threads)
    {
        Load(text);
        const auto moves = LegalMoves(*ctx);
        const FastSearchResult fast = Fast(depth, threads);
        const RootChoice ref = Reference(depth);
        // Either both searches find a move or neither does; a fast index of -1 stands for no move.
        ASSERT_EQ(fast.index >= 0, ref.found) << text;
        if (!ref.found)
            return;
        // A searched reference result needs a complete fast search; when the reference took its
        // move without searching, an incomplete fast result is accepted.
        ASSERT_TRUE(fast.complete || !ref.searched);
        ASSERT_FALSE(fast.overflow);
        EXPECT_EQ(MoveText(moves[fast.index]), MoveText(ref.move))
            << text << " depth " << depth << " threads " << threads;
        // Equal records may stand side by side; the first of them is the one chosen.
        for (int i = 0; i < fast.index; ++i)
            EXPECT_NE(MoveText(moves[i]), MoveText(ref.move)) << text;
        EXPECT_EQ(fast.searched, ref.searched);
        // A choice made without searching is not compared by score.
        if (ref.searched) {
            EXPECT_EQ(fast.score, ref.score) << text << " depth " << depth << " threads " << threads;
        }
    }

    std::unique_ptr<RulesContext> ctx;
};

TEST_F(Search, Evaluation)
{
    Load(kOpeningPosition);
    // The opening position is symmetric, so it scores zero from either side.
    EXPECT_EQ(Evaluate(ctx->board, kSideWhite), 0);
    EXPECT_EQ(Evaluate(ctx->board, kSideBlack), 0);

    // A lone white king on cell 5, square B8.
    ClearBoard(ctx->board);
    ctx->board.cells[5] = kWhiteKing;
    EXPECT_EQ(Evaluate(ctx->board, kSideWhite), 320);
    // Scores are from the given side's view, so black sees the same lone king with the opposite
    // sign.
    EXPECT_EQ(Evaluate(ctx->board, kSideBlack), -320);
    EXPECT_EQ(EvaluateFast(FastPosFromBoard(ctx->board), 0), 320);

    // Black sees the same tables from its own side.
    SetPosition(*ctx, "wC3 WB2", 'w');
    const int white = Evaluate(ctx->board, kSideWhite);
    // F6 and G7 are C3 and B2 turned half round, so black's position mirrors white's and must
    // score the same for black.
    SetPosition(*ctx, "bF6 BG7", 'b');
    EXPECT_EQ(Evaluate(ctx->board, kSideBlack), white);
    // A man counts 100 and a king 300, each plus its table bonus for the square it stands on.
    EXPECT_EQ(white, 100 + kManBonus[Cell("C3")] + 300 + kKingBonus[Cell("B2")]);
}

TEST_F(Search, SingleLegalMoveIsTakenWithoutSearching)
{
    FigureList f("bA7 wB6 wD4 wF4 wH8");
    for (SearchKind kind : {SearchKind::Reference, SearchKind::Fast}) {
        // Depth -1 and larger depths alike must return the single move with no nodes visited.
        for (int depth : {-1, 4, 9}) {
            ComputerMoveOptions o;
            o.kind = kind;
            o.threads = 8;
            const ComputerMoveResult r = ComputeComputerMove(*ctx, f.list, 1, depth, o);
            ASSERT_TRUE(r.found);
            EXPECT_FALSE(r.searched);
            EXPECT_EQ(r.nodes, 0u);
            EXPECT_EQ(r.mover, f.On("A7"));
            // The only legal move is a chain that takes three of the four white men.
            EXPECT_EQ(r.capturedCount, 3);
        }
    }
}

TEST_F(Search, RootKeepsTheFirstOfEquallyGoodMoves)
{
    // Each root move's own score, searched alone; the choice is the first best one.
    int ties = 0;
    for (const char* text : {kPositions[0], kPositions[7], kPositions[11]}) {
        for (int depth : {1, 2, 3, 4}) {
            Load(text);
            const auto moves = LegalMoves(*ctx);
            ReferenceSearch search(*ctx);
            std::vector<int> scores;
            for (const MoveRecord& m : moves) {
                // Each root move is searched from an empty stack, as SearchRoot would search it.
                ctx->stack.top = 0;
                MakeMove(ctx->board, ctx->side, m);
                // Negated because the child search scores the position for the opponent, who moves
                // next.
                scores.push_back(-search.Search(depth - 1, 1));
                UnmakeMove(ctx->board, ctx->side, m);
            }
            const int best = *std::max_element(scores.begin(), scores.end());
            const int first = static_cast<int>(std::find(scores.begin(), scores.end(), best) - scores.begin());
            // Counts the extra moves that share the best score; scores {5, 8, 8, 3} give best 8,
            // first index 1 and one more tie.
            ties += static_cast<int>(std::count(scores.begin(), scores.end(), best)) - 1;

            const RootChoice choice = search.SearchRoot(depth);
            EXPECT_EQ(MoveText(choice.move), MoveText(moves[first])) << text << " depth " << depth;
            EXPECT_EQ(choice.score, best);
            const FastSearchResult fast = Fast(depth, 4);
            EXPECT_EQ(fast.index, first) << text << " depth " << depth;
            EXPECT_EQ(fast.score, best);
        }
    }
    EXPECT_GT(ties, 0);  // some of these positions have several best moves
}

TEST_F(Search, PrincipalLineIsPlayable)
{
    Load(kPositions[2]);
    ReferenceSearch search(*ctx);
    const RootChoice choice = search.SearchRoot(4);
    ASSERT_TRUE(choice.searched);
    const PvTable& pv = search.Pv();
    EXPECT_EQ(MoveText(pv.e[0][0]), MoveText(choice.move));
    int length = 0;
    // A record with nFrom 0 ends the line; each move must be legal in the position reached so far
    // and is then made, so the board walks along the line.
    for (; length < kMaxPly && pv.e[0][length].nFrom != 0; ++length) {
        const MoveRecord& m = pv.e[0][length];
        bool legal = false;
        for (const MoveRecord& l : LegalMoves(*ctx))
            legal = legal || MoveText(l) == MoveText(m);
        ASSERT_TRUE(legal) << "ply " << length << " " << MoveText(m);
        MakeMove(ctx->board, ctx->side, m);
    }
    // The line must reach at least the four plies that were searched.
    EXPECT_GE(length, 4);
}

TEST_F(Search, MoveThatLeavesTheOpponentWithoutMovesWins)
{
    // The white king closes G1, black's only square.
    for (int depth : {2, 3, 5}) {
        SetPosition(*ctx, "WE3 bH2 wA1", 'w');
        const auto moves = LegalMoves(*ctx);
        const RootChoice ref = Reference(depth);
        EXPECT_EQ(MoveText(ref.move), "E3-G1");
        // The same winning score is expected at each depth tried, so searching deeper does not
        // change it.
        EXPECT_EQ(ref.score, kScoreBound - 1);
        const FastSearchResult fast = Fast(depth, 2);
        EXPECT_EQ(MoveText(moves[fast.index]), "E3-G1");
        EXPECT_EQ(fast.score, kScoreBound - 1);
    }
}

TEST_F(Search, LowestLevelStillSearchesEveryRootMove)
{
    for (const char* text : kPositions) {
        // Depth -1 is the lowest level and must agree with the reference just as depth 1 does.
        ExpectSameChoice(text, -1, 1);
        ExpectSameChoice(text, 1, 1);
    }
}

TEST_F(Search, FastMatchesReferenceOnTheTable)
{
    // Sanitized builds run slower, so they stop one ply short.
    const int deepest = kSanitized ? 5 : 6;
    for (const char* text : kPositions) {
        for (int depth = 2; depth <= deepest; ++depth) {
            if (!kSanitized && depth == 6 && std::string(text).find('B') != std::string::npos)
                continue;  // kings make the plain search too slow here
            // Odd depths use eight threads and even ones a single thread, so depths 3 and 5
            // exercise the threaded path.
            ExpectSameChoice(text, depth, depth % 2 ? 8 : 1);
        }
    }
}

TEST_F(Search, FastMatchesReferenceOnRandomPositions)
{
    const int count = kSanitized ? 200 : 400;
    for (int i = 0; i < count; ++i) {
        // Seeds from 7000 give the same positions on every run; the third argument cycles through
        // 0, 25, 50 and 75.
        const std::string text = RandomPosition(7000 + i, 8, (i % 4) * 25);
        const int depth = 1 + i % 5;
        ExpectSameChoice(text, depth, 1 + i % 8);
        // An ASSERT inside ExpectSameChoice only leaves that helper, so the loop checks for a
        // fatal failure here and stops at the first bad position.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(Search, ThreadsDoNotChangeTheChoice)
{
    const int depth = kSanitized ? 7 : 8;
    for (const char* text : {kPositions[3], kPositions[10], kPositions[14]}) {
        Load(text);
        const FastSearchResult one = Fast(depth, 1);
        for (int threads : {2, 8}) {
            // Two and eight threads must give the same index and score as one thread.
            const FastSearchResult many = Fast(depth, threads);
            EXPECT_EQ(many.index, one.index) << text;
            EXPECT_EQ(many.score, one.score) << text;
        }
    }
}

TEST_F(Search, OnlyDeeperSearchesStartThreads)
{
    Load(kPositions[3]);
    const auto moves = LegalMoves(*ctx);
    // Unlike Fast, this leaves parallelFrom at its default, so the search decides for itself when
    // to use threads.
    const auto run = [&](int depth, bool iterativeDeepening) {
        FastSearchOptions o;
        o.threads = 8;
        o.iterativeDeepening = iterativeDeepening;
        return FastSearchRoot(ctx->board, ctx->side, depth, moves.data(), static_cast<int>(moves.size()), o);
    };
    for (int depth : {-1, 0, 1}) {
        for (bool iterativeDeepening : {true, false}) {
            const FastSearchResult r = run(depth, iterativeDeepening);
            EXPECT_TRUE(r.complete) << depth;
            EXPECT_EQ(r.threadsUsed, 1) << "depth " << depth << (iterativeDeepening ? "" : " in one iteration");
        }
    }
    // A deeper search in one iteration shares its root moves out at once.
    EXPECT_EQ(run(3, false).threadsUsed, 8);
}

TEST_F(Search, StopBeforeAnyMoveIsSearchedGivesTheFirstLegalMove)
{
    Load(kPositions[4]);
    // The flag is already set before the search starts, so no root move gets searched.
    std::atomic<bool> stop{true};
    const FastSearchResult r = Fast(9, 4, &stop);
    EXPECT_EQ(r.index, 0);
    EXPECT_FALSE(r.complete);
}

TEST_F(Search, StopDuringASearchGivesALegalMove)
{
    Load(kPositions[14]);
    const auto moves = LegalMoves(*ctx);
    std::atomic<bool> stop{false};
    // After 100 ms the stopper sets the flag; depth 60 is chosen so that the test expects the
    // search to be still running by then.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    const FastSearchResult r = Fast(60, 8, &stop);
    // Joined before any ASSERT can return, since destroying a joinable std::thread calls
    // std::terminate.
    stopper.join();
    EXPECT_FALSE(r.complete);
    ASSERT_GE(r.index, 0);
    EXPECT_LT(r.index, static_cast<int>(moves.size()));
}

}  // namespace
