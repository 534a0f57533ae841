/*
 * Provides an owner-drawn button whose behaviour depends on a type and a text style, both stored
 * as numbers. SetType and SetTextStyle turn these into boolean flags, and DrawItem reads those
 * flags on each paint. The mouse and Space-key handlers track the press in m_bMouseDown,
 * m_bMouseInside and m_bKeyDown, and IsPushed combines them. Click flips or sets the checked state
 * and sends wxEVT_BUTTON. All drawing happens in one buffered paint over the whole client area,
 * and one file-wide flag chooses banded or smooth gradients for every button.
 */
#include "shell/widgets/FooButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>

#include "shell/widgets/GradientBands.h"

wxIMPLEMENT_DYNAMIC_CLASS(FooButton, wxControl);

const wxColour FooButton::kGradientTop(255, 255, 255);
const wxColour FooButton::kGradientBottom(200, 200, 216);
const wxColour FooButton::kGradientBottomHover(220, 220, 220);
const wxColour FooButton::kHyperlinkColour(0, 0, 224);

namespace {

// kTextMargin pads the caption and glyphs; kSplitWidth is the width of the right-hand split part.
// The two narrowing values are taken off the caption's width to leave room for the triangle.
constexpr int kTextMargin = 5;
constexpr int kSplitWidth = 18;
constexpr int kArrowNarrowing = 6;
constexpr int kSplitNarrowing = 12;

// Shared by all buttons and set only through the static SetBandedGradients.
bool g_bandedGradients = false;

wxColour Sys(wxSystemColour which)
{
    return wxSystemSettings::GetColour(which);
}

// A horizontal or vertical one-pixel line from (x1, y1) to (x2, y2), the end excluded,
// filled pixel for pixel (no anti-aliased pen).
void Line(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2)
{
    // Drawing with a brush and no pen fills exact pixels; for example, Line(dc, c, 0, 0, 5, 0)
    // fills x 0 to 4 on row 0.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    if (y1 == y2)
        dc.DrawRectangle(std::min(x1, x2), y1, std::abs(x2 - x1), 1);
    else
        dc.DrawRectangle(x1, std::min(y1, y2), 1, std::abs(y2 - y1));
}

// Two one-pixel rings: the outer one in tl1 (top and left) and br1 (bottom and right), the
// inner one in tl2 and br2.
void DrawEdge(wxDC& dc, const wxRect& r, const wxColour& tl1, const wxColour& br1, const wxColour& tl2,
              const wxColour& br2)
{
    // rt and b are the last pixels inside r. Because line ends are excluded, the bottom line is
    // drawn to rt + 1. For a 10x10 rect at 0,0, top and left fill 0 to 8, the bottom fills x 0 to
    // 9 on row 9, and the right fills y 0 to 8 on column 9. The br colours therefore own the
    // top-right and bottom-left corners.
    const int l = r.x, t = r.y, rt = r.x + r.width - 1, b = r.y + r.height - 1;
    Line(dc, tl1, l, t, rt, t);
    Line(dc, tl1, l, t, l, b);
    Line(dc, br1, l, b, rt + 1, b);
    Line(dc, br1, rt, t, rt, b);
    // The inner ring is drawn only when the rect is at least 3x3, so it cannot overlap the outer
    // ring.
    if (r.width > 2 && r.height > 2) {
        Line(dc, tl2, l + 1, t + 1, rt - 1, t + 1);
        Line(dc, tl2, l + 1, t + 1, l + 1, b - 1);
        Line(dc, br2, l + 1, b - 1, rt, b - 1);
        Line(dc, br2, rt - 1, t + 1, rt - 1, b - 1);
    }
}

// The push frame: raised, or sunken while pushed.
void DrawPushFrame(wxDC& dc, const wxRect& r, bool pushed)
{
    // Pushing swaps the light and dark colours between the top/left and bottom/right sides, so the
    // frame looks sunken.
    if (pushed)
        DrawEdge(dc, r, Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_BTNSHADOW),
                 Sys(wxSYS_COLOUR_3DLIGHT));
    else
        DrawEdge(dc, r, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), Sys(wxSYS_COLOUR_3DDKSHADOW), Sys(wxSYS_COLOUR_3DLIGHT),
                 Sys(wxSYS_COLOUR_BTNSHADOW));
}

