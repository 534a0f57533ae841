// Where the settings file "KreloCheckers.INI" lives: beside the program when the program's
// folder is writable, else in the user's configuration folder. It is read from and
// written to that one place.
#pragma once

#include <filesystem>

inline constexpr const char* kSettingsFileName = "KreloCheckers.INI";
// The folder under $XDG_CONFIG_HOME (or ~/.config) used when the program's is read-only.
inline constexpr const char* kSettingsFolderName = "krelo-checkers";

// The settings file for a program in programDir. Empty when the program's folder is not
// writable and no home folder is known.
std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir);
