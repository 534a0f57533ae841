/*
 * Starts and stops an openbox process, and queries or instructs whatever window manager runs on
 * the display through the desktop conventions' root-window properties and client messages. Each
 * static function opens its own connection to DISPLAY and closes it before returning, so no state
 * is kept between calls and the toolkit's connection is not touched. ManagesDisplay detects a
 * manager by the _NET_SUPPORTING_WM_CHECK window naming itself. The constructor uses it both to
 * refuse to start a second manager and to wait until openbox has taken over. Settle orders a test
 * after the manager's work by waiting for its answer to a frame-extents request.
 */
#include "WindowManager.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

// Swallows X errors while installed, so a request about a window that has gone does not reach
// Xlib's default handler, which ends the process.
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
    // Accepts exactly one 32-bit window id; any other type, format or count means no check window.
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return found;
}

// Sends a request of the desktop conventions about window to the window manager.
void SendRequest(Display* display, Window window, const char* name, std::initializer_list<long> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // The atom is created if the server does not have it yet.
    event.xclient.message_type = XInternAtom(display, name, False);
    event.xclient.format = 32;
    // data.l holds five longs; the callers here pass at most three.
    int i = 0;
    for (long value : data)
        event.xclient.data.l[i++] = value;
    // Sent to the root with the substructure masks, where a window manager receives such requests.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void SendRequest(Window window, const char* name, std::initializer_list<long> data)
{
    if (Display* display = XOpenDisplay(nullptr)) {
        SendRequest(display, window, name, data);
        XCloseDisplay(display);
    }
}

} // namespace

std::vector<unsigned long> WindowManager::StackingOrder()
{
    std::vector<unsigned long> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for at most 4096 longs, so at most 4096 window ids come back.
    if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && data) {
        const auto* ids = reinterpret_cast<const Window*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return windows;
}

unsigned long WindowManager::TransientFor(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    // The window may have gone meanwhile: then it belongs to none.
    XSync(display, False);
    // The handler is swapped only after the first XSync, so earlier errors are not swallowed. The
    // second XSync makes this request's error arrive before the old handler returns.
    auto* previous = XSetErrorHandler(IgnoreXError);
    Window owner = 0;
    // A zero return means no hint, and owner is reset because it may be left unset.
    if (!XGetTransientForHint(display, window, &owner))
        owner = 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return owner;
}

void WindowManager::Activate(unsigned long window)
{
    // Source 2: a pager or task bar, whose requests the window manager always follows.
    SendRequest(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

void WindowManager::Close(unsigned long window)
{
    // The timestamp comes first and then the source, which is 2 as in Activate.
    SendRequest(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

bool WindowManager::Settle(int timeoutMs)
{
    // The window manager handles what reaches it in order: once it has set the frame
    // extents asked for a window of our own, it has handled everything before.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A 1×1 unmapped window of our own suffices for the request; only its property changes are
    // selected.
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, probe, PropertyChangeMask);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // Waits until the server has created the window and its event mask before the request goes
    // out.
    XSync(display, False);
    SendRequest(display, probe, "_NET_REQUEST_FRAME_EXTENTS", {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        // Polls rather than blocking in XNextEvent so the deadline is kept. Events other than the
        // extents change are dropped.
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        answered = event.type == PropertyNotify && event.xproperty.atom == extents;
    }
    // The probe is destroyed on timeout as well.
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return answered;
}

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
    // Both links must hold: the root names a child, and that child names itself.
    const bool managed = child != 0 && CheckWindowOf(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return managed;
}

WindowManager::WindowManager()
{
    // No X connection is tried, and m_pid stays -1, so Running is false.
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
    // Openbox's standard output goes to /dev/null; its standard error is left as it is.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char arg0[] = "openbox";
    char arg1[] = "--sm-disable";
    char* argv[] = {arg0, arg1, nullptr};
    // posix_spawnp looks openbox up on PATH and passes this process's environment, DISPLAY
    // included.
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
        // WNOHANG reaps openbox if it has already exited without blocking; m_pid is then cleared,
        // so the destructor signals nothing.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "openbox ended at once";
            return;
        }
        // m_pid stays set, so the destructor still stops the process, but Running is false because
        // m_error is set.
        if (std::chrono::steady_clock::now() > deadline) {
            m_error = "openbox did not take the screen";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

WindowManager::~WindowManager()
{
    // Either no process was started or it was already reaped.
    if (m_pid <= 0)
        return;
    // SIGTERM followed by a blocking waitpid, so the process is reaped before the object goes
    // away.
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}
