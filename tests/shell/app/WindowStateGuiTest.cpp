// The main window under a real window manager: the states a desktop gives it (maximised,
// restored) and the menu as the toolkit delivers it.
#include <algorithm>
#include <string>

#include "WmAppFixture.h"
#include "foundation/VectorMath.h"
#include "game/CScene.h"
#include "shell/app/MainFrame.h"
#include "shell/view/VexilView.h"

namespace {

class WindowStateTest : public WmAppTest
{
protected:
    bool BoardOnBlacksSide() const
    {
        float identity[16];
        MatrixIdentity(identity);
        return std::equal(identity, identity + 16, Scene().m_mtBoard);
    }
};

TEST(MainFrameNormalRect, IsAtMost1024x768AndCentredInTheWorkArea)
{
    const struct {
        wxRect work;
        wxRect normal;
    } cases[] = {
        {wxRect(0, 0, 1280, 1024), wxRect(128, 128, 1024, 768)},
        {wxRect(0, 30, 1920, 1050), wxRect(448, 171, 1024, 768)},  // a panel above
        {wxRect(0, 0, 800, 600), wxRect(0, 0, 800, 600)},          // a small screen
        {wxRect(1280, 0, 1024, 700), wxRect(1280, 0, 1024, 700)},  // the second of two screens
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrame::NormalRect(c.work), c.normal) << c.work.x << "," << c.work.y << " " << c.work.width;
}

TEST_F(WindowStateTest, RestoreGivesAPlayableCentredWindowAndComesBackToIt)
{
    const wxRect work = WorkArea();
    const wxRect normal = CMainFrame::NormalRect(work);
    auto rectText = [this] {
        const wxRect r = Frame()->GetScreenRect();
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    };
    ASSERT_TRUE(WaitForState(true, [&] { return Frame()->GetSize().x >= work.width * 9 / 10; }))
        << "the window manager never maximised the frame";

    // Restore, as a double click on the title bar asks the window manager; twice, with a
    // maximise between.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("restore " + std::to_string(round + 1));
        Frame()->Maximize(false);
        EXPECT_TRUE(WaitForState(false, [&] { return Frame()->GetScreenRect() == normal; }))
            << "restored to " << rectText() << ", not to the normal place and size";
        const wxSize view = View()->GetClientSize();
        EXPECT_GE(view.x, 640);
        EXPECT_GE(view.y, 480);
        // The game follows the view's size.
        EXPECT_TRUE(WaitFor([&] { return Scene().m_nWidth == View()->GetClientSize().x; }));

        Frame()->Maximize(true);
        ASSERT_TRUE(WaitForState(true, [&] { return Frame()->GetSize().x >= work.width * 9 / 10; }));
    }
}

TEST_F(WindowStateTest, ChoosingTheMarkedColourAgainRunsItsCommand)
{
    // Two players on black: the game runs, seen from white.
    ChooseMenuItem(ID_SETTINGS_TWOPLAYERS);
    ChooseMenuItem(ID_SELECTGAMECOLOR_BLACK);
    EXPECT_EQ(Scene().m_nPlayerColor, 1);
    EXPECT_EQ(Scene().m_bGameRunning, 1);
    EXPECT_FALSE(BoardOnBlacksSide());

    // New game, one player, and black again (still marked): the computer has white and moves first.
    ChooseMenuItem(ID_FILE_NEW);
    ChooseMenuItem(ID_SETTINGS_ONEPLAYER);
    ASSERT_TRUE(MenuItemChecked(ID_SELECTGAMECOLOR_BLACK));
    Scene().m_nCurrentMove = 0;
    ChooseMenuItem(ID_SELECTGAMECOLOR_BLACK);
    EXPECT_EQ(Scene().m_nCurrentMove, 1);
    EXPECT_TRUE(BoardOnBlacksSide());
    EXPECT_TRUE(MenuItemChecked(ID_SELECTGAMECOLOR_BLACK));
    EXPECT_FALSE(MenuItemChecked(ID_SELECTGAMECOLOR_WHITE));

    // White chosen twice: each time the side to move goes back to white.
    ChooseMenuItem(ID_SELECTGAMECOLOR_WHITE);
    EXPECT_EQ(Scene().m_nPlayerColor, 0);
    EXPECT_FALSE(BoardOnBlacksSide());
    Scene().m_nCurrentMove = 1;
    ChooseMenuItem(ID_SELECTGAMECOLOR_WHITE);
    EXPECT_EQ(Scene().m_nCurrentMove, 0);
    EXPECT_TRUE(MenuItemChecked(ID_SELECTGAMECOLOR_WHITE));
    EXPECT_FALSE(MenuItemChecked(ID_SELECTGAMECOLOR_BLACK));
}

} // namespace
