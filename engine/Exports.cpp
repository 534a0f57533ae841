// The library's exported entry points. They work on process-wide working storage; nothing
// from one call is read by the next. No exception leaves the library.
//
// Each entry point has working storage of its own, so that calls of different entry
// points may overlap: listing moves, asking for the state and searching from different
// threads at once is safe.
#include <atomic>
#include <type_traits>

#include "engine/EngineApi.h"
#include "engine/EngineExports.h"
#include "engine/FastSearch.h"

#define ENGINE_EXPORT __attribute__((visibility("default")))

namespace {

engine::RulesContext g_movesContext;   // GetAllMovesForSelFigure
engine::RulesContext g_stateContext;   // GetCurrentState
engine::RulesContext g_searchContext;  // GetComputerMove
std::atomic<bool> g_stop{false};

}  // namespace

extern "C" {

ENGINE_EXPORT void GetAllMovesForSelFigure(CPtrArr<Figure>* pFigures, Figure* pSelected, XYMove* pMoves,
                                           int* pnCount)
{
    try {
        engine::ListMovesOfFigure(g_movesContext, pFigures, pSelected, pMoves, pnCount);
    } catch (...) {
        if (pnCount)
            *pnCount = 0;
    }
}

ENGINE_EXPORT int GetComputerMove(CPtrArr<Figure>* pFigures, int nHumanColor, int nLevel,
                                  CArr<Figure*>* pCaptured, Figure** ppMoveFigure, int* pnMoveX, int* pnMoveY)
{
    // A stop asked for before this call began belongs to an earlier search.
    g_stop.store(false);
    try {
        engine::PlayComputerMove(g_searchContext, pFigures, nHumanColor, nLevel, pCaptured, ppMoveFigure, pnMoveX,
                                 pnMoveY, engine::DefaultSearchThreads(), &g_stop);
    } catch (...) {
    }
    return 0;
}

ENGINE_EXPORT void GetCurrentState(CPtrArr<Figure>* pFigures, int nColor, int* pnState)
{
    try {
        engine::ReportState(g_stateContext, pFigures, nColor, pnState);
    } catch (...) {
        if (pnState)
            *pnState = kEngineStateLost;
    }
}

ENGINE_EXPORT void StopComputerMove(void)
{
    g_stop.store(true);
}

}  // extern "C"

static_assert(sizeof(Figure) == 16 && sizeof(XYMove) == 4 * 2 + 4 * 2 + 4 + 12 * 8, "record layout");
static_assert(std::is_same_v<decltype(&GetAllMovesForSelFigure), PFN_GetAllMovesForSelFigure>);
static_assert(std::is_same_v<decltype(&GetComputerMove), PFN_GetComputerMove>);
static_assert(std::is_same_v<decltype(&GetCurrentState), PFN_GetCurrentState>);
static_assert(std::is_same_v<decltype(&StopComputerMove), PFN_StopComputerMove>);
