// The update check called once at start-up. This build never connects anywhere:
// the call records its arguments and returns at once.
#pragma once

// Returns 0; the caller doesn't look at it.
int Update(const char* infoAddress, float version);

// How many times Update ran, for tests.
int UpdateCallCount();
