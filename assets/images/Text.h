// Titles drawn with FreeType from a font that fontconfig finds.
#pragma once

#include <string>

#include "Image.h"

struct TextStyle
{
    std::string font = "Liberation Serif:bold:italic";  // a fontconfig pattern
    double pixelSize = 40;
    V3 colour{1, 1, 1};
    V3 shadow{0, 0, 0};
    double shadowOffset = 2;  // pixels down and right; 0 for none
    double shadowOpacity = 0.6;
};

// Draws text with its baseline at y, centred on x. False when no font could be
// loaded (the picture is then left without the text).
bool DrawTextCentred(Image& img, const std::string& text, double x, double y, const TextStyle& style);
