// The game commands and results: OnGameState's texts and sounds, wins and losses played
// out on the board, New Game, Start Game, and the undo and redo forwards.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

namespace {

class RecordingNetwork : public ISceneNetwork
{
public:
    void SendMove(int fx, int fy, int tx, int ty) override
    {
        m_calls.push_back("move " + std::to_string(fx) + std::to_string(fy) + std::to_string(tx) + std::to_string(ty));
    }
    void SendNewGame() override { m_calls.push_back("new game"); }
    void CloseClient() override { m_calls.push_back("close"); }
    std::vector<std::string> m_calls;
};

class SceneGame : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    RecordingNetwork m_net;  // outlives the scene
    SceneRig m_rig{m_dir.Dir()};

    std::string Step() const { return "wave " + (m_dir.Dir() / "Sounds" / "step.wav").string(); }
    std::string Loss() const { return "wave " + (m_dir.Dir() / "Sounds" / "mat.wav").string(); }
};

}  // namespace

TEST_F(SceneGame, OnGameStateShowsTheResultAndPlaysTheSound)
{
    struct Case
    {
        int nMode, nCurrentMove, nState;
        bool bWin, bLoss, bStep;
        const char* pszResult;  // null: no result
        const char* pszSound;   // "step", "loss" or ""
        int bRunningAfter;
    } cases[] = {
        {0, 0, 2, true, false, true, "You won!", "", 0},
        {1, 0, 2, true, false, true, "White won!", "", 0},
        {1, 1, 2, true, false, true, "Black won!", "", 0},
        {0, 0, 2, false, true, true, nullptr, "step", 1},
        {0, 0, 1, false, true, true, "You have lost!", "loss", 0},
        {1, 1, 1, false, true, false, "White won!", "", 1},
        {1, 0, 1, false, true, false, "Black won!", "", 1},
        {0, 0, 1, true, false, false, nullptr, "step", 1},
        {0, 0, 0, true, false, true, nullptr, "step", 1},
        {1, 0, 0, false, true, false, nullptr, "", 1},
    };
    for (const Case& c : cases) {
        SceneRig rig(m_dir.Dir());
        CScene& s = rig.Make();
        s.m_nPlayerMode = c.nMode;
        s.m_nCurrentMove = c.nCurrentMove;
        s.m_bGameRunning = 1;
        rig.m_sound.m_arrCalls.clear();

        s.OnGameState(c.nState, c.bWin, c.bLoss, c.bStep);
        const std::string what = std::to_string(c.nState) + (c.bWin ? " win" : "") + (c.bLoss ? " loss" : "") +
                                 " mode " + std::to_string(c.nMode);
        if (c.pszResult) {
            ASSERT_EQ(rig.m_ui.m_results, std::vector<std::string>{c.pszResult}) << what;
            EXPECT_EQ(rig.m_ui.m_gameOverAtResult[0], 1) << what;
            EXPECT_EQ(s.m_Board.m_bGameOver, 1) << what;
        } else {
            EXPECT_TRUE(rig.m_ui.m_results.empty()) << what;
            EXPECT_EQ(s.m_Board.m_bGameOver, 0) << what;
        }
        const std::string sound = c.pszSound;
        std::vector<std::string> expected;
        if (sound == "step")
            expected = {Step()};
        else if (sound == "loss")
            expected = {Loss()};
        EXPECT_EQ(rig.m_sound.m_arrCalls, expected) << what;
        EXPECT_EQ(s.m_bGameRunning, c.bRunningAfter) << what;
        if (sound == "loss") {
            EXPECT_EQ(rig.m_ui.m_soundsAtResult[0], expected) << "the loss sound comes first";
        }
    }
}

