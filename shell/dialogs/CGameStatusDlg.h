// The game result: a picture and a short text ("You won!", "You have lost!", "White won!",
// "Black won!") in large bold letters. The caller sets m_strText and shows the dialog
// modally; it has no button: Enter, Escape and the close box end it.
#pragma once

#include <wx/dialog.h>

class wxStaticText;

class CGameStatusDlg : public wxDialog
{
public:
    static constexpr int IDC_RESULT_TEXT = 12345;

    explicit CGameStatusDlg(wxWindow* parent = nullptr);

    wxString m_strText;
    wxStaticText* m_stcText = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
};
