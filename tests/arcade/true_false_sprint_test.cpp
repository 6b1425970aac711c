/*
 * Plays the true-or-false sprint on a stage and checks its rules for choosing statements, scoring,
 * pausing and ending. A test has a question bank put in place through the packaged-path override,
 * opens the game for a school year, presses its buttons and reads the state back. The game runs in
 * a loop: a statement is asked against the clock, an answer or a time-out makes the game busy with
 * an explanation, and the next button leads on. index() moves when a statement is settled, not
 * when the next one is shown. The override outlives the fixture object, so teardown has to clear
 * it.
 */
#include "QuizArcadeFixture.h"

#include "support/LayoutCheck.h"

#include "arcade/true_false_sprint/TrueFalseSprintGame.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "engine/Services.h"
#include "look/Palette.h"
#include "engine/Stage.h"
#include "engine/ScreenRegistry.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sprint over the small bank of tests/fixtures/arcade: four statements for 3AS, two for 1AS
// (beside an entry that is not an object), a 2AS value that is not a list and a 4AM list without
// any object.
class TrueFalseSprintTest : public QuizArcadeFixture {
protected:
    void SetUp() override {
        QuizArcadeFixture::SetUp();
        Paths::set_packaged_override(source_path(QStringLiteral("tests/fixtures/arcade")));
        // The lambda captures nothing, so seed has to be reachable without the fixture object. A
        // fixed seed makes a failing run repeatable.
        ScreenRegistry::instance().add(TrueFalseSprintGame::PATH, [](QWidget* parent) {
            auto* game = new TrueFalseSprintGame(parent);
            game->seed_random(seed);
            return game;
        });
        // The real service has to be fetched before the fake takes its place; the
        // change-of-learner test puts it back.
        real_profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
        use_fake_profile();
    }
    QPointer<PlayerProfileManager> real_profile;
    void TearDown() override {
        Paths::set_packaged_override({});
        QuizArcadeFixture::TearDown();
    }

