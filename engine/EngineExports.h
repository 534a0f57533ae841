// What the library's exported functions do, on a given working storage. Exports.cpp binds
// them to the exported names; tests call them directly too.
#pragma once

#include <atomic>

#include "engine/EngineApi.h"
#include "engine/EngineBoard.h"

namespace engine {

// The search depth for a level: level + 4, with the level kept to -64..56 so the depth
// stays within what the search tables hold (the game offers -5..5).
int DepthForLevel(int level);

void ListMovesOfFigure(RulesContext& ctx, CPtrArr<Figure>* figures, const Figure* selected, XYMove* moves,
                       int* count);

int PlayComputerMove(RulesContext& ctx, CPtrArr<Figure>* figures, int humanColor, int level,
                     CArr<Figure*>* captured, Figure** moveFigure, int* moveX, int* moveY, int threads,
                     const std::atomic<bool>* stop);

void ReportState(RulesContext& ctx, CPtrArr<Figure>* figures, int color, int* state);

}  // namespace engine
