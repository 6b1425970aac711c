/*
 * Drives the coaster game through its on-screen buttons on a real stage, while fakes take the
 * place of the profile, gamification, achievements and audio services. A test starts on a freshly
 * opened game with a fixed seed, so the targets repeat from run to run. From there solve() steps
 * the line onto the target, which scores the round and pauses play, and next_round() lets that
 * pause run out. Outcomes are read from the live play state, the label texts and the logs that the
 * fakes keep.
 */
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeResultRoad.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "graph/ExprParser.h"
#include "graph/FunctionCoasterGame.h"
#include "graph/GraphCanvas.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/MathGameCatalog.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {

class CoasterTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("ui/MainMenu")});
        ScreenRegistry::instance().add(FunctionCoasterGame::PATH, [](QWidget* parent) {
            auto* game = new FunctionCoasterGame(parent);
            game->seed_random(7);
            return game;
        });
        // Fetched before the fake takes over the "Profile" key below.
        // AnotherLearnerAtTheEndGetsNothing needs this pointer to put the real profile back.
        real_profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
        learner = std::make_unique<FakeResultProfile>(QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::add(QStringLiteral("Profile"), learner.get());
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
        Services::add(QStringLiteral("Audio"), &audio);
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        nav()->change_scene(FunctionCoasterGame::PATH);
        frames(2);
        game = qobject_cast<FunctionCoasterGame*>(stage->current_screen());
        // A fatal failure here keeps the test body from running, so the tests can use game without
        // checking it again.
        ASSERT_NE(game, nullptr);
        // Drops whatever opening the screens logged. The stepper test compares an exact number of
        // clicks and would be off otherwise.
        audio.log.clear();
    }

    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

    // Removes the invisible right-to-left mark (U+200F), so expectations can be written as the
    // visible text alone. A label that is not found reads "(none)", which fails the comparison
    // instead of dereferencing null.
    QString text(const char* name) const {
        auto* label = game->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text().remove(QChar(0x200F)) : QStringLiteral("(none)");
    }
    void click(const char* name) {
        auto* button = game->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Steps the pupil's line onto the target with the on-screen buttons.
    void solve() {
        // A reference, so both loops see the state that each click changes. From 0x towards a = 2,
        // b = 3 this presses SlopePlus twice, then InterceptPlus three times. The match pauses the
        // round at once, so when the intercept already fits, the last slope step ends the work and
        // the second loop is skipped.
        const auto& p = game->play();
        while (!p._paused && p._sa != p._ta) click(p._sa < p._ta ? "SlopePlus" : "SlopeMinus");
        while (!p._paused && p._sb != p._tb) click(p._sb < p._tb ? "InterceptPlus" : "InterceptMinus");
        ASSERT_TRUE(p._paused);
    }
    // The extra 0.05 s carries the clock past the end of the pause. After the last round it uses
    // up only 0.05 s of the 0.3 s wait before the end.
    void next_round() { seconds(FunctionCoasterGame::SOLVED_PAUSE + 0.05); }

    std::unique_ptr<FakeResultProfile> learner;
    PlayerProfileManager* real_profile = nullptr;
    FakeGamification gamification;
    FakeBadges badges;
    FakeAudio audio;
    FunctionCoasterGame* game = nullptr;
};

// Plays without a hint. The rounds add up to 18 + 21 + 24 + 27 + 30 = 120, and the award and the
// record carry 135, so a perfect game gains 15 more at its end.
TEST_F(CoasterTest, FiveCleanRoundsScoreAPerfectGame) {
    EXPECT_EQ(game->game_id, "function_coaster");
    EXPECT_EQ(game->chapter_id, "1as-functions");
    EXPECT_EQ(game->academic_year, "1AS");
    EXPECT_EQ(game->stream_tags, (QStringList{"1as", "mathematics"}));
    EXPECT_EQ(text("TopBarTitle"), "🎢 أفعوانية الدوال");
    EXPECT_EQ(text("FormulaLabel"), "f(x) = 0x");
    // Each value is 15 plus 3 for every round in the current run: 15 + 3 = 18 for the first, 15 +
    // 15 = 30 for the fifth.
    const int points[] = {18, 21, 24, 27, 30};
    int total = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(text("ProgressLabel"), QStringLiteral("%1 / 5").arg(round + 1));
        EXPECT_EQ(text("StatusLabel"), "طابق المنحنى الأزرق!");
        // The game opens on 0x, so a target slope of 0 would leave nothing to do with the slope
        // buttons.
        EXPECT_NE(game->play()._ta, 0);
        solve();
        total += points[round];
        EXPECT_EQ(game->play()._score, total);
        EXPECT_EQ(text("ScoreLabel"), QStringLiteral("⭐ %1").arg(total));
        EXPECT_EQ(text("StatusLabel"), "🎉 تطابق تام! f(x) = " + FunctionCoasterGame::_lin(game->play()._ta, game->play()._tb));
        EXPECT_TRUE(audio.log.endsWith("sfx:correct"));
        next_round();
    }
    EXPECT_FALSE(game->ended());  // the end comes 0.3 s after the last pause
    seconds(0.35);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(gamification.awards, QStringList{"135|game_completed|1as-functions||0|1"});
    // Compares the whole log, so a second record of the same game would fail here too.
    EXPECT_EQ(learner->log, QStringList{"record|function_coaster|5|5|135"});
    EXPECT_EQ(text("EndStars"), "⭐⭐⭐");
    EXPECT_EQ(badges.log.count(QStringLiteral("answer||1")), 5);
    EXPECT_TRUE(badges.log.contains("combo|5"));
}

