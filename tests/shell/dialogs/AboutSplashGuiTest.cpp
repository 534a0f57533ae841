/*
 * Drives the about box, the splash window and the dialogs that show the program's own pictures as
 * real windows, checking their texts, ids, layout and pixels. Most tests move the program folder
 * to a temporary one with ProgramFolder, either filled with quartered test pictures or left empty,
 * so each dialog is seen both with and without its pictures. Modal dialogs run through RunModal,
 * and its callback acts while the dialog is up, usually ending it by EndModal, a key or a
 * simulated click. Programs the dialogs start, such as the link opener, are replaced by
 * RecordingPrograms, so a link or the help key is checked by the arguments the opener received.
 */
#include <gtest/gtest.h>

#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "DialogTestSupport.h"
#include "GuiTest.h"
#include "RecordingPrograms.h"
#include "shell/dialogs/CAboutDlg.h"
#include "shell/dialogs/CGameStatusDlg.h"
#include "shell/dialogs/CSelectBackGround.h"
#include "render/sky/SkyListing.h"
#include <wx/listctrl.h>
#include "shell/dialogs/CSplashDlg.h"
#include "shell/widgets/CStaticLink.h"
#include "shell/widgets/DialogKeys.h"
#include "shell/widgets/FooButton.h"

namespace {

// Returns the first direct child that is a static bitmap, or null if there is none. Grandchildren
// are not searched, so a picture inside a nested panel would not be found.
wxStaticBitmap* FindPicture(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
            return picture;
    return nullptr;
}

// True only when a direct child is a static text whose label matches exactly. Other kinds of
// control with the same label do not count.
bool HasText(wxWindow* parent, const wxString& text)
{
    for (wxWindow* child : parent->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == text)
            return true;
    return false;
}

TEST(AboutBox, ShowsTheLogoTheVersionAndTwoLinksAndClosesWithOk)
{
    ProgramFolder folder;
    folder.AddAllPictures();
    RecordingPrograms programs;
    programs.Add("xdg-open");
    auto* about = new CAboutDlg;
    EXPECT_EQ(about->GetTitle(), "About Krelo Checkers");
    EXPECT_TRUE(HasText(about, "Krelo Checkers Version 2.5"));
    wxStaticBitmap* logo = FindPicture(about);
    ASSERT_NE(logo, nullptr);
    // AddAllPictures writes the logo at 400 by 300, so this size shows the bitmap is used at its
    // own size, unscaled.
    EXPECT_EQ(logo->GetSize(), wxSize(400, 300));

    ASSERT_NE(about->m_linkWeb, nullptr);
    EXPECT_EQ(about->m_linkWeb->GetId(), CAboutDlg::IDC_WEB_LINK);
    EXPECT_EQ(about->m_linkWeb->GetLabel(), "krelo.example.org");
    EXPECT_EQ(about->m_linkWeb->m_link, "http://krelo.example.org/");
    EXPECT_EQ(about->m_linkMail->GetId(), CAboutDlg::IDC_MAIL_LINK);
    EXPECT_EQ(about->m_linkMail->m_link, "mailto:support@krelo.example.org");
    EXPECT_EQ(about->m_btnOK->GetId(), wxID_OK);
    EXPECT_EQ(about->m_btnOK->GetLabel(), "OK");
    EXPECT_EQ(about->m_btnOK->GetType(), FooButton::TypeFlat);
    EXPECT_TRUE(about->m_btnOK->GetGradient());
    EXPECT_TRUE(about->m_btnOK->IsDefault());

    // Nothing overlaps: the texts stand right of the logo, the button under the links.
    EXPECT_GT(about->m_linkWeb->GetPosition().x, logo->GetRect().GetRight());
    EXPECT_GT(about->m_btnOK->GetPosition().y, about->m_linkMail->GetRect().GetBottom());

    const int result = RunModal(*about, [&] {
        SaveScreenshot(about, "about_box");
        const wxImage shot = CaptureWindow(about);
        const wxPoint at = logo->GetPosition();
        // Ten pixels in from the logo's top-left lies in its red quarter. At 390, 290 of the 400
        // by 300 picture, ten pixels in from the bottom-right, lies the blue one. Both together
        // show the logo is drawn neither flipped nor clipped.
        EXPECT_TRUE(NearColour(shot, at.x + 10, at.y + 10, 220, 30, 30));       // the logo's red quarter
        EXPECT_TRUE(NearColour(shot, at.x + 390, at.y + 290, 30, 30, 220));     // and its blue one
        // F1 arrives as a char-hook event. It must start the opener on the help file in the
        // program folder, which is checked after the dialog has ended.
        HandleDialogKey(about, [] {
            wxKeyEvent f1(wxEVT_CHAR_HOOK);
            f1.m_keyCode = WXK_F1;
            return f1;
        }());
        EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
        wxUIActionSimulator sim;
        // The click is a real mouse click at 10, 8 inside the button, made after the pointer move
        // has been pumped. The dialog then ends by itself, so the callback waits until it is no
        // longer modal instead of ending it.
        sim.MouseMove(about->m_btnOK->ClientToScreen(wxPoint(10, 8)));
        Pump(50);
        sim.MouseClick();
        WaitFor([&] { return !about->IsModal(); });
    });
    EXPECT_EQ(result, wxID_OK);
    // The opener got exactly one argument: the help file's full path inside the temporary program
    // folder.
    EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{(folder.dir / "Sorvaki.chm").string()});
    about->Destroy();
}

