// Running the window tests inside the toolkit's main loop.
#pragma once

class wxApp;

// Called from the test application's OnInit: the tests run once the main loop has
// started, and a failed toolkit assertion fails the test that caused it.
void BeginGuiTests(wxApp& app);

// main() of a window test: gtest's flags, then the toolkit's loop with this application
// object (which calls BeginGuiTests from its OnInit). Returns the tests' result.
int RunGuiTestMain(int argc, char** argv, wxApp* app);
