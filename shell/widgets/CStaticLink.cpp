/*
 * Provides a hyperlink control that draws its label underlined in m_color. A left click opens
 * m_link through OpenAddress, or the label when m_link is empty. The control turns to kVisited
 * only when the callback reports that something opened and the control still exists. One
 * underlined font, made on first use, serves both sizing and drawing, so the best size matches the
 * drawn text.
 */
#include "shell/widgets/CStaticLink.h"

#include <wx/dcclient.h>
#include <wx/weakref.h>

#include "shell/widgets/DesktopOpen.h"

wxIMPLEMENT_DYNAMIC_CLASS(CStaticLink, wxControl);

const wxColour CStaticLink::kUnvisited(0, 0, 255);
const wxColour CStaticLink::kVisited(128, 0, 128);

bool CLinkString::Navigate(wxWindow* parent, std::function<void(bool opened)> done) const
{
    // An empty target returns false without calling OpenAddress, so done is never called.
    if (empty())
        return false;
    OpenAddress(*this, parent, std::move(done));
    return true;
}

// Used for two-step creation, followed by Create.
CStaticLink::CStaticLink(const wxString& link) : m_link(link), m_color(kUnvisited) {}

CStaticLink::CStaticLink(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos, const wxSize& size,
                         long style)
    : m_color(kUnvisited)
{
    Create(parent, id, text, pos, size, style);
}

bool CStaticLink::Create(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                         const wxSize& size, long style)
{
    // wxBORDER_NONE is added to any style the caller passes.
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE))
        return false;
    SetLabel(text);
    // The dialog's own background shows around the text.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetCursor(wxCursor(wxCURSOR_HAND));
    // With the default size this takes DoGetBestSize, the extent of the underlined label.
    SetInitialSize(size);
    Bind(wxEVT_PAINT, &CStaticLink::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CStaticLink::OnLButtonDown, this);
    return true;
}

wxFont CStaticLink::LinkFont() const
{
    // m_font is mutable so that const methods such as DoGetBestSize can fill it on first use.
    if (!m_font.IsOk()) {
        m_font = GetFont();
        m_font.SetUnderlined(true);
    }
    return m_font;
}

wxSize CStaticLink::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CStaticLink*>(this));
    dc.SetFont(LinkFont());
    // An empty label is measured as one space, so the control keeps a height and some width.
    return dc.GetTextExtent(GetLabel().empty() ? wxString(" ") : GetLabel());
}

void CStaticLink::DrawLink(wxDC& dc, const wxRect& rect)
{
    dc.SetFont(LinkFont());
    dc.SetTextForeground(m_color);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(GetLabel(), rect.GetTopLeft());
}

void CStaticLink::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawLink(dc, wxRect(GetClientSize()));
}

void CStaticLink::OnLButtonDown(wxMouseEvent&)
{
    // Once the label has been taken as the target it stays in m_link for later clicks.
    if (m_link.empty())
        m_link = GetLabel();
    if (m_link.empty())
        return;
    // The callback may run after the control is gone, so it holds a weak reference and checks it
    // before touching the control.
    wxWeakRef<CStaticLink> self(this);
    m_link.Navigate(wxGetTopLevelParent(this), [self](bool opened) {
        if (!opened || !self)
            return;
        self->m_color = kVisited;
        self->Refresh();
    });
}
