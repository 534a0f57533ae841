/*
 * Mirrors the cell-based rules on bitboards indexed by cell number. FastPos keeps one mask per
 * colour (0 is white) and one king mask, and FastMove lists, for each of those masks, the bits a
 * move flips. FastGenerator explores capture sequences with the same recursion as the cell-based
 * search, but marks a taken figure by removing it from the enemy mask instead of changing its
 * code. HasCapture is a shift-based test that lets generation skip the sequence search or go
 * straight to quiet moves. EvaluateFast reproduces Evaluate from precomputed tables, and the
 * conversion functions move positions and records between the two models.
 */
#include "engine/FastBoard.h"

#include <array>

#include "engine/Evaluate.h"

namespace engine {

namespace {

inline bool Has(uint64_t mask, int cell) { return (mask >> cell) & 1; }
// mask must be nonzero, since __builtin_ctzll is undefined for 0; every caller loops only while
// its mask is nonzero.
inline int PopLowest(uint64_t& mask)
{
    const int c = __builtin_ctzll(mask);
    mask &= mask - 1;
    return c;
}

// Bit c of the result is bit c + d of mask.
template <int d>
inline uint64_t Look(uint64_t mask)
{
    // A cell outside the 64-bit word reads as 0, the same as an off-board cell.
    if constexpr (d > 0)
        return mask >> d;
    else
        return mask << -d;
}

// Bit c + d of the result is bit c of mask.
template <int d>
inline uint64_t Step(uint64_t mask)
{
    if constexpr (d > 0)
        return mask << d;
    else
        return mask >> -d;
}

// Whether a king among kings can take along d: a run of empty cells (maybe none), then an
// enemy, then an empty cell.
template <int d>
inline bool KingCanTake(uint64_t kings, uint64_t empty, uint64_t enemy)
{
    // An occluded fill: g spreads along d over empty cells, and each round doubles the reach.
    // After three rounds it covers the kings plus runs of up to seven empty cells, which is enough
    // for any diagonal of eight cells. The final test asks for an enemy one step past the run with
    // an empty cell behind it.
    uint64_t g = kings;
    uint64_t p = empty;
    g |= p & Step<d>(g);
    p &= Step<d>(p);
    g |= p & Step<2 * d>(g);
    p &= Step<2 * d>(p);
    g |= p & Step<4 * d>(g);
    return (Step<d>(g) & enemy & Look<d>(empty)) != 0;
}

template <int d>
inline bool ManCanTake(uint64_t men, uint64_t empty, uint64_t enemy)
{
    return (men & Look<d>(enemy) & Look<2 * d>(empty)) != 0;
}

// Value plus bonus for each colour and cell. Colour 1 reads the mirrored cell 44 - c exactly as
// Evaluate does, so EvaluateFast gives the same score; kEval is built at compile time.
struct EvalTables
{
    int man[2][kCellCount];
    int king[2][kCellCount];
};

constexpr EvalTables MakeEvalTables()
{
    EvalTables t{};
    for (int c = 0; c < kCellCount; ++c) {
        t.man[0][c] = kManValue + kManBonus[c];
        t.king[0][c] = kKingValue + kKingBonus[c];
        t.man[1][c] = kManValue + kManBonus[44 - c];
        t.king[1][c] = kKingValue + kKingBonus[44 - c];
    }
    return t;
}

constexpr EvalTables kEval = MakeEvalTables();

// Explores capture sequences exactly as the cell-based generator does; see EngineBoard.cpp.
class FastGenerator
{
public:
    // m_empty is built from kPlayingMask, so padding cells never count as empty and every slide
    // stops at the border.
    FastGenerator(const FastPos& p, int colour, FastMove* out, int capacity, bool* overflow)
        : m_own(p.figures[colour]),
          m_kings(p.kings),
          m_avail(p.figures[colour ^ 1]),
          m_empty(kPlayingMask & ~(p.figures[0] | p.figures[1])),
          m_far(colour == 0 ? kRow7Mask : kRow0Mask),
          m_colour(colour),
          m_out(out),
          m_capacity(capacity),
          m_overflow(overflow)
    {
    }

    int Count() const { return m_count; }