    static AppLifecycle* lifecycle() { return Services::get<AppLifecycle>(QStringLiteral("AppLifecycle")); }
    TrueFalseSprintGame* open_sprint(const QString& year) {
        learner->selected_year = year;
        // A sprint already on stage is reloaded, so callers should use the returned pointer and
        // drop an older one.
        if (ScreenRegistry::path_of(stage->current_screen()) == TrueFalseSprintGame::PATH) nav()->reload_scene();
        else nav()->change_scene(TrueFalseSprintGame::PATH);
        frames(2);
        return qobject_cast<TrueFalseSprintGame*>(stage->current_screen());
    }
    static void press(TrueFalseSprintGame* game, bool value) {
        auto* button = game->findChild<QAbstractButton*>(value ? "TrueButton" : "FalseButton");
        ASSERT_NE(button, nullptr);
        // A simulated click goes through the widget's event handling, so a disabled button ignores
        // it. Tests that must get past the buttons call _answer() instead.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Looks up the answer of the statement at index(). Once a statement is settled that is already
    // the following one, and after the last there is none, so at() would throw.
    static void press_right(TrueFalseSprintGame* game) { press(game, game->statements().at(size_t(game->index())).ok); }
    static void press_next(TrueFalseSprintGame* game) {
        auto* next = game->findChild<QAbstractButton*>("NextButton");
        ASSERT_NE(next, nullptr);
        next->click();
        frames(1);
    }
    static QString explanation(TrueFalseSprintGame* game) {
        return game->findChild<MathTeXLabel*>("ExplanationLabel")->_source;
    }
    // Writes the bank of a fresh packaged folder.
    void use_bank(const QByteArray& bytes) {
        _dir = std::make_unique<QTemporaryDir>();
        // QFile creates no folders, so this one must exist before the open and has to match the
        // folder part of BANK_PATH.
        QDir(_dir->path()).mkpath(QStringLiteral("games/true_false_sprint"));
        QFile file(_dir->filePath(TrueFalseSprintGame::BANK_PATH));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Paths::set_packaged_override(_dir->path());
    }
    // Owns the folder on disk, which is removed when this is replaced or the fixture ends. It has
    // to live as long as the override points to it.
    std::unique_ptr<QTemporaryDir> _dir;
};

TEST_F(TrueFalseSprintTest, EachYearAsksItsOwnStatementsOrThoseOf1ASAndCountsThemAll) {
    const QStringList first_year{"جمع عددين طبيعيين", "$9 = 3 \\times 3$"};
    const QStringList third_year{"$(x^n)' = n x^{n-1}$", "كل عدد غير معدوم أس 0 يساوي 1", "$e^0 = 1$", "$e^x > 0$ لكل $x$"};
    // The year decides the chapter and the stream tags even where the statements come from 1AS:
    // 4AM keeps 4am-equations but asks the two first-year statements. 2AM and the empty year take
    // the 1AS chapter as well.
    const struct {
        const char* year;
        int count;
        const char* chapter;
        QStringList streams;
        QStringList whys;  // the explanations of the statements the year must ask
    } cases[] = {
        {"3AS", 4, "3as-derivatives", {"mathematics"}, third_year},
        {"2AM", 2, "1as-inequalities", {"1as", "mathematics"}, first_year},
        {"2AS", 2, "2as-derivatives", {"mathematics"}, first_year},          // not a list
        {"4AM", 2, "4am-equations", {"bem", "mathematics"}, first_year},     // no object in it
        {"", 2, "1as-inequalities", {"1as", "mathematics"}, first_year},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        TrueFalseSprintGame* game = open_sprint(QString::fromUtf8(c.year));
        ASSERT_NE(game, nullptr);
        // An empty year is reported as 1AS; the others keep their own name, also when they borrow
        // statements.
        const QString year = *c.year ? QString::fromUtf8(c.year) : QStringLiteral("1AS");
        EXPECT_EQ(game->game_id, "true_false_sprint");
        EXPECT_EQ(game->academic_year, year);
        EXPECT_EQ(game->chapter_id, c.chapter);
        EXPECT_EQ(game->stream_tags, c.streams);
        EXPECT_EQ(game->base_xp, 130);
        EXPECT_EQ(text(game, "TopBarTitle"), "⚡ صح أم خطأ");
        EXPECT_EQ(text(game, "IntroLabel"), "⏱\uFE0F لديك 3 ثوانٍ لكل عبارة!");
        ASSERT_EQ(int(game->statements().size()), c.count);
        QStringList whys;
        for (const auto& s : game->statements()) {
            EXPECT_FALSE(s.t.isEmpty());
            whys << s.why;
        }
        // Both lists are sorted because the order asked is not part of this check; a lost or
        // doubled statement still shows.
        whys.sort();
        QStringList expected = c.whys;
        expected.sort();
        EXPECT_EQ(whys, expected);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("%1 / %2").arg(i + 1).arg(c.count));
            press_right(game);
            EXPECT_TRUE(explanation(game).startsWith("✔ صحيح! "));
            EXPECT_EQ(game->findChild<QAbstractButton*>("NextButton")->text(), i + 1 == c.count ? "النتيجة" : "فهمت، التالي ←");
            press_next(game);
        }
        EXPECT_FALSE(game->ended());
        seconds(0.5);
        ASSERT_TRUE(game->ended());
        // %1 is filled in twice, as all the answers were right. Four statements give 130 + 4 = 134
        // XP.
        EXPECT_EQ(learner->log.last(), QStringLiteral("record|true_false_sprint|%1|%1|%2").arg(c.count).arg(130 + c.count));
        EXPECT_EQ(badges.infos.last().value("module_title").toString(), QStringLiteral("صح أم خطأ — ") + year);
    }
}

