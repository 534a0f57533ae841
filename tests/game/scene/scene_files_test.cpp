// Saved games: the exact file of a new game, round trips of real games, and the files
// that are refused without changing anything.
#include <gtest/gtest.h>

#include <unistd.h>

#include "SceneTestSupport.h"
#include "foundation/CStrList.h"

namespace fs = std::filesystem;

namespace {

// Plays turns against the computer until both sides have lost figures (or the game ends).
void PlayUntilCaptures(CScene& s)
{
    // At most 60 turns. The loop stops early once the game is over, or when both captured lists
    // hold a figure and at least six turns have gone.
    for (int turn = 0; turn < 60 && !s.m_Board.m_bGameOver; ++turn) {
        if (s.m_Board.m_arrDeletedBlack.GetCount() > 0 && s.m_Board.m_arrDeletedWhite.GetCount() > 0 && turn >= 6)
            return;
        // An ASSERT in a void helper ends only the helper; the calling test goes on, and its own
        // asserts on captures and steps then fail.
        ASSERT_TRUE(PlayAnyMove(s));
    }
}

// Gives each test its own scratch folder and a rig built on it.
class SceneFiles : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    // Declared after m_dir because its initializer reads m_dir.Dir(). Members are built in the
    // order of their declarations, so the folder exists first.
    SceneRig m_rig{m_dir.Dir()};
};

}  // namespace

TEST_F(SceneFiles, NewGameIsSavedExactly)
{
    CScene& s = m_rig.Make();
    const std::string path = m_dir.Path("new.chr");
    // A successful save also sets the game's path and puts the path at the end of the window
    // title, as the next two checks show.
    ASSERT_TRUE(s.SaveGame(path.c_str()));
    EXPECT_EQ(m_rig.m_ui.m_titles.back(), "Krelo Checkers - " + path);
    EXPECT_STREQ(s.m_strGameFile.c_str(), path.c_str());

    std::string records;
    for (const FiguresRecord& r : NewGameRecords())
        records += std::to_string(r.type) + " " + std::to_string(r.color) + " " + std::to_string(r.x) + " " +
                   std::to_string(r.y) + " ";
    // The same layout as in the value tests: one step repeating the starting position, no captured
    // figures and no move-list lines.
    const std::string figures = "24 " + records + "0 0 1 -1 -1 -1 -1 24 " + records + "0 0 0 \n";

    const std::string text = ReadWholeFile(path);
    const std::string settings = SettingsText(s, m_dir);
    // The whole file is the settings text, then a line end, the section head "[Board]" and the
    // single key "Figures" with its value and final line end.
    EXPECT_EQ(text, settings + "\n[Board]\nFigures=" + figures);
    // The file begins with the header, an empty line, the section "[Settings]" and "Music=1" as
    // its first key.
    EXPECT_EQ(text.rfind(std::string(kSettingsHeader) + "\n\n[Settings]\nMusic=1\n", 0), 0u);
}

TEST_F(SceneFiles, RealGameRoundTripsWithEverySettingAndStep)
{
    CScene& a = m_rig.Make();
    // The saved game then holds captured lists and several steps, which the two asserts below
    // require.
    PlayUntilCaptures(a);
    ASSERT_GT(a.m_Board.m_arrDeletedBlack.GetCount() + a.m_Board.m_arrDeletedWhite.GetCount(), 0);
    ASSERT_GE(a.m_Board.m_arrHistory.GetCount(), 4);
    // Settings of several kinds are set to chosen values: a whole number, a flag, a text, a float
    // and a colour. Comparing the settings texts after the open then shows any of them lost on the
    // way.
    a.m_nGameLevel = 1;
    a.m_bShadows = 0;
    a.m_strNickname = "Kasia";
    a.m_fYAngle = -0.5f;
    a.m_cBackground = CColor24(1, 2, 3);
    // CaptureBoard gives the board as a FiguresImage, so the round trip is judged by the value's
    // own equality.
    const FiguresImage before = a.CaptureBoard();
    const std::string first = m_dir.Path("first.chr");
    ASSERT_TRUE(a.SaveGame(first.c_str()));

    // A second rig on the same folder starts from a state of its own, which the open must replace.
    SceneRig other(m_dir.Dir());
    CScene& b = other.Make();
    b.m_nSkyNumber = 5;  // replaced by the file's
    // On failure, the first message the rig collected is printed with the assert.
    ASSERT_TRUE(b.OpenGame(first.c_str())) << (other.m_ui.m_messages.empty() ? "" : other.m_ui.m_messages[0]);
    EXPECT_TRUE(other.m_ui.m_messages.empty());
    EXPECT_EQ(b.CaptureBoard(), before);
    EXPECT_EQ(SettingsText(b, m_dir), SettingsText(a, m_dir));
    // The opened game stands at its last step, and its move count matches the lines in the move
    // table.
    EXPECT_EQ(b.m_Board.m_nHistoryPos, b.m_Board.m_arrHistory.GetCount() - 1);
    EXPECT_EQ(b.m_Board.m_nMoveCount, b.m_MoveTable.GetCount());
    EXPECT_EQ(b.m_bGameRunning, 1);
    EXPECT_EQ(b.m_Board.m_bGameOver, 0);
    EXPECT_EQ(other.m_ui.m_titles.back(), "Krelo Checkers - " + first);

    // Saved again, the file is the same byte for byte; and play goes on from it.
    const std::string second = m_dir.Path("second.chr");
    ASSERT_TRUE(b.SaveGame(second.c_str()));
    // Saving the opened game again gives the same bytes, so nothing read is lost or changed on the
    // way.
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(first));
    // A move is only tried when the saved game had not ended.
    if (!b.m_Board.m_bGameOver) {
        EXPECT_TRUE(PlayAnyMove(b));
    }

    // The settings written at exit are those of the opened game.
    other.Destroy();
    const std::string ini = m_dir.Read("KreloCheckers.INI");
    EXPECT_NE(ini.find("\nNickname=Kasia\n"), std::string::npos);
    EXPECT_NE(ini.find("\nGame Level=1\n"), std::string::npos);
}

