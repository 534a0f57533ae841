// A position as one line of text, for tests and developer tools:
//   32 characters, one per playing square from row 8 down to row 1, left to right
//   ('w' white man, 'W' white king, 'b' black man, 'B' black king, '.' empty),
//   then a space and the side to move ('w' or 'b').
// The opening with white to move is "bbbbbbbbbbbb........wwwwwwwwwwww w".
#pragma once

#include <string>

#include "engine/EngineBoard.h"

namespace engine {

constexpr const char* kOpeningPosition = "bbbbbbbbbbbb........wwwwwwwwwwww w";

// False for text that is not a position; board and side are then unspecified.
bool ParsePosition(const std::string& text, EngineBoard& board, int& side);
std::string FormatPosition(const EngineBoard& board, int side);

// "A1".."H8" for a playing cell.
std::string SquareName(int cell);
// A move as start and destination, then the captured squares in order and a crowning
// mark: "C3-D4", "C3-G7 x D4 F6", "E5-C1 x D2 K".
std::string MoveText(const MoveRecord& m);

}  // namespace engine
