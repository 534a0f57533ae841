// The view's use of the program's dialogs, each a small function with plain inputs and
// outputs.
#pragma once

#include <functional>
#include <string>

class CScene;
class wxWindow;
class CVexilView;

// The splash over the main window; destroyed by the view's timer.
wxWindow* ShowSplash(wxWindow* parent);
// The game result, shown modally.
void ShowResultDialog(wxWindow* parent, const std::string& text);
// The search depth dialog; true with a new level (-5 to 5) when the user chose one.
bool ChooseSearchDepth(wxWindow* parent, int& level);
// The picture file dialog with its preview, opened where the current picture (path on entry)
// lies; true with the chosen path.
bool ChooseBackgroundPicture(wxWindow* parent, std::string& path);
// The sky dialog: every choice switches the sky at once and redraws.
void ChooseSky(wxWindow* parent, CScene& scene, const std::function<void(int sky)>& switchSky);
// Connect, Close Connection and Chat.
void RunNetworkCommand(CVexilView& view, int commandId);
// Help for the program's own dialogs.
void OpenDialogHelpFile();

// Save Game As: a name that doesn't end in a three-letter extension gets ".chr".
std::string SaveGamePathWithExtension(const std::string& path);
