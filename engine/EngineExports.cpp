/*
 * Wraps the cell-based rules for the exported figure interface. Listing moves and reporting the
 * state rebuild ctx.board from the figures, map colour 0 to white and any other colour to black,
 * generate onto an emptied stack and empty it again afterwards. The computer move is left to
 * ComputeComputerMove, and its result is copied into the caller's outputs and into the moving
 * figure.
 */
#include "engine/EngineExports.h"

#include <algorithm>

#include "engine/ComputerMove.h"
#include "engine/FigureList.h"

namespace engine {

int DepthForLevel(int level)
{
    // Level 3 gives depth 7; level 100 is held at 56 and gives 60.
    return std::clamp(level, -64, 56) + 4;
}

void ListMovesOfFigure(RulesContext& ctx, CPtrArr<Figure>* figures, const Figure* selected, XYMove* moves,
                       int* count)
{
    // Without count there is nowhere to report. Otherwise count is zeroed first, so each early
    // return reports no moves.
    if (!count)
        return;
    *count = 0;
    if (!moves || !selected || !IsValidFigure(*selected) || !IsValidFigureList(figures))
        return;
    BoardFromFigures(*figures, ctx.board);
    ctx.side = selected->m_nColor == 0 ? kSideWhite : kSideBlack;
    ctx.stack.top = 0;
    ctx.stack.overflow = false;
    // All moves of the side are generated, so when some other figure must capture, the selected
    // figure lists only its own captures, or nothing.
    GenerateLegalMoves(ctx);
    const int from = XYToCell(selected->m_nX, selected->m_nY);
    int written = 0;
    // The move generated last comes first.
    for (int i = ctx.stack.top - 1; i >= 0 && written < kXYMoveBufferSize; --i) {
        const MoveRecord& m = ctx.stack.slots[i];
        if (m.nFrom != from)
            continue;
        XYMove& out = moves[written++];
        CellToXY(m.nTo, out.m_ptTo.x, out.m_ptTo.y);
        out.m_bChangeDamka = m.bPromote;
        const int n = CaptureCount(m);
        for (int k = 0; k < n; ++k)
            CellToXY(m.nCaptured[k], out.m_ptCaptured[k].x, out.m_ptCaptured[k].y);
        // A sequence shorter than the buffer ends with (-1, -1).
        if (n < kXYMoveMaxCaptured)
            out.m_ptCaptured[n] = XYPoint{-1, -1};
    }
    ctx.stack.top = 0;
    *count = written;
}

int PlayComputerMove(RulesContext& ctx, CPtrArr<Figure>* figures, int humanColor, int level,
                     CArr<Figure*>* captured, Figure** moveFigure, int* moveX, int* moveY, int threads,
                     const std::atomic<bool>* stop)
{
    if (!captured || !moveFigure || !moveX || !moveY || !IsValidFigureList(figures))
        return 0;
    ComputerMoveOptions options;
    options.threads = threads;
    options.stop = stop;
    const int computerColour = humanColor == 0 ? 1 : 0;
    const ComputerMoveResult r = ComputeComputerMove(ctx, *figures, computerColour, DepthForLevel(level), options);
    if (!r.found || !r.mover)
        return 0;
    // captured is resized and filled only when the move took something.
    if (r.capturedCount > 0) {
        captured->SetSize(r.capturedCount);
        for (int k = 0; k < r.capturedCount; ++k)
            (*captured)[k] = r.captured[k];
    }
    *moveFigure = r.mover;
    *moveX = r.destX;
    *moveY = r.destY;
    Figure* f = r.mover;
    // The mover is crowned if it ends on its colour's far row (y 7 for colour 0, y 0 for colour 1)
    // or if the result's promote flag is set.
    if ((f->m_nColor == 0 && r.destY == 7) || (f->m_nColor == 1 && r.destY == 0) || r.promote)
        f->m_nType = 2;
    return 0;
}

void ReportState(RulesContext& ctx, CPtrArr<Figure>* figures, int color, int* state)
{
    if (!state)
        return;
    if (!IsValidFigureList(figures)) {
        *state = kEngineStateLost;
        return;
    }
    int own = 0;
    int other = 0;
    for (int i = 0; i < figures->GetCount(); ++i)
        (figures->GetAt(i)->m_nColor == color ? own : other) += 1;
    if (own == 0) {
        *state = kEngineStateLost;
        return;
    }
    if (other == 0) {
        *state = kEngineStateWon;
        return;
    }
    BoardFromFigures(*figures, ctx.board);
    ctx.side = color == 0 ? kSideWhite : kSideBlack;
    ctx.stack.top = 0;
    ctx.stack.overflow = false;
    // A side that still has figures but no legal move counts as lost.
    GenerateLegalMoves(ctx);
    *state = ctx.stack.top == 0 ? kEngineStateLost : kEngineStateGoesOn;
    ctx.stack.top = 0;
}

}  // namespace engine
