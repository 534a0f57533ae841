/*
 * Builds the main toolbar from kLayout. Each button takes the next picture from one horizontal
 * image strip and its tip and prompt from the command texts. Separators take no picture, so the
 * strip's index advances only for buttons.
 */
#include "shell/app/ToolBar.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toolbar.h>

#include "shell/app/CommandIds.h"

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
constexpr int kSeparator = 0;

// Toolbar positions 0 to 20; 0 marks a separator.
constexpr int kLayout[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, kSeparator,
    ID_MOVES_GOTOSTART, ID_EDIT_UNDO, ID_MOVES_PLAY, ID_MOVES_REDO, ID_MOVES_GOTOEND, kSeparator,
    ID_STOP_THINKING, kSeparator,
    ID_ACTIONS_CONNECT, ID_ACTIONS_CLOSECONNECTION, ID_ACTIONS_CHAT, kSeparator,
    ID_ACTIONS_STARTGAME, kSeparator,
    ID_VIEW_ROTATEBOARD, kSeparator,
    ID_APP_ABOUT,
};

wxImage LoadStrip(const std::string& programDir)
{
    // While it is in scope, the toolkit's error message for a missing or unreadable file is
    // suppressed.
    wxLogNull quiet;
    wxImage strip;
    const wxString path = wxString::FromUTF8(programDir + "/Images/toolbar.bmp");
    if (!strip.LoadFile(path, wxBITMAP_TYPE_BMP))
        return wxImage();
    // Magenta pixels become transparent.
    strip.SetMaskColour(255, 0, 255);
    return strip;
}

wxBitmap ButtonImage(const wxImage& strip, int index)
{
    // Button n covers x from n*16 to n*16+15; for example index 14 covers x 224 to 239, so the
    // strip must be at least 240 pixels wide and 15 high.
    const wxRect rect(index * kButtonWidth, 0, kButtonWidth, kButtonHeight);
    // A missing or too-small strip gives a fully masked blank picture, so the button is still
    // shown and still works.
    if (!strip.IsOk() || rect.GetRight() >= strip.GetWidth() || rect.GetBottom() >= strip.GetHeight()) {
        wxImage blank(kButtonWidth, kButtonHeight);
        blank.SetRGB(wxRect(0, 0, kButtonWidth, kButtonHeight), 255, 0, 255);
        blank.SetMaskColour(255, 0, 255);
        return wxBitmap(blank);
    }
    return wxBitmap(strip.GetSubImage(rect));
}

} // namespace

wxToolBar* CreateMainToolBar(wxFrame* frame, const std::string& programDir)
{
    wxToolBar* bar = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TOP);
    // The picture size is set before any tool is added.
    bar->SetToolBitmapSize(wxSize(kButtonWidth, kButtonHeight));
    bar->SetName("Tool bar");
    const wxImage strip = LoadStrip(programDir);
    int image = 0;
    for (int id : kLayout) {
        if (id == kSeparator) {
            bar->AddSeparator();
            continue;
        }
        const CommandTexts texts = GetCommandTexts(id);
        // The tip serves both as the tool's label and as its short help.
        bar->AddTool(ToWxId(id), wxString::FromUTF8(texts.tip), ButtonImage(strip, image++),
                     wxString::FromUTF8(texts.tip), wxITEM_NORMAL);
        bar->SetToolLongHelp(ToWxId(id), wxString::FromUTF8(texts.prompt));
    }
    // Realize lays out the tools; without it the added tools are not shown.
    bar->Realize();
    return bar;
}
