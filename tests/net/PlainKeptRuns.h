// Runs of the plain pairing that failed, kept as their events' lines (as a failure prints
// them: "seed <n>", then one line an event), each with what went wrong then.
#pragma once

#include <vector>

struct KeptRun
{
    const char* pszWhat;
    const char* pszRun;
};

extern const std::vector<KeptRun> kPlainKeptRuns;