    void Captures()
    {
        // Only men that can take in some direction open a sequence; kings are all tried.
        const uint64_t men = m_own & ~m_kings;
        const uint64_t kings = m_own & m_kings;
        // Each mask keeps the men with an enemy one step along that direction and a free cell two
        // steps along. For example, up0 holds the men on c with an enemy on c - 4 and c - 8 free.
        const uint64_t up0 = men & Look<-4>(m_avail) & Look<-8>(m_empty);
        const uint64_t up1 = men & Look<-5>(m_avail) & Look<-10>(m_empty);
        const uint64_t down0 = men & Look<4>(m_avail) & Look<8>(m_empty);
        const uint64_t down1 = men & Look<5>(m_avail) & Look<10>(m_empty);
        // Starts are visited in ascending cell order, and directions in the order -4, -5, 4, 5,
        // which is the order GenerateCaptures uses.
        for (uint64_t from = up0 | up1 | down0 | down1 | kings; from;) {
            const int c = PopLowest(from);
            if (Has(kings, c)) {
                KingCaptureStart<-4>(c);
                KingCaptureStart<-5>(c);
                KingCaptureStart<4>(c);
                KingCaptureStart<5>(c);
            } else {
                if (Has(up0, c))
                    ManCaptureStart(c, -4);
                if (Has(up1, c))
                    ManCaptureStart(c, -5);
                if (Has(down0, c))
                    ManCaptureStart(c, 4);
                if (Has(down1, c))
                    ManCaptureStart(c, 5);
            }
        }
    }

    void Quiet()
    {
        // Colour 0 (white) steps upward with negative offsets, and colour 1 steps downward.
        if (m_colour == 0)
            QuietFor<-4, -5>();
        else
            QuietFor<4, 5>();
    }

private:
    // Men step along step0 then step1; only figures that can move are visited.
    template <int step0, int step1>
    void QuietFor()
    {
        const uint64_t men = m_own & ~m_kings;
        const uint64_t kings = m_own & m_kings;
        const uint64_t can0 = men & Look<step0>(m_empty);
        const uint64_t can1 = men & Look<step1>(m_empty);
        for (uint64_t movers = can0 | can1 | kings; movers;) {
            const int c = PopLowest(movers);
            if (Has(kings, c)) {
                for (int d : kDirections)
                    for (int t = c + d; Has(m_empty, t); t += d)
                        PushQuiet(c, t, true, false);
            } else {
                // Both far rows are tested, but a forward step can only reach the mover's own far
                // row.
                if (Has(can0, c))
                    PushQuiet(c, c + step0, false, Has(kRow7Mask | kRow0Mask, c + step0));
                if (Has(can1, c))
                    PushQuiet(c, c + step1, false, Has(kRow7Mask | kRow0Mask, c + step1));
            }
        }
    }

    // Setting the start bit in m_empty stands for lifting the man off c, so the sequence may cross
    // or end on its start cell. The bit is cleared once every branch has been pushed.
    void ManCaptureStart(int c, int d)
    {
        const int e = c + d;
        if (!Has(m_avail, e) || !Has(m_empty, e + d))
            return;
        m_empty |= Bit(c);
        m_from = c;
        m_moverKing = false;
        m_n = 0;
        m_cap = 0;
        Capture(e);
        const int q = e + d;
        if (Has(m_far, q)) {
            m_promote = true;
            PromotedCaptureContinue(q, d);
        } else {
            m_promote = false;
            ManCaptureContinue(q, -d);
        }
        Release(e);
        m_empty &= ~Bit(c);
    }

    template <int d>
    void KingCaptureStart(int c)
    {
        int s = c + d;
        while (Has(m_empty, s))
            s += d;
        if (!Has(m_avail, s) || !Has(m_empty, s + d))
            return;
        m_empty |= Bit(c);
        m_from = c;
        // m_moverKing makes PushCapture move the king bit along with the figure.
        m_moverKing = true;
        m_promote = false;
        m_n = 0;
        m_cap = 0;
        Capture(s);
        KingCaptureContinue(s + d, d);
        Release(s);
        m_empty &= ~Bit(c);
    }

    void ManCaptureContinue(int q, int cameFrom)
    {
        bool captured = false;
        for (int d : kDirections) {
            if (d == cameFrom)
                continue;
            const int e = q + d;
            if (!Has(m_avail, e) || !Has(m_empty, e + d) || m_n >= kMaxCaptures)
                continue;
            captured = true;
            Capture(e);
            const int l = e + d;
            if (Has(m_far, l)) {
                m_promote = true;
                PromotedCaptureContinue(l, d);
                // Cleared so that later directions tried from q are not recorded as promoting.
                m_promote = false;
            } else {
                ManCaptureContinue(l, -d);
            }
            Release(e);
        }
        if (!captured)
            PushCapture(q);
    }

