#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/path/ProgramPath.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

namespace {

wxKeyEvent Key(int code, int modifiers = 0)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    return event;
}

struct KeysFixture : testing::Test
{
    void SetUp() override
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "Keys", wxPoint(100, 100), wxSize(300, 140));
        select = new FooButton(dialog, wxID_OK, "Select", wxPoint(20, 60), wxSize(90, 28));
        cancel = new FooButton(dialog, wxID_CANCEL, "Cancel", wxPoint(130, 60), wxSize(90, 28));
        select->SetDefault();
        InstallDialogKeys(dialog);
        old = SetShellOpenHandler([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
    }
    void TearDown() override
    {
        SetShellOpenHandler(old);
        dialog->Destroy();
    }

    wxDialog* dialog = nullptr;
    FooButton* select = nullptr;
    FooButton* cancel = nullptr;
    std::vector<std::string> opened;
    ShellOpenHandler old;
};

TEST_F(KeysFixture, F1OpensTheDialogHelpFileOfTheProgramFolder)
{
    EXPECT_TRUE(HandleDialogKey(dialog, Key(WXK_F1)));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (kcpath::ProgramDirectory() / "Sorvaki.chm").string());
    // With Shift or Ctrl held F1 is not the dialog's.
    EXPECT_FALSE(HandleDialogKey(dialog, Key(WXK_F1, wxMOD_SHIFT)));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(KeysFixture, EnterPressesTheDefaultOrTheFocusedButtonAndEscapeCancels)
{
    int result = RunModal(*dialog, [&] { HandleDialogKey(dialog, Key(WXK_RETURN)); });
    EXPECT_EQ(result, wxID_OK);

    result = RunModal(*dialog, [&] {
        cancel->SetFocus();
        WaitFor([&] { return wxWindow::FindFocus() == cancel; }, 1000);
        HandleDialogKey(dialog, Key(WXK_RETURN));
    });
    EXPECT_EQ(result, wxID_CANCEL);

    result = RunModal(*dialog, [&] { HandleDialogKey(dialog, Key(WXK_ESCAPE)); });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(KeysFixture, ADisabledDefaultButtonIsNotPressedByEnter)
{
    int clicks = 0;
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; }, wxID_OK);
    select->Disable();
    HandleDialogKey(dialog, Key(WXK_RETURN));
    EXPECT_EQ(clicks, 0);
}

TEST(DialogKeysWithoutButtons, EnterAndEscapeEndADialogThatHasNoButtons)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Plain", wxPoint(100, 100), wxSize(200, 100));
    InstallDialogKeys(dialog);
    EXPECT_EQ(RunModal(*dialog, [&] { HandleDialogKey(dialog, Key(WXK_RETURN)); }), wxID_OK);
    EXPECT_EQ(RunModal(*dialog, [&] { HandleDialogKey(dialog, Key(WXK_ESCAPE)); }), wxID_CANCEL);
    // Enter in a multi-line text box is the text box's.
    auto* text = new wxTextCtrl(dialog, wxID_ANY, "", wxPoint(5, 5), wxSize(150, 60), wxTE_MULTILINE);
    EXPECT_EQ(RunModal(*dialog, [&] {
                  text->SetFocus();
                  WaitFor([&] { return wxWindow::FindFocus() == text; }, 1000);
                  EXPECT_FALSE(HandleDialogKey(dialog, Key(WXK_RETURN)));
              }),
              kNotEnded);
    dialog->Destroy();
}

} // namespace
