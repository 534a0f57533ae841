/*
 * Builds the byte-to-fraction table at compile time. It also holds the colour dialog hook, which
 * ChooseColor calls and SetDialogHook replaces.
 */
#include "foundation/CColor24.h"

#include <array>
#include <utility>

namespace {

// Entry i is i / 255 rounded to six decimals.
constexpr std::array<float, 256> MakeTable()
{
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
        // Adding 127 rounds to the nearest millionth; i=1 gives 1000127/255 = 3922, so 0.003922.
        const long micro = (static_cast<long>(i) * 1000000 + 127) / 255;
        t[static_cast<size_t>(i)] = static_cast<float>(static_cast<double>(micro) / 1e6);
    }
    return t;
}

constexpr std::array<float, 256> kTable = MakeTable();

ColorDialogHook& Hook()
{
    // Built on first use, so it exists whatever the order of static initialisation.
    static ColorDialogHook hook;
    return hook;
}

}  // namespace

constinit const std::array<float, 256> CColor24::s_fTable = kTable;

bool CColor24::ChooseColor()
{
    const ColorDialogHook& hook = Hook();
    if (!hook)
        return false;
    // The dialog is not given the current colour; channels are copied only on OK.
    unsigned char r = 0, g = 0, b = 0;
    if (!hook(r, g, b))
        return false;
    red = r;
    green = g;
    blue = b;
    return true;
}

void CColor24::SetDialogHook(ColorDialogHook hook)
{
    Hook() = std::move(hook);
}
