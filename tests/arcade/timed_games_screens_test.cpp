/*
 * Opens five arcade games as full screens and drives them with taps and clock steps. The catalog
 * is the way in: a test looks up a game's row by id, takes the scene path from it, changes the
 * scene and reads the game back as the current screen. What the screen shows is compared with one
 * table of expected texts and numbers. That table is run through the level screen, the games hub
 * and a layout check over screen sizes and colour modes. The screens have to be registered before
 * a scene is opened.
 */
#include "TimedFixture.h"

#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "arcade/TimedChoiceBase.h"
#include "arcade/bomb_defuse/BombDefuseGame.h"
#include "arcade/trillion_race/TrillionRaceGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "shell/BackButtonManager.h"

#include <QLabel>

namespace {

// Expected values for one game as UTF-8 literals, kept apart from the catalog and the game
// classes, so a changed title or XP has to be changed here too.
struct Timed {
    const char* game_id;
    const char* game_title;
    const char* chapter_id;
    const char* module_title;
    const char* intro_text;
    int base_xp;
};
const Timed kGames[] = {
    {"liquid_factory", "🧪 مصنع السوائل", "4am-space-geometry", "الهندسة الفراغية",
     "⏱\uFE0F اختر الإجابة الصحيحة قبل نفاد الوقت!", 200},
    {"pyramid_shadows", "🏛\uFE0F ظلال الأهرامات", "4am-thales", "خاصية طالس", "⏱\uFE0F اختر الإجابة الصحيحة قبل نفاد الوقت!", 180},
    {"stats_detective", "🕵\uFE0F المحقق الإحصائي", "4am-statistics", "الإحصاء", "⏱\uFE0F حلّ القضية قبل نفاد الوقت!", 170},
    {"bomb_defuse", "💣 تفكيك القنابل", "4am-identities", "المتطابقات الشهيرة",
     "✂\uFE0F اقطع السلك الذي يحمل النتيجة الصحيحة قبل الانفجار!", 150},
    {"trillion_race", "🚀 سباق التريليون", "4am-scientific-notation", "الكتابة العلمية",
     "🏎\uFE0F اختر الكتابة العلمية الصحيحة لتتقدّم الصاروخ نحو خط النهاية!", 130},
};

// The five 4AM games as the app registers them, reached as a 4AM pupil reaches them.
class TimedGamesScreensTest : public TimedFixture {
protected:
    void SetUp() override {
        TimedFixture::SetUp();
        Startup::register_screens();
        Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
            ->set_identity(QStringLiteral("سارة"), QStringLiteral("4AM"), QStringLiteral("common_core"));
    }
    static QVariantMap row_of(const char* id) {
        for (const QVariant& e : MathGameCatalog::builtin_entries(QStringLiteral("4AM")))
            if (MathGameCatalog::entry_id(e.toMap()) == QLatin1String(id)) return e.toMap();
        // Reached when no row has the id; the catalog test asserts that the map is not empty.
        return {};
    }
    // Null when the screen on stage is not a hearts game, so callers assert it before use.
    HeartsGameBase* current_game() { return qobject_cast<HeartsGameBase*>(stage->current_screen()); }
    // Every check of a screen's layout, with the passing effects put aside: the flash covers the
    // screen and the floating texts cross what they rise over by design.
    static QStringList layout_faults(QWidget* w) {
        QList<QWidget*> effects;
        // Collects visible effects alone, because the list is shown again afterwards and an effect
        // that was already hidden must stay hidden.
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->isVisible() && (child->objectName() == "FlashLayer" || child->inherits("RisingText") ||
                                       child->inherits("ConfettiBurst")))
                effects << child;
        for (QWidget* e : effects) e->hide();
        const QStringList faults = LayoutCheck::short_wrapped_labels(w) + LayoutCheck::cut_off(w) + LayoutCheck::overlaps(w);
        for (QWidget* e : effects) e->show();
        return faults;
    }
};

TEST_F(TimedGamesScreensTest, TheCatalogRowsCarryTheGamesOwnTitlesAndChapters) {
    for (const Timed& game : kGames) {
        SCOPED_TRACE(game.game_id);
        const QVariantMap row = row_of(game.game_id);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(MathGameCatalog::entry_title(row), QString::fromUtf8(game.game_title));
        EXPECT_EQ(row.value("chapter_id").toString(), QString::fromUtf8(game.chapter_id));
        EXPECT_EQ(row.value("mechanic").toString(), "round_quiz");
        EXPECT_TRUE(ScreenRegistry::instance().exists(MathGameCatalog::entry_scene(row)));
    }
    for (const TimedChoiceSettings& s : TimedChoiceSettings::all()) {
        // The search goes from the settings to the table, so a game without such settings is no
        // failure here. The ids are C strings, compared by their characters and not by address.
        const auto it = std::find_if(std::begin(kGames), std::end(kGames), [&](const Timed& g) { return qstrcmp(g.game_id, s.game_id) == 0; });
        ASSERT_NE(it, std::end(kGames));
        EXPECT_STREQ(s.game_title, it->game_title);
    }
}