// One-pixel edge of a hovered flat button.
void DrawThinEdge(wxDC& dc, const wxRect& r, bool sunken)
{
    const wxColour hi = Sys(wxSYS_COLOUR_BTNHIGHLIGHT), sh = Sys(wxSYS_COLOUR_BTNSHADOW);
    const wxColour& tl = sunken ? sh : hi;
    const wxColour& br = sunken ? hi : sh;
    const int l = r.x, t = r.y, rt = r.x + r.width - 1, b = r.y + r.height - 1;
    Line(dc, tl, l, t, rt, t);
    Line(dc, tl, l, t, l, b);
    Line(dc, br, l, b, rt + 1, b);
    Line(dc, br, rt, t, rt, b);
}

// The caption split into lines no wider than width; a word that does not fit alone ends in
// an ellipsis.
wxArrayString WrapWords(wxDC& dc, const wxString& text, int width)
{
    wxArrayString lines;
    wxString line;
    wxString rest = text;
    // Words are split on single spaces; repeated spaces give empty words, which are skipped. Empty
    // text gives no lines.
    while (!rest.empty()) {
        wxString word = rest.BeforeFirst(' ');
        rest = rest.Contains(" ") ? rest.AfterFirst(' ') : wxString();
        if (word.empty())
            continue;
        const wxString candidate = line.empty() ? word : line + " " + word;
        if (dc.GetTextExtent(candidate).x <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty())
            lines.Add(line);
        // A word too wide for a line by itself is ellipsized and becomes its own line; the next
        // word then starts a new line.
        line = dc.GetTextExtent(word).x <= width ? word : wxControl::Ellipsize(word, dc, wxELLIPSIZE_END, width);
    }
    if (!line.empty())
        lines.Add(line);
    return lines;
}

} // namespace

FooButton::FooButton()
{
    Init();
}

FooButton::FooButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                     long style)
{
    Init();
    Create(parent, id, label, pos, size, style);
}

void FooButton::Init()
{
    // All flags are set before SetType and SetTextStyle. Those calls see no window handle yet, so
    // they store state without refreshing.
    m_nButtonType = TypePush;
    m_nTextStyle = TextCentred;
    m_nFocusStyle = 0;
    m_crText = Sys(wxSYS_COLOUR_BTNTEXT);
    m_bHover = false;
    m_bCentered = m_bWordWrap = m_bShowText = false;
    m_bArrow = m_bSplit = m_bNoFrame = m_bFlat = m_bHyperlink = false;
    m_bChecked = false;
    m_bSplitPressed = false;
    m_bGradient = false;
    // Magenta is the default mask colour that SetBitmap uses.
    m_crTransparent = wxColour(255, 0, 255);
    m_bDefault = false;
    SetType(TypePush);
    SetTextStyle(TextCentred);
}

bool FooButton::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                       long style)
{
    if (!wxControl::Create(parent, id, pos, size, style | wxBORDER_NONE))
        return false;
    SetLabel(label);
    // With wxBG_STYLE_PAINT and the auto-buffered DC, OnPaint must paint every pixel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);

    Bind(wxEVT_PAINT, &FooButton::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &FooButton::OnEraseBackground, this);
    Bind(wxEVT_SET_FOCUS, &FooButton::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &FooButton::OnFocus, this);
    Bind(wxEVT_LEFT_DOWN, &FooButton::OnLeftDown, this);
    // A double-click is treated as another press, so fast repeated clicks each count.
    Bind(wxEVT_LEFT_DCLICK, &FooButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FooButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &FooButton::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &FooButton::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &FooButton::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &FooButton::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &FooButton::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &FooButton::OnKeyUp, this);
    return true;
}

