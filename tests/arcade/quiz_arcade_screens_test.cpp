/*
 * Drives the 1AS and 2AS quiz games through the app's own screen registry and compares what the
 * pupil sees with the settings tables. A game is reached through its catalog row, a button on the
 * level screen or the games hub, and the helpers then answer its questions while time is stepped
 * by hand. The stage owns the idea of the current screen, so a test fetches the game again after a
 * scene change. Tests that compare a recorded result install the fake profile before opening a
 * game and read the last line of its log.
 */
#include "QuizArcadeFixture.h"

#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "arcade/QuizArcadeSettings.h"
#include "arcade/gem_mine/GemMineGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "quiz/Level1ASManager.h"
#include "quiz/MathGameCatalog.h"
#include "shell/BackButtonManager.h"

namespace {

// The quizzes of 1AS and 2AS as the app registers them, reached as a pupil reaches them.
class QuizArcadeScreensTest : public QuizArcadeFixture {
protected:
    void SetUp() override {
        QuizArcadeFixture::SetUp();
        // Scenes are asked for by path, so the paths have to be registered before a test changes
        // scene.
        Startup::register_screens();
    }

    // The game's row in its year's list of the built-in catalog.
    static QVariantMap row_of(const QuizArcadeSettings& settings) {
        for (const QVariant& e : MathGameCatalog::builtin_entries(QString::fromUtf8(settings.academic_year)))
            if (MathGameCatalog::entry_id(e.toMap()) == QString::fromUtf8(settings.game_id)) return e.toMap();
        // An unknown id gives an empty map; the catalog test rules that out with its isEmpty
        // check.
        return {};
    }
    // Null when the screen on the stage is of another type, so callers assert on the result before
    // using it.
    QuizArcadeBase* current_game() { return qobject_cast<QuizArcadeBase*>(stage->current_screen()); }
    // The game is who its row says, and plays its eight questions: five right, a run of two at best.
    void plays_eight(QuizArcadeBase* game, const QuizArcadeSettings& settings, int base_xp) {
        EXPECT_EQ(text(game, "TopBarTitle"), QString::fromUtf8(settings.game_title));
        EXPECT_EQ(game->game_id, QString::fromUtf8(settings.game_id));
        EXPECT_EQ(game->chapter_id, QString::fromUtf8(settings.chapter_id));
        EXPECT_EQ(game->academic_year, QString::fromUtf8(settings.academic_year));
        EXPECT_EQ(game->base_xp, base_xp);
        // The whole map is compared, so an extra key fails as well as a wrong title.
        EXPECT_EQ(game->ach_info, QVariantMap({{"module_title", QString::fromUtf8(settings.module_title)}}));
        EXPECT_EQ(text(game, "IntroLabel"), QString::fromUtf8(settings.intro_text));
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("%1 / 8").arg(i + 1));
            // Wrong taps fall on i = 0, 3 and 6, right ones on 1, 2, 4, 5 and 7. The results
            // expected by the callers depend on this pattern.
            i % 3 ? tap_right(game) : tap_wrong(game);
            // One second carries the game past the pause after an answer, so the next pass finds
            // the next number in the progress label.
            seconds(1.0);
        }
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(game->ended());
    }
    static QStringList layout_faults(QWidget* game) {
        return LayoutCheck::short_wrapped_labels(game) + LayoutCheck::cut_off(game) + LayoutCheck::overlaps(game);
    }
};

TEST_F(QuizArcadeScreensTest, TheCatalogRowsCarryTheGamesOwnTitlesAndChapters) {
    for (const char* year : {"1AS", "2AS"})
    for (const QuizArcadeSettings& game : QuizArcadeSettings::all(year)) {
        SCOPED_TRACE(game.game_id);
        const QVariantMap row = row_of(game);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(MathGameCatalog::entry_title(row), QString::fromUtf8(game.game_title));
        EXPECT_EQ(row.value("chapter_id").toString(), QString::fromUtf8(game.chapter_id));
        EXPECT_EQ(row.value("mechanic").toString(), "round_quiz");
        EXPECT_TRUE(ScreenRegistry::instance().exists(MathGameCatalog::entry_scene(row)));
    }
    // Fixed counts keep the loops above from passing quietly over an empty or shortened list. A
    // year without such quizzes gives an empty list.
    EXPECT_EQ(QuizArcadeSettings::all("1AS").size(), 6u);
    EXPECT_EQ(QuizArcadeSettings::all("2AS").size(), 6u);
    EXPECT_TRUE(QuizArcadeSettings::all("3AS").empty());
}

