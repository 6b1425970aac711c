/*
 * Plays the square-root slicing game frame by frame and checks its numbers, score, hearts, clock
 * and the one result it reports. The number rules are tested as plain static functions; the rest
 * runs on a screen whose random source is seeded, so the bubbles come in the same order on each
 * run. A typical test opens the game with start(), gets a bubble of the wanted kind from
 * wait_for() and hands it to slice(). Time passes only through frames() and seconds(), and the
 * tests that read the learner's log put the fake profile in before they open the game.
 */
#include "ShooterFixture.h"

#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "arcade/sqrt_ninja/SqrtNinjaGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "quiz/QuizEffects.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QPointer>
#include <cmath>

namespace {

TEST(SqrtNinjaNumbers, NearMissesAreNeverSquaresAndNeverBelowTwo) {
    // near_miss() gives entry plus offset unless that is a square or falls below two. The offsets
    // run over what lies up to three away from an entry.
    for (int entry : SqrtNinjaGame::PERFECT)
        for (int offset : {1, 2, 3, -1, -2}) {
            const int n = SqrtNinjaGame::near_miss(entry, offset);
            EXPECT_FALSE(SqrtNinjaGame::is_square(n)) << entry << offset;
            EXPECT_GE(n, 2);
            EXPECT_LE(std::abs(n - entry), 3);
        }
    // 4 - 2 = 2 is neither a square nor below two, so it stands as it is.
    EXPECT_EQ(SqrtNinjaGame::near_miss(4, -2), 2);
    EXPECT_EQ(SqrtNinjaGame::near_miss(4, -3), 6);  // 1 is a square: the entry plus two instead
    int squares = 0;
    // The fixed seed makes the 4000 draws the same on each run, so the bounds below cannot fail by
    // chance now and then.
    std::mt19937 random(3);
    for (int i = 0; i < 4000; ++i) {
        const int n = SqrtNinjaGame::draw_number(random);
        EXPECT_GE(n, 2);
        // 172 is 13 squared, 169, plus 3, the farthest a near miss lies from its entry.
        EXPECT_LE(n, 172);
        // The bool adds one for a square and nothing otherwise.
        squares += SqrtNinjaGame::is_square(n);
    }
    // About 55% squares.
    EXPECT_GT(squares, 2000);
    // 55% of 4000 is 2200; the two bounds allow from 50% to 60%, far wider than the spread of that
    // many draws.
    EXPECT_LT(squares, 2400);
}

class SqrtNinjaTest : public ShooterFixture {
protected:
    void SetUp() override {
        ShooterFixture::SetUp();
        Startup::register_screens();
        be_4am_pupil();
        // Comes after register_screens(), so that this seeded factory is the one left under the
        // path. The lambda captures nothing.
        ScreenRegistry::instance().add(SqrtNinjaGame::PATH, [](QWidget* parent) {
            auto* game = new SqrtNinjaGame(parent);
            game->seed_random(seed);
            return game;
        });
    }
    // Null when the stage ends up on another screen; the tests assert on that before they go on.
    SqrtNinjaGame* start() {
        nav()->change_scene(SqrtNinjaGame::PATH);
        frames(1);
        return qobject_cast<SqrtNinjaGame*>(stage->current_screen());
    }
    // Steps frames until a bubble of that kind has come into view; null when none came in 20 s.
    static ShooterTarget* wait_for(SqrtNinjaGame* game, bool square) {
        // 20 * 60 frames are 20 s at 60 a second. The loop also stops when the game ends, since no
        // further bubble would come.
        for (int i = 0; i < 20 * 60 && game->running(); ++i) {
            // Bubbles rise from below, so one is in full view once its top is a bubble's height
            // above the field's lower edge. In a field 600 high with bubbles of 88, that is y at
            // 512 or less.
            const int bottom = game->field()->height() - SqrtNinjaGame::BUBBLE;
            for (ShooterTarget* b : game->bubbles())
                if (!b->shot && b->correct == square && b->y <= bottom) return b;
            frames(1);
        }
        return nullptr;
    }
};

TEST_F(SqrtNinjaTest, TheScreenStartsFullAndTheClockNeverShowsZeroWhileRunning) {
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text(game, "TopBarTitle"), "🥷 نينجا الجذور");
    EXPECT_EQ(text(game, "HeartsLabel"), "❤❤❤");
    EXPECT_EQ(text(game, "ScoreLabel"), "⭐ 0");
    EXPECT_EQ(text(game, "TimeLabel"), "⏱\uFE0F 40");
    EXPECT_EQ(text(game, "IntroLabel"), "اقطع الجذور التي تساوي عدداً طبيعياً (المربّعات الكاملة) — تجنّب الباقي!");
    EXPECT_EQ(game->field()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(game->game_id, "sqrt_ninja");
    EXPECT_EQ(game->chapter_id, "4am-square-roots");
    EXPECT_EQ(game->academic_year, "4AM");
    EXPECT_EQ(game->base_xp, 120);
    frames(1);
    // The clock rounds up: two frames in, about 39.97 s are left and the label still says 40. For
    // the same reason it shows 1 through the last second and not 0.
    EXPECT_EQ(text(game, "TimeLabel"), "⏱\uFE0F 40");
    // Proves that the clock was followed down to its last second, as a game that stopped early
    // would also never show 0.
    bool saw_one = false;
    while (game->running()) {
        const QString shown = text(game, "TimeLabel");
        EXPECT_NE(shown, "⏱\uFE0F 0");
        saw_one |= shown == "⏱\uFE0F 1";
        for (ShooterTarget* b : game->bubbles()) {
            // Here option holds the number under the root itself, not an index into a list of
            // answers.
            EXPECT_EQ(b->text(), QStringLiteral("√%1").arg(b->option));
            EXPECT_EQ(b->size(), QSize(88, 88));
            // Only the sides are checked: bubbles enter and leave across the field's lower and
            // upper edges.
            EXPECT_GE(b->x, 0);
            EXPECT_LE(b->x + 88, game->field()->width());
        }
        frames(1);
    }
    EXPECT_TRUE(saw_one);
    EXPECT_TRUE(game->ended());
    EXPECT_EQ(game->time_left(), 0);
}

TEST_F(SqrtNinjaTest, FifteenRightSlicesPassTwelveOfTwelveAndTheExtraOnlyScores) {
    use_fake_profile();
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    int expected_score = 0;
    for (int i = 0; i < 15; ++i) {
        ShooterTarget* b = wait_for(game, true);
        ASSERT_NE(b, nullptr) << i;
        // Both values are read before the slice, which raises the run. The run is asked of the
        // game each time and not taken from i, because a square that floats away unsliced would
        // reset it.
        const int combo = game->combo() + 1, n = b->option;
        game->slice(b);
        game->slice(b);  // twice in one frame
        // A right slice gives 10 plus the run it makes, so an unbroken start scores 11, 12 and 13,
        // 36 in all. The second slice of the same bubble adds nothing.
        expected_score += 10 + combo;
        if (i == 0) {
            const auto floats = game->findChildren<RisingText*>();
            ASSERT_EQ(floats.size(), 1);
            // The floating text wraps its formula in direction isolates and uses no-break spaces.
            // With those evened out, slicing 49 reads √49 = 7  +11.
            QString shown = floats[0]->text().remove(QChar(0x2066)).remove(QChar(0x2069));
            shown.replace(QChar(0x00A0), QLatin1Char(' '));
            EXPECT_EQ(shown, QStringLiteral("√%1 = %2  +11").arg(n).arg(std::lround(std::sqrt(n))));
        }
        EXPECT_EQ(game->score(), expected_score);
        EXPECT_EQ(game->correct(), i + 1);
        // The run is shown from two on; a single slice leaves the plain score.
        if (combo >= 2) EXPECT_EQ(text(game, "ScoreLabel"), QStringLiteral("⭐ %1   🔥×%2").arg(expected_score).arg(combo));
    }
    EXPECT_EQ(game->hearts(), 3);
    const int best = game->best_combo();
    // 41 s outlast the 40 s clock, so the game ends by time with its three hearts left.
    seconds(41);
    ASSERT_TRUE(game->ended());
    EXPECT_TRUE(game->bubbles().empty());
    // Fifteen right slices are reported as 12 of 12, which earns the full 120 XP, plus one for
    // each slice of the best run.
    EXPECT_EQ(learner->log, QStringList{QStringLiteral("record|sqrt_ninja|12|12|%1").arg(120 + best)});
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 12 / 12");
    EXPECT_EQ(badges.infos.last().value("module_title"), "الجذور والمربّعات الكاملة");
}

TEST_F(SqrtNinjaTest, TheThirdWrongSliceEndsTheGameAtOnce) {
    use_fake_profile();
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    // Two right slices first, so that the result below is not zero.
    for (int i = 0; i < 2; ++i) {
        ShooterTarget* b = wait_for(game, true);
        ASSERT_NE(b, nullptr);
        game->slice(b);
    }
    for (int i = 0; i < 3; ++i) {
        ShooterTarget* b = wait_for(game, false);
        ASSERT_NE(b, nullptr) << i;
        game->slice(b);
        EXPECT_EQ(game->combo(), 0);
        // 2 - i hearts are left after each wrong slice: two, then one, then none.
        EXPECT_EQ(text(game, "HeartsLabel"), QStringLiteral("❤").repeated(2 - i));
    }
    EXPECT_TRUE(game->ended());
    EXPECT_FALSE(game->running());
    // Time is still left, so it was the hearts that ended the game and not the clock.
    EXPECT_GT(game->time_left(), 0);
    // 2 of 12 earn 20 of the 120 XP, and the best run of two adds 2, which makes 22.
    EXPECT_EQ(learner->log, QStringList{QStringLiteral("record|sqrt_ninja|2|12|%1").arg(22)});
    // Nothing slices or spawns after the end.
    seconds(2);
    EXPECT_TRUE(game->bubbles().empty());
    EXPECT_FALSE(game->answer_current(true));
    EXPECT_EQ(learner->log.size(), 1);
}

TEST_F(SqrtNinjaTest, ASquareLetGoBreaksTheRunButCostsNoHeart) {
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 2; ++i) {
        ShooterTarget* b = wait_for(game, true);
        ASSERT_NE(b, nullptr);
        game->slice(b);
    }
    ASSERT_EQ(game->combo(), 2);
    // Let everything float away; the first square that leaves unsliced ends the run.
    QPointer<ShooterTarget> square = wait_for(game, true);
    // The QPointer turns null when the bubble is deleted, so the loop below ends then instead of
    // following a dead pointer.
    ASSERT_TRUE(square);
    while (square && game->running() && game->combo() == 2) frames(1);
    EXPECT_EQ(game->combo(), 0);
    EXPECT_EQ(game->hearts(), 3);
    EXPECT_EQ(game->best_combo(), 2);
    // With the run gone the label falls back to the bare score.
    EXPECT_EQ(text(game, "ScoreLabel"), QStringLiteral("⭐ %1").arg(game->score()));
}

