/*
 * Puts five hearts games, seeded, on the shooters' stage and plays them as a pupil would, by
 * clicks on the option buttons and stepped frames. A test opens a game by path, lets play turn a
 * string of picks into clicks and clock runs, then checks the end or leaves early. The picks act
 * on the game's current round, so a pause between them must be long enough for the next question
 * to come up.
 */
#include "TimedFixture.h"

#include "arcade/TimedGames.h"
#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/liquid_factory/LiquidFactoryGame.h"
#include "arcade/pyramid_shadows/PyramidShadowsGame.h"
#include "arcade/stats_detective/StatsDetectiveGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QTest>


void TimedFixture::SetUp() {
    ShooterFixture::SetUp();
    add_seeded<LiquidFactoryGame>();
    add_seeded<PyramidShadowsGame>();
    add_seeded<StatsDetectiveGame>();
    add_seeded<BombDefuseGame>();
    add_seeded<TrillionRaceGame>();
}

void TimedFixture::open_path(const QString& path) {
    // The path already on screen is reloaded, so a loop over cases starts a new game on each turn.
    if (ScreenRegistry::path_of(stage->current_screen()) == path) nav()->reload_scene();
    else nav()->change_scene(path);
    frames(2);
}

void TimedFixture::tap(HeartsGameBase* game, int option) {
    QAbstractButton* button = game->option_buttons().value(option);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TimedFixture::tap_wrong(HeartsGameBase* game) {
    for (int i = 0; i < game->option_buttons().size(); ++i)
        if (i != game->round().correct && game->option_buttons()[i]->isEnabled()) return tap(game, i);
    // A fatal failure ends only this helper, not the test that called it.
    FAIL() << "no wrong option left";
}

// With 11 s left and 0.4 wanted, the single frame lasts 10.6 s. The clock must still stand above
// the wanted time.
void TimedFixture::run_clock_to(HeartsGameBase* game, double left) { frames(1, game->time_left() - left); }

void TimedFixture::play(HeartsGameBase* game, const char* picks, double pause) {
    for (const char* p = picks; *p; ++p) {
        ASSERT_FALSE(game->ended()) << "before pick " << p - picks;
        if (*p == 't') run_clock_to(game, 0.0);
        else if (*p == 'w') tap_wrong(game);
        else {
            if (*p == 'x') tap_wrong(game);
            tap_right(game);
        }
        // No pause follows the last pick, so ends_after can measure from that answer.
        if (p[1]) seconds(pause);
    }
}

void TimedFixture::ends_after(HeartsGameBase* game, double pause) {
    // A pause of 0.7 is checked at 0.65 s and again at 0.75 s.
    seconds(pause - 0.05);
    EXPECT_FALSE(game->ended());
    seconds(0.1);
    EXPECT_TRUE(game->ended());
}

void TimedFixture::expect_nothing_after_leaving(QPointer<HeartsGameBase> game) {
    nav()->go_back();
    seconds(2);
    // Objects given to deleteLater stay until this event is delivered, and the pointer would still
    // be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(game);
    EXPECT_TRUE(gamification.awards.isEmpty());
    if (learner) EXPECT_TRUE(learner->log.isEmpty());
}

AppLifecycle* TimedFixture::lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }

int TimedFixture::stars(QWidget* game) { return text(game, "EndStars").count(QStringLiteral("⭐")); }
