// The board pictures: the figures' wood and the dark squares' stone.
#pragma once

#include "Image.h"

// Light, finely grained wood. The whole picture is projected from above onto one
// figure, so it is one piece of plank, not a repeating tile.
Image MakeWoodTexture(int size);

// Pale veined marble for one dark square; the game tints it with the square's colour.
Image MakeBoardTexture(int size);