// A game the program saved opens whole with its last line ("Figures=...") left without its
// line end, with LF or CR LF line ends, and saves back as the program wrote it; a game in
// place before it is replaced.
TEST_F(SceneFiles, GameWithoutAFinalLineFeedOpensWhole)
{
    // The settings file sets player mode 1 for the rig built next.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& a = m_rig.Make();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(PlayAnyMove(a));
    a.m_strNickname = "Ida";
    const FiguresImage saved = a.CaptureBoard();
    const std::string path = m_dir.Path("saved.chr");
    ASSERT_TRUE(a.SaveGame(path.c_str()));
    const std::string written = ReadWholeFile(path);
    // The program ends its file with a line end; the variants below remove it or turn the line
    // ends into CR LF.
    ASSERT_EQ(written.back(), '\n');
    const std::string noLineEnd = written.substr(0, written.size() - 1);
    std::string crlf;
    for (char c : noLineEnd)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    // Three texts: no final line end; CR LF line ends without a final one; and the same ending in
    // a lone CR.
    for (const std::string& text : {noLineEnd, crlf, crlf + "\r"}) {
        SceneRig rig(m_dir.Dir());
        CScene& b = rig.Make();
        // b first makes a move of its own, so there is a game in place that the open must replace.
        ASSERT_TRUE(PlayAnyMove(b));
        const std::string opened = m_dir.Write("opened.chr", text);
        ASSERT_TRUE(b.OpenGame(opened.c_str()));
        EXPECT_TRUE(rig.m_ui.m_messages.empty());
        EXPECT_EQ(b.CaptureBoard(), saved);
        EXPECT_STREQ(b.m_strNickname.c_str(), "Ida");
        // Five moves were played before the save, and the count must come from the file.
        EXPECT_EQ(b.m_Board.m_nMoveCount, 5);
        ASSERT_TRUE(b.SaveGame(opened.c_str()));
        // Saved back to the same path, the file is again the program's own text, with LF line ends
        // and its final line end.
        EXPECT_EQ(ReadWholeFile(opened), written);
    }
}

// Blanks and TABs around a number are taken in a saved game: in the settings, in "Step
// Shown" and in the "Figures" value.
TEST_F(SceneFiles, BlanksAroundNumbersAreTaken)
{
    CScene& a = m_rig.Make();
    a.m_nGameLevel = 2;
    ASSERT_TRUE(PlayAnyMove(a));
    const FiguresImage saved = a.CaptureBoard();
    const std::string path = m_dir.Path("saved.chr");
    ASSERT_TRUE(a.SaveGame(path.c_str()));
    std::string text = ReadWholeFile(path);
    // The changes put blanks or TABs after "=", between the three numbers of the colour, and in
    // front of the camera and Figures values.
    text = Replace(text, "Game Level=2\n", "Game Level= 2\n");
    text = Replace(text, "Player Mode=0\n", "Player Mode=\t0 \t\n");
    text = Replace(text, "m_cBackground=0 0 255\n", "m_cBackground= 0  0\t255\n");
    text = Replace(text, "Camera Position=", "Camera Position=  ");
    text = Replace(text, "Figures=", "Figures= \t");
    // " 0 0 2 -1 -1 -1 -1 " is the position's captured counts 0 0, history count 2 and the first
    // step's last move; blanks and TABs are spread inside it.
    text = Replace(text, " 0 0 2 -1 -1 -1 -1 ", " 0  0 2 -1\t-1 -1  -1 ");

    // Other values and a new game, so the checks below can only pass by reading them from the
    // file.
    a.m_nGameLevel = 1;
    a.m_cBackground = CColor24(1, 1, 1);
    a.NewGame();
    ASSERT_TRUE(a.OpenGame(m_dir.Write("blanks.chr", text).c_str()))
        << (m_rig.m_ui.m_messages.empty() ? "" : m_rig.m_ui.m_messages.back());
    EXPECT_EQ(a.m_nGameLevel, 2);
    EXPECT_EQ(a.m_cBackground.blue, 255);
    EXPECT_EQ(a.CaptureBoard(), saved);
}

// A file over the size limit is refused saying that it is too large.
TEST_F(SceneFiles, FileOverTheSizeLimitIsTooLarge)
{
    CScene& s = m_rig.Make();
    const std::string path = m_dir.Path("large.chr");
    ASSERT_TRUE(s.SaveGame(path.c_str()));
    // POSIX truncate lengthens the file to one byte over the limit, with zero bytes added.
    ASSERT_EQ(truncate(path.c_str(), CStrList::kMaxFileBytes + 1), 0);
    // A snapshot of the game in place; GameInPlaceChanges names what differs between two snapshots
    // and returns "" when nothing does.
    const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
    EXPECT_FALSE(s.OpenGame(path.c_str()));
    ASSERT_FALSE(m_rig.m_ui.m_messages.empty());
    EXPECT_EQ(m_rig.m_ui.m_messages.back(),
              "The game \"" + path + "\" cannot be opened: the file is too large (more than 16 MB).");
    EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "");
}

