/*
 * Update only counts its calls and returns 0; UpdateCallCount reads that count.
 */
#include "platform/desktop/Updater.h"

namespace {
int g_calls = 0;
}

int Update(const char* /*infoAddress*/, float /*version*/)
{
    ++g_calls;
    return 0;
}

int UpdateCallCount()
{
    return g_calls;
}
