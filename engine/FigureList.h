// The game's figure list as the rules library reads it.
#pragma once

#include "engine/EngineApi.h"
#include "engine/EngineBoard.h"

namespace engine {

// Whether a figure's fields are in range: type 1 or 2, colour 0 or 1, a playing square.
bool IsValidFigure(const Figure& f);

// Whether the list meets the library's contract: a list, every element a valid figure, at
// most one figure per square and at most 12 of a colour.
bool IsValidFigureList(const CPtrArr<Figure>* figures);

// Builds the board from a valid list (the caller has checked it): every cell empty, the
// border off-board, then each figure's code on its cell.
void BoardFromFigures(const CPtrArr<Figure>& figures, EngineBoard& board);

// The first figure of the list, in index order, on the square; nullptr if none.
Figure* FigureOn(const CPtrArr<Figure>& figures, int x, int y);

}  // namespace engine
