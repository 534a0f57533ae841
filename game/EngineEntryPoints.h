// The rules library's entry points, bound once and then only read.
#pragma once

#include <string>

#include "engine/EngineApi.h"

struct EngineEntryPoints
{
    PFN_GetAllMovesForSelFigure pfnGetAllMovesForSelFigure = nullptr;  // ordinal 1
    PFN_GetComputerMove pfnGetComputerMove = nullptr;                  // ordinal 2
    PFN_GetCurrentState pfnGetCurrentState = nullptr;                  // ordinal 3
    PFN_StopComputerMove pfnStopComputerMove = nullptr;                // ordinal 4
    void* hEngine = nullptr;  // the loaded library; never unloaded

    // True when every entry point is bound.
    bool IsBound() const
    {
        return pfnGetAllMovesForSelFigure && pfnGetComputerMove && pfnGetCurrentState &&
               pfnStopComputerMove;
    }
};

// Loads the rules library from an absolute path and binds ordinals 1 to 4. On success
// fills `engine` and returns true; otherwise leaves `engine` unbound, says why in
// `error` and returns false.
bool BindEngine(const std::string& path, EngineEntryPoints& engine, std::string& error);
