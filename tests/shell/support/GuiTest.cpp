/*
 * Drives the toolkit's event loop from test code by yielding and processing pending events in
 * short steps: Pump does so for a fixed time, and WaitFor does so until a condition holds.
 * RunModal queues its body with CallAfter before ShowModal, so the body runs inside the modal loop
 * once the dialog is on screen. If the body leaves the loop open, RunModal ends it. CaptureWindow
 * reads the window's client area back from the X server into a wxImage, and SaveScreenshot writes
 * that image as a PNG into the artifact folder.
 */
#include "GuiTest.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

void YieldOnce()
{
    // Before any loop is active, only the application's pending events are processed.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_ALL);
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
}

} // namespace

void Pump(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The do-while yields at least once, even for ms of 0 or less.
    do {
        YieldOnce();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < end);
}

bool WaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        // Checks cond once more at the deadline, so a condition that turned true during the last
        // sleep still counts.
        if (std::chrono::steady_clock::now() >= end)
            return cond();
        YieldOnce();
        wxMilliSleep(2);
    }
    return true;
}

int RunModal(wxDialog& dialog, const std::function<void()>& body)
{
    // Queued before ShowModal, so it runs from inside the modal loop. The references stay valid
    // because ShowModal does not return until that loop ends.
    dialog.CallAfter([&dialog, &body] {
        WaitFor([&dialog] { return dialog.IsShownOnScreen(); });
        Pump(150);
        body();
        // Ends the loop only when body did not, so ShowModal returns kNotEnded instead of blocking
        // the test.
        if (dialog.IsModal())
            dialog.EndModal(kNotEnded);
    });
    return dialog.ShowModal();
}

wxImage CaptureWindow(wxWindow* window)
{
    // Refresh, Update and a short pump let the latest painting reach the screen before the pixels
    // are read.
    window->Refresh();
    window->Update();
    Pump(80);
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    // Read the pixels back from the X server itself: what is on screen now.
    wxImage image(std::max(1, size.x), std::max(1, size.y));
    // A separate connection to DISPLAY. Without one, the image is returned as it was created.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return image;
    XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                             static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (shot) {
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                // Red, green and blue come from bits 16–23, 8–15 and 0–7, as in a 24-bit TrueColor
                // layout; for example, 0x3366CC gives 0x33, 0x66 and 0xCC.
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

std::string ArtifactDir()
{
    const std::string dir = KC_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string SaveScreenshot(wxWindow* window, const std::string& name)
{
    const std::string path = ArtifactDir() + "/" + name + ".png";
    CaptureWindow(window).SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
