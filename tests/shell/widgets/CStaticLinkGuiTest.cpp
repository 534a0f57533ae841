#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "platform/desktop/ShellOpen.h"
#include "shell/widgets/CStaticLink.h"

namespace {

// Records what would be opened; answers with `accept`.
struct OpenRecorder
{
    explicit OpenRecorder(bool accept = true)
    {
        old = SetShellOpenHandler([this, accept](const std::string& target) {
            opened.push_back(target);
            return accept;
        });
    }
    ~OpenRecorder() { SetShellOpenHandler(old); }
    std::vector<std::string> opened;
    ShellOpenHandler old;
};

struct LinkFixture : testing::Test
{
    void SetUp() override
    {
        dialog = new wxDialog(nullptr, wxID_ANY, "Links", wxPoint(100, 100), wxSize(320, 120));
        new wxStaticText(dialog, wxID_ANY, "Links:", wxPoint(20, 70));
    }
    void TearDown() override { dialog->Destroy(); }

    CStaticLink* MakeLink(const wxString& text, const wxString& target)
    {
        auto* link = new CStaticLink(dialog, 6784, text, wxPoint(20, 20));
        link->m_link = target;
        return link;
    }

    static void Click(CStaticLink* link)
    {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        link->OnLButtonDown(down);
    }

    // Pixels of the drawn link in the given colour.
    static int CountInk(CStaticLink* link, const wxColour& colour)
    {
        const wxSize size = link->GetBestSize();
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
};

TEST_F(LinkFixture, ASuccessfulClickOpensTheTargetAndTurnsTheLinkPurpleForGood)
{
    OpenRecorder recorder;
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    EXPECT_EQ(link->m_color, CStaticLink::kUnvisited);
    EXPECT_GT(CountInk(link, CStaticLink::kUnvisited), 20);

    Click(link);
    ASSERT_EQ(recorder.opened, std::vector<std::string>{"http://krelo.example.org/"});
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    EXPECT_GT(CountInk(link, CStaticLink::kVisited), 20);
    EXPECT_EQ(CountInk(link, CStaticLink::kUnvisited), 0);

    Click(link);
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
}

TEST_F(LinkFixture, TheUnderlineRunsUnderTheWholeText)
{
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
    image.Scale(size.x * 4, size.y * 4, wxIMAGE_QUALITY_NEAREST).SaveFile(ArtifactDir() + "/staticlink_drawn.png",
                                                                          wxBITMAP_TYPE_PNG);
    // Some row near the bottom is blue across nearly the whole width.
    int longest = 0;
    for (int y = size.y / 2; y < size.y; ++y) {
        int run = 0;
        for (int x = 0; x < size.x; ++x)
            run += image.GetBlue(x, y) > 180 && image.GetBlue(x, y) - image.GetRed(x, y) > 60;
        longest = std::max(longest, run);
    }
    EXPECT_GT(longest, size.x * 9 / 10);
}

TEST_F(LinkFixture, ARefusedOpenLeavesTheColour)
{
    OpenRecorder recorder(false);
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    Click(link);
    EXPECT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(link->m_color, CStaticLink::kUnvisited);
}

TEST_F(LinkFixture, WithoutATargetTheTextIsOpenedAndWithNeitherNothing)
{
    OpenRecorder recorder;
    CStaticLink* byText = MakeLink("http://text.example.org/", "");
    Click(byText);
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"http://text.example.org/"});

    CStaticLink* empty = MakeLink("", "");
    Click(empty);
    EXPECT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(empty->m_color, CStaticLink::kUnvisited);
}

TEST_F(LinkFixture, ARealMouseClickOnTheLinkOpensIt)
{
    OpenRecorder recorder;
    CStaticLink* link = MakeLink("krelo.example.org", "http://krelo.example.org/");
    dialog->Show();
    ASSERT_TRUE(WaitFor([&] { return link->IsShownOnScreen(); }));
    Pump(100);
    wxUIActionSimulator sim;
    sim.MouseMove(link->ClientToScreen(wxPoint(5, link->GetSize().y / 2)));
    Pump(50);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !recorder.opened.empty(); }));
    EXPECT_EQ(link->m_color, CStaticLink::kVisited);
    SaveScreenshot(dialog, "staticlink_visited");
}

} // namespace
