/*
 * Tests the link control on a real dialog. Each test clicks the link and then checks which
 * recorded programs were started with which arguments, which colour the link turns, which pixels
 * it draws and which message boxes it would show. Every test gets a fresh dialog, a
 * RecordingPrograms that replaces PATH, and a MessageBoxRecorder that answers message boxes with
 * OK. Clicks mostly call the control's mouse handler directly, and one test moves and clicks the
 * real pointer. After each click, the test waits until the program's pending shell openings have
 * ended, so the checks see their outcome.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "MessageBoxRecorder.h"
#include "RecordingPrograms.h"
#include "platform/desktop/ShellOpen.h"
#include "shell/widgets/CStaticLink.h"

namespace {

// Members are built before SetUp, so PATH is replaced and the hook is registered before any link
// exists. They are destroyed after TearDown, in reverse order.
struct LinkFixture : testing::Test
{
    void SetUp() override
    {
        // The dialog has no parent; TearDown destroys it, and the controls created on it go with
        // it.
        dialog = new wxDialog(nullptr, wxID_ANY, "Links", wxPoint(100, 100), wxSize(320, 120));
        new wxStaticText(dialog, wxID_ANY, "Links:", wxPoint(20, 70));
    }
    void TearDown() override { dialog->Destroy(); }

    CStaticLink* MakeLink(const wxString& text, const wxString& target)
    {
        // Each link is a child of the dialog, so any link a test does not destroy goes in
        // TearDown.
        auto* link = new CStaticLink(dialog, 6784, text, wxPoint(20, 20));
        // The target is set directly on the public member.
        link->m_link = target;
        return link;
    }

    // A click, and the opening it starts run to its end.
    static void Click(CStaticLink* link)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        // Calls the handler directly, with no pointer position, so the dialog need not be shown.
        link->OnLButtonDown(down);
        // Waiting inside Click makes a hung opening fail the test that clicked, not a later one.
        EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
    }

    // Pixels of the drawn link in the given colour.
    static int CountInk(CStaticLink* link, const wxColour& colour)
    {
        const wxSize size = link->GetBestSize();
        // Draws into an off-screen 24-bit bitmap over white and counts exact colour matches; more
        // than 20 in the tests means the text was drawn in that colour.
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            link->DrawLink(dc, wxRect(size));
        }
        const wxImage image = bitmap.ConvertToImage();
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                         image.GetBlue(x, y) == colour.Blue();
        return count;
    }

    wxDialog* dialog = nullptr;
    RecordingPrograms programs;
    MessageBoxRecorder messages;
};

TEST_F(LinkFixture, ASuccessfulClickOpensTheTargetAndTurnsTheLinkPurpleForGood)
{
    programs.Add("xdg-open");
    programs.Add("x-www-browser");
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    EXPECT_EQ(link->m_color, CStaticLink::kUnvisited);
    EXPECT_GT(CountInk(link, CStaticLink::kUnvisited), 20);

    Click(link);
    EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{"http://krelo.example.org/"});
    // xdg-open ended with 0, so no browser is tried.
    EXPECT_FALSE(programs.Started("x-www-browser"));
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    EXPECT_GT(CountInk(link, CStaticLink::kVisited), 20);
    // No pixel keeps the old colour, so the whole text was redrawn.
    EXPECT_EQ(CountInk(link, CStaticLink::kUnvisited), 0);

    // A second click on a visited link keeps it visited and shows no message.
    Click(link);
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    EXPECT_TRUE(messages.texts.empty());
}

// How a program put on PATH behaves: its exit status, or one of these.
constexpr int kAbsent = RecordingPrograms::kAbsent;
constexpr int kNoInterpreter = RecordingPrograms::kNoInterpreter;
constexpr int kNotExecutable = RecordingPrograms::kNotExecutable;

TEST_F(LinkFixture, ABrowserOpensWhatTheDesktopCannotElseAMessageSaysSo)
{
    // Browsers are listed in the order the link tries them, and opens names the one that should
    // succeed.
    const struct {
        int opener;  // xdg-open's behaviour
        std::vector<std::pair<const char*, int>> browsers;
        const char* opens;  // the program that opened the address, or none
    } cases[] = {
        {3, {{"x-www-browser", 0}}, "x-www-browser"},  // xdg-open finds nothing to open it with
        {kAbsent, {{"firefox", 0}}, "firefox"},
        {kAbsent, {{"chromium", 0}}, "chromium"},
        {kAbsent, {}, nullptr},
        {4, {}, nullptr},
        // Browsers that fail or cannot be run do not open it: the next one is tried.
        {3, {{"sensible-browser", 1}}, nullptr},
        {3, {{"x-www-browser", 1}, {"sensible-browser", 1}, {"firefox", 0}}, "firefox"},
        {kAbsent, {{"x-www-browser", kNoInterpreter}, {"chromium", 0}}, "chromium"},
        {kAbsent, {{"x-www-browser", kNotExecutable}, {"sensible-browser", 0}}, "sensible-browser"},
        {3, {{"x-www-browser", kNoInterpreter}, {"firefox", kNotExecutable}}, nullptr},
        {kAbsent, {{"x-www-browser", 2}, {"chromium", 1}}, nullptr},
        {kNoInterpreter, {{"firefox", 0}}, "firefox"},
        {kNoInterpreter, {}, nullptr},
    };
    for (const auto& c : cases) {
        std::string trace = "xdg-open " + std::to_string(c.opener);
        for (const auto& [name, behaviour] : c.browsers)
            trace += std::string(", ") + name + " " + std::to_string(behaviour);
        SCOPED_TRACE(trace);
        // A RecordingPrograms per case replaces PATH again while the fixture's one lives, so only
        // this case's programs are found. Its destructor puts the fixture's PATH back.
        RecordingPrograms only;
        // The fixture's recorder is shared by all cases, so each case starts with no texts.
        messages.texts.clear();
        only.AddBehaving("xdg-open", c.opener);
        for (const auto& [name, behaviour] : c.browsers)
            only.AddBehaving(name, behaviour);
        CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
        Click(link);
        // Every browser that could run was started with the address, up to the one that opened it.
        bool passed = false;
        for (const auto& [name, behaviour] : c.browsers) {
            // Scripts that are absent, lack their interpreter or lack execute permission never run
            // their record line, so they never count as started. passed turns true after the
            // browser that opened the address, and the browsers listed after it must not have
            // started. For example, in {x-www-browser 1, sensible-browser 1, firefox 0} all three
            // start.
            const bool runs = behaviour >= 0 && !passed;
            EXPECT_EQ(only.Started(name), runs) << name;
            if (runs) {
                EXPECT_EQ(only.Arguments(name), std::vector<std::string>{"http://krelo.example.org/"}) << name;
            }
            passed = passed || (c.opens && std::string(name) == c.opens);
        }
        EXPECT_EQ(link->m_color, c.opens ? CStaticLink::kVisited : CStaticLink::kUnvisited);
        if (c.opens) {
            EXPECT_TRUE(messages.texts.empty());
        } else {
            // The message names the address, and the browsers that were there and failed.
            std::string tried;
            for (const auto& [name, behaviour] : c.browsers)
                if (behaviour >= 0 || behaviour == kNoInterpreter)
                    tried += (tried.empty() ? "" : ", ") + std::string(name);
            const std::string expected =
                tried.empty() ? "Cannot open \"http://krelo.example.org/\": no web browser was found."
                              : "Cannot open \"http://krelo.example.org/\": the web browsers tried (" + tried +
                                    ") could not open it. Please open the address in a web browser by hand.";
            // ASSERT leaves the test here, so texts[0] is read only when exactly one message
            // exists.
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], expected);
        }
        // Each case makes a new link at the same place, so the old one is destroyed.
        link->Destroy();
    }
}

// A failed opening leaves nothing behind: once a browser is there, the next click opens.
TEST_F(LinkFixture, AfterAFailedOpeningTheNextClickTriesAgain)
{
    RecordingPrograms only;
    messages.texts.clear();
    // xdg-open ends with 3 and the only browser ends with 1, so the first click fails and shows
    // one message.
    only.Add("xdg-open", 3);
    only.Add("sensible-browser", 1);
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    Click(link);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(link->m_color, CStaticLink::kUnvisited);
    // The failure leaves no opening pending.
    EXPECT_EQ(PendingShellOpens(), 0);

    // Written into the folder that is still on PATH, before the second click.
    only.Add("firefox");
    Click(link);
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    EXPECT_EQ(only.Arguments("firefox"), std::vector<std::string>{"http://krelo.example.org/"});
    // Still one message: the second click adds none.
    EXPECT_EQ(messages.texts.size(), 1u);
    link->Destroy();
}

TEST_F(LinkFixture, AnOpenerThatKeepsRunningCountsAsOpenedAndNothingMoreIsStarted)
{
    // Without a desktop of its own, xdg-open runs the browser in its foreground.
    programs.AddHolding("xdg-open");
    programs.Add("x-www-browser");
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    link->OnLButtonDown(down);
    // The link turns visited while xdg-open is still held. The 10 s limit applies because the
    // script runs until Release.
    EXPECT_TRUE(WaitFor([&] { return link->m_color == CStaticLink::kVisited; }, 10000));
    EXPECT_GT(PendingShellOpens(), 0) << "xdg-open should still run";

    // Lets the held script exit, so WaitForOpenings can finish.
    programs.Release();
    EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
    EXPECT_FALSE(programs.Started("x-www-browser"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LinkFixture, ABrowserThatKeepsRunningCountsAsOpenedAndNothingMoreIsStarted)
{
    programs.Add("xdg-open", 3);
    // Ends with 1, but only after Release; while it is held, the link already counts as opened.
    programs.AddHolding("x-www-browser", 1);
    programs.Add("firefox");
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    link->OnLButtonDown(down);
    EXPECT_TRUE(WaitFor([&] { return link->m_color == CStaticLink::kVisited; }, 10000));
    EXPECT_TRUE(programs.Started("x-www-browser"));

    // The browser ends with an error once the moment has passed: it had opened the address.
    programs.Release();
    EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
    // firefox is not tried, even though the held browser ended with an error.
    EXPECT_FALSE(programs.Started("firefox"));
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LinkFixture, TheUnderlineRunsUnderTheWholeText)
{
    // With an empty target, only drawing is checked here.
    CStaticLink* link = MakeLink("support@krelo.example.org", "");
    const wxSize size = link->GetBestSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        link->DrawLink(dc, wxRect(size));
    }
    const wxImage image = bitmap.ConvertToImage();
    // Saved four times enlarged, with nearest-neighbour scaling, for inspection; the test does not
    // read the file back.
    image.Scale(size.x * 4, size.y * 4, wxIMAGE_QUALITY_NEAREST).SaveFile(ArtifactDir() + "/staticlink_drawn.png",
                                                                          wxBITMAP_TYPE_PNG);
    // Some row near the bottom is blue across nearly the whole width.
    int longest = 0;
    // Only the lower half is scanned. A pixel counts when blue exceeds 180 and is more than 60
    // above red, and run counts every such pixel in the row, not only adjacent ones.
    for (int y = size.y / 2; y < size.y; ++y) {
        int run = 0;
        for (int x = 0; x < size.x; ++x)
            run += image.GetBlue(x, y) > 180 && image.GetBlue(x, y) - image.GetRed(x, y) > 60;
        longest = std::max(longest, run);
    }
    // More than 90% of the width: a 200-pixel-wide link needs over 180 counted pixels in one row.
    EXPECT_GT(longest, size.x * 9 / 10);
}

TEST_F(LinkFixture, WithoutATargetTheTextIsOpenedAndWithNeitherNothing)
{
    programs.Add("xdg-open");
    // With an empty target, the link's text is the address handed to xdg-open.
    CStaticLink* byText = MakeLink("http://text.example.org/", "");
    Click(byText);
    EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{"http://text.example.org/"});

    // Rewrites xdg-open to end with 3. The .args file keeps the first call's record, so an
    // unchanged record below shows it was not started again.
    programs.Add("xdg-open", 3);
    CStaticLink* empty = MakeLink("", "");
    Click(empty);
    EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{"http://text.example.org/"});
    EXPECT_EQ(empty->m_color, CStaticLink::kUnvisited);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(LinkFixture, ARealMouseClickOnTheLinkOpensIt)
{
    programs.Add("xdg-open");
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    // The simulated pointer needs the link on screen.
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return link->IsShownOnScreen(); }));
    Pump(100);
    wxUIActionSimulator sim;
    // A point five pixels inside the link's left edge, halfway down.
    sim.MouseMove(link->ClientToScreen(wxPoint(5, link->GetSize().y / 2)));
    Pump(50);
    sim.MouseClick();
    // The real click passes through the X server and the event loop before the handler runs, so
    // the test waits for the start first.
    ASSERT_TRUE(programs.WaitForStart("xdg-open"));
    EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    // Keeps an image of the visited link among the test artifacts.
    SaveScreenshot(dialog, "staticlink_visited");
}

} // namespace
