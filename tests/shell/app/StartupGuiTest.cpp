// Start-up: the main window with its title, menus, toolbar and status bar, the splash,
// a new game on the board; and closing when nothing runs.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/app/VexilApp.h"
#include "shell/dialogs/CSplashDlg.h"
#include "shell/view/VexilView.h"

namespace {

bool SplashShown()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CSplashDlg*>(window) && window->IsShown())
            return true;
    return false;
}

std::vector<std::string> ItemLabels(wxMenu* menu)
{
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? "-" : std::string(item->GetItemLabel().utf8_str().data()));
    return labels;
}

} // namespace

TEST_F(AppTest, StartsWithTitledFrameAndNewGame)
{
    EXPECT_EQ(Frame()->GetTitle(), "Krelo Checkers");
    EXPECT_TRUE(Frame()->IsShown());
    EXPECT_EQ(wxTheApp->GetTopWindow(), Frame());
    // Maximised as asked (without a window manager the window keeps its size of 1024 x 768).
    EXPECT_TRUE(Frame()->IsMaximized());
    EXPECT_GE(Frame()->GetSize().x, 1024);

    // Nothing went wrong on the way: no message, the rules library is bound.
    EXPECT_TRUE(m_dialogs->m_shown.empty()) << m_dialogs->m_shown.front().text;
    EXPECT_TRUE(Scene().IsEngineBound());

    // A new game: twelve men of each colour, white to move, no game running yet.
    int men[2] = {0, 0};
    for (int i = 0; i < Scene().m_Board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = Scene().m_Board.m_arrFigures.GetAt(i);
        ASSERT_TRUE(f->m_nColor == 0 || f->m_nColor == 1);
        EXPECT_EQ(f->m_nType, 1);
        ++men[f->m_nColor];
    }
    EXPECT_EQ(men[0], 12);
    EXPECT_EQ(men[1], 12);
    EXPECT_EQ(Scene().m_nCurrentMove, 0);
    EXPECT_EQ(Scene().m_bGameRunning, 0);
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 0);
    // The camera in its start position, whatever the size events did.
    EXPECT_FLOAT_EQ(Scene().m_ptEye.y, 8.0f);
    EXPECT_FLOAT_EQ(Scene().m_ptEye.z, 8.0f);
    EXPECT_EQ(Scene().m_nWidth, View()->GetClientSize().x);
    EXPECT_EQ(Scene().m_nHeight, View()->GetClientSize().y);

    // The splash is up at first and goes on the view's third tick.
    EXPECT_TRUE(SplashShown());
    EXPECT_TRUE(WaitForSplashGone());
}

