/*
 * Checks how FooButton draws itself and how it reacts to the mouse and to type changes. Draw
 * renders the fixture's button with DrawItem into a 24-bit memory bitmap and turns it into a
 * wxImage. Pixels are then compared, within a tolerance, with system colours and FooButton's
 * gradient constants, and InkBox finds where the caption lands. Some tests show the dialog and
 * move the real pointer with wxUIActionSimulator to check hover, push and click. Others paste
 * several looks into one sheet and save it under ArtifactDir, or exercise the static FillGradient
 * in smooth and banded modes.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "GuiTest.h"
#include "shell/widgets/FooButton.h"

namespace {

// Each of the three channels may differ by at most tolerance; alpha is not compared. This absorbs
// small rounding differences in drawn colours.
bool Near(const wxColour& a, const wxColour& b, int tolerance = 3)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// A dialog with one program-style button (type 2, gradient on).
struct ButtonFixture : testing::Test
{
    void SetUp() override
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "Buttons", wxPoint(100, 100), wxSize(300, 160));
        button = new FooButton(dialog, wxID_OK, "Select", wxPoint(40, 40), wxSize(100, 28));
        // A second child keeps the dialog from stretching its only child over itself.
        new wxStaticText(dialog, wxID_ANY, "Buttons", wxPoint(40, 100));
        button->SetGradient(true);
        button->SetType(FooButton::TypeFlat);
    }
    void TearDown() override
    {
        // A test that stops between press and release could leave the mouse captured, which would
        // disturb the next test's mouse input.
        if (wxWindow* captured = wxWindow::GetCapture())
            captured->ReleaseMouse();
        dialog->Destroy();
    }

    // The button drawn into a bitmap of its size in the given state.
    wxImage Draw(bool selected, bool disabled, const wxString& label = "Select", wxSize size = wxSize(100, 28))
    {
        // The label stays on the real button after the call, which is why each call passes one,
        // with "Select" as the default.
        button->SetLabel(label);
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The DC's scope ends before ConvertToImage, so the bitmap is no longer selected into
            // a DC when it is read.
            wxMemoryDC dc(bitmap);
            // Gives the DC the button's font instead of the DC's default font, so caption sizes
            // match the real button.
            dc.SetFont(button->GetFont());
            button->DrawItem(dc, wxRect(size), selected, disabled, false);
        }
        return bitmap.ConvertToImage();
    }

    // Bounding box of the caption's ink: pixels near the ink colour inside the frame.
    static wxRect InkBox(const wxImage& image, const wxColour& ink, int tolerance = 40)
    {
        // The minimums start past the image and the maximums at -1, so when no pixel matches, maxX
        // stays -1 and an empty rectangle comes back.
        int minX = image.GetWidth(), minY = image.GetHeight(), maxX = -1, maxY = -1;
        // The two-pixel border is skipped so frame lines near the ink colour are not counted as
        // caption.
        for (int y = 2; y < image.GetHeight() - 2; ++y)
            for (int x = 2; x < image.GetWidth() - 2; ++x)
                if (Near(Pixel(image, x, y), ink, tolerance)) {
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
        // The two-point wxRect includes both corners, so ink from x 10 to x 20 gives a width of
        // 11.
        return maxX < 0 ? wxRect() : wxRect(wxPoint(minX, minY), wxPoint(maxX, maxY));
    }

    wxDialog* dialog = nullptr;
    FooButton* button = nullptr;
};

TEST_F(ButtonFixture, RestingButtonHasThePushFrameAndTheWhiteToBluishGreyFace)
{
    const wxImage image = Draw(false, false);
    const int w = image.GetWidth(), h = image.GetHeight();
    // Light top-left corner, dark bottom-right corner, and the ordinary shadow one pixel in on the
    // right edge form the raised frame.
    EXPECT_TRUE(Near(Pixel(image, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    EXPECT_TRUE(Near(Pixel(image, w - 1, h - 1), wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    EXPECT_TRUE(Near(Pixel(image, w - 2, h / 2), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // The face: white at its top row, close to (200, 200, 216) at its bottom row.
    EXPECT_TRUE(Near(Pixel(image, 3, 1), FooButton::kGradientTop, 4));
    EXPECT_TRUE(Near(Pixel(image, 3, h - 3), FooButton::kGradientBottom, 6));
    // Vertical: every pixel of one row has the same colour away from the caption.
    EXPECT_EQ(Pixel(image, 3, h - 4), Pixel(image, w - 4, h - 4));

    // The four looks side by side, magnified, as an artifact: resting, hovered, held, disabled.
    wxImage sheet(4 * (w + 4), h, true);
    sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), h), 246, 245, 244);
    sheet.Paste(image, 0, 0);
    button->SetType(FooButton::TypeFlat);
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    // Feeding the enter event straight to the handler sets hover without a real pointer, so the
    // second look is the hovered one; the leave event clears it before the held and disabled looks
    // are drawn.
    button->GetEventHandler()->ProcessEvent(enter);
    sheet.Paste(Draw(false, false), w + 4, 0);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    button->GetEventHandler()->ProcessEvent(leave);
    sheet.Paste(Draw(true, false), 2 * (w + 4), 0);
    sheet.Paste(Draw(false, true), 3 * (w + 4), 0);
    // Nearest-neighbour scaling by 3 keeps single pixels sharp for inspection.
    sheet.Rescale(sheet.GetWidth() * 3, h * 3, wxIMAGE_QUALITY_NEAREST).SaveFile(ArtifactDir() + "/foobutton_states.png",
                                                                                wxBITMAP_TYPE_PNG);
}

TEST_F(ButtonFixture, HoverTurnsTheBottomColourToNeutralGrey)
{
    wxUIActionSimulator sim;
    dialog->Show();
    // The pointer must not move until the button is on screen, or no enter event would reach it.
    ASSERT_TRUE(WaitFor([&] { return button->IsShownOnScreen(); }));
    Pump(100);
    // (50, 14) is the centre of the 100×28 button.
    sim.MouseMove(button->ClientToScreen(wxPoint(50, 14)));
    ASSERT_TRUE(WaitFor([&] { return button->IsHover(); }));
    const wxImage hovered = Draw(false, false);
    EXPECT_TRUE(Near(Pixel(hovered, 3, hovered.GetHeight() - 3), FooButton::kGradientBottomHover, 6));
    SaveScreenshot(dialog, "foobutton_hover");

    // This point lies inside the 300×160 dialog but right of the button and of the static text.
    sim.MouseMove(dialog->ClientToScreen(wxPoint(250, 130)));
    ASSERT_TRUE(WaitFor([&] { return !button->IsHover(); }));
    const wxImage left = Draw(false, false);
    EXPECT_TRUE(Near(Pixel(left, 3, left.GetHeight() - 3), FooButton::kGradientBottom, 6));
}

TEST_F(ButtonFixture, HoldingTheButtonSinksTheFrameAndMovesTheCaptionByOnePixel)
{
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxImage normal = Draw(false, false);
    const wxImage pushed = Draw(true, false);
    // Holding swaps the frame so the dark colour is at the top-left, while the face still starts
    // white.
    EXPECT_TRUE(Near(Pixel(pushed, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    EXPECT_TRUE(Near(Pixel(pushed, 3, 1), FooButton::kGradientTop, 4));
    const wxRect a = InkBox(normal, ink), b = InkBox(pushed, ink);
    ASSERT_FALSE(a.IsEmpty());
    // The caption moves one pixel right and down but keeps its size.
    EXPECT_EQ(b.GetPosition(), a.GetPosition() + wxPoint(1, 1));
    EXPECT_EQ(b.GetSize(), a.GetSize());
}

TEST_F(ButtonFixture, ALongCaptionStaysInsideTheFaceOnOneLine)
{
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxImage image = Draw(false, false, "A caption far too wide for this button", wxSize(70, 24));
    const wxRect box = InkBox(image, ink);
    ASSERT_FALSE(box.IsEmpty());
    // The caption must stay within the 2-pixel frame on each side of the 70-pixel face.
    EXPECT_GE(box.GetLeft(), 2);
    EXPECT_LE(box.GetRight(), 70 - 3);
    // Less than two character heights tall means the caption was not wrapped onto a second line.
    EXPECT_LT(box.height, 2 * button->GetCharHeight());
}

TEST_F(ButtonFixture, ADisabledButtonEmbossesItsCaptionInGrey)
{
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxImage image = Draw(false, true);
    // A tolerance of 12 keeps the grey and the normal text colour apart, so a grey box with no
    // text-colour box shows the caption was drawn grey only.
    EXPECT_FALSE(InkBox(image, grey, 12).IsEmpty());
    EXPECT_TRUE(InkBox(image, ink, 12).IsEmpty());
}

TEST_F(ButtonFixture, AMouseClickSendsTheCommandOnceAndADisabledButtonNone)
{
    int clicks = 0;
    // Bound without an id, so any button event counts, and its id is checked.
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), wxID_OK);
        ++clicks;
    });
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return button->IsShownOnScreen(); }));
    Pump(100);
    wxUIActionSimulator sim;
    sim.MouseMove(button->ClientToScreen(wxPoint(50, 14)));
    Pump(50);
    sim.MouseDown();
    ASSERT_TRUE(WaitFor([&] { return button->IsPushed(); }));
    SaveScreenshot(dialog, "foobutton_pressed");
    sim.MouseUp();
    // Releasing inside sends one command and clears the pushed state.
    ASSERT_TRUE(WaitFor([&] { return clicks == 1; }));
    EXPECT_FALSE(button->IsPushed());

    // Pressed inside, released outside: no command.
    sim.MouseDown();
    ASSERT_TRUE(WaitFor([&] { return button->IsPushed(); }));
    sim.MouseMove(dialog->ClientToScreen(wxPoint(250, 130)));
    // Moving off while held clears the pushed state, so the release outside sends nothing.
    ASSERT_TRUE(WaitFor([&] { return !button->IsPushed(); }));
    sim.MouseUp();
    Pump(100);
    EXPECT_EQ(clicks, 1);

    button->Disable();
    button->Click();
    // Gives any queued command a chance to arrive before the count is checked.
    Pump(50);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, TogglesRadiosAndTypeChanges)
{
    button->SetType(FooButton::TypeToggle);
    // A toggle flips on every Click.
    button->Click();
    EXPECT_TRUE(button->GetChecked());
    button->Click();
    EXPECT_FALSE(button->GetChecked());

    button->SetType(FooButton::TypeRadio);
    button->Click();
    // A second Click on a radio leaves it checked.
    button->Click();
    EXPECT_TRUE(button->GetChecked());

    // Only the toggle types keep the checked state across a type change.
    button->SetType(FooButton::TypePush);
    // The push type drops the checked state and ignores later SetChecked calls.
    EXPECT_FALSE(button->GetChecked());
    button->SetChecked(true);
    EXPECT_FALSE(button->GetChecked());

    // An unknown type keeps the old one but clears the look flags.
    button->SetType(FooButton::TypeFlat);
    button->SetType(42);
    EXPECT_EQ(button->GetType(), FooButton::TypeFlat);
}

TEST(FooButtonGradient, SmoothAndBandedFillsRunTopToBottomFromStartToEnd)
{
    // The same expectations must hold for both fill modes, which are static state shared by every
    // button.
    for (bool banded : {false, true}) {
        FooButton::SetBandedGradients(banded);
        // 255 rows give one row per step from 255 down to 0, so row 128 should read about 127.
        wxBitmap bitmap(40, 255, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            FooButton::FillGradient(dc, wxRect(0, 0, 40, 255), wxColour(255, 255, 255), wxColour(0, 0, 0), true);
        }
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_GE(image.GetRed(20, 0), 250) << banded;
        EXPECT_LE(image.GetRed(20, 254), 5) << banded;
        EXPECT_NEAR(image.GetRed(20, 128), 127, 3) << banded;
        // The two edges of one row match, so the fill runs top to bottom only.
        EXPECT_EQ(image.GetRed(0, 100), image.GetRed(39, 100)) << banded;
    }
    // Restores smooth fills, because the mode is static and would carry into later tests.
    FooButton::SetBandedGradients(false);
}

} // namespace

namespace {

TEST_F(ButtonFixture, EveryTypeDrawsItsOwnLook)
{
    const wxSize size(110, 30);
    wxImage sheet(12 * (size.x + 4), 2 * (size.y + 4), true);
    sheet.SetRGB(wxRect(0, 0, sheet.GetWidth(), sheet.GetHeight()), 246, 245, 244);
    // Each type gets one column: the plain look on the top row and the gradient look below it.
    // Every type is set checked, so types that show a checked state draw it.
    for (int type = 0; type <= 11; ++type) {
        button->SetGradient(false);
        button->SetType(type);
        // Only type 3 gets the wrapped style, with a caption long enough to need two lines; the
        // gradient draw reuses "Type".
        button->SetTextStyle(type == 3 ? FooButton::TextWrapped : FooButton::TextCentred);
        button->SetChecked(true);
        const wxImage plain = Draw(false, false, type == 3 ? "Wrapped over two lines" : "Type", size);
        button->SetGradient(true);
        const wxImage gradient = Draw(false, false, "Type", size);
        sheet.Paste(plain, type * (size.x + 4), 0);
        sheet.Paste(gradient, type * (size.x + 4), size.y + 4);
        if (type == FooButton::TypeNoFrame) {
            // The corner pixel being the face colour in both looks shows this type draws no frame.
            EXPECT_TRUE(Near(Pixel(plain, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            EXPECT_TRUE(Near(Pixel(gradient, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        }
        if (type == FooButton::TypeHyperlink) {
            EXPECT_FALSE(InkBox(plain, FooButton::kHyperlinkColour, 10).IsEmpty());
        }
        if (type == FooButton::TypeToggle) {  // checked: drawn pushed
            EXPECT_TRUE(Near(Pixel(plain, 0, 0), wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
        }
    }
    sheet.SaveFile(ArtifactDir() + "/foobutton_types.png", wxBITMAP_TYPE_PNG);
}

} // namespace