// A hint sets the run back to 0, and the aided solve then starts it again at 1. That round still
// earns 18 points but is not counted as correct, which gives 4 correct rounds and two stars. The
// rounds make 102 points and the award 107, so the end adds 5 here.
TEST_F(CoasterTest, TheHintCostsTheRoundAndItsRun) {
    for (int round = 0; round < 5; ++round) {
        if (round == 2) {
            click("HintButton");
            EXPECT_EQ(text("StatusLabel"),
                      QStringLiteral("💡 الهدف: a = %1 ، b = %2").arg(game->play()._ta).arg(game->play()._tb));
            click("HintButton");  // again: the same
            EXPECT_EQ(game->play()._combo, 0);
        }
        solve();
        // The run after each solve. The hint in the third round breaks it at 2, and the last three
        // rounds build the best run of 3.
        const int combos[] = {1, 2, 1, 2, 3};
        EXPECT_EQ(game->play()._combo, combos[round]);
        if (round == 2) EXPECT_EQ(text("StatusLabel"), "✔ صحيح (بمساعدة التلميح)");
        next_round();
    }
    seconds(0.35);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(game->play()._correct, 4);
    EXPECT_EQ(game->play()._best_combo, 3);
    EXPECT_EQ(game->play()._score, 18 + 21 + 18 + 21 + 24);
    EXPECT_EQ(gamification.awards, QStringList{"107|game_completed|1as-functions||0|1"});
    EXPECT_EQ(text("EndStars"), "⭐⭐☆");
}

TEST_F(CoasterTest, TheSteppersStopAtTheirLimitsAndStillClick) {
    const auto& p = game->play();
    // The intercept off the target first, so stepping the slope cannot solve the round.
    click(p._tb < 6 ? "InterceptPlus" : "InterceptMinus");
    // Four steps reach the limit from 0, and the other two have to leave the slope at 4.
    for (int i = 0; i < 6; ++i) click("SlopePlus");
    EXPECT_EQ(p._sa, 4);
    // Eight steps lead from 4 to -4, and the last two are held there.
    for (int i = 0; i < 10; ++i) click("SlopeMinus");
    EXPECT_EQ(p._sa, -4);
    EXPECT_EQ(text("SlopeValue"), "-4");
    // Only the first 11 characters, which end after the slope. What follows depends on which way
    // the intercept was stepped at the start.
    EXPECT_EQ(text("FormulaLabel").left(11), "f(x) = -4x ");
    // The slope is off the target now (it lies in -3..3): the intercept can pass it.
    for (int i = 0; i < 14; ++i) click("InterceptPlus");
    EXPECT_EQ(p._sb, 6);
    for (int i = 0; i < 14; ++i) click("InterceptMinus");
    EXPECT_EQ(p._sb, -6);
    EXPECT_EQ(text("FormulaLabel"), "f(x) = -4x − 6");
    // 45 presses in all. Those held back at a limit are counted as well, so the button sounds even
    // when the value stays.
    EXPECT_EQ(audio.log.count("sfx:click"), 1 + 6 + 10 + 14 + 14);
    EXPECT_FALSE(p._paused);
}

TEST_F(CoasterTest, PressesDuringThePauseDoNothing) {
    solve();
    // A copy, not a reference as in the other tests. A reference would compare the state with
    // itself below.
    const auto before = game->play();
    const QString status = text("StatusLabel"), formula = text("FormulaLabel");
    audio.log.clear();
    for (const char* name : {"SlopePlus", "SlopeMinus", "InterceptPlus", "InterceptMinus", "HintButton"}) click(name);
    frames(30);
    for (const char* name : {"SlopePlus", "HintButton"}) click(name);
    EXPECT_TRUE(audio.log.isEmpty());
    EXPECT_EQ(game->play()._sa, before._sa);
    EXPECT_EQ(game->play()._sb, before._sb);
    EXPECT_EQ(game->play()._score, before._score);
    // A hint pressed after the solve must not turn the finished round into an aided one.
    EXPECT_TRUE(game->play()._round_clean);
    EXPECT_EQ(text("StatusLabel"), status);
    EXPECT_EQ(text("FormulaLabel"), formula);
    next_round();
    // The round index starts at 0 while the label starts at 1, so index 1 reads "2 / 5".
    EXPECT_EQ(game->play()._round, 1);
    EXPECT_FALSE(game->play()._paused);
    EXPECT_EQ(text("ProgressLabel"), "2 / 5");
}

