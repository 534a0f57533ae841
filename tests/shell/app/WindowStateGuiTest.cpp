// The main window under a real window manager: the states a desktop gives it (maximised,
// restored) and the menu as the toolkit delivers it.
#include <algorithm>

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
    ASSERT_TRUE(WaitForState(true, [&] { return Frame()->GetSize().x >= work.width * 9 / 10; }))
        << "the window manager never maximised the frame";

    // Restore, as a double click on the title bar asks the window manager.
    Frame()->Maximize(false);
    const bool playable = WaitForState(false, [&] {
        const wxSize view = View()->GetClientSize();
        return view.x >= 640 && view.y >= 480;
    });
    const wxRect normal = Frame()->GetScreenRect();
    ASSERT_TRUE(playable) << "restored to " << normal.width << "x" << normal.height << " with a view of "
                          << View()->GetClientSize().x << "x" << View()->GetClientSize().y;
    EXPECT_TRUE(work.Contains(normal)) << normal.x << "," << normal.y << " " << normal.width << "x" << normal.height;
    // Centred in the work area (the window manager may round by a pixel).
    EXPECT_LE(std::abs((normal.GetLeft() - work.GetLeft()) - (work.GetRight() - normal.GetRight())), 2);
    EXPECT_LE(std::abs((normal.GetTop() - work.GetTop()) - (work.GetBottom() - normal.GetBottom())), 2);
    // The game follows the view's size.
    EXPECT_TRUE(WaitFor([&] { return Scene().m_nWidth == View()->GetClientSize().x; }));

    // Maximised and restored again, it comes back to the same place and size.
    Frame()->Maximize(true);
    ASSERT_TRUE(WaitForState(true, [&] { return Frame()->GetSize().x >= work.width * 9 / 10; }));
    Frame()->Maximize(false);
    EXPECT_TRUE(WaitForState(false, [&] { return Frame()->GetScreenRect() == normal; }))
        << Frame()->GetScreenRect().x << "," << Frame()->GetScreenRect().y << " "
        << Frame()->GetScreenRect().width << "x" << Frame()->GetScreenRect().height;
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
