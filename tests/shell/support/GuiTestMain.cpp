// Running the window tests inside the toolkit's main loop.
#include "GuiTestMain.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/image.h>

namespace {

int g_result = 1;

// A failed toolkit assertion fails the test that caused it instead of opening a message box.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_str() << " in " << func.utf8_str() << " ("
                  << file.utf8_str() << ":" << line << "): " << msg.utf8_str();
}

} // namespace

void BeginGuiTests(wxApp& app)
{
    app.SetExitOnFrameDelete(false);
    wxSetAssertHandler(FailOnAssert);
    app.CallAfter([&app] {
        g_result = RUN_ALL_TESTS();
        app.ExitMainLoop();
    });
}

int RunGuiTestMain(int argc, char** argv, wxApp* app)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) {
        delete app;
        return RUN_ALL_TESTS();
    }
    wxApp::SetInstance(app);
    wxEntry(argc, argv);
    return g_result;
}
