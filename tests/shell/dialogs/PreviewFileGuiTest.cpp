/*
 * Drives the picture-preview file dialog through its handlers and its file list, then checks the
 * drawn preview size, the four text lines and pixels of the preview box. Each test builds a fresh
 * dialog on the fixture's temporary folder and runs its checks inside RunModal while the dialog is
 * shown. The expected sizes come from a 100-pixel box: 400 x 200 draws at 100 x 50, 200 x 400 at
 * 50 x 100, and 300 x 300 at 100 x 100. Most tests call OnFileNameChange, OnBnClickedPreview and
 * OnFolderChange directly. The last one moves the file list instead and waits for the dialog to
 * follow.
 */
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <fstream>

#include "DialogTestSupport.h"
#include "GuiTest.h"
#include "shell/dialogs/CPreviewFileDialog.h"

namespace fs = std::filesystem;

namespace {

// Fills a temporary folder with three real pictures of different shapes, a text file, and a file
// that has a picture extension but text content.
struct PreviewFixture : testing::Test
{
    void SetUp() override
    {
        // The mixed-case extensions ("TALL.JPG", "square.Bmp") let the tests show that extension
        // matching ignores case.
        QuarteredPicture(400, 200).SaveFile((dir / "wide.png").string(), wxBITMAP_TYPE_PNG);
        QuarteredPicture(200, 400).SaveFile((dir / "TALL.JPG").string(), wxBITMAP_TYPE_JPEG);
        QuarteredPicture(300, 300).SaveFile((dir / "square.Bmp").string(), wxBITMAP_TYPE_BMP);
        std::ofstream(dir / "notes.txt") << "no picture";
        // fake.png passes any check by name but cannot be decoded.
        std::ofstream(dir / "fake.png") << "not a picture at all";
    }

    // P("") gives the folder itself, which the tests use as the dialog's starting location.
    wxString P(const char* name) const { return wxString::FromUTF8((dir / name).string()); }

    static wxString Line(wxStaticText* text) { return text->GetLabel(); }

