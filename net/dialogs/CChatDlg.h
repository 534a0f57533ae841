// The chat window: the history of the lines typed on both sides (and the hellos), and a
// line to type a message into. It is made once, hidden, and lives as long as the game;
// closing it only hides it. Send cuts the line (nickname, " : ", message) into chunks of
// 40 characters, appends each to the history and hands it to m_fnSendChunk.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/icon.h>

class FooButton;
class wxTextCtrl;

class CChatDlg : public wxDialog
{
public:
    static constexpr int IDC_HISTORY = 1007;
    static constexpr int IDC_MESSAGE = 1008;
    static constexpr int IDC_SEND = 1009;

    // Made hidden; it stays on top of the other windows when shown.
    explicit CChatDlg(wxWindow* parent = nullptr, const wxIcon& icon = wxNullIcon);

    // The local nickname now (UTF-8).
    std::function<std::string()> m_fnNickname;
    // Sends one chunk (UTF-8) to the opponent; nothing happens without a connection.
    std::function<void(const std::string&)> m_fnSendChunk;

    // A line from the opponent (or a hello): what is being typed stays, the line is
    // appended on a new line, the window is shown and scrolled to its end.
    void AppendLine(const std::string& strLineUtf8);

    // Send! (also Enter and Alt+S): nothing for an empty message.
    void OnSend(wxCommandEvent& event);

    wxString m_strHistory;  // only ever appended to
    wxString m_strMessage;  // the message being typed

    wxTextCtrl* m_editHistory = nullptr;
    wxTextCtrl* m_editMessage = nullptr;
    FooButton* m_btnSend = nullptr;

private:
    void AppendToHistory(const wxString& strLine);
    void ScrollToEnd();
    void OnClose(wxCloseEvent& event);
};
