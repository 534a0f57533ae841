#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "MidiBuilder.h"
#include "ThreadCount.h"
#include "platform/midi/FluidMidiOut.h"
#include "platform/sound/SoundFont.h"

namespace {

// Renders ms milliseconds and returns their loudest sample.
float RenderPeak(FluidMidiOut& out, int ms)
{
    const int frames = 44100 * ms / 1000;
    std::vector<float> buffer(static_cast<size_t>(frames) * 2);
    EXPECT_TRUE(out.Render(buffer.data(), frames));
    float peak = 0.0f;
    for (float s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

struct FluidFixture : testing::Test
{
    void SetUp() override
    {
        FluidOutOptions options;
        options.soundFont = FindSystemSoundFont();
        if (options.soundFont.empty())
            GTEST_SKIP() << "no General MIDI sound font installed";
        options.withAudio = false;
        options.withEffects = false;  // no reverb tail: silence is silence
        std::string error;
        out = FluidMidiOut::Open(options, &error);
        ASSERT_TRUE(out) << error;
        const auto bytes = MidiBuilder()
                               .Event(0, {0xC0, 0})
                               .Event(0, {0x90, 60, 110})
                               .Event(960, {0x80, 60, 0})
                               .Event(480, {0x90, 67, 110})
                               .Event(480, {0x80, 67, 0})
                               .End()
                               .File();
        ASSERT_EQ(ParseMidiFile(bytes, song), 0);
    }

    std::unique_ptr<FluidMidiOut> out;
    MidiSong song;
};

constexpr float kSilence = 1e-4f;

TEST_F(FluidFixture, ThePieceSoundsAtItsTimes)
{
    EXPECT_LT(RenderPeak(*out, 100), kSilence);
    out->Play(song, 0);
    EXPECT_GT(RenderPeak(*out, 300), 0.01f);
    // The first note ends at 1000 ms and the second starts at 1500 ms.
    RenderPeak(*out, 1000);
    const float gap = RenderPeak(*out, 150);
    EXPECT_GT(RenderPeak(*out, 300), 10 * gap);
}

TEST_F(FluidFixture, StopSilencesAtOnceAndLeavesNothingScheduled)
{
    out->Play(song, 0);
    EXPECT_GT(RenderPeak(*out, 300), 0.01f);
    out->Stop();
    RenderPeak(*out, 50);
    EXPECT_LT(RenderPeak(*out, 100), kSilence);
    // The second note would have come at 1500 ms.
    EXPECT_LT(RenderPeak(*out, 2000), kSilence);
}

TEST_F(FluidFixture, PlayingFromAPositionSkipsWhatLiesBeforeIt)
{
    out->Play(song, 1400);  // only the second note is left, 100 ms ahead
    EXPECT_LT(RenderPeak(*out, 80), kSilence);
    EXPECT_GT(RenderPeak(*out, 200), 0.01f);
}

// The synthesizer renders on the caller's (or the audio driver's) thread alone, and loading
// its sound font starts no threads that would stay beside the program.
TEST(FluidMidiOut, OpensWithoutATeamOfThreads)
{
    FluidOutOptions options;
    options.soundFont = FindSystemSoundFont();
    if (options.soundFont.empty())
        GTEST_SKIP() << "no General MIDI sound font installed";
    options.withAudio = false;
    // On a thread of its own, so that no earlier test's threads count.
    int nBefore = 0;
    int nAfter = 0;
    bool bOpened = false;
    std::thread([&] {
        nBefore = ThreadCount();
        std::unique_ptr<FluidMidiOut> out = FluidMidiOut::Open(options, nullptr);
        bOpened = out != nullptr;
        nAfter = ThreadCount();
    }).join();
    ASSERT_TRUE(bOpened);
    EXPECT_EQ(nAfter, nBefore);
}

TEST(FluidMidiOut, AMissingSoundFontIsReported)
{
    FluidOutOptions options;
    options.soundFont = "/nonexistent/none.sf2";
    options.withAudio = false;
    std::string error;
    EXPECT_FALSE(FluidMidiOut::Open(options, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
