#include "shell/app/MainFrame.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "shell/app/MenuBar.h"
#include "shell/app/ToolBar.h"
#include "shell/view/VexilView.h"

namespace {
// The message pane, then the three lock indicators.
constexpr int kPaneWidths[] = {-1, 40, 40, 44};
}

CMainFrame::CMainFrame(const std::string& programDir)
    : wxFrame(nullptr, wxID_ANY, kTitle, wxDefaultPosition, wxSize(1024, 768), wxDEFAULT_FRAME_STYLE)
    , m_indicatorTimer(this)
{
    // The view first: the game is set up before any bar exists.
    m_pView = new CVexilView(this, programDir);

    CreateMainToolBar(this, programDir);
    SetMenuBar(CreateMainMenuBar());
    SetAcceleratorTable(CreateExtraAccelerators());

    wxStatusBar* status = CreateStatusBar(4);
    status->SetStatusWidths(4, kPaneWidths);
    SetStatusText("Ready", 0);
    UpdateIndicators();

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnIndicatorTimer, this, m_indicatorTimer.GetId());
    m_indicatorTimer.Start(250);
}

void CMainFrame::OnClose(wxCloseEvent& event)
{
    // A replay only shows the game again: it ends with the window.
    if (m_pView)
        m_pView->StopReplay();
    if (m_pView && m_pView->IsBusy() && event.CanVeto()) {
        wxMessageBox(kThinkingRefusal, kTitle, wxOK, this);
        event.Veto();
        return;
    }
    if (m_pView)
        m_pView->NotifyClose();
    m_indicatorTimer.Stop();
    Destroy();
}

void CMainFrame::OnIndicatorTimer(wxTimerEvent&)
{
    UpdateIndicators();
}

void CMainFrame::UpdateIndicators()
{
    wxStatusBar* status = GetStatusBar();
    if (!status)
        return;
    struct Lock {
        wxKeyCode key;
        const char* text;
    };
    static const Lock kLocks[] = {{WXK_CAPITAL, "CAP"}, {WXK_NUMLOCK, "NUM"}, {WXK_SCROLL, "SCRL"}};
    for (int i = 0; i < 3; ++i) {
        bool on = false;
        try {
            on = wxGetKeyState(kLocks[i].key);
        } catch (...) {
            on = false;
        }
        const wxString text = on ? kLocks[i].text : "";
        if (status->GetStatusText(i + 1) != text)
            status->SetStatusText(text, i + 1);
    }
}
