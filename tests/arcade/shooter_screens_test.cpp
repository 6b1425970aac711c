/*
 * Opens the arcade shooter games through the app's own registrations and checks what a pupil meets
 * there: titles, texts, targets, layout and the way back. Most expectations come from
 * ShooterSettings::all() and the catalog rows rather than from literals, so a game added to that
 * table runs through the loops by itself. The tests change the scene, step frames, and only then
 * cast the stage's current screen. That cast is repeated after a change of scene, because a
 * pointer taken earlier belongs to a screen that has been left.
 */
#include "ShooterFixture.h"

#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "arcade/ArcadeText.h"
#include "arcade/ShooterSettings.h"
#include "arcade/abs_sniper/AbsSniperGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "quiz/Level1ASManager.h"
#include "quiz/MathGameCatalog.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QRegularExpression>

namespace {

// The nine games as the app registers them, reached as a pupil reaches them.
class ShooterScreensTest : public ShooterFixture {
protected:
    // register_screens() fills the registry in which the tests look their scenes up. The test that
    // puts in its own factory relies on this having run before it.
    void SetUp() override {
        ShooterFixture::SetUp();
        Startup::register_screens();
    }

    // Null when the screen on the stage is not one of these games, so callers assert on the result
    // before they use it.
    ActionArcadeBase* current_game() { return qobject_cast<ActionArcadeBase*>(stage->current_screen()); }

    // Every check of a screen's layout, with the targets put aside: they overlap one another and
    // cross the field's edges by design.
    static QStringList layout_faults(QWidget* game) {
        // The caller passes a screen already known to be an ActionArcadeBase, as the cast's result
        // is used at once.
        auto* shooter = qobject_cast<ActionArcadeBase*>(game);
        for (ShooterTarget* t : shooter->targets()) t->hide();
        QStringList faults = LayoutCheck::short_wrapped_labels(game) + LayoutCheck::cut_off(game) + LayoutCheck::overlaps(game);
        // Shown again so that the game goes on as it was before the check.
        for (ShooterTarget* t : shooter->targets()) t->show();
        return faults;
    }
};

TEST_F(ShooterScreensTest, TheCatalogRowsCarryTheGamesOwnTitlesAndChapters) {
    for (const ShooterSettings& game : ShooterSettings::all()) {
        SCOPED_TRACE(game.game_id);
        const QVariantMap row = catalog_row(QString::fromUtf8(game.game_id));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(MathGameCatalog::entry_title(row), QString::fromUtf8(game.game_title));
        EXPECT_EQ(row.value("chapter_id").toString(), QString::fromUtf8(game.chapter_id));
        EXPECT_TRUE(ScreenRegistry::instance().exists(MathGameCatalog::entry_scene(row)));
    }
    // The loop alone would pass on an empty table, so the count is pinned as well; it has to
    // change with the number of games.
    EXPECT_EQ(ShooterSettings::all().size(), 9u);
}

TEST_F(ShooterScreensTest, EachGameOpensFromTheLevelScreenAsItself) {
    // The pattern fixes the viewport at 412 by 915, so it holds only for a stage of that size. \d+
    // takes no minus sign: fgp=(8, 120) matches and fgp=(-8, 120) does not.
    const QRegularExpression debug_line(QStringLiteral("^vp=\\(412, 915\\)  field=\\d+x\\d+  fgp=\\(\\d+, \\d+\\)  rtl=false  px=\\d+$"));
    for (const ShooterSettings& settings : ShooterSettings::all()) {
        const QString id = QString::fromUtf8(settings.game_id);
        SCOPED_TRACE(id.toStdString());
        nav()->change_scene(Level1ASManager::PATH);
        // Thirty frames are half a second at 60 a second, time for the change of scene to settle
        // before the button is looked up.
        frames(30);
        auto* entry = stage->current_screen()->findChild<QAbstractButton*>("Game_" + id);
        ASSERT_NE(entry, nullptr);
        entry->click();
        frames(30);
        ActionArcadeBase* game = current_game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(ScreenRegistry::path_of(game), MathGameCatalog::entry_scene(catalog_row(id)));
        EXPECT_EQ(text(game, "TopBarTitle"), MathGameCatalog::entry_title(catalog_row(id)));
        EXPECT_EQ(game->game_id, id);
        EXPECT_EQ(game->chapter_id, catalog_row(id).value("chapter_id").toString());
        EXPECT_EQ(game->academic_year, "1AS");
        EXPECT_EQ(game->stream_tags, QStringList({"1as", "mathematics"}));
        EXPECT_EQ(game->base_xp, 130);
        EXPECT_EQ(game->ach_info.value("module_title").toString(), QString::fromUtf8(settings.module_title));
        EXPECT_EQ(text(game, "IntroLabel"), QString::fromUtf8(settings.intro_text));
        EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("1 / %1").arg(game->model().round_count()));
        EXPECT_EQ(game->findChild<QLabel*>("PromptLabel")->text(), ArcadeText::isolate_formulas(game->model().round().prompt));
        // The debug line for the asteroids only, in its format.
        auto* debug = game->findChild<QLabel*>("DebugLine");
        // Compares two booleans: the label must exist for asteroid_smasher and must be absent for
        // the other games.
        EXPECT_EQ(debug != nullptr, id == "asteroid_smasher");
        if (debug) {
            frames(1);
            // The right-to-left mark is taken out first, since the pattern is anchored at both
            // ends and has no place for it.
            EXPECT_TRUE(debug_line.match(debug->text().remove(QChar(0x200F))).hasMatch()) << debug->text().toStdString();
            EXPECT_EQ(debug->layoutDirection(), Qt::LeftToRight);
        }
        // Its targets: the emoji and an option in white on the accent, at least 120 by 58, no focus.
        ASSERT_FALSE(game->targets().empty());
        for (ShooterTarget* t : game->targets()) {
            // Here option is an index into the round's options, not the answer itself.
            EXPECT_EQ(t->text(), QString::fromUtf8(settings.target_emoji) + " " + game->model().round().options.at(t->option));
            EXPECT_GE(t->width(), 120);
            EXPECT_GE(t->height(), 58);
            EXPECT_EQ(t->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(t->layoutDirection(), Qt::LeftToRight);
            // 120 is only the lower bound: a long option has to widen its target, or its text
            // would be cut.
            EXPECT_GE(t->width(), QFontMetrics(t->font()).horizontalAdvance(t->text()));
        }
        EXPECT_EQ(game->field()->layoutDirection(), Qt::LeftToRight);
        game->findChild<QAbstractButton*>("TopBarBack")->click();
        frames(30);
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), Level1ASManager::PATH);
    }
}

