// The text form of a whole board in a saved game: the value of the "Figures" key.
//
// One line of decimal numbers, each followed by one blank: the figures in play, the
// captured black and then the captured white figures, the history steps (each: its
// last move, its figures, its captured white and then its captured black figures), and
// the move list, whose lines are "text TAB fromX TAB fromY TAB toX TAB toY TAB".
//
// The reader takes a number only where the text is one whole number in its field's range
// (blanks and TABs around it are taken), and holds every count to what the rest of the value
// holds: the lists of figures to their ranges, the history to the steps the text gives
// (nothing is set aside for a count), the move list to the whole lines that follow, checked
// before a line is read. So a damaged value is refused, whatever its counts say, at a cost
// bounded by its length, and nothing of it reaches the game unless it is read whole. It never
// passes the end of the text.
// One leniency is kept for values cut off inside their history or before their move list: the
// history holds the whole steps the text gives (the step that is cut is dropped; a value cut
// before its first step is whole is refused) and the move list is empty, and the reader says
// that the value was cut. A move list is read only whole.
// CheckFiguresImage then says whether the numbers make a board.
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

// Reads a value (trailing blanks, TABs and line ends may or may not have been cut); the
// text ends at its first NUL or after length bytes. Returns the empty text and fills image
// when the value can be read; else a short reason for the user, and image is left empty.
// Refused: an empty value; a word where a number belongs that is not a number or lies
// outside its field's range (a figure count 1 to 24, a step's 0 to 24, captured counts 0 to
// 12, other counts from 0, every other number within 32 bits); a value that ends before
// its first history step is whole; a history count larger or smaller than the steps that
// follow, a move-list count larger than the lines that follow; a value that ends inside a
// move-list line; anything left over after the last line. *pCut, when asked for, tells
// whether a value that can be read ended before its move list (so its history may hold
// fewer steps than were saved, and its move list is lost).
std::string ReadFiguresValue(const char* text, std::size_t length, FiguresImage& image, bool* pCut = nullptr);
// The same for a NUL-terminated value that is known to be sound: the image, or an empty
// one when the value cannot be read.
FiguresImage ReadFiguresValue(const char* text);

// Whether the image is a board this program can play on: every figure record of the
// position and of every history step has type 1 or 2, colour 0 or 1, a playing square
// (x and y 0 to 7, x + y even) and a square of its own; each colour has at most 12
// figures, counting those in play and those captured; a captured list holds figures of
// its own colour only; each last move is four numbers from -1 to 7; every move-list
// line is the notation of a move ("C3 - D4", as the board writes it) with its squares'
// numbers from 0 to 7, so that numbers a wrong count has shifted into a line's text are
// not taken for one.
// Returns the empty text when it is, else a short reason for the user.
std::string CheckFiguresImage(const FiguresImage& image);
