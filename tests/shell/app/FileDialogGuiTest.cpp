// The folder each file dialog opens in and the title of its window, read back from the
// toolkit's own file chooser and window.
#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "TempDir.h"
#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/dialogs/CPreviewFileDialog.h"

namespace {

// The folder a toolkit file chooser shows; empty when it shows no folder (its recent files).
std::string ChooserFolder(void* chooser)
{
    using GetFolder = char* (*)(void*);
    using Free = void (*)(void*);
    static const auto getFolder = reinterpret_cast<GetFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_folder"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!getFolder || !release || !chooser)
        return "?";
    char* folder = getFolder(chooser);
    const std::string text = folder ? folder : "";
    release(folder);
    return text;
}

// The title the toolkit's window shows.
std::string WindowTitle(void* window)
{
    using GetTitle = const char* (*)(void*);
    static const auto getTitle = reinterpret_cast<GetTitle>(dlsym(RTLD_DEFAULT, "gtk_window_get_title"));
    if (!getTitle || !window)
        return "?";
    const char* title = getTitle(window);
    return title ? title : "";
}

// Every file dialog is shown; once its chooser has loaded a folder (or has shown none for a
// while: its recent files), the folder and the window's title are recorded and the user
// cancels. Other dialogs are answered at once, unseen.
class FileDialogFolders : public wxModalDialogHook
{
public:
    FileDialogFolders() { Register(); }
    ~FileDialogFolders() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        std::function<std::string()> shown;
        if (auto* preview = dynamic_cast<CPreviewFileDialog*>(dialog))
            shown = [preview] { return std::string(preview->m_fileCtrl->GetDirectory().utf8_str()); };
        else if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            shown = [files] { return ChooserFolder(files->GetHandle()); };
        else
            return wxID_OK;
        // The toolkit's file dialog enters here twice on its way to the screen.
        if (std::find(m_entered.begin(), m_entered.end(), dialog) != m_entered.end())
            return wxID_NONE;
        m_entered.push_back(dialog);
        dialog->CallAfter([this, dialog, shown] {
            WaitFor([&] { return !shown().empty(); }, 5000);
            folders.push_back(shown());
            titles.push_back(WindowTitle(dialog->GetHandle()));
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> folders;
    std::vector<std::string> titles;

private:
    std::vector<const wxDialog*> m_entered;
};

class FileDialogTest : public AppTest
{
protected:
    // The folder the command's file dialog opened in.
    std::string FolderOf(int commandId) { return Show(commandId).folder; }

    struct Shown {
        std::string folder;
        std::string title;
    };

    Shown Show(int commandId)
    {
        // The fixture's recorder would answer the file dialog before it is shown.
        m_dialogs.reset();
        FileDialogFolders hook;
        wxCommandEvent event(wxEVT_MENU, ToWxId(commandId));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
        m_dialogs = std::make_unique<DialogRecorder>();
        EXPECT_EQ(hook.folders.size(), 1u) << "command " << commandId << " showed no file dialog";
        if (hook.folders.empty())
            return {};
        return {hook.folders[0], hook.titles[0]};
    }
};

TEST_F(FileDialogTest, GameAndPictureDialogsOpenInTheFolderOfTheCurrentFileElseAtHome)
{
    const std::string home = std::string(wxFileName::GetHomeDir().utf8_str());
    // A new program: no game, no picture yet.
    EXPECT_EQ(FolderOf(ID_FILE_OPEN), home);
    EXPECT_EQ(FolderOf(ID_FILE_SAVE_AS), home);

    TempDir games;
    ASSERT_TRUE(Scene().SaveGame((games / "match.chr").c_str()));
    EXPECT_EQ(FolderOf(ID_FILE_OPEN), games.path().string());
    EXPECT_EQ(FolderOf(ID_FILE_SAVE_AS), games.path().string());

    TempDir pictures;
    wxImage(64, 64).SaveFile((pictures / "sky.bmp").string(), wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(Scene().SetBackgroundImage((pictures / "sky.bmp").c_str()));
    EXPECT_EQ(FolderOf(ID_SETTINGS_SETBACKGROUNDIMAGE), pictures.path().string());
    // Cancelled: the picture stays.
    EXPECT_EQ(Scene().m_strBackground, (pictures / "sky.bmp").c_str());
}

TEST_F(FileDialogTest, FileDialogsAreTitledOpenAndSaveAs)
{
    EXPECT_EQ(Show(ID_FILE_OPEN).title, "Open");
    EXPECT_EQ(Show(ID_FILE_SAVE_AS).title, "Save As");
    EXPECT_EQ(Show(ID_SETTINGS_SETBACKGROUNDIMAGE).title, "Open");
}

} // namespace
