// The game commands of the menus, the toolbar and the keys: when each is enabled, its
// check or radio mark, and what it does. Keys reach a command without a menu being
// opened, so every command tests its own rule before it acts.
#include <cmath>
#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "foundation/VectorMath.h"
#include "shell/app/CommandIds.h"
#include "shell/app/MainFrame.h"
#include "shell/app/VexilApp.h"
#include "shell/dialogs/DialogFolders.h"
#include "shell/view/DialogGlue.h"
#include "shell/view/VexilView.h"
#include "shell/view/ViewNetwork.h"

namespace {

// Where Open Game and Save Game As open.
wxString GameFolder(const CScene& scene)
{
    // GameFileFolder derives the folder from the current game file name; the result is converted
    // to UTF-8 text for the file dialog.
    return wxString::FromUTF8(GameFileFolder(scene.m_strGameFile.c_str()).string());
}

// Sets 0 to 1 and any nonzero value to 0, so 2 also becomes 0. The new value is returned so that a
// caller can branch on it, as Music does.
int Toggle(int& member)
{
    member = member ? 0 : 1;
    return member;
}

} // namespace

// This one enabling rule serves both the menu update handler and RunCommand, so a key cannot run a
// command that the menu shows disabled. Any id not listed here is always enabled.
bool CVexilView::IsCommandEnabled(int id)
{
    CScene& s = *m_pScene;
    // Busy also covers a search thread that has ended but has not been joined yet, so commands
    // stay refused until FinishComputerSearch runs.
    const bool busy = IsBusy();
    // From Connect until the connection is closed the players and colours stay as they
    // were: a switch while the server waits or before the first move would part the boards.
    const bool netOpen = s.m_bNetGame || m_pNetwork->Net().Session().GetRole() != NetSession::Role::None;
    switch (id) {
    case ID_ACTIONS_STARTGAME:
        // Start Game needs a single-player game that is not yet running, with player colour 1 (the
        // Black mark in CommandMark).
        return !busy && !s.m_bGameRunning && s.m_nPlayerColor == 1 && s.IsOnePlayer();
    case ID_FILE_NEW:
        return !busy;
    case ID_FILE_OPEN:
    case ID_FILE_SAVE_AS:
        return !busy && !s.m_bNetGame;
    case ID_FILE_SAVE:
        // The game file name must be at least two characters long; until then only Save As can
        // save.
        return !busy && s.m_strGameFile.GetLength() > 1 && !s.m_bNetGame;
    case ID_ACTIONS_CONNECT:
        return !busy && !s.m_bGameRunning && !s.m_bNetGame;
    case ID_ACTIONS_CLOSECONNECTION:
    case ID_ACTIONS_CHAT:
        // Close Connection and Chat ignore busy, so they stay usable while the computer thinks or
        // a replay runs.
        return s.m_bNetGame != 0;
    // A network game keeps no history: taking a move back would only part the two boards.
    case ID_EDIT_UNDO:
        return !busy && !netOpen && s.CanUndo();
    case ID_MOVES_REDO:
    case ID_MOVES_REDO_KEY:
        return !busy && !netOpen && s.CanRedo();
    case ID_MOVES_GOTOSTART:
    case ID_MOVES_GOTOEND:
        return !busy;
    case ID_MOVES_PLAY:
        // Play is refused only when the history count is exactly 1; at 0 it is enabled, but
        // RunCommand then starts nothing because it needs at least 1.
        return !busy && s.m_Board.m_arrHistory.GetCount() != 1;
    case ID_SETTINGS_ONEPLAYER:
    case ID_SETTINGS_TWOPLAYERS:
        return !busy && !s.m_bGameRunning && !netOpen;
    case ID_SELECTGAMECOLOR_WHITE:
    case ID_SELECTGAMECOLOR_BLACK:
        return !busy && !s.m_bGameRunning && !netOpen;
    default:
        return true;
    }
}

// Ids with a mark return 1 or 0, converted from bool; -1 tells OnUpdateUi to leave the check state
// untouched.
int CVexilView::CommandMark(int id)
{
    CScene& s = *m_pScene;
    switch (id) {
    case ID_SETTINGS_ONEPLAYER: return s.m_nPlayerMode == 0;
    case ID_SETTINGS_TWOPLAYERS: return s.m_nPlayerMode == 1;
    case ID_GAMELEVEL_EASY: return s.m_nGameLevel == 0;
    case ID_GAMELEVEL_MEDIUM: return s.m_nGameLevel == 1;
    case ID_GAMELEVEL_DIFFICULT: return s.m_nGameLevel == 2;
    case ID_SELECTGAMECOLOR_WHITE: return s.m_nPlayerColor == 0;
    case ID_SELECTGAMECOLOR_BLACK: return s.m_nPlayerColor == 1;
    case ID_SETTINGS_SOUNDEFFECTS: return s.m_bSoundEffects != 0;
    case ID_SETTINGS_MUSIC: return s.m_bMusic != 0;
    case ID_SETTINGS_ANIMATION: return s.m_bAnimation != 0;
    case ID_SETTINGS_MIRROR: return s.m_bMirror != 0;
    case ID_SETTINGS_SHADOWS: return s.m_bShadows != 0;
    case ID_SETTINGS_LETTERS: return s.m_bLetters != 0;
    case ID_SETTINGS_REMOVEDFIGURES: return s.m_bDeleteFigures != 0;
    case ID_SETTINGS_TEXTUREDFIGURES: return s.m_bTexturedFigures != 0;
    case ID_SETTINGS_TEXTUREDBOARD: return s.m_bTexturedBoard != 0;
    case ID_SETTINGS_TIMER: return s.m_bTimer != 0;
    case ID_SETTINGS_SKY: return s.m_bSky != 0;
    case ID_SETTINGS_LISTOFMOVES: return s.m_bMoveList != 0;
    default: return -1;
    }
}