TEST_F(SceneGame, TwoPlayersWinByCaptureAndByBlockade)
{
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& s = m_rig.Make();

    // White takes black's last figure.
    SetPosition(s, {{1, 0, "C3"}, {1, 1, "D4"}});
    PlayMove(s, "C3", "E5");
    EXPECT_EQ(m_rig.m_ui.m_results, std::vector<std::string>{"White won!"});
    EXPECT_EQ(s.m_Board.m_bGameOver, 1);

    // Black takes white's last figure.
    s.NewGame();
    SetPosition(s, {{1, 0, "C3"}, {1, 1, "D4"}});
    s.m_nCurrentMove = 1;
    PlayMove(s, "D4", "B2");
    EXPECT_EQ(m_rig.m_ui.m_results.back(), "Black won!");

    // White's move leaves black without a legal move: reported when the turn passes.
    // H6 can neither step to G5 nor jump it (F4 is taken), and G7 is empty.
    s.NewGame();
    SetPosition(s, {{1, 0, "G5"}, {1, 0, "F4"}, {1, 0, "A1"}, {1, 1, "H6"}});
    m_rig.m_sound.m_arrCalls.clear();
    PlayMove(s, "A1", "B2");
    ASSERT_EQ(s.m_MoveTable.GetCount(), 1);
    EXPECT_EQ(m_rig.m_ui.m_results.back(), "White won!");
    EXPECT_EQ(m_rig.m_ui.m_results.size(), 3u);
    EXPECT_EQ(m_rig.m_sound.m_arrCalls, std::vector<std::string>{Step()});
    EXPECT_EQ(s.m_bGameRunning, 1);  // a loss report between two players leaves it
    EXPECT_EQ(s.IsClockRunning(), 0);
}

TEST_F(SceneGame, OnePlayerWinAndLoss)
{
    CScene& s = m_rig.Make();
    // The player's winning move: no sound.
    SetPosition(s, {{1, 0, "C3"}, {1, 1, "D4"}});
    m_rig.m_sound.m_arrCalls.clear();
    PlayMove(s, "C3", "E5");
    EXPECT_EQ(m_rig.m_ui.m_results, std::vector<std::string>{"You won!"});
    EXPECT_TRUE(m_rig.m_sound.m_arrCalls.empty());
    EXPECT_EQ(s.m_bGameRunning, 0);
    EXPECT_EQ(s.m_Board.m_arrHistory.GetCount(), 2);

    // The computer's winning move: the step sound of the player's move, then the loss
    // sound, then "You have lost!".
    s.NewGame();
    SetPosition(s, {{1, 0, "C3"}, {1, 1, "E5"}});
    m_rig.m_sound.m_arrCalls.clear();
    PlayMove(s, "C3", "D4");
    ASSERT_EQ(m_rig.m_ui.m_results.size(), 2u);
    EXPECT_EQ(m_rig.m_ui.m_results[1], "You have lost!");
    const std::vector<std::string> sounds = {Step(), Loss()};
    EXPECT_EQ(m_rig.m_ui.m_soundsAtResult[1], sounds);
    EXPECT_EQ(s.m_MoveTable.GetCount(), 2);
    EXPECT_EQ(s.m_bGameRunning, 0);
    EXPECT_EQ(s.m_Board.m_bGameOver, 1);
}

TEST_F(SceneGame, NewGameResetsTheGameAndTellsTheOpponent)
{
    CScene& s = m_rig.Make();
    RecordingNetwork& net = m_net;
    s.AttachNetwork(&net);
    ASSERT_TRUE(PlayAnyMove(s));
    s.m_stWhite.wSecond = 5;
    s.m_stBlack.wHour = 1;
    s.m_nPlayerColor = 1;
    s.NewGame();
    EXPECT_EQ(s.m_bGameRunning, 0);
    EXPECT_EQ(s.m_nCurrentMove, 1);
    EXPECT_EQ(s.m_stWhite.wSecond, 0);
    EXPECT_EQ(s.m_stBlack.wHour, 0);
    EXPECT_EQ(s.m_MoveTable.GetCount(), 0);
    EXPECT_EQ(s.m_Board.m_arrHistory.GetCount(), 0);  // waits for Start Game
    EXPECT_TRUE(net.m_calls.empty());                 // not a network game

    s.m_bNetGame = 1;
    s.m_bWaitOpponent = 1;
    s.NewGame();
    EXPECT_EQ(net.m_calls, std::vector<std::string>{"new game"});
    EXPECT_EQ(s.m_bWaitOpponent, 0);

    // A win in a network game sends the winning move.
    s.m_nPlayerMode = 1;
    s.m_nPlayerColor = 0;
    s.m_nCurrentMove = 0;
    const int last[4] = {2, 2, 4, 4};
    for (int k = 0; k < 4; ++k)
        s.m_Board.m_nLastMove[k] = last[k];
    s.OnGameState(2, true, false, true);
    EXPECT_EQ(net.m_calls.back(), "move 2244");
    s.m_bNetGame = 0;
    m_rig.Destroy();
    EXPECT_EQ(net.m_calls.back(), "close");
}

