// engine-bench: measures the rules library on a fixed list of positions.
//
//   engine-bench [--threads N] [--ref-nodes N] [--max-depth D] [--repeat R] [--no-reference]
//
// 1. Perft: every record the generator produces, one per capture sequence and per landing
//    square, is made and taken back; leaves and leaves per second, one thread.
// 2. The computer's move at depths 1 to --max-depth (9): the fast search on one thread
//    (its node count is a signature: it changes only when the search's work changes) and
//    on --threads threads (best of --repeat runs), and the plain search as the reference
//    where it finishes within --ref-nodes positions; whether both chose the same move.
// 3. One summary line to compare later changes against.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineBoard.h"
#include "engine/FastSearch.h"
#include "engine/Perft.h"
#include "engine/PositionText.h"
#include "engine/ReferenceSearch.h"

using namespace engine;

namespace {

// A report label and a position in the text form ParsePosition reads, ending with the side to
// move.
struct NamedPosition
{
    const char* name;
    const char* text;
};

// Each of these is searched at every depth from 1 to the maximum.
const NamedPosition kSearchPositions[] = {
    {"opening", "bbbbbbbbbbbb........wwwwwwwwwwww w"},
    {"opening, black", "bbbbbbbbbbbb.....w..www.wwwwwwww b"},
    {"middlegame 1", "bbbb..bbb..wb....w.bw.w..ww.wwww w"},
    {"middlegame 2", "b.bbbbbb...bwbb.......wwww..wwww w"},
    {"middlegame 3", "bbbb.bbbb.b.b.b....w.w.ww.w.ww.w w"},
    {"middlegame 4", "b..b..wbb....bb....ww...ww..wwww w"},
    {"middlegame 5", "bb.bb..bb.....w.........w.wbww.w w"},
    {"men ending", "...bb..b...b.......w.......w.w.. w"},
    {"king and men each", "...B....b.b..........w.w....W.W. w"},
    {"king against men", "........bbbb.....W..www......... b"},
    {"kings and men", "B...bbB..............W....W..... w"},
    {"three kings, one", "...B................W........WW. w"},
    {"two kings, man", "..BB...b................w....WW. b"},
    {"three kings, four", "BBB........B...........W....W.W. w"},
    {"four kings each", "BBBB........................WWWW w"},
};

struct PerftCase
{
    const char* name;
    const char* text;
    int depth;
};

// The first entry is also where the opening rate in the summary comes from.
const PerftCase kPerftPositions[] = {
    {"opening", "bbbbbbbbbbbb........wwwwwwwwwwww w", 10},
    {"middlegame 1", "bbbb..bbb..wb....w.bw.w..ww.wwww w", 9},
    {"kings and men", "B...bbB..............W....W..... w", 7},
    {"four kings each", "BBBB........................WWWW w", 5},
};

// Uses the steady clock, which wall-clock changes do not affect.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Options
{
    int threads = DefaultSearchThreads();
    // The most positions the reference search may visit in one call before it is counted as beyond
    // the bound.
    uint64_t refNodes = 50'000'000;
    int maxDepth = 9;
    int repeat = 3;
    bool reference = true;
};

bool ParseArgs(int argc, char** argv, Options& o)
{
    // An option that needs a value matches only when another argument follows it; otherwise it
    // falls to the else branch, as unknown arguments do, and the usage text is shown.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--threads" && hasValue)
            o.threads = std::atoi(argv[++i]);
        else if (a == "--ref-nodes" && hasValue)
            o.refNodes = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--max-depth" && hasValue)
            o.maxDepth = std::atoi(argv[++i]);
        else if (a == "--repeat" && hasValue)
            o.repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-reference")
            o.reference = false;
        else
            return false;
    }
    // atoi gives 0 for a non-number, so a bad --threads or --max-depth fails here.
    return o.threads >= 1 && o.maxDepth >= 1 && o.maxDepth <= 20;
}