void CVexilView::RunCommand(int id)
{
    // Toolbar buttons and keys reach this without a menu update, so the rule is tested again here.
    if (!IsCommandEnabled(id))
        return;
    CScene& s = *m_pScene;
    // The context is made current before any case, so scene calls that touch OpenGL act on this
    // canvas; before set-up there is no context to make current.
    if (m_bReady)
        SetCurrent(*m_pContext);
    switch (id) {
    case ID_ACTIONS_STARTGAME: s.StartGame(); Redraw(); break;
    case ID_FILE_NEW: s.NewGame(); Redraw(); break;
    case ID_FILE_OPEN: OnOpenGame(); break;
    case ID_FILE_SAVE: s.SaveGame(CStr(s.m_strGameFile).c_str()); break;
    case ID_FILE_SAVE_AS: OnSaveGameAs(); break;
    case ID_ACTIONS_CONNECT:
    case ID_ACTIONS_CLOSECONNECTION:
    case ID_ACTIONS_CHAT: RunNetworkCommand(*this, id); break;
    case ID_APP_EXIT: GetParent()->Close(); break;
    case ID_EDIT_UNDO: s.Undo(); Redraw(); break;
    case ID_MOVES_REDO:
    case ID_MOVES_REDO_KEY: s.Redo(); Redraw(); break;
    // In a network game the jump is skipped, but the view is still redrawn.
    case ID_MOVES_GOTOSTART: if (!s.m_bNetGame) s.m_Board.GoToStart(); Redraw(); break;
    case ID_MOVES_GOTOEND: if (!s.m_bNetGame) s.m_Board.GoToEnd(); Redraw(); break;
    case ID_MOVES_PLAY:
        if (s.m_Board.m_arrHistory.GetCount() >= 1 && !s.m_bNetGame)
            BeginReplay();
        break;
    // The scene renders directly here rather than through Redraw.
    case ID_VIEW_RESETCAMERA: s.ResetCamera(); s.Render(); break;
    case ID_VIEW_ROTATEBOARD: OnRotateBoard(); break;
    case ID_SETTINGS_ONEPLAYER: s.ChoosePlayerMode(0); Redraw(); break;
    case ID_SETTINGS_TWOPLAYERS: s.ChoosePlayerMode(1); Redraw(); break;
    case ID_GAMELEVEL_EASY: s.m_nGameLevel = 0; break;
    case ID_GAMELEVEL_MEDIUM: s.m_nGameLevel = 1; break;
    case ID_GAMELEVEL_DIFFICULT: s.m_nGameLevel = 2; break;
    case ID_GAMELEVEL_OPTIONS: OnGameLevelOptions(); break;
    case ID_SELECTGAMECOLOR_WHITE: s.ChoosePlayerColor(0); Redraw(); break;
    case ID_SELECTGAMECOLOR_BLACK: s.ChoosePlayerColor(1); Redraw(); break;
    case ID_SETTINGS_SOUNDEFFECTS: Toggle(s.m_bSoundEffects); break;
    case ID_SETTINGS_MUSIC:
        // Toggle's new value picks the branch: 1 starts the music and 0 stops it.
        if (Toggle(s.m_bMusic))
            s.PlayMusic();
        else
            s.StopMusic();
        break;
    case ID_SETTINGS_ANIMATION: Toggle(s.m_bAnimation); break;
    case ID_SETTINGS_MIRROR: Toggle(s.m_bMirror); Redraw(); break;
    case ID_SETTINGS_SHADOWS: Toggle(s.m_bShadows); Redraw(); break;
    case ID_SETTINGS_LETTERS: Toggle(s.m_bLetters); Redraw(); break;
    case ID_SETTINGS_REMOVEDFIGURES: Toggle(s.m_bDeleteFigures); Redraw(); break;
    case ID_SETTINGS_TEXTUREDFIGURES: Toggle(s.m_bTexturedFigures); Redraw(); break;
    case ID_SETTINGS_TEXTUREDBOARD: Toggle(s.m_bTexturedBoard); Redraw(); break;
    case ID_SETTINGS_TIMER: Toggle(s.m_bTimer); Redraw(); break;
    case ID_SETTINGS_SKY: Toggle(s.m_bSky); Redraw(); break;
    case ID_SETTINGS_SETSKY: OnSetSky(); break;
    case ID_SETTINGS_SETBACKGROUNDCOLOR: OnSetBackgroundColor(); break;
    case ID_SETTINGS_SETBACKGROUNDIMAGE: OnSetBackgroundImage(); break;
    case ID_SETTINGS_REMOVEBACKGROUNDIMAGE: s.SetBackgroundImage(""); s.Render(); break;
    case ID_SETTINGS_LISTOFMOVES: Toggle(s.m_bMoveList); Redraw(); break;
    case ID_STOP_THINKING:
    case ID_STOP_THINKING_KEY: StopThinking(); break;
    case ID_HELP: OnHelpInDialog(); break;
    case ID_HELP_INDEXPAGE: wxGetApp().OnHelpIndex(); break;
    case ID_APP_ABOUT: wxGetApp().OnAppAbout(); break;
    default: break;
    }
}

