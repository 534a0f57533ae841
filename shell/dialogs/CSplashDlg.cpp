/*
 * Paints the splash picture stretched over the client area. It tries the splash file, then the
 * About logo, and with neither it only clears to the background colour. The scaled bitmap is
 * cached and rebuilt only when the painted size changes.
 */
#include "shell/dialogs/CSplashDlg.h"

#include <wx/dcclient.h>
#include <wx/frame.h>

#include "shell/dialogs/DialogServices.h"

CSplashDlg::CSplashDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxBORDER_RAISED | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP)
{
    SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
    SetClientSize(DluSize(this, 342, 190));
    m_picture = LoadProgramImage(kSplashFile);
    if (!m_picture.IsOk())
        m_picture = LoadProgramImage(kAboutLogoFile);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashDlg::OnPaint, this);
}

void CSplashDlg::ShowSplash()
{
    CentreOnScreen();
    Show();
    Raise();
}

void CSplashDlg::DrawPicture(wxDC& dc, const wxSize& size)
{
    if (!m_picture.IsOk() || size.x <= 0 || size.y <= 0) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        return;
    }
    // A resize rescales once, and later paints at the same size reuse m_scaled.
    if (!m_scaled.IsOk() || m_scaled.GetSize() != size)
        m_scaled = wxBitmap(m_picture.Scale(size.x, size.y, wxIMAGE_QUALITY_NEAREST));
    dc.DrawBitmap(m_scaled, 0, 0);
}

void CSplashDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawPicture(dc, GetClientSize());
}
