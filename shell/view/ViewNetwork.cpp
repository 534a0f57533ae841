/*
 * Ties the scene's network game to the main window. The constructor builds a NetGame over the
 * scene's board with this object as its host, attaches it to the scene, points the chat dialog's
 * nickname and send callbacks at it, and starts a timer whose ticks call Poll. NetGame reports
 * back through the INetGameHost methods, which show chat lines, messages, notices and yes/no
 * questions. After a connect, a close or a state change, MirrorIntoScene copies the connection's
 * role, address and port into the scene. The destructor stops polling before it closes the client
 * and detaches the game from the scene.
 */
#include "shell/view/ViewNetwork.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "game/CScene.h"
#include "net/dialogs/CChatDlg.h"
#include "net/dialogs/CNoticeDlg.h"
#include "net/dialogs/ConnectCommand.h"
#include "shell/app/MainFrame.h"
#include "shell/dialogs/DialogServices.h"

ViewNetwork::ViewNetwork(CScene& scene, wxWindow* frame)
    : m_scene(scene)
    , m_pFrame(frame)
    , m_pNet(std::make_unique<NetGame>(scene.m_Board, scene, *this))
{
    m_scene.AttachNetwork(m_pNet.get());
    m_pChat = new CChatDlg(frame, LoadProgramIcon());
    // Both callbacks capture this, so they must not run after this object is gone.
    m_pChat->m_fnNickname = [this] { return GetNickname(); };
    m_pChat->m_fnSendChunk = [this](const std::string& chunk) { m_pNet->SendChat(chunk); };
    // At kPollMs = 50 the event loop calls Poll about twenty times a second.
    m_timer.Start(kPollMs);
}

ViewNetwork::~ViewNetwork()
{
    // Stopping first means no tick can call Poll on a game that is closing.
    m_timer.Stop();
    m_pNet->CloseClient();
    // m_pNet is destroyed with this object, so the scene must not keep its pointer.
    m_scene.AttachNetwork(nullptr);
}

void ViewNetwork::PollTimer::Notify()
{
    m_owner.m_pNet->Poll();
}

void ViewNetwork::Connect()
{
    std::string nickname = m_scene.m_strNickname.c_str();
    // RunConnectCommand may edit the copy; the scene's nickname changes only when it returns true.
    if (RunConnectCommand(m_pFrame, *m_pNet, *this, nickname, LoadProgramIcon()))
        m_scene.m_strNickname = nickname.c_str();
    // The role, address and port are copied back whether the connect succeeded or not.
    MirrorIntoScene();
}

void ViewNetwork::CloseConnection()
{
    wxMessageBox("Close Connect", CMainFrame::kTitle, wxOK, m_pFrame);
    m_pNet->NotifyClose();
    MirrorIntoScene();
}

void ViewNetwork::ShowChat()
{
    m_pChat->Show();
    m_pChat->CentreOnParent();
    m_pChat->Raise();
}

void ViewNetwork::NotifyClose()
{
    m_pNet->NotifyClose();
}

std::string ViewNetwork::GetNickname()
{
    return m_scene.m_strNickname.c_str();
}

void ViewNetwork::ResetClocks()
{
    m_scene.ResetClocks();
}

void ViewNetwork::ShowChatLine(const std::string& strLine)
{
    m_pChat->AppendLine(strLine);
}

void ViewNetwork::ShowMessage(const std::string& strText)
{
    wxMessageBox(wxString::FromUTF8(strText), CMainFrame::kTitle, wxOK, m_pFrame);
}

void ViewNetwork::ShowNotice(const std::string& strText)
{
    // The notice dialog is made on first use; WithdrawNotice before that does nothing.
    if (!m_pNotice)
        m_pNotice = new CNoticeDlg(m_pFrame, CMainFrame::kTitle);
    m_pNotice->Tell(strText);
}

void ViewNetwork::WithdrawNotice(const std::string& strText)
{
    if (m_pNotice)
        m_pNotice->Withdraw(strText);
}

bool ViewNetwork::AskYesNo(const std::string& strCaption, const std::string& strQuestion)
{
    // Only the Yes button gives true; No or closing the box gives false.
    return wxMessageBox(wxString::FromUTF8(strQuestion), wxString::FromUTF8(strCaption),
                        wxYES_NO | wxICON_QUESTION) == wxYES;
}

void ViewNetwork::Beep()
{
    wxBell();
}

void ViewNetwork::OnNetStateChanged()
{
    MirrorIntoScene();
    // m_pFrame may be null, so the UI update runs only when there is a frame.
    if (m_pFrame)
        m_pFrame->UpdateWindowUI();
}

// The controller keeps the connection's role and address with its settings.
void ViewNetwork::MirrorIntoScene()
{
    m_scene.m_bServer = m_pNet->m_bServer;
    m_scene.m_strAddress = m_pNet->m_strAddress.c_str();
    m_scene.m_nPort = m_pNet->m_nPort;
}
