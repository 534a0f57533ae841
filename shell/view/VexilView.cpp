#include "shell/view/VexilView.h"

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "platform/sound/SdlMixerBackend.h"
#include "render/pictures/BMP_File.h"
#include "render/scene/CSceneRenderer.h"
#include "render/scene/SceneCamera.h"
#include "shell/app/CommandIds.h"
#include "shell/app/MainFrame.h"
#include "shell/view/DialogGlue.h"
#include "shell/view/ViewNetwork.h"

namespace {

wxGLAttributes CanvasAttributes()
{
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attrs;
}

// Background pictures of the types the project has no reader for (PNG, GIF, other BMP
// depths), through the toolkit's loaders: regular files only, quietly.
bool LoadPictureWithToolkit(const std::string& path, BMP_File& picture)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk())
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (!picture.Create(width, height))
        return false;
    const unsigned char* rgb = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
            RGB24& out = picture.GetPixel(x, y);
            out.r = p[0];
            out.g = p[1];
            out.b = p[2];
        }
    return true;
}

SceneEnv MakeEnv(const std::string& programDir)
{
    SceneEnv env;
    env.programDir = programDir;
    return env;
}

} // namespace

CVexilView::CVexilView(wxFrame* parent, const std::string& programDir)
    : wxGLCanvas(parent, CanvasAttributes(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS)
    , m_programDir(programDir)
    , m_timer(this, kTimerId)
    , m_replayTimer(this)
    , m_stopTimer(this)
{
    m_pScene = std::make_unique<CScene>(MakeEnv(programDir));
    m_pRenderer = std::make_unique<CSceneRenderer>(*m_pScene);
    m_pRenderer->SetSwapBuffers([this] { SwapBuffers(); });
    m_pRenderer->SetMessageBox([this](const std::string& text, const std::string& caption) {
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK, GetParent());
    });
    m_pRenderer->SetExtraPictureLoader(LoadPictureWithToolkit);
    m_pScene->AttachUi(this);
    m_pScene->AttachGraphics(m_pRenderer.get());
    m_pNetwork = std::make_unique<ViewNetwork>(*m_pScene, parent);

    SetBackgroundStyle(wxBG_STYLE_PAINT);  // the scene paints every pixel
    Bind(wxEVT_PAINT, &CVexilView::OnPaint, this);
    Bind(wxEVT_SIZE, &CVexilView::OnSize, this);
    Bind(wxEVT_TIMER, &CVexilView::OnTimer, this, kTimerId);
    Bind(wxEVT_TIMER, &CVexilView::OnReplayTimer, this, m_replayTimer.GetId());
    Bind(wxEVT_TIMER, &CVexilView::OnStopTimer, this, m_stopTimer.GetId());
    Bind(wxEVT_MOTION, &CVexilView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CVexilView::OnLeftDown, this);
    // The toolkit reports a second quick press on the same spot as a double click: it is
    // a press like any other (paging the move list, choosing a square).
    Bind(wxEVT_LEFT_DCLICK, &CVexilView::OnLeftDown, this);
    // Menu, toolbar and key commands reach the frame; route every command id to us.
    parent->Bind(wxEVT_MENU, &CVexilView::OnMenuCommand, this, wxID_HIGHEST + 1, wxID_HIGHEST + 200);
    parent->Bind(wxEVT_UPDATE_UI, &CVexilView::OnUpdateUi, this, wxID_HIGHEST + 1, wxID_HIGHEST + 200);
}

CVexilView::~CVexilView()
{
    m_timer.Stop();
    m_replayTimer.Stop();
    m_stopTimer.Stop();
    if (m_search.joinable()) {
        // A stop that comes before the search has entered the library would be lost:
        // repeat it until the search has ended.
        while (!m_bSearchDone) {
            m_pScene->m_Board.StopComputerSearch();
            std::this_thread::sleep_for(std::chrono::milliseconds(kStopRepeatMs));
        }
        m_search.join();
    }
    if (m_pContext)
        SetCurrent(*m_pContext);
    // The network goes first (it is attached to the scene), then the drawing side, with the
    // GL context current; the scene itself, destroyed last, saves the settings file.
    m_pNetwork.reset();
    m_pScene->AttachGraphics(nullptr);
    m_pScene->AttachUi(nullptr);
    m_pRenderer.reset();
    m_pScene.reset();
    m_pContext.reset();
}

bool CVexilView::IsBusy() const
{
    return m_pScene->m_Board.IsBusy() != 0 || m_search.joinable();
}

void CVexilView::NotifyClose()
{
    m_pNetwork->NotifyClose();
}

// OpenGL can be made current only once the window is on screen: the game is set up on
// the first paint or size event after that.
void CVexilView::SetUpGame()
{
    if (m_bReady || m_bSettingUp || !IsShownOnScreen())
        return;
    m_bSettingUp = true;
    m_pContext = std::make_unique<wxGLContext>(this);
    SetCurrent(*m_pContext);

    // The music is asked for by the game's set-up; its synthesizer loads once the first
    // frame is on screen (Redraw), so that it does not slow that frame down.
    SdlMixerBackend::Process().HoldLoading(true);
    m_bMusicHeld = true;
    m_pScene->Init();
    m_pRenderer->InitGL();

    m_pSplash = ShowSplash(GetParent());
    m_timer.Start(kTimerMs);
    m_bReady = true;
    m_bSettingUp = false;

    const wxSize size = GetClientSize();
    glViewport(0, 0, size.x, size.y);
    kcscene::Resize(*m_pScene, size.x, size.y);
    m_pScene->ResetCamera();
}

