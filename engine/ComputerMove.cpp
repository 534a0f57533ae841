/*
 * Chooses the computer's move for a figure list: the list is loaded into the rules context's
 * board, one of two searches picks a move record, and that record is mapped back to figure
 * pointers and coordinates. The reference search is also matched against the freshly generated
 * legal moves to get its index, while the fast search is given a copy of those moves and returns
 * the index itself. Both paths leave the move stack emptied.
 */
#include "engine/ComputerMove.h"

#include <vector>

#include "engine/FastSearch.h"
#include "engine/FigureList.h"
#include "engine/ReferenceSearch.h"

namespace engine {

ComputerMoveResult ComputeComputerMove(RulesContext& ctx, const CPtrArr<Figure>& figures, int computerColour,
                                       int depth, const ComputerMoveOptions& options)
{
    ComputerMoveResult r;
    BoardFromFigures(figures, ctx.board);
    ctx.side = computerColour == 0 ? kSideWhite : kSideBlack;
    ctx.stack.top = 0;
    // The move stack is emptied before any search or move generation reuses it.
    ctx.stack.overflow = false;

    if (options.kind == SearchKind::Reference) {
        ReferenceSearch search(ctx);
        const RootChoice choice = search.SearchRoot(depth);
        // With no legal move the result keeps found false and every other default.
        if (!choice.found)
            return r;
        r.move = choice.move;
        r.searched = choice.searched;
        r.score = choice.score;
        r.complete = true;
        r.nodes = search.Nodes();
        // Its place among the legal moves, for comparisons.
        GenerateLegalMoves(ctx);
        // A move matches on start, end, crowning and its captured squares up to the first zero
        // entry; the first match wins.
        for (int i = 0; i < ctx.stack.top && r.generationIndex < 0; ++i) {
            const MoveRecord& m = ctx.stack.slots[i];
            bool same = m.nFrom == r.move.nFrom && m.nTo == r.move.nTo && m.bPromote == r.move.bPromote;
            for (int k = 0; same && k < kMaxCaptures; ++k) {
                same = m.nCaptured[k] == r.move.nCaptured[k];
                if (m.nCaptured[k] == 0)
                    break;
            }
            if (same)
                r.generationIndex = i;
        }
        // Empties the stack again so the generated moves do not remain in the context.
        ctx.stack.top = 0;
    } else {
        GenerateLegalMoves(ctx);
        const int n = ctx.stack.top;
        if (n == 0)
            return r;
        // Copied before the stack is reset, so the search keeps its own root list.
        const std::vector<MoveRecord> rootMoves(ctx.stack.slots, ctx.stack.slots + n);
        ctx.stack.top = 0;
        FastSearchOptions fo;
        fo.threads = options.threads;
        fo.stop = options.stop;
        const FastSearchResult fr = FastSearchRoot(ctx.board, ctx.side, depth, rootMoves.data(), n, fo);
        r.move = rootMoves[fr.index];
        r.generationIndex = fr.index;
        r.searched = fr.searched;
        r.score = fr.score;
        // A single legal move counts as complete even without a full search.
        r.complete = fr.complete || n == 1;
        r.nodes = fr.nodes;
    }

    r.found = true;
    r.promote = r.move.bPromote;
    int x = 0;
    int y = 0;
    CellToXY(r.move.nFrom, x, y);
    // The mover is looked up in the caller's list at the start square, not taken from the board.
    r.mover = FigureOn(figures, x, y);
    CellToXY(r.move.nTo, r.destX, r.destY);
    // Figures captured on the way are looked up square by square, in capture order.
    r.capturedCount = CaptureCount(r.move);
    for (int k = 0; k < r.capturedCount; ++k) {
        CellToXY(r.move.nCaptured[k], x, y);
        r.captured[k] = FigureOn(figures, x, y);
    }
    return r;
}

}  // namespace engine
