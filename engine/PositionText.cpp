/*
 * Converts between a board and its one-line text through kCellOfRank, which maps the 32 playing
 * squares in text order to board cells. It also names squares and moves for display.
 */
#include "engine/PositionText.h"

namespace engine {

bool ParsePosition(const std::string& text, EngineBoard& board, int& side)
{
    if (text.size() != 34 || text[32] != ' ' || (text[33] != 'w' && text[33] != 'b'))
        return false;
    // A character that is not one of the five makes the function return false with the board only
    // partly filled.
    ClearBoard(board);
    for (int r = 0; r < 32; ++r) {
        int code;
        switch (text[r]) {
        case 'w': code = kWhiteMan; break;
        case 'W': code = kWhiteKing; break;
        case 'b': code = kBlackMan; break;
        case 'B': code = kBlackKing; break;
        case '.': code = kEmpty; break;
        default: return false;
        }
        board.cells[kCellOfRank[r]] = code;
    }
    side = text[33] == 'w' ? kSideWhite : kSideBlack;
    return true;
}

std::string FormatPosition(const EngineBoard& board, int side)
{
    std::string s;
    for (int r = 0; r < 32; ++r) {
        switch (board.cells[kCellOfRank[r]]) {
        case kWhiteMan: s += 'w'; break;
        case kWhiteKing: s += 'W'; break;
        case kBlackMan: s += 'b'; break;
        case kBlackKing: s += 'B'; break;
        // Any other cell code prints '.', whether the cell is empty or not.
        default: s += '.'; break;
        }
    }
    s += side == kSideWhite ? " w" : " b";
    return s;
}

std::string SquareName(int cell)
{
    int x = 0;
    int y = 0;
    CellToXY(cell, x, y);
    if (x < 0)
        return "??";
    // The column letter comes first, then the row digit: x 2 and y 3 give "C4".
    return std::string{static_cast<char>('A' + x), static_cast<char>('1' + y)};
}

std::string MoveText(const MoveRecord& m)
{
    std::string s = SquareName(m.nFrom);
    s += '-';
    s += SquareName(m.nTo);
    const int n = CaptureCount(m);
    if (n > 0) {
        // Captured squares follow in the record's order, so "C3-G7 x D4 F6" lists the first
        // capture first.
        s += " x";
        for (int k = 0; k < n; ++k) {
            s += ' ';
            s += SquareName(m.nCaptured[k]);
        }
    }
    if (m.bPromote)
        s += " K";
    return s;
}

}  // namespace engine
