#pragma once
#include "ShooterFixture.h"

#include "arcade/HeartsGameBase.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"

#include <QAbstractButton>
#include <QPointer>

class AppLifecycle;

// The shooters' stage and result road with the 4AM hearts games registered, each seeded, and the
// moves of a pupil on them.
class TimedFixture : public ShooterFixture {
protected:
    void SetUp() override;

    // Opens (or reopens) a game through the navigation.
    template <class Game = HeartsGameBase>
    Game* open_game(const QString& path) {
        open_path(path);
        return qobject_cast<Game*>(stage->current_screen());
    }
    void open_path(const QString& path);
    // Registers a game made with the fixture's seed.
    template <class Game>
    static void add_seeded() {
        ScreenRegistry::instance().add(Game::PATH, [](QWidget* parent) {
            auto* game = new Game(parent);
            game->seed_random(seed);
            return game;
        });
    }
    // Presses an option as a finger does.
    static void tap(HeartsGameBase* game, int option);
    static void tap_right(HeartsGameBase* game) { tap(game, game->round().correct); }
    // The first wrong option still enabled.
    static void tap_wrong(HeartsGameBase* game);
    // One frame that brings the question's clock down to `left` seconds.
    static void run_clock_to(HeartsGameBase* game, double left);
    // Answers in turn: r right, w the first wrong option still on, t the countdown run out, x a
    // wrong pick and then the right one; `pause` seconds after each but the last.
    static void play(HeartsGameBase* game, const char* picks, double pause);
    // The game ends within the pause but not before it.
    static void ends_after(HeartsGameBase* game, double pause);
    // Back to the screen before during a pause: once every pause has passed, nothing of the game
    // is left and nothing was recorded.
    void expect_nothing_after_leaving(QPointer<HeartsGameBase> game);
    static AppLifecycle* lifecycle();
    // The stars of the end panel.
    static int stars(QWidget* game);
};
