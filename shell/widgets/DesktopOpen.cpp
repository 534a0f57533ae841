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

// What to say when nothing opened the target, given the fallbacks that were tried.
using FailureMessage = std::function<wxString(const std::vector<std::string>& tried)>;

// Opens target; on failure shows the message over parent (or over no window once it has gone).
void OpenOrSay(const std::string& target, const std::vector<std::string>& fallbacks, FailureMessage message,
               wxWindow* parent, std::function<void(bool)> done)
{
    wxWeakRef<wxWindow> owner(parent);
    auto told = [owner, message = std::move(message), done = std::move(done)](bool opened,
                                                                            const std::vector<std::string>& tried) {
        if (!opened)
            wxMessageBox(message(tried), "Krelo Checkers", wxOK, owner.get());
        if (done)
            done(opened);
    };
    ShellOpen(target, fallbacks, std::move(told));
}

// The fallbacks tried, as "a, b".
wxString ProgramNames(const std::vector<std::string>& tried)
{
    wxString names;
    for (const std::string& name : tried)
        names += (names.empty() ? "" : ", ") + wxString::FromUTF8(name);
    return names;
}

// No help viewer at all, or viewers that ran and failed: then the file is there to open by hand.
wxString HelpFailureMessage(const std::filesystem::path& file, const std::vector<std::string>& tried)
{
    const wxString name = wxString::FromUTF8(file.string());
    if (tried.empty())
        return wxString::Format("Cannot open the help file \"%s\": no help viewer was found.", name);
    return wxString::Format("Cannot open the help file \"%s\": the help viewers tried (%s) could not open it. "
                            "Please open the file in a help viewer by hand.",
                            name, ProgramNames(tried));
}

// No browser at all, or browsers that ran and failed: then the address is there to open by hand.
wxString BrowserFailureMessage(const wxString& address, const std::vector<std::string>& tried)
{
    if (tried.empty())
        return wxString::Format("Cannot open \"%s\": no web browser was found.", address);
    return wxString::Format("Cannot open \"%s\": the web browsers tried (%s) could not open it. "
                            "Please open the address in a web browser by hand.",
                            address, ProgramNames(tried));
}

} // namespace

void OpenHelpFile(const std::filesystem::path& file, wxWindow* parent)
{
    auto message = [file](const std::vector<std::string>& tried) { return HelpFailureMessage(file, tried); };
    OpenOrSay(file.string(), kHelpViewers, message, parent, {});
}

void OpenAddress(const wxString& address, wxWindow* parent, std::function<void(bool opened)> done)
{
    auto message = [address](const std::vector<std::string>& tried) { return BrowserFailureMessage(address, tried); };
    OpenOrSay(std::string(address.utf8_str()), kWebBrowsers, message, parent, std::move(done));
}
