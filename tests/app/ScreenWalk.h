#pragma once
#include "support/AppFixture.h"

#include <functional>

class QString;

// The app's screens on a stage with the services: each registered screen opened afresh, as the
// navigation opens it, the hub once on each of its pages.
class ScreenWalk : public StageFixture {
protected:
    void open(const QString& path);
    // Registers the app's screens and calls `check` on each opened screen, under a trace naming it.
    void each_screen(const std::function<void()>& check);
};
