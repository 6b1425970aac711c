/*
 * Opens the registered screens one after another and runs a check on each. open() goes through the
 * particle background first, so the hub is left and entered again between its four visits, each
 * with _last_tab set beforehand to a page from 0 to 3.
 */
#include "ScreenWalk.h"

#include "app/Startup.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/MainMenu.h"
#include "shell/BackButtonManager.h"

void ScreenWalk::open(const QString& path) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    nav->change_scene(QStringLiteral("ui/ParticleBackground"), false);
    frames(3);
    nav->change_scene(path, false);
    frames(4);
}

void ScreenWalk::each_screen(const std::function<void()>& check) {
    Startup::register_screens();
    stage->show();
    for (const QString& path : ScreenRegistry::instance().paths()) {
        const int pages = path == QLatin1String("ui/MainMenu") ? 4 : 1;
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(path.toStdString() + " " + std::to_string(page));
            MainMenu::_last_tab = page;
            open(path);
            check();
        }
    }
    // The tab is static and outlives the walk, so it is set back to the first page for whatever
    // opens the hub next.
    MainMenu::_last_tab = 0;
}
