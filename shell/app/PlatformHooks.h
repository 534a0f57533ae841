// Fills the seams that the foundation leaves to the application: the colour dialog.
#pragma once

void InstallPlatformHooks();