TEST_F(TrueFalseSprintTest, TheClockPaysForSpeedAndATimeOutPaysNothing) {
    // The first two values fit 10 points plus 3 for each second left, cut to whole points: 2.5
    // gives 17.5, so 17. A time just below zero still pays 10.
    EXPECT_EQ(TrueFalseSprintGame::points_for(2.5), 17);
    EXPECT_EQ(TrueFalseSprintGame::points_for(3.0), 19);
    EXPECT_EQ(TrueFalseSprintGame::points_for(-0.01), 10);
    TrueFalseSprintGame* game = open_sprint("3AS");
    ASSERT_NE(game, nullptr);
    // The time is read here and not taken as 3, since opening the game has already run two frames.
    const double start = game->time_left();
    frames(30);  // half a second
    EXPECT_NEAR(game->time_left(), start - 0.5, 1e-6);
    press_right(game);
    EXPECT_EQ(game->score(), 17);
    press_next(game);

    // At 60 frames a second, 178 frames take 2.97 of the 3 seconds. What is left earns the lowest
    // pay: 17 + 10 = 27.
    frames(178);  // the very last frame of the second statement
    ASSERT_FALSE(game->busy());
    EXPECT_LT(game->time_left(), 0.05);
    press_right(game);
    EXPECT_EQ(game->score(), 27);
    EXPECT_EQ(game->combo(), 2);
    press_next(game);

    seconds(3.1);
    ASSERT_TRUE(game->busy());
    EXPECT_EQ(game->score(), 27);
    EXPECT_EQ(game->combo(), 0);
    EXPECT_EQ(game->best_combo(), 2);
    EXPECT_EQ(game->correct_count(), 2);
    EXPECT_TRUE(explanation(game).startsWith("⏱\uFE0F انتهى الوقت! ")) << explanation(game).toStdString();
    // Pressing after the time-out counts nothing; nor does the clock run while it explains.
    press_right(game);
    seconds(5);
    EXPECT_EQ(game->correct_count(), 2);
    EXPECT_EQ(game->index(), 3);
    press_next(game);

    const bool ok = game->statements().at(3).ok;
    press(game, !ok);
    EXPECT_TRUE(explanation(game).startsWith("✖ خطأ. "));
    EXPECT_EQ(game->correct_count(), 2);
}

TEST_F(TrueFalseSprintTest, APressTwiceCountsOnceAndAPauseKeepsTheTimeLeft) {
    TrueFalseSprintGame* game = open_sprint("3AS");
    ASSERT_NE(game, nullptr);
    seconds(1.0);
    lifecycle()->on_background();
    ASSERT_TRUE(game->session()->suspended());
    const double left = game->time_left();
    seconds(5);
    // Compared exactly, since a paused clock must not lose even a fraction of a frame.
    EXPECT_EQ(game->time_left(), left);
    press_right(game);  // the guard refuses while the app is away
    EXPECT_FALSE(game->busy());
    lifecycle()->on_foreground();
    frames(1);
    press_right(game);
    // This second press aims at the next statement, as index() has moved on, and must be refused
    // while the explanation is up.
    press_right(game);
    EXPECT_EQ(game->correct_count(), 1);
    EXPECT_EQ(game->index(), 1);
    const int score = game->score();
    // Goes past the buttons: _answer() itself has to refuse while the game is busy, whichever
    // value it gets.
    game->_answer(1);
    game->_answer(0);
    EXPECT_EQ(game->score(), score);
    EXPECT_EQ(game->index(), 1);
}

