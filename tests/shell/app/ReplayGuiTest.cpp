// A replay of a long game in the program's window: Stop Thinking! (its button, Ctrl+P)
// and Escape end it on the game's last position, and closing the window ends it too.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <wx/uiaction.h>

#include "AppFixture.h"
#include "BoardClicks.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "game/FiguresValue.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

namespace fs = std::filesystem;

namespace {

// Copies of the first position put in front of the game's own steps: at 300 ms a step
// the replay would take about half an hour.
constexpr int kExtraSteps = 6000;

// Gives the saved game's history `extra` more copies of its first step, in front.
void LengthenHistory(const fs::path& path, int extra)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::istringstream lines(text.str());
    std::string out;
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        const std::string key = "Figures=";
        if (line.compare(0, key.size(), key) == 0) {
            FiguresImage image = ReadFiguresValue(line.c_str() + key.size());
            ASSERT_FALSE(image.history.empty());
            image.history.insert(image.history.begin(), extra, image.history.front());
            line = key + WriteFiguresValue(image);
            line.pop_back();  // the value's own line end
            found = true;
        }
        out += line + "\n";
    }
    ASSERT_TRUE(found) << "no board in " << path;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

} // namespace

class ReplayTest : public AppTest
{
protected:
    // A game of one turn each against the computer, saved, lengthened and opened again.
    // Its last position is kept in m_end; the history then holds m_steps steps.
    void OpenLongGame()
    {
        Scene().m_bAnimation = 0;
        std::array<int, 2> from{};
        std::array<int, 2> to{};
        ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
        ASSERT_TRUE(WaitUntilIdle()) << "the computer did not answer";
        ASSERT_EQ(Scene().m_MoveTable.GetCount(), 2);

        const fs::path path = m_folder.Path() / "long.chr";
        ASSERT_TRUE(Scene().SaveGame(path.c_str()));
        ASSERT_NO_FATAL_FAILURE(LengthenHistory(path, kExtraSteps));
        ASSERT_TRUE(Scene().OpenGame(path.c_str()));
        View()->Redraw();

        m_end = BoardPosition();
        m_steps = Scene().m_Board.m_arrHistory.GetCount();
        ASSERT_EQ(m_steps, kExtraSteps + 2);
        ASSERT_EQ(Scene().m_Board.m_nHistoryPos, m_steps - 1);
    }

    // Starts Play and waits until it shows the game's first position.
    void StartReplay()
    {
        ASSERT_TRUE(View()->IsCommandEnabled(ID_MOVES_PLAY));
        View()->RunCommand(ID_MOVES_PLAY);
        ASSERT_EQ(Scene().m_Board.m_bReplaying, 1);
        ASSERT_TRUE(WaitFor([this] { return Scene().m_Board.m_nReplayStep >= 2; }, 5000)) << "the replay did not go on";
        ASSERT_NE(BoardPosition(), m_end);
        // The rest waits; the stop is offered.
        EXPECT_FALSE(MenuItemEnabled(ID_FILE_NEW));
        EXPECT_TRUE(ToolEnabled(ID_STOP_THINKING));
    }

    // The replay has ended on the last position, as Go to End shows it, and stays there.
    void ExpectEndShown()
    {
        const CBoard& board = Scene().m_Board;
        EXPECT_EQ(board.m_bReplaying, 0);
        EXPECT_EQ(board.m_nHistoryPos, m_steps - 1);
        EXPECT_EQ(board.m_nMoveCount, Scene().m_MoveTable.GetCount());
        EXPECT_EQ(BoardPosition(), m_end);
        EXPECT_FALSE(View()->IsBusy());
        EXPECT_TRUE(MenuItemEnabled(ID_FILE_NEW));
        EXPECT_TRUE(MenuItemEnabled(ID_MOVES_PLAY));
        Pump(2 * CVexilView::kReplayMs);
        EXPECT_EQ(board.m_nHistoryPos, m_steps - 1) << "the replay went on after it was stopped";
        EXPECT_TRUE(m_dialogs->m_shown.empty());
    }

    Position m_end;
    int m_steps = 0;
};

TEST_F(ReplayTest, StopThinkingKeysAndButtonEndTheReplayOnTheLastPosition)
{
    ASSERT_NO_FATAL_FAILURE(OpenLongGame());
    ASSERT_TRUE(WaitForSplashGone()) << "the splash would take the button's click";

    struct Way {
        const char* name;
        std::function<void()> press;
    };
    const Way ways[] = {
        {"Ctrl+P", [] { wxUIActionSimulator().Char('p', wxMOD_CONTROL); }},
        {"Escape", [] { wxUIActionSimulator().Char(WXK_ESCAPE); }},
        {"the Stop Thinking! button", [this] { ClickToolButton(Frame()->GetToolBar(), ToWxId(ID_STOP_THINKING)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(StartReplay());
        // Keys go to the window under the pointer: put it on the view.
        wxUIActionSimulator().MouseMove(View()->ClientToScreen(wxPoint(10, 10)));
        Pump(50);
        way.press();
        ASSERT_TRUE(WaitFor([this] { return !Scene().m_Board.m_bReplaying; }, 5000)) << way.name << " did not stop it";
        ExpectEndShown();
    }
}

TEST_F(ReplayTest, ClosingTheWindowEndsTheReplayAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(OpenLongGame());
    ASSERT_NO_FATAL_FAILURE(StartReplay());

    // A close that may be refused, as the close box and Exit ask.
    View()->RunCommand(ID_APP_EXIT);
    ASSERT_TRUE(WaitFor([this] { return !m_frame; }, 10000)) << "the window stayed open during the replay";
    EXPECT_TRUE(m_dialogs->m_shown.empty());
    EXPECT_TRUE(fs::exists(m_folder.SettingsFile()));
}
