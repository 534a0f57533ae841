// The two clocks with a hand-driven millisecond clock, the sound effects and the music
// through a recording sound backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SceneTestSupport.h"

namespace fs = std::filesystem;

namespace {

class SceneClock_ : public ::testing::Test
{
protected:
    ScratchDir m_dir;
    SceneRig m_rig{m_dir.Dir()};
};

std::string Hms(const SceneClock& c)
{
    return std::to_string(c.wHour) + ":" + std::to_string(c.wMinute) + ":" + std::to_string(c.wSecond);
}

}  // namespace

TEST_F(SceneClock_, OneSecondAtMostPerThousandMilliseconds)
{
    CScene& s = m_rig.Make();
    s.m_bGameRunning = 1;
    ASSERT_EQ(s.IsClockRunning(), 1);
    // The first tick counts at once; then the view's 500 ms timer adds a second every
    // other tick.
    for (int tick = 0; tick < 10; ++tick) {
        s.TickClock();
        m_rig.m_nNowMs += 500;
    }
    EXPECT_EQ(Hms(s.m_stWhite), "0:0:5");
    EXPECT_EQ(Hms(s.m_stBlack), "0:0:0");

    // Many ticks within one second count once; a long pause counts one second only.
    for (int i = 0; i < 50; ++i)
        s.TickClock();
    EXPECT_EQ(Hms(s.m_stWhite), "0:0:6");
    m_rig.m_nNowMs += 60000;
    s.TickClock();
    s.TickClock();
    EXPECT_EQ(Hms(s.m_stWhite), "0:0:7");

    // Across the wrap of the 32-bit millisecond count.
    m_rig.m_nNowMs = 0xFFFFFF00u;
    s.TickClock();
    m_rig.m_nNowMs = 0x00000300u;  // 1024 ms later
    s.TickClock();
    EXPECT_EQ(Hms(s.m_stWhite), "0:0:9");
}

TEST_F(SceneClock_, SecondsAndMinutesCarry)
{
    CScene& s = m_rig.Make();
    s.m_bGameRunning = 1;
    s.m_stWhite.wMinute = 59;
    s.m_stWhite.wSecond = 59;
    s.TickClock();
    EXPECT_EQ(Hms(s.m_stWhite), "1:0:0");
    s.m_stWhite.wHour = 100;
    s.m_stWhite.wMinute = 59;
    s.m_stWhite.wSecond = 59;
    m_rig.m_nNowMs += 1000;
    s.TickClock();
    EXPECT_EQ(Hms(s.m_stWhite), "101:0:0");
}

TEST_F(SceneClock_, TheSideOnTurnGetsTheSecond)
{
    struct Case
    {
        int nMode, bNet, nColor, nCurrentMove, bThinking, bWait;
        bool bWhite;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, true},   // the player, white, to move
        {0, 0, 0, 0, 1, 0, false},  // the computer, black, thinks
        {0, 0, 1, 1, 0, 0, false},  // the player, black, to move
        {0, 0, 1, 1, 1, 0, true},   // the computer, white, thinks
        {1, 0, 0, 0, 0, 0, true},   // two players: the colour to move
        {1, 0, 0, 1, 0, 0, false},
        {1, 0, 1, 0, 0, 0, true},
        {1, 1, 0, 0, 0, 0, true},  // network: white on turn
        {1, 1, 0, 0, 0, 1, false},  // white waits for black
        {1, 1, 1, 1, 0, 0, false},
        {1, 1, 1, 1, 0, 1, true},
    };
    CScene& s = m_rig.Make();
    for (const Case& c : cases) {
        s.ResetClocks();
        s.m_nPlayerMode = c.nMode;
        s.m_bNetGame = c.bNet;
        s.m_nPlayerColor = c.nColor;
        s.m_nCurrentMove = c.nCurrentMove;
        s.m_Board.m_bThinking = c.bThinking;
        s.m_bWaitOpponent = c.bWait;
        m_rig.m_nNowMs += 1000;
        s.TickClock();
        EXPECT_EQ(s.m_stWhite.wSecond, c.bWhite ? 1 : 0) << &c - cases;
        EXPECT_EQ(s.m_stBlack.wSecond, c.bWhite ? 0 : 1) << &c - cases;
    }
    s.m_Board.m_bThinking = 0;
    s.m_bNetGame = 0;
}

TEST_F(SceneClock_, ClocksRunOnlyWhileAGameRuns)
{
    CScene& s = m_rig.Make();
    EXPECT_EQ(s.IsClockRunning(), 0);
    ASSERT_TRUE(PlayAnyMove(s));  // the first move starts the game
    EXPECT_EQ(s.IsClockRunning(), 1);
    s.m_Board.m_bGameOver = 1;
    EXPECT_EQ(s.IsClockRunning(), 0);
}

