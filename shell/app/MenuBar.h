// Builds the main window's menu bar and its key table.
#pragma once

class wxMenuBar;
class wxAcceleratorTable;

wxMenuBar* CreateMainMenuBar();

// Keys that no menu label carries: Alt+Backspace (undo), Ctrl+P and Escape (stop thinking, or
// a replay), F1 (help index).
wxAcceleratorTable CreateExtraAccelerators();
