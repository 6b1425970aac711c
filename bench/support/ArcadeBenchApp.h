// The app a benchmark of an arcade game runs in: a stage of the given size over a scratch data
// folder, with a 1AS learner, and the app's frame stepped by hand.
#pragma once
#include "app/Startup.h"
#include "engine/Files.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

struct ArcadeBenchApp {
    QTemporaryDir data;
    std::unique_ptr<Startup::App> app;
    explicit ArcadeBenchApp(QSize size) {
        Paths::set_data_dir(data.path());
        app = std::make_unique<Startup::App>(size);
        app->stage()->show();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    }
    ~ArcadeBenchApp() {
        app.reset();
        Files::flush_writes();
    }
    void show(QWidget* screen) {
        app->stage()->add_screen(screen);
        app->stage()->set_current_screen(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        screen->repaint();
    }
    static void frame() {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
};
