/*
 * Binds the rules library: it resets engine so that a failed load leaves it unbound, builds the
 * ordinal and name table from kEngineExports, loads ordinals 1 to 4, and then casts the symbols
 * into the four entry points.
 */
#include "game/EngineEntryPoints.h"

#include <iterator>

#include "platform/library/SharedLibrary.h"

bool BindEngine(const std::string& path, EngineEntryPoints& engine, std::string& error)
{
    engine = EngineEntryPoints{};

    OrdinalName table[std::size(kEngineExports)];
    for (size_t i = 0; i < std::size(kEngineExports); ++i)
        table[i] = {kEngineExports[i].nOrdinal, kEngineExports[i].pszName};
    const int ordinals[] = {1, 2, 3, 4};

    LibraryBinding binding;
    if (!LoadLibraryByOrdinals(path, table, ordinals, binding, error))
        return false;

    // The symbols are taken in the order of ordinals: index 0 holds ordinal 1, and so on.
    engine.pfnGetAllMovesForSelFigure = reinterpret_cast<PFN_GetAllMovesForSelFigure>(binding.symbols[0]);
    engine.pfnGetComputerMove = reinterpret_cast<PFN_GetComputerMove>(binding.symbols[1]);
    engine.pfnGetCurrentState = reinterpret_cast<PFN_GetCurrentState>(binding.symbols[2]);
    engine.pfnStopComputerMove = reinterpret_cast<PFN_StopComputerMove>(binding.symbols[3]);
    engine.hEngine = binding.hModule;
    return true;
}
