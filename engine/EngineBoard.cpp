// Board tables, making and taking back moves, and move generation under the Russian rules.
#include "engine/EngineBoard.h"

#include <initializer_list>

namespace engine {

// Ranks number the playing cells in reading order from row 7. After each pair of rows one cell
// (13, 22, 31) is skipped, so a diagonal step is always the same offset. XYToCell depends on four
// ranks per row: x 2, y 6 gives rank 5, which is cell 10.
const int kCellOfRank[32] = {
    5,  6,  7,  8,   //
    9,  10, 11, 12,  //
    14, 15, 16, 17,  //
    18, 19, 20, 21,  //
    23, 24, 25, 26,  //
    27, 28, 29, 30,  //
    32, 33, 34, 35,  //
    36, 37, 38, 39,
};
const int kXOfRank[32] = {
    1, 3, 5, 7, 0, 2, 4, 6,  //
    1, 3, 5, 7, 0, 2, 4, 6,  //
    1, 3, 5, 7, 0, 2, 4, 6,  //
    1, 3, 5, 7, 0, 2, 4, 6,
};
const int kYOfRank[32] = {
    7, 7, 7, 7, 6, 6, 6, 6,  //
    5, 5, 5, 5, 4, 4, 4, 4,  //
    3, 3, 3, 3, 2, 2, 2, 2,  //
    1, 1, 1, 1, 0, 0, 0, 0,
};

// 0 is an off-board cell, so it can end the list without naming a taken figure. A record with all
// 12 slots used has no terminator.
int CaptureCount(const MoveRecord& m)
{
    int n = 0;
    while (n < kMaxCaptures && m.nCaptured[n] != 0)
        ++n;
    return n;
}

// A non-playing cell such as 13 yields (-1, -1).
void CellToXY(int cell, int& x, int& y)
{
    for (int r = 0; r < 32; ++r) {
        if (kCellOfRank[r] == cell) {
            x = kXOfRank[r];
            y = kYOfRank[r];
            return;
        }
    }
    x = -1;
    y = -1;
}

bool IsPlayingCell(int cell)
{
    return cell >= kFirstCell && cell <= kLastCell && cell != 13 && cell != 22 && cell != 31;
}

void ClearBoard(EngineBoard& board)
{
    // kOffBoard shares no bit with the colour or king codes, so border cells never count as
    // figures. It also differs from kEmpty, so every slide stops on them.
    for (int c = 0; c < kCellCount; ++c)
        board.cells[c] = IsPlayingCell(c) ? kEmpty : kOffBoard;
}

// The figure is written onto nTo, crowned if bPromote, before nFrom is emptied. nFrom is emptied
// only when the two cells differ, so a king capture ending on its own start cell keeps its figure.
// side ^= 3 swaps 1 and 2.
void MakeMove(EngineBoard& board, int& side, const MoveRecord& m)
{
    int32_t* b = board.cells;
    b[m.nTo] = m.bPromote ? (b[m.nFrom] | kKingBit) : b[m.nFrom];
    if (m.nTo != m.nFrom)
        b[m.nFrom] = kEmpty;
    for (int k = 0; k < kMaxCaptures && m.nCaptured[k] != 0; ++k)
        b[m.nCaptured[k]] = kEmpty;
    side ^= 3;
}

void UnmakeMove(EngineBoard& board, int& side, const MoveRecord& m)
{
    int32_t* b = board.cells;
    side ^= 3;
    for (int k = 0; k < kMaxCaptures && m.nCaptured[k] != 0; ++k)
        b[m.nCaptured[k]] = m.nSaved[k];
    // side is the mover's colour again, and its value equals the code of that colour's man, so a
    // promoted figure goes back uncrowned. nTo is read before it is cleared.
    b[m.nFrom] = m.bPromote ? side : b[m.nTo];
    if (m.nTo != m.nFrom)
        b[m.nTo] = kEmpty;
}

namespace {

// The capture sequence being explored. Captured figures are marked by XOR 3 on their
// code: they turn into figures of the mover's colour, so they can be neither taken again
// nor jumped, and they stay on the board until the move is complete.
class CaptureSearch
{
public:
    explicit CaptureSearch(RulesContext& ctx)
        : m_ctx(ctx), m_b(ctx.board.cells), m_side(ctx.side), m_opp(ctx.side ^ 3)
    {
    }

