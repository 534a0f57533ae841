// The program's main window under a real window manager (openbox), which the fixture starts
// on the virtual display for the test suite and stops after it: for the tests of what only a
// window manager gives (maximise and restore, stacking, menus as the toolkit delivers them).
#pragma once

#include <functional>
#include <memory>

#include <dlfcn.h>

#include <wx/display.h>
#include <wx/menu.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "WindowManager.h"
#include "shell/app/CommandIds.h"

class WmAppTest : public AppTest
{
public:
    static void SetUpTestSuite() { s_wm = std::make_unique<WindowManager>(); }
    static void TearDownTestSuite() { s_wm.reset(); }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_wm && s_wm->Running()) << "no window manager: " << (s_wm ? s_wm->Error() : "");
        AppTest::SetUp();
    }

    // The work area of the display the frame is on.
    wxRect WorkArea() const
    {
        const int index = wxDisplay::GetFromWindow(Frame());
        return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    }

    // Runs the event loop until the window manager has put the frame into the state and it
    // looks as asked.
    bool WaitForState(bool maximised, const std::function<bool()>& looks)
    {
        return WaitFor([&] { return Frame()->IsMaximized() == maximised && looks(); }, 10000);
    }

    // Chooses a menu item as a click on it does: the menu's marks and enabling are brought up
    // to date, as when it opens, and the toolkit's own menu item is activated.
    void ChooseMenuItem(int commandId)
    {
        Frame()->UpdateWindowUI();
        wxMenuItem* item = Frame()->GetMenuBar()->FindItem(ToWxId(commandId));
        ASSERT_NE(item, nullptr) << "no menu item for command " << commandId;
        ASSERT_TRUE(item->IsEnabled()) << "command " << commandId << " is greyed out";
        using Activate = void (*)(void*);
        static const auto activate = reinterpret_cast<Activate>(dlsym(RTLD_DEFAULT, "gtk_menu_item_activate"));
        ASSERT_NE(activate, nullptr);
        activate(item->GetMenuItem());
    }

    // The X window of a top-level window, as the window manager knows it; 0 before it is shown.
    static unsigned long XWindowOf(wxWindow* window)
    {
        using GetWindow = void* (*)(void*);
        using GetXid = unsigned long (*)(void*);
        static const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        static const auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
        void* gdkWindow = window && getWindow && getXid ? getWindow(window->GetHandle()) : nullptr;
        return gdkWindow ? getXid(gdkWindow) : 0;
    }

    static inline std::unique_ptr<WindowManager> s_wm;
};
