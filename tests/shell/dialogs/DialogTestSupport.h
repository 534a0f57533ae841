// Shared by the dialog window tests: recorded message boxes, and a program
// folder of our own with the pictures the dialogs show.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/path/ProgramPath.h"
#include "shell/dialogs/DialogServices.h"

struct MessageRecorder
{
    MessageRecorder()
    {
        old = SetDialogMessageHandler([this](const wxString& text, wxWindow*) { messages.push_back(text.ToStdString()); });
    }
    ~MessageRecorder() { SetDialogMessageHandler(old); }
    std::vector<std::string> messages;
    DialogMessageHandler old;
};

// A picture split into four coloured quarters (red, green, blue, yellow from top-left,
// clockwise), so a screenshot tells where its corners went.
inline wxImage QuarteredPicture(int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w / 2, h / 2), 220, 30, 30);
    image.SetRGB(wxRect(w / 2, 0, w - w / 2, h / 2), 30, 200, 30);
    image.SetRGB(wxRect(w / 2, h / 2, w - w / 2, h - h / 2), 30, 30, 220);
    image.SetRGB(wxRect(0, h / 2, w / 2, h - h / 2), 230, 220, 20);
    return image;
}

// The program folder moved to a temporary one for the test's life.
struct ProgramFolder
{
    ProgramFolder() { kcpath::SetProgramDirectory(dir.path()); }
    ~ProgramFolder() { kcpath::SetProgramDirectory({}); }

    void AddPicture(const char* name, int w, int h) const
    {
        std::filesystem::create_directories((dir / name).parent_path());
        QuarteredPicture(w, h).SaveFile((dir / name).string(), wxBITMAP_TYPE_BMP);
    }
    void AddAllPictures() const
    {
        AddPicture(kAboutLogoFile, 400, 300);
        AddPicture(kSplashFile, 520, 312);
        AddPicture(kResultPictureFile, 100, 100);
        AddPicture(kProgramIconFile, 32, 32);
    }

    TempDir dir;
};

inline bool NearColour(const wxImage& image, int x, int y, int r, int g, int b, int tolerance = 12)
{
    return std::abs(image.GetRed(x, y) - r) <= tolerance && std::abs(image.GetGreen(x, y) - g) <= tolerance &&
           std::abs(image.GetBlue(x, y) - b) <= tolerance;
}
