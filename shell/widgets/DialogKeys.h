// The keys that every dialog of the program shares: F1 opens the dialogs' help file
// "Sorvaki.chm" from the program folder, Enter presses the focused or the default
// FooButton, Escape presses the Cancel button (or closes a dialog without one).
#pragma once

#include <filesystem>

class wxDialog;
class wxKeyEvent;

// The help file that F1 opens in a dialog.
std::filesystem::path DialogHelpPath();

// Opens DialogHelpPath() with the desktop (through the shell-open seam); the result is not
// looked at.
void OpenDialogHelp();

// Hooks the keys above into the dialog.
void InstallDialogKeys(wxDialog* dialog);

// What the hook does with one key press; true when the key was used.
bool HandleDialogKey(wxDialog* dialog, const wxKeyEvent& event);
