// SkyHost: what the sky box needs from the controller that owns it. The controller
// (CScene) derives from it; tests put a small recording host in its place.
#pragma once

#include <filesystem>

class SkyHost
{
public:
    virtual ~SkyHost() = default;

    // The program directory, under which the "Environment" folder lies.
    virtual std::filesystem::path GetSkyProgramDir() const = 0;
    // The controller's sky number (settings key "Sky Number").
    virtual int GetSkyNumber() const = 0;
    virtual void SetSkyNumber(int nSky) = 0;
    // A message box with the program's title.
    virtual void ShowSkyMessage(const char* text) = 0;
};
