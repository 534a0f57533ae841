// main() of the program's window tests: the application object is the program's own
// CVexilApp; the tests run inside its main loop, and each test starts the program's main
// window through CVexilApp::OnInit (AppFixture).
#include <wx/app.h>
#include <wx/log.h>

#include "GuiTestMain.h"
#include "shell/app/VexilApp.h"

// The program's main.cpp defines this with the application object; the tests make theirs here.
CVexilApp& wxGetApp()
{
    return *static_cast<CVexilApp*>(wxApp::GetInstance());
}

namespace {

// The program's application object with no window of its own: each test opens one.
class TestVexilApp : public CVexilApp
{
public:
    bool OnInit() override
    {
        // Each test starts the program's window again; keep the toolkit's debug chatter
        // (image handlers added twice) out of the test log.
        wxLog::SetLogLevel(wxLOG_Info);
        BeginGuiTests(*this);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunGuiTestMain(argc, argv, new TestVexilApp);
}
