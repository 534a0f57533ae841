/*
 * Runs the depth selection dialog and the game status dialog modally and checks their texts, ids,
 * button styles and the result each way of ending gives. The depth combo holds items "1" to "11"
 * for levels -5 to 5 at index level + 5, so level 1 shows "7" at index 6. A typed or empty text
 * keeps the old level, brought into that range. Endings are driven three ways: by real clicks
 * through ClickButton, by keys through HandleDialogKey with events from Key, and by calling the OK
 * handler directly. The status dialog shows m_strText and ends with OK on Return, and with cancel
 * on Escape or Close.
 */
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "DialogTestSupport.h"
#include "GuiTest.h"
#include "shell/dialogs/CDepthSelectDlg.h"
#include "shell/dialogs/CGameStatusDlg.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

namespace {

// Builds a char-hook event carrying only a key code, in the form passed to HandleDialogKey.
// Modifiers are left at their defaults.
wxKeyEvent Key(int code)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    return event;
}

// Clicks the centre of the button with the real mouse: it moves the pointer, pumps events, then
// presses and releases. The caller then waits for the modal loop to end.
void ClickButton(FooButton* button)
{
    wxUIActionSimulator sim;
    sim.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
    Pump(30);
    sim.MouseClick();
}

// True only when a direct child is a static text with exactly this label.
bool HasText(wxWindow* parent, const wxString& text)
{
    for (wxWindow* child : parent->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == text)
            return true;
    return false;
}

TEST(DepthDialog, TheMenuLevelsShowAsSixSevenEightAndSelectGivesThemBack)
{
    // Each level must come up preselected at index level + 5, for example level 2 at index 7,
    // which shows "8". Select without changes must return wxID_OK and leave the level as it was.
    for (auto [level, text] : {std::pair{0, "6"}, {1, "7"}, {2, "8"}}) {
        CDepthSelectDlg dlg;
        dlg.m_nLevel = level;
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(dlg.m_comboDepth->GetValue(), text);
            EXPECT_EQ(dlg.m_comboDepth->GetSelection(), level + 5);
            if (level == 1)
                SaveScreenshot(&dlg, "depth_dialog");
            ClickButton(dlg.m_btnSelect);
            // The click ends the dialog from inside the event loop, so the callback waits until it
            // is no longer modal before returning.
            WaitFor([&] { return !dlg.IsModal(); });
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dlg.m_nLevel, level);
    }
}

TEST(DepthDialog, TextsItemsAndButtons)
{
    CDepthSelectDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Depth dialog");
        EXPECT_TRUE(HasText(&dlg, "Select depth:"));
        EXPECT_TRUE(HasText(&dlg, "(It is not recommended more than 8)"));
        // Eleven items, "1" to "11", one for each level from -5 to 5.
        ASSERT_EQ(dlg.m_comboDepth->GetCount(), 11u);
        for (unsigned i = 0; i < 11; ++i)
            EXPECT_EQ(dlg.m_comboDepth->GetString(i), wxString::Format("%u", i + 1));
        EXPECT_EQ(dlg.m_comboDepth->GetId(), CDepthSelectDlg::IDC_DEPTH);
        for (FooButton* button : {dlg.m_btnSelect, dlg.m_btnCancel}) {
            EXPECT_TRUE(button->GetGradient());
            EXPECT_EQ(button->GetType(), FooButton::TypeFlat);
        }
        EXPECT_EQ(dlg.m_btnSelect->GetLabel(), "Select");
        EXPECT_EQ(dlg.m_btnCancel->GetLabel(), "Cancel");
        EXPECT_EQ(dlg.m_btnCancel->GetId(), wxID_CANCEL);
        // Nothing overlaps the combo box.
        EXPECT_LT(dlg.m_comboDepth->GetRect().GetBottom(), dlg.m_btnSelect->GetPosition().y);
    });
}

TEST(DepthDialog, TheEndsOfTheListGiveMinusFiveAndFive)
{
    // Worked cases: index 0 gives -5, index 10 gives 5 and index 7 gives 2, which is the index
    // minus 5 whatever the old level was. Return accepts the dialog with wxID_OK.
    for (auto [index, level] : {std::pair{0, -5}, {10, 5}, {7, 2}}) {
        CDepthSelectDlg dlg;
        dlg.m_nLevel = 0;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               dlg.m_comboDepth->SetSelection(index);
                               HandleDialogKey(&dlg, Key(WXK_RETURN));
                           }),
                  wxID_OK);
        EXPECT_EQ(dlg.m_nLevel, level) << index;
    }
}

