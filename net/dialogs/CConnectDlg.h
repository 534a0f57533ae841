// The connect dialog: the nickname, server or client, the address and the port. The
// Connect command puts the nickname into m_strNick, shows the dialog modally and, when it
// ends with wxID_OK (Start!), takes m_strNick, m_nServer, m_strIP and m_strPort back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/icon.h>

class FooButton;
class wxComboBox;
class wxRadioButton;
class wxTextCtrl;

class CConnectDlg : public wxDialog
{
public:
    static constexpr int IDC_NICK = 1002;
    static constexpr int IDC_SERVER = 1003;
    static constexpr int IDC_CLIENT = 1004;
    static constexpr int IDC_IP = 1005;
    static constexpr int IDC_PORT = 1006;

    explicit CConnectDlg(wxWindow* parent = nullptr, const wxIcon& icon = wxNullIcon);

    // Start! (also Enter): takes the controls' contents; an empty address is refused with
    // a message and the dialog stays open, otherwise it ends with wxID_OK.
    void OnOK(wxCommandEvent& event);
    void OnServer(wxCommandEvent& event);
    void OnClient(wxCommandEvent& event);

    wxString m_strNick;           // in and out
    wxString m_strPort = "5555";  // out
    int m_nServer = 1;            // out: 1 server, 0 client
    wxString m_strIP;             // out

    // The message box (the program's title, OK). Tests replace it.
    std::function<void(const wxString&)> m_fnMessage;
    // The addresses offered in the list; by default "127.0.0.1" and this host's IPv4 addresses.
    std::function<std::vector<std::string>()> m_fnAddresses;

    wxTextCtrl* m_editNick = nullptr;
    wxRadioButton* m_radioServer = nullptr;
    wxRadioButton* m_radioClient = nullptr;
    wxComboBox* m_comboIP = nullptr;
    wxTextCtrl* m_editPort = nullptr;
    FooButton* m_btnStart = nullptr;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void TakeControls();
};
