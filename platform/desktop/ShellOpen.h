// Opening a document or address with the desktop's default application, behind a
// seam that tests replace to record what would have been opened.
#pragma once

#include <functional>
#include <string>

using ShellOpenHandler = std::function<bool(const std::string& target)>;

// Opens a file path or an address; returns whether the desktop accepted it.
bool ShellOpen(const std::string& target);

// Replaces the opener (an empty handler restores the desktop's); returns the previous one.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);
