// The sky selection dialog: the skies of the Environment folder as large icons (thumbnail
// and name) in the order of the sky listing, the current sky selected. Choosing an icon
// switches the sky at once through the callback; there is no OK or Cancel, and the last
// sky chosen stays. Every opening lists the folder anew.
#pragma once

#include <filesystem>
#include <functional>

#include <wx/dialog.h>

class wxListCtrl;
class wxListEvent;

class CSelectBackGround : public wxDialog
{
public:
    // Told the sky number to switch to: the caller sets its sky number, selects that sky
    // and redraws.
    using SkySwitch = std::function<void(int skyNumber)>;

    CSelectBackGround(wxWindow* parent, const std::filesystem::path& environmentDir, int skyNumber, SkySwitch onSwitch);

    // The sky number to select at the next opening.
    void SetSkyNumber(int skyNumber) { m_nSkyNumber = skyNumber; }
    // The sky chosen last (or the one given, when none was chosen).
    int GetSkyNumber() const { return m_nSkyNumber; }

    // Lists the folder and fills the icons; true after a complete filling. After a failure
    // (with its message) the list stays empty.
    bool FillList();
    void OnItemChangedList(wxListEvent& event);
    void FitListToClient();

    wxListCtrl* m_list = nullptr;

private:
    std::filesystem::path m_environmentDir;
    int m_nSkyNumber;
    SkySwitch m_onSwitch;
};
