/*
 * Tests the music dialog's looping playback and its keyboard display without sound hardware or
 * real time. MusicFixture swaps the MIDI output factory for FakeOut, whose shared Log counts
 * opens, closes, plays and stops. It also swaps the tick source for the field now, so a test moves
 * time by adding to now. It switches the working directory to a temporary one, where WritePiece
 * puts Sounds/SONAT_A1.MID for the dialog to load. SetUp saves each replaced global and TearDown
 * restores them in reverse order, and the play loop is advanced by calling OnTimer through Tick
 * instead of waiting for the timer.
 */
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <fstream>
#include <memory>

#include "../midi/MidiBuilder.h"
#include "DialogTestSupport.h"
#include "GuiTest.h"
#include "platform/midi/MidiClock.h"
#include "shell/dialogs/CMidiKeyboardCtrl.h"
#include "shell/dialogs/CMusicDlg.h"

namespace fs = std::filesystem;

namespace {

// Shared through a shared_ptr, so the counts outlive every FakeOut the dialog destroys.
struct Log
{
    int opened = 0, closed = 0, plays = 0, stops = 0;
};

struct FakeOut : IMidiOut
{
    explicit FakeOut(std::shared_ptr<Log> log) : log(std::move(log)) { ++this->log->opened; }
    ~FakeOut() override { ++log->closed; }
    void Play(const MidiSong&, uint32_t) override { ++log->plays; }
    void Stop() override { ++log->stops; }
    std::shared_ptr<Log> log;
};

struct MusicFixture : testing::Test
{
    void SetUp() override
    {
        oldCwd = fs::current_path();
        fs::current_path(dir.path());
        // When failOpen is set, the factory returns null, so opening the output fails.
        oldFactory = SetMidiOutFactory([this]() -> std::unique_ptr<IMidiOut> {
            if (failOpen)
                return nullptr;
            return std::make_unique<FakeOut>(log);
        });
        // The tick source reads now on each call, so a change to now takes effect at once.
        oldClock = SetMidiTickSource([this] { return now; });
    }
    void TearDown() override
    {
        SetMidiTickSource(oldClock);
        SetMidiOutFactory(oldFactory);
        fs::current_path(oldCwd);
    }