TEST_F(ShooterScreensTest, TheGamesHubListsAndOpensThem) {
    play_from_games_hub(ShooterSettings::all(), "vector_radar");
    // A fatal failure inside a helper ends the helper alone, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    ActionArcadeBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "vector_radar");
}

TEST_F(ShooterScreensTest, AnIdGivenBeforeTheScreenOpensStays) {
    // Registers a factory under a path that register_screens() has already filled, and the change
    // of scene below has to use this one. The id is set before the screen is handed over, so the
    // two last checks show that the game fills in its chapter yet keeps an id that is already
    // there.
    ScreenRegistry::instance().add(AbsSniperGame::PATH, [](QWidget* parent) {
        auto* game = new AbsSniperGame(parent);
        game->game_id = QStringLiteral("abs_sniper_class_7");
        return game;
    });
    nav()->change_scene(AbsSniperGame::PATH);
    frames(2);
    ActionArcadeBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "abs_sniper_class_7");
    EXPECT_EQ(game->chapter_id, "1as-intervals");
}

TEST_F(ShooterScreensTest, TheScreensAreLaidOutSoundlyInBothModesAndEverySize) {
    // Three sizes, two modes and nine games make 54 screens, so the trace names all three to place
    // a failure.
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        stage->resize(size);
        for (bool light : {true, false}) {
            // The mode is set before the scene changes, so the game is built in the mode its
            // background is checked against.
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(2);
            for (const ShooterSettings& settings : ShooterSettings::all()) {
                SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4").arg(settings.game_id).arg(size.width()).arg(size.height())
                                 .arg(light ? "light" : "dark").toStdString());
                nav()->change_scene(MathGameCatalog::entry_scene(catalog_row(settings.game_id)));
                seconds(3);
                ActionArcadeBase* game = current_game();
                ASSERT_NE(game, nullptr);
                EXPECT_EQ(game->size(), size);
                EXPECT_EQ(game->COL_BG, light ? QColor::fromRgbF(0.992f, 0.984f, 0.957f) : QColor::fromRgbF(0.102f, 0.094f, 0.078f));
                const QStringList faults = layout_faults(game);
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
                // The field takes what the texts leave, most of the screen.
                EXPECT_GT(game->field()->height(), size.height() * 2 / 5);
                ASSERT_GT(game->targets().size(), 1u);
                // Qt clips a child widget to its parent, so a target inside the field cannot cover
                // the texts around it when it crosses the edge.
                for (ShooterTarget* t : game->targets()) EXPECT_TRUE(game->field()->isAncestorOf(t));
            }
        }
    }
}

}  // namespace
