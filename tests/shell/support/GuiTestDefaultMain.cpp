// main() of the window tests that need no application of their own. A test program that
// defines its own main() (with its own application object) leaves this one out.
#include <wx/app.h>
#include <wx/image.h>

#include "GuiTestMain.h"

namespace {

class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        BeginGuiTests(*this);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunGuiTestMain(argc, argv, new TestApp);
}