TEST(AboutBox, AVisitedLinkStaysPurpleWhenTheBoxIsShownAgain)
{
    RecordingPrograms programs;
    programs.Add("xdg-open");
    auto* about = new CAboutDlg;
    RunModal(*about, [&] {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        // The link's press handler is called directly rather than through a simulated click.
        about->m_linkMail->OnLButtonDown(click);
        EXPECT_TRUE(RecordingPrograms::WaitForOpenings());
        about->EndModal(wxID_OK);
    });
    EXPECT_EQ(programs.Arguments("xdg-open"), std::vector<std::string>{"mailto:support@krelo.example.org"});
    // The same dialog object is shown a second time, so the visited colour has to be kept by the
    // link across showings. The link that was not pressed keeps the unvisited colour.
    RunModal(*about, [&] {
        EXPECT_EQ(about->m_linkMail->m_color, CStaticLink::kVisited);
        EXPECT_EQ(about->m_linkWeb->m_color, CStaticLink::kUnvisited);
        SaveScreenshot(about, "about_box_visited");
        about->EndModal(wxID_OK);
    });
    about->Destroy();
}

TEST(AboutBox, WithoutItsPicturesTheBoxStillOpens)
{
    // The program folder is empty, so the dialog must build without any bitmap child and still
    // run.
    ProgramFolder emptyFolder;
    auto* about = new CAboutDlg;
    EXPECT_EQ(FindPicture(about), nullptr);
    EXPECT_EQ(RunModal(*about, [&] { about->EndModal(wxID_OK); }), wxID_OK);
    about->Destroy();
}

TEST(Splash, ThePictureFillsTheWholeClientArea)
{
    ProgramFolder folder;
    folder.AddAllPictures();
    auto* splash = new CSplashDlg;
    // The constructor leaves the splash hidden; only ShowSplash puts it on screen.
    EXPECT_FALSE(splash->IsShown());
    EXPECT_TRUE(splash->HasPicture());
    EXPECT_EQ(splash->GetTitle(), "");
    splash->ShowSplash();
    // WaitFor returns false on timeout, so the assertion stops the test before it captures a
    // window that never appeared.
    ASSERT_TRUE(WaitFor([&] { return splash->IsShownOnScreen(); }));
    Pump(150);
    const wxImage shot = CaptureWindow(splash);
    const int w = shot.GetWidth(), h = shot.GetHeight();
    // Each corner, one pixel in, must carry the colour of that quarter of the picture. That holds
    // only if the picture is stretched over the whole client area.
    EXPECT_TRUE(NearColour(shot, 1, 1, 220, 30, 30));
    EXPECT_TRUE(NearColour(shot, w - 2, 1, 30, 200, 30));
    EXPECT_TRUE(NearColour(shot, w - 2, h - 2, 30, 30, 220));
    EXPECT_TRUE(NearColour(shot, 1, h - 2, 230, 220, 20));
    // The quarters meet in the middle of the window, whatever its size in pixels.
    EXPECT_TRUE(NearColour(shot, w / 2 - 3, h / 2 - 3, 220, 30, 30));
    EXPECT_TRUE(NearColour(shot, w / 2 + 3, h / 2 + 3, 30, 30, 220));
    SaveScreenshot(splash, "splash");

    // A different size is filled as exactly.
    splash->SetClientSize(300, 100);
    Pump(150);
    const wxImage small = CaptureWindow(splash);
    EXPECT_TRUE(NearColour(small, 298, 98, 30, 30, 220));
    EXPECT_TRUE(NearColour(small, 1, 1, 220, 30, 30));
    splash->Destroy();
}

TEST(Splash, WithoutAPictureTheSplashStillShows)
{
    ProgramFolder emptyFolder;
    auto* splash = new CSplashDlg;
    // With no pictures, HasPicture is false, yet the splash must still show and be destroyed
    // normally.
    EXPECT_FALSE(splash->HasPicture());
    splash->ShowSplash();
    EXPECT_TRUE(WaitFor([&] { return splash->IsShownOnScreen(); }));
    Pump(50);
    splash->Destroy();
}

TEST(ProgramPictures, TheDialogsWithThePicturesOfTheProgramFolder)
{
    // The program folder of the test programs is the game's own, with the generated pictures.
    if (!std::filesystem::exists(ProgramFile(kAboutLogoFile)))
        GTEST_SKIP() << "the program's pictures are not made in this build";
    // Here the program folder is not replaced, so the dialogs load the real pictures. The checks
    // are only that they load, the logo at 400 by 300, and the screenshots keep how they look.
    auto* about = new CAboutDlg;
    wxStaticBitmap* logo = FindPicture(about);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetSize(), wxSize(400, 300));
    EXPECT_TRUE(about->GetIcon().IsOk());
    RunModal(*about, [&] { SaveScreenshot(about, "about_box_program_pictures"); });
    about->Destroy();

    auto* splash = new CSplashDlg;
    EXPECT_TRUE(splash->HasPicture());
    splash->ShowSplash();
    WaitFor([&] { return splash->IsShownOnScreen(); });
    Pump(150);
    SaveScreenshot(splash, "splash_program_pictures");
    splash->Destroy();

    CGameStatusDlg result;
    result.m_strText = "You won!";
    RunModal(result, [&] {
        EXPECT_NE(FindPicture(&result), nullptr);
        SaveScreenshot(&result, "game_status_program_pictures");
    });

    // Any message box the sky dialog raises is recorded instead of shown, and the test expects
    // none.
    MessageRecorder messages;
    CSelectBackGround sky(nullptr, SkyEnvironmentDir(kcpath::ProgramDirectory()), 1, [](int) {});
    RunModal(sky, [&] {
        // The program directory must list at least three skies.
        EXPECT_GE(sky.m_list->GetItemCount(), 3);
        SaveScreenshot(&sky, "sky_dialog_program_skies");
    });
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
