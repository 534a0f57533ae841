/*
 * Runs the connect dialog modally and turns its result into a started client or server on NetGame,
 * passing the dialog's and the command's messages to INetGameHost::ShowMessage.
 */
#include "net/dialogs/ConnectCommand.h"

#include <wx/clipbrd.h>

#include "net/ChatText.h"
#include "net/NetGame.h"
#include "net/NetGameHost.h"
#include "net/dialogs/CConnectDlg.h"

bool PutTextOnClipboard(const wxString& strText, wxString& strError)
{
    // The clipboard must be opened before setting data, and it is closed again even when setting
    // fails.
    if (!wxTheClipboard->Open()) {
        strError = "Cannot open the Clipboard";
        return false;
    }
    // The clipboard takes ownership of the data object passed to SetData.
    const bool bSet = wxTheClipboard->SetData(new wxTextDataObject(strText));
    wxTheClipboard->Close();
    if (!bSet) {
        strError = "Unable to set Clipboard data";
        return false;
    }
    return true;
}

bool RunConnectCommand(wxWindow* parent, NetGame& net, INetGameHost& host, std::string& strNickname,
                       const wxIcon& icon)
{
    // Nothing is shown while a network game is on.
    if (net.IsNetGame())
        return false;
    CConnectDlg dlg(parent, icon);
    dlg.m_strNick = wxString::FromUTF8(strNickname);
    dlg.m_fnMessage = [&host](const wxString& text) { host.ShowMessage(std::string(text.utf8_str())); };
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // A game may have begun while the dialog was open (a server listening from an earlier
    // Connect); it is not replaced.
    if (net.IsNetGame())
        return false;

    strNickname = dlg.m_strNick.utf8_str();
    const std::string strAddress(dlg.m_strIP.utf8_str());
    const int nPort = ParsePortText(std::string(dlg.m_strPort.utf8_str()));
    // For a client there is no clipboard step, and true follows the start of connecting at once.
    if (!dlg.m_nServer) {
        net.StartClient(strAddress, nPort);
        return true;
    }
    wxString strError;
    // For a server, the address goes on the clipboard first; if that fails, no server is started.
    if (!PutTextOnClipboard(dlg.m_strIP, strError)) {
        host.ShowMessage(std::string(strError.utf8_str()));
        return false;
    }
    // A server that fails to start returns false with no message from here.
    if (!net.StartServer(strAddress, nPort))
        return false;
    host.ShowMessage("The IP address is in clipboard.\nPlease give this address to your opponent.");
    return true;
}
