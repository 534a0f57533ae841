// What the dialogs need from around them: message boxes (replaceable, so tests can record
// them), the program's pictures from the program folder, and dialog-unit placement.
#pragma once

#include <filesystem>
#include <functional>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Picture files of the program folder that the dialogs show.
constexpr const char* kAboutLogoFile = "Images/logo.bmp";        // 400 x 300, the About box
constexpr const char* kSplashFile = "Images/splash.bmp";         // 520 x 312, the splash
constexpr const char* kResultPictureFile = "Images/result.bmp";  // 100 x 100, the game result
constexpr const char* kProgramIconFile = "Images/icon32.bmp";    // the program icon

// The title of message boxes that are given none of their own.
constexpr const char* kProgramTitle = "Krelo Checkers";

using DialogMessageHandler = std::function<void(const wxString& text, wxWindow* parent)>;

// Shows a message box with the program's title and an OK button.
void ShowDialogMessage(const wxString& text, wxWindow* parent);

// Replaces the message box (an empty handler restores it); returns the previous one.
DialogMessageHandler SetDialogMessageHandler(DialogMessageHandler handler);

// The full path of a file in the program folder.
std::filesystem::path ProgramFile(const char* name);

// A picture of the program folder; an invalid image when it is missing or unreadable.
wxImage LoadProgramImage(const char* name);

// The program icon; an invalid icon when its picture is missing.
wxIcon LoadProgramIcon();

// Ends a modal dialog with the code, or hides a modeless one with that return code.
void EndDialogWith(wxDialog* dialog, int code);

// Positions and sizes given in dialog units, in pixels of the window's font.
wxPoint Dlu(wxWindow* window, int x, int y);
wxSize DluSize(wxWindow* window, int w, int h);