TEST_F(SceneFiles, GameSavedAfterUndoOpensAtTheStepShown)
{
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& a = m_rig.Make();
    PlayMove(a, "C3", "D4");
    PlayMove(a, "B6", "A5");
    PlayMove(a, "E3", "F4");
    // Three moves give four history steps: the starting one and one per move.
    ASSERT_EQ(a.m_MoveTable.GetCount(), 3);
    // Two undos show step 1, after white's first move, with black to move.
    a.Undo();
    a.Undo();
    const FiguresImage shown = a.CaptureBoard();
    const std::string path = m_dir.Path("undone.chr");
    ASSERT_TRUE(a.SaveGame(path.c_str()));

    SceneRig other(m_dir.Dir());
    CScene& b = other.Make();
    ASSERT_TRUE(b.OpenGame(path.c_str()));
    // The file keeps all four steps and three lines. It still opens at step 1, with move count 1
    // and black to move, as the game stood when saved.
    EXPECT_EQ(b.m_Board.m_arrHistory.GetCount(), 4);
    EXPECT_EQ(b.m_Board.m_nHistoryPos, 1);
    EXPECT_EQ(b.m_Board.m_nMoveCount, 1);
    EXPECT_EQ(b.m_nCurrentMove, 1);
    EXPECT_EQ(b.m_MoveTable.GetCount(), 3);
    EXPECT_EQ(b.CaptureBoard().figures, shown.figures);  // the position that was on the board
    // The last move shown is that of step 1.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(b.m_Board.m_nLastMove[k], shown.history[1].lastMove[k]);

    // Playing on drops the undone steps and lines, as it would have before saving.
    PlayMove(b, "B6", "C5");
    // The move from step 1 drops steps 2 and 3 and adds its own, 2 + 1 = 3 steps. The move table
    // keeps one line and adds "B6 - C5".
    EXPECT_EQ(b.m_Board.m_arrHistory.GetCount(), 3);
    ASSERT_EQ(b.m_MoveTable.GetCount(), 2);
    EXPECT_STREQ(b.m_MoveTable.GetLine(1)->text.c_str(), "B6 - C5");
}

TEST_F(SceneFiles, NamedStepShownIsTakenOnlyWhereItHoldsThePosition)
{
    // Two kings that go and come back: steps 4 to 6 repeat steps 0 to 2.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& a = m_rig.Make();
    // Only a king of each colour, on A1 and H2.
    SetPosition(a, {{2, 0, "A1"}, {2, 1, "H2"}});
    // Round 0 plays four moves and round 1 plays two, six moves and seven steps in all. Steps 0
    // and 4 show A1 and H2, steps 1 and 5 C3 and H2, and steps 2 and 6 C3 and G1.
    for (int round = 0; round < 2; ++round) {
        PlayMove(a, "A1", "C3");
        PlayMove(a, "H2", "G1");
        if (round == 0) {
            PlayMove(a, "C3", "A1");
            PlayMove(a, "G1", "H2");
        }
    }
    ASSERT_EQ(a.m_Board.m_arrHistory.GetCount(), 7);
    for (int i = 0; i < 4; ++i)
        a.Undo();
    ASSERT_EQ(a.m_Board.m_nHistoryPos, 2);  // C3 and G1, white to move, as in step 6
    const std::string path = m_dir.Path("repeated.chr");
    ASSERT_TRUE(a.SaveGame(path.c_str()));
    const std::string text = ReadWholeFile(path);
    // The file names the step shown.
    ASSERT_NE(text.find("\nStep Shown=2\n"), std::string::npos);

    // The step named, else (out of range, another position) the last step that holds the
    // position; a value that is no number is damage like any other (-1: refused).
    const struct {
        const char* value;
        int nShown;
    } cases[] = {{"2", 2}, {"99", 6}, {"-3", 6}, {"3", 6}, {"0", 6}, {"two", -1}};
    // "2" holds the shown position and is taken. "99" and "-3" are out of range, and steps 3 and 0
    // hold other positions, so each falls back to step 6, the last that holds C3 and G1. "two"
    // refuses the file.
    for (const auto& c : cases) {
        std::string changed = text;
        // 12 is the length of "Step Shown=2".
        changed.replace(changed.find("Step Shown=2"), 12, std::string("Step Shown=") + c.value);
        const std::string file = m_dir.Write("named.chr", changed);
        SceneRig other(m_dir.Dir());
        CScene& b = other.Make();
        if (c.nShown < 0) {
            EXPECT_FALSE(b.OpenGame(file.c_str())) << c.value;
            ASSERT_FALSE(other.m_ui.m_messages.empty());
            EXPECT_NE(other.m_ui.m_messages.back().find("\"Step Shown\""), std::string::npos);
            continue;
        }
        ASSERT_TRUE(b.OpenGame(file.c_str())) << c.value;
        // The move count follows the step opened, and white is to move at step 2 as at step 6.
        EXPECT_EQ(b.m_Board.m_nHistoryPos, c.nShown) << c.value;
        EXPECT_EQ(b.m_Board.m_nMoveCount, c.nShown) << c.value;
        EXPECT_EQ(b.m_nCurrentMove, 0) << c.value;
    }
}

