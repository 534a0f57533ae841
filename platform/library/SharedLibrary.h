// Loading a shared library by absolute path and binding its entry points by ordinal.
// A library made for us exports its functions by name and publishes a table that maps
// each ordinal to its exported name; the caller hands that table in.
#pragma once

#include <span>
#include <string>
#include <vector>

// One row of a library's ordinal table.
struct OrdinalName
{
    int nOrdinal;
    const char* pszName;
};

// A loaded library and the symbols bound from it, in the order of the ordinals asked for.
struct LibraryBinding
{
    void* hModule = nullptr;
    std::vector<void*> symbols;
};

// Loads the library at `path` (an absolute path; a bare or relative name is refused, so
// no search path is involved) and binds every ordinal of `ordinals` through `table`.
// Returns true with every symbol non-null. On any failure returns false, leaves `out`
// empty, closes the library again and says in `error` what failed: the path, the
// loader's message, an ordinal missing from the table, or a name the library lacks.
// A library loaded successfully stays loaded for the rest of the process.
bool LoadLibraryByOrdinals(const std::string& path, std::span<const OrdinalName> table,
                           std::span<const int> ordinals, LibraryBinding& out, std::string& error);
