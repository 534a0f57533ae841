// FooButton: the push button that every dialog of the program uses, drawn by ourselves.
// The program's look is type 2 with the gradient on: a three-dimensional push frame, a face
// running from white at the top to a light bluish grey (a neutral grey while the mouse is
// over it), and the caption centred. Other looks: types 0 to 11 and text styles 0 to 3.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class FooButton : public wxControl
{
public:
    // Button types.
    enum
    {
        TypeNoFrame = 0,
        TypePush = 1,
        TypeFlat = 2,
        TypeArrow = 3,
        TypeFlatArrow = 4,
        TypeSplit = 5,
        TypeFlatSplit = 6,
        TypeToggle = 7,
        TypeFlatToggle = 8,
        TypeCheck = 9,
        TypeRadio = 10,
        TypeHyperlink = 11,
    };
    // Caption text styles.
    enum
    {
        TextNone = 0,
        TextLeft = 1,
        TextCentred = 2,
        TextWrapped = 3,
    };

    // Face colours of the gradient: top, bottom, and bottom while the mouse is over it.
    static const wxColour kGradientTop;
    static const wxColour kGradientBottom;
    static const wxColour kGradientBottomHover;
    static const wxColour kHyperlinkColour;

    FooButton();
    FooButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void SetGradient(bool on) { m_bGradient = on; }
    void SetType(int type);
    void SetTextStyle(int style);
    void SetFocusStyle(int style);
    void SetTextColor(const wxColour& colour) { m_crText = colour; }
    void SetBitmap(const wxBitmap& bitmap, const wxColour& transparent = wxColour(255, 0, 255));
    void SetChecked(bool checked);
    bool GetChecked() const { return m_bChecked; }

    // Makes this the dialog's default button: Enter anywhere in the dialog presses it.
    void SetDefault();
    bool IsDefault() const { return m_bDefault; }

    int GetType() const { return m_nButtonType; }
    int GetTextStyle() const { return m_nTextStyle; }
    bool GetGradient() const { return m_bGradient; }
    bool IsHover() const { return m_bHover; }
    bool IsPushed() const;  // drawn pushed now (held down with the mouse inside, or by the space bar)
    bool IsSplitPressed() const { return m_bSplitPressed; }

    // Does what releasing the mouse on the button does: flips or sets a toggle's state and
    // sends the button's command. Nothing while disabled.
    void Click();

    // Paints the button into dc over rect in the given state.
    void DrawItem(wxDC& dc, const wxRect& rect, bool selected, bool disabled, bool focused);

    // Two-colour gradient over rect, top to bottom (vertical) or left to right.
    static void FillGradient(wxDC& dc, const wxRect& rect, const wxColour& start, const wxColour& end, bool vertical);
    // The same with 255 solid bands.
    static void FillGradientBands(wxDC& dc, const wxRect& rect, const wxColour& start, const wxColour& end,
                                  bool vertical);
    // Every button paints its gradients with bands (true) or smoothly (false, the default).
    static void SetBandedGradients(bool banded);

protected:
    wxSize DoGetBestSize() const override;
    bool AcceptsFocus() const override { return IsEnabled(); }

private:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void StartHover();

    void DrawFace(wxDC& dc, const wxRect& rect, bool pushed);
    void DrawCaption(wxDC& dc, wxRect textRect, bool disabled);
    void DrawTriangle(wxDC& dc, const wxRect& rect, bool disabled);

    int m_nButtonType;
    int m_nTextStyle;
    int m_nFocusStyle;
    wxColour m_crText;
    bool m_bHover;
    wxBitmap m_bitmap;
    bool m_bCentered;
    bool m_bWordWrap;
    bool m_bChecked;
    bool m_bShowText;
    bool m_bArrow;
    bool m_bSplit;
    bool m_bSplitPressed;
    bool m_bNoFrame;
    bool m_bFlat;
    bool m_bHyperlink;
    bool m_bGradient;
    wxColour m_crTransparent;
    bool m_bDefault;

    bool m_bMouseDown = false;    // the left button went down on us and is still held
    bool m_bMouseInside = false;  // while held: the pointer is over the button
    bool m_bKeyDown = false;      // the space bar is held on the focused button

    wxDECLARE_DYNAMIC_CLASS(FooButton);
};
