// While the computer thinks: the window stays live, clicks and game-changing commands are
// refused, closing is refused with a message, and Stop Thinking! makes the computer play
// the best move it has found, a legal one.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <wx/uiaction.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

namespace {

// A search deeper than any level the player can choose: it runs until it is stopped.
constexpr int kEndlessLevel = 40;

struct Move {
    int fromX, fromY, toX, toY;
    bool operator==(const Move&) const = default;
};

// Every legal move of black in a position, as the rules library lists them.
std::vector<Move> LegalBlackMoves(const EngineEntryPoints& engine, const AppTest::Position& position)
{
    CPtrArr<Figure> figures;
    for (const auto& f : position)
        *figures.AddNew() = Figure{f[3], f[2], f[0], f[1]};
    std::vector<XYMove> buffer(kXYMoveBufferSize);
    std::vector<Move> moves;
    for (int i = 0; i < figures.GetCount(); ++i) {
        Figure* f = figures.GetAt(i);
        if (f->m_nColor != 1)
            continue;
        int count = 0;
        engine.pfnGetAllMovesForSelFigure(&figures, f, buffer.data(), &count);
        for (int m = 0; m < count; ++m)
            moves.push_back({f->m_nX, f->m_nY, buffer[m].m_ptTo.x, buffer[m].m_ptTo.y});
    }
    return moves;
}

} // namespace

class ThinkingTest : public AppTest
{
protected:
    // Plays a white move and leaves the computer thinking about its answer.
    void StartEndlessThinking()
    {
        Scene().m_nGameLevel = kEndlessLevel;
        Scene().m_bAnimation = 0;
        std::array<int, 2> from{};
        std::array<int, 2> to{};
        ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
        ASSERT_EQ(Scene().m_Board.m_bThinking, 1);
        m_beforeReply = BoardPosition();
        // The search has begun on its thread; the window goes on meanwhile.
        Pump(200);
        ASSERT_EQ(Scene().m_Board.m_bThinking, 1) << "the search ended on its own";
    }

    void ExpectLegalReplyPlayed()
    {
        const CBoard& board = Scene().m_Board;
        EXPECT_EQ(board.m_bThinking, 0);
        EXPECT_EQ(Scene().m_MoveTable.GetCount(), 2);
        EXPECT_EQ(Scene().m_nCurrentMove, 0);
        const Move played{board.m_nLastMove[0], board.m_nLastMove[1], board.m_nLastMove[2], board.m_nLastMove[3]};
        const std::vector<Move> legal = LegalBlackMoves(Scene().m_Engine, m_beforeReply);
        EXPECT_NE(std::find(legal.begin(), legal.end(), played), legal.end())
            << "the computer played " << played.fromX << "," << played.fromY << " - " << played.toX << ","
            << played.toY;
        EXPECT_NE(BoardPosition(), m_beforeReply);
    }

    Position m_beforeReply;
};

TEST_F(ThinkingTest, CloseIsRefusedWhileThinkingAndStopThinkingPlaysALegalMove)
{
    ASSERT_NO_FATAL_FAILURE(StartEndlessThinking());
    // The window lives on: the view's timer counts the thinking side's time.
    EXPECT_TRUE(WaitFor([this] { return Scene().m_stBlack.wSecond >= 1; }, 3000)) << "black's clock stood still";

    // Game-changing commands and clicks are refused meanwhile; Stop Thinking! is not.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_EDIT_UNDO, ID_MOVES_GOTOSTART, ID_MOVES_PLAY, ID_SELECTGAMECOLOR_BLACK})
        EXPECT_FALSE(MenuItemEnabled(id)) << "command " << id;
    EXPECT_TRUE(ToolEnabled(ID_STOP_THINKING));
    View()->RunCommand(ID_FILE_NEW);
    const Position before = BoardPosition();
    ClickSquare(before.back()[0], before.back()[1], Click::Event);
    EXPECT_EQ(Scene().m_Board.m_bSelected, 0);
    EXPECT_EQ(BoardPosition(), m_beforeReply);

    // Closing is refused with the message; the window stays and the computer goes on.
    EXPECT_FALSE(Frame()->Close());
    Pump(100);
    ASSERT_TRUE(m_frame) << "the window closed while the computer was thinking";
    EXPECT_FALSE(Frame()->IsBeingDeleted());
    EXPECT_TRUE(Frame()->IsShown());
    ASSERT_EQ(m_dialogs->m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs->m_shown[0].kind, "message");
    EXPECT_EQ(m_dialogs->m_shown[0].text, "Please wait the finish of the thinking or stop it!");
    EXPECT_EQ(m_dialogs->m_shown[0].caption, "Krelo Checkers");
    EXPECT_EQ(m_dialogs->m_shown[0].parent, Frame());
    EXPECT_EQ(Scene().m_Board.m_bThinking, 1);

    View()->RunCommand(ID_STOP_THINKING);
    ASSERT_TRUE(WaitUntilIdle(10000)) << "Stop Thinking! did not end the search";
    ExpectLegalReplyPlayed();

    // Once the computer has played, closing goes through.
    EXPECT_TRUE(Frame()->Close());
    EXPECT_TRUE(WaitFor([this] { return !m_frame; }, 10000));
    EXPECT_EQ(m_dialogs->m_shown.size(), 1u);
}

TEST_F(ThinkingTest, CtrlPStopsTheThinking)
{
    ASSERT_NO_FATAL_FAILURE(StartEndlessThinking());
    wxUIActionSimulator keys;
    keys.MouseMove(View()->ClientToScreen(wxPoint(10, 10)));
    Pump(50);
    keys.Char('p', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntilIdle(10000)) << "Ctrl+P did not end the search";
    ExpectLegalReplyPlayed();
}

TEST_F(ThinkingTest, ForcedCloseWhileThinkingStopsTheSearchAndSavesTheSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartEndlessThinking());
    // A close that cannot be refused (the session ends): the search is stopped and the
    // window goes, without a message and without waiting for the search's depth.
    EXPECT_TRUE(Frame()->Close(true));
    ASSERT_TRUE(WaitFor([this] { return !m_frame; }, 10000)) << "the window did not go";
    EXPECT_TRUE(m_dialogs->m_shown.empty());
    EXPECT_TRUE(std::filesystem::exists(m_folder.SettingsFile()));
}
