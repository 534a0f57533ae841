// CStaticLink: a text that works as a hyperlink. Drawn underlined in the link colour on
// the dialog's background with a hand cursor; a click opens its target (a web page, a
// "mailto:" address) with the desktop or a web browser, and once that has started the text
// turns to the visited colour for the rest of the control's life. When nothing could open
// it, a message says so.
#pragma once

#include <functional>

#include <wx/control.h>
#include <wx/string.h>

// The link target.
class CLinkString : public wxString
{
public:
    using wxString::wxString;
    CLinkString() = default;
    CLinkString(const wxString& s) : wxString(s) {}
    CLinkString& operator=(const wxString& s)
    {
        wxString::operator=(s);
        return *this;
    }
    CLinkString& operator=(const char* s) { return *this = wxString(s); }

    // Starts opening the target with the desktop or a web browser; false when it is empty.
    // done is told whether something was started (after a message over parent when not).
    bool Navigate(wxWindow* parent, std::function<void(bool opened)> done) const;
};

class CStaticLink : public wxControl
{
public:
    static const wxColour kUnvisited;  // blue
    static const wxColour kVisited;    // purple

    explicit CStaticLink(const wxString& link = wxString());
    CStaticLink(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // What a click does: opens the target, or the control's own text when no target is set.
    void OnLButtonDown(wxMouseEvent& event);

    // Draws the text into dc at the top-left of rect.
    void DrawLink(wxDC& dc, const wxRect& rect);

    CLinkString m_link;
    wxColour m_color;

protected:
    wxSize DoGetBestSize() const override;
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);
    wxFont LinkFont() const;

    mutable wxFont m_font;

    wxDECLARE_DYNAMIC_CLASS(CStaticLink);
};
