// The splash: a window without a caption that shows the logo while the game starts,
// stretched over its whole client area. The view makes it with the game window, shows it,
// and destroys it on the third tick of its timer.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/image.h>

class CSplashDlg : public wxDialog
{
public:
    // Makes the window hidden.
    explicit CSplashDlg(wxWindow* parent = nullptr);

    // Centres the splash on the screen, shows it and brings it to the top.
    void ShowSplash();

    // Paints the picture scaled onto size (nearest-neighbour, like a plain stretch).
    void DrawPicture(wxDC& dc, const wxSize& size);

    bool HasPicture() const { return m_picture.IsOk(); }

private:
    void OnPaint(wxPaintEvent& event);

    wxImage m_picture;
    wxBitmap m_scaled;  // the picture at the client size last painted
};