void FooButton::SetType(int type)
{
    m_bArrow = m_bSplit = m_bNoFrame = m_bFlat = m_bHyperlink = false;
    // The type is recorded only when it lies between TypeNoFrame and TypeHyperlink.
    if (type >= TypeNoFrame && type <= TypeHyperlink) {
        switch (type) {
        case TypeNoFrame: m_bNoFrame = true; break;
        case TypeFlat: m_bFlat = true; break;
        case TypeArrow: m_bArrow = true; break;
        case TypeFlatArrow: m_bFlat = m_bArrow = true; break;
        case TypeSplit: m_bSplit = true; break;
        case TypeFlatSplit: m_bFlat = m_bSplit = true; break;
        // TypeFlatToggle sets only the flat flag; DrawItem gives it the toggled look from
        // m_nButtonType and m_bChecked.
        case TypeFlatToggle: m_bFlat = true; break;
        case TypeHyperlink: m_bHyperlink = true; break;
        default: break;
        }
        m_nButtonType = type;
        // Any type set here other than TypeToggle and TypeFlatToggle clears m_bChecked.
        if (type != TypeToggle && type != TypeFlatToggle)
            m_bChecked = false;
    }
    // Before Create there is no handle, so the cursor and repaint wait until the control exists.
    if (GetHandle()) {
        SetCursor(m_bHyperlink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
        Refresh();
    }
}

void FooButton::SetTextStyle(int style)
{
    m_bCentered = m_bWordWrap = m_bShowText = false;
    if (style >= TextNone && style <= TextWrapped) {
        m_bShowText = style != TextNone;
        m_bCentered = style == TextCentred;
        m_bWordWrap = style == TextWrapped;
        m_nTextStyle = style;
    }
    if (GetHandle())
        Refresh();
}

void FooButton::SetFocusStyle(int style)
{
    m_nFocusStyle = style;
    if (GetHandle())
        Refresh();
}

void FooButton::SetBitmap(const wxBitmap& bitmap, const wxColour& transparent)
{
    m_crTransparent = transparent;
    m_bitmap = bitmap;
    // A mask is built from the transparent colour only when the bitmap has none of its own.
    if (m_bitmap.IsOk() && !m_bitmap.GetMask())
        m_bitmap.SetMask(new wxMask(m_bitmap, m_crTransparent));
    if (GetHandle())
        Refresh();
}

void FooButton::SetChecked(bool checked)
{
    // Only types from TypeToggle to TypeRadio in numeric order hold a checked state; other types
    // are left alone.
    if (m_nButtonType < TypeToggle || m_nButtonType > TypeRadio)
        return;
    m_bChecked = checked;
    if (GetHandle())
        Refresh();
}

void FooButton::SetDefault()
{
    m_bDefault = true;
    // This also registers the button as the top-level window's default item when such a window is
    // found.
    if (wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)))
        top->SetDefaultItem(this);
    Refresh();
}

bool FooButton::IsPushed() const
{
    // The button looks pushed while the mouse is held with the pointer inside, or while Space is
    // held.
    return (m_bMouseDown && m_bMouseInside) || m_bKeyDown;
}

void FooButton::SetBandedGradients(bool banded)
{
    g_bandedGradients = banded;
}

void FooButton::Click()
{
    if (!IsEnabled())
        return;
    // A radio button only becomes checked, so clicking it again leaves it checked; types from
    // TypeToggle to TypeCheck flip their state.
    if (m_nButtonType == TypeRadio)
        m_bChecked = true;
    else if (m_nButtonType >= TypeToggle && m_nButtonType <= TypeCheck)
        m_bChecked = !m_bChecked;
    Refresh();
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    // The event's int carries the checked state after the click, 1 or 0.
    event.SetInt(m_bChecked ? 1 : 0);
    ProcessWindowEvent(event);
}

wxSize FooButton::DoGetBestSize() const
{
    wxClientDC dc(const_cast<FooButton*>(this));
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(GetLabel().empty() ? wxString("M") : GetLabel());
    // The button is at least 75x25. For example, a 40x15 label gives max(75, 40 + 10 + 8) = 75 by
    // max(25, 25) = 25.
    return wxSize(std::max(75, text.x + 2 * kTextMargin + 8), std::max(25, text.y + 10));
}