TEST_F(QuizArcadeScreensTest, EachGameOf2ASPlaysEightQuestionsForItsYear) {
    use_fake_profile();
    for (const QuizArcadeSettings& settings : QuizArcadeSettings::all("2AS")) {
        const QString id = QString::fromUtf8(settings.game_id);
        SCOPED_TRACE(id.toStdString());
        nav()->change_scene(MathGameCatalog::entry_scene(row_of(settings)));
        frames(30);
        QuizArcadeBase* game = current_game();
        ASSERT_NE(game, nullptr);
        // The expected path is made of the game's id and its class name, so renaming either one
        // without the registered path fails here.
        EXPECT_EQ(ScreenRegistry::path_of(game), QStringLiteral("games/%1/").arg(id) + game->metaObject()->className());
        EXPECT_EQ(game->academic_year, "2AS");
        EXPECT_EQ(game->stream_tags, QStringList({"2as", "mathematics"}));
        plays_eight(game, settings, 130);
        // Five of eight at a base of 130 is 130 × 5 / 8 = 81.25, counted as 81, and the best run
        // adds 2 to make 83.
        EXPECT_EQ(learner->log.last(), QStringLiteral("record|%1|5|8|83").arg(id));  // 81 + a run of 2
        game->findChild<QAbstractButton*>("HomeButton")->click();
        frames(30);
    }
}

TEST_F(QuizArcadeScreensTest, EachGameOpensFromTheLevelScreenAndPlaysEightQuestions) {
    use_fake_profile();
    for (const QuizArcadeSettings& settings : QuizArcadeSettings::all()) {
        const QString id = QString::fromUtf8(settings.game_id);
        SCOPED_TRACE(id.toStdString());
        nav()->change_scene(Level1ASManager::PATH);
        frames(30);
        // The level screen's buttons are found by object name, "Game_" followed by the game's id.
        auto* entry = stage->current_screen()->findChild<QAbstractButton*>("Game_" + id);
        ASSERT_NE(entry, nullptr);
        entry->click();
        frames(30);
        QuizArcadeBase* game = current_game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(ScreenRegistry::path_of(game), MathGameCatalog::entry_scene(catalog_row(id)));
        EXPECT_EQ(game->stream_tags, QStringList({"1as", "mathematics"}));
        plays_eight(game, settings, 120);
        EXPECT_EQ(text(game, "EndScore"), "النتيجة: 5 / 8");
        // Here the base is 120, so the share is exactly 120 × 5 / 8 = 75 before the run is added.
        EXPECT_EQ(learner->log.last(), QStringLiteral("record|%1|5|8|77").arg(id));  // 75 + a run of 2
        game->findChild<QAbstractButton*>("HomeButton")->click();
        frames(30);
    }
}

TEST_F(QuizArcadeScreensTest, TheGamesHubListsAndOpensThem) {
    play_from_games_hub(QuizArcadeSettings::all(), "stat_detective");
    // A fatal failure inside the helper does not stop the test that called it, so the test has to
    // ask and leave by itself.
    if (HasFatalFailure()) return;
    QuizArcadeBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "stat_detective");
}

TEST_F(QuizArcadeScreensTest, AnIdGivenBeforeTheScreenOpensStays) {
    // This factory takes the place of the usual one for the path and sets the id before the screen
    // is put on the stage. Opening must keep that id and still supply the chapter, as the last two
    // checks show.
    ScreenRegistry::instance().add(GemMineGame::PATH, [](QWidget* parent) {
        auto* game = new GemMineGame(parent);
        game->game_id = QStringLiteral("gem_mine_class_3");
        return game;
    });
    nav()->change_scene(GemMineGame::PATH);
    frames(2);
    QuizArcadeBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "gem_mine_class_3");
    EXPECT_EQ(game->chapter_id, "1as-roots-powers");
}

TEST_F(QuizArcadeScreensTest, TheScreensAreLaidOutSoundlyInBothModesAndEverySize) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        stage->resize(size);
        for (bool light : {true, false}) {
            // The mode is set before a game is opened, so each screen is built under the palette
            // being checked.
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(2);
            for (const char* year : {"1AS", "2AS"})
            for (const QuizArcadeSettings& settings : QuizArcadeSettings::all(year)) {
                const QString where = QStringLiteral("%1 %2x%3 %4").arg(settings.game_id).arg(size.width()).arg(size.height())
                                          .arg(light ? "light" : "dark");
                SCOPED_TRACE(where.toStdString());
                nav()->change_scene(MathGameCatalog::entry_scene(row_of(settings)));
                seconds(0.5);
                QuizArcadeBase* game = current_game();
                ASSERT_NE(game, nullptr);
                EXPECT_EQ(game->size(), size);
                // Every question on show, then marked with its hint.
                for (int i = 0; i < 8; ++i) {
                    QStringList faults = layout_faults(game);
                    EXPECT_TRUE(faults.isEmpty()) << "question " << i + 1 << "\n" << faults.join("\n").toStdString();
                    tap_wrong(game);
                    // Once the flash has passed, before the next question.
                    seconds(0.8);
                    // Objects given to deleteLater go when their deferred delete event is
                    // delivered. Delivering it here keeps leftover widgets out of the layout
                    // check.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    // After 0.8 seconds the answered question must still be showing; the 0.2
                    // seconds below complete the second that leads to the next one.
                    ASSERT_EQ(game->index(), i);
                    faults = layout_faults(game);
                    EXPECT_TRUE(faults.isEmpty()) << "answered " << i + 1 << "\n" << faults.join("\n").toStdString();
                    seconds(0.2);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
                ASSERT_TRUE(game->ended());
                seconds(1.0);
                const QStringList faults = layout_faults(game->end_panel());
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            }
        }
    }
}

}  // namespace