TEST_F(SceneFiles, PlayerOnBlackBeforeStartGameOpensWaitingForStartGame)
{
    // Player colour 1 in the settings: the player takes black.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Color=1\n");
    CScene& a = m_rig.Make();
    // NewGame alone leaves the board without any history step until StartGame.
    a.NewGame();
    const std::string path = m_dir.Path("black.chr");
    ASSERT_TRUE(a.SaveGame(path.c_str()));
    const std::string text = ReadWholeFile(path);
    EXPECT_NE(text.find(" 0 0 0 0 \n"), std::string::npos);  // captured 0 0, history 0, moves 0
    // No "-1 -1 -1 -1" appears, so the file holds no history step at all.
    EXPECT_EQ(text.find(" -1 -1 -1 -1 "), std::string::npos);

    // Opened over a game in place with steps of its own.
    ScratchDir otherDir;
    SceneRig other(otherDir.Dir());
    CScene& b = other.Make();
    // b first makes a move of its own, whose step the open must clear.
    ASSERT_TRUE(PlayAnyMove(b));
    ASSERT_TRUE(b.OpenGame(path.c_str()));
    // With no step, the history position is -1. Black is to move (current move 1), the game is not
    // running, and the clocks stand.
    EXPECT_EQ(b.m_Board.m_arrHistory.GetCount(), 0);
    EXPECT_EQ(b.m_Board.m_nHistoryPos, -1);
    EXPECT_EQ(b.m_Board.m_nMoveCount, 0);
    EXPECT_EQ(b.m_Board.m_arrFigures.GetCount(), 24);
    EXPECT_EQ(b.m_nCurrentMove, 1);
    EXPECT_EQ(b.m_bGameRunning, 0);
    EXPECT_EQ(b.IsClockRunning(), 0);

    // Saved again, it is the same file; black's move is refused until the computer opens.
    const std::string again = m_dir.Path("black-again.chr");
    ASSERT_TRUE(b.SaveGame(again.c_str()));
    EXPECT_EQ(ReadWholeFile(again), text);
    // Black may not move first: the move table stays empty.
    PlayMove(b, "D6", "C5");
    EXPECT_EQ(b.m_MoveTable.GetCount(), 0);
    // StartGame lets the computer open: one line, one history step and a running game.
    b.StartGame();
    ASSERT_EQ(b.m_MoveTable.GetCount(), 1);
    EXPECT_EQ(b.m_bGameRunning, 1);
    EXPECT_EQ(b.m_Board.m_arrHistory.GetCount(), 1);
    EXPECT_TRUE(PlayAnyMove(b));
    EXPECT_EQ(b.m_MoveTable.GetCount(), 3);
}

