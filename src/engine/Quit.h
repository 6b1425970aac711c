#pragma once
#include <functional>

// Leaving the app. Tests and tools replace the handler to see the request instead of quitting.
namespace Quit {
void request();
void set_handler(std::function<void()> handler);  // empty restores the real quit
}
