/*
 * Checks the sky selection dialog. It lists the entries of an Environment folder with their
 * Sky.jpg thumbnails in name order, selects the current sky and reports each choice through a
 * SkySwitch callback. The fixture creates sky folders with one-colour thumbnails, records every
 * number passed to the callback in `switches`, and keeps the reported messages through a
 * MessageRecorder. Tests open the dialog with RunModal and check the list, the switch calls and
 * the messages, including when the same dialog is opened a second time.
 */
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include <fstream>

#include "DialogTestSupport.h"
#include "GuiTest.h"
#include "shell/dialogs/CSelectBackGround.h"

namespace fs = std::filesystem;

namespace {

struct SkyFixture : testing::Test
{
    // Creates a sky folder whose Sky.jpg is a single-colour square of the given side.
    void AddSky(const char* name, int r, int g, int b, int side = 128)
    {
        fs::create_directories(env / name);
        wxImage thumb(side, side);
        thumb.SetRGB(wxRect(0, 0, side, side), r, g, b);
        thumb.SaveFile((env / name / "Sky.jpg").string(), wxBITMAP_TYPE_JPEG);
    }

    // The item texts in list order.
    std::vector<std::string> Items(const CSelectBackGround& dlg) const
    {
        std::vector<std::string> items;
        for (long i = 0; i < dlg.m_list->GetItemCount(); ++i)
            items.push_back(dlg.m_list->GetItemText(i).ToStdString());
        return items;
    }

    TempDir dir;
    fs::path env = dir / "Environment";
    std::vector<int> switches;
    MessageRecorder messages;
    // Appends each sky number passed to the callback.
    CSelectBackGround::SkySwitch record = [this](int n) { switches.push_back(n); };
};

TEST_F(SkyFixture, ListsTheSkiesInOrderWithTheCurrentOneSelectedAndSwitchesOnAChoice)
{
    // The folders are created out of order to show that the list sorts them.
    AddSky("C", 30, 30, 220);
    AddSky("A", 220, 30, 30);
    AddSky("B", 30, 200, 30, 64);  // another size is scaled, not refused
    const fs::path cwd = fs::current_path();
    // Sky number 1 is the second item after sorting, "B".
    CSelectBackGround dlg(nullptr, env, 1, record);
    EXPECT_EQ(dlg.GetTitle(), "Set Sky");
    RunModal(dlg, [&] {
        EXPECT_EQ(Items(dlg), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(dlg.m_list->GetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED),
                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // Selecting the current sky on opening reloads it.
        EXPECT_EQ(switches, std::vector<int>{1});
        EXPECT_TRUE(messages.messages.empty());
        // The list fills the whole client area.
        EXPECT_EQ(dlg.m_list->GetSize(), dlg.GetClientSize());
        SaveScreenshot(&dlg, "sky_dialog");

        // A click on C switches at once.
        wxRect rect;
        // A real mouse click at the centre of item 2's icon. Pumping events after the move lets it
        // register before the click.
        ASSERT_TRUE(dlg.m_list->GetItemRect(2, rect, wxLIST_RECT_ICON));
        wxUIActionSimulator sim;
        sim.MouseMove(dlg.m_list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
        Pump(30);
        sim.MouseClick();
        // The switch follows the click through events, so WaitFor polls for it.
        EXPECT_TRUE(WaitFor([&] { return !switches.empty() && switches.back() == 2; }));
        dlg.Close();
    });
    // The sky chosen last is kept after the dialog closes.
    EXPECT_EQ(dlg.GetSkyNumber(), 2);
    EXPECT_EQ(fs::current_path(), cwd);

    // The next opening lists anew and selects the sky chosen last.
    switches.clear();
    // D is added while the dialog is closed. Reopening lists four skies and switches to sky 2
    // again.
    AddSky("D", 200, 200, 200);
    RunModal(dlg, [&] {
        EXPECT_EQ(Items(dlg).size(), 4u);
        EXPECT_EQ(switches, std::vector<int>{2});
    });
}

TEST_F(SkyFixture, AnEmptyFolderGivesAnEmptyListWithoutAMessage)
{
    fs::create_directories(env);
    CSelectBackGround dlg(nullptr, env, 0, record);
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.m_list->GetItemCount(), 0);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_TRUE(switches.empty());
    });
}

TEST_F(SkyFixture, AStrayFileOrABrokenThumbnailEmptiesTheListWithItsPath)
{
    AddSky("A", 220, 30, 30);
    AddSky("B", 30, 200, 30);
    // Sorted, the stray file comes after B and has no Sky.jpg. The whole list is emptied and one
    // message names the file's path.
    std::ofstream(env / "B_notes.txt") << "not a sky";
    CSelectBackGround dlg(nullptr, env, 0, record);
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.m_list->GetItemCount(), 0);
        EXPECT_TRUE(switches.empty());
    });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Can't load Sky.jpg from '" + (env / "B_notes.txt").string() + "' directory!");

    fs::remove(env / "B_notes.txt");
    // A's thumbnail is broken while B's is fine. The list is still emptied, and the message names
    // folder A.
    std::ofstream(env / "A" / "Sky.jpg", std::ios::trunc) << "broken";
    messages.messages.clear();
    RunModal(dlg, [&] { EXPECT_EQ(dlg.m_list->GetItemCount(), 0); });
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Can't load Sky.jpg from '" + (env / "A").string() + "' directory!");
}

TEST_F(SkyFixture, AMissingEnvironmentFolderIsReported)
{
    CSelectBackGround dlg(nullptr, env, 0, record);
    RunModal(dlg, [&] { EXPECT_EQ(dlg.m_list->GetItemCount(), 0); });
    // The message is fixed text and does not contain the searched path.
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Can't find 'Enviroment' subdirectory!"});
}

TEST_F(SkyFixture, ASkyNumberOutsideTheListSelectsNothing)
{
    AddSky("A", 220, 30, 30);
    // Sky numbers -1, 1 (past the only item) and 7 select nothing and trigger no switch.
    for (int n : {-1, 1, 7}) {
        switches.clear();
        CSelectBackGround dlg(nullptr, env, n, record);
        RunModal(dlg, [&] {
            EXPECT_EQ(dlg.m_list->GetSelectedItemCount(), 0);
            EXPECT_TRUE(switches.empty());
        });
    }
}

} // namespace
