// The dialogs over the main window under a real window manager: whatever brings the
// maximised frame forward (a click on it, its button in a task bar, the program itself),
// the chat window, the notice window and the modal dialogs stay above it, as the window manager stacks them.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "BoardClicks.h"
#include "WmAppFixture.h"
#include "shell/view/VexilView.h"
#include "shell/view/ViewNetwork.h"

namespace {

enum class Forward { Click, TaskBar, Program };

const struct {
    Forward how;
    const char* name;
} kForwards[] = {
    {Forward::Click, "a click on the frame"},
    {Forward::TaskBar, "the frame activated from a task bar"},
    {Forward::Program, "the frame raised by the program"},
};

// Where window is in the window manager's stack (bottom 0); -1 when it is not there.
int StackIndex(const std::vector<unsigned long>& order, unsigned long window)
{
    const auto it = std::find(order.begin(), order.end(), window);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

class DialogStackingTest : public WmAppTest
{
protected:
    void SetUp() override
    {
        WmAppTest::SetUp();
        // The dialogs are really shown here; the splash, which goes by itself, is gone first.
        m_dialogs.reset();
        ASSERT_TRUE(WaitForSplashGone());
        m_frameWindow = XWindowOf(Frame());
        ASSERT_NE(m_frameWindow, 0u);
        // Maximised, as the program starts it.
        ASSERT_TRUE(WaitForState(true, [] { return true; }));
    }

    void TearDown() override
    {
        m_dialogs = std::make_unique<DialogRecorder>();
        WmAppTest::TearDown();
    }

    void BringFrameForward(Forward how)
    {
        switch (how) {
        case Forward::Click: {
            // Near the bottom left corner of the view: off any dialog centred over it.
            const wxSize size = View()->GetClientSize();
            ClickCanvas(View(), wxPoint(8, size.y - 8));
            break;
        }
        case Forward::TaskBar: WindowManager::Activate(m_frameWindow); break;
        case Forward::Program:
            Frame()->Raise();
            Pump(30);
            break;
        }
        ASSERT_TRUE(WindowManager::Settle()) << "the window manager did not answer";
    }

    // The dialog belongs to the frame (directly or through another dialog), so that any
    // window manager keeps it above the frame; and under this one it stays above the frame
    // after the frame came forward in every way.
    void ExpectStaysAboveFrame(unsigned long dialog)
    {
        unsigned long owner = WindowManager::TransientFor(dialog);
        for (int depth = 0; owner && owner != m_frameWindow && depth < 8; ++depth)
            owner = WindowManager::TransientFor(owner);
        EXPECT_EQ(owner, m_frameWindow) << "the dialog does not belong to the frame";
        for (const auto& forward : kForwards) {
            SCOPED_TRACE(forward.name);
            BringFrameForward(forward.how);
            const std::vector<unsigned long> order = WindowManager::StackingOrder();
            const int frame = StackIndex(order, m_frameWindow);
            ASSERT_GE(frame, 0) << "the frame is not managed";
            EXPECT_GT(StackIndex(order, dialog), frame) << "the dialog fell behind the frame";
        }
    }

    // The window the window manager has taken on since it stacked the windows before; 0 when
    // none came.
    static unsigned long WaitForNewWindow(const std::vector<unsigned long>& before)
    {
        unsigned long found = 0;
        WaitFor(
            [&] {
                for (unsigned long window : WindowManager::StackingOrder())
                    if (StackIndex(before, window) < 0)
                        found = window;
                return found != 0;
            },
            10000);
        return found;
    }

    // Opens a modal dialog by open; while it is up, checks that it stays above the frame,
    // then closes it with its close box.
    void CheckModal(const std::function<void()>& open)
    {
        const std::vector<unsigned long> before = WindowManager::StackingOrder();
        unsigned long dialog = 0;
        Frame()->CallAfter([&] {
            dialog = WaitForNewWindow(before);
            if (dialog) {
                ExpectStaysAboveFrame(dialog);
                WindowManager::Close(dialog);
                return;
            }
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* modal = dynamic_cast<wxDialog*>(window); modal && modal->IsModal())
                    modal->EndModal(wxID_CANCEL);
        });
        open();
        ASSERT_NE(dialog, 0u) << "no dialog came up";
        EXPECT_TRUE(WaitFor([&] { return StackIndex(WindowManager::StackingOrder(), dialog) < 0; }));
    }

    unsigned long m_frameWindow = 0;
};

TEST_F(DialogStackingTest, ChatWindowStaysAboveTheFrame)
{
    const std::vector<unsigned long> before = WindowManager::StackingOrder();
    View()->Network().ShowChat();
    const unsigned long chat = WaitForNewWindow(before);
    ASSERT_NE(chat, 0u) << "the chat window was never shown";
    ExpectStaysAboveFrame(chat);
}

// A notice about the connection is no modal dialog, but it must not hide behind the game.
TEST_F(DialogStackingTest, NoticeWindowStaysAboveTheFrame)
{
    const std::vector<unsigned long> before = WindowManager::StackingOrder();
    View()->Network().ShowNotice("The connection to the opponent was lost.");
    const unsigned long notice = WaitForNewWindow(before);
    ASSERT_NE(notice, 0u) << "the notice was never shown";
    ExpectStaysAboveFrame(notice);
}

TEST_F(DialogStackingTest, ModalDialogsStayAboveTheFrame)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"Game Level > Options", [this] { ChooseMenuItem(ID_GAMELEVEL_OPTIONS); }},
        {"Set Sky", [this] { ChooseMenuItem(ID_SETTINGS_SETSKY); }},
        {"Connect", [this] { ChooseMenuItem(ID_ACTIONS_CONNECT); }},
        {"About", [this] { ChooseMenuItem(ID_APP_ABOUT); }},
        {"the game's result", [this] { View()->ShowResult("You have lost!"); }},
        {"a message", [this] { View()->ShowMessage("A message"); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        CheckModal(d.open);
    }
}

} // namespace
