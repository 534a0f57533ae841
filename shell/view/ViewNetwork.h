// The view's side of network play: the network game attached to the scene, polled by a
// short timer, the chat window, and the window's answers to what the network game asks
// (nickname, clocks, chat lines, messages, questions, beeps).
#pragma once

#include <memory>
#include <string>

#include <wx/timer.h>

#include "net/NetGame.h"
#include "net/NetGameHost.h"

class CChatDlg;
class CNoticeDlg;
class CScene;
class wxWindow;

class ViewNetwork : public INetGameHost
{
public:
    ViewNetwork(CScene& scene, wxWindow* frame);
    ~ViewNetwork() override;

    NetGame& Net() { return *m_pNet; }

    // Connect to another Player via Inet...
    void Connect();
    // Close Connection: tells the user, sends the closing package and closes once.
    void CloseConnection();
    // Chat with Opponent...
    void ShowChat();
    // The program closes: the opponent is told and the connection closed.
    void NotifyClose();

    // INetGameHost
    std::string GetNickname() override;
    void ResetClocks() override;
    void ShowChatLine(const std::string& strLine) override;
    void ShowMessage(const std::string& strText) override;
    void ShowNotice(const std::string& strText) override;
    void WithdrawNotice(const std::string& strText) override;
    bool AskYesNo(const std::string& strCaption, const std::string& strQuestion) override;
    void Beep() override;
    void OnNetStateChanged() override;

    static constexpr int kPollMs = 50;

private:
    class PollTimer : public wxTimer
    {
    public:
        explicit PollTimer(ViewNetwork& owner) : m_owner(owner) {}
        void Notify() override;

    private:
        ViewNetwork& m_owner;
    };

    void MirrorIntoScene();

    CScene& m_scene;
    wxWindow* m_pFrame;
    std::unique_ptr<NetGame> m_pNet;
    CChatDlg* m_pChat = nullptr;  // a child of the frame, destroyed with it
    CNoticeDlg* m_pNotice = nullptr;  // made on the first notice; a child of the frame
    PollTimer m_timer{*this};
};
