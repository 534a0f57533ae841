// The rules library's board model: a padded one-dimensional board of 45 cells, the move
// record, and the stack that move generation appends to.
//
// Cells 0-4, 13, 22, 31 and 40-44 are off the board; the 32 playing cells run from row 7
// down to row 0, left to right, four to a row. A step along a diagonal is a fixed cell
// offset, and the off-board border stops every slide without a bounds test.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kCellCount = 45;
constexpr int kFirstCell = 5;
constexpr int kLastCell = 39;

// Cell codes. Bit 0 marks colour 0, bit 1 colour 1, bit 2 a king.
constexpr int kEmpty = 0;
constexpr int kWhiteMan = 1;
constexpr int kBlackMan = 2;
constexpr int kWhiteKing = 5;
constexpr int kBlackKing = 6;
constexpr int kKingBit = 4;
constexpr int kOffBoard = 240;

// The side to move is the colour bit of its figures; the opponent is side ^ 3.
constexpr int kSideWhite = 1;
constexpr int kSideBlack = 2;

// Directions as cell offsets, in generation order: up-right, up-left, down-left, down-right.
constexpr int kDirections[4] = {-4, -5, 4, 5};

constexpr int kMaxCaptures = 12;

// One move. nCaptured ends at its first 0 or after 12 entries; nSaved holds the codes
// those cells had before the move.
struct MoveRecord
{
    int32_t nFrom;
    int32_t nTo;
    int32_t bPromote;
    int32_t nCaptured[kMaxCaptures];
    int32_t nSaved[kMaxCaptures];
};

int CaptureCount(const MoveRecord& m);

// Playing cells by rank (0..31), and their column and row.
extern const int kCellOfRank[32];
extern const int kXOfRank[32];
extern const int kYOfRank[32];

// The cell of a playing square; defined for playing squares only.
inline int XYToCell(int x, int y) { return kCellOfRank[(7 - y) * 4 + (x >> 1)]; }
// Column and row of a playing cell; defined for playing cells only.
void CellToXY(int cell, int& x, int& y);
// True for the 32 playing cells.
bool IsPlayingCell(int cell);

constexpr bool IsOnRow7(int cell) { return cell >= 5 && cell <= 8; }
constexpr bool IsOnRow0(int cell) { return cell >= 36 && cell <= 39; }
// The far row of the side to move: row 7 for white, row 0 for black.
constexpr bool IsFarRow(int side, int cell) { return side == kSideWhite ? IsOnRow7(cell) : IsOnRow0(cell); }

struct EngineBoard
{
    int32_t cells[kCellCount];
};

// Sets every cell to empty and the border to off-board.
void ClearBoard(EngineBoard& board);

// The generated moves. Generation appends at top; a caller notes top before generating
// and puts it back when done. Records that would not fit are dropped and overflow is set.
struct MoveStack
{
    static constexpr int kCapacity = 409600;
    MoveRecord slots[kCapacity];
    int top = 0;
    bool overflow = false;
};

// The working storage of the cell-based model: board, side to move and move stack.
struct RulesContext
{
    EngineBoard board;
    int side = kSideWhite;
    MoveStack stack;
};

void MakeMove(EngineBoard& board, int& side, const MoveRecord& m);
void UnmakeMove(EngineBoard& board, int& side, const MoveRecord& m);

// Appends the moves of the side to move, in generation order.
void GenerateLegalMoves(RulesContext& ctx);
void GenerateCaptures(RulesContext& ctx);
void GenerateQuietMoves(RulesContext& ctx);

}  // namespace engine
