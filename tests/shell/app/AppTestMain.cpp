// main() of the program's window tests: the application object is the program's own
// CVexilApp; the tests run inside its main loop, and each test starts the program's main
// window through CVexilApp::OnInit (AppFixture).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/log.h>

#include "shell/app/VexilApp.h"

// The program's main.cpp defines this with the application object; the tests make theirs here.
CVexilApp& wxGetApp()
{
    return *static_cast<CVexilApp*>(wxApp::GetInstance());
}

namespace {

int g_result = 1;

// A failed toolkit assertion fails the test that caused it instead of opening a message box.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_str() << " in " << func.utf8_str() << " ("
                  << file.utf8_str() << ":" << line << "): " << msg.utf8_str();
}

// The program's application object with no window of its own: each test opens one.
class TestVexilApp : public CVexilApp
{
public:
    bool OnInit() override
    {
        SetExitOnFrameDelete(false);
        // Each test starts the program's window again; keep the toolkit's debug chatter
        // (image handlers added twice) out of the test log.
        wxLog::SetLogLevel(wxLOG_Info);
        wxSetAssertHandler(FailOnAssert);
        CallAfter([this] {
            g_result = RUN_ALL_TESTS();
            ExitMainLoop();
        });
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestVexilApp);
    wxEntry(argc, argv);
    return g_result;
}
