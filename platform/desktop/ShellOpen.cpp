#include "platform/desktop/ShellOpen.h"

#include <wx/utils.h>

namespace {

bool DesktopOpen(const std::string& target)
{
    const wxString what = wxString::FromUTF8(target);
    if (what.StartsWith("http://") || what.StartsWith("https://") || what.StartsWith("mailto:"))
        return wxLaunchDefaultBrowser(what);
    return wxLaunchDefaultApplication(what);
}

ShellOpenHandler& Handler()
{
    static ShellOpenHandler handler;
    return handler;
}

} // namespace

bool ShellOpen(const std::string& target)
{
    if (Handler())
        return Handler()(target);
    return DesktopOpen(target);
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    ShellOpenHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}
