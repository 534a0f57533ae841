/*
 * Opens a library with dlopen, maps each requested ordinal to a name through the caller's table,
 * and resolves that name with dlsym. The result is all or nothing: out is filled only when every
 * ordinal binds.
 */
#include "platform/library/SharedLibrary.h"

#include <dlfcn.h>

namespace {

// Linear search; with duplicate ordinals the first row wins, and an absent ordinal gives nullptr.
const char* FindName(std::span<const OrdinalName> table, int nOrdinal)
{
    for (const OrdinalName& row : table) {
        if (row.nOrdinal == nOrdinal)
            return row.pszName;
    }
    return nullptr;
}

}  // namespace

bool LoadLibraryByOrdinals(const std::string& path, std::span<const OrdinalName> table,
                           std::span<const int> ordinals, LibraryBinding& out, std::string& error)
{
    // out is reset first, so it is empty on every failure path.
    out = LibraryBinding{};
    error.clear();
    if (path.empty() || path[0] != '/') {
        error = "The library path \"" + path + "\" is not an absolute path.";
        return false;
    }

    // Clears any pending loader error, so that the message read after a failure belongs to this
    // call.
    dlerror();
    // RTLD_NOW resolves everything at load, so missing dependencies fail here; RTLD_LOCAL keeps
    // the library's symbols out of the global namespace.
    void* hModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!hModule) {
        const char* why = dlerror();
        error = "Can't load the library \"" + path + "\"" + (why ? std::string(": ") + why : std::string("."));
        return false;
    }

    std::vector<void*> symbols;
    symbols.reserve(ordinals.size());
    for (int nOrdinal : ordinals) {
        const char* pszName = FindName(table, nOrdinal);
        // An empty name in the table counts as missing.
        if (!pszName || !*pszName) {
            error = "The library \"" + path + "\" has no entry point with the ordinal " +
                    std::to_string(nOrdinal) + ".";
            dlclose(hModule);
            return false;
        }
        dlerror();
        void* pSymbol = dlsym(hModule, pszName);
        // A symbol that resolves to null is treated as missing too.
        if (!pSymbol) {
            error = "The library \"" + path + "\" lacks the entry point \"" + pszName + "\" (ordinal " +
                    std::to_string(nOrdinal) + ").";
            dlclose(hModule);
            return false;
        }
        symbols.push_back(pSymbol);
    }

    out.hModule = hModule;
    out.symbols = std::move(symbols);
    return true;
}