TEST_F(TimedGamesScreensTest, EachGameOpensFromThe4AMLevelScreenAndPlaysToItsEnd) {
    use_fake_profile();
    learner->selected_year = QStringLiteral("4AM");
    for (const Timed& settings : kGames) {
        const QString id = QString::fromUtf8(settings.game_id);
        SCOPED_TRACE(id.toStdString());
        nav()->change_scene(LevelManager::PATH);
        frames(30);
        auto* entry = stage->current_screen()->findChild<QAbstractButton*>("Game_" + id);
        ASSERT_NE(entry, nullptr);
        entry->click();
        frames(30);
        HeartsGameBase* game = current_game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(ScreenRegistry::path_of(game), MathGameCatalog::entry_scene(row_of(settings.game_id)));
        EXPECT_EQ(text(game, "TopBarTitle"), QString::fromUtf8(settings.game_title));
        EXPECT_EQ(game->game_id, id);
        EXPECT_EQ(game->chapter_id, QString::fromUtf8(settings.chapter_id));
        EXPECT_EQ(game->academic_year, "4AM");
        EXPECT_EQ(game->stream_tags, QStringList({"bem", "mathematics"}));
        EXPECT_EQ(game->base_xp, settings.base_xp);
        EXPECT_EQ(game->ach_info, QVariantMap({{"module_title", QString::fromUtf8(settings.module_title)}}));
        EXPECT_EQ(text(game, "IntroLabel"), QString::fromUtf8(settings.intro_text));
        EXPECT_EQ(text(game, "HeartsLabel"), "❤❤❤");
        // Nine questions: every third one missed.
        for (int i = 0; i < 9; ++i) {
            // Three hearts allow this plan: the misses fall on the third, sixth and ninth
            // question, so the last heart goes with the last question and not before.
            ASSERT_FALSE(game->ended());
            EXPECT_EQ(text(game, "ProgressLabel"), QStringLiteral("%1 / 9").arg(i + 1));
            if (i % 3 == 2) {
                // A game with a clock misses by a time-out, one without by a wrong tap.
                if (game->time_full() > 0) run_clock_to(game, 0.0);
                else tap_wrong(game);
            } else {
                tap_right(game);
            }
            seconds(1.0);
        }
        ASSERT_TRUE(game->ended());
        EXPECT_EQ(text(game, "EndScore"), "النتيجة: 6 / 9");
        // Six right of nine earn two thirds of the base, rounded, plus 2: a base of 130 gives
        // 86.67, so 87 and 89 in all; 200 gives 133 and 135. The 6.0 makes the division keep its
        // fraction until it is rounded.
        const int xp = int(std::lround(settings.base_xp * 6.0 / 9)) + 2;
        EXPECT_EQ(learner->log.last(), QStringLiteral("record|%1|6|9|%2").arg(id).arg(xp));
        game->findChild<QAbstractButton*>("HomeButton")->click();
        frames(30);
    }
}

TEST_F(TimedGamesScreensTest, TheGamesHubListsAndOpensThem) {
    play_from_games_hub(kGames, "bomb_defuse");
    // A failed ASSERT inside the helper ends just the helper, so the test has to stop itself here
    // before it uses the screen.
    if (HasFatalFailure()) return;
    HeartsGameBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "bomb_defuse");
}

TEST_F(TimedGamesScreensTest, TheScreensAreLaidOutSoundlyInBothModesAndEverySize) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        // Size and colour mode are set before the scene is changed, so the game is opened under
        // them. Three sizes, two modes and five games make 30 openings.
        stage->resize(size);
        for (bool light : {true, false}) {
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(2);
            for (const Timed& settings : kGames) {
                const QString where = QStringLiteral("%1 %2x%3 %4").arg(settings.game_id).arg(size.width()).arg(size.height())
                                          .arg(light ? "light" : "dark");
                SCOPED_TRACE(where.toStdString());
                nav()->change_scene(MathGameCatalog::entry_scene(row_of(settings.game_id)));
                seconds(0.5);
                HeartsGameBase* game = current_game();
                ASSERT_NE(game, nullptr);
                EXPECT_EQ(game->size(), size);
                // Every question on show, then answered wrong (and shown), until the hearts are gone.
                for (int i = 0; i < 3; ++i) {
                    QStringList faults = layout_faults(game);
                    EXPECT_TRUE(faults.isEmpty()) << "question " << i + 1 << "\n" << faults.join("\n").toStdString();
                    tap_wrong(game);
                    seconds(0.4);
                    faults = layout_faults(game);
                    EXPECT_TRUE(faults.isEmpty()) << "answered " << i + 1 << "\n" << faults.join("\n").toStdString();
                    // The cast is null for a game not derived from TimedChoiceBase, which is then
                    // left to go on without a clock step.
                    if (auto* timed = qobject_cast<TimedChoiceBase*>(game)) run_clock_to(timed, 0.0);
                    seconds(1.0);
                    // deleteLater() leaves a widget in the tree until its DeferredDelete event is
                    // handled. Sending those events now keeps old widgets out of the next layout
                    // check.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    // An ended game has no question left for the next tap.
                    if (game->ended()) break;
                }
                seconds(1.0);
                ASSERT_TRUE(game->ended());
                // At the end the panel is measured by itself, not the whole game screen.
                const QStringList faults = layout_faults(game->end_panel());
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
            }
        }
    }
}

}  // namespace