TEST_F(AppTest, HasTheFiveMenusWithTheirItems)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const std::array<const char*, 5> titles = {"&Actions", "&Moves", "&View", "&Settings", "&Help"};
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    using Labels = std::vector<std::string>;
    EXPECT_EQ(ItemLabels(bar->GetMenu(0)),
              (Labels{"Start Game\tCtrl+G", "-", "&New Game\tCtrl+N", "&Open Game...\tCtrl+O", "&Save Game\tCtrl+S",
                      "Save Game &As...", "-", "Connect to another Player via Inet...", "Close Connection",
                      "Chat with Opponent...", "-", "E&xit"}));
    EXPECT_EQ(ItemLabels(bar->GetMenu(1)),
              (Labels{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Go to Start", "Go to End", "Play"}));
    EXPECT_EQ(ItemLabels(bar->GetMenu(2)), (Labels{"Reset Camera", "Rotate Board"}));
    EXPECT_EQ(ItemLabels(bar->GetMenu(4)), (Labels{"Index...", "&About Krelo Checkers..."}));

    // The settings menu: two sub-menus and the toggles with their marks.
    const Labels settings = ItemLabels(bar->GetMenu(3));
    ASSERT_EQ(settings.size(), 27u);
    EXPECT_EQ(settings[3], "&Game Level");
    EXPECT_EQ(settings[5], "Select Game &Color");
    EXPECT_EQ(settings.back(), "List of Moves");
    EXPECT_EQ(ItemLabels(bar->FindItem(ToWxId(ID_GAMELEVEL_EASY))->GetMenu()),
              (Labels{"&Easy", "&Medium", "Difficult", "&Options"}));
    EXPECT_TRUE(MenuItemChecked(ID_SETTINGS_ONEPLAYER));
    EXPECT_FALSE(MenuItemChecked(ID_SETTINGS_TWOPLAYERS));
    EXPECT_TRUE(MenuItemChecked(ID_GAMELEVEL_EASY));
    EXPECT_TRUE(MenuItemChecked(ID_SELECTGAMECOLOR_WHITE));
    EXPECT_TRUE(MenuItemChecked(ID_SETTINGS_SHADOWS));
    EXPECT_FALSE(MenuItemChecked(ID_SETTINGS_TEXTUREDFIGURES));
}

TEST_F(AppTest, HasToolbarOfFifteenButtonsAndStatusBarOfFourPanes)
{
    wxToolBar* tools = Frame()->GetToolBar();
    ASSERT_NE(tools, nullptr);
    // 21 positions: 15 buttons and 6 separators, in this order (0 a separator).
    const std::array<int, 21> layout = {
        ID_FILE_NEW,          ID_FILE_OPEN,         ID_FILE_SAVE, 0, ID_MOVES_GOTOSTART, ID_EDIT_UNDO, ID_MOVES_PLAY,
        ID_MOVES_REDO,        ID_MOVES_GOTOEND,     0,            ID_STOP_THINKING, 0, ID_ACTIONS_CONNECT,
        ID_ACTIONS_CLOSECONNECTION, ID_ACTIONS_CHAT, 0, ID_ACTIONS_STARTGAME, 0, ID_VIEW_ROTATEBOARD, 0,
        ID_APP_ABOUT};
    ASSERT_EQ(tools->GetToolsCount(), layout.size());
    int buttons = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(tool, nullptr);
        if (layout[i] == 0) {
            EXPECT_TRUE(tool->IsSeparator()) << "position " << i;
            continue;
        }
        ++buttons;
        EXPECT_EQ(FromWxId(tool->GetId()), layout[i]) << "position " << i;
        EXPECT_EQ(tool->GetShortHelp(), GetCommandTexts(layout[i]).tip) << "position " << i;
        EXPECT_EQ(tool->GetNormalBitmapBundle().GetDefaultSize(), wxSize(16, 15)) << "position " << i;
    }
    EXPECT_EQ(buttons, 15);
    EXPECT_EQ(tools->GetToolShortHelp(ToWxId(ID_STOP_THINKING)), "Stop Thinking!");
    EXPECT_EQ(tools->GetToolLongHelp(ToWxId(ID_VIEW_ROTATEBOARD)), "Roate Board");

    wxStatusBar* status = Frame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetStatusText(0), "Ready");
}

TEST_F(AppTest, ClosingWhileIdleEndsAndTheSettingsSurviveARestart)
{
    // A setting changed through its menu command is written at exit and read at the next start.
    ASSERT_EQ(Scene().m_bShadows, 1);
    View()->RunCommand(ID_SETTINGS_SHADOWS);
    EXPECT_FALSE(MenuItemChecked(ID_SETTINGS_SHADOWS));

    EXPECT_TRUE(Frame()->Close());
    ASSERT_TRUE(WaitFor([this] { return !m_frame; }, 10000));
    EXPECT_TRUE(m_dialogs->m_shown.empty());
    ASSERT_TRUE(std::filesystem::exists(m_folder.SettingsFile())) << "no settings file in the program folder";

    ASSERT_TRUE(wxGetApp().CVexilApp::OnInit());
    m_frame = wxGetApp().GetMainFrame();
    ASSERT_TRUE(m_frame);
    ASSERT_TRUE(WaitFor([this] { return View()->IsReady(); }, 10000));
    EXPECT_EQ(Scene().m_bShadows, 0);
    EXPECT_FALSE(MenuItemChecked(ID_SETTINGS_SHADOWS));
}
