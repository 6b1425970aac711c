/*
 * Sets up a stage with a pupil, a menu screen and seeded shooters, and gives tests the means to
 * play them. Targets appear as frames run, so the tap helpers first step frames until the wanted
 * option can be hit, then press and release on it. The fixtures for drag games and quizzes build
 * on this SetUp and reuse its rounds and services. Other helpers read labels, open the games hub
 * and collect layout faults.
 */
#include "ShooterFixture.h"

#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "arcade/ShooterGames.h"
#include "arcade/asteroid_smasher/AsteroidSmasherGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GamesArcadeScreen.h"
#include "quiz/MathGameCatalog.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QPointer>
#include <QTest>

void ShooterFixture::SetUp() {
    StageFixture::SetUp();
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
    register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("ui/MainMenu")});
    // The factories below read this static when they build a game, so a test may change it before
    // opening one; setting it here undoes such a change for the next test.
    seed = 5;
    ShooterGames::register_screens(ScreenRegistry::instance());
    ScreenRegistry::instance().add(TestShooter::PATH, [](QWidget* parent) {
        auto* game = new TestShooter(parent);
        game->seed_random(seed);
        return game;
    });
    ScreenRegistry::instance().add(AsteroidSmasherGame::PATH, [](QWidget* parent) {
        auto* game = new AsteroidSmasherGame(parent);
        game->seed_random(seed);
        return game;
    });
    TestShooter::next_rounds = rounds(8);
    TestShooter::next_motion = QStringLiteral("side");
    stage->show();
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(QStringLiteral("test/Menu"));
    frames(2);
    // The fixture's own objects go under these three names, while the app's profile stays
    // registered until use_fake_profile is called.
    Services::add(QStringLiteral("Gamification"), &gamification);
    Services::add(QStringLiteral("Achievements"), &badges);
    Services::add(QStringLiteral("Backend"), &backend);
}

// Round i = 1 with four options has the texts 20, 21, 22 and 23 and correct index 1, so its answer
// is 21. The correct place moves on with each round and wraps. The hint stays empty, and options
// must be at least 1 because of the remainder.
std::vector<ArcadeRound> ShooterFixture::rounds(int n, int options) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < n; ++i) {
        QStringList texts;
        for (int k = 0; k < options; ++k) texts << QString::number(10 * (i + 1) + k);
        out.push_back({QStringLiteral("السؤال %1").arg(i + 1), texts, i % options, {}});
    }
    return out;
}

void ShooterFixture::use_fake_profile() {
    learner = std::make_unique<FakeResultProfile>(QStringLiteral("1AS"), QStringLiteral("science_core"));
    // The fixture's learner member owns the fake; Services is handed a plain pointer.
    Services::add(QStringLiteral("Profile"), learner.get());
}

// Returns null when the screen that ends up current is not a shooter, so callers should check
// before using it.
ActionArcadeBase* ShooterFixture::open(const QString& path) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (ScreenRegistry::path_of(stage->current_screen()) == path) nav->reload_scene();
    else nav->change_scene(path);
    frames(2);
    return qobject_cast<ActionArcadeBase*>(stage->current_screen());
}

// Gives up with null after 20 * 60 = 1200 frames. A target already shot or disabled is passed
// over, since a tap needs one that can still be hit.
ShooterTarget* ShooterFixture::wait_for(ActionArcadeBase* game, int option) {
    for (int i = 0; i < 20 * 60 && game; ++i) {
        for (ShooterTarget* t : game->targets())
            if (t->option == option && !t->shot && t->isEnabled()) return t;
        frames(1);
    }
    return nullptr;
}

// The wrong option is the one after the correct one, wrapping round: with four options and correct
// index 3 it is (3 + 1) % 4 = 0. A round with a single option has no wrong one, and the game must
// not be null.
ShooterTarget* ShooterFixture::wait_for(ActionArcadeBase* game, bool right) {
    const int correct = game->model().round().correct;
    return wait_for(game, right ? correct : (correct + 1) % int(game->model().round().options.size()));
}

void ShooterFixture::tap(ActionArcadeBase* game, bool right) {
    ShooterTarget* target = wait_for(game, right);
    ASSERT_NE(target, nullptr);
    tap(target);
}

void ShooterFixture::tap(ShooterTarget* target) {
    // The press itself may destroy the target; the QPointer then turns null and the release is
    // left out.
    QPointer<ShooterTarget> finger(target);
    QTest::mousePress(target, Qt::LeftButton, {}, target->rect().center());
    if (finger) QTest::mouseRelease(finger, Qt::LeftButton, {}, finger->rect().center());
}

// No-break spaces stay in the text, unlike in the bare helpers of the derived fixtures. A null
// game or a missing label gives an empty string.
QString ShooterFixture::text(QWidget* game, const char* name) {
    auto* label = game ? game->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    // Without the labels' right-to-left mark and the formulas' left-to-right isolates.
    return label ? label->text().remove(QChar(0x200F)).remove(QChar(0x2066)).remove(QChar(0x2069)) : QString();
}

BackButtonManager* ShooterFixture::nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

// An id not found in that year's entries gives an empty map.
QVariantMap ShooterFixture::catalog_row(const QString& id, const QString& year) {
    for (const QVariant& e : MathGameCatalog::builtin_entries(year))
        if (MathGameCatalog::entry_id(e.toMap()) == id) return e.toMap();
    return {};
}

// The hub is laid over the current screen as its child, not opened through the navigation, so it
// is destroyed with that screen. The caller gets the hub's root widget, not the hub itself.
QWidget* ShooterFixture::open_games_hub() {
    auto* hub = new GamesArcadeScreen(stage->current_screen());
    hub->setGeometry(stage->current_screen()->rect());
    hub->show();
    hub->open();
    frames(2);
    return hub->root();
}

AppLifecycle* ShooterFixture::lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }

void ShooterFixture::be_4am_pupil() {
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(QStringLiteral("سارة"), QStringLiteral("4AM"), QStringLiteral("common_core"));
}

// Moving targets may cross labels and edges, so they are hidden while the layout is measured. Each
// sprite passed in is shown afterwards, even one that was hidden before the call.
QStringList ShooterFixture::layout_faults(QWidget* game, const std::vector<ShooterTarget*>& sprites) {
    for (ShooterTarget* t : sprites) t->hide();
    const QStringList faults = LayoutCheck::short_wrapped_labels(game) + LayoutCheck::cut_off(game) + LayoutCheck::overlaps(game);
    for (ShooterTarget* t : sprites) t->show();
    return faults;
}
