// CMainFrame: the program's one top-level window with the menu bar, the toolbar, the
// status bar and the game view. It refuses to close while the computer is thinking.
#pragma once

#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

class CVexilView;

class CMainFrame : public wxFrame
{
public:
    explicit CMainFrame(const std::string& programDir);

    CVexilView* GetView() const { return m_pView; }

    static constexpr const char* kTitle = "Krelo Checkers";
    static constexpr const char* kThinkingRefusal = "Please wait the finish of the thinking or stop it!";

private:
    void OnClose(wxCloseEvent& event);
    void OnIndicatorTimer(wxTimerEvent& event);
    void UpdateIndicators();

    CVexilView* m_pView = nullptr;
    wxTimer m_indicatorTimer;
};
