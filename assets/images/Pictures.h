// The pictures of the program's dialogs.
#pragma once

#include "Image.h"

// The program's logo: a board with figures floating over the bay, and the title.
// The about box takes it at 400 x 300, the splash at 520 x 312.
Image MakeLogo(int width, int height, bool withSubtitle);

// The game result picture: a bronze crowned king on a dark ground, size x size.
Image MakeResultPicture(int size);