    // A tune of 2 s: C and E together for the first second, then G.
    void WritePiece()
    {
        const auto bytes = MidiBuilder()
                               .Event(0, {0x90, 60, 100})
                               .Event(0, {0x90, 64, 100})
                               .Event(960, {0x80, 60, 0})
                               .Event(0, {0x80, 64, 0})
                               .Event(0, {0x90, 67, 100})
                               .Event(960, {0x80, 67, 0})
                               .End()
                               .File();
        fs::create_directories(dir / "Sounds");
        std::ofstream(dir / "Sounds" / "SONAT_A1.MID", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Calls the timer handler with an event built from the dialog's own timer, as one expiry of
    // that timer would.
    void Tick(CMusicDlg& dlg)
    {
        wxTimerEvent tick(dlg.m_playTimer);
        dlg.OnTimer(tick);
    }

    TempDir dir;
    fs::path oldCwd;
    MidiOutFactory oldFactory;
    MidiTickSource oldClock;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    bool failOpen = false;
    uint32_t now = 100000;
    // It is built with the fixture, so every message box a test raises is recorded.
    MessageRecorder messages;
};

TEST_F(MusicFixture, TheControllersDialogHasNoWindowAndOpensNothing)
{
    {
        // A dialog made with the default constructor has no window, and stopping it must not open
        // an output.
        CMusicDlg held;
        EXPECT_EQ(held.GetHandle(), nullptr);
        held.StopPlaying();
    }
    EXPECT_EQ(log->opened, 0);
}

TEST_F(MusicFixture, PlaysTheBoundPieceInALoopAndStopsWithTheWindow)
{
    WritePiece();
    auto* dlg = new CMusicDlg(nullptr);
    EXPECT_EQ(dlg->GetTitle(), "Music");
    EXPECT_EQ(dlg->m_keyboard->GetId(), CMusicDlg::IDC_KEYBOARD);
    dlg->Show();
    ASSERT_TRUE(WaitFor([&] { return dlg->IsShownOnScreen(); }));
    EXPECT_TRUE(messages.messages.empty());
    // As soon as it is shown, the keyboard control has the tune's length, 2000, from the file.
    EXPECT_EQ(GetTimeLength(dlg->m_keyboard->Control()), 2000u);

    dlg->StartPlaying();
    EXPECT_EQ(log->opened, 1);
    EXPECT_EQ(log->plays, 1);
    EXPECT_EQ(dlg->m_dwLength, 2000u);
    EXPECT_EQ(dlg->m_dwStartTick, now);
    EXPECT_TRUE(dlg->m_playTimer.IsRunning());
    // An interval of 1000 means the end of the tune is checked once each second.
    EXPECT_EQ(dlg->m_playTimer.GetInterval(), 1000);

    // 500 after the start, keys 60 and 64 are lit and 67 is not. Lit keys follow now directly, not
    // the timer.
    now += 500;
    auto lit = dlg->m_keyboard->LitKeys();
    EXPECT_TRUE(lit.test(60) && lit.test(64) && !lit.test(67));
    Pump(150);
    SaveScreenshot(dlg, "music_dialog");
    // 1500 after the start, 60 is off and 67 is lit.
    now += 1000;
    lit = dlg->m_keyboard->LitKeys();
    EXPECT_TRUE(!lit.test(60) && lit.test(67));

    // Not yet past the length: no restart. Past it: the output is opened anew and the
    // tune starts again from its beginning.
    Tick(*dlg);
    EXPECT_EQ(log->plays, 1);
    // Now 2500 after the start, past the 2000 length, the tick closes the old output (closed 1),
    // opens a new one (opened 2), plays again and takes now as the new start.
    now += 1000;
    Tick(*dlg);
    EXPECT_EQ(log->plays, 2);
    EXPECT_EQ(log->opened, 2);
    EXPECT_EQ(log->closed, 1);
    EXPECT_EQ(dlg->m_dwStartTick, now);

    // Destroying the window stops and closes the current output, giving one stop and two closes in
    // all.
    dlg->Destroy();
    EXPECT_EQ(log->stops, 1);
    EXPECT_EQ(log->closed, 2);
    Pump(50);
}

TEST_F(MusicFixture, AMissingPieceAndAMissingOutputAreReported)
{
    auto* dlg = new CMusicDlg(nullptr);
    dlg->Show();
    ASSERT_TRUE(WaitFor([&] { return dlg->IsShownOnScreen(); }));
    // With no piece written, showing the dialog reports the error code as text.
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Error = -1"});

    WritePiece();
    // The piece now exists but the factory fails, so StartPlaying reports the failure and keeps no
    // output.
    failOpen = true;
    dlg->Destroy();
    dlg = new CMusicDlg(nullptr);
    dlg->Show();
    ASSERT_TRUE(WaitFor([&] { return dlg->IsShownOnScreen(); }));
    dlg->StartPlaying();
    EXPECT_EQ(messages.messages.back(), "Error opening Mapper");
    EXPECT_EQ(dlg->m_hMidiOut, nullptr);
    EXPECT_TRUE(dlg->m_keyboard->Control().bPlaying);  // the status is sent all the same
    dlg->Destroy();
    Pump(50);
}

TEST(MidiKeyboard, BlackAndWhiteKeys)
{
    // From 60 upward, 61, 63, 66, 68 and 70 are black and the rest white. 72 repeats the pattern
    // from 60.
    for (int key : {61, 63, 66, 68, 70})
        EXPECT_TRUE(CMidiKeyboardCtrl::IsBlackKey(key)) << key;
    for (int key : {60, 62, 64, 65, 67, 69, 71, 72})
        EXPECT_FALSE(CMidiKeyboardCtrl::IsBlackKey(key)) << key;
}

} // namespace
