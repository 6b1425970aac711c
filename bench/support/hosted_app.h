#pragma once
// The started app on a phone-sized stage, at a fixed clock and with a throwaway data folder, with a
// blank screen as the current one to host what a benchmark builds.
#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Stage.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

struct HostedApp {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    Screen* host = nullptr;
    HostedApp() {
        Paths::set_data_dir(data.path());
        Clock::instance().set_manual(1789462800000LL);
        app = std::make_unique<Startup::App>(QSize(412, 915));
        app->stage()->show();
        host = new Screen;
        app->stage()->add_screen(host);
        app->stage()->set_current_screen(host);
        frame();
    }
    ~HostedApp() {
        app.reset();
        Files::flush_writes();
    }
    static void frame() {
        FrameClock::instance().step();
        QCoreApplication::sendPostedEvents();
    }
};
