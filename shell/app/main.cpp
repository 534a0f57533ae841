/*
 * The program's entry point, which creates and runs CVexilApp.
 */
#include "shell/app/VexilApp.h"

wxIMPLEMENT_APP(CVexilApp);