    void PromotedCaptureContinue(int q, int d)
    {
        // The diagonal at right angles to d that leads away from the far row, as in the cell-based
        // search. For example, arriving along -4 the king continues along 5.
        const int d2 = d == -4 ? 5 : d == -5 ? 4 : d == 4 ? -5 : -4;
        int s = q + d2;
        while (Has(m_empty, s))
            s += d2;
        if (Has(m_avail, s) && Has(m_empty, s + d2) && m_n < kMaxCaptures) {
            Capture(s);
            KingCaptureContinue(s + d2, d2);
            Release(s);
        } else {
            PushCapture(q);
        }
    }

    void KingCaptureContinue(int l0, int d)
    {
        bool turned = false;
        int l = l0;
        for (; Has(m_empty, l); l += d) {
            for (int d2 : kDirections) {
                if (d2 == d || d2 == -d)
                    continue;
                int s = l + d2;
                while (Has(m_empty, s))
                    s += d2;
                if (Has(m_avail, s) && Has(m_empty, s + d2) && m_n < kMaxCaptures) {
                    turned = true;
                    Capture(s);
                    KingCaptureContinue(s + d2, d2);
                    Release(s);
                }
            }
        }
        // After the loop, l is the first occupied cell along d. A straight capture must go on, so
        // no landing along d is recorded in that case.
        if (Has(m_avail, l) && Has(m_empty, l + d) && m_n < kMaxCaptures) {
            Capture(l);
            KingCaptureContinue(l + d, d);
            Release(l);
            return;
        }
        // Each free landing becomes its own move, but only when no turn captured.
        if (!turned)
            for (l = l0; Has(m_empty, l); l += d)
                PushCapture(l);
    }

    // A taken figure leaves m_avail but is not added to m_empty, so it still blocks slides and
    // cannot be taken twice. m_cap collects the taken cells for oppXor.
    void Capture(int cell)
    {
        m_avail &= ~Bit(cell);
        m_cap |= Bit(cell);
        ++m_n;
    }

    void Release(int cell)
    {
        m_avail |= Bit(cell);
        m_cap &= ~Bit(cell);
        --m_n;
    }

    FastMove* Slot()
    {
        // When full, the caller's overflow flag is set and the move is dropped; every later push
        // is dropped too.
        if (m_count >= m_capacity) {
            *m_overflow = true;
            return nullptr;
        }
        return &m_out[m_count++];
    }

    void PushCapture(int to)
    {
        FastMove* m = Slot();
        if (!m)
            return;
        // XOR rather than OR, so a king that ends on its own start cell gets ownXor 0 and its bit
        // stays set.
        const uint64_t move = Bit(m_from) ^ Bit(to);
        m->ownXor = move;
        m->oppXor = m_cap;
        // Moves the king bit with a king, sets it on the landing cell of a crowned man, and clears
        // the bit of every taken king. For example, a king from 10 taking a king on 15 and landing
        // on 20 flips bits 10, 20 and 15.
        m->kingXor = (m_moverKing ? move : m_promote ? Bit(to) : 0) ^ (m_cap & m_kings);
        m->from = static_cast<uint8_t>(m_from);
        m->to = static_cast<uint8_t>(to);
        m->promote = m_promote ? 1 : 0;
        m->captures = static_cast<uint8_t>(m_n);
    }

    void PushQuiet(int from, int to, bool king, bool promote)
    {
        FastMove* m = Slot();
        if (!m)
            return;
        // A quiet move never ends where it starts, so OR gives the same mask as XOR here.
        const uint64_t move = Bit(from) | Bit(to);
        m->ownXor = move;
        m->oppXor = 0;
        m->kingXor = king ? move : promote ? Bit(to) : 0;
        m->from = static_cast<uint8_t>(from);
        m->to = static_cast<uint8_t>(to);
        m->promote = promote ? 1 : 0;
        m->captures = 0;
    }

    const uint64_t m_own;
    const uint64_t m_kings;
    uint64_t m_avail;  // enemy figures not yet taken in this sequence
    uint64_t m_empty;  // the mover's start cell counts as empty during a sequence
    const uint64_t m_far;
    const int m_colour;
    FastMove* const m_out;
    const int m_capacity;
    bool* const m_overflow;
    int m_count = 0;

