#pragma once
#include <functional>

// Runs a write in a child process that is killed after the temporary file is synced and before
// the rename, as when the app is killed or the device goes off mid-write. Fails the calling test
// when the write never got to its rename.
void write_and_die(const std::function<void()>& write);