TEST_F(SceneClock_, SoundEffectsGoToTheSoundsFolder)
{
    CScene& s = m_rig.Make();
    m_rig.m_sound.m_arrCalls.clear();
    s.PlaySoundEffect(0);
    s.PlaySoundEffect(1);
    s.PlaySoundEffect(2);  // no such sound
    const std::string dir = (m_dir.Dir() / "Sounds").string();
    EXPECT_EQ(m_rig.m_sound.m_arrCalls, (std::vector<std::string>{"wave " + dir + "/step.wav", "wave " + dir + "/mat.wav"}));
    s.m_bSoundEffects = 0;
    s.PlaySoundEffect(0);
    EXPECT_EQ(m_rig.m_sound.m_arrCalls.size(), 2u);

    // Paths of any length: nothing is cut or overrun.
    const fs::path deep = m_dir.Dir() / std::string(300, 'd') / std::string(200, 'e');
    SceneRig rig(deep);
    rig.m_enginePath = EnginePath();
    CScene& t = rig.Make(false);
    t.PlaySoundEffect(0);
    EXPECT_EQ(rig.m_sound.m_arrCalls, std::vector<std::string>{"wave " + (deep / "Sounds" / "step.wav").string()});
}

TEST_F(SceneClock_, MusicPicksOneOfFourPiecesAndRetriesAfterAFailure)
{
    fs::create_directories(m_dir.Dir() / "Sounds");
    for (int n = 1; n <= 4; ++n)
        std::ofstream(m_dir.Dir() / "Sounds" / (std::to_string(n) + ".mid")) << "MThd";
    const std::string dir = (m_dir.Dir() / "Sounds").string() + "/";

    // rand() & 0x7FFF scaled to 900, modulo 4, plus 1.
    m_rig.m_randoms = {0, 0x7FFF, 37, 0x8025 /* masked to 37 */, 74, 110};
    CScene& s = m_rig.Make(false);
    std::vector<std::string> opened;
    for (int i = 0; i < 6; ++i) {
        m_rig.m_sound.m_arrCalls.clear();
        s.PlayMusic();
        for (const std::string& call : m_rig.m_sound.m_arrCalls)
            if (call.rfind("open ", 0) == 0)
                opened.push_back(call.substr(5 + dir.size()));
        EXPECT_EQ(m_rig.m_sound.m_arrCalls.back(), "play");
    }
    // 0 -> 1, 0x7FFF -> 4, 37 -> 2, 74 -> 3, 110 -> 4; the same piece twice in a row is
    // not opened again but restarted.
    EXPECT_EQ(opened, (std::vector<std::string>{"1.mid", "4.mid", "2.mid", "3.mid", "4.mid"}));

    // A piece that fails to open is opened again next time, not left silent.
    m_rig.m_randoms = {0, 0};
    m_rig.m_sound.m_OpenResult = SoundStatus::BadFile;
    s.PlayMusic();
    m_rig.m_sound.m_OpenResult = SoundStatus::Ok;
    m_rig.m_sound.m_arrCalls.clear();
    s.PlayMusic();
    EXPECT_EQ(m_rig.m_sound.m_arrCalls.back(), "play");
    EXPECT_NE(std::find(m_rig.m_sound.m_arrCalls.begin(), m_rig.m_sound.m_arrCalls.end(), "open " + dir + "1.mid"),
              m_rig.m_sound.m_arrCalls.end());

    s.StopMusic();
    EXPECT_EQ(m_rig.m_sound.m_arrCalls.back(), "stop-midi");
}

TEST_F(SceneClock_, EveryRunStartsWithTheSameMusic)
{
    fs::create_directories(m_dir.Dir() / "Sounds");
    for (int n = 1; n <= 4; ++n)
        std::ofstream(m_dir.Dir() / "Sounds" / (std::to_string(n) + ".mid")) << "MThd";
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        SceneRig rig(m_dir.Dir());
        rig.Make();  // music is on by default: Init plays the first piece
        std::vector<std::string> calls;
        for (const std::string& call : rig.m_sound.m_arrCalls)
            if (call.rfind("open ", 0) == 0)
                calls.push_back(call);
        ASSERT_EQ(calls.size(), 1u);
        if (run == 0)
            first = calls;
        else
            EXPECT_EQ(calls, first);
        rig.Destroy();
    }
    // Music off at start-up: stopped, nothing opened.
    m_dir.Write("KreloCheckers.INI", "\n[Settings]\nMusic=0\n");
    SceneRig rig(m_dir.Dir());
    rig.Make();
    EXPECT_EQ(rig.m_sound.m_arrCalls, (std::vector<std::string>{"stop-wave", "stop-midi"}));
}
