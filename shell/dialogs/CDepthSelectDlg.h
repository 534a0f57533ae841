// The search depth dialog: the computer's level chosen from "1" to "11". The caller puts
// the current game level into m_nLevel, shows the dialog modally and, when it ends with
// wxID_OK ("Select"), takes m_nLevel back: always a level from -5 to 5.
#pragma once

#include <wx/dialog.h>

class FooButton;
class wxComboBox;

class CDepthSelectDlg : public wxDialog
{
public:
    static constexpr int IDC_DEPTH = 1019;

    explicit CDepthSelectDlg(wxWindow* parent = nullptr);

    // "Select": the level of the chosen item (or the old level when none is chosen), then
    // the dialog ends with wxID_OK.
    void OnBnClickedOk(wxCommandEvent& event);

    int m_nLevel = 0;
    wxComboBox* m_comboDepth = nullptr;
    FooButton* m_btnSelect = nullptr;
    FooButton* m_btnCancel = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
};
