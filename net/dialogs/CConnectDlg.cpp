/*
 * Builds the connect dialog's controls in sizers and moves values between its public fields and
 * those controls. On init, m_strNick, m_strPort and m_strIP fill the controls, Server is selected
 * and the address list is filled from m_fnAddresses. Start! copies the controls back into the
 * fields through TakeControls and ends the dialog unless the address is empty. The radio handlers
 * keep m_nServer in step while the dialog is open. m_fnMessage and m_fnAddresses get defaults here
 * and can be replaced before the dialog is shown.
 */
#include "net/dialogs/CConnectDlg.h"

#include <algorithm>

#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "net/NetSocket.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

CConnectDlg::CConnectDlg(wxWindow* parent, const wxIcon& icon)
    : wxDialog(parent, wxID_ANY, "Connect", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    if (icon.IsOk())
        SetIcon(icon);
    // Sizes are given in dialog units and converted to pixels, so they follow the dialog's font
    // rather than fixed pixels.
    const auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxSize(x, y)); };

    // Start! comes first in the tab order.
    m_btnStart = new FooButton(this, wxID_OK, "Start!", wxDefaultPosition, dlu(50, 14));
    // As the default button, Start! is what Enter presses, and that reaches OnOK.
    m_btnStart->SetDefault();

    auto* nickBox = new wxStaticBoxSizer(wxVERTICAL, this, "Nickname");
    // Controls inside a wxStaticBoxSizer are created as children of its static box, not of the
    // dialog.
    m_editNick = new wxTextCtrl(nickBox->GetStaticBox(), IDC_NICK, wxEmptyString, wxDefaultPosition,
                                wxSize(dlu(109, 14).x, -1));
    nickBox->Add(m_editNick, 0, wxEXPAND | wxALL, dlu(2, 2).x);

    auto* modeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Mode");
    // wxRB_GROUP starts a group, so Server and Client exclude each other.
    m_radioServer = new wxRadioButton(modeBox->GetStaticBox(), IDC_SERVER, "Server", wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_radioClient = new wxRadioButton(modeBox->GetStaticBox(), IDC_CLIENT, "Client");
    modeBox->Add(m_radioServer, 0, wxLEFT | wxTOP, dlu(3, 2).x);
    modeBox->Add(m_radioClient, 0, wxLEFT | wxTOP | wxBOTTOM, dlu(3, 2).x);

    auto* addressBox = new wxStaticBoxSizer(wxVERTICAL, this, "Address");
    wxWindow* addressParent = addressBox->GetStaticBox();
    auto* ipRow = new wxBoxSizer(wxHORIZONTAL);
    ipRow->Add(new wxStaticText(addressParent, wxID_ANY, "IP:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dlu(4, 0).x);
    // wxCB_SORT keeps appended addresses in order; wxCB_DROPDOWN lets the user type an address
    // that is not in the list.
    m_comboIP = new wxComboBox(addressParent, IDC_IP, wxEmptyString, wxDefaultPosition, wxSize(dlu(94, 12).x, -1), 0,
                               nullptr, wxCB_DROPDOWN | wxCB_SORT);
    ipRow->Add(m_comboIP, 1, wxEXPAND);
    auto* portRow = new wxBoxSizer(wxHORIZONTAL);
    portRow->Add(new wxStaticText(addressParent, wxID_ANY, "Port:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 dlu(4, 0).x);
    m_editPort = new wxTextCtrl(addressParent, IDC_PORT, wxEmptyString, wxDefaultPosition, wxSize(dlu(40, 14).x, -1));
    portRow->Add(m_editPort, 0);
    addressBox->Add(ipRow, 0, wxEXPAND | wxALL, dlu(2, 2).x);
    addressBox->Add(portRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, dlu(2, 2).x);

    auto* top = new wxBoxSizer(wxVERTICAL);
    const int margin = dlu(7, 3).x;
    top->Add(nickBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    top->Add(modeBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    top->Add(addressBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    top->Add(m_btnStart, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, margin);
    SetSizer(top);
    top->SetSizeHints(this);
    // Each side takes the larger of the fitted size and this minimum; for example, a fitted
    // 250×300 pixels against a minimum of 266×296 gives 266×300.
    const wxSize least = dlu(133, 148);
    const wxSize now = GetClientSize();
    SetClientSize(std::max(now.x, least.x), std::max(now.y, least.y));
    Layout();

    // The default message box; RunConnectCommand replaces it with one that goes through the host.
    m_fnMessage = [this](const wxString& text) { wxMessageBox(text, "Krelo Checkers", wxOK, this); };
    m_fnAddresses = [] { return HostIPv4Addresses(); };

    Bind(wxEVT_INIT_DIALOG, &CConnectDlg::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &CConnectDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_RADIOBUTTON, &CConnectDlg::OnServer, this, IDC_SERVER);
    Bind(wxEVT_RADIOBUTTON, &CConnectDlg::OnClient, this, IDC_CLIENT);
    InstallDialogKeys(this);
    Centre();
}

void CConnectDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Skip lets wxDialog's own init handling run as well.
    event.Skip();
    m_editNick->ChangeValue(m_strNick);
    m_editPort->ChangeValue(m_strPort);
    m_comboIP->ChangeValue(m_strIP);
    m_btnStart->SetGradient(true);
    m_btnStart->SetType(FooButton::TypeFlat);
    // Init always selects Server, whatever m_nServer held before. SetValue raises no radio event,
    // so m_nServer is set by hand.
    m_radioServer->SetValue(true);
    m_nServer = 1;
    // The list sorts itself; the address field stays empty until one is picked or typed.
    m_comboIP->Clear();
    if (m_fnAddresses) {
        for (const std::string& address : m_fnAddresses())
            m_comboIP->Append(wxString::FromUTF8(address));
    }
    // Clear on a combo box empties its text as well as its list, so the address is put back after
    // the list is rebuilt.
    m_comboIP->ChangeValue(m_strIP);
}

void CConnectDlg::TakeControls()
{
    m_strNick = m_editNick->GetValue();
    m_strPort = m_editPort->GetValue();
    m_strIP = m_comboIP->GetValue();
    // The mode is read from the radio button itself rather than trusted to the handlers.
    m_nServer = m_radioServer->GetValue() ? 1 : 0;
}

void CConnectDlg::OnOK(wxCommandEvent&)
{
    TakeControls();
    // Only the address is checked; an empty nickname or port passes through.
    if (m_strIP.empty()) {
        if (m_fnMessage)
            m_fnMessage("Please select IP address or type it!");
        return;
    }
    // A modal dialog ends with wxID_OK; one shown modelessly is only hidden.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void CConnectDlg::OnServer(wxCommandEvent&)
{
    m_nServer = 1;
}

void CConnectDlg::OnClient(wxCommandEvent&)
{
    m_nServer = 0;
}