TEST(DepthDialog, CancelAndEscapeEndWithoutSelecting)
{
    CDepthSelectDlg dlg;
    dlg.m_nLevel = 1;
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           dlg.m_comboDepth->SetSelection(0);
                           ClickButton(dlg.m_btnCancel);
                           WaitFor([&] { return !dlg.IsModal(); });
                       }),
              wxID_CANCEL);
    // The same dialog object is run again, this time ended by Escape.
    EXPECT_EQ(RunModal(dlg, [&] { HandleDialogKey(&dlg, Key(WXK_ESCAPE)); }), wxID_CANCEL);
}

TEST(DepthDialog, ATypedOrEmptyChoiceKeepsTheOldLevelWithinRange)
{
    struct Case
    {
        int oldLevel;
        const char* typed;
        int expected;
    };
    // Old level 2 with empty text stays 2, and -3 with "42", which is not an item, stays -3. Old
    // level 1 with "7" stays 1. Old 9 becomes 5 and old -8 becomes -5, each clamped into range.
    for (const Case c : {Case{2, "", 2}, Case{-3, "42", -3}, Case{1, "7", 1}, Case{9, "", 5}, Case{-8, "x", -5}}) {
        CDepthSelectDlg dlg;
        dlg.m_nLevel = c.oldLevel;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               // An old level outside -5 to 5 has no item, so the combo starts
                               // with nothing selected.
                               if (c.oldLevel < -5 || c.oldLevel > 5) {
                                   EXPECT_EQ(dlg.m_comboDepth->GetSelection(), wxNOT_FOUND);
                               }
                               dlg.m_comboDepth->SetValue(c.typed);
                               wxCommandEvent select(wxEVT_BUTTON, wxID_OK);
                               // The OK handler is called directly, with the typed text left in
                               // the combo as set.
                               dlg.OnBnClickedOk(select);
                           }),
                  wxID_OK);
        EXPECT_EQ(dlg.m_nLevel, c.expected) << c.oldLevel << " '" << c.typed << "'";
    }
}

TEST(GameStatus, ShowsTheResultTextUnderThePicture)
{
    ProgramFolder folder;
    folder.AddAllPictures();
    // Each of the four result texts must appear unchanged as the label of m_stcText, and the
    // dialog must carry an icon.
    for (const char* text : {"You won!", "You have lost!", "White won!", "Black won!"}) {
        CGameStatusDlg dlg;
        EXPECT_TRUE(dlg.m_strText.empty());
        dlg.m_strText = text;
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(dlg.GetTitle(), "Checkers Game Status");
            ASSERT_NE(dlg.m_stcText, nullptr);
            EXPECT_EQ(dlg.m_stcText->GetId(), CGameStatusDlg::IDC_RESULT_TEXT);
            EXPECT_EQ(dlg.m_stcText->GetLabel(), text);
            EXPECT_TRUE(dlg.GetIcon().IsOk());
            if (std::string(text) == "You have lost!")
                SaveScreenshot(&dlg, "game_status");
            // Return ends the dialog with wxID_OK.
            HandleDialogKey(&dlg, Key(WXK_RETURN));
        });
        EXPECT_EQ(result, wxID_OK);
    }
}

TEST(GameStatus, EscapeAndTheCloseBoxEndItAndAMissingPictureIsNoMatter)
{
    // The program folder is empty, so the dialog runs without its picture.
    ProgramFolder emptyFolder;
    CGameStatusDlg dlg;
    dlg.m_strText = "You won!";
    EXPECT_EQ(RunModal(dlg, [&] { HandleDialogKey(&dlg, Key(WXK_ESCAPE)); }), wxID_CANCEL);
    // Close, as the close box does, gives wxID_CANCEL too.
    EXPECT_EQ(RunModal(dlg, [&] { dlg.Close(); }), wxID_CANCEL);
}

} // namespace
