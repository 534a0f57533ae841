// The toolbar's button pictures and the program icon, colour-keyed: every pixel of
// the key colour magenta (255, 0, 255) is transparent.
#pragma once

#include "Image.h"

constexpr int kToolbarButtons = 15;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;

// One strip of 15 buttons of 16 x 15, side by side in toolbar order: New Game, Open
// Game, Save Game, Go to Start, Undo, Play, Redo, Go to End, Stop Thinking!, Connect,
// Close Connection, Chat, Start Game, Rotate Board, About.
Bytes8 MakeToolbarStrip();

// The program icon at size x size pixels.
Bytes8 MakeAppIcon(int size);
