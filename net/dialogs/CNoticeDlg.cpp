/*
 * Keeps one notice window for reuse. Tell sets the text, refits the window and shows it without
 * making it modal. Withdraw hides the window only while it still shows the same text. OK, Escape
 * and closing all just hide it, so the object survives for the next notice.
 */
#include "net/dialogs/CNoticeDlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

CNoticeDlg::CNoticeDlg(wxWindow* parent, const wxString& strTitle)
    : wxDialog(parent, wxID_ANY, strTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
             0, wxALL, 10);
    m_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    row->Add(m_text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    column->Add(ok, 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizer(column);
    // Escape is mapped to the OK id, so it also goes through OnOk.
    SetEscapeId(wxID_OK);
    Bind(wxEVT_BUTTON, &CNoticeDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, &CNoticeDlg::OnClose, this);
}

void CNoticeDlg::Tell(const std::string& strTextUtf8)
{
    m_strShown = strTextUtf8;
    m_text->SetLabel(wxString::FromUTF8(strTextUtf8));
    // The text is wrapped at 480 pixels; m_strShown keeps the unwrapped text so that Withdraw can
    // compare it.
    m_text->Wrap(480);
    GetSizer()->Fit(this);
    if (GetParent())
        CentreOnParent();
    Show();
    Raise();
}

void CNoticeDlg::Withdraw(const std::string& strTextUtf8)
{
    // Only the latest text matches, so withdrawing an older notice leaves a newer one on screen.
    if (m_strShown == strTextUtf8)
        Hide();
}

void CNoticeDlg::OnOk(wxCommandEvent&)
{
    Hide();
}

void CNoticeDlg::OnClose(wxCloseEvent&)
{
    // The close event is neither skipped nor allowed to destroy the window, so it only hides.
    Hide();
}