void CVexilView::Redraw()
{
    if (!m_bReady)
        return;
    SetCurrent(*m_pContext);
    m_pScene->Render();
    if (m_bMusicHeld) {
        m_bMusicHeld = false;
        SdlMixerBackend::Process().HoldLoading(false);
    }
}

void CVexilView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    SetUpGame();
    Redraw();
}

void CVexilView::OnSize(wxSizeEvent& event)
{
    SetUpGame();
    if (m_bReady) {
        const wxSize size = GetClientSize();
        SetCurrent(*m_pContext);
        glViewport(0, 0, size.x, size.y);
        kcscene::Resize(*m_pScene, size.x, size.y);
        m_pScene->ResetCamera();
        Redraw();
    }
    event.Skip();
}

void CVexilView::OnTimer(wxTimerEvent&)
{
    if (!m_bReady)
        return;
    if (m_pScene->IsClockRunning()) {
        m_pScene->TickClock();
        Redraw();
    }
    if (m_bSplash) {
        m_nTimerTicks += 1;
        if (m_nTimerTicks > 4) {
            m_bSplash = false;
            RemoveSplash();
        }
        m_nTimerTicks += 1;
    }
    m_nTimerTicks += 1;
    if (m_pScene->m_bMusic && m_nTimerTicks > 125) {
        m_pScene->PlayMusic();
        m_nTimerTicks = 0;
    }
}

void CVexilView::RemoveSplash()
{
    if (m_pSplash) {
        m_pSplash->Destroy();
        m_pSplash = nullptr;
    }
}

void CVexilView::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if (event.RightIsDown() && m_bReady) {
        SetCurrent(*m_pContext);
        kcscene::RotateCamera(*m_pScene, point.x - m_ptLastMouse.x, point.y - m_ptLastMouse.y);
        Redraw();
    }
    m_ptLastMouse = point;
    event.Skip();
}

void CVexilView::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    if (m_bReady && !IsBusy()) {
        SetCurrent(*m_pContext);
        kcscene::OnClick(*m_pScene, event.GetX(), event.GetY());
    }
    Redraw();
    event.Skip();
}

void CVexilView::ShowMessage(const std::string& strText)
{
    wxMessageBox(wxString::FromUTF8(strText), CMainFrame::kTitle, wxOK, GetParent());
}

void CVexilView::ShowResult(const std::string& strText)
{
    ShowResultDialog(GetParent(), strText);
}

void CVexilView::SetTitle(const std::string& strTitle)
{
    if (wxWindow* frame = GetParent())
        frame->SetLabel(wxString::FromUTF8(strTitle));
}

// The board has prepared the question: ask the rules library on a worker thread and
// apply the answer back here. The board keeps m_bThinking set meanwhile, which refuses
// clicks and game-changing commands.
bool CVexilView::StartComputerSearch(CScene& scene)
{
    if (m_search.joinable())
        return false;
    m_bSearchDone = false;
    m_search = std::thread([this, &scene] {
        scene.m_Board.SearchComputerMove();
        m_bSearchDone = true;
        CallAfter([this] { FinishComputerSearch(); });
    });
    return true;
}

void CVexilView::FinishComputerSearch()
{
    m_stopTimer.Stop();
    JoinSearch();
    if (m_bReady)
        SetCurrent(*m_pContext);
    m_pScene->m_Board.ApplyComputerMove();
    Redraw();
}

void CVexilView::JoinSearch()
{
    if (m_search.joinable())
        m_search.join();
}

// Stop Thinking! (the button, Ctrl+P and Escape) also stops a replay.
void CVexilView::StopThinking()
{
    if (m_pScene->m_Board.m_bReplaying) {
        StopReplay();
        return;
    }
    if (!m_pScene->m_Board.m_bThinking)
        return;
    m_pScene->m_Board.StopComputerSearch();
    if (m_search.joinable())
        m_stopTimer.Start(kStopRepeatMs);
}

void CVexilView::OnStopTimer(wxTimerEvent&)
{
    if (m_search.joinable() && !m_bSearchDone)
        m_pScene->m_Board.StopComputerSearch();
    else
        m_stopTimer.Stop();
}

void CVexilView::BeginReplay()
{
    if (m_pScene->m_Board.BeginReplay()) {
        SetCursor(wxCursor(wxCURSOR_BLANK));  // the mouse is hidden over the replay
        m_replayTimer.Start(kReplayMs);
    }
}

void CVexilView::StopReplay()
{
    if (!m_pScene->m_Board.m_bReplaying)
        return;
    m_replayTimer.Stop();
    if (m_bReady)
        SetCurrent(*m_pContext);
    m_pScene->m_Board.StopReplay();
    SetCursor(wxNullCursor);
    Redraw();
}

void CVexilView::OnReplayTimer(wxTimerEvent&)
{
    if (m_bReady)
        SetCurrent(*m_pContext);
    if (!m_pScene->m_Board.ReplayStep()) {
        m_replayTimer.Stop();
        SetCursor(wxNullCursor);
    }
    Redraw();
}
