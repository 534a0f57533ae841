// The text form of a whole board in a saved game: the value of the "Figures" key.
//
// One line of decimal numbers, each followed by one blank: the figures in play, the
// captured black and then the captured white figures, the history steps (each: its
// last move, its figures, its captured white and then its captured black figures), and
// the move list, whose lines are "text TAB fromX TAB fromY TAB toX TAB toY TAB".
//
// The reader never passes the end of the text: a list stops where the text stops, a
// missing number reads as 0, a count that is missing or below 1 gives an empty list.
// It takes the numbers as they stand; CheckFiguresImage says whether they make a board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Type, colour, x and y of one figure.
struct FiguresRecord
{
    int32_t type = 0;
    int32_t color = 0;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const FiguresRecord&) const = default;
};

// One stored position of the history.
struct FiguresStep
{
    int32_t lastMove[4] = {0, 0, 0, 0};  // fromX, fromY, toX, toY; -1 four times before any move
    std::vector<FiguresRecord> figures;
    std::vector<FiguresRecord> deletedWhite;  // x and y are 0
    std::vector<FiguresRecord> deletedBlack;

    bool operator==(const FiguresStep&) const = default;
};

// One line of the move list.
struct FiguresLine
{
    std::string text;  // the notation, e.g. "C3 - D4"
    int32_t fromX = 0;
    int32_t fromY = 0;
    int32_t toX = 0;
    int32_t toY = 0;

    bool operator==(const FiguresLine&) const = default;
};

// Everything the "Figures" value holds.
struct FiguresImage
{
    std::vector<FiguresRecord> figures;
    std::vector<FiguresRecord> deletedBlack;  // in capture order
    std::vector<FiguresRecord> deletedWhite;
    std::vector<FiguresStep> history;         // oldest first
    std::vector<FiguresLine> moves;

    bool operator==(const FiguresImage&) const = default;
};

// The value as written into the file, with its closing "\n". A move-list text cannot
// hold a TAB or a line end: such characters are written as blanks.
std::string WriteFiguresValue(const FiguresImage& image);

// Reads a value (trailing blanks and TABs may or may not have been cut). text must be
// NUL-terminated; only the bytes before its first NUL are looked at.
FiguresImage ReadFiguresValue(const char* text);
// The same over length bytes; the text ends at its first NUL or after length bytes.
// pbLeftOver, when given, tells whether anything but blanks, TABs and line ends follows
// the last field that the counts describe.
FiguresImage ReadFiguresValue(const char* text, std::size_t length, bool* pbLeftOver = nullptr);

// Whether a value read with ReadFiguresValue holds exactly what its counts describe: no
// data left over after its last field, and every move-list line's text the notation of a
// move ("C3 - D4", as the board writes it), so that numbers a wrong count has shifted
// into a line's text are not taken for one. A value cut short passes (its lists stop
// where the text stops). Returns the empty text when it does, else a short reason for the
// user.
std::string CheckFiguresCounts(const FiguresImage& image, bool bLeftOver);

// Whether the image is a board this program can play on: every figure record of the
// position and of every history step has type 1 or 2, colour 0 or 1, a playing square
// (x and y 0 to 7, x + y even) and a square of its own; each colour has at most 12
// figures, counting those in play and those captured; a captured list holds figures of
// its own colour only; each last move is four numbers from -1 to 7.
// Returns the empty text when it is, else a short reason for the user.
std::string CheckFiguresImage(const FiguresImage& image);
