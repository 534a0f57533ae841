// Help from the main window, through the real road: xdg-open and the help viewer are
// recording programs on PATH.
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "RecordingPrograms.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

namespace {

class HelpTest : public AppTest
{
protected:
    // A command as the menu bar delivers it to the frame.
    void MenuCommand(int commandId)
    {
        wxCommandEvent event(wxEVT_MENU, ToWxId(commandId));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs->m_shown)
            if (shown.kind == "message")
                texts.push_back(shown.text);
        return texts;
    }

    // Runs the event loop until a program was started or a message shown, and the opening ended.
    bool WaitForOutcome(const RecordingPrograms& programs)
    {
        const bool seen = WaitFor(
            [&] { return !Messages().empty() || programs.Started("xdg-open") || programs.Started("xchm"); }, 10000);
        return RecordingPrograms::WaitForOpenings() && seen;
    }

    std::string HelpFile(const char* name) const { return (m_folder.Path() / name).string(); }
};

TEST_F(HelpTest, HelpIndexOpensWithTheDesktopElseTheViewerElseAMessageNamesTheFile)
{
    const std::string help = HelpFile("KreloCheckers.chm");
    // A program's exit status, or how it is missing or cannot be run.
    constexpr int kAbsent = RecordingPrograms::kAbsent;
    constexpr int kNoInterpreter = RecordingPrograms::kNoInterpreter;
    constexpr int kNotExecutable = RecordingPrograms::kNotExecutable;
    const struct {
        int opener;  // xdg-open
        int viewer;  // xchm
        const char* opens;  // the program that gets the file, or none
    } cases[] = {
        {0, 0, "xdg-open"},
        {kAbsent, 0, "xchm"},
        {3, 0, "xchm"},  // xdg-open finds no application for the file
        {kNoInterpreter, 0, "xchm"},
        {kAbsent, kAbsent, nullptr},
        {3, kAbsent, nullptr},
        // A viewer that fails or cannot be run has not opened the file.
        {3, 1, nullptr},
        {kAbsent, kNoInterpreter, nullptr},
        {3, kNotExecutable, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("xdg-open " + std::to_string(c.opener) + ", xchm " + std::to_string(c.viewer));
        RecordingPrograms programs;
        m_dialogs->m_shown.clear();
        programs.AddBehaving("xdg-open", c.opener);
        programs.AddBehaving("xchm", c.viewer);
        MenuCommand(ID_HELP_INDEXPAGE);
        ASSERT_TRUE(WaitForOutcome(programs));
        if (c.opener >= 0) {
            EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{help});
        }
        if (c.viewer >= 0 && c.opener != 0) {
            EXPECT_EQ(programs.Arguments("xchm"), std::vector<std::string>{help});
        }
        if (c.opens) {
            if (std::string(c.opens) == "xchm") {
                EXPECT_TRUE(programs.WaitForStart("xchm"));
            }
            EXPECT_EQ(programs.Arguments(c.opens), std::vector<std::string>{help});
            EXPECT_TRUE(Messages().empty());
        } else {
            // The message names the file, and the viewer when it was there and failed.
            const bool tried = c.viewer >= 0 || c.viewer == kNoInterpreter;
            const std::string expected =
                "Cannot open the help file \"" + help + "\": " +
                (tried ? "the help viewers tried (xchm) could not open it. "
                         "Please open the file in a help viewer by hand."
                       : "no help viewer was found.");
            const std::vector<std::string> texts = Messages();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], expected);
            EXPECT_EQ(m_dialogs->m_shown[0].caption, "Krelo Checkers");
            EXPECT_EQ(m_dialogs->m_shown[0].parent, Frame());
        }
        EXPECT_EQ(programs.Started("xchm"), c.viewer >= 0 && c.opener != 0);
    }
}

TEST_F(HelpTest, F1InTheMainWindowOpensTheProgramsHelpAndHelpFromADialogTheDialogsHelp)
{
    ASSERT_TRUE(WaitForSplashGone());
    {
        RecordingPrograms programs;
        programs.Add("xdg-open");
        // Keys go to the window under the pointer.
        wxUIActionSimulator keys;
        keys.MouseMove(View()->ClientToScreen(wxPoint(10, 10)));
        Pump(50);
        keys.Char(WXK_F1);
        ASSERT_TRUE(WaitForOutcome(programs));
        EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{HelpFile("KreloCheckers.chm")});
    }
    {
        RecordingPrograms programs;
        programs.Add("xchm");
        MenuCommand(ID_HELP);
        ASSERT_TRUE(WaitForOutcome(programs));
        EXPECT_TRUE(programs.WaitForStart("xchm"));
        EXPECT_EQ(programs.Arguments("xchm"), std::vector<std::string>{HelpFile("Sorvaki.chm")});
    }
    EXPECT_TRUE(m_dialogs->m_shown.empty());
}

} // namespace
