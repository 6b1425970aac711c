#include "app/Startup.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "globals/AppLifecycle.h"
#include "globals/AudioManager.h"
#include "globals/BackButtonManager.h"
#include "globals/Palette.h"
#include "globals/SafeArea.h"
#include "globals/SmoothScroll.h"
#include "globals/UIFX.h"
#include "globals/ZoomController.h"
#include "ui/Boot.h"
#include "ui/Intro.h"
#include "ui/LoginScreen.h"

#include <QApplication>

#include <vector>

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

namespace {
std::vector<QString>& started() {
    static std::vector<QString> names;
    return names;
}

void start(const QString& name, QObject* service) {
    Services::add(name, service);
    started().push_back(name);
}
}  // namespace

// The start order: the lifecycle first (others listen to it), then navigation. Services stop in
// the reverse order, so each can still reach those started before it.
void start_services(Stage* stage) {
    start(QStringLiteral("AppLifecycle"), new AppLifecycle(stage));
    start(QStringLiteral("BackButton"), new BackButtonManager(stage));
    start(QStringLiteral("SafeArea"), new SafeArea(stage));
    start(QStringLiteral("Palette"), new Palette(stage));
    start(QStringLiteral("UIFX"), new UIFX(stage));
    start(QStringLiteral("Audio"), new GlobalAudioManager(stage));
    start(QStringLiteral("SmoothScroll"), new SmoothScroll(stage));
    start(QStringLiteral("ZoomController"), new ZoomController(stage));
}

void stop_services() {
    auto& names = started();
    while (!names.empty()) {
        const QString name = names.back();
        names.pop_back();
        delete Services::find(name);
        Services::remove(name);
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