// Sorts its own copy and averages the two middle values when the count is even: {3, 1, 4, 2} gives
// (2 + 3) / 2 = 2.5. An empty vector gives 0.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: engine-bench [--threads N] [--ref-nodes N] [--max-depth D] [--repeat R] "
                     "[--no-reference]\n");
        // Exit 2 is a usage error; 1 is a position that fails to parse or a reference mismatch; 0
        // means every compared depth matched.
        return 2;
    }
    // One context is reused throughout: each parsed position overwrites its board, move generation
    // fills its stack, and the reference search reads its board and side.
    std::unique_ptr<RulesContext> ctx(new RulesContext);

    // 1. Perft.
    std::printf("== perft: every record made and taken back, one thread\n");
    std::printf("%-20s %5s %12s %9s %11s\n", "position", "depth", "leaves", "seconds", "Mleaves/s");
    uint64_t perftLeaves = 0;
    double perftSeconds = 0;
    double openingRate = 0;
    FastPerft perft;
    for (const PerftCase& pc : kPerftPositions) {
        int side = 0;
        if (!ParsePosition(pc.text, ctx->board, side))
            return 1;
        const FastPos p = FastPosFromBoard(ctx->board);
        const auto start = std::chrono::steady_clock::now();
        // White maps to 0 and any other side to 1.
        const uint64_t leaves = perft.Run(p, side == kSideWhite ? 0 : 1, pc.depth);
        const double s = Seconds(start);
        std::printf("%-20s %5d %12llu %9.3f %11.1f\n", pc.name, pc.depth, static_cast<unsigned long long>(leaves),
                    s, leaves / s / 1e6);
        perftLeaves += leaves;
        perftSeconds += s;
        // Compares pointers, so it matches the first table entry itself, and openingRate is that
        // entry's rate.
        if (pc.depth == kPerftPositions[0].depth && pc.text == kPerftPositions[0].text)
            openingRate = leaves / s / 1e6;
    }
    std::printf("(signature %016llx)\n", static_cast<unsigned long long>(perft.Signature()));

    // 2. The computer's move.
    std::printf("\n== computer's move: fast search on 1 thread (nodes) and on %d threads (best of %d runs);"
                " reference up to %llu nodes\n",
                opt.threads, opt.repeat, static_cast<unsigned long long>(opt.refNodes));
    uint64_t fastNodes = 0;
    uint64_t refNodesTotal = 0;
    int compared = 0;
    int matched = 0;
    int beyondBound = 0;
    std::vector<double> deepestTimes;
    for (const NamedPosition& np : kSearchPositions) {
        int side = 0;
        if (!ParsePosition(np.text, ctx->board, side))
            return 1;
        // This copy is what the fast search reads, and it is written back into the context before
        // each reference search so every depth starts from the same position.
        const EngineBoard board = ctx->board;
        ctx->side = side;
        // Starting from an empty stack makes the generated moves occupy slots 0 to top − 1. They
        // are copied out and the stack is emptied again.
        ctx->stack.top = 0;
        GenerateLegalMoves(*ctx);
        const std::vector<MoveRecord> moves(ctx->stack.slots, ctx->stack.slots + ctx->stack.top);
        ctx->stack.top = 0;
        std::printf("\n%s  %s  (%zu legal moves)\n", np.name, np.text, moves.size());
        std::printf("%5s %-16s %6s %12s %9s %9s %12s %9s %-16s %s\n", "depth", "move", "score", "nodes 1t",
                    "ms 1t", "ms Nt", "ref nodes", "ref ms", "ref move", "same");
        // Starts true under --no-reference, so the reference never runs. Once a depth hits the
        // node bound, the deeper depths of that position skip it; the flag resets for each
        // position.
        bool referenceGaveUp = !opt.reference;
        for (int depth = 1; depth <= opt.maxDepth; ++depth) {
            FastSearchOptions one;
            one.threads = 1;
            auto start = std::chrono::steady_clock::now();
            // The one-thread run supplies the node count and the move index into moves that the
            // table reports.
            const FastSearchResult r1 =
                FastSearchRoot(board, side, depth, moves.data(), static_cast<int>(moves.size()), one);
            const double ms1 = Seconds(start) * 1000;
            FastSearchOptions many;
            many.threads = opt.threads;
            // Starts huge, so the first run's time replaces it; the minimum over the repeats is
            // kept.
            double msN = 1e300;
            FastSearchResult rN;
            for (int k = 0; k < opt.repeat; ++k) {
                start = std::chrono::steady_clock::now();
                rN = FastSearchRoot(board, side, depth, moves.data(), static_cast<int>(moves.size()), many);
                msN = std::min(msN, Seconds(start) * 1000);
            }
            fastNodes += r1.nodes;
            // Only the deepest depth feeds the median and worst times in the summary.
            if (depth == opt.maxDepth)
                deepestTimes.push_back(msN);
            // One thread and many threads must pick the same move index and the same score.
            const bool threadsAgree = r1.index == rN.index && r1.score == rN.score;

            std::string refMove = "-";
            char refNodesText[32] = "-";
            char refMs[32] = "-";
            std::string same = "n/a";
            if (!referenceGaveUp) {
                ctx->board = board;
                ctx->side = side;
                ReferenceSearch ref(*ctx);
                ref.SetNodeLimit(opt.refNodes);
                start = std::chrono::steady_clock::now();
                const RootChoice rc = ref.SearchRoot(depth);
                const double msR = Seconds(start) * 1000;
                std::snprintf(refNodesText, sizeof refNodesText, "%llu",
                              static_cast<unsigned long long>(ref.Nodes()));
                // A search that hit the bound prints the elapsed time and the bound with '>', is
                // not added to the reference total, and is not compared.
                if (ref.LimitReached()) {
                    referenceGaveUp = true;
                    ++beyondBound;
                    std::snprintf(refMs, sizeof refMs, ">%.0f", msR);
                    std::snprintf(refNodesText, sizeof refNodesText, ">%llu",
                                  static_cast<unsigned long long>(opt.refNodes));
                } else {
                    refNodesTotal += ref.Nodes();
                    std::snprintf(refMs, sizeof refMs, "%.1f", msR);
                    refMove = MoveText(rc.move);
                    // A match needs the reference to have found a move with the same text as the
                    // fast move, the same score when the reference searched, and the threads to
                    // agree; so a thread disagreement alone makes this NO.
                    const bool ok = rc.found && MoveText(moves[r1.index]) == refMove &&
                                    (!rc.searched || rc.score == r1.score) && threadsAgree;
                    ++compared;
                    matched += ok ? 1 : 0;
                    same = ok ? "yes" : "NO";
                }
            }
            // Appended even when the reference did not run, giving "n/a (threads disagree!)",
            // which does not count against compared.
            if (!threadsAgree)
                same += " (threads disagree!)";
            std::printf("%5d %-16s %6d %12llu %9.2f %9.2f %12s %9s %-16s %s\n", depth,
                        MoveText(moves[r1.index]).c_str(), r1.score, static_cast<unsigned long long>(r1.nodes), ms1,
                        msN, refNodesText, refMs, refMove.c_str(), same.c_str());
        }
    }

    // 3. Summary.
    const double median = Median(deepestTimes);
    const double worst = deepestTimes.empty() ? 0 : *std::max_element(deepestTimes.begin(), deepestTimes.end());
    // The overall perft rate is total leaves over total seconds, so longer runs weigh more than
    // they would in an average of rates.
    std::printf("\nSUMMARY perft_opening_Mleaves_s=%.1f perft_all_Mleaves_s=%.1f depth%d_threads=%d "
                "depth%d_median_ms=%.1f depth%d_worst_ms=%.1f fast_nodes_1t=%llu ref_nodes=%llu "
                "ref_compared=%d ref_matched=%d ref_beyond_bound=%d all_same=%s\n",
                openingRate, perftLeaves / perftSeconds / 1e6, opt.maxDepth, opt.threads, opt.maxDepth, median * 1.0,
                opt.maxDepth, worst, static_cast<unsigned long long>(fastNodes),
                static_cast<unsigned long long>(refNodesTotal), compared, matched, beyondBound,
                compared == matched ? "yes" : "NO");
    // Only compared depths decide the exit code; a thread disagreement where the reference did not
    // run leaves it at 0.
    return compared == matched ? 0 : 1;
}
