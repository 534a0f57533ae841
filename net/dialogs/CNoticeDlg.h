// A message about the connection that does not stop the game: a small window with the
// text and an OK button, beside the game rather than modal over it, so that moves and
// chat lines go on arriving while it is open. One window serves every notice: a new one
// replaces the text of the one on screen. OK or closing it only hides it.
#pragma once

#include <string>

#include <wx/dialog.h>

class wxStaticText;

class CNoticeDlg : public wxDialog
{
public:
    explicit CNoticeDlg(wxWindow* parent, const wxString& strTitle);

    // Shows the text (UTF-8), in front of the game.
    void Tell(const std::string& strTextUtf8);
    // Hides the window if it still shows this text (UTF-8).
    void Withdraw(const std::string& strTextUtf8);

    wxStaticText* m_text = nullptr;

private:
    std::string m_strShown;  // the text as told, before it was wrapped

    void OnOk(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
};
