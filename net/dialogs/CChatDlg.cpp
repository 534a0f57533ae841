/*
 * Shows the chat with the network peer: a read-only history above a one-line message field and a
 * Send button. OnSend, reached by the button or by Alt+S, puts the nickname from m_fnNickname
 * before the text, cuts the line with ChatChunks, and appends each chunk to the history before
 * handing it to m_fnSendChunk when that is set. Lines from the peer come through AppendLine, which
 * also shows the window. Both paths keep m_strHistory and the history control in step through
 * AppendToHistory.
 */
#include "net/dialogs/CChatDlg.h"

#include <algorithm>

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "net/ChatText.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

CChatDlg::CChatDlg(wxWindow* parent, const wxIcon& icon)
    : wxDialog(parent, wxID_ANY, "Checkers Chat", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSTAY_ON_TOP)
{
    if (icon.IsOk())
        SetIcon(icon);
    // Sizes are given in dialog units so they follow the dialog's font.
    const auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };

    m_editHistory = new wxTextCtrl(this, IDC_HISTORY, wxEmptyString, wxDefaultPosition, dlu(170, 151),
                                   wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP | wxSUNKEN_BORDER);
    m_editMessage = new wxTextCtrl(this, IDC_MESSAGE, wxEmptyString, wxDefaultPosition, wxSize(dlu(131, 14).x, -1));
    // The caption's "S" is the key with Alt (see the accelerator below).
    m_btnSend = new FooButton(this, IDC_SEND, "Send!", wxDefaultPosition, wxSize(dlu(33, 14).x, -1));
    m_btnSend->SetDefault();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_editMessage, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(m_btnSend, 0, wxEXPAND | wxLEFT, dlu(5, 0).x);
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int margin = dlu(7, 7).x;
    top->Add(m_editHistory, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    top->Add(row, 0, wxEXPAND | wxALL, margin);
    SetSizer(top);
    top->SetSizeHints(this);
    // The size the sizer asks for is raised to at least 186 by 186 dialog units; a larger size
    // stays as it is.
    const wxSize least = dlu(186, 186);
    const wxSize now = GetClientSize();
    SetClientSize(std::max(now.x, least.x), std::max(now.y, least.y));
    Layout();

    m_btnSend->SetGradient(true);
    m_btnSend->SetType(FooButton::TypeFlat);

    wxAcceleratorEntry keys[1];
    keys[0].Set(wxACCEL_ALT, 'S', IDC_SEND);
    SetAcceleratorTable(wxAcceleratorTable(1, keys));

    Bind(wxEVT_BUTTON, &CChatDlg::OnSend, this, IDC_SEND);
    // The Alt+S accelerator arrives as a menu event with IDC_SEND, so OnSend is bound for it as
    // well as for the button.
    Bind(wxEVT_MENU, &CChatDlg::OnSend, this, IDC_SEND);
    Bind(wxEVT_CLOSE_WINDOW, &CChatDlg::OnClose, this);
    InstallDialogKeys(this);
    Centre();
}

void CChatDlg::OnSend(wxCommandEvent&)
{
    m_strMessage = m_editMessage->GetValue();
    if (m_strMessage.empty())
        return;
    // Without a nickname callback the line begins with " : ".
    const std::string strNick = m_fnNickname ? m_fnNickname() : std::string();
    const std::string strLine = strNick + " : " + std::string(m_strMessage.utf8_str());
    for (const std::string& strChunk : ChatChunks(strLine)) {
        AppendToHistory(wxString::FromUTF8(strChunk));
        if (m_fnSendChunk)
            m_fnSendChunk(strChunk);
    }
    m_strMessage.clear();
    // ChangeValue empties the field without raising a text-change event.
    m_editMessage->ChangeValue(m_strMessage);
    ScrollToEnd();
}

void CChatDlg::AppendLine(const std::string& strLineUtf8)
{
    AppendToHistory(wxString::FromUTF8(strLineUtf8));
    // A line from the peer brings a hidden window back.
    Show();
    ScrollToEnd();
}

void CChatDlg::AppendToHistory(const wxString& strLine)
{
    // Every line goes in after a line break, so the history's first line stays empty.
    const wxString strAdd = "\n" + strLine;
    m_strHistory += strAdd;
    m_editHistory->AppendText(strAdd);
}

void CChatDlg::ScrollToEnd()
{
    m_editHistory->ShowPosition(m_editHistory->GetLastPosition());
}

void CChatDlg::OnClose(wxCloseEvent&)
{
    // Only hidden: the window and its history stay for the whole run.
    Hide();
}
