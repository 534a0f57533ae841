#include "WindowManager.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// The window named by the property _NET_SUPPORTING_WM_CHECK of window; 0 when it has none.
Window CheckWindowOf(Display* display, Window window, Atom check)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return found;
}

} // namespace

bool WindowManager::ManagesDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // The check window may go away between the two reads; such an error only means "no".
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreXError);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window child = CheckWindowOf(display, DefaultRootWindow(display), check);
    const bool managed = child != 0 && CheckWindowOf(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return managed;
}

WindowManager::WindowManager()
{
    if (!std::getenv("DISPLAY")) {
        m_error = "no DISPLAY";
        return;
    }
    if (ManagesDisplay()) {
        m_error = "another window manager already runs on the display";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char arg0[] = "openbox";
    char arg1[] = "--sm-disable";
    char* argv[] = {arg0, arg1, nullptr};
    const int rc = posix_spawnp(&m_pid, "openbox", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        m_pid = -1;
        m_error = "openbox could not be started";
        return;
    }
    // Openbox has taken the screen once its check window names itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ManagesDisplay()) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "openbox ended at once";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            m_error = "openbox did not take the screen";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WindowManager::~WindowManager()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}