TEST_F(SceneFiles, PositionWhoseSideToMoveCannotMoveOpensFinished)
{
    CScene& s = m_rig.Make();
    const std::string path = m_dir.Path("base.chr");
    ASSERT_TRUE(s.SaveGame(path.c_str()));
    const std::string base = ReadWholeFile(path);

    // Turns test figures into records, squares given by letter and digit: "C3" gives x = 'C' - 'A'
    // = 2 and y = '3' - '1' = 2.
    auto records = [](const std::vector<TestFigure>& figures) {
        std::vector<FiguresRecord> out;
        for (const TestFigure& f : figures)
            out.push_back({f.nType, f.nColor, f.pszSquare[0] - 'A', f.pszSquare[1] - '1'});
        return out;
    };
    // White's man on A1 can neither step to B2 nor jump it (C3 is taken); black can move.
    const std::vector<TestFigure> whiteBlocked = {{1, 0, "A1"}, {1, 1, "B2"}, {1, 1, "C3"}};
    struct Case
    {
        const char* name;
        int nMode;
        int nToMove;
        std::vector<TestFigure> figures;
        int lastMove[4];  // of the one history step; none: no step in the file
        int bRunning;     // a loss ends the run against the computer only
    } cases[] = {
        {"two players, black to move without a figure", 1, 1, {{1, 0, "C3"}}, {9}, 1},
        {"two players, white to move without a legal move", 1, 0, whiteBlocked, {9}, 1},
        {"one player, white to move without a figure", 0, 0, {{1, 1, "F6"}}, {9}, 0},
        {"one player, white blocked after a last move of white's", 0, 0, whiteBlocked, {1, 1, 0, 0}, 0},
        {"two players, white blocked after a last move of white's", 1, 0, whiteBlocked, {1, 1, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        FiguresImage image;
        image.figures = records(c.figures);
        // A lastMove of {9} is the case's marker for "no step". Aggregate initialization sets the
        // other entries to 0, and the test's own last moves never start with 9.
        if (c.lastMove[0] != 9) {
            FiguresStep& step = image.history.emplace_back();
            std::copy(c.lastMove, c.lastMove + 4, step.lastMove);
            step.figures = image.figures;
        }
        // Player mode from the case.
        std::string text = Replace(base, "Player Mode=0", "Player Mode=" + std::to_string(c.nMode));
        // In one-player games the player's colour is set to the side to move, since a file where
        // the computer is to move is refused. Two-player files keep colour 0.
        text = Replace(text, "Player Color=0", "Player Color=" + std::to_string(c.nMode == 0 ? c.nToMove : 0));
        text = Replace(text, "Current Move=0", "Current Move=" + std::to_string(c.nToMove));
        // 9 is the length of "\nFigures=". Everything after the key, final line end included, is
        // replaced by the case's value.
        text.replace(text.find("\nFigures=") + 9, std::string::npos, WriteFiguresValue(image));
        const std::string file = m_dir.Write("finished.chr", text);
        // The number of results shown before the open, to prove the open adds none.
        const size_t nResults = m_rig.m_ui.m_results.size();

        ASSERT_TRUE(s.OpenGame(file.c_str())) << c.name;
        // The game opens as over: the side to move has no figure or no legal move.
        EXPECT_EQ(s.m_Board.m_bGameOver, 1) << c.name;
        EXPECT_EQ(s.m_bGameRunning, c.bRunning) << c.name;
        EXPECT_EQ(s.IsClockRunning(), 0) << c.name;
        EXPECT_EQ(s.m_nCurrentMove, c.nToMove) << c.name;
        EXPECT_EQ(m_rig.m_ui.m_results.size(), nResults) << c.name;  // opening shows no result
        EXPECT_FALSE(PlayAnyMove(s)) << c.name;
        // Handing the move to the other side allows no move either, since the game is over.
        s.m_nCurrentMove = 1 - s.m_nCurrentMove;
        EXPECT_FALSE(PlayAnyMove(s)) << c.name;

        // A new game is played as usual.
        s.NewGame();
        EXPECT_EQ(s.m_Board.m_bGameOver, 0) << c.name;
        EXPECT_TRUE(PlayAnyMove(s)) << c.name;
    }
}

// A saved game without its board holds no game: settings without a section "Board" (the
// file cut before the section's head or inside it, or settings alone), or a section "Board"
// without a whole "Figures" value. Such a file is refused naming the file and what is
// missing, and neither the board in place nor the settings (the side to move among them),
// title or clocks change.
TEST_F(SceneFiles, SavedGameWithoutItsBoardIsRefused)
{
    // Two-player mode again.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& s = m_rig.Make();
    ASSERT_TRUE(PlayAnyMove(s));
    ASSERT_TRUE(PlayAnyMove(s));
    s.m_nGameLevel = 2;
    ASSERT_TRUE(s.SaveGame(m_dir.Path("saved.chr").c_str()));
    const std::string saved = ReadWholeFile(m_dir.Path("saved.chr"));
    // The start of the "[Board]" line; the +1 skips the line end found with it. A failed find
    // gives npos + 1, which wraps to 0.
    const size_t head = saved.find("\n[Board]\n") + 1;
    ASSERT_NE(head, 0u);
    // "[Board]\n" has 8 characters, so this is the Figures line and whatever follows it.
    const std::string figuresLine = saved.substr(head + 8);
    ASSERT_EQ(figuresLine.rfind("Figures=", 0), 0u);
    // The file says white is to move. The game in place below has black to move, so a change to
    // the settings would show in the snapshot.
    ASSERT_NE(saved.find("\nCurrent Move=0\n"), std::string::npos);
    // The game in place: another game, with other settings, and black to move where the
    // file's settings say white.
    s.NewGame();
    ASSERT_TRUE(PlayAnyMove(s));
    ASSERT_EQ(s.m_nCurrentMove, 1);
    s.m_nGameLevel = 1;
    s.m_strNickname = "Ola";

    // Cuts count from head. At head + 4 the text ends inside "[Board", and at head + 6 before its
    // ']', so no section is found. At head + 7 or later the section is there but has no whole
    // value; head + 11 ends in "Fig".
    const std::string noBoard = "it holds no section \"Board\"";
    const std::string noFigures = "its section \"Board\" holds no value of \"Figures\"";
    const struct
    {
        const char* name;
        std::string bytes;
        const std::string& why;
    } cases[] = {
        {"cut right before the section head", saved.substr(0, head), noBoard},
        {"cut inside the section head", saved.substr(0, head + 4), noBoard},
        {"cut before the head's closing bracket, with a line end", saved.substr(0, head + 6) + "\n", noBoard},
        {"settings alone, under a small-letter head",
         "hello\n\n[settings]\nGame Level=2\nPlayer Mode=0\nCurrent Move=0\nNickname=Ida\n", noBoard},
        {"cut right after the section head", saved.substr(0, head + 7), noFigures},
        {"the Figures line deleted, or cut before it", saved.substr(0, head + 8), noFigures},
        {"cut inside the key", saved.substr(0, head + 11), noFigures},
        {"cut inside the key, with a line end", saved.substr(0, head + 11) + "\n", noFigures},
        {"the Figures line deleted before \"Step Shown\"", saved.substr(0, head + 8) + "Step Shown=1\n", noFigures},
        {"the head in small letters, then blanks", Replace(saved.substr(0, head + 8), "[Board]", "[board]  "),
         noFigures},
        {"the key under another section", saved.substr(0, head) + "[Other]\n" + figuresLine + "[Board]\n",
         noFigures},
    };
    // Each case is written over the same file and opened against the same game in place.
    for (const auto& c : cases) {
        const std::string path = m_dir.Write("damaged.chr", c.bytes);
        const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
        const size_t nMessages = m_rig.m_ui.m_messages.size();
        EXPECT_FALSE(s.OpenGame(path.c_str())) << c.name;
        EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << c.name;
        // Exactly one message per refusal, compared in full.
        ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << c.name;
        EXPECT_EQ(m_rig.m_ui.m_messages.back(), "The game \"" + path + "\" cannot be opened: " + c.why + ".")
            << c.name;
    }
}

// Files that hold nothing to read are told apart: an empty file is named empty.
TEST_F(SceneFiles, EmptyAndMissingFilesAreToldApart)
{
    CScene& s = m_rig.Make();
    ASSERT_TRUE(PlayAnyMove(s));
    // A file of zero bytes, which must be told apart from a missing one.
    const std::string empty = m_dir.Write("empty.chr", "");
    ASSERT_EQ(fs::file_size(empty), 0u);
    const struct
    {
        std::string path;
        std::string why;
    } cases[] = {
        {empty, "cannot be opened: the file is empty."},
        {m_dir.Path("missing.chr"), "cannot be read."},
    };
    for (const auto& c : cases) {
        const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
        EXPECT_FALSE(s.OpenGame(c.path.c_str()));
        ASSERT_FALSE(m_rig.m_ui.m_messages.empty());
        // An empty file "cannot be opened" with a reason; a missing one "cannot be read".
        EXPECT_EQ(m_rig.m_ui.m_messages.back(), "The game \"" + c.path + "\" " + c.why);
        EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << c.path;
    }
}

TEST_F(SceneFiles, RefusedFilesChangeNothing)
{
    CScene& s = m_rig.Make();
    const std::string good = m_dir.Path("good.chr");
    ASSERT_TRUE(s.SaveGame(good.c_str()));
    const std::string text = ReadWholeFile(good);
    // The game in place is moved on from the saved file and given another level, path and no
    // titles, so a refused open that changed any of them would show.
    ASSERT_TRUE(PlayAnyMove(s));
    s.m_nGameLevel = 2;
    s.m_strGameFile = "current.chr";
    m_rig.m_ui.m_titles.clear();

    // The first record of a new game's value; cases replace it with spoiled records.
    const std::string firstRecord = "Figures=24 1 0 0 0 ";
    struct Case
    {
        const char* name;
        std::string bytes;  // empty: the path names no file
    } cases[] = {
        {"game level 6", Replace(text, "Game Level=0", "Game Level=6")},
        {"game level -6", Replace(text, "Game Level=0", "Game Level=-6")},
        {"player mode 2", Replace(text, "Player Mode=0", "Player Mode=2")},
        {"player colour 2", Replace(text, "Player Color=0", "Player Color=2")},
        {"current move 5", Replace(text, "Current Move=0", "Current Move=5")},
        {"computer to move", Replace(text, "Current Move=0", "Current Move=1")},
        {"matrix nan", Replace(text, "Matrix=-1.000000", "Matrix=nan")},
        {"matrix 1e38", Replace(text, "Matrix=-1.000000 -0.000000", "Matrix=-1.000000 1e38")},
        {"camera position nan", Replace(text, "Camera Position=0.000000", "Camera Position=nan")},
        {"camera position -inf", Replace(text, "Camera Position=0.000000", "Camera Position=-inf")},
        {"camera position 1000", Replace(text, "8.000000 8.000000", "1000 8.000000")},
        {"camera tilt inf", Replace(text, "YAngle=0.000000", "YAngle=inf")},
        {"figure type 3", Replace(text, firstRecord, "Figures=24 3 0 0 0 ")},
        {"figure colour 2", Replace(text, firstRecord, "Figures=24 1 2 0 0 ")},
        {"figure off the board", Replace(text, firstRecord, "Figures=24 1 0 8 0 ")},
        {"figure on a light square", Replace(text, firstRecord, "Figures=24 1 0 1 0 ")},
        {"two figures on a square", Replace(text, firstRecord, "Figures=24 1 0 2 0 ")},
        {"history step record", Replace(text, "-1 -1 -1 -1 24 1 0 0 0 ", "-1 -1 -1 -1 24 1 0 0 7 ")},
        {"no sections", "just some text\nwith lines\n"},
        {"empty", " "},
        {"missing", ""},
    };
    for (const Case& c : cases) {
        // Each case has its own file named after it. "missing" writes nothing, so its path names
        // no file, and "empty" is a single blank because no bytes mean no file here.
        const std::string path = m_dir.Path(std::string(c.name) + ".chr");
        if (!c.bytes.empty())
            m_dir.Write(std::string(c.name) + ".chr", c.bytes);
        const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
        const size_t nMessages = m_rig.m_ui.m_messages.size();

        EXPECT_FALSE(s.OpenGame(path.c_str())) << c.name;
        ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << c.name;
        // The message names the path it refused.
        EXPECT_NE(m_rig.m_ui.m_messages.back().find(path), std::string::npos) << c.name;
        EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << c.name;
    }
    // A folder is not a game either.
    EXPECT_FALSE(s.OpenGame(m_dir.Dir().c_str()));
    // The unchanged file still opens.
    EXPECT_TRUE(s.OpenGame(good.c_str()));
}

TEST_F(SceneFiles, NumbersThatAreNotWholeAreRefusedNamingTheKey)
{
    CScene& s = m_rig.Make();
    // Level 2, so the saved file holds "Game Level=2".
    s.m_nGameLevel = 2;
    const std::string good = m_dir.Path("good.chr");
    ASSERT_TRUE(s.SaveGame(good.c_str()));
    const std::string text = ReadWholeFile(good);
    // The game in place differs from the file in level, path and titles.
    ASSERT_TRUE(PlayAnyMove(s));
    s.m_nGameLevel = 1;
    s.m_strGameFile = "current.chr";
    m_rig.m_ui.m_titles.clear();

    // Each key's first number is made one of the damaged texts; the rest of its value stays.
    const struct
    {
        const char* key;
        const std::vector<std::string>& damaged;
        const char* why;
    } keys[] = {
        {"Game Level", kNotWholeNumbers, "is not a whole number"},
        {"Sound Effects", kNotWholeNumbers, "is not a whole number"},
        {"m_b3DRich", kNotWholeNumbers, "is not a whole number"},
        {"m_cBackground", kNotWholeNumbers, "is not three whole numbers from 0 to 255"},
        {"YAngle", kNotNumbers, "is not a number"},
        {"Camera Position", kNotNumbers, "is not three numbers"},
        {"Matrix", kNotNumbers, "is not sixteen numbers"},
    };
    for (const auto& k : keys) {
        for (const std::string& bad : k.damaged) {
            // WithFirstNumber puts the damaged text in place of the key's first number and keeps
            // the rest of its value.
            const std::string damaged = WithFirstNumber(text, k.key, bad);
            const std::string trace = std::string(k.key) + " \"" + bad + "\"";
            const std::string path = m_dir.Write("damaged.chr", damaged);
            const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
            const size_t nMessages = m_rig.m_ui.m_messages.size();

            EXPECT_FALSE(s.OpenGame(path.c_str())) << trace;
            ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << trace;
            // Only the start of the message is fixed; rfind at 0 tests the prefix, and the message
            // may say more.
            const std::string start =
                "The game \"" + path + "\" cannot be opened: the value of \"" + k.key + "\" " + k.why;
            const std::string& message = m_rig.m_ui.m_messages.back();
            EXPECT_EQ(message.rfind(start, 0), 0u) << trace << ": " << message;
            EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << trace;
        }
    }
    // A later good line of the key does not mend the file; the file as written opens.
    m_dir.Write("twice.chr", Replace(text, "Game Level=2\n", "Game Level=2x\nGame Level=2\n"));
    // The bad line comes first, and a later good line of the same key does not save the file.
    EXPECT_FALSE(s.OpenGame(m_dir.Path("twice.chr").c_str()));
    EXPECT_NE(m_rig.m_ui.m_messages.back().find("the value of \"Game Level\" is not"), std::string::npos);
    // The good file opens with its level 2.
    ASSERT_TRUE(s.OpenGame(good.c_str()));
    EXPECT_EQ(s.m_nGameLevel, 2);
}

// A value out of its key's range, or no number at all, is refused naming the key and the
// range of that key, not the range of every whole number.
TEST_F(SceneFiles, ValuesOutOfTheirRangeAreRefusedNamingKeyAndRange)
{
    CScene& s = m_rig.Make();
    const std::string good = m_dir.Path("good.chr");
    ASSERT_TRUE(s.SaveGame(good.c_str()));
    const std::string text = ReadWholeFile(good);
    // Ranges differ per key. Game Level takes -5 to 5, so -2147483648 is refused though it is an
    // int. Music takes any 32-bit int but not "1.0". Floats must lie between -1000 and 1000, with
    // nan and inf refused. "99999999999" is reported as not 0 or 1. Current move 1 against the
    // computer with player colour 0 is refused.
    const struct
    {
        const char* from;
        const char* to;
        const char* why;
    } cases[] = {
        {"Player Mode=0", "Player Mode=2", "the value of \"Player Mode\" is not 0 or 1"},
        {"Player Mode=0", "Player Mode=x", "the value of \"Player Mode\" is not 0 or 1"},
        {"Player Color=0", "Player Color=-1", "the value of \"Player Color\" is not 0 or 1"},
        {"Current Move=0", "Current Move=99999999999", "the value of \"Current Move\" is not 0 or 1"},
        {"Game Level=0", "Game Level=6", "the value of \"Game Level\" is not a whole number from -5 to 5"},
        {"Game Level=0", "Game Level=-2147483648", "the value of \"Game Level\" is not a whole number from -5 to 5"},
        {"Music=1", "Music=1.0", "the value of \"Music\" is not a whole number from -2147483648 to 2147483647"},
        {"YAngle=0.000000", "YAngle=1000", "the value of \"YAngle\" is not a number between -1000 and 1000"},
        {"YAngle=0.000000", "YAngle=nan", "the value of \"YAngle\" is not a number between -1000 and 1000"},
        {"Camera Position=0.000000", "Camera Position=-1e9",
         "the value of \"Camera Position\" is not three numbers between -1000 and 1000"},
        {"Matrix=-1.000000", "Matrix=inf", "the value of \"Matrix\" is not sixteen numbers between -1000 and 1000"},
        {"Current Move=0", "Current Move=1",
         "the value of \"Current Move\" is not that of \"Player Color\" in a game against the computer"},
    };
    // Each case changes one key of the new game's file, and the message must match in full.
    for (const auto& c : cases) {
        const std::string path = m_dir.Write("range.chr", Replace(text, c.from, c.to));
        EXPECT_FALSE(s.OpenGame(path.c_str())) << c.to;
        EXPECT_EQ(m_rig.m_ui.m_messages.back(), "The game \"" + path + "\" cannot be opened: " + c.why + ".");
    }
}

TEST_F(SceneFiles, ValuesWithDataLeftOverAreRefusedNamingTheKey)
{
    // A two-player game of two moves: three history steps and two move-list lines.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nPlayer Mode=1\n");
    CScene& s = m_rig.Make();
    // Two moves give three history steps and two move-list lines.
    PlayMove(s, "C3", "D4");
    PlayMove(s, "F6", "E5");
    const std::string good = m_dir.Path("two-moves.chr");
    ASSERT_TRUE(s.SaveGame(good.c_str()));
    const std::string text = ReadWholeFile(good);
    ASSERT_TRUE(PlayAnyMove(s));
    s.m_strGameFile = "current.chr";
    m_rig.m_ui.m_titles.clear();

    // The move-list part of the value, as in the value tests.
    const std::string lines = " 2 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\t4\t4\t\n";
    ASSERT_NE(text.find(lines), std::string::npos);
    // " 0 0 3 -1 -1 -1 -1 " is the captured counts 0 0, history count 3 and the first step's last
    // move. A history count below the three steps leaves data over and refuses the file, as does
    // -1.
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"history count 1 of 3", Replace(text, " 0 0 3 -1 -1 -1 -1 ", " 0 0 1 -1 -1 -1 -1 ")},
        {"history count 2 of 3", Replace(text, " 0 0 3 -1 -1 -1 -1 ", " 0 0 2 -1 -1 -1 -1 ")},
        {"history count 0 of 3", Replace(text, " 0 0 3 -1 -1 -1 -1 ", " 0 0 0 -1 -1 -1 -1 ")},
        {"history count -1", Replace(text, " 0 0 3 -1 -1 -1 -1 ", " 0 0 -1 -1 -1 -1 -1 ")},
        {"move-list count 1 of 2", Replace(text, lines, " 1 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\t4\t4\t\n")},
        {"a number after the last line", Replace(text, lines, lines.substr(0, lines.size() - 1) + "7\n")},
        {"a word after the last line", Replace(text, lines, lines.substr(0, lines.size() - 1) + "x y\n")},
        {"a line that is no move", Replace(text, "F6 - E5\t", "F6 - E5 x\t")},
        {"a value cut inside its last line", Replace(text, lines, " 2 C3 - D4\t2\t2\t3\t3\tF6 - E5\t5\t5\n")},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir.Write(std::string(c.name) + ".chr", c.bytes);
        const GameInPlace before = TakeGameInPlace(s, m_rig, m_dir);
        const size_t nMessages = m_rig.m_ui.m_messages.size();

        EXPECT_FALSE(s.OpenGame(path.c_str())) << c.name;
        ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1) << c.name;
        EXPECT_NE(m_rig.m_ui.m_messages.back().find("\"" + path + "\""), std::string::npos) << c.name;
        // Every case names the value of "Figures" as damaged, whatever the reason.
        EXPECT_NE(m_rig.m_ui.m_messages.back().find("\"Figures\" is damaged"), std::string::npos)
            << c.name << ": " << m_rig.m_ui.m_messages.back();
        EXPECT_EQ(GameInPlaceChanges(before, TakeGameInPlace(s, m_rig, m_dir)), "") << c.name;
    }
    // The game in place goes on after the refusals.
    const int nLines = s.m_MoveTable.GetCount();
    ASSERT_TRUE(PlayAnyMove(s));
    EXPECT_EQ(s.m_MoveTable.GetCount(), nLines + 1);
    // Blanks and TABs after the last line are no data: the game as written opens.
    m_dir.Write("trailing.chr", Replace(text, lines, lines.substr(0, lines.size() - 1) + " \t \n"));
    // Blanks and TABs before the final line end are accepted, and the game opens with its two
    // lines.
    EXPECT_TRUE(s.OpenGame(m_dir.Path("trailing.chr").c_str()));
    EXPECT_EQ(s.m_MoveTable.GetCount(), 2);
}

