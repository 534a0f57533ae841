/*
 * Opens its own X connection at construction and closes it at destruction, and each method returns
 * nothing if the display could not be opened. Shown reads _NET_WM_PID on each of the root's direct
 * children and keeps the matching ones that are viewable and not override-redirect, largest area
 * first. RequestClose sends one of these windows the WM_PROTOCOLS client message that carries
 * WM_DELETE_WINDOW.
 */
#include "ProcessWindows.h"

#include <algorithm>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The member is stored as void*, and this cast gives it back its Xlib type.
Display* D(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

ProcessWindows::ProcessWindows()
    : m_display(XOpenDisplay(nullptr))
{
}

ProcessWindows::~ProcessWindows()
{
    if (m_display)
        XCloseDisplay(D(m_display));
}

std::vector<unsigned long> ProcessWindows::Shown(pid_t pid)
{
    if (!m_display)
        return {};
    Display* display = D(m_display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return {};
    std::vector<std::pair<long, Window>> found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for one 32-bit CARDINAL item; a window without the property gives no single item,
        // so ours stays false.
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) != Success)
            continue;
        // Format 32 properties come as longs.
        const bool ours = data && items == 1 && format == 32 &&
                          *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
        if (data)
            XFree(data);
        XWindowAttributes attributes;
        // Tool tips and menus (override-redirect) are not the process's windows proper.
        if (ours && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            !attributes.override_redirect)
            found.emplace_back(static_cast<long>(attributes.width) * attributes.height, children[i]);
    }
    if (children)
        XFree(children);
    // Area is width times height as a long: an 800 x 600 window (480000) sorts before a 300 x 200
    // one (60000).
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<unsigned long> windows;
    for (const auto& f : found)
        windows.push_back(f.second);
    return windows;
}

void ProcessWindows::RequestClose(unsigned long window)
{
    if (!m_display)
        return;
    Display* display = D(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushes so the message goes out at once instead of staying in Xlib's output buffer.
    XFlush(display);
}
