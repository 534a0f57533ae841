/*
 * Provides a GoogleTest fixture that starts the real application inside a throwaway program folder
 * and drives it through its menus, tool bar and board view. ProgramFolder links the build's
 * runtime files into a temporary folder and removes that folder afterwards. SetUp points the
 * program directory there before running the application's start-up, and TearDown closes the main
 * window and clears the directory again. DialogRecorder notes each dialog it is given. The helpers
 * read the scene's board, refresh update-UI state before reading menu or tool state, and click
 * board squares, which PlayWhiteMove uses to make a move.
 */
#include "AppFixture.h"

#include <algorithm>
#include <random>
#include <system_error>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "BoardClicks.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "platform/path/ProgramPath.h"
#include "shell/app/CommandIds.h"
#include "shell/app/VexilApp.h"
#include "shell/dialogs/CSplashDlg.h"
#include "shell/view/VexilView.h"

namespace fs = std::filesystem;

namespace {

// What the program needs beside it; everything else in the build's folder (test programs,
// a settings file left by someone else) stays out.
const char* const kProgramFiles[] = {"libEngine.so", "Images", "Textures", "Environment", "Sounds",
                                     "KreloCheckers.chm", "Sorvaki.chm"};

} // namespace

ProgramFolder::ProgramFolder()
{
    std::random_device rd;
    // Two random_device draws name the folder, so separate test runs do not share it.
    m_path = fs::temp_directory_path() / ("kc-app-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(m_path);
    for (const char* name : kProgramFiles) {
        const fs::path from = fs::path(KC_BIN_DIR) / name;
        std::error_code ec;
        // Missing files are skipped and link errors are ignored; SetUp then checks that
        // libEngine.so arrived.
        if (fs::exists(from, ec))
            fs::create_symlink(from, m_path / name, ec);
    }
}

ProgramFolder::~ProgramFolder()
{
    std::error_code ec;
    // remove_all deletes the links themselves, not the build files they point to.
    fs::remove_all(m_path, ec);
}

fs::path ProgramFolder::SettingsFile() const
{
    return m_path / "KreloCheckers.INI";
}

int DialogRecorder::Enter(wxDialog* dialog)
{
    Shown shown;
    shown.parent = dialog->GetParent();
    // Message boxes record their caption and text; any other dialog is recorded under its class
    // name, empty without class info, together with its title.
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        shown.kind = "message";
        shown.caption = box->GetCaption().utf8_str().data();
        shown.text = box->GetMessage().utf8_str().data();
    } else {
        shown.kind = dialog->GetClassInfo() ? wxString(dialog->GetClassInfo()->GetClassName()).utf8_str().data() : "";
        shown.caption = dialog->GetTitle().utf8_str().data();
    }
    m_shown.push_back(shown);
    // Every dialog gets wxID_OK back, whatever its kind.
    return wxID_OK;
}

void AppTest::SetUp()
{
    ASSERT_TRUE(fs::exists(m_folder.Path() / "libEngine.so")) << "the build's program folder is incomplete";
    m_dialogs = std::make_unique<DialogRecorder>();
    // The program directory is set before start-up runs and is cleared again in TearDown.
    kcpath::SetProgramDirectory(m_folder.Path());

    // The program's own start-up: the main window, maximised and titled, and the update call.
    ASSERT_TRUE(wxGetApp().CVexilApp::OnInit());
    m_frame = wxGetApp().GetMainFrame();
    ASSERT_TRUE(m_frame);
    ASSERT_TRUE(WaitFor([this] { return View()->IsReady(); }, 10000)) << "the game view was never painted";
    // Let the size events that follow the first paint settle.
    Pump(100);
}

void AppTest::TearDown()
{
    if (m_frame) {
        // A forced close cannot be refused; the view stops a search that may still run.
        m_frame->Close(true);
        // The wait checks for m_frame to read null rather than assuming the close destroyed the
        // window at once.
        EXPECT_TRUE(WaitFor([this] { return !m_frame; }, 10000)) << "the main window was not destroyed";
    }
    m_dialogs.reset();
    kcpath::SetProgramDirectory({});
}

CVexilView* AppTest::View() const
{
    return m_frame ? m_frame->GetView() : nullptr;
}