void CVexilView::OnMenuCommand(wxCommandEvent& event)
{
    // FromWxId maps the toolkit id to a command id. A negative result means the id is not one of
    // ours, so the event is skipped and other handlers can take it.
    const int id = FromWxId(event.GetId());
    if (id < 0) {
        event.Skip();
        return;
    }
    RunCommand(id);
}

void CVexilView::OnUpdateUi(wxUpdateUIEvent& event)
{
    const int id = FromWxId(event.GetId());
    if (id < 0) {
        event.Skip();
        return;
    }
    event.Enable(IsCommandEnabled(id));
    const int mark = CommandMark(id);
    // Enable is always set, but Check is set only for ids that have a mark, so plain commands get
    // no check state.
    if (mark >= 0)
        event.Check(mark != 0);
}

void CVexilView::OnOpenGame()
{
    // wxFD_FILE_MUST_EXIST makes the dialog refuse the name of a file that does not exist.
    wxFileDialog dialog(this, "Open", GameFolder(*m_pScene), wxEmptyString, "Checkers File (*.chr)|*.chr",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_pScene->OpenGame(dialog.GetPath().utf8_str());
    Redraw();
}

void CVexilView::OnSaveGameAs()
{
    wxFileDialog dialog(this, "Save As", GameFolder(*m_pScene), wxEmptyString, "Checkers File (*.chr)|*.chr",
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string path = dialog.GetPath().utf8_str().data();
    // ".chr" is added only when the first filter, the only one offered, is selected.
    if (dialog.GetFilterIndex() == 0)
        path = SaveGamePathWithExtension(path);
    m_pScene->SaveGame(path.c_str());
}

void CVexilView::OnGameLevelOptions()
{
    int level = m_pScene->m_nGameLevel;
    // The scene's level changes only when the dialog is confirmed with a level from -5 to 5.
    if (ChooseSearchDepth(GetParent(), level))
        m_pScene->m_nGameLevel = level;
}

// A half turn of the board about the vertical axis; the camera stays.
void CVexilView::OnRotateBoard()
{
    float rotation[16];
    float product[16];
    MatrixIdentity(rotation);
    MatrixSetRotation(rotation, 0.0f, 0.0f, static_cast<float>(M_PI));
    // The product goes into a separate array and is copied back afterwards, so m_mtBoard is never
    // both read and written by the multiply.
    MatrixMultiply(product, m_pScene->m_mtBoard, rotation);
    for (int i = 0; i < 16; ++i)
        m_pScene->m_mtBoard[i] = product[i];
    Redraw();
}

void CVexilView::OnSetBackgroundColor()
{
    m_pScene->m_cBackground.ChooseColor();
    m_pScene->Render();
}

void CVexilView::OnSetBackgroundImage()
{
    std::error_code ec;
    // The working directory is saved before the dialog and restored after it, whatever the dialog
    // did to it. When it could not be read (ec set), nothing is restored.
    const std::filesystem::path dir = std::filesystem::current_path(ec);
    std::string path = m_pScene->m_strBackground.c_str();
    if (ChooseBackgroundPicture(GetParent(), path)) {
        m_pScene->SetBackgroundImage(path.c_str());
        m_pScene->Render();
    }
    if (!ec)
        std::filesystem::current_path(dir, ec);
}

void CVexilView::OnSetSky()
{
    // The callback runs for each choice made while the sky dialog is open, so the sky changes live
    // before the dialog closes.
    ChooseSky(GetParent(), *m_pScene, [this](int sky) {
        if (m_bReady)
            SetCurrent(*m_pContext);
        m_pScene->m_nSkyNumber = sky;
        // The sky is selected on the drawing side only while graphics are attached; the number is
        // stored either way.
        if (ISceneGraphics* graphics = m_pScene->GetGraphics())
            graphics->SelectSky(sky);
        Redraw();
    });
}

void CVexilView::OnHelpInDialog()
{
    OpenDialogHelpFile();
}
