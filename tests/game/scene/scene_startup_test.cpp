// Start-up of the controller: the settings file read (or missing), the colour-dependent
// start, the rules library bound or refused, and the settings written at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SceneTestSupport.h"
#include "game/SettingsPath.h"
#include "platform/path/ProgramPath.h"

namespace fs = std::filesystem;

namespace {

// The 27 keys in the order the settings section must hold them; the test below searches for each
// one starting just after the previous match, so a key written out of order is not found and fails
// the test.
const char* const kKeys[27] = {
    "Music", "Sound Effects", "Game Level", "Player Mode", "Player Color", "Current Move", "Matrix",
    "Camera Position", "Mirror", "YAngle", "Sky Number", "Sky Flague", "Animation", "Shadows",
    "Letters", "Delete Figures", "Textured Figures", "Textured Board", "Timer", "Nickname",
    "Move List", "Draw Mode", "m_bShowPossibleMoves", "m_bView2DMode", "m_b3DRich", "m_cBackground",
    "m_strBackground",
};

// Puts a comment line and a blank line before the section header, so reading must skip both before
// the keys of the section; the body follows the header directly.
std::string SettingsFile(const std::string& body)
{
    return "; written by hand\n\n[Settings]\n" + body;
}

// The default board matrix: the first two diagonal entries are -1 and the third is 1, compared
// with a small tolerance; the other entries are not checked.
bool IsWhiteView(const float* m)
{
    return std::fabs(m[0] + 1.0f) < 1e-6f && std::fabs(m[5] + 1.0f) < 1e-6f && std::fabs(m[10] - 1.0f) < 1e-6f;
}

// Matches the identity matrix that MatrixIdentity writes, compared exactly; only the diagonal and
// two off-diagonal entries are checked, and a matrix can fail both this check and IsWhiteView.
bool IsBlackView(const float* m)
{
    return m[0] == 1.0f && m[5] == 1.0f && m[10] == 1.0f && m[15] == 1.0f && m[1] == 0.0f && m[4] == 0.0f;
}

class SceneStartup : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    // Declared after m_dir, so it is built after m_dir and can take that folder as its program
    // folder.
    SceneRig m_rig{m_dir.Dir()};
};

}  // namespace

TEST_F(SceneStartup, WithoutSettingsFileEveryDefaultHolds)
{
    CScene& s = m_rig.Make();
    EXPECT_TRUE(s.IsEngineBound());
    EXPECT_TRUE(m_rig.m_ui.m_messages.empty());
    // The program folder can be written, so the settings file lives there and not in the user's
    // config folder.
    EXPECT_EQ(s.GetSettingsPath(), m_dir.Dir() / "KreloCheckers.INI");

    EXPECT_EQ(s.m_nPlayerMode, 0);
    EXPECT_EQ(s.m_nPlayerColor, 0);
    EXPECT_EQ(s.m_nGameLevel, 0);
    EXPECT_EQ(s.m_nCurrentMove, 0);
    EXPECT_EQ(s.m_bGameRunning, 0);
    for (int flag : {s.m_bMusic, s.m_bSoundEffects, s.m_bMirror, s.m_bShadows, s.m_bAnimation, s.m_bSky,
                     s.m_bMoveList, s.m_bTimer, s.m_bTexturedBoard, s.m_bLetters, s.m_bDeleteFigures,
                     s.m_bShowPossibleMoves, s.m_nDrawMode})
        EXPECT_EQ(flag, 1);
    for (int flag : {s.m_bTexturedFigures, s.m_b3DRich, s.m_bView2DMode, s.m_nSkyNumber})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(s.m_cBackground.red, 0);
    EXPECT_EQ(s.m_cBackground.green, 0);
    EXPECT_EQ(s.m_cBackground.blue, 255);
    EXPECT_STREQ(s.m_strNickname.c_str(), "Player");
    EXPECT_STREQ(s.m_strBackground.c_str(), "");
    EXPECT_STREQ(s.m_strGameFile.c_str(), "");
    EXPECT_EQ(s.m_fYAngle, 0.0f);
    EXPECT_TRUE(IsWhiteView(s.m_mtBoard));
    EXPECT_EQ(s.m_ptEye.y, 8.0f);
    EXPECT_EQ(s.m_ptEye.z, 8.0f);
    // The program path is the folder followed by a single slash.
    EXPECT_EQ(s.m_sExePath.c_str(), m_dir.Dir().string() + "/");

    // A new game is laid out and stored as the first step; the move list is empty.
    EXPECT_EQ(s.m_Board.m_arrFigures.GetCount(), 24);
    EXPECT_EQ(s.m_Board.m_nHistoryPos, 0);
    EXPECT_EQ(s.m_MoveTable.GetCount(), 0);
}

