#include "app/Startup.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "globals/AppLifecycle.h"
#include "globals/BackButtonManager.h"
#include "ui/Boot.h"
#include "ui/Intro.h"
#include "ui/LoginScreen.h"

#include <QApplication>

namespace Startup {

void configure_application() {
    QCoreApplication::setOrganizationName(QStringLiteral("Qalamiro"));
    QCoreApplication::setApplicationName(QStringLiteral("Qalamiro Mobile"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
}

void register_screens() {
    auto& screens = ScreenRegistry::instance();
    screens.add(QStringLiteral("ui/Intro"), [] { return new Intro; });
    screens.add(QStringLiteral("ui/Boot"), [] { return new Boot; });
    screens.add(QStringLiteral("ui/LoginScreen"), [] { return new LoginScreen; });
}

// The start order: the lifecycle first (others listen to it), then navigation.
void start_services(Stage* stage) {
    Services::add(QStringLiteral("AppLifecycle"), new AppLifecycle(stage));
    Services::add(QStringLiteral("BackButton"), new BackButtonManager(stage));
}

void stop_services() {
    for (const char* name : {"BackButton", "AppLifecycle"}) {
        delete Services::find(QString::fromLatin1(name));
        Services::remove(QString::fromLatin1(name));
    }
}

App::App(QSize size) : _stage(new Stage) {
    register_screens();
    _stage->resize(size);
    start_services(_stage);
}

App::~App() {
    stop_services();
    delete _stage;
    Services::clear();
    ScreenRegistry::instance().clear();
}

void App::start_real_time() {
    _stage->show();
    FrameClock::instance().start(60);
    open_intro();
}

void App::open_intro() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->change_scene(QStringLiteral("ui/Intro"), false);
}

void App::set_dark(bool dark) {
    if (QObject* palette = Services::find(QStringLiteral("Palette")))
        QMetaObject::invokeMethod(palette, "set_light", Q_ARG(bool, !dark));
}

}  // namespace Startup
