// A short game against the computer played with the mouse, Undo and Redo by their keys,
// the enabling rules of the commands, and a screenshot of the running game.
#include <set>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/uiaction.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

namespace {

// The whole main window as it is on the screen: menus, toolbar, the game and the status bar.
wxImage CaptureFrame(wxWindow* frame)
{
    const wxRect rect = frame->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

// How many different colours a part of a picture holds (a drawn board has many).
size_t ColourCount(const wxImage& image, const wxRect& rect)
{
    std::set<unsigned> colours;
    for (int y = rect.y; y < rect.GetBottom(); y += 2)
        for (int x = rect.x; x < rect.GetRight(); x += 2)
            colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
    return colours.size();
}

} // namespace

TEST_F(AppTest, ShortGameAgainstTheComputerWithTheMouse)
{
    ASSERT_TRUE(WaitForSplashGone());
    CBoard& board = Scene().m_Board;
    for (int turn = 1; turn <= 2; ++turn) {
        const int lines = Scene().m_MoveTable.GetCount();
        std::array<int, 2> from{};
        std::array<int, 2> to{};
        ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Mouse, from, to));
        // The computer answers on its own thread; the window goes on meanwhile.
        ASSERT_TRUE(WaitFor(
            [&] { return Scene().m_MoveTable.GetCount() == lines + 2 && !View()->IsBusy(); }, 20000))
            << "turn " << turn << ": the computer did not answer";

        // The move list holds the player's move, then the computer's, which is the last move shown.
        const MoveListEntry* mine = Scene().m_MoveTable.GetLine(lines);
        const MoveListEntry* reply = Scene().m_MoveTable.GetLine(lines + 1);
        ASSERT_TRUE(mine && reply);
        EXPECT_EQ((std::array<int, 4>{mine->fromX, mine->fromY, mine->toX, mine->toY}),
                  (std::array<int, 4>{from[0], from[1], to[0], to[1]}))
            << "turn " << turn;
        EXPECT_EQ((std::array<int, 4>{reply->fromX, reply->fromY, reply->toX, reply->toY}),
                  (std::array<int, 4>{board.m_nLastMove[0], board.m_nLastMove[1], board.m_nLastMove[2],
                                      board.m_nLastMove[3]}));
        const Figure* replied = board.GetFigureAt(reply->toX, reply->toY);
        ASSERT_NE(replied, nullptr) << "turn " << turn;
        EXPECT_EQ(replied->m_nColor, 1);
        EXPECT_EQ(Scene().m_nCurrentMove, 0);
    }
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 4);
    EXPECT_EQ(Scene().m_bGameRunning, 1);
    EXPECT_TRUE(m_dialogs->m_shown.empty());

    // The running game as the player sees it.
    View()->Redraw();
    Pump(100);
    const wxImage shot = CaptureFrame(Frame());
    ASSERT_TRUE(shot.IsOk());
    const std::string path = ArtifactDir() + "/app-game.png";
    EXPECT_TRUE(shot.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
    const wxRect canvas(View()->GetScreenPosition() - Frame()->GetScreenPosition(), View()->GetClientSize());
    EXPECT_GT(ColourCount(shot, canvas), 200u) << "the game view looks empty: " << path;
}

