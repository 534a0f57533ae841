// A transposition table shared by the search threads.
//
// An entry is keyed on the whole position (the three figure sets), the side to move and
// the remaining depth (0 for the capture-only mode below the nominal depth), and it is
// compared in full, so a stored value is only ever used for the very position and depth
// it was computed for. Win and loss scores are stored relative to the node, which makes
// a stored value independent of the ply it was found at.
//
// Buckets of three entries share one cache line and a sequence counter: a writer takes
// the bucket by making the counter odd, a reader keeps what it read only if the counter
// was even and unchanged around the read. A busy bucket is skipped, never waited for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/FastBoard.h"

namespace engine {

enum TTBound : int { kBoundNone = 0, kBoundUpper = 1, kBoundLower = 2, kBoundExact = 3 };

constexpr int kTTMaxDepth = 63;
constexpr int kTTNoMove = 127;

struct TTProbe
{
    bool hit = false;  // an entry for this position, side and depth
    int score = 0;
    int bound = kBoundNone;
    int move = -1;  // a generation index worth searching first, from any depth; -1 none
};

class TransTable
{
public:
    explicit TransTable(int bucketBits);

    // Entries stored before this call are no longer seen.
    void NewSearch();

    void Probe(const FastPos& p, int colour, int depth, int ply, TTProbe& out) const;
    void Store(const FastPos& p, int colour, int depth, int ply, int score, int bound, int move);

private:
    struct alignas(64) Bucket
    {
        std::atomic<uint32_t> seq;
        std::atomic<uint32_t> age;
        std::atomic<uint64_t> words[6];  // three entries: position, then kings and info
    };

    const Bucket& BucketOf(const FastPos& p, int colour) const;

    std::unique_ptr<Bucket[]> m_buckets;
    size_t m_mask;
    uint32_t m_age = 1;
};

}  // namespace engine
