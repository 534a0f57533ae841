// The computer's move for a position given as the game's figure list.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/EngineApi.h"
#include "engine/EngineBoard.h"

namespace engine {

enum class SearchKind
{
    Fast,       // the library's search
    Reference,  // the plain search it must agree with (tests and benchmarks)
};

struct ComputerMoveOptions
{
    SearchKind kind = SearchKind::Fast;
    int threads = 1;
    const std::atomic<bool>* stop = nullptr;
};

struct ComputerMoveResult
{
    bool found = false;         // false: the computer's colour has no legal move
    Figure* mover = nullptr;    // the list's first figure on the start square
    int destX = 0;
    int destY = 0;
    int promote = 0;            // the move's crowning flag
    int capturedCount = 0;
    Figure* captured[kMaxCaptures] = {};  // in capture order
    MoveRecord move{};          // the chosen record
    int generationIndex = -1;   // its index among the legal moves
    bool searched = false;      // false: a single legal move, taken at once
    int score = 0;
    bool complete = false;      // the full depth was searched
    uint64_t nodes = 0;
};

// Builds the board from a valid figure list (checked by the caller), lets the computer's
// colour (0 or 1) choose its move at the given depth and names the figures involved.
ComputerMoveResult ComputeComputerMove(RulesContext& ctx, const CPtrArr<Figure>& figures, int computerColour,
                                       int depth, const ComputerMoveOptions& options);

}  // namespace engine
