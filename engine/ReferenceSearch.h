// The computer's search exactly as the rules define it: a fixed-depth negamax without
// pruning that follows captures past its depth, a triangular table of principal
// variations, and a root that keeps the first of equally good moves. It is slow by
// design and serves as the yardstick for the fast search (tests and engine-bench).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/EngineBoard.h"

namespace engine {

constexpr int kMaxPly = 128;

struct PvTable
{
    MoveRecord e[kMaxPly][kMaxPly];
};

struct RootChoice
{
    bool found = false;     // false: the side to move has no legal move
    bool searched = false;  // false: a single legal move, taken without searching
    MoveRecord move{};
    int score = 0;          // the chosen move's score when searched
};

class ReferenceSearch
{
public:
    explicit ReferenceSearch(RulesContext& ctx);

    // The score of the position for the side to move, searched depth full plies deep
    // and beyond that through captures; ply is the distance from the root.
    int Search(int depth, int ply);
    // The move chosen for the side to move at the given depth.
    RootChoice SearchRoot(int depth);

    const PvTable& Pv() const { return *m_pv; }
    uint64_t Nodes() const { return m_nodes; }

    // For benchmarks: give up after this many positions (0: never). A search that gave
    // up returns a meaningless result and LimitReached() tells so.
    void SetNodeLimit(uint64_t limit) { m_limit = limit; }
    bool LimitReached() const { return m_limitReached; }

private:
    void CopyLine(int ply);

    RulesContext& m_ctx;
    std::unique_ptr<PvTable> m_pv;
    uint64_t m_nodes = 0;
    uint64_t m_limit = 0;
    bool m_limitReached = false;
};

}  // namespace engine
