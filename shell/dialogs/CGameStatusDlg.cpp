/*
 * Shows the result text under an optional picture, in a 20-point bold font. The text is copied
 * from m_strText when the dialog initialises, so the caller must set it before ShowModal.
 */
#include "shell/dialogs/CGameStatusDlg.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "shell/dialogs/DialogServices.h"
#include "shell/widgets/DialogKeys.h"

CGameStatusDlg::CGameStatusDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Checkers Game Status", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // The font is set first so that the controls made below take the dialog's font.
    SetFont(wxFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Bold()));
    SetClientSize(DluSize(this, 94, 49));

    const wxImage picture = LoadProgramImage(kResultPictureFile);
    if (picture.IsOk()) {
        // Centred over the text, near the top.
        const int x = std::max(0, (GetClientSize().x - picture.GetWidth()) / 2);
        new wxStaticBitmap(this, wxID_ANY, wxBitmap(picture), wxPoint(x, Dlu(this, 0, 2).y));
    }
    const wxPoint textAt = Dlu(this, 2, 33);
    m_stcText = new wxStaticText(this, IDC_RESULT_TEXT, wxEmptyString, textAt, DluSize(this, 90, 11),
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);

    Bind(wxEVT_INIT_DIALOG, &CGameStatusDlg::OnInitDialog, this);
    InstallDialogKeys(this);
    Centre();
}

void CGameStatusDlg::OnInitDialog(wxInitDialogEvent& event)
{
    const wxIcon icon = LoadProgramIcon();
    if (icon.IsOk())
        SetIcon(icon);
    // The label is set here rather than in the constructor, so m_strText assigned after
    // construction still shows.
    m_stcText->SetLabel(m_strText);
    event.Skip();
}
