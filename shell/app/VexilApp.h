// CVexilApp: the application object. Starts the main window maximised with its
// title, makes the update call once, and handles About and the help index.
#pragma once

#include <string>

#include <wx/app.h>

class CAboutDlg;
class CMainFrame;

class CVexilApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

    CMainFrame* GetMainFrame() const { return m_pFrame; }
    const std::string& GetProgramDir() const { return m_programDir; }

    // Opens "KreloCheckers.chm" from the program folder with the desktop or the help viewer.
    void OnHelpIndex();
    // Shows the About box.
    void OnAppAbout();

private:
    CMainFrame* m_pFrame = nullptr;
    CAboutDlg* m_pAboutDlg = nullptr;  // one About box for the whole run, made on first use
    std::string m_programDir;
};

wxDECLARE_APP(CVexilApp);