CScene& AppTest::Scene() const
{
    return View()->Scene();
}

bool AppTest::WaitUntilIdle(int timeoutMs)
{
    return WaitFor([this] { return !View()->IsBusy(); }, timeoutMs);
}

bool AppTest::WaitForSplashGone(int timeoutMs)
{
    return WaitFor(
        [] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<CSplashDlg*>(window) && !window->IsBeingDeleted())
                    return false;
            return true;
        },
        timeoutMs);
}

bool AppTest::MenuItemEnabled(int commandId)
{
    // Runs the update-UI handlers first, so the item's state is current rather than whatever the
    // last idle pass left.
    m_frame->UpdateWindowUI();
    const wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ToWxId(commandId));
    // A missing item fails the test, but the method still returns false.
    EXPECT_NE(item, nullptr) << "no menu item for command " << commandId;
    return item && item->IsEnabled();
}

bool AppTest::MenuItemChecked(int commandId)
{
    m_frame->UpdateWindowUI();
    const wxMenuItem* item = m_frame->GetMenuBar()->FindItem(ToWxId(commandId));
    EXPECT_NE(item, nullptr) << "no menu item for command " << commandId;
    return item && item->IsChecked();
}

bool AppTest::ToolEnabled(int commandId)
{
    m_frame->UpdateWindowUI();
    wxToolBar* bar = m_frame->GetToolBar();
    EXPECT_NE(bar, nullptr);
    // The bar and the button are each checked, so a missing one is reported rather than
    // dereferenced.
    EXPECT_NE(bar ? bar->FindById(ToWxId(commandId)) : nullptr, nullptr) << "no button for command " << commandId;
    return bar && bar->GetToolEnabled(ToWxId(commandId));
}

AppTest::Position AppTest::BoardPosition() const
{
    Position position;
    const CBoard& board = Scene().m_Board;
    for (int i = 0; i < board.m_arrFigures.GetCount(); ++i) {
        const Figure* f = board.m_arrFigures.GetAt(i);
        // Each entry holds x, y, colour and type; sorting makes two positions compare equal
        // whatever the order of the figure array.
        position.push_back({f->m_nX, f->m_nY, f->m_nColor, f->m_nType});
    }
    std::sort(position.begin(), position.end());
    return position;
}

void AppTest::ClickSquare(int x, int y, Click how)
{
    const wxPoint p = SquarePixel(Scene(), x, y);
    // SquarePixel gives (-1,-1) when no pixel of the view picks the square.
    ASSERT_NE(p, wxPoint(-1, -1)) << "no pixel of the view picks square " << x << "," << y;
    if (how == Click::Mouse) {
        ClickCanvas(View(), p);
        return;
    }
    // The other way sends only a left-button-down event straight to the view's handler, with no
    // button-up.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(p);
    down.SetLeftDown(true);
    down.SetEventObject(View());
    down.SetId(View()->GetId());
    View()->GetEventHandler()->ProcessEvent(down);
}

void AppTest::PlayWhiteMove(Click how, std::array<int, 2>& from, std::array<int, 2>& to)
{
    CBoard& board = Scene().m_Board;
    Position men = BoardPosition();
    // Highest y first; example: men on rows 5 and 2 are tried in that order.
    std::sort(men.begin(), men.end(), [](const auto& a, const auto& b) { return a[1] > b[1]; });
    for (const auto& man : men) {
        // Only pieces whose colour value is 0 are tried.
        if (man[2] != 0)
            continue;
        ClickSquare(man[0], man[1], how);
        const bool selected = WaitFor(
            [&] { return board.m_bSelected && board.m_nSelX == man[0] && board.m_nSelY == man[1]; }, 3000);
        ASSERT_TRUE(selected) << "the click on " << man[0] << "," << man[1] << " selected nothing";
        // A man with no moves is left selected, and the loop clicks the next one.
        if (board.m_arrPossibleMoves.GetSize() == 0)
            continue;
        from = {man[0], man[1]};
        // The first listed move is taken, and from and to report it to the caller.
        to = {board.m_arrPossibleMoves[0].x, board.m_arrPossibleMoves[0].y};
        ClickSquare(to[0], to[1], how);
        return;
    }
    FAIL() << "no white man can move";
}
