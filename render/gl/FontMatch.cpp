/*
 * Builds a fontconfig pattern for an upright scalable face of the asked family and weight. It lets
 * fontconfig's configuration and defaults fill in the rest, then reads the file, face index and
 * embolden flag of the best match into the caller's record.
 */
#include "render/gl/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

bool MatchFontFile(const char* face, int weight, FontFileMatch& out)
{
    // A weight of 0 or below means normal, and anything past 1000 is pulled back, so 1200 becomes
    // 1000 before it is turned from the OpenType scale to fontconfig's.
    if (weight <= 0)
        weight = 400;
    weight = std::clamp(weight, 1, 1000);

    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const char* family = (face && *face) ? face : "sans-serif";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The substitutions must come before FcFontMatch: they apply the configured aliases and fill
    // in every field the pattern left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;

    bool found = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        out.path = reinterpret_cast<const char*>(file);
        int index = 0;
        // A match without a face index counts as face 0.
        out.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        FcBool embolden = FcFalse;
        out.embolden = FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
        found = true;
    }
    FcPatternDestroy(match);
    return found;
}
