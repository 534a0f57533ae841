// Opening a document or an address as the desktop does: with the desktop's default
// application (xdg-open) and, where there is none or it fails, with the first of the given
// programs found on PATH. Programs get their arguments as a list, never through a shell, and
// the window is never held while they run.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Told once, on the user-interface thread and (while the application runs) never before
// ShellOpen has returned, whether the target was opened, and which of the fallbacks were
// tried on the way (found on PATH and started, or found and failed to start), in order.
using ShellOpenDone = std::function<void(bool opened, const std::vector<std::string>& triedFallbacks)>;

// Starts opening target and returns at once: with xdg-open, else with each of fallbacks in
// turn. A program opened the target when it ends with success or is still running after a
// moment (on a desktop without an opener of its own xdg-open runs the application in its
// foreground); one that ends with an error within that moment, or cannot be run, failed,
// and the next is tried. Not opened when every program failed or none is on PATH.
void ShellOpen(const std::string& target, const std::vector<std::string>& fallbacks, ShellOpenDone done);

// Openings not finished: their outcome not told yet, or the program that opened still running.
int PendingShellOpens();

// The full path of the first executable file called name in the folders of PATH; empty
// when there is none.
std::string FindProgramOnPath(const std::string& name);