TEST_F(SceneFiles, FailedSaveIsReportedAndChangesNeitherTitleNorPath)
{
    CScene& s = m_rig.Make();
    s.m_strGameFile = "current.chr";
    // Two paths that cannot be written: a file in a folder that does not exist, and the folder
    // itself.
    for (const std::string& path : {m_dir.Path("no-folder/game.chr"), m_dir.Dir().string()}) {
        const size_t nMessages = m_rig.m_ui.m_messages.size();
        EXPECT_FALSE(s.SaveGame(path.c_str())) << path;
        ASSERT_EQ(m_rig.m_ui.m_messages.size(), nMessages + 1);
        EXPECT_NE(m_rig.m_ui.m_messages.back().find(path), std::string::npos);
    }
    // A failed save sets no title and keeps the game's path.
    EXPECT_TRUE(m_rig.m_ui.m_titles.empty());
    EXPECT_STREQ(s.m_strGameFile.c_str(), "current.chr");
}

TEST_F(SceneFiles, SaveAndOpenAreRefusedWhileTheComputerThinks)
{
    CScene& s = m_rig.Make();
    const std::string path = m_dir.Path("game.chr");
    ASSERT_TRUE(s.SaveGame(path.c_str()));
    // While the computer thinks, save and open are refused. The file to save is not created, and
    // the title from the first save stays the only one.
    s.m_Board.m_bThinking = 1;
    const std::string other = m_dir.Path("other.chr");
    EXPECT_FALSE(s.SaveGame(other.c_str()));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_FALSE(s.OpenGame(path.c_str()));
    EXPECT_EQ(m_rig.m_ui.m_titles.size(), 1u);
    s.m_Board.m_bThinking = 0;
}

