// Static evaluation: material and square bonuses, from the side to move's view.
#pragma once

#include "engine/EngineBoard.h"

namespace engine {

constexpr int kManValue = 100;
constexpr int kKingValue = 300;
// Bounds every score; a side without a move at ply p scores p - kScoreBound.
constexpr int kScoreBound = 32767;

// Bonuses by cell from white's side (row 7 is white's far row); 0 off the board.
// A black figure on cell c takes the entry of cell 44 - c.
// clang-format off
inline constexpr int kManBonus[kCellCount] = {
    0, 0, 0, 0, 0,
    0, 0, 0, 0,          // row 7: cells 5-8
    25, 50, 50, 50,      // row 6: cells 9-12
    0,
    25, 40, 50, 20,      // row 5: cells 14-17
    15, 30, 20, 20,      // row 4: cells 18-21
    0,
    15, 25, 25, 10,      // row 3: cells 23-26
    5, 10, 10, 10,       // row 2: cells 27-30
    0,
    5, 5, 5, 0,          // row 1: cells 32-35
    0, 5, 15, 5,         // row 0: cells 36-39
    0, 0, 0, 0, 0,
};
inline constexpr int kKingBonus[kCellCount] = {
    0, 0, 0, 0, 0,
    20, 0, 10, 30,       // row 7
    20, 20, 10, 30,      // row 6
    0,
    20, 20, 30, 10,      // row 5
    0, 20, 30, 10,       // row 4
    0,
    10, 30, 20, 0,       // row 3
    10, 30, 20, 20,      // row 2
    0,
    30, 10, 20, 20,      // row 1
    30, 10, 0, 20,       // row 0
    0, 0, 0, 0, 0,
};
// clang-format on

int Evaluate(const EngineBoard& board, int side);

}  // namespace engine
