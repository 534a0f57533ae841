#pragma once

#include <filesystem>
#include <string>

// The General MIDI sound font that music is played with: in the folder, "default-GM.sf2" (the
// system's chosen default) when it leads to a file, else the first "*.sf2" file by name;
// empty when there is none.
std::string FindSoundFont(const std::filesystem::path& dir);

// The sound font for this system: the SDL_SOUNDFONTS environment variable when it is set and
// not empty (the user's choice, a list separated by ';'), else FindSoundFont of
// /usr/share/sounds/sf2.
std::string FindSystemSoundFont();