    TempDir dir;
};

TEST_F(PreviewFixture, APictureIsScaledIntoTheBoxWithItsFourLines)
{
    CPreviewFileDialog dlg(nullptr, CPreviewFileDialog::kBackgroundWildcard, P(""));
    // The preview switch is on when the dialog opens.
    EXPECT_EQ(dlg.m_btnPreview->GetLabel(), "Preview");
    EXPECT_TRUE(dlg.m_btnPreview->GetValue());
    RunModal(dlg, [&] {
        dlg.OnFileNameChange(P("wide.png"));
        // Scaling by 100/400 turns 400 x 200 into 100 x 50.
        EXPECT_EQ(dlg.DrawnPreviewSize(), (PreviewSize{100, 50}));
        EXPECT_EQ(Line(dlg.m_stcFileName), "wide.png");
        EXPECT_EQ(Line(dlg.m_stcDimensions), "400 x 200");
        // The expected text is built from the file's real size on disk, so it does not depend on
        // how large the PNG encoder made the file.
        EXPECT_EQ(Line(dlg.m_stcSize), FormatPreviewFileSize(fs::file_size(dir / "wide.png")));
        // Only the prefix is checked, because the date depends on when the fixture wrote the file.
        EXPECT_TRUE(Line(dlg.m_stcCreated).StartsWith("Create: "));
        // Pumping events lets the box repaint before it is captured.
        Pump(100);
        SaveScreenshot(&dlg, "preview_file_dialog");
        // The picture stands 25 pixels below the box's top edge; above it the box is empty.
        const wxImage box = CaptureWindow(dlg.m_previewBox);
        // The 50-pixel-high picture spans rows 25 to 74, so (5,30) lies inside it near its left
        // edge and (95,70) near its right edge.
        EXPECT_TRUE(NearColour(box, 5, 30, 220, 30, 30, 30));
        EXPECT_TRUE(NearColour(box, 95, 70, 30, 30, 220, 30));
        // Row 10 lies in the empty band above the picture, so the colour found at (5,30) must not
        // show there.
        EXPECT_FALSE(NearColour(box, 50, 10, 220, 30, 30, 60));

        dlg.OnFileNameChange(P("TALL.JPG"));
        EXPECT_EQ(dlg.DrawnPreviewSize(), (PreviewSize{50, 100}));
        EXPECT_EQ(Line(dlg.m_stcDimensions), "200 x 400");
        dlg.OnFileNameChange(P("square.Bmp"));
        EXPECT_EQ(dlg.DrawnPreviewSize(), (PreviewSize{100, 100}));
    });
}

TEST_F(PreviewFixture, OtherFilesChangeNothingAndAnUndecodablePictureLeavesAnEmptyBox)
{
    CPreviewFileDialog dlg(nullptr, CPreviewFileDialog::kBackgroundWildcard, P(""));
    RunModal(dlg, [&] {
        dlg.OnFileNameChange(P("wide.png"));
        // notes.txt is not a picture: the text lines keep describing wide.png, while the drawn
        // preview is emptied.
        dlg.OnFileNameChange(P("notes.txt"));
        EXPECT_EQ(Line(dlg.m_stcFileName), "wide.png");  // the lines stay
        EXPECT_TRUE(dlg.DrawnPreviewSize().Empty());     // the box shows the selection only

        // fake.png gets past the name check but fails to load: the image is not ok, the name line
        // follows the selection and the dimensions line is cleared.
        dlg.OnFileNameChange(P("fake.png"));
        EXPECT_FALSE(dlg.m_image.IsOk());
        EXPECT_TRUE(dlg.DrawnPreviewSize().Empty());
        EXPECT_EQ(Line(dlg.m_stcFileName), "fake.png");
        EXPECT_EQ(Line(dlg.m_stcDimensions), "");
        Pump(50);  // painting an empty picture is harmless
    });
}

TEST_F(PreviewFixture, SwitchingThePreviewOffEmptiesItAndOnShowsTheSelectedFileAgain)
{
    CPreviewFileDialog dlg(nullptr, CPreviewFileDialog::kBackgroundWildcard, P(""));
    RunModal(dlg, [&] {
        dlg.OnFileNameChange(P("wide.png"));
        // A synthetic checkbox event carrying the preview control's id, handed straight to the
        // handler.
        wxCommandEvent click(wxEVT_CHECKBOX, CPreviewFileDialog::IDC_PREVIEW);
        dlg.OnBnClickedPreview(click);
        EXPECT_FALSE(dlg.m_bPreview);
        EXPECT_FALSE(dlg.m_btnPreview->GetValue());
        EXPECT_TRUE(dlg.DrawnPreviewSize().Empty());
        for (wxStaticText* line : {dlg.m_stcFileName, dlg.m_stcDimensions, dlg.m_stcSize, dlg.m_stcCreated})
            EXPECT_EQ(Line(line), "");

        // While off, a new selection is not loaded.
        dlg.OnFileNameChange(P("TALL.JPG"));
        // m_image still holds the 400-wide wide.png, which shows TALL.JPG was not loaded while the
        // preview was off.
        EXPECT_EQ(dlg.m_image.GetWidth(), 400);

        // The second click turns the preview back on and loads the file selected while it was off.
        dlg.OnBnClickedPreview(click);
        EXPECT_TRUE(dlg.m_bPreview);
        EXPECT_EQ(dlg.DrawnPreviewSize(), (PreviewSize{50, 100}));
        EXPECT_EQ(Line(dlg.m_stcFileName), "TALL.JPG");
        EXPECT_EQ(Line(dlg.m_stcDimensions), "200 x 400");
    });
}

TEST_F(PreviewFixture, AFolderChangeClearsTheBox)
{
    CPreviewFileDialog dlg(nullptr, CPreviewFileDialog::kBackgroundWildcard, P(""));
    RunModal(dlg, [&] {
        dlg.OnFileNameChange(P("wide.png"));
        dlg.OnFolderChange();
        EXPECT_TRUE(dlg.DrawnPreviewSize().Empty());
    });
}

TEST_F(PreviewFixture, TheFileListDrivesThePreviewAndOkTakesAnExistingFileOnly)
{
    // An empty subfolder gives OK no file to accept.
    fs::create_directory(dir / "empty");
    CPreviewFileDialog dlg(nullptr, CPreviewFileDialog::kBackgroundWildcard, P("empty"));
    // Saved so the end of the test can check that the dialog left the working directory unchanged.
    const fs::path cwd = fs::current_path();
    const int result = RunModal(dlg, [&] {
        // OK in a folder without files keeps the dialog open.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        // Sent through the dialog's normal event handling, unlike the direct handler calls in the
        // other tests.
        dlg.ProcessWindowEvent(ok);
        Pump(50);
        EXPECT_TRUE(dlg.IsModal());

        // The file list reports its selection through events, so WaitFor polls the drawn size for
        // up to 5000 ms.
        dlg.m_fileCtrl->SetPath(P("wide.png"));
        EXPECT_TRUE(WaitFor([&] { return dlg.DrawnPreviewSize() == PreviewSize{100, 50}; }, 5000))
            << "the file list never reported its selection";
        // Upper-case names pass the picture filter too.
        dlg.m_fileCtrl->SetPath(P("TALL.JPG"));
        EXPECT_TRUE(WaitFor([&] { return dlg.DrawnPreviewSize() == PreviewSize{50, 100}; }, 5000));
        SaveScreenshot(&dlg, "preview_file_dialog_list");
        dlg.m_fileCtrl->SetPath(P("wide.png"));
        EXPECT_TRUE(WaitFor([&] { return dlg.DrawnPreviewSize() == PreviewSize{100, 50}; }, 5000));
        // With an existing file selected, OK ends the modal loop and RunModal returns wxID_OK.
        dlg.ProcessWindowEvent(ok);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg.GetPath(), P("wide.png"));
    EXPECT_EQ(fs::current_path(), cwd);
}

} // namespace
