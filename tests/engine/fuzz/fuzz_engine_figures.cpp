// Arbitrary figure lists through the library's entry points. Lists outside the contract
// must be refused without harm; valid ones must give the same records from both move
// generators and the same move and score from both searches.
//
// Input: one byte of options, then four signed bytes per figure (type, colour, x, y).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/ComputerMove.h"
#include "engine/EngineExports.h"
#include "engine/FastBoard.h"
#include "engine/FigureList.h"

using namespace engine;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool SameRecord(const MoveRecord& a, const MoveRecord& b)
{
    if (a.nFrom != b.nFrom || a.nTo != b.nTo || a.bPromote != b.bPromote)
        return false;
    for (int k = 0; k < kMaxCaptures; ++k) {
        if (a.nCaptured[k] != b.nCaptured[k])
            return false;
        if (a.nCaptured[k] == 0)
            break;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<RulesContext> ctx(new RulesContext);
    static std::vector<XYMove> moves(kXYMoveBufferSize);
    static std::vector<FastMove> fast(1 << 14);
    if (size < 1 || size > 1 + 4 * 30)
        return 0;
    const int options = data[0];
    CPtrArr<Figure> figures;
    for (size_t i = 1; i + 4 <= size; i += 4) {
        Figure* f = figures.AddNew();
        f->m_nType = static_cast<int8_t>(data[i]);
        f->m_nColor = static_cast<int8_t>(data[i + 1]);
        f->m_nX = static_cast<int8_t>(data[i + 2]);
        f->m_nY = static_cast<int8_t>(data[i + 3]);
    }
    const bool valid = IsValidFigureList(&figures);

    // The entry points never fail, whatever the list holds.
    for (int colour = 0; colour < 2; ++colour) {
        int state = -1;
        ReportState(*ctx, &figures, colour, &state);
        Check(state >= 0 && state <= 2 && (valid || state == 1));
    }
    for (int i = 0; i < figures.GetCount(); ++i) {
        int count = -1;
        ListMovesOfFigure(*ctx, &figures, figures.GetAt(i), moves.data(), &count);
        Check(count >= 0 && count <= kXYMoveBufferSize && (valid || count == 0));
    }
    const int level = (options & 3) - 5;  // depths -1 to 2
    CArr<Figure*> captured;
    Figure* mover = nullptr;
    int x = -9;
    int y = -9;
    PlayComputerMove(*ctx, &figures, (options >> 2) & 1, level, &captured, &mover, &x, &y, 1, nullptr);
    Check(valid || (mover == nullptr && x == -9 && captured.GetSize() == 0));
    if (!valid)
        return 0;

    // Both generators, both sides.
    for (int side : {kSideWhite, kSideBlack}) {
        BoardFromFigures(figures, ctx->board);
        ctx->side = side;
        ctx->stack.top = 0;
        GenerateLegalMoves(*ctx);
        const int n = ctx->stack.top;
        const FastPos p = FastPosFromBoard(ctx->board);
        const int colour = side == kSideWhite ? 0 : 1;
        bool overflow = false;
        const int m = GenerateFastMoves(p, colour, fast.data(), static_cast<int>(fast.size()), &overflow);
        Check(!overflow && m == n);
        for (int k = 0; k < n; ++k) {
            const FastMove want = FastMoveFromRecord(p, ctx->stack.slots[k]);
            Check(want.ownXor == fast[k].ownXor && want.oppXor == fast[k].oppXor && want.kingXor == fast[k].kingXor);
        }
        ctx->stack.top = 0;
    }

    // Both searches choose the same move with the same score.
    const int depth = 1 + ((options >> 3) & 3);
    const int computer = (options >> 5) & 1;
    ComputerMoveOptions reference;
    reference.kind = SearchKind::Reference;
    const ComputerMoveResult r = ComputeComputerMove(*ctx, figures, computer, depth, reference);
    ComputerMoveOptions fastSearch;
    fastSearch.threads = 1 + ((options >> 6) & 1);
    const ComputerMoveResult f = ComputeComputerMove(*ctx, figures, computer, depth, fastSearch);
    Check(r.found == f.found);
    if (r.found) {
        Check(SameRecord(r.move, f.move) && r.generationIndex == f.generationIndex);
        Check(!r.searched || r.score == f.score);
    }
    return 0;
}
