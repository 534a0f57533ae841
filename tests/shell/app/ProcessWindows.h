// The top-level windows of another process on the X display, seen through a connection of
// the test's own, and the close request that a window manager sends to one of them.
#pragma once

#include <sys/types.h>

#include <vector>

class ProcessWindows
{
public:
    ProcessWindows();  // connects to $DISPLAY
    ~ProcessWindows();
    ProcessWindows(const ProcessWindows&) = delete;
    ProcessWindows& operator=(const ProcessWindows&) = delete;

    bool IsConnected() const { return m_display != nullptr; }
    // The process's shown top-level windows (by their _NET_WM_PID), largest first; tool
    // tips and menus left out.
    std::vector<unsigned long> Shown(pid_t pid);
    // What a click on the window's close box sends: WM_DELETE_WINDOW.
    void RequestClose(unsigned long window);

private:
    void* m_display = nullptr;
};
