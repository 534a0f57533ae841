// Move-path enumeration: the number of records at a given depth, one per capture sequence
// and per landing square as the generator produces them. Every leaf is made and taken
// back, so the count also measures making and unmaking.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineBoard.h"
#include "engine/FastBoard.h"

namespace engine {

// On the cell-based model of ctx (board, side and stack).
uint64_t PerftReference(RulesContext& ctx, int depth);

class FastPerft
{
public:
    FastPerft();
    uint64_t Run(const FastPos& p, int colour, int depth);
    bool Overflow() const { return m_overflow; }
    // A sum over every leaf position made, so that no leaf is skipped.
    uint64_t Signature() const { return m_signature; }

private:
    uint64_t Count(FastPos& p, int colour, int depth, int top);

    std::vector<FastMove> m_moves;
    bool m_overflow = false;
    uint64_t m_signature = 0;
};

}  // namespace engine
