/*
 * Installs the CColor24 dialog hook, which shows the toolkit's full colour dialog parented to the
 * top window, if there is one.
 */
#include "shell/app/PlatformHooks.h"

#include <wx/app.h>
#include <wx/colordlg.h>

#include "foundation/CColor24.h"

void InstallPlatformHooks()
{
    // The current colour comes in through r, g, b; they are overwritten only on OK, and the return
    // value says whether the user accepted.
    CColor24::SetDialogHook([](unsigned char& r, unsigned char& g, unsigned char& b) {
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(wxColour(r, g, b));
        wxColourDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, &data);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const wxColour chosen = dialog.GetColourData().GetColour();
        r = chosen.Red();
        g = chosen.Green();
        b = chosen.Blue();
        return true;
    });
}