TEST_F(SqrtNinjaTest, AFadingBubbleCannotBeSlicedAgain) {
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    ShooterTarget* wrong = wait_for(game, false);
    ASSERT_NE(wrong, nullptr);
    game->slice(wrong);
    // Three frames are 0.05 s: the sliced bubble is fading and growing but still exists, so a
    // second slice can reach it.
    frames(3);
    ASSERT_LT(wrong->fade(), 1.0);
    EXPECT_GT(wrong->grow(), 1.0);
    game->slice(wrong);
    // One heart lost, not two.
    EXPECT_EQ(game->hearts(), 2);
    seconds(0.3);
    // Objects given to deleteLater() go only when their event is delivered, so the test delivers
    // it by hand. After this the old pointer is compared with the list and not followed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(std::find(game->bubbles().begin(), game->bubbles().end(), wrong) == game->bubbles().end());
}

TEST_F(SqrtNinjaTest, APauseFreezesTheClockAndBackLeavesNoResult) {
    use_fake_profile();
    QPointer<SqrtNinjaGame> game = start();
    ASSERT_TRUE(game);
    seconds(5);
    const double left = game->time_left();
    lifecycle()->on_background();
    ASSERT_TRUE(game->session()->suspended());
    // A minute is longer than the whole 40 s clock, so a clock that still ran would have ended the
    // game.
    seconds(60);
    EXPECT_EQ(game->time_left(), left);
    EXPECT_FALSE(game->ended());
    lifecycle()->on_foreground();
    seconds(1);
    EXPECT_LT(game->time_left(), left);
    nav()->go_back();
    // 45 s would carry the abandoned game past its end, had it lived on, and a result would then
    // stand in the log.
    seconds(45);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(game);
    EXPECT_TRUE(learner->log.isEmpty());
}

