/*
 * Checks the dialog keys that InstallDialogKeys adds and HandleDialogKey applies. F1 opens the
 * help file beside the program with xdg-open, else with xchm, else shows a message naming the
 * file. Enter presses the default or the focused button, Escape cancels, and Enter in a multi-line
 * text box is left alone. KeysFixture builds a dialog with two FooButtons, Select as the default.
 * Most tests pass hand-made wxEVT_CHAR_HOOK events to HandleDialogKey inside RunModal and compare
 * the end code it returns; the F1 test sends a real key and reads RecordingPrograms and
 * MessageBoxRecorder.
 */
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "MessageBoxRecorder.h"
#include "RecordingPrograms.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/path/ProgramPath.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

namespace {

// Only the Control and Shift bits of modifiers are read, so any other modifier bit is dropped.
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
        // Without a default button, Enter with no button focused would have no button to press,
        // and the first RunModal case would not end with wxID_OK.
        select->SetDefault();
        InstallDialogKeys(dialog);
    }
    // Top-level wx windows are ended with Destroy, which deletes the child buttons too.
    void TearDown() override { dialog->Destroy(); }

    wxDialog* dialog = nullptr;
    FooButton* select = nullptr;
    FooButton* cancel = nullptr;
};

TEST_F(KeysFixture, F1OpensTheDialogHelpFileWithTheDesktopElseTheViewerElseSaysSo)
{
    const std::string help = (kcpath::ProgramDirectory() / "Sorvaki.chm").string();
    // The rows follow the fallback order: the desktop opener wins when both programs exist, the
    // viewer is used only without it, and the message appears only when neither exists.
    const struct {
        bool opener, viewer;
        const char* started;  // the program that gets the file, or none
    } cases[] = {
        {true, true, "xdg-open"},
        {false, true, "xchm"},
        {false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("xdg-open ") + (c.opener ? "present" : "absent") + ", xchm " +
                     (c.viewer ? "present" : "absent"));
        // Built anew in each pass, so programs added or starts recorded in one case do not leak
        // into the next.
        RecordingPrograms programs;
        MessageBoxRecorder messages;
        if (c.opener)
            programs.Add("xdg-open");
        if (c.viewer)
            programs.Add("xchm");
        // A real F1 in the shown dialog (keys go to the window under the pointer).
        RunModal(*dialog, [&] {
            wxUIActionSimulator keys;
            keys.MouseMove(dialog->ClientToScreen(wxPoint(10, 10)));
            // Lets the pointer move be processed before the key is sent.
            Pump(50);
            keys.Char(WXK_F1);
            // One wait covers all three cases, since it ends on whichever outcome comes first: a
            // message or either program starting.
            WaitFor([&] { return !messages.texts.empty() || programs.Started("xdg-open") || programs.Started("xchm"); });
            EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
        });
        if (c.started) {
            // The chosen program must get exactly one argument, the full help path.
            EXPECT_EQ(programs.Arguments(c.started), std::vector<std::string>{help});
            EXPECT_TRUE(messages.texts.empty());
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_NE(messages.texts[0].find("\"" + help + "\""), std::string::npos) << messages.texts[0];
            EXPECT_NE(messages.texts[0].find("no help viewer was found"), std::string::npos) << messages.texts[0];
        }
        // With both programs present this also proves the viewer was not started as well as the
        // opener.
        EXPECT_EQ(programs.Started("xchm"), c.started && std::string(c.started) == "xchm");
    }

    // With Shift or Ctrl held F1 is not the dialog's.
    RecordingPrograms programs;
    // An opener is present, so a program that did not start shows the modified key was declined
    // rather than that nothing could open the file.
    programs.Add("xdg-open");
    EXPECT_FALSE(HandleDialogKey(dialog, Key(WXK_F1, wxMOD_SHIFT)));
    EXPECT_FALSE(HandleDialogKey(dialog, Key(WXK_F1, wxMOD_CONTROL)));
    // Also shows that no open was queued to run later.
    EXPECT_EQ(PendingShellOpens(), 0);
    EXPECT_FALSE(programs.Started("xdg-open"));
}

TEST_F(KeysFixture, EnterPressesTheDefaultOrTheFocusedButtonAndEscapeCancels)
{
    int result = RunModal(*dialog, [&] { HandleDialogKey(dialog, Key(WXK_RETURN)); });
    EXPECT_EQ(result, wxID_OK);

    result = RunModal(*dialog, [&] {
        cancel->SetFocus();
        // SetFocus may take effect only after events are processed, so the test waits before
        // pressing Enter; the focused Cancel then wins over the default Select.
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
    // Called without a modal loop, so the bound counter is the only way a press could show up.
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
    // HandleDialogKey returns false and the dialog does not end, so RunModal reports kNotEnded.
    EXPECT_EQ(RunModal(*dialog, [&] {
                  text->SetFocus();
                  WaitFor([&] { return wxWindow::FindFocus() == text; }, 1000);
                  EXPECT_FALSE(HandleDialogKey(dialog, Key(WXK_RETURN)));
              }),
              kNotEnded);
    // This dialog belongs to the test, not to a fixture, so it is destroyed here.
    dialog->Destroy();
}

} // namespace
