#pragma once
#include <QString>

// The operating system's name as the app speaks of it: "Android", "iOS", "Windows", "macOS",
// "Linux" or "Unix". Tests set another name to run a platform's paths on the desktop.
namespace SystemName {
QString get();
void set_for_tests(const QString& name);  // empty: the real one again
}  // namespace SystemName
