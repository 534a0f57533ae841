// CVexilView: the game view. It owns the game (the scene controller and its drawing
// side), draws it on an OpenGL canvas, passes clicks, right-drags and size changes to
// the scene, runs the 500 ms timer (clocks, splash, music) and carries every game command.
// The computer's search runs on a worker thread; the window stays live meanwhile.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <wx/glcanvas.h>
#include <wx/timer.h>

#include "game/CScene.h"
#include "game/SceneSeams.h"
#include "shell/dialogs/CMusicDlg.h"

class CSceneRenderer;
class ViewNetwork;
class wxCommandEvent;
class wxUpdateUIEvent;
class wxFrame;
class wxWindow;

class CVexilView : public wxGLCanvas, public ISceneUi
{
public:
    CVexilView(wxFrame* parent, const std::string& programDir);
    ~CVexilView() override;

    CScene& Scene() { return *m_pScene; }
    // The computer thinks, a replay runs or a move is being animated.
    bool IsBusy() const;
    // Tells a network opponent that the program leaves (nothing outside a network game).
    void NotifyClose();
    // Ends a running replay; the board then shows the game's last position.
    void StopReplay();
    // Network play: Connect, Close Connection and Chat.
    ViewNetwork& Network() { return *m_pNetwork; }
    // Draws one frame now (nothing before OpenGL is set up).
    void Redraw();
    // OpenGL and the game have been set up (after the first paint of the shown window).
    bool IsReady() const { return m_bReady; }

    // ISceneUi
    void ShowMessage(const std::string& strText) override;
    void ShowResult(const std::string& strText) override;
    void SetTitle(const std::string& strTitle) override;
    bool StartComputerSearch(CScene& scene) override;

    // Commands (ViewCommands.cpp): the enabling rule of each command id, and running it.
    bool IsCommandEnabled(int commandId);
    void RunCommand(int commandId);
    // The check or radio mark of a command; -1 when it has none.
    int CommandMark(int commandId);

    static constexpr int kTimerId = 17682;
    static constexpr int kTimerMs = 500;
    static constexpr int kReplayMs = 300;
    static constexpr int kStopRepeatMs = 20;

private:
    void SetUpGame();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnReplayTimer(wxTimerEvent& event);
    void OnStopTimer(wxTimerEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void FinishComputerSearch();
    void JoinSearch();
    void BeginReplay();
    void StopThinking();
    void RemoveSplash();

    // Command bodies (ViewCommands.cpp).
    void OnOpenGame();
    void OnSaveGameAs();
    void OnGameLevelOptions();
    void OnRotateBoard();
    void OnSetBackgroundColor();
    void OnSetBackgroundImage();
    void OnSetSky();
    void OnHelpInDialog();

    std::string m_programDir;
    std::unique_ptr<wxGLContext> m_pContext;
    std::unique_ptr<CScene> m_pScene;
    std::unique_ptr<CSceneRenderer> m_pRenderer;
    std::unique_ptr<ViewNetwork> m_pNetwork;
    wxTimer m_timer;
    wxTimer m_replayTimer;
    wxTimer m_stopTimer;  // repeats a stop request until the search has ended
    std::thread m_search;
    std::atomic<bool> m_bSearchDone{true};
    bool m_bReady = false;
    bool m_bSettingUp = false;
    bool m_bMusicHeld = false;  // the music waits for the first frame
    wxWindow* m_pSplash = nullptr;

    // The music dialog goes with the game, made without a window; nothing opens it.
    CMusicDlg m_dlgMusic;

    wxPoint m_ptLastMouse = wxPoint(0, 0);
    bool m_bSplash = true;
    int m_nTimerTicks = 0;
};
