// One program of a network game as the application puts it together, without a window:
// the real game controller (CScene) in its own program folder, with the network game
// attached as the view attaches it, and a user interface that writes down what the user
// was shown and asked. The program folder outlives the program, so a program started
// again reads the settings the one before wrote at its exit.
//
// Every modal box (a message, a question, the result dialog, a dialog the test opens)
// calls m_fnWhileModal while it is "open": the real box runs a nested event loop in which
// the poll timer fires and the other program goes on, and the test does that work there.
//
// A test may give the program its clock (the network game's waits and limits and the
// game clocks), so that the program's timeouts count the test's rounds, not the machine's
// time.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetTestHost.h"
#include "game/CScene.h"
#include "net/NetGame.h"
#include "sound/RecordingSoundBackend.h"

class NetProgram : public ISceneUi, public INetGameHost
{
public:
    NetProgram(const std::filesystem::path& programDir, const std::string& strNickname,
               std::function<NetGame::Clock::time_point()> fnNow = {});
    ~NetProgram() override;
    NetProgram(const NetProgram&) = delete;
    NetProgram& operator=(const NetProgram&) = delete;

    CScene& Scene() { return *m_pScene; }
    const CScene& Scene() const { return *m_pScene; }
    NetGame& Net() { return *m_pNet; }
    const NetGame& Net() const { return *m_pNet; }

    // The connect dialog's Start! as server (with its message about the address) or as
    // client, on m_strAddress. False when the server cannot listen.
    bool Serve(uint16_t nPort);
    void Join(uint16_t nPort);
    // The address in the connect dialog: the server's to listen on, the client's to connect to.
    std::string m_strAddress = "127.0.0.1";
    // The commands: New Game, Close Connection (its box, then the closing package), a chat
    // line, and the frame's close (the program goes away after it).
    void NewGame();
    void CloseConnection();
    bool Chat(const std::string& strText);
    void Quit();
    // A modal dialog of the user's own (an About box, a settings dialog).
    void OpenModal(const std::string& strWhat);

    // Every (from, to) the local player may play now, found by clicks; nothing stays
    // selected. Empty when the board takes no move from this side.
    std::vector<std::array<int, 4>> LegalMoves();
    void Play(const std::array<int, 4>& move);
    std::vector<FigureAt> Figures() const;
    std::vector<std::string> Lines() const;
    // The connection of the game (not the listener); -1 when there is none.
    int ConnectionFd() const;

    // What the user saw and was asked, in order.
    std::vector<std::string> m_messages;  // modal message boxes
    std::vector<std::string> m_notices;   // notices that leave the game running
    std::vector<std::string> m_asked;     // "caption|question"
    std::vector<std::string> m_answered;  // "yes" or "no", one a question
    std::vector<std::string> m_results;
    std::vector<std::string> m_chat;
    std::string m_strNoticeShown;  // the notice on screen; empty when none is
    // Everything the user was told or asked.
    size_t Told() const { return m_messages.size() + m_notices.size() + m_asked.size() + m_results.size(); }

    // Answers the questions; No when empty.
    std::function<bool(NetProgram&)> m_fnAnswer;
    // Runs while a modal box of this program is open.
    std::function<void(NetProgram&, const std::string&)> m_fnWhileModal;

    // ISceneUi
    void ShowMessage(const std::string& strText) override;
    void ShowResult(const std::string& strText) override;
    void SetTitle(const std::string&) override {}
    void Redraw() override {}

    // INetGameHost
    std::string GetNickname() override { return m_strNickname; }
    void ResetClocks() override;
    void ShowChatLine(const std::string& strLine) override { m_chat.push_back(strLine); }
    void ShowNotice(const std::string& strText) override
    {
        m_notices.push_back(strText);
        m_strNoticeShown = strText;
    }
    void WithdrawNotice(const std::string& strText) override
    {
        if (m_strNoticeShown == strText)
            m_strNoticeShown.clear();
    }
    bool AskYesNo(const std::string& strCaption, const std::string& strQuestion) override;
    void OnNetStateChanged() override
    {
        if (m_fnLinkChanged && m_pNet && m_pNet->Link() != m_lastLink)
            m_fnLinkChanged(*this, m_lastLink = m_pNet->Link());
    }
    // Told of every change of the connection's state.
    std::function<void(NetProgram&, NetLink)> m_fnLinkChanged;

private:
    void WhileModal(const std::string& strWhat);

    std::string m_strNickname;
    RecordingSoundBackend m_sound;
    std::unique_ptr<CScene> m_pScene;
    std::unique_ptr<NetGame> m_pNet;
    NetLink m_lastLink = NetLink::Off;
};
