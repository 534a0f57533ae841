// Helpers for the tests that open real windows (under Xvfb): the event loop runs while the
// tests run, so modal dialogs, timers and simulated input work as in the program.
#pragma once

#include <functional>
#include <string>

#include <wx/image.h>

class wxDialog;
class wxWindow;

// Lets the event loop run for about ms milliseconds.
void Pump(int ms = 50);

// Runs the event loop until cond holds or timeoutMs passed; returns cond's last value.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 3000);

// Shows the dialog modally and runs body once it is on screen and painted. Whatever body
// leaves open is ended with kNotEnded. Returns ShowModal's result.
constexpr int kNotEnded = -4242;
int RunModal(wxDialog& dialog, const std::function<void()>& body);

// What the window shows on screen now (its client area).
wxImage CaptureWindow(wxWindow* window);

// Saves CaptureWindow(window) as <artifact folder>/<name>.png; returns the path.
std::string SaveScreenshot(wxWindow* window, const std::string& name);

// Folder of test artifacts (created on first use).
std::string ArtifactDir();
