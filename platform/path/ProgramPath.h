// The program's own folder and the per-user configuration folder.
#pragma once

#include <filesystem>
#include <string>

namespace kcpath {

// The full path of the running program, from /proc/self/exe; empty when it cannot be read.
std::filesystem::path ExecutablePath();

// The folder that holds the program (and libEngine.so, the sounds, textures and skies
// beside it). Set by SetProgramDirectory when that was called, else the folder of
// ExecutablePath(); empty when neither is known.
std::filesystem::path ProgramDirectory();

// Replaces the program folder for the whole process (tests, and a program started from
// somewhere else); an empty path goes back to /proc/self/exe.
void SetProgramDirectory(const std::filesystem::path& dir);

// True when dir is an existing folder in which this process may create files.
bool IsWritableDirectory(const std::filesystem::path& dir);

// The user's configuration folder for one application: $XDG_CONFIG_HOME/<app> when that
// variable holds an absolute path, else ~/.config/<app> ($HOME, or the password database
// when HOME is unset). Not created here; empty when no home folder can be found.
std::filesystem::path UserConfigDirectory(const std::string& app);

}  // namespace kcpath
