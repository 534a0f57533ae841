// Builds the main window's toolbar: 15 buttons and 6 separators of 16 x 15 pixel images.
#pragma once

#include <string>

class wxFrame;
class wxToolBar;

// Images come side by side from the strip picture in the program folder; a
// missing picture leaves blank buttons that still work.
wxToolBar* CreateMainToolBar(wxFrame* frame, const std::string& programDir);
