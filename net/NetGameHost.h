// What the network game needs from the game controller and the window around it, beyond
// the controller's game fields and drawing calls (which it reaches through BoardHost:
// m_bNetGame, m_bWaitOpponent, m_bGameRunning, m_nCurrentMove, m_nPlayerColor,
// m_nPlayerMode, Render, SetWhiteView, SetBlackView). Every text is UTF-8.
#pragma once

#include <string>

class INetGameHost
{
public:
    virtual ~INetGameHost() = default;

    // The local player's nickname (the controller's m_strNickname).
    virtual std::string GetNickname() = 0;

    // A new game came from the opponent: both clocks back to 0:00:00.
    virtual void ResetClocks() = 0;

    // A chat line (a hello or a chat chunk) arrived: the chat window keeps what is being
    // typed, appends the line on a new line, shows itself and scrolls to its end. The line
    // holds no control character (see WireToShownLine).
    virtual void ShowChatLine(const std::string& strLine) = 0;

    // The program's ordinary message box (program title, OK button).
    virtual void ShowMessage(const std::string& strText) = 0;

    // A message about the connection that leaves it as it is (a lost peer, a turned-away
    // program, a peer that started again): shown without stopping the game, so moves and
    // chat lines go on arriving while it is open.
    virtual void ShowNotice(const std::string& strText) = 0;
    // The notice with this text is no longer true: if it is still the one shown, it goes.
    virtual void WithdrawNotice(const std::string& strText) { (void)strText; }

    // A question with Yes and No and the question icon, without owner window; true for Yes.
    virtual bool AskYesNo(const std::string& strCaption, const std::string& strQuestion) = 0;

    // The client's short beep for every package it receives.
    virtual void Beep() {}

    // The connection's state changed (listening, connected, closed): menus and title may
    // need their enabling refreshed.
    virtual void OnNetStateChanged() {}
};
