/*
 * Each function here opens one dialog, copies plain values into it and back out, and reports
 * whether the user confirmed. The modal dialogs live on the stack for the length of one call. Only
 * the splash is allocated on the heap and returned; the caller destroys it.
 */
#include "shell/view/DialogGlue.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/app/MainFrame.h"
#include "shell/dialogs/CDepthSelectDlg.h"
#include "shell/dialogs/CGameStatusDlg.h"
#include "shell/dialogs/CPreviewFileDialog.h"
#include "shell/dialogs/CSelectBackGround.h"
#include "shell/dialogs/CSplashDlg.h"
#include "shell/dialogs/DialogFolders.h"
#include "shell/view/VexilView.h"
#include "shell/view/ViewNetwork.h"
#include "shell/widgets/DialogKeys.h"

wxWindow* ShowSplash(wxWindow* parent)
{
    // The splash is not modal and outlives this call; the returned pointer is how the caller
    // destroys it later.
    auto* splash = new CSplashDlg(parent);
    splash->ShowSplash();
    return splash;
}

void ShowResultDialog(wxWindow* parent, const std::string& text)
{
    CGameStatusDlg dialog(parent);
    dialog.m_strText = wxString::FromUTF8(text);
    dialog.ShowModal();
}

bool ChooseSearchDepth(wxWindow* parent, int& level)
{
    CDepthSelectDlg dialog(parent);
    dialog.m_nLevel = level;
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // A level outside -5 to 5 is treated as no choice, and the caller's level stays unchanged.
    if (dialog.m_nLevel < -5 || dialog.m_nLevel > 5)
        return false;
    level = dialog.m_nLevel;
    return true;
}

bool ChooseBackgroundPicture(wxWindow* parent, std::string& path)
{
    // PictureFileFolder derives the starting folder from the current picture path.
    const std::string folder = PictureFileFolder(path).string();
    CPreviewFileDialog dialog(parent, CPreviewFileDialog::kBackgroundWildcard, wxString::FromUTF8(folder));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath().utf8_str().data();
    // An empty returned path counts as no choice.
    return !path.empty();
}

void ChooseSky(wxWindow* parent, CScene& scene, const std::function<void(int sky)>& switchSky)
{
    const std::filesystem::path environment = std::filesystem::path(scene.m_sExePath.c_str()) / "Environment";
    CSelectBackGround dialog(parent, environment, scene.m_nSkyNumber, switchSky);
    dialog.ShowModal();
}

void RunNetworkCommand(CVexilView& view, int commandId)
{
    switch (commandId) {
    case ID_ACTIONS_CONNECT: view.Network().Connect(); break;
    case ID_ACTIONS_CLOSECONNECTION: view.Network().CloseConnection(); break;
    case ID_ACTIONS_CHAT: view.Network().ShowChat(); break;
    default: break;
    }
    // The view is redrawn after every id, even one that matches none of the three cases.
    view.Redraw();
}

void OpenDialogHelpFile()
{
    // Without an application object the help opens with no parent window.
    OpenDialogHelp(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
}

std::string SaveGamePathWithExtension(const std::string& path)
{
    // Only the fourth-last character is checked for a dot: "game" becomes "game.chr", "a.txt"
    // stays, and "my.game" (dot third from the end of five) becomes "my.game.chr".
    if (path.size() >= 4 && path[path.size() - 4] == '.')
        return path;
    return path + ".chr";
}
