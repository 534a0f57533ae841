/*
 * Searches every move to a fixed depth with plain negamax on the shared rules context, generating
 * moves onto its stack and restoring the stack afterwards. A triangular table records each node's
 * best line: row ply holds the line from that ply, and it is refilled from row ply + 1 whenever a
 * better move is found.
 */
#include "engine/ReferenceSearch.h"

#include "engine/Evaluate.h"

namespace engine {

ReferenceSearch::ReferenceSearch(RulesContext& ctx) : m_ctx(ctx), m_pv(new PvTable) {}

// Row ply takes the line of row ply + 1 behind its own entry.
void ReferenceSearch::CopyLine(int ply)
{
    // An entry with nFrom 0 ends a line. Example at ply 2: row 3's entries from column 3 are
    // copied into row 2 up to row 3's end marker, and row 2 is then ended at that same column.
    int j = ply + 1;
    if (ply + 1 < kMaxPly)
        for (; j < kMaxPly && m_pv->e[ply + 1][j].nFrom != 0; ++j)
            m_pv->e[ply][j] = m_pv->e[ply + 1][j];
    if (j < kMaxPly)
        m_pv->e[ply][j].nFrom = 0;
}

int ReferenceSearch::Search(int depth, int ply)
{
    if (m_limitReached)
        return 0;
    // The node that reaches the limit still runs, but every later call returns 0 at once, so all
    // the scores above it are meaningless.
    if (++m_nodes == m_limit)
        m_limitReached = true;
    if (ply >= kMaxPly)
        return Evaluate(m_ctx.board, m_ctx.side);
    // Cleared so that a leaf or a node without moves leaves an empty line.
    m_pv->e[ply][ply].nFrom = 0;
    MoveStack& st = m_ctx.stack;
    const int top = st.top;
    if (depth > 0) {
        GenerateLegalMoves(m_ctx);
    } else {
        GenerateCaptures(m_ctx);
        // Past the depth, only capture sequences are followed; with none, the position is
        // evaluated statically.
        if (st.top == top)
            return Evaluate(m_ctx.board, m_ctx.side);
    }
    // The starting best is a loss at this ply, and it is returned as it stands when there is no
    // legal move. A nearer loss scores lower.
    int best = ply - kScoreBound;
    const int end = st.top;
    for (int i = top; i < end; ++i) {
        const MoveRecord& m = st.slots[i];
        MakeMove(m_ctx.board, m_ctx.side, m);
        const int score = -Search(depth - 1, ply + 1);
        UnmakeMove(m_ctx.board, m_ctx.side, m);
        // Strict > keeps the first of several equal moves.
        if (score > best) {
            best = score;
            m_pv->e[ply][ply] = m;
            CopyLine(ply);
        }
    }
    st.top = top;
    return best;
}

RootChoice ReferenceSearch::SearchRoot(int depth)
{
    RootChoice result;
    MoveStack& st = m_ctx.stack;
    // The root always starts from an empty stack.
    st.top = 0;
    GenerateLegalMoves(m_ctx);
    const int n = st.top;
    if (n == 0)
        return result;
    result.found = true;
    if (n == 1) {
        result.move = st.slots[0];
        st.top = 0;
        return result;
    }
    int best = -kScoreBound;
    for (int i = 0; i < n; ++i) {
        const MoveRecord& m = st.slots[i];
        MakeMove(m_ctx.board, m_ctx.side, m);
        const int score = -Search(depth - 1, 1);
        UnmakeMove(m_ctx.board, m_ctx.side, m);
        if (score > best) {
            best = score;
            m_pv->e[0][0] = m;
            CopyLine(0);
        }
    }
    st.top = 0;
    result.searched = true;
    result.move = m_pv->e[0][0];
    result.score = best;
    return result;
}

}  // namespace engine