// ---------------------------------------------------------------------------------------
// Painting

void FooButton::FillGradient(wxDC& dc, const wxRect& rect, const wxColour& start, const wxColour& end, bool vertical)
{
    // An empty or negative rect draws nothing.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (g_bandedGradients) {
        FillGradientBands(dc, rect, start, end, vertical);
        return;
    }
    dc.GradientFillLinear(rect, start, end, vertical ? wxSOUTH : wxEAST);
}

void FooButton::FillGradientBands(wxDC& dc, const wxRect& rect, const wxColour& start, const wxColour& end,
                                  bool vertical)
{
    const BandColour first{start.Red(), start.Green(), start.Blue()};
    const BandColour last{end.Red(), end.Green(), end.Blue()};
    // Bands run along y for a vertical gradient and along x for a horizontal one.
    const auto bands = vertical ? GradientBands(rect.y, rect.height, first, last)
                                : GradientBands(rect.x, rect.width, first, last);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const GradientBand& band : bands) {
        // Bands of zero or negative length are skipped.
        if (band.to <= band.from)
            continue;
        dc.SetBrush(wxBrush(wxColour(band.colour.r, band.colour.g, band.colour.b)));
        if (vertical)
            dc.DrawRectangle(rect.x, band.from, rect.width, band.to - band.from);
        else
            dc.DrawRectangle(band.from, rect.y, band.to - band.from, rect.height);
    }
}

void FooButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // The pushed, disabled and focused states are read fresh on each paint.
    DrawItem(dc, wxRect(GetClientSize()), IsPushed(), !IsEnabled(), HasFocus());
}

void FooButton::OnEraseBackground(wxEraseEvent&)
{
    // Painting covers the whole client area.
}

void FooButton::DrawFace(wxDC& dc, const wxRect& rect, bool pushed)
{
    if (m_bNoFrame || m_bHyperlink)
        return;
    if (m_bGradient) {
        DrawPushFrame(dc, rect, pushed);
        // The face leaves 1 pixel at the top and left and 2 at the right and bottom for the frame;
        // an 80x24 button gets a 77x21 face at 1,1.
        const wxRect face(rect.x + 1, rect.y + 1, rect.width - 3, rect.height - 3);
        FillGradient(dc, face, kGradientTop, m_bHover ? kGradientBottomHover : kGradientBottom, true);
        return;
    }
    if (m_bFlat) {
        // A flat button shows only the plain background until it is hovered or pushed.
        if (!m_bHover && !pushed)
            return;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(rect);
        DrawThinEdge(dc, rect, pushed);
        return;
    }
    DrawPushFrame(dc, rect, pushed);
}

void FooButton::DrawTriangle(wxDC& dc, const wxRect& rect, bool disabled)
{
    // The arrow sits 12 pixels from the right edge on a split button and 10 otherwise. For an
    // 80-wide split button, right is 68 and the points are (65, cy-1), (72, cy-1) and (68, cy+3).
    const int right = rect.x + rect.width - (m_bSplit ? kSplitWidth / 2 + 3 : 10);
    const int cy = rect.y + rect.height / 2;
    const wxPoint points[3] = {wxPoint(right - 3, cy - 1), wxPoint(right + 4, cy - 1), wxPoint(right, cy + 3)};
    const wxColour colour = disabled ? Sys(wxSYS_COLOUR_GRAYTEXT) : m_crText;
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawPolygon(3, points);
}