// A right slice in the last frame before the time runs out counts, and the end comes once.
TEST_F(SqrtNinjaTest, ASliceInTheLastFrameCountsAndTheGameEndsOnce) {
    use_fake_profile();
    SqrtNinjaGame* game = start();
    ASSERT_NE(game, nullptr);
    while (game->time_left() > 1.5 / 60) frames(1);
    // The loop leaves at most one and a half frames of time, so the slice below falls in the last
    // moments of play.
    ASSERT_TRUE(game->running());
    ShooterTarget* square = nullptr;
    for (ShooterTarget* b : game->bubbles())
        if (b->correct && !b->shot) square = b;
    ASSERT_NE(square, nullptr);
    game->slice(square);
    frames(2);  // the last frame may leave a rounding's worth of time
    ASSERT_TRUE(game->ended());
    game->slice(square);
    frames(60);
    // 1 of 12 earns 10 of the 120 XP and the run of one adds 1. A single entry shows that the end
    // was reported once.
    EXPECT_EQ(learner->log, QStringList{QStringLiteral("record|sqrt_ninja|1|12|11")});
}

TEST_F(SqrtNinjaTest, OpensFromThe4AMLevelScreenAndTheHub) {
    use_fake_profile();
    learner->selected_year = QStringLiteral("4AM");
    nav()->change_scene(LevelManager::PATH);
    frames(30);
    auto* entry = stage->current_screen()->findChild<QAbstractButton*>("Game_sqrt_ninja");
    ASSERT_NE(entry, nullptr);
    entry->click();
    frames(30);
    EXPECT_NE(qobject_cast<SqrtNinjaGame*>(stage->current_screen()), nullptr);
    const QVariantMap row = catalog_row(QStringLiteral("sqrt_ninja"), QStringLiteral("4AM"));
    EXPECT_EQ(MathGameCatalog::entry_scene(row), SqrtNinjaGame::PATH);
    EXPECT_EQ(MathGameCatalog::entry_title(row), "🥷 نينجا الجذور");
}

TEST_F(SqrtNinjaTest, TheScreenIsLaidOutSoundlyInBothModesAndEverySize) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        stage->resize(size);
        for (bool light : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(light ? "light" : "dark").toStdString());
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(2);
            SqrtNinjaGame* game = start();
            ASSERT_NE(game, nullptr);
            seconds(4);
            // Makes sure the layout is judged with bubbles in play and not on an empty field.
            ASSERT_FALSE(game->bubbles().empty());
            const QStringList faults = layout_faults(game, game->bubbles());
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            EXPECT_GT(game->field()->height(), size.height() / 2);
        }
    }
}

}  // namespace
