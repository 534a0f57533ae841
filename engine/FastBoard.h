// A bit-set form of the board for the fast search and perft. Bit c stands for cell c of
// the 45-cell board, so a diagonal step is a shift by 4 or 5 and the off-board cells,
// never set, stop every step and slide.
//
// The generator produces exactly the records of the cell-based generator, in the same
// order; each record carries the three masks that make the move, and applying the same
// record again takes it back.
#pragma once

#include <cstdint>

#include "engine/EngineBoard.h"

namespace engine {

constexpr uint64_t Bit(int cell) { return uint64_t{1} << cell; }

// The 32 playing cells.
constexpr uint64_t kPlayingMask = 0x000000FF7FBFDFE0ull;
constexpr uint64_t kRow7Mask = 0x00000000000001E0ull;  // cells 5-8
constexpr uint64_t kRow0Mask = 0x000000F000000000ull;  // cells 36-39

struct FastPos
{
    uint64_t figures[2];  // [0] white, [1] black
    uint64_t kings;
};

struct FastMove
{
    uint64_t ownXor;   // mover's colour: from and to
    uint64_t oppXor;   // opponent's colour: the captured figures
    uint64_t kingXor;  // kings: a moving king, a crowning, the captured kings
    uint8_t from;
    uint8_t to;
    uint8_t promote;
    uint8_t captures;  // number of captured figures
};

// Makes the move; applying it again takes it back. colour is the mover's (0 or 1).
inline void ApplyMove(FastPos& p, int colour, const FastMove& m)
{
    p.figures[colour] ^= m.ownXor;
    p.figures[colour ^ 1] ^= m.oppXor;
    p.kings ^= m.kingXor;
}

FastPos FastPosFromBoard(const EngineBoard& board);
void BoardFromFastPos(const FastPos& p, EngineBoard& board);
// The record that makes m on a board holding p.
FastMove FastMoveFromRecord(const FastPos& p, const MoveRecord& m);

// Whether the colour has a capture anywhere.
bool HasCapture(const FastPos& p, int colour);

// Appends the legal moves (every capture sequence if any, else every quiet move) or only
// the captures to out, at most capacity records; returns the number written. Records
// beyond capacity are dropped and *overflow is set.
int GenerateFastMoves(const FastPos& p, int colour, FastMove* out, int capacity, bool* overflow);
int GenerateFastCaptures(const FastPos& p, int colour, FastMove* out, int capacity, bool* overflow);

// The static evaluation of the position for the colour to move; equals Evaluate().
int EvaluateFast(const FastPos& p, int colour);

}  // namespace engine