// A slope of 1 or -1 is written without its digit, a zero intercept is dropped, and a zero slope
// stays as 0x. The typographic minus stands before a bare x and before the intercept, while -2x
// keeps the plain hyphen.
TEST_F(CoasterTest, LinesAreWrittenAsAPupilReadsThem) {
    const struct {
        int a, b;
        const char* text;
    } rows[] = {
        {-1, 4, "−x + 4"}, {2, -3, "2x − 3"}, {-2, 0, "-2x"}, {1, 0, "x"}, {0, 0, "0x"}, {1, -1, "x − 1"}, {3, 5, "3x + 5"},
    };
    for (const auto& row : rows) EXPECT_EQ(FunctionCoasterGame::_lin(row.a, row.b), QString::fromUtf8(row.text)) << row.a << " " << row.b;
}

TEST_F(CoasterTest, EveryStepShowsBothLinesOnTheDefaultView) {
    GraphCanvas* canvas = game->canvas();
    ASSERT_NE(canvas, nullptr);
    const auto& p = game->play();
    canvas->zoom(3);
    // Steps away from the target's slope, so the round cannot be solved by this click. With a
    // target slope of 2 the line goes from 0 to -1.
    click(p._ta > 0 ? "SlopeMinus" : "SlopePlus");
    EXPECT_EQ(canvas->x_half, 10.0);
    // f_tree holds the pupil's line and g_tree the target. Small whole numbers are exact in a
    // double, so plain equality works.
    EXPECT_EQ(ExprParser::eval(canvas->f_tree, 2.0), p._sa * 2.0 + p._sb);
    EXPECT_EQ(ExprParser::eval(canvas->g_tree, 2.0), p._ta * 2.0 + p._tb);
}

TEST_F(CoasterTest, AnEndDueWhileTheAppIsAwayWaitsForItsReturn) {
    auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"));
    for (int round = 0; round < 4; ++round) {
        solve();
        next_round();
    }
    solve();
    // The app leaves after the fifth solve but before the game has ended. The 3 s spent away must
    // not end it, and the end follows within 1 s of the return.
    seconds(0.5);
    emit lifecycle->app_paused();
    seconds(3);
    EXPECT_FALSE(game->ended());
    emit lifecycle->app_resumed();
    seconds(1);
    EXPECT_TRUE(game->ended());
    EXPECT_EQ(learner->log, QStringList{"record|function_coaster|5|5|135"});
}

TEST_F(CoasterTest, AnotherLearnerAtTheEndGetsNothing) {
    for (int round = 0; round < 5; ++round) {
        solve();
        next_round();
    }
    // Another learner signs in while the end waits.
    ASSERT_NE(real_profile, nullptr);
    real_profile->set_identity(QStringLiteral("ليلى"), QStringLiteral("2AS"), QStringLiteral("science_core"));
    // Puts the real profile, now with another identity, back under the key the fake was using. The
    // end is still pending at this point, and it must neither show nor pay out to either learner.
    Services::add(QStringLiteral("Profile"), real_profile);
    seconds(1);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_TRUE(learner->log.isEmpty());
}

TEST_F(CoasterTest, TheScreenFitsAPhoneAndTheCatalogNamesIt) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        stage->resize(size);
        frames(2);
        EXPECT_EQ(LayoutCheck::overlaps(game), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::cut_off(game), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList()) << size.width();
        auto* plus = game->findChild<QAbstractButton*>("SlopePlus");
        EXPECT_GE(plus->width(), 56);
        EXPECT_GE(plus->height(), 48);
    }
    // Without this flag the loop would also pass when the catalog has no entry for the game at
    // all.
    bool found = false;
    for (const QVariant& entry : MathGameCatalog::builtin_entries(QStringLiteral("1AS"))) {
        const QVariantMap row = entry.toMap();
        if (MathGameCatalog::entry_id(row) != "function_coaster") continue;
        found = true;
        EXPECT_EQ(MathGameCatalog::entry_title(row), "🎢 أفعوانية الدوال");
        EXPECT_EQ(MathGameCatalog::entry_scene(row), FunctionCoasterGame::PATH);
    }
    EXPECT_TRUE(found);
}

}  // namespace