    int m_from = 0;
    bool m_moverKing = false;
    bool m_promote = false;
    uint64_t m_cap = 0;
    int m_n = 0;
};

}  // namespace

FastPos FastPosFromBoard(const EngineBoard& board)
{
    FastPos p{{0, 0}, 0};
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const int code = board.cells[c];
        if (code == kOffBoard || code == kEmpty)
            continue;
        // Codes with bit 1 set (2 and 6) go to colour 1, and white codes 1 and 5 go to colour 0.
        p.figures[(code & kBlackMan) ? 1 : 0] |= Bit(c);
        if (code & kKingBit)
            p.kings |= Bit(c);
    }
    return p;
}

void BoardFromFastPos(const FastPos& p, EngineBoard& board)
{
    // ClearBoard first gives off-board cells and cells without a figure their codes.
    ClearBoard(board);
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        const bool king = Has(p.kings, c);
        if (Has(p.figures[0], c))
            board.cells[c] = king ? kWhiteKing : kWhiteMan;
        else if (Has(p.figures[1], c))
            board.cells[c] = king ? kBlackKing : kBlackMan;
    }
}

// p must be the position before m, because the king flags of the mover and of the taken figures
// are read from it. The masks are built with the same formulas as PushCapture, so a cell-based
// record and its FastMove agree.
FastMove FastMoveFromRecord(const FastPos& p, const MoveRecord& m)
{
    FastMove f{};
    uint64_t cap = 0;
    const int n = CaptureCount(m);
    for (int k = 0; k < n; ++k)
        cap |= Bit(m.nCaptured[k]);
    const uint64_t move = Bit(m.nFrom) ^ Bit(m.nTo);
    const bool king = Has(p.kings, m.nFrom);
    f.ownXor = move;
    f.oppXor = cap;
    f.kingXor = (king ? move : m.bPromote ? Bit(m.nTo) : 0) ^ (cap & p.kings);
    f.from = static_cast<uint8_t>(m.nFrom);
    f.to = static_cast<uint8_t>(m.nTo);
    f.promote = m.bPromote ? 1 : 0;
    f.captures = static_cast<uint8_t>(n);
    return f;
}

bool HasCapture(const FastPos& p, int colour)
{
    const uint64_t own = p.figures[colour];
    const uint64_t enemy = p.figures[colour ^ 1];
    const uint64_t empty = kPlayingMask & ~(own | enemy);
    const uint64_t men = own & ~p.kings;
    // Answers only whether some capture exists, without following sequences; each branch is tried
    // only when that kind of figure is present.
    if (men && (ManCanTake<-4>(men, empty, enemy) || ManCanTake<-5>(men, empty, enemy) ||
                ManCanTake<4>(men, empty, enemy) || ManCanTake<5>(men, empty, enemy)))
        return true;
    const uint64_t kings = own & p.kings;
    return kings && (KingCanTake<-4>(kings, empty, enemy) || KingCanTake<-5>(kings, empty, enemy) ||
                     KingCanTake<4>(kings, empty, enemy) || KingCanTake<5>(kings, empty, enemy));
}

// Returns the number of moves written from out[0], which is 0 when no capture exists.
int GenerateFastCaptures(const FastPos& p, int colour, FastMove* out, int capacity, bool* overflow)
{
    if (!HasCapture(p, colour))
        return 0;
    FastGenerator gen(p, colour, out, capacity, overflow);
    gen.Captures();
    return gen.Count();
}

int GenerateFastMoves(const FastPos& p, int colour, FastMove* out, int capacity, bool* overflow)
{
    FastGenerator gen(p, colour, out, capacity, overflow);
    // Captures are compulsory, so quiet moves are generated only when HasCapture finds none.
    if (HasCapture(p, colour))
        gen.Captures();
    else
        gen.Quiet();
    return gen.Count();
}

int EvaluateFast(const FastPos& p, int colour)
{
    int sum = 0;
    const uint64_t wk = p.figures[0] & p.kings;
    const uint64_t bk = p.figures[1] & p.kings;
    for (uint64_t x = p.figures[0] & ~p.kings; x;)
        sum += kEval.man[0][PopLowest(x)];
    for (uint64_t x = wk; x;)
        sum += kEval.king[0][PopLowest(x)];
    for (uint64_t x = p.figures[1] & ~p.kings; x;)
        sum -= kEval.man[1][PopLowest(x)];
    for (uint64_t x = bk; x;)
        sum -= kEval.king[1][PopLowest(x)];
    // Matches Evaluate on the same position, with colour 0 standing for white where Evaluate takes
    // side 1.
    return colour == 0 ? sum : -sum;
}

}  // namespace engine