TEST_F(SceneStartup, SettingsAreWrittenAtExitAndReadAtTheNextStart)
{
    CScene& s = m_rig.Make();
    s.m_bMusic = 0;
    s.m_nGameLevel = -3;
    s.m_nPlayerMode = 1;
    s.m_fYAngle = 0.25f;
    s.m_ptEye = {0.0f, 1.5f, 9.0f};
    s.m_strNickname = "Anna Maria";
    s.m_cBackground = CColor24(10, 20, 30);
    s.m_nSkyNumber = 2;
    s.m_bTexturedFigures = 1;
    MatrixIdentity(s.m_mtBoard);
    // Destroying the controller writes the settings file; the keys below are checked on the text
    // it wrote.
    m_rig.Destroy();

    // One section with the 27 keys in order, each written once.
    const std::string text = m_dir.Read("KreloCheckers.INI");
    size_t pos = text.find("\n[Settings]\n");
    ASSERT_NE(pos, std::string::npos);
    for (const char* key : kKeys) {
        // The leading line end makes the key match only at the start of a line, so for example
        // "Music" cannot match inside "m_bMusic".
        const size_t at = text.find(std::string("\n") + key + "=", pos);
        ASSERT_NE(at, std::string::npos) << key;
        pos = at + 1;
    }
    EXPECT_NE(text.find("\nMusic=0\n"), std::string::npos);
    // Floats are written with six decimals, so 0.25 appears as 0.250000.
    EXPECT_NE(text.find("\nYAngle=0.250000\n"), std::string::npos);
    EXPECT_NE(text.find("\nm_cBackground=10 20 30\n"), std::string::npos);

    CScene& t = m_rig.Make();
    EXPECT_EQ(t.m_bMusic, 0);
    EXPECT_EQ(t.m_nGameLevel, -3);
    EXPECT_EQ(t.m_nPlayerMode, 1);
    EXPECT_EQ(t.m_fYAngle, 0.25f);
    EXPECT_EQ(t.m_ptEye.y, 1.5f);
    EXPECT_EQ(t.m_ptEye.z, 9.0f);
    EXPECT_STREQ(t.m_strNickname.c_str(), "Anna Maria");
    EXPECT_EQ(t.m_cBackground.blue, 30);
    EXPECT_EQ(t.m_nSkyNumber, 2);
    EXPECT_EQ(t.m_bTexturedFigures, 1);
    // The identity matrix stored above reads back as the black side's view.
    EXPECT_TRUE(IsBlackView(t.m_mtBoard));
}

