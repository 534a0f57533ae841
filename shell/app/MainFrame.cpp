#include "shell/app/MainFrame.h"

#include <algorithm>

#include <wx/display.h>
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
constexpr int kNormalWidth = 1024;
constexpr int kNormalHeight = 768;
} // namespace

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
    Bind(wxEVT_SIZE, &CMainFrame::OnFrameSize, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnIndicatorTimer, this, m_indicatorTimer.GetId());
    m_indicatorTimer.Start(250);
}

wxRect CMainFrame::NormalRect(const wxRect& workArea)
{
    const wxSize size(std::min(kNormalWidth, workArea.width), std::min(kNormalHeight, workArea.height));
    return wxRect(workArea.x + (workArea.width - size.x) / 2, workArea.y + (workArea.height - size.y) / 2, size.x,
                  size.y);
}

void CMainFrame::PlaceNormally()
{
    const int index = wxDisplay::GetFromWindow(this);
    const wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    m_normalRect = NormalRect(display.GetClientArea());
    SetSize(m_normalRect);
}

// A window manager sees the frame first at its natural size (a strip of menu and toolbar):
// the toolkit applies the asked-for size only after the window is mapped, and when the frame
// is shown maximised the window manager keeps that strip as the size to restore to. So the
// first time the frame leaves the maximised state it is put at its normal size and place;
// from then on the window manager remembers that.
void CMainFrame::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsMaximized()) {
        m_bWasMaximised = true;
        return;
    }
    if (!m_bWasMaximised || m_bRestoredOnce || IsIconized() || m_normalRect.IsEmpty())
        return;
    m_bRestoredOnce = true;
    CallAfter([this] { SetSize(m_normalRect); });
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
