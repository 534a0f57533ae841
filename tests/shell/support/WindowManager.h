// A real window manager (openbox) on the test's virtual display, for the tests of window
// states that only a window manager gives: maximise and restore, stacking, menus.
#pragma once

#include <string>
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

private:
    pid_t m_pid = -1;
    std::string m_error;
};
