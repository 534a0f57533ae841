/*
 * Counts move paths to a depth in two ways, on the cell-based rules context and on the bit-set
 * position, so that the two generators can be compared. Both make and unmake every move on one
 * move stack per count.
 */
#include "engine/Perft.h"

namespace engine {

uint64_t PerftReference(RulesContext& ctx, int depth)
{
    if (depth <= 0)
        return 1;
    MoveStack& st = ctx.stack;
    const int top = st.top;
    GenerateLegalMoves(ctx);
    const int end = st.top;
    uint64_t n = 0;
    for (int i = top; i < end; ++i) {
        MakeMove(ctx.board, ctx.side, st.slots[i]);
        n += PerftReference(ctx, depth - 1);
        UnmakeMove(ctx.board, ctx.side, st.slots[i]);
    }
    // Restoring the top leaves the caller's own slots below it untouched.
    st.top = top;
    return n;
}

FastPerft::FastPerft() : m_moves(1 << 16) {}

uint64_t FastPerft::Run(const FastPos& p, int colour, int depth)
{
    m_overflow = false;
    FastPos pos = p;
    // Works on a copy that every move restores. The signature is not reset, so it adds up across
    // runs.
    return depth <= 0 ? 1 : Count(pos, colour, depth, 0);
}

uint64_t FastPerft::Count(FastPos& p, int colour, int depth, int top)
{
    FastMove* moves = m_moves.data() + top;
    const int n = GenerateFastMoves(p, colour, moves, static_cast<int>(m_moves.size()) - top, &m_overflow);
    uint64_t leaves = 0;
    // At the last ply each leaf is still made and unmade and its position added to the signature,
    // rather than n being counted directly.
    if (depth == 1) {
        for (int i = 0; i < n; ++i) {
            ApplyMove(p, colour, moves[i]);
            ++leaves;
            m_signature += (p.figures[0] * 3) ^ (p.figures[1] * 5) ^ p.kings;
            ApplyMove(p, colour, moves[i]);
        }
        return leaves;
    }
    for (int i = 0; i < n; ++i) {
        ApplyMove(p, colour, moves[i]);
        // The children's lists start after this level's n records.
        leaves += Count(p, colour ^ 1, depth - 1, top + n);
        ApplyMove(p, colour, moves[i]);
    }
    return leaves;
}

}  // namespace engine
