/*
 * Keeps a lock-free transposition table of 64-byte buckets, each holding three entries. A position
 * hashes to one bucket. Probe copies that bucket under a sequence check and reads the entry
 * matching position, side and depth. Store claims the bucket by making its counter odd and then
 * writes an entry. Each bucket carries the age of the search that last wrote it; after NewSearch,
 * older buckets read as misses and are wiped at their next store.
 */
#include "engine/TransTable.h"

#include "engine/Evaluate.h"

namespace engine {

namespace {

// The 32 playing cells of a figure set as 32 bits.
inline uint32_t Pack(uint64_t x)
{
    // Packs the 8-bit groups at bits 5–12, 14–21, 23–30 and 32–39 of x, in that order, into one
    // 32-bit word.
    return static_cast<uint32_t>(((x >> 5) & 0xFFu) | ((x >> 6) & 0xFF00u) | ((x >> 7) & 0xFF0000u) |
                                 ((x >> 8) & 0xFF000000u));
}

// Scores beyond this are wins or losses counted in plies.
constexpr int kDecidedScore = kScoreBound - 1000;

// Moves win and loss scores away from zero by ply, and FromStored moves them back. For example,
// kDecidedScore+10 found at ply 5 is stored as kDecidedScore+15, and read at ply 3 it becomes
// kDecidedScore+12.
inline int ToStored(int score, int ply)
{
    if (score >= kDecidedScore)
        return score + ply;
    if (score <= -kDecidedScore)
        return score - ply;
    return score;
}

inline int FromStored(int score, int ply)
{
    if (score >= kDecidedScore)
        return score - ply;
    if (score <= -kDecidedScore)
        return score + ply;
    return score;
}

// info: score (16 bits), depth (6), colour (1), bound (2), move (7).
inline uint32_t MakeInfo(int score, int depth, int colour, int bound, int move)
{
    // The fields take all 32 bits: 16+6+1+2+7. Depth fits kTTMaxDepth 63 and move fits kTTNoMove
    // 127.
    return static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(score))) |
           (static_cast<uint32_t>(depth) << 16) | (static_cast<uint32_t>(colour) << 22) |
           (static_cast<uint32_t>(bound) << 23) | (static_cast<uint32_t>(move) << 25);
}
// Sign-extends the low 16 bits, so -5 stored as 0xFFFB reads back as -5.
inline int InfoScore(uint32_t info) { return static_cast<int16_t>(static_cast<uint16_t>(info & 0xFFFF)); }
inline int InfoDepth(uint32_t info) { return (info >> 16) & 63; }
inline int InfoColour(uint32_t info) { return (info >> 22) & 1; }
inline int InfoBound(uint32_t info) { return (info >> 23) & 3; }
inline int InfoMove(uint32_t info) { return (info >> 25) & 127; }

// Xor-shift and multiply rounds spread every input bit over the word, so the low bits taken by
// m_mask depend on all of them.
inline uint64_t Mix(uint64_t x)
{
    x ^= x >> 31;
    x *= 0x7FB5D329728EA185ull;
    x ^= x >> 27;
    x *= 0x81DADEF4BC2DD44Dull;
    x ^= x >> 33;
    return x;
}

}  // namespace

// m_mask is the bucket count minus one, so hash & m_mask is an index. Buckets start with age 0,
// which never equals m_age, so a fresh table probes empty.
TransTable::TransTable(int bucketBits)
    : m_buckets(new Bucket[size_t{1} << bucketBits]), m_mask((size_t{1} << bucketBits) - 1)
{
    for (size_t i = 0; i <= m_mask; ++i) {
        Bucket& b = m_buckets[i];
        b.seq.store(0, std::memory_order_relaxed);
        b.age.store(0, std::memory_order_relaxed);
        for (auto& w : b.words)
            w.store(0, std::memory_order_relaxed);
    }
}

void TransTable::NewSearch()
{
    // Skips 0, so buckets zeroed by the constructor never count as current.
    if (++m_age == 0)
        m_age = 1;
}

const TransTable::Bucket& TransTable::BucketOf(const FastPos& p, int colour) const
{
    // Depth is not hashed, so every depth of a position shares one bucket; this lets Probe offer a
    // move found at another depth.
    const uint64_t h = Mix(p.figures[0] * 0x9E3779B97F4A7C15ull ^ Mix(p.figures[1] + colour) ^ (p.kings << 1));
    return m_buckets[h & m_mask];
}

