// The keys that every dialog of the program shares: F1 opens the dialogs' help file
// "Sorvaki.chm" from the program folder, Enter presses the focused or the default
// FooButton, Escape presses the Cancel button (or closes a dialog without one).
#pragma once

#include <filesystem>

class wxDialog;
class wxKeyEvent;
class wxWindow;

// The help file that F1 opens in a dialog.
std::filesystem::path DialogHelpPath();

// Opens DialogHelpPath() with the desktop or the help viewer; a message over parent when
// neither is there.
void OpenDialogHelp(wxWindow* parent);

// Hooks the keys above into the dialog.
void InstallDialogKeys(wxDialog* dialog);

// What the hook does with one key press; true when the key was used.
bool HandleDialogKey(wxDialog* dialog, const wxKeyEvent& event);