void FooButton::DrawCaption(wxDC& dc, wxRect r, bool disabled)
{
    const wxString label = GetLabel();
    if (!m_bShowText || label.empty() || r.width <= 0)
        return;
    wxFont font = GetFont();
    if (m_bHyperlink)
        font.SetUnderlined(true);
    dc.SetFont(font);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    wxArrayString lines;
    if (m_bWordWrap)
        lines = WrapWords(dc, label, r.width - 2 * kTextMargin);
    else
        lines.Add(wxControl::Ellipsize(label, dc, wxELLIPSIZE_END, m_bCentered ? r.width : r.width - 2 * kTextMargin));
    const int lineHeight = dc.GetCharHeight();
    const int blockHeight = lineHeight * static_cast<int>(lines.size());
    // The block of lines is centred vertically; a block taller than r starts above r.y.
    int y = r.y + (r.height - blockHeight) / 2;

    auto drawLines = [&](int dx, int dy, const wxColour& colour) {
        dc.SetTextForeground(colour);
        int ly = y + dy;
        for (const wxString& line : lines) {
            const int w = dc.GetTextExtent(line).x;
            int x = r.x + kTextMargin;
            if (m_bCentered)
                x = r.x + (r.width - w) / 2;
            dc.DrawText(line, x + dx, ly);
            ly += lineHeight;
        }
    };
    // Disabled text is drawn twice: a highlight copy 1 pixel down and right, then gray on top, for
    // an etched look.
    if (disabled) {
        drawLines(1, 1, Sys(wxSYS_COLOUR_BTNHIGHLIGHT));
        drawLines(0, 0, Sys(wxSYS_COLOUR_GRAYTEXT));
    } else {
        drawLines(0, 0, m_bHyperlink ? kHyperlinkColour : m_crText);
    }
}

