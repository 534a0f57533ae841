// The program's main window for one test: a fresh copy of the program folder (so every
// test starts with no settings file and writes its own), the window started exactly as
// the program starts it (CVexilApp::OnInit), and closed again after the test.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include "shell/app/MainFrame.h"

class CScene;
class CVexilView;

// A folder laid out like the build's program folder: links to the engine library, the
// assets and the help files, and no settings file. Removed with the object.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path SettingsFile() const;

private:
    std::filesystem::path m_path;
};

// Every modal dialog the program opens while a test runs: recorded and answered at once
// (OK) instead of being shown, so that no test waits for a user.
class DialogRecorder : public wxModalDialogHook
{
public:
    struct Shown {
        std::string kind;     // "message" for a message box, else the dialog's class name
        std::string caption;  // a message box's caption, else the dialog's title
        std::string text;     // a message box's text
        const wxWindow* parent = nullptr;
    };

    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

    std::vector<Shown> m_shown;
};

class AppTest : public testing::Test
{
public:
    // The figures on the board as (x, y, colour, type), sorted.
    using Position = std::vector<std::array<int, 4>>;

protected:
    void SetUp() override;
    void TearDown() override;

    CMainFrame* Frame() const { return m_frame.get(); }
    CVexilView* View() const;
    CScene& Scene() const;

    // Runs the event loop until the computer has answered, a replay or a hop has ended.
    bool WaitUntilIdle(int timeoutMs = 20000);
    // Runs the event loop until the splash window has gone (it goes on the view's third tick).
    bool WaitForSplashGone(int timeoutMs = 5000);
    // The enabled state of a command's menu item and toolbar button after the frame has
    // processed its update events, as the idle processing does.
    bool MenuItemEnabled(int commandId);
    bool ToolEnabled(int commandId);
    bool MenuItemChecked(int commandId);

    Position BoardPosition() const;

    // A left click on square (x, y): with the system's mouse (XTEST; the splash must have
    // gone, it would take the click) or as a mouse event handed to the game view.
    enum class Click { Mouse, Event };
    void ClickSquare(int x, int y, Click how);
    // Plays the first legal move of the first white man (from the front row back) that
    // can move, by two clicks; the move is stored in from/to.
    void PlayWhiteMove(Click how, std::array<int, 2>& from, std::array<int, 2>& to);

    ProgramFolder m_folder;
    wxWeakRef<CMainFrame> m_frame;
    std::unique_ptr<DialogRecorder> m_dialogs;
};
