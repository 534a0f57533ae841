/*
 * Builds the About box by placing controls at fixed dialog-unit positions: the logo, the version
 * text, the two links and a flat gradient OK button. The client area then grows to fit every
 * child. The dialog keys and the initial focus are wired last.
 */
#include "shell/dialogs/CAboutDlg.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "shell/dialogs/DialogServices.h"
#include "shell/widgets/CStaticLink.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

CAboutDlg::CAboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Krelo Checkers", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Starting size only; the loop below may enlarge it.
    SetClientSize(DluSize(this, 450, 198));
    const wxIcon icon = LoadProgramIcon();
    if (icon.IsOk())
        SetIcon(icon);

    // The logo at its own size; without its file the place stays empty.
    const wxImage logo = LoadProgramImage(kAboutLogoFile);
    if (logo.IsOk())
        new wxStaticBitmap(this, wxID_ANY, wxBitmap(logo), Dlu(this, 5, 7));

    new wxStaticText(this, wxID_ANY, kVersionText, Dlu(this, 283, 14), wxDefaultSize, wxST_NO_AUTORESIZE | wxALIGN_LEFT);

    m_linkWeb = new CStaticLink(this, IDC_WEB_LINK, kWebText, Dlu(this, 283, 46));
    // The shown text and the link's target are set separately.
    m_linkWeb->m_link = kWebTarget;
    m_linkMail = new CStaticLink(this, IDC_MAIL_LINK, kMailText, Dlu(this, 283, 63));
    m_linkMail->m_link = kMailTarget;

    m_btnOK = new FooButton(this, wxID_OK, "OK", Dlu(this, 282, 176), DluSize(this, 50, 16));
    // As the default button, OK is what Enter presses.
    m_btnOK->SetDefault();
    m_btnOK->SetGradient(true);
    m_btnOK->SetType(FooButton::TypeFlat);

    // A logo larger than the dialog units make room for widens the box rather than clipping.
    wxSize client = GetClientSize();
    // The client area becomes at least each child's right and bottom edge plus 8 pixels; a logo
    // ending at x 600 gives a client width of 608.
    for (wxWindow* child : GetChildren()) {
        const wxRect r = child->GetRect();
        client.x = std::max(client.x, r.GetRight() + 8);
        client.y = std::max(client.y, r.GetBottom() + 8);
    }
    SetClientSize(client);

    InstallDialogKeys(this);
    // Focus goes to OK once the dialog initialises; Skip lets the default initialisation run as
    // well.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        m_btnOK->SetFocus();
        event.Skip();
    });
    Centre();
}
