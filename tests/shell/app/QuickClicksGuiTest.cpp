// Presses that follow each other within the double-click time, with the system's mouse: the
// toolkit reports the second (and third) press on the same spot as a double click, and each
// must act as a press, on the move list's arrows and on the board.
#include <wx/event.h>

#include "AppFixture.h"
#include "BoardClicks.h"
#include "GuiTest.h"
#include "game/CScene.h"
#include "shell/view/VexilView.h"

namespace {

// Counts the double clicks that reach the view, so a test knows its presses made some.
class DoubleClickCounter
{
public:
    explicit DoubleClickCounter(wxWindow* view) : m_view(view)
    {
        m_view->Bind(wxEVT_LEFT_DCLICK, &DoubleClickCounter::OnDoubleClick, this);
    }
    ~DoubleClickCounter() { m_view->Unbind(wxEVT_LEFT_DCLICK, &DoubleClickCounter::OnDoubleClick, this); }

    int m_nCount = 0;

private:
    void OnDoubleClick(wxMouseEvent& event)
    {
        ++m_nCount;
        event.Skip();
    }
    wxWindow* m_view;
};

} // namespace

TEST_F(AppTest, QuickPressesOnAnArrowPageEachTime)
{
    ASSERT_TRUE(WaitForSplashGone());
    CMoveTable& table = Scene().m_MoveTable;
    const wxSize size = View()->GetClientSize();
    while (!table.IsOverflow(size.y))
        table.AddLine("C3 - D4", 2, 2, 3, 3);
    for (int i = 0; i < 12; ++i)
        table.AddLine("C3 - D4", 2, 2, 3, 3);
    View()->Redraw();
    ASSERT_EQ(table.m_bOverflow, 1);
    ASSERT_EQ(table.m_nFirst, 0);

    // Four presses on the down arrow in quick succession: a press, a double click, a
    // triple click (reported as a double click) and a press again.
    DoubleClickCounter counter(View());
    const wxPoint down(size.x - 12, size.y - 10);
    PressQuickly(View(), {down, down, down, down});
    EXPECT_TRUE(WaitFor([&] { return table.m_nFirst == 8; }, 3000)) << "the list stands at line " << table.m_nFirst;
    EXPECT_GE(counter.m_nCount, 1) << "the presses made no double click; nothing was tested";

    // And back up, as quickly.
    const wxPoint up(size.x - 12, 92);
    PressQuickly(View(), {up, up});
    EXPECT_TRUE(WaitFor([&] { return table.m_nFirst == 4; }, 3000)) << "the list stands at line " << table.m_nFirst;
}

TEST_F(AppTest, QuickPressesChooseAFigureAndItsDestination)
{
    ASSERT_TRUE(WaitForSplashGone());
    CBoard& board = Scene().m_Board;
    // A white man that steps forward onto a free diagonal neighbour, pressed near the
    // corner the two squares share: the two presses are a few pixels apart.
    wxPoint from;
    wxPoint to;
    int fx = -1;
    int fy = -1;
    int tx = -1;
    int ty = -1;
    for (const auto& man : BoardPosition()) {
        if (man[2] != 0 || man[1] != 2)
            continue;
        for (int dx : {-1, 1}) {
            const int x = man[0] + dx;
            if (x < 0 || x > 7 || board.GetFigureAt(x, 3) || !PixelsAcrossCorner(Scene(), man[0], 2, x, 3, from, to))
                continue;
            fx = man[0];
            fy = 2;
            tx = x;
            ty = 3;
            break;
        }
        if (fx >= 0)
            break;
    }
    ASSERT_GE(fx, 0) << "no white man's corner with a free neighbour shows on the view";

    DoubleClickCounter counter(View());
    PressQuickly(View(), {from, to});
    ASSERT_TRUE(WaitFor([&] { return Scene().m_MoveTable.GetCount() >= 1; }, 3000))
        << "the second press did not move the man from " << fx << "," << fy << " to " << tx << "," << ty;
    const MoveListEntry* first = Scene().m_MoveTable.GetLine(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((std::array<int, 4>{first->fromX, first->fromY, first->toX, first->toY}),
              (std::array<int, 4>{fx, fy, tx, ty}));
    EXPECT_EQ(counter.m_nCount, 1) << "the presses made no double click; nothing was tested";
    EXPECT_TRUE(WaitUntilIdle());
}