    // The man is lifted off c for the whole sequence, so it may cross or end on its start cell;
    // its code goes back only after every branch is pushed. A man reaching the far row is crowned
    // at once and continues as a king.
    void ManCaptureStart(int c, int d)
    {
        const int e = c + d;
        const int q = c + 2 * d;
        if (!(m_b[e] & m_opp) || m_b[q] != kEmpty)
            return;
        const int code = m_b[c];
        m_b[c] = kEmpty;
        m_seq.nFrom = c;
        m_n = 0;
        Capture(e);
        if (IsFarRow(m_side, q)) {
            m_seq.bPromote = 1;
            PromotedCaptureContinue(q, d);
        } else {
            m_seq.bPromote = 0;
            ManCaptureContinue(q, -d);
        }
        Release();
        m_b[c] = code;
    }

    // A king may slide over any number of empty cells before the enemy it takes.
    void KingCaptureStart(int c, int d)
    {
        int s = c + d;
        while (m_b[s] == kEmpty)
            s += d;
        if (!(m_b[s] & m_opp) || m_b[s + d] != kEmpty)
            return;
        const int code = m_b[c];
        m_b[c] = kEmpty;
        m_seq.nFrom = c;
        m_seq.bPromote = 0;
        m_n = 0;
        Capture(s);
        KingCaptureContinue(s + d, d);
        Release();
        m_b[c] = code;
    }

private:
    // A man on q, having come along -cameFrom, looks for a further capture.
    void ManCaptureContinue(int q, int cameFrom)
    {
        bool captured = false;
        for (int d : kDirections) {
            if (d == cameFrom)
                continue;
            const int e = q + d;
            const int l = q + 2 * d;
            if (!(m_b[e] & m_opp) || m_b[l] != kEmpty || m_n >= kMaxCaptures)
                continue;
            captured = true;
            Capture(e);
            if (IsFarRow(m_side, l)) {
                m_seq.bPromote = 1;
                PromotedCaptureContinue(l, d);
                m_seq.bPromote = 0;
            } else {
                ManCaptureContinue(l, -d);
            }
            Release();
        }
        // A move is pushed only where no further capture exists, so every recorded sequence runs
        // to its end.
        if (!captured)
            Push(q);
    }

    // A man crowned on its far-row cell q, having arrived along d, goes on as a king
    // along the one diagonal that leads away from the far row.
    void PromotedCaptureContinue(int q, int d)
    {
        // d2 is the diagonal at right angles to d that leads away from the far row: -4 gives 5, -5
        // gives 4, 4 gives -5 and 5 gives -4. Only d2 is tried; if nothing can be taken there, the
        // move ends on q.
        const int d2 = d == -4 ? 5 : d == -5 ? 4 : d == 4 ? -5 : -4;
        int s = q + d2;
        while (m_b[s] == kEmpty)
            s += d2;
        if ((m_b[s] & m_opp) && m_b[s + d2] == kEmpty && m_n < kMaxCaptures) {
            Capture(s);
            KingCaptureContinue(s + d2, d2);
            Release();
        } else {
            Push(q);
        }
    }

    // A king behind a capture, on the free cells from l0 along d.
    void KingCaptureContinue(int l0, int d)
    {
        bool turned = false;
        int l = l0;
        for (; m_b[l] == kEmpty; l += d) {
            for (int d2 : kDirections) {
                if (d2 == d || d2 == -d)
                    continue;
                int s = l + d2;
                while (m_b[s] == kEmpty)
                    s += d2;
                if ((m_b[s] & m_opp) && m_b[s + d2] == kEmpty && m_n < kMaxCaptures) {
                    turned = true;
                    Capture(s);
                    KingCaptureContinue(s + d2, d2);
                    Release();
                }
            }
        }
        // After the loop, l is the first occupied cell along d. A straight capture must be taken,
        // so no landing along d is recorded in that case.
        if ((m_b[l] & m_opp) && m_b[l + d] == kEmpty && m_n < kMaxCaptures) {
            Capture(l);
            KingCaptureContinue(l + d, d);
            Release();
            return;
        }
        // Landings are recorded only when no turn captured. Each free cell is its own move, so
        // three free cells give three moves.
        if (!turned)
            for (l = l0; m_b[l] == kEmpty; l += d)
                Push(l);
    }

