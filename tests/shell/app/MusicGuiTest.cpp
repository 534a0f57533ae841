// The music of the running program: asked for by the game's set-up and loaded once the
// window has drawn its first frame, it then plays (through SDL's dummy output here).
#include "AppFixture.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "platform/sound/SdlMixerBackend.h"
#include "shell/view/VexilView.h"

TEST_F(AppTest, MusicPlaysOnceTheWindowIsUp)
{
    ASSERT_EQ(Scene().m_bMusic, 1);
    SdlMixerBackend& sound = SdlMixerBackend::Process();
    if (!sound.IsDeviceOpen())
        GTEST_SKIP() << "no audio output (SDL_AUDIODRIVER=dummy gives one)";
    EXPECT_TRUE(WaitFor([&] { return sound.IsMidiPlaying(); }, 20000)) << "no music after the first frame";
    EXPECT_NE(sound.OpenMidiPath().find(".mid"), std::string::npos) << sound.OpenMidiPath();
}