void TransTable::Probe(const FastPos& p, int colour, int depth, int ply, TTProbe& out) const
{
    // Reset first, so every early return reports a miss.
    out = TTProbe{};
    const Bucket& b = BucketOf(p, colour);
    const uint32_t s1 = b.seq.load(std::memory_order_acquire);
    // An odd counter means a writer holds the bucket; the probe misses rather than waits.
    if (s1 & 1)
        return;
    const uint32_t age = b.age.load(std::memory_order_relaxed);
    uint64_t w[6];
    for (int i = 0; i < 6; ++i)
        w[i] = b.words[i].load(std::memory_order_relaxed);
    // Keeps the word loads ahead of the second counter load. A changed counter means the copy may
    // be torn, and a stale age means it is old; either way it is dropped.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (b.seq.load(std::memory_order_relaxed) != s1 || age != m_age)
        return;

    const uint64_t lo = Pack(p.figures[0]) | (uint64_t{Pack(p.figures[1])} << 32);
    const uint32_t kings = Pack(p.kings);
    int moveDepth = -1;  // the depth the suggested move came from; the asked depth wins
    for (int e = 0; e < 3; ++e) {
        const uint64_t hi = w[2 * e + 1];
        const uint32_t info = static_cast<uint32_t>(hi >> 32);
        if (w[2 * e] != lo || static_cast<uint32_t>(hi) != kings || InfoBound(info) == kBoundNone ||
            InfoColour(info) != colour)
            continue;
        const int move = InfoMove(info);
        if (InfoDepth(info) == depth) {
            out.hit = true;
            out.score = FromStored(InfoScore(info), ply);
            out.bound = InfoBound(info);
            if (move != kTTNoMove) {
                out.move = move;
                // 64 is above any stored depth, so no other entry's move replaces this one.
                moveDepth = kTTMaxDepth + 1;
            }
        } else if (move != kTTNoMove && InfoDepth(info) > moveDepth) {
            out.move = move;
            moveDepth = InfoDepth(info);
        }
    }
}

void TransTable::Store(const FastPos& p, int colour, int depth, int ply, int score, int bound, int move)
{
    // Depth must fit the 6-bit field.
    if (depth < 0 || depth > kTTMaxDepth)
        return;
    Bucket& b = const_cast<Bucket&>(BucketOf(p, colour));
    uint32_t s = b.seq.load(std::memory_order_relaxed);
    // Claims the bucket by moving the counter from even s to odd s+1. If it is busy, or another
    // writer wins, this store is dropped.
    if ((s & 1) || !b.seq.compare_exchange_strong(s, s + 1, std::memory_order_acquire))
        return;
    // Orders the odd counter ahead of the word stores below.
    std::atomic_thread_fence(std::memory_order_release);

    if (b.age.load(std::memory_order_relaxed) != m_age) {
        for (auto& w : b.words)
            w.store(0, std::memory_order_relaxed);
        b.age.store(m_age, std::memory_order_relaxed);
    }
    const uint64_t lo = Pack(p.figures[0]) | (uint64_t{Pack(p.figures[1])} << 32);
    const uint32_t kings = Pack(p.kings);
    // Slot choice: an entry with the same position, side and depth is overwritten at once.
    // Otherwise the first empty entry is used, else the shallowest. slotDepth starts above any
    // depth and drops to -1 at an empty entry, so no occupied entry displaces it.
    int slot = -1;
    int slotDepth = 1 << 20;
    for (int e = 0; e < 3; ++e) {
        const uint64_t hi = b.words[2 * e + 1].load(std::memory_order_relaxed);
        const uint32_t info = static_cast<uint32_t>(hi >> 32);
        if (InfoBound(info) == kBoundNone) {
            if (slotDepth >= 0) {
                slot = e;
                slotDepth = -1;
            }
            continue;
        }
        if (b.words[2 * e].load(std::memory_order_relaxed) == lo && static_cast<uint32_t>(hi) == kings &&
            InfoColour(info) == colour && InfoDepth(info) == depth) {
            slot = e;
            break;
        }
        if (InfoDepth(info) < slotDepth) {
            slot = e;
            slotDepth = InfoDepth(info);
        }
    }
    // A move outside 0..126 is stored as kTTNoMove.
    const int storedMove = (move >= 0 && move < kTTNoMove) ? move : kTTNoMove;
    b.words[2 * slot].store(lo, std::memory_order_relaxed);
    b.words[2 * slot + 1].store(
        kings | (uint64_t{MakeInfo(ToStored(score, ply), depth, colour, bound, storedMove)} << 32),
        std::memory_order_relaxed);
    // The even s+2 frees the bucket and tells any reader that saw s to drop its copy.
    b.seq.store(s + 2, std::memory_order_release);
}

}  // namespace engine
