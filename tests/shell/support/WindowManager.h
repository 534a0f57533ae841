// A real window manager (openbox) on the test's virtual display, for the tests of window
// states that only a window manager gives: maximise and restore, stacking, menus.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class WindowManager
{
public:
    // Starts openbox on $DISPLAY and waits until it has taken the screen; Running() says
    // whether it did, Error() why not.
    WindowManager();
    // Stops it and waits for it to end.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Running() const { return m_pid > 0 && m_error.empty(); }
    const std::string& Error() const { return m_error; }

    // Whether a window manager that follows the desktop conventions manages the display now.
    static bool ManagesDisplay();

    // The windows it manages now (X window ids), from the bottom of the stack to the top.
    static std::vector<unsigned long> StackingOrder();
    // The window that window says it belongs to (WM_TRANSIENT_FOR), which window managers
    // keep it above; 0 for none.
    static unsigned long TransientFor(unsigned long window);
    // Asks it to activate the window, as a click on the window's button in a task bar does.
    static void Activate(unsigned long window);
    // Asks it to close the window, as the close box in the window's title bar does.
    static void Close(unsigned long window);
    // Returns once it has handled every request and event the display had before the call
    // (it answers a request made after them); false when it never answered.
    static bool Settle(int timeoutMs = 5000);

private:
    pid_t m_pid = -1;
    std::string m_error;
};
