// The Connect command: the connect dialog, then the server (its address put on the
// clipboard for the user to pass on) or the client is started.
#pragma once

#include <string>

#include <wx/icon.h>
#include <wx/string.h>

class INetGameHost;
class NetGame;
class wxWindow;

// Puts the text on the clipboard. False, with the message to show, when it cannot.
bool PutTextOnClipboard(const wxString& strText, wxString& strError);

// Does nothing while a network game is on. Otherwise shows the connect dialog with the
// nickname (UTF-8); unless it ends with Start! and still no network game is on, nothing
// changes. Then the nickname is taken
// back, and the server is started (the address on the clipboard first, and a message
// telling the user to give it to the opponent) or the client starts connecting. Messages
// go through the host. True when a server or a client was started.
bool RunConnectCommand(wxWindow* parent, NetGame& net, INetGameHost& host, std::string& strNickname,
                       const wxIcon& icon = wxNullIcon);