TEST_F(AppTest, UndoAndRedoByTheirKeys)
{
    std::array<int, 2> from{};
    std::array<int, 2> to{};
    const Position start = BoardPosition();
    ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(Scene().m_MoveTable.GetCount(), 2);
    const Position played = BoardPosition();
    const int step = Scene().m_Board.m_nHistoryPos;

    // Keys go to the window under the pointer: put it on the view, clear of the splash.
    wxUIActionSimulator keys;
    keys.MouseMove(View()->ClientToScreen(wxPoint(10, 10)));
    Pump(50);

    ASSERT_TRUE(View()->IsCommandEnabled(ID_EDIT_UNDO));
    keys.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Scene().m_Board.m_nHistoryPos == step - 1; }, 3000)) << "Ctrl+Z did not undo";
    EXPECT_EQ(BoardPosition(), start);
    EXPECT_EQ(Scene().m_nCurrentMove, 0);
    EXPECT_FALSE(View()->IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(MenuItemEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(ToolEnabled(ID_EDIT_UNDO));
    EXPECT_TRUE(MenuItemEnabled(ID_MOVES_REDO));

    // Ctrl+Z with nothing more to undo does nothing.
    keys.Char('z', wxMOD_CONTROL);
    Pump(150);
    EXPECT_EQ(Scene().m_Board.m_nHistoryPos, step - 1);

    keys.Char('y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Scene().m_Board.m_nHistoryPos == step; }, 3000)) << "Ctrl+Y did not redo";
    EXPECT_EQ(BoardPosition(), played);
    EXPECT_FALSE(MenuItemEnabled(ID_MOVES_REDO));
    EXPECT_FALSE(ToolEnabled(ID_MOVES_REDO));
    EXPECT_TRUE(ToolEnabled(ID_EDIT_UNDO));
    // The move list keeps its lines; only the lines that belong to the position shown change.
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 2);
}

TEST_F(AppTest, CommandsFollowTheGameState)
{
    struct Rule {
        int id;
        bool enabled;
    };
    auto expectRules = [this](const char* when, std::initializer_list<Rule> rules) {
        for (const Rule& rule : rules) {
            EXPECT_EQ(View()->IsCommandEnabled(rule.id), rule.enabled) << when << ": command " << rule.id;
            EXPECT_EQ(MenuItemEnabled(rule.id), rule.enabled) << when << ": menu item of " << rule.id;
        }
    };

    // Before any game: the player's settings are open; nothing to undo, save or start.
    expectRules("new game", {{ID_ACTIONS_STARTGAME, false},
                             {ID_SETTINGS_ONEPLAYER, true},
                             {ID_SETTINGS_TWOPLAYERS, true},
                             {ID_SELECTGAMECOLOR_WHITE, true},
                             {ID_SELECTGAMECOLOR_BLACK, true},
                             {ID_ACTIONS_CONNECT, true},
                             {ID_ACTIONS_CLOSECONNECTION, false},
                             {ID_ACTIONS_CHAT, false},
                             {ID_FILE_SAVE, false},
                             {ID_FILE_SAVE_AS, true},
                             {ID_FILE_OPEN, true},
                             {ID_EDIT_UNDO, false},
                             {ID_MOVES_REDO, false}});
    EXPECT_TRUE(ToolEnabled(ID_STOP_THINKING));
    EXPECT_FALSE(ToolEnabled(ID_ACTIONS_STARTGAME));

    // Black against the computer: Start Game becomes possible, and the board turns round.
    View()->RunCommand(ID_SELECTGAMECOLOR_BLACK);
    EXPECT_TRUE(MenuItemChecked(ID_SELECTGAMECOLOR_BLACK));
    EXPECT_EQ(Scene().m_nCurrentMove, 1);
    expectRules("black chosen", {{ID_ACTIONS_STARTGAME, true}, {ID_SETTINGS_ONEPLAYER, true}});
    EXPECT_TRUE(ToolEnabled(ID_ACTIONS_STARTGAME));

    // Start Game: the computer opens with white; the game runs and locks the settings.
    View()->RunCommand(ID_ACTIONS_STARTGAME);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 1);
    EXPECT_EQ(Scene().m_bGameRunning, 1);
    expectRules("game running", {{ID_ACTIONS_STARTGAME, false},
                                 {ID_SETTINGS_ONEPLAYER, false},
                                 {ID_SETTINGS_TWOPLAYERS, false},
                                 {ID_SELECTGAMECOLOR_WHITE, false},
                                 {ID_SELECTGAMECOLOR_BLACK, false},
                                 {ID_ACTIONS_CONNECT, false},
                                 {ID_EDIT_UNDO, false},
                                 {ID_MOVES_PLAY, false}});
    EXPECT_FALSE(ToolEnabled(ID_ACTIONS_STARTGAME));
    EXPECT_FALSE(ToolEnabled(ID_ACTIONS_CONNECT));
    // A command that is disabled does nothing when it is run anyway.
    View()->RunCommand(ID_SETTINGS_TWOPLAYERS);
    EXPECT_EQ(Scene().m_nPlayerMode, 0);

    // New Game ends it: the settings are open again.
    View()->RunCommand(ID_FILE_NEW);
    EXPECT_EQ(Scene().m_bGameRunning, 0);
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 0);
    expectRules("after New Game", {{ID_SETTINGS_ONEPLAYER, true}, {ID_SELECTGAMECOLOR_WHITE, true}, {ID_ACTIONS_CONNECT, true}});

    // Two players: Start Game is the computer's and stays off.
    View()->RunCommand(ID_SETTINGS_TWOPLAYERS);
    EXPECT_TRUE(MenuItemChecked(ID_SETTINGS_TWOPLAYERS));
    EXPECT_FALSE(View()->IsCommandEnabled(ID_ACTIONS_STARTGAME));
    EXPECT_TRUE(m_dialogs->m_shown.empty());
}
