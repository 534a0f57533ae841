#include "shell/widgets/DesktopOpen.h"

#include <string>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "platform/desktop/ShellOpen.h"

namespace {

// Tried in this order where the desktop has no default application or it fails.
const std::vector<std::string> kHelpViewers = {"xchm"};
const std::vector<std::string> kWebBrowsers = {"x-www-browser", "sensible-browser", "firefox", "chromium"};

// Opens target; on failure shows message over parent (or over no window once it has gone).
void OpenOrSay(const std::string& target, const std::vector<std::string>& fallbacks, const wxString& message, wxWindow* parent,
               std::function<void(bool)> done)
{
    wxWeakRef<wxWindow> owner(parent);
    ShellOpen(target, fallbacks, [owner, message, done = std::move(done)](bool opened) {
        if (!opened)
            wxMessageBox(message, "Krelo Checkers", wxOK, owner.get());
        if (done)
            done(opened);
    });
}

wxString NoHelpViewerMessage(const std::filesystem::path& file)
{
    return wxString::Format("Cannot open the help file \"%s\": no help viewer was found.",
                            wxString::FromUTF8(file.string()));
}

wxString NoBrowserMessage(const wxString& address)
{
    return wxString::Format("Cannot open \"%s\": no web browser was found.", address);
}

} // namespace

void OpenHelpFile(const std::filesystem::path& file, wxWindow* parent)
{
    OpenOrSay(file.string(), kHelpViewers, NoHelpViewerMessage(file), parent, {});
}

void OpenAddress(const wxString& address, wxWindow* parent, std::function<void(bool opened)> done)
{
    OpenOrSay(std::string(address.utf8_str()), kWebBrowsers, NoBrowserMessage(address), parent, std::move(done));
}