    void Capture(int cell)
    {
        m_seq.nCaptured[m_n] = cell;
        m_seq.nSaved[m_n] = m_b[cell];
        // XOR 3 swaps the colour bits (2 becomes 1, 6 becomes 5). The figure still blocks slides
        // but no longer matches m_opp, so it cannot be taken twice.
        m_b[cell] ^= 3;
        ++m_n;
    }

    void Release()
    {
        --m_n;
        m_b[m_seq.nCaptured[m_n]] ^= 3;
    }

    void Push(int to)
    {
        MoveStack& st = m_ctx.stack;
        // When the stack is full, the move is dropped and overflow is set. Generation goes on, so
        // the list is then incomplete.
        if (st.top >= MoveStack::kCapacity) {
            st.overflow = true;
            return;
        }
        MoveRecord& r = st.slots[st.top++];
        r.nFrom = m_seq.nFrom;
        r.nTo = to;
        r.bPromote = m_seq.bPromote;
        for (int k = 0; k < m_n; ++k) {
            r.nCaptured[k] = m_seq.nCaptured[k];
            r.nSaved[k] = m_seq.nSaved[k];
        }
        // A record with 12 captures needs no terminator, as CaptureCount expects.
        if (m_n < kMaxCaptures)
            r.nCaptured[m_n] = 0;
    }

    RulesContext& m_ctx;
    int32_t* m_b;
    int m_side;
    int m_opp;
    MoveRecord m_seq{};
    int m_n = 0;
};

void PushQuiet(MoveStack& st, int from, int to, int promote)
{
    if (st.top >= MoveStack::kCapacity) {
        st.overflow = true;
        return;
    }
    MoveRecord& r = st.slots[st.top++];
    r.nFrom = from;
    r.nTo = to;
    r.bPromote = promote;
    r.nCaptured[0] = 0;
}

}  // namespace

void GenerateCaptures(RulesContext& ctx)
{
    CaptureSearch search(ctx);
    const int32_t* b = ctx.board.cells;
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const int code = b[c];
        if (!(code & ctx.side))
            continue;
        for (int d : kDirections) {
            if (code & kKingBit)
                search.KingCaptureStart(c, d);
            else
                search.ManCaptureStart(c, d);
        }
    }
}

void GenerateQuietMoves(RulesContext& ctx)
{
    const int32_t* b = ctx.board.cells;
    MoveStack& st = ctx.stack;
    // Men step forward only, white toward row 7 and black toward row 0; captures above go in all
    // four directions.
    const int step0 = ctx.side == kSideWhite ? -4 : 4;
    const int step1 = ctx.side == kSideWhite ? -5 : 5;
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const int code = b[c];
        if (!(code & ctx.side))
            continue;
        if (code & kKingBit) {
            for (int d : kDirections)
                for (int t = c + d; b[t] == kEmpty; t += d)
                    PushQuiet(st, c, t, 0);
        } else {
            for (int d : {step0, step1}) {
                const int t = c + d;
                if (b[t] == kEmpty)
                    PushQuiet(st, c, t, (IsOnRow7(t) || IsOnRow0(t)) ? 1 : 0);
            }
        }
    }
}

void GenerateLegalMoves(RulesContext& ctx)
{
    // Captures are compulsory, so quiet moves are added only when captures appended nothing. top
    // is taken on entry so that earlier stack entries are left alone.
    const int top = ctx.stack.top;
    GenerateCaptures(ctx);
    if (ctx.stack.top == top)
        GenerateQuietMoves(ctx);
}

}  // namespace engine
