#include "shell/app/VexilApp.h"

#include <csignal>
#include <filesystem>

#include <wx/image.h>

#include "foundation/CColor24.h"
#include "platform/desktop/Updater.h"
#include "platform/path/ProgramPath.h"
#include "shell/app/MainFrame.h"
#include "shell/app/PlatformHooks.h"
#include "shell/dialogs/CAboutDlg.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/widgets/DesktopOpen.h"

namespace {
// Where the update information would be found; the update stand-in never goes there.
constexpr const char* kUpdateInfoPath = "/updates/krelocheckers.info";
constexpr float kVersion = 2.5f;
} // namespace

bool CVexilApp::OnInit()
{
    // A write to a closed socket, or past the file-size limit, fails with an error that
    // the writer handles (a lost connection, a full disk) instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    wxInitAllImageHandlers();
    SetAppName("Krelo Checkers");
    SetAppDisplayName("Krelo Checkers");

    m_programDir = kcpath::ProgramDirectory().string();
    InstallPlatformHooks();

    m_pAboutDlg = nullptr;
    m_pFrame = new CMainFrame(m_programDir);
    m_pFrame->SetIcon(LoadProgramIcon());
    SetTopWindow(m_pFrame);
    m_pFrame->PlaceNormally();
    m_pFrame->Maximize(true);
    m_pFrame->Show(true);
    m_pFrame->SetTitle(CMainFrame::kTitle);

    Update(kUpdateInfoPath, kVersion);
    return true;
}

int CVexilApp::OnExit()
{
    return wxApp::OnExit();
}

void CVexilApp::OnHelpIndex()
{
    OpenHelpFile(std::filesystem::path(m_programDir) / "KreloCheckers.chm", m_pFrame);
}

void CVexilApp::OnAppAbout()
{
    if (!m_pAboutDlg)
        m_pAboutDlg = new CAboutDlg(m_pFrame);  // destroyed with the frame
    m_pAboutDlg->ShowModal();
}