TEST_F(TrueFalseSprintTest, AfterAChangeOfLearnerNothingCountsAndNoResultIsReported) {
    ASSERT_TRUE(real_profile);
    // Puts the real profile back under its name before the game opens, so that the change of
    // identity below happens to the profile the app's services see.
    Services::add(QStringLiteral("Profile"), real_profile);
    real_profile->set_identity(QStringLiteral("أمين"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    nav()->change_scene(TrueFalseSprintGame::PATH);
    frames(2);
    auto* game = qobject_cast<TrueFalseSprintGame*>(stage->current_screen());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->statements().size(), 4u);
    press_right(game);
    press_next(game);
    press_right(game);
    EXPECT_EQ(game->correct_count(), 2);
    real_profile->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    press_next(game);  // the next button, the answers and the clock are all refused now
    // Still busy shows that the press was refused, since moving on to a new statement would have
    // cleared it.
    EXPECT_TRUE(game->busy());
    EXPECT_EQ(game->index(), 2);
    game->_answer(1);
    seconds(5);
    EXPECT_EQ(game->correct_count(), 2);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
}

TEST_F(TrueFalseSprintTest, ADamagedBankGivesNoStatementsAndTheGameEndsAtOnce) {
    QByteArray deep = "{\"1AS\": [{\"true\": \"a\", \"false\": \"b\", \"why\": ";
    // The brackets match, so this bank is well-formed JSON and its depth is what sets it apart.
    deep += QByteArray(400, '[') + QByteArray(400, ']') + "}]}";
    QByteArray big = "{\"1AS\": [{\"true\": \"a\", \"false\": \"b\", \"why\": \"";
    // The filler alone is MAX_BANK_BYTES long, so with the JSON around it the file is over the
    // limit.
    big += QByteArray(TrueFalseSprintGame::MAX_BANK_BYTES, 'x') + "\"}]}";
    const struct {
        const char* name;
        QByteArray bytes;  // a missing copy would fall back on the packaged bank, so an empty file stands for it
    } banks[] = {
        {"empty", " "},
        {"broken", "{\"1AS\": [{\"true\": "},
        {"a list at the top", "[{\"true\": \"a\", \"false\": \"b\", \"why\": \"c\"}]"},
        {"too deep", deep},
        {"too large", big},
    };
    for (const auto& bank : banks) {
        SCOPED_TRACE(bank.name);
        use_bank(bank.bytes);
        std::mt19937 random(3);
        // 1AS is the year the others fall back on, so with nothing here the 3AS game below has no
        // statements either.
        EXPECT_TRUE(TrueFalseSprintGame::pool("1AS", random).empty());
        TrueFalseSprintGame* game = open_sprint("3AS");
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(text(game, "ProgressLabel"), "1 / 0");
        EXPECT_FALSE(game->ended());
        seconds(0.5);
        ASSERT_TRUE(game->ended());
        // With no statements the result is recorded as 0 of 1, not 0 of 0.
        EXPECT_EQ(learner->log.last(), "record|true_false_sprint|0|1|0");
    }
}

TEST_F(TrueFalseSprintTest, AnEntryComesInEitherFormAndKeysItLacksReadEmpty) {
    use_bank(R"({"1AS": [{"true": "t", "false": "f", "why": "w"}, {"true": 3}]})");
    QSet<bool> forms;
    // Entry 0 must be the complete one for each seed, so pool() has to keep the order of the bank
    // while the seed picks the true or the false text.
    for (quint32 s = 1; s <= 40; ++s) {
        std::mt19937 random(s);
        const auto pool = TrueFalseSprintGame::pool("1AS", random);
        ASSERT_EQ(pool.size(), 2u);
        EXPECT_EQ(pool[0].t, pool[0].ok ? "t" : "f");
        EXPECT_EQ(pool[0].why, "w");
        // In this entry "true" holds a number and "false" is missing, so the text is empty in
        // either form.
        EXPECT_TRUE(pool[1].t.isEmpty());
        EXPECT_TRUE(pool[1].why.isEmpty());
        forms << pool[0].ok;
    }
    EXPECT_EQ(forms.size(), 2);
}

TEST_F(TrueFalseSprintTest, TheScreenIsLaidOutSoundlyAskingAndExplainingInBothModesAndEverySize) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        stage->resize(size);
        for (bool light : {true, false}) {
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            SCOPED_TRACE(QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(light ? "light" : "dark").toStdString());
            TrueFalseSprintGame* game = open_sprint("3AS");
            ASSERT_NE(game, nullptr);
            frames(2);
            auto faults = [](QWidget* w) {
                return LayoutCheck::short_wrapped_labels(w) + LayoutCheck::cut_off(w) + LayoutCheck::overlaps(w);
            };
            QStringList found = faults(game);
            EXPECT_TRUE(found.isEmpty()) << "asking\n" << found.join("\n").toStdString();
            // The explanation stays up while it is measured, since the clock stands still and the
            // next button is not pressed.
            press_right(game);
            seconds(1.0);  // once the flash has passed
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            found = faults(game);
            EXPECT_TRUE(found.isEmpty()) << "explaining\n" << found.join("\n").toStdString();
        }
    }
}

}  // namespace
