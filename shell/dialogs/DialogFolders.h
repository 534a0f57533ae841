// The folders the file dialogs open in: where the current file lies, else a folder of the
// user's own, never the toolkit's list of recent files (empty on a new machine).
#pragma once

#include <filesystem>
#include <string>

// Open Game and Save Game As: the folder of the current game file, else the home folder.
std::filesystem::path GameFileFolder(const std::string& gameFile);

// Set Background Image: the folder of the current picture, else the user's pictures folder
// (the one xdg-user-dir names) when it exists, else the home folder.
std::filesystem::path PictureFileFolder(const std::string& picture);