void FooButton::DrawItem(wxDC& dc, const wxRect& rect, bool selected, bool disabled, bool focused)
{
    // The background first, as the erase of a standard button does.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);

    // Toggle types look pushed for as long as they are checked, even when not held.
    const bool toggled = m_bChecked && (m_nButtonType == TypeToggle || m_nButtonType == TypeFlatToggle);
    const bool pushed = selected || toggled;
    DrawFace(dc, rect, pushed);

    wxRect textRect = rect;
    if (m_bArrow)
        textRect.width -= kArrowNarrowing;
    if (m_bSplit) {
        textRect.width -= kSplitNarrowing;
        if (!m_bNoFrame) {
            // The split divider sits kSplitWidth pixels from the right edge and stops 4 pixels
            // short of the top and bottom. A shadow line beside a highlight line makes it look
            // grooved.
            const int x = rect.x + rect.width - kSplitWidth;
            Line(dc, Sys(wxSYS_COLOUR_BTNSHADOW), x, rect.y + 4, x, rect.y + rect.height - 4);
            Line(dc, Sys(wxSYS_COLOUR_BTNHIGHLIGHT), x + 1, rect.y + 4, x + 1, rect.y + rect.height - 4);
        }
    }
    if (m_bArrow || m_bSplit)
        DrawTriangle(dc, rect, disabled);

    if (m_nButtonType == TypeCheck || m_nButtonType == TypeRadio) {
        const int side = 13;
        const wxRect glyph(rect.x + kTextMargin, rect.y + (rect.height - side) / 2, side, side);
        const int flags = (m_bChecked ? int{wxCONTROL_CHECKED} : 0) | (disabled ? int{wxCONTROL_DISABLED} : 0);
        if (m_nButtonType == TypeCheck)
            wxRendererNative::Get().DrawCheckBox(this, dc, glyph, flags);
        else
            wxRendererNative::Get().DrawRadioBitmap(this, dc, glyph, flags);
        // The 13-pixel glyph plus a margin is taken off the left of the caption area.
        textRect.x += side + kTextMargin;
        textRect.width -= side + kTextMargin;
    }

    if (m_bitmap.IsOk()) {
        const wxBitmap bitmap = disabled ? m_bitmap.ConvertToDisabled() : m_bitmap;
        const int by = rect.y + (rect.height - bitmap.GetHeight()) / 2;
        // With a caption the bitmap sits left of the text and pushes it right; without one it is
        // centred.
        if (m_bShowText && !GetLabel().empty()) {
            dc.DrawBitmap(bitmap, textRect.x + kTextMargin, by, true);
            textRect.x += kTextMargin + bitmap.GetWidth();
            textRect.width -= kTextMargin + bitmap.GetWidth();
        } else {
            dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetWidth()) / 2, by, true);
        }
    }

    // Only a press made with the mouse or Space shifts the caption by 1,1; a toggled but idle
    // button keeps its text in place.
    if (selected && !m_bNoFrame && !m_bHyperlink)
        textRect.Offset(1, 1);
    DrawCaption(dc, textRect, disabled);

    // The focus rectangle needs a nonzero focus style and a framed, non-link button. Style 2 adds
    // a dark outline for a default push, arrow or split button.
    if (m_nFocusStyle != 0 && focused && !m_bFlat && !m_bNoFrame && !m_bHyperlink) {
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(rect).Deflate(4));
        const bool defaultKind = m_nButtonType == TypePush || m_nButtonType == TypeArrow || m_nButtonType == TypeSplit;
        if (m_nFocusStyle == 2 && m_bDefault && defaultKind) {
            dc.SetPen(wxPen(Sys(wxSYS_COLOUR_3DDKSHADOW)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(rect);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Mouse and keys

void FooButton::OnFocus(wxFocusEvent& event)
{
    // Losing focus cancels a held Space without clicking.
    if (event.GetEventType() == wxEVT_KILL_FOCUS)
        m_bKeyDown = false;
    Refresh();
    event.Skip();
}

void FooButton::StartHover()
{
    // Hover is tracked only for flat buttons, the only ones whose face depends on it apart from
    // the gradient colour.
    if (m_bFlat && !m_bHover) {
        m_bHover = true;
        Refresh();
    }
}

void FooButton::OnEnter(wxMouseEvent& event)
{
    StartHover();
    // Coming back inside while the button is held shows it pushed again.
    if (m_bMouseDown) {
        m_bMouseInside = true;
        Refresh();
    }
    event.Skip();
}

void FooButton::OnMotion(wxMouseEvent& event)
{
    StartHover();
    if (m_bMouseDown) {
        const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
        if (inside != m_bMouseInside) {
            m_bMouseInside = inside;
            Refresh();
        }
    }
    event.Skip();
}

void FooButton::OnLeave(wxMouseEvent& event)
{
    m_bHover = false;
    m_bSplitPressed = false;
    if (m_bMouseDown)
        m_bMouseInside = false;
    Refresh();
    event.Skip();
}

void FooButton::OnLeftDown(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    // The split part counts as pressed when the press lands in the rightmost kSplitWidth pixels;
    // on an 80-wide button that means x >= 62.
    m_bSplitPressed = m_bSplit && event.GetX() >= GetClientSize().x - kSplitWidth;
    m_bMouseDown = true;
    m_bMouseInside = true;
    // Capturing the mouse makes sure OnLeftUp arrives even when the button is released outside.
    if (!HasCapture())
        CaptureMouse();
    if (AcceptsFocus())
        SetFocus();
    Refresh();
}

void FooButton::OnLeftUp(wxMouseEvent& event)
{
    // A release without a press from this button, for example after a lost capture, is ignored.
    if (!m_bMouseDown)
        return;
    m_bMouseDown = false;
    if (HasCapture())
        ReleaseMouse();
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    m_bSplitPressed = false;
    Refresh();
    // Releasing outside the button cancels the press without a click.
    if (inside)
        Click();
}

void FooButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Losing the capture ends the press, so the next release clicks nothing.
    m_bMouseDown = false;
    m_bMouseInside = false;
    Refresh();
}

void FooButton::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers()) {
        // Auto-repeated key-downs change nothing while Space is held; the key is used up, not
        // skipped.
        if (!m_bKeyDown) {
            m_bKeyDown = true;
            Refresh();
        }
        return;
    }
    event.Skip();
}

void FooButton::OnKeyUp(wxKeyEvent& event)
{
    // The click happens when Space is released, and only when its press was seen here.
    if (event.GetKeyCode() == WXK_SPACE && m_bKeyDown) {
        m_bKeyDown = false;
        Refresh();
        Click();
        return;
    }
    event.Skip();
}