TEST_F(SceneGame, StartGameLetsTheComputerOpen)
{
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Color=1\n");
    CScene& s = m_rig.Make();
    s.NewGame();
    m_rig.m_sound.m_arrCalls.clear();
    s.StartGame();
    EXPECT_EQ(s.m_MoveTable.GetCount(), 1);
    EXPECT_EQ(s.m_Board.m_arrHistory.GetCount(), 1);
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 0);
    EXPECT_EQ(s.m_nCurrentMove, 1);
    EXPECT_EQ(s.m_bGameRunning, 1);
    EXPECT_EQ(m_rig.m_sound.m_arrCalls, std::vector<std::string>{Step()});
    // A second Start Game while the game runs does nothing.
    s.StartGame();
    EXPECT_EQ(s.m_MoveTable.GetCount(), 1);
    // The player answers; the computer replies in the same click.
    ASSERT_TRUE(PlayAnyMove(s));
    EXPECT_EQ(s.m_MoveTable.GetCount(), 3);
}

TEST_F(SceneGame, UndoAndRedoAreOfferedOnlyWhenPossible)
{
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& s = m_rig.Make();
    EXPECT_EQ(s.CanUndo(), 0);  // step 0
    EXPECT_EQ(s.CanRedo(), 0);  // a history of one step
    PlayMove(s, "C3", "D4");
    PlayMove(s, "B6", "A5");
    PlayMove(s, "E3", "F4");
    EXPECT_EQ(s.CanUndo(), 1);
    EXPECT_EQ(s.CanRedo(), 0);
    s.Undo();
    s.Undo();
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 1);
    EXPECT_EQ(s.m_Board.m_nMoveCount, 1);
    EXPECT_EQ(s.m_nCurrentMove, 1);
    EXPECT_EQ(s.CanRedo(), 1);
    s.m_Board.m_bThinking = 1;
    EXPECT_EQ(s.CanUndo(), 0);
    EXPECT_EQ(s.CanRedo(), 0);
    s.Redo();  // refused while thinking
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 1);
    s.m_Board.m_bThinking = 0;
    s.Redo();
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 2);
    EXPECT_EQ(s.m_Board.m_nMoveCount, 2);
    EXPECT_EQ(s.m_nCurrentMove, 0);
}

namespace {

// Records each frame drawn (the lines in the move list and the figures on the board at
// that moment) and each result shown, in order.
class DrawOrderUi : public RecordingUi
{
public:
    explicit DrawOrderUi(const CScene& scene) : m_scene(scene) {}
    void Redraw() override
    {
        m_events.push_back("frame " + std::to_string(m_scene.m_MoveTable.GetCount()) + " lines " +
                           std::to_string(m_scene.m_Board.m_arrFigures.GetCount()) + " figures");
    }
    void ShowResult(const std::string& strText) override { m_events.push_back(strText); }

    const CScene& m_scene;
    std::vector<std::string> m_events;
};

}  // namespace

TEST_F(SceneGame, TheReplyIsDrawnBeforeItsResultIsShown)
{
    CScene& s = m_rig.Make();
    DrawOrderUi ui(s);
    s.AttachUi(&ui);
    // The black king takes the last white man on B4 (landing on A3): the reply ends the game.
    SetPosition(s, {{1, 0, "A3"}, {2, 1, "D6"}, {1, 1, "H8"}});
    PlayMove(s, "A3", "B4");
    s.AttachUi(&m_rig.m_ui);
    const std::vector<std::string> expected = {"frame 1 lines 3 figures", "frame 2 lines 2 figures",
                                               "You have lost!", "frame 2 lines 2 figures"};
    EXPECT_EQ(ui.m_events, expected);
}
