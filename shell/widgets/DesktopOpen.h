// Help files and link targets opened with the desktop. A help file opens with the desktop's
// default application, else with the help viewer found on PATH; an address with the default
// application, else a web browser found on PATH. When nothing opened it a message names the
// file or address and says that no help viewer or web browser was found, or which of them
// were tried and could not open it, so that the user can open it by hand.
#pragma once

#include <filesystem>
#include <functional>

#include <wx/string.h>

class wxWindow;

// Opens the help file; a message (over parent, while it exists) when nothing could open it.
void OpenHelpFile(const std::filesystem::path& file, wxWindow* parent);

// Opens the address; done is told whether something was started (after the message, when
// nothing was).
void OpenAddress(const wxString& address, wxWindow* parent, std::function<void(bool opened)> done);