TEST_F(SceneStartup, ThePlayersColourDecidesTheStart)
{
    struct Case
    {
        const char* body;
        int nCurrentMove, bGameRunning;
        bool bBlackView;
        int nSteps;  // the game's history: none while black waits for the computer to open
    } cases[] = {
        {"Player Mode=0\nPlayer Color=1\nCurrent Move=0\n", 1, 0, true, 0},
        {"Player Mode=1\nPlayer Color=1\nCurrent Move=1\n", 0, 1, false, 1},
        {"Player Mode=0\nPlayer Color=0\nCurrent Move=1\n", 0, 0, false, 1},
        {"Player Mode=1\nPlayer Color=0\nCurrent Move=1\n", 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        m_dir.Write("KreloCheckers.INI", SettingsFile(c.body));
        CScene& s = m_rig.Make();
        EXPECT_EQ(s.m_nCurrentMove, c.nCurrentMove) << c.body;
        EXPECT_EQ(s.m_bGameRunning, c.bGameRunning) << c.body;
        EXPECT_EQ(IsBlackView(s.m_mtBoard), c.bBlackView) << c.body;
        EXPECT_EQ(IsWhiteView(s.m_mtBoard), !c.bBlackView) << c.body;
        // ASSERT, because GetAt(0) below needs a stored step.
        ASSERT_EQ(s.m_Board.m_arrHistory.GetCount(), c.nSteps) << c.body;
        if (c.nSteps > 0) {
            EXPECT_EQ(s.m_Board.m_nHistoryPos, 0) << c.body;
            EXPECT_EQ(s.m_Board.m_arrHistory.GetAt(0)->m_nCurrentMove, 0) << c.body;  // white opens
        }
        // Each case writes its own file before the next Make, so the settings written here do not
        // carry into the next case.
        m_rig.Destroy();
    }
}

TEST_F(SceneStartup, OutOfRangeSettingsFallBackOneByOne)
{
    m_dir.Write("KreloCheckers.INI",
                SettingsFile("Game Level=6\nPlayer Mode=2\nPlayer Color=-1\nMusic=0\nNickname=Bo  \t\n"
                             "Sky Number=3\nunknown key=5\nmusic = 1\n"));
    CScene& s = m_rig.Make();
    EXPECT_EQ(s.m_nGameLevel, 0);
    EXPECT_EQ(s.m_nPlayerMode, 0);
    EXPECT_EQ(s.m_nPlayerColor, 0);
    EXPECT_EQ(s.m_bMusic, 0);
    EXPECT_STREQ(s.m_strNickname.c_str(), "Bo");
    EXPECT_EQ(s.m_nSkyNumber, 3);
    EXPECT_TRUE(m_rig.m_ui.m_messages.empty());

    m_rig.Destroy();  // writes its own settings
    // The lower end of the level range: -5 is taken as it stands, while 6 above fell back.
    m_dir.Write("KreloCheckers.INI", SettingsFile("Game Level=-5\nPlayer Mode=1\n"));
    CScene& t = m_rig.Make();
    EXPECT_EQ(t.m_nGameLevel, -5);
    EXPECT_EQ(t.m_nPlayerMode, 1);
}

// The last line of the settings file is read whether or not a line end follows it, and
// blanks and TABs around its numbers are taken.
TEST_F(SceneStartup, LastLineAndBlanksAroundNumbersAreRead)
{
    const std::string files[] = {
        SettingsFile("Music=0\nGame Level=2"),
        SettingsFile("Music=0\r\nGame Level=2\r"),
        SettingsFile("Music=0\nGame Level= 2\n"),
        SettingsFile("Music= \t0\t\nGame Level=\t2 "),
    };
    for (const std::string& file : files) {
        m_dir.Write("KreloCheckers.INI", file);
        CScene& s = m_rig.Make();
        EXPECT_EQ(s.m_bMusic, 0) << file;
        EXPECT_EQ(s.m_nGameLevel, 2) << file;
        m_rig.Destroy();
    }
}

TEST_F(SceneStartup, FloatsThatAreNotFiniteOrTooLargeFallBackToTheirDefaults)
{
    // Any bad component drops the whole key to its default, not just that component: with "0 8
    // 1000" the camera falls back to 0 8 8 although 0 and 8 are sane; 1000 and -1000.5 are refused
    // while 999.5 below is taken.
    const std::string bad[] = {"Camera Position=inf nan -inf\n", "Camera Position=0 1e38 0\n",
                               "Camera Position=0 8 1000\n", "Matrix=1 0 0 0 0 nan 0 0 0 0 1 0 0 0 0 1\n",
                               "Matrix=1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 -1000.5\n", "YAngle=nan\n", "YAngle=-1e38\n"};
    for (const std::string& line : bad) {
        // Mirror=0 comes before each bad line and must still be read, so a bad value costs only
        // its own key.
        m_dir.Write("KreloCheckers.INI", SettingsFile("Mirror=0\n" + line));
        CScene& s = m_rig.Make();
        EXPECT_EQ(s.m_bMirror, 0) << line;
        EXPECT_EQ(s.m_ptEye.x, 0.0f) << line;
        EXPECT_EQ(s.m_ptEye.y, 8.0f) << line;
        EXPECT_EQ(s.m_ptEye.z, 8.0f) << line;
        EXPECT_TRUE(IsWhiteView(s.m_mtBoard)) << line;
        EXPECT_EQ(s.m_fYAngle, 0.0f) << line;
        m_rig.Destroy();
    }
    // Large but sane values are taken as they stand.
    m_dir.Write("KreloCheckers.INI", SettingsFile("Camera Position=0 999.5 -999.5\nYAngle=0.25\n"
                                                  "Matrix=1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"));
    CScene& s = m_rig.Make();
    EXPECT_EQ(s.m_ptEye.y, 999.5f);
    EXPECT_EQ(s.m_ptEye.z, -999.5f);
    EXPECT_EQ(s.m_fYAngle, 0.25f);
    EXPECT_TRUE(IsBlackView(s.m_mtBoard));
}

TEST_F(SceneStartup, NumbersThatAreNotWholeFallBackToTheirDefaults)
{
    // A settings file of values other than the defaults, as the program wrote it.
    CScene& a = m_rig.Make();
    a.m_nGameLevel = 3;
    a.m_nPlayerMode = 1;
    a.m_bMusic = 0;
    a.m_nSkyNumber = 4;
    a.m_cBackground = CColor24(10, 20, 30);
    a.m_bMirror = 0;
    a.m_fYAngle = 0.25f;
    a.m_ptEye = {1.5f, 2.5f, -3.5f};
    MatrixIdentity(a.m_mtBoard);
    m_rig.Destroy();
    const std::string text = m_dir.Read("KreloCheckers.INI");

    // The values of those keys (the matrix: whether it is the black side's view), and of one
    // around them that still reads.
    auto values = [](const CScene& s) {
        std::ostringstream text;
        text << s.m_nGameLevel << ' ' << s.m_nPlayerMode << ' ' << s.m_bMusic << ' ' << s.m_nSkyNumber << ' '
             << int(s.m_cBackground.red) << ' ' << int(s.m_cBackground.green) << ' ' << int(s.m_cBackground.blue)
             << ' ' << s.m_fYAngle << ' ' << s.m_ptEye.x << ' ' << s.m_ptEye.y << ' ' << s.m_ptEye.z << ' '
             << (IsBlackView(s.m_mtBoard) ? "black" : "other") << ' ' << s.m_bMirror;
        return text.str();
    };
    // Level 0, mode 0, music 1, sky 0, background 0 0 255, angle 0, eye 0 8 8, white view; only
    // the last 0 comes from the file, since Mirror was written as 0 and its default is 1.
    const std::string defaults = "0 0 1 0 0 0 255 0 0 8 8 other 0";
    const char* const intKeys[] = {"Game Level", "Player Mode", "Music", "Sky Number", "m_cBackground"};
    const char* const floatKeys[] = {"YAngle", "Camera Position", "Matrix"};
    // Runs as many rounds as the longer of the two lists; the index wraps on the shorter, so every
    // entry of both lists is tried, each round damaging all eight keys at once.
    for (size_t i = 0; i < std::max(kNotWholeNumbers.size(), kNotNumbers.size()); ++i) {
        const std::string& notInt = kNotWholeNumbers[i % kNotWholeNumbers.size()];
        const std::string& notFloat = kNotNumbers[i % kNotNumbers.size()];
        SCOPED_TRACE("\"" + notInt + "\", \"" + notFloat + "\"");
        std::string damaged = text;
        for (const char* key : intKeys)
            damaged = WithFirstNumber(damaged, key, notInt);
        for (const char* key : floatKeys)
            damaged = WithFirstNumber(damaged, key, notFloat);
        m_dir.Write("KreloCheckers.INI", damaged);
        EXPECT_EQ(values(m_rig.Make()), defaults);
        EXPECT_TRUE(m_rig.m_ui.m_messages.empty());
        m_rig.Destroy();
    }
    // Colours beyond a byte are no colour either; the file as written reads back.
    for (const std::string colour : {"256 0 0", "0 -1 0", "0 0 511", "0 0", "0 0 255 0"}) {
        m_dir.Write("KreloCheckers.INI", Replace(text, "m_cBackground=10 20 30", "m_cBackground=" + colour));
        EXPECT_EQ(m_rig.Make().m_cBackground.blue, 255) << colour;
        m_rig.Destroy();
    }
    m_dir.Write("KreloCheckers.INI", text);
    // Undamaged, the same file restores every value set above, matrix included.
    EXPECT_EQ(values(m_rig.Make()), "3 1 0 4 10 20 30 0.25 1.5 2.5 -3.5 black 0");
}

TEST_F(SceneStartup, TheDrawingSideIsSetUpInOrder)
{
    // The second argument makes the rig record the drawing calls in order.
    SceneRig rig(m_dir.Dir(), true);
    m_dir.Write("KreloCheckers.INI", SettingsFile("Sky Number=2\nPlayer Color=1\n"));
    rig.Make();
    // The sky is chosen before the graphics are set up, the black view follows Player Color=1, and
    // the background is set last with an empty path, hence the trailing blank.
    const std::vector<std::string> expected = {
        "ResetCamera", "SelectSky 2", "InitGL", "CreateClockFont", "SetBlackView", "SetBackgroundImage ",
    };
    EXPECT_EQ(rig.m_graphics.m_calls, expected);
    rig.Destroy();
    EXPECT_EQ(rig.m_graphics.m_calls.back(), "DeleteClockFont");
}

TEST_F(SceneStartup, BackgroundPictureFromTheFileMustBeASaneRegularFile)
{
    const std::string picture = m_dir.Write("sky.png", "not really a picture, but a file");
    const std::string huge = m_dir.Path("huge.png");
    {
        std::ofstream(huge) << "x";
        // A file one byte over the limit; only its size matters, not its contents.
        fs::resize_file(huge, CScene::kMaxBackgroundBytes + 1);
    }
    struct Case
    {
        std::string path;
        bool bKept;
    } cases[] = {
        {picture, true},
        {m_dir.Path("missing.png"), false},
        {m_dir.Dir().string(), false},
        {huge, false},
        {"/dev/zero", false},
    };
    for (const Case& c : cases) {
        m_dir.Write("KreloCheckers.INI", SettingsFile("m_strBackground=" + c.path + "\n"));
        SceneRig rig(m_dir.Dir(), true);
        CScene& s = rig.Make();
        EXPECT_STREQ(s.m_strBackground.c_str(), c.bKept ? c.path.c_str() : "") << c.path;
        EXPECT_EQ(rig.m_graphics.m_calls.back(), "SetBackgroundImage " + (c.bKept ? c.path : "")) << c.path;
        rig.Destroy();
    }
    // A picture the loader refuses leaves no path behind.
    m_dir.Write("KreloCheckers.INI", SettingsFile("m_strBackground=" + picture + "\n"));
    SceneRig rig(m_dir.Dir(), true);
    // The graphics side reports that the picture would not load, so the path from the file is
    // dropped as well.
    rig.m_graphics.m_bPictureLoads = false;
    EXPECT_STREQ(rig.Make().m_strBackground.c_str(), "");
}

TEST_F(SceneStartup, MissingRulesLibraryIsReportedAndNoGameStarts)
{
    const fs::path missing = m_dir.Dir() / "missing" / "libEngine.so";
    const fs::path junk = m_dir.Write("libEngine.so", "junk");
    for (const fs::path& engine : {missing, junk}) {
        SceneRig rig(m_dir.Dir());
        rig.m_enginePath = engine;
        // Make(false) skips Init so the test can call it and see it fail, once for a missing
        // library and once for a file that is no library.
        CScene& s = rig.Make(false);
        EXPECT_FALSE(s.Init());
        EXPECT_FALSE(s.IsEngineBound());
        ASSERT_EQ(rig.m_ui.m_messages.size(), 1u);
        EXPECT_NE(rig.m_ui.m_messages[0].find("rules library"), std::string::npos);

        // Clicks do nothing; Start Game says why and changes nothing.
        PlayMove(s, "C3", "D4");
        EXPECT_EQ(s.m_MoveTable.GetCount(), 0);
        EXPECT_EQ(s.m_bGameRunning, 0);
        // Player on black in one-player mode after New Game is the case in which Start Game would
        // otherwise open the game; here it only adds a second message.
        s.m_nPlayerColor = 1;
        s.NewGame();
        s.StartGame();
        EXPECT_EQ(s.m_MoveTable.GetCount(), 0);
        EXPECT_EQ(s.m_bGameRunning, 0);
        EXPECT_EQ(rig.m_ui.m_messages.size(), 2u);
    }
}

TEST_F(SceneStartup, ReadOnlyProgramFolderKeepsSettingsInTheUsersConfig)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    // Saved above and restored at the end, since other tests in the same process read these
    // variables.
    setenv("XDG_CONFIG_HOME", m_dir.Path("config").c_str(), 1);

    // A program folder we cannot write to (one that does not exist stands in for it, so
    // the test also holds when it runs as root).
    SceneRig rig(m_dir.Dir() / "no-such-folder");
    rig.m_enginePath = EnginePath();
    CScene& s = rig.Make();
    // An absolute XDG_CONFIG_HOME is used with a program folder of its own beneath it.
    const fs::path expected = m_dir.Dir() / "config" / "krelo-checkers" / "KreloCheckers.INI";
    EXPECT_EQ(s.GetSettingsPath(), expected);
    s.m_nGameLevel = 4;
    rig.Destroy();
    EXPECT_NE(ReadWholeFile(expected.string()).find("\nGame Level=4\n"), std::string::npos);
    EXPECT_EQ(rig.Make().m_nGameLevel, 4);  // read back from the same place
    rig.Destroy();

    // Relative XDG_CONFIG_HOME is not used; HOME's .config is.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", m_dir.Path("home").c_str(), 1);
    // Called directly: without a usable XDG_CONFIG_HOME the path falls under HOME's .config, while
    // a writable program folder keeps the file in that folder whatever the environment says.
    EXPECT_EQ(SettingsFilePath(m_dir.Dir() / "no-such-folder"),
              m_dir.Dir() / "home" / ".config" / "krelo-checkers" / "KreloCheckers.INI");
    EXPECT_EQ(SettingsFilePath(m_dir.Dir()), m_dir.Dir() / "KreloCheckers.INI");

    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (oldXdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SceneStartup, NothingIsWrittenWithoutInit)
{
    // Without Init no settings are read, and destroying the controller writes none.
    m_rig.Make(false);
    m_rig.Destroy();
    EXPECT_FALSE(fs::exists(m_dir.Dir() / "KreloCheckers.INI"));
}

TEST(ProgramPath, ProgramFolderComesFromTheRunningProgramUnlessSet)
{
    const fs::path exe = kcpath::ExecutablePath();
    EXPECT_EQ(exe.filename(), "scene_tests");
    EXPECT_EQ(kcpath::ProgramDirectory(), exe.parent_path());
    // An explicit folder replaces the one found from the running program; setting an empty path
    // below brings that one back.
    kcpath::SetProgramDirectory("/opt/elsewhere");
    EXPECT_EQ(kcpath::ProgramDirectory(), fs::path("/opt/elsewhere"));
    kcpath::SetProgramDirectory({});
    EXPECT_EQ(kcpath::ProgramDirectory(), exe.parent_path());

    EXPECT_TRUE(kcpath::IsWritableDirectory(fs::temp_directory_path()));
    // The executable is a file and not a folder, so it is refused, like a missing folder and an
    // empty path.
    EXPECT_FALSE(kcpath::IsWritableDirectory(exe));  // a file
    EXPECT_FALSE(kcpath::IsWritableDirectory("/no/such/folder"));
    EXPECT_FALSE(kcpath::IsWritableDirectory({}));
}
