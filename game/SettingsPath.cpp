/*
 * Picks where the settings file lives: beside the program when its folder is writable, else in the
 * user's configuration folder.
 */
#include "game/SettingsPath.h"

#include "platform/path/ProgramPath.h"

std::filesystem::path SettingsFilePath(const std::filesystem::path& programDir)
{
    if (kcpath::IsWritableDirectory(programDir))
        return programDir / kSettingsFileName;
    const std::filesystem::path dir = kcpath::UserConfigDirectory(kSettingsFolderName);
    // With no configuration folder known the path is empty, and SaveSettings then saves nothing.
    if (dir.empty())
        return {};
    return dir / kSettingsFileName;
}
