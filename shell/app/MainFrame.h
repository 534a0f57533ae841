// CMainFrame: the program's one top-level window with the menu bar, the toolbar, the
// status bar and the game view. It refuses to close while the computer is thinking.
#pragma once

#include <string>

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

class CVexilView;

class CMainFrame : public wxFrame
{
public:
    explicit CMainFrame(const std::string& programDir);

    CVexilView* GetView() const { return m_pView; }

    // The frame's size and place when it is not maximised: 1024 x 768, never larger than
    // the work area, centred in it.
    static wxRect NormalRect(const wxRect& workArea);
    // Gives the frame that size and place on the display it is on; called before the frame
    // is maximised, so that Restore comes back to it.
    void PlaceNormally();

    static constexpr const char* kTitle = "Krelo Checkers";
    static constexpr const char* kThinkingRefusal = "Please wait the finish of the thinking or stop it!";

private:
    void OnClose(wxCloseEvent& event);
    void OnFrameSize(wxSizeEvent& event);
    void OnIndicatorTimer(wxTimerEvent& event);
    void UpdateIndicators();

    CVexilView* m_pView = nullptr;
    wxTimer m_indicatorTimer;
    wxRect m_normalRect;
    bool m_bWasMaximised = false;
    bool m_bRestoredOnce = false;
};