TEST_F(SceneFiles, OpeningAppliesTheGamesSkyCameraMusicClocksAndPicture)
{
    SceneRig rig(m_dir.Dir(), true);
    CScene& s = rig.Make();
    // The picture's path is stored with the saved game and must be applied when it opens.
    const std::string picture = m_dir.Write("back.jpg", "picture bytes");
    s.m_nSkyNumber = 3;
    s.m_bMusic = 0;
    s.m_strBackground = picture.c_str();
    const std::string path = m_dir.Path("sky.chr");
    ASSERT_TRUE(s.SaveGame(path.c_str()));
    // After the save, sky, music, picture and clocks are changed and the call logs cleared, so
    // only the calls of the open are seen.
    s.m_nSkyNumber = 0;
    s.m_bMusic = 1;
    s.m_strBackground = "";
    s.m_stWhite.wSecond = 12;
    s.m_stBlack.wMinute = 3;
    rig.m_graphics.m_calls.clear();
    rig.m_sound.m_arrCalls.clear();

    ASSERT_TRUE(s.OpenGame(path.c_str()));
    // The open selects the sky, applies the camera, renders, then sets the background picture, in
    // this order.
    const std::vector<std::string> expected = {"SelectSky 3", "ApplyCamera", "Render", "SetBackgroundImage " + picture};
    EXPECT_EQ(rig.m_graphics.m_calls, expected);
    // Music is off in the file, so both wave and MIDI playback stop.
    EXPECT_EQ(rig.m_sound.m_arrCalls, (std::vector<std::string>{"stop-wave", "stop-midi"}));
    // The clocks start again from zero on open.
    EXPECT_EQ(s.m_stWhite.wSecond, 0);
    EXPECT_EQ(s.m_stBlack.wMinute, 0);
    EXPECT_STREQ(s.m_strBackground.c_str(), picture.c_str());
}
