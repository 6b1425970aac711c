#pragma once
// The escape room's screen on a stage with a 3AS mathematics learner, and what its tests read.
#include "escape/EscapeGame.h"
#include "escape/EscapeModel.h"
#include "escape/RescueJourney.h"
#include "support/AppFixture.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

using json = nlohmann::json;

const QString START = QStringLiteral("test/Start");
const QString ROUTE_LAB = QStringLiteral("games/route_engineer/RouteLabGame");

inline json session_with(std::initializer_list<int> steps, int goal = 4, bool challenge = false, bool escaped = false,
                         qint64 seed = 4217) {
    json s = EscapeModel::fresh(seed);
    s["steps"] = json(std::vector<int>(steps));
    s["goal"] = goal;
    s["challenge"] = challenge;
    s["escaped"] = escaped;
    return s;
}

class EscapeGameTest : public StageFixture {
protected:
    void SetUp() override {
        _font = QGuiApplication::font();
        StageFixture::SetUp();
        register_test_screens({START});
        EscapeGame::register_screen();
        learner("3AS", "mathematics");
        stage->show();
        nav()->change_scene(START);
        frames(2);
        RescueJourney::take(QStringLiteral("escape"));  // no hand-off left by another test
    }
    void TearDown() override {
        EscapeGame::open_view = nullptr;
        StageFixture::TearDown();
        QGuiApplication::setFont(_font);  // the app's font goes with the app: later pictures are drawn without it
    }
    QFont _font;
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // The back action once the debounce of the previous one has passed, and its fade.
    static void back() {
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 20);
        nav()->go_back();
        seconds(1.0);
    }
    static AppLifecycle* lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }
    static void learner(const char* year, const char* stream, const char* name = "Amina") {
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QString::fromLatin1(name), QString::fromLatin1(year), QString::fromLatin1(stream));
    }
    EscapeGame* open() {
        EXPECT_EQ(nav()->change_scene(EscapeGame::PATH), NavStatus::Success);
        frames(3);
        return qobject_cast<EscapeGame*>(stage->current_screen());
    }
    static KitButton* button(EscapeGame* game, const char* name) {
        for (KitButton* b : game->findChildren<KitButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && !Node::is_queued_for_deletion(b)) return b;
        return nullptr;
    }
    static bool press(EscapeGame* game, const char* name) {
        KitButton* b = button(game, name);
        if (!b) return false;
        b->click();
        return true;
    }
    static QStringList texts(QWidget* under) {
        QStringList out;
        for (QLabel* l : under->findChildren<QLabel*>())
            if (l->isVisible() && !Node::is_queued_for_deletion(l)) out << l->text();
        return out;
    }
    static bool shows(EscapeGame* game, const QString& text) { return texts(game->body()).contains(text); }
};
