#include "HubFixture.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "home/HubLinks.h"
#include "home/MainMenu.h"

#include <QAbstractButton>

void HubFixture::SetUp() {
    StageFixture::SetUp();
    ScreenRegistry::instance().add(QStringLiteral("ui/MainMenu"), [] { return new MainMenu; });
    stand_in({QStringLiteral("ui/LoginScreen"), QStringLiteral("ui/Elsewhere")});
    MainMenu::_last_tab = 0;
    HubLinks::reset();
    StandInOverlay::log.clear();
    stage->show();
}

void HubFixture::TearDown() {
    HubLinks::reset();
    MainMenu::_last_tab = 0;
    StageFixture::TearDown();
}

// Without a profile service this does nothing. The arguments change order on the way: the name
// comes last here but first in set_identity.
void HubFixture::learner(const QString& year, const QString& stream, const QString& name) {
    if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) p->set_identity(name, year, stream);
}

void HubFixture::stand_in(const QStringList& screens) {
    for (const QString& path : screens) ScreenRegistry::instance().add(path, [] { return new StandInScreen; });
}

void HubFixture::stand_in_overlay(const QString& path) {
    ScreenRegistry::instance().add(path, [] { return new StandInOverlay; });
}

MainMenu* HubFixture::open_home() {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Opening the screen one is on does nothing: a new instance comes from elsewhere.
    if (qobject_cast<MainMenu*>(stage->current_screen())) {
        nav->change_scene(QStringLiteral("ui/Elsewhere"));
        frames(3);
    }
    nav->change_scene(QStringLiteral("ui/MainMenu"));
    frames(4);
    return qobject_cast<MainMenu*>(stage->current_screen());
}

// No frames are run after the screen is made current, so the caller decides how many pass before
// it looks.
MainMenu* HubFixture::open_home_unsettled() {
    if (qobject_cast<MainMenu*>(stage->current_screen())) {
        Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(QStringLiteral("ui/Elsewhere"));
        frames(3);
    }
    // Made by hand so the test sees the frame in which it starts.
    auto* home = qobject_cast<MainMenu*>(ScreenRegistry::instance().instantiate(QStringLiteral("ui/MainMenu")));
    stage->add_screen(home);
    stage->set_current_screen(home);
    return home;
}

QWidget* HubFixture::current() const { return stage->current_screen(); }

// A null root gives null, so a page that failed to open shows up as a failed expectation in the
// test instead of a crash here.
QAbstractButton* HubFixture::button(QWidget* root, const QString& name) {
    return root ? root->findChild<QAbstractButton*>(name) : nullptr;
}

QWidget* HubFixture::named(QWidget* root, const QString& name) { return root ? root->findChild<QWidget*>(name) : nullptr; }

QStringList HubFixture::button_texts(QWidget* root) {
    QStringList out;
    if (!root) return out;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->text().isEmpty()) out << b->text();
    return out;
}
