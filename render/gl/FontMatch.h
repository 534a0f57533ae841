// Finds the font file for a face name and weight through fontconfig, so that the
// usual Windows face names ("Arial") reach their metric-compatible Linux fonts.
#pragma once

#include <string>

struct FontFileMatch
{
    std::string path;       // the font file
    int index = 0;          // the face inside the file
    bool embolden = false;  // no real face of that weight: embolden the outlines
};

// face: a family name (empty or null means the default sans-serif family);
// weight: 1 to 1000 as in OpenType (400 normal, 700 bold; 0 means normal).
// False when fontconfig finds no font file at all.
bool MatchFontFile(const char* face, int weight, FontFileMatch& out);
