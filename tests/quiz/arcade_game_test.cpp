/*
 * Tests the shared base of the arcade games through TestArcade, a small game that notes its hooks
 * and counts frames. ArcadeTest opens it by navigation and puts recording fakes in place of the
 * reward services, so one finish_with_score call can be followed into XP, records, badges, the
 * online score and the end panel. Further tests cover the session guard, replay and home, effects,
 * spawn positions and colours. Most use the fake profile; those about stored records or a changed
 * identity keep the real one.
 */
#include "support/AppFixture.h"
#include "support/FakeResultRoad.h"
#include "support/LayoutCheck.h"
#include "support/PaintedText.h"
#include "support/TestScreens.h"

#include "engine/Layer.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "quiz/ArcadeGameBase.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/QuizEffects.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

namespace {

// A game on the base that records its hooks and counts its frames.
class TestArcade : public ArcadeGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("test/Arcade");
    QStringList hooks;
    int frames_seen = 0;

protected:
    // Notes whether the session guard is already present, which proves that it is installed before
    // this hook. The two ids set here come back in the award, record and badge lines expected
    // below.
    void _configure() override {
        hooks << QStringLiteral("configure:%1").arg(session() ? "guard" : "no guard");
        game_id = QStringLiteral("laser");
        chapter_id = QStringLiteral("1as-intervals");
    }
    void _start_game() override {
        hooks << QStringLiteral("start");
        auto* column = new QVBoxLayout(this);
        column->addWidget(make_top_bar(QStringLiteral("🎯 ليزر")));
        column->addStretch(1);
        // Frame updates have to be switched on; without this frames_seen would stay at 0.
        set_process(true);
    }
    void _process(double) override { ++frames_seen; }
};

class ArcadeTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("1AS"), QStringLiteral("science_core"));
        register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("ui/MainMenu")});
        // Seeded before the game is handed out, so its random choices repeat from run to run.
        ScreenRegistry::instance().add(TestArcade::PATH, [] {
            auto* game = new TestArcade;
            game->seed_random(5);
            return game;
        });
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        // The fakes take over the names of the app's services after the start-up. They are members
        // of the fixture, which outlives TearDown, so the registered pointers stay valid until
        // then.
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
        Services::add(QStringLiteral("Backend"), &backend);
    }

    // The fakes' profile in place of the real one, for what the road asks of it.
    void use_fake_profile() {
        // Same year and stream as the real learner. Called before open() in the tests that use it,
        // so the game deals with one profile from start to end.
        learner = std::make_unique<FakeResultProfile>(QStringLiteral("1AS"), QStringLiteral("science_core"));
        Services::add(QStringLiteral("Profile"), learner.get());
    }

    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

    TestArcade* open() {
        // With a game already on show a reload builds a new instance, which lets a loop open a
        // fresh one for each case.
        if (qobject_cast<TestArcade*>(stage->current_screen())) nav()->reload_scene();
        else nav()->change_scene(TestArcade::PATH);
        frames(2);
        return qobject_cast<TestArcade*>(stage->current_screen());
    }

    // A missing label reads as an empty string, so a comparison fails cleanly without a null
    // access.
    static QString text(QWidget* game, const char* name) {
        auto* label = game->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text().remove(QChar(0x200F)) : QString();  // the label's leading right-to-left mark
    }

    std::unique_ptr<FakeResultProfile> learner;
    FakeGamification gamification;
    FakeBadges badges;
    FakeBackend backend;
};

TEST_F(ArcadeTest, TheStartUpInstallsTheGuardThenRunsTheHooks) {
    TestArcade* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->hooks, (QStringList{"configure:guard", "start"}));
    EXPECT_EQ(game->findChildren<GameSessionGuard*>().size(), 1);
    EXPECT_EQ(game->size(), stage->size());
    EXPECT_EQ(game->palette().color(QPalette::Window), game->COL_BG);
    EXPECT_TRUE(game->session_active());
    // Counts from the current value because opening has already run some frames.
    const int seen = game->frames_seen;
    frames(3);
    EXPECT_EQ(game->frames_seen, seen + 3);
}

// The first three numbers are passed to finish_with_score; earned and stars are the XP and the one
// to three stars expected from them.
struct FinishCase {
    const char* name;
    int correct, total, bonus;
    int earned, stars;
    QString score_line;
    bool flawless;
};

TEST_F(ArcadeTest, TheFinishAwardsRecordsAndShowsTheEndPanel) {
    use_fake_profile();
    // XP is 120 times the share of right answers plus the bonus: 8 of 10 with 5 gives 96 + 5 =
    // 101. The right count is held to 0..total and a negative bonus adds nothing, so 3 of 4 with
    // -5 gives 90. Nine of ten earns three stars, six of ten two, five of ten one. Flawless needs
    // full marks on at least two questions: 1 of 1 misses it, 2 of 2 gets it.
    const FinishCase cases[] = {
        {"eight of ten with a run of five", 8, 10, 5, 101, 2, "النتيجة: \u20668 / 10\u2069", false},
        {"nine of ten", 9, 10, 0, 108, 3, "النتيجة: \u20669 / 10\u2069", false},
        {"six of ten", 6, 10, 0, 72, 2, "النتيجة: \u20666 / 10\u2069", false},
        {"five of ten", 5, 10, 0, 60, 1, "النتيجة: \u20665 / 10\u2069", false},
        {"more right than asked", 12, 10, 0, 120, 3, "النتيجة: \u206610 / 10\u2069", true},
        {"one of one", 1, 1, 0, 120, 3, "النتيجة: \u20661 / 1\u2069", false},
        {"two of two", 2, 2, 0, 120, 3, "النتيجة: \u20662 / 2\u2069", true},
        {"nothing asked", 0, 0, 0, 0, 1, "النتيجة: \u20660 / 1\u2069", false},
        {"a negative run adds nothing", 3, 4, -5, 90, 2, "النتيجة: \u20663 / 4\u2069", false},
        {"a negative score counts zero", -3, 4, 0, 0, 1, "النتيجة: \u20660 / 4\u2069", false},
    };
    const QStringList stars{"⭐☆☆", "⭐⭐☆", "⭐⭐⭐"};
    const QStringList praise{"واصل التدرّب!", "جيّد جداً!", "ممتاز!"};
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes live through the whole loop, so without clearing them the exact lists below
        // would still hold the earlier cases.
        gamification.awards.clear();
        learner->log.clear();
        badges.log.clear();
        backend.scores.clear();
        TestArcade* game = open();
        ASSERT_NE(game, nullptr);
        // Connected before the finish, because a spy does not see signals sent earlier.
        QSignalSpy completed(game, &ArcadeGameBase::exercise_completed);
        game->finish_with_score(c.correct, c.total, c.bonus);
        EXPECT_TRUE(game->ended());
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|1as-intervals||0|1").arg(c.earned)});
        // The total is raised to 1 first, which gives clamp a valid range and the panel its "0 /
        // 1" when nothing was asked. 12 of 10 is recorded as 10 of 10, and -3 of 4 as 0 of 4.
        const int t = std::max(1, c.total), k = std::clamp(c.correct, 0, t);
        EXPECT_EQ(learner->log, QStringList{QStringLiteral("record|laser|%1|%2|%3").arg(k).arg(t).arg(c.earned)});
        EXPECT_EQ(backend.scores, QStringList{QStringLiteral("laser|%1").arg(c.earned)});
        // The badges receive the bonus as passed, even -5, although the XP ignores a negative one.
        // The list also fixes the order: combo, flawless if earned, then played.
        QStringList expected_badges{QStringLiteral("combo|%1").arg(c.bonus)};
        if (c.flawless) expected_badges << "flawless";
        expected_badges << "played|laser|1as-intervals";
        EXPECT_EQ(badges.log, expected_badges);
        EXPECT_EQ(text(game, "EndStars"), stars[c.stars - 1]);
        EXPECT_EQ(text(game, "EndPraise"), praise[c.stars - 1]);
        EXPECT_EQ(text(game, "EndScore"), c.score_line);
        EXPECT_EQ(text(game, "EndXp"), QStringLiteral("+%1 XP").arg(c.earned));
        EXPECT_EQ(game->findChild<QLabel*>("EndRecord"), nullptr);
        ASSERT_EQ(completed.size(), 1);
        EXPECT_EQ(completed.at(0), (QVariantList{"laser", c.earned}));
        // Confetti for two stars and more, over the panel.
        EXPECT_EQ(game->end_panel()->findChildren<ConfettiBurst*>().size(), c.stars >= 2 ? 1 : 0);
    }
}

TEST_F(ArcadeTest, ASecondFinishChangesNothingAndFrameUpdatesStayStopped) {
    use_fake_profile();
    TestArcade* game = open();
    QSignalSpy completed(game, &ArcadeGameBase::exercise_completed);
    game->finish_with_score(8, 10, 5);
    // Copies taken after the first finish; the second, with a better score, must leave the live
    // lists equal to them.
    const QStringList awards = gamification.awards, records = learner->log, marks = badges.log;
    game->finish_with_score(10, 10, 9);
    // Even an explicit request must not start the frames again once the game has ended.
    game->set_process(true);
    const int seen = game->frames_seen;
    frames(3);
    EXPECT_EQ(game->frames_seen, seen);
    EXPECT_EQ(gamification.awards, awards);
    EXPECT_EQ(learner->log, records);
    EXPECT_EQ(badges.log, marks);
    EXPECT_EQ(completed.size(), 1);
    EXPECT_EQ(game->findChildren<QWidget*>("EndLayer").size(), 1);
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: \u20668 / 10\u2069");
}

// The XP still has to arrive: 120 for full marks plus 2 goes straight to the profile, before the
// record is written. A backend that is not configured receives no score.
TEST_F(ArcadeTest, WithoutGamificationTheXpGoesToTheProfileAndMissingServicesAreSkipped) {
    use_fake_profile();
    Services::remove(QStringLiteral("Gamification"));
    Services::remove(QStringLiteral("Achievements"));
    backend.configured = false;
    TestArcade* game = open();
    game->finish_with_score(4, 4, 2);
    EXPECT_EQ(learner->log, (QStringList{"add_xp|122", "record|laser|4|4|122"}));
    EXPECT_TRUE(backend.scores.isEmpty());
    EXPECT_EQ(text(game, "EndXp"), "+122 XP");
}

TEST_F(ArcadeTest, AGuardThatRefusesMakesTheFinishANoOp) {
    TestArcade* game = open();
    QSignalSpy completed(game, &ArcadeGameBase::exercise_completed);
    const qint64 xp = profile()->student_xp();
    // The game was opened for a 1AS learner. Changing year and stream beneath it ends the session,
    // so the finish must not credit the new identity: no XP, record, badge, score, panel or
    // signal.
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    EXPECT_FALSE(game->session_active());
    game->finish_with_score(10, 10, 3);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(gamification.awards.isEmpty());
    EXPECT_TRUE(badges.log.isEmpty());
    EXPECT_TRUE(backend.scores.isEmpty());
    EXPECT_FALSE(profile()->game_progress().contains("laser"));
    EXPECT_EQ(profile()->student_xp(), xp);
    EXPECT_EQ(game->end_panel(), nullptr);
    EXPECT_TRUE(completed.isEmpty());
}

// Three plays worth 60, 48 and 110 XP. The first has nothing to beat and the second is lower, so
// only the third shows the line.
TEST_F(ArcadeTest, TheRecordLineShowsOnlyForABetterLaterPlay) {
    TestArcade* game = open();  // the real profile keeps the record
    game->finish_with_score(5, 10);
    EXPECT_EQ(game->findChild<QLabel*>("EndRecord"), nullptr);  // a first play sets no record
    game = open();
    game->finish_with_score(4, 10);
    EXPECT_EQ(game->findChild<QLabel*>("EndRecord"), nullptr);
    game = open();
    game->finish_with_score(9, 10, 2);
    ASSERT_NE(game->findChild<QLabel*>("EndRecord"), nullptr);
    EXPECT_EQ(text(game, "EndRecord"), "🏆 رقم قياسي جديد!");
}

TEST_F(ArcadeTest, TheEndPanelsButtonsReplayAndGoHome) {
    use_fake_profile();
    TestArcade* game = open();
    game->finish_with_score(3, 3);
    auto* replay = game->findChild<QAbstractButton*>("ReplayButton");
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->text(), "🔁 العب مجدّداً");
    EXPECT_EQ(replay->focusPolicy(), Qt::NoFocus);
    EXPECT_GE(replay->minimumHeight(), 52);
    replay->click();
    replay->click();  // a second press in the same frame is refused by the navigation
    // Gives the scene change time to complete. The old game may be deleted by then, so below it is
    // compared by address and never used.
    frames(30);
    auto* fresh = qobject_cast<TestArcade*>(stage->current_screen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, game);
    EXPECT_FALSE(fresh->ended());
    EXPECT_EQ(nav()->history_size(), 1);  // the reload leaves the history as it was

    fresh->finish_with_score(1, 3);
    auto* home = fresh->findChild<QAbstractButton*>("HomeButton");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->text(), "🏠 الرئيسية");
    // Home leads to the main menu, which SetUp registers for this purpose, and not back to the
    // test menu the game was opened from.
    home->click();
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "ui/MainMenu");
}

TEST_F(ArcadeTest, TheEndLayerTakesTheTouchesMeantForTheGame) {
    use_fake_profile();
    TestArcade* game = open();
    auto* under = new QPushButton(QStringLiteral("تحت"), game);
    // Covers x 10 to 210 and y 400 to 460, so the point (20, 420) lies on this button. childAt
    // returns the topmost widget there, which must belong to the end panel once the game is over.
    under->setGeometry(10, 400, 200, 60);
    under->show();
    int pressed = 0;
    QObject::connect(under, &QPushButton::clicked, [&pressed] { ++pressed; });
    game->finish_with_score(2, 4);
    frames(1);
    QWidget* at = game->childAt(QPoint(20, 420));
    ASSERT_NE(at, nullptr);
    EXPECT_NE(at, under);
    EXPECT_TRUE(game->end_panel()->isAncestorOf(at));
}

TEST_F(ArcadeTest, TheEndPanelIsLaidOutSoundlyInBothModes) {
    use_fake_profile();
    for (bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "dark");
        // The mode is set before the game is opened, so both the background colour and the panel
        // are built for it.
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        frames(2);
        TestArcade* game = open();
        game->finish_with_score(9, 10, 4);
        frames(2);
        QWidget* panel = game->findChild<QWidget*>("EndPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->width(), 340);
        EXPECT_TRUE(LayoutCheck::short_wrapped_labels(game).isEmpty()) << LayoutCheck::short_wrapped_labels(game).join(", ").toStdString();
        EXPECT_TRUE(LayoutCheck::cut_off(game).isEmpty()) << LayoutCheck::cut_off(game).join(", ").toStdString();
        EXPECT_TRUE(LayoutCheck::reading_faults(game).isEmpty()) << LayoutCheck::reading_faults(game).join(", ").toStdString();
        EXPECT_TRUE(LayoutCheck::overlaps(panel).isEmpty()) << LayoutCheck::overlaps(panel).join(", ").toStdString();
        EXPECT_EQ(game->COL_BG, light ? QColor::fromRgbF(0.992f, 0.984f, 0.957f) : QColor::fromRgbF(0.102f, 0.094f, 0.078f));
    }
}

// A rising "+10 XP" reads as written in a right-to-left game; an Arabic one keeps its direction.
TEST(RisingTextOrder, PaintsItsTextInItsOwnDirection) {
    // A right-to-left host is the hard case: with the host's direction the sign of "-5" would move
    // to the other side and read "5-".
    QWidget host;
    host.setLayoutDirection(Qt::RightToLeft);
    host.resize(300, 200);
    const struct {
        QString text, shown;
    } cases[] = {{"+10 XP", "+10 XP"}, {"-5", "-5"}};
    for (const auto& c : cases) {
        auto* rising = new RisingText(&host, c.text, QFont(), Qt::black, QRect(0, 0, 200, 40));
        EXPECT_EQ(PaintedText::lines(rising), QStringList{c.shown});
        // Deleted by hand so that the next text does not share the host with this one.
        delete rising;
    }
}

TEST(BadgeToastText, ABadgeWithoutIconOrTitleLeavesNoGap) {
    QWidget host;
    host.resize(412, 300);
    // Empty, blank and absent fields are treated alike. The last case leaves just the heading,
    // without a trailing space.
    const struct {
        QVariantMap badge;
        QString text;
    } cases[] = {
        {{{"icon", "🏅"}, {"title", "بطل"}}, "★ وسام جديد: 🏅 بطل"},
        {{{"icon", ""}, {"title", "بطل"}}, "★ وسام جديد: بطل"},
        {{{"title", "بطل"}}, "★ وسام جديد: بطل"},
        {{{"icon", " "}, {"title", ""}}, "★ وسام جديد:"},
    };
    for (const auto& c : cases) EXPECT_EQ(BadgeToast::show(&host, c.badge)->text(), c.text);
}

TEST_F(ArcadeTest, TheBadgeToastShowsOverTheEndPanel) {
    use_fake_profile();
    TestArcade* game = open();
    game->finish_with_score(2, 2);
    // Comes after the finish on purpose: the game must still listen for badges once it has ended.
    // The toast is looked up at once, without running a frame.
    emit badges.achievement_unlocked({{"icon", "🏅"}, {"title", "بطل"}});
    auto* toast = game->findChild<QLabel*>("AchievementToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "★ وسام جديد: 🏅 بطل");
    EXPECT_GT(Layer::height_of(toast), Layer::height_of(game->findChild<QWidget*>("EndPanel")));
    // Slightly more than the full display and fade, after which the label must be gone and not
    // merely hidden.
    seconds(BadgeToast::STAY + BadgeToast::FADE + 0.1);
    EXPECT_EQ(game->findChild<QLabel*>("AchievementToast"), nullptr);
}

// The ratio is held to 0..1 and spreads the widget over the free width: in a field of 300 a widget
// of 100 has 200 to move in, so 0.5 gives 100 and 3.0 gives 200. A widget of 400 is narrowed to
// 292 and placed at 4, leaving 4 on either side.
TEST_F(ArcadeTest, SpawnPlacesKeepWidgetsInsideTheField) {
    TestArcade* game = open();
    auto* field = new QWidget(game);
    field->setGeometry(0, 0, 300, 400);
    field->show();
    struct Case {
        const char* name;
        int widget_width;
        double ratio;
        int x;
        int width_after;
    };
    const Case cases[] = {
        {"left edge", 100, 0.0, 0, 100},    {"right edge", 100, 1.0, 200, 100},
        {"middle", 100, 0.5, 100, 100},     {"ratio above one", 100, 3.0, 200, 100},
        {"ratio below zero", 100, -1.0, 0, 100}, {"wider than the field", 400, 0.5, 4, 292},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = new KitButton(QStringLiteral("هدف"), field);
        // The minimum width would keep Qt from shrinking the widget, so the case of 400 also shows
        // that the call lowers this minimum.
        w->setMinimumWidth(c.widget_width);
        w->resize(c.widget_width, 40);
        // Must run before the width is checked, as this call does the narrowing.
        EXPECT_EQ(game->clamp_spawn_x(w, field, c.ratio), c.x);
        EXPECT_EQ(w->width(), c.width_after);
        delete w;
    }
    // A missing widget or field gives 0 and must not crash.
    EXPECT_EQ(game->clamp_spawn_x(nullptr, field, 0.5), 0);
    EXPECT_EQ(game->clamp_spawn_x(field, nullptr, 0.5), 0);
    // A field not laid out yet takes the screen's size; a hidden one keeps the floor of 160.
    auto* small = new QWidget(game);
    // Only the width of 20 is too small to use; the height of 500 is kept in both checks.
    small->setGeometry(0, 0, 20, 500);
    small->show();
    EXPECT_EQ(game->_play_field_size(small), QSize(game->width(), 500));
    small->hide();
    EXPECT_EQ(game->_play_field_size(small), QSize(160, 500));
}

TEST_F(ArcadeTest, EffectsFollowReducedMotionExceptTheFloatingText) {
    TestArcade* game = open();
    game->confetti(QPointF(100, 100), 5);
    game->flash_screen(ArcadeGameBase::COL_RED);
    game->float_text(QPointF(100, 300), QStringLiteral("+10"), ArcadeGameBase::COL_GOLD);
    ASSERT_EQ(game->findChildren<ConfettiBurst*>().size(), 1);
    EXPECT_EQ(game->findChildren<ConfettiBurst*>().first()->pieces().size(), 5u);
    ASSERT_EQ(game->findChildren<ScreenFlash*>().size(), 1);
    EXPECT_EQ(game->findChildren<RisingText*>().size(), 1);
    // The flash starts transparent and needs a few frames before its opacity can be above zero.
    frames(2);
    EXPECT_GT(game->findChildren<ScreenFlash*>().first()->opacity(), 0.0);
    seconds(ArcadeGameBase::FLOAT_TIME + 0.1);
    // Widgets released with deleteLater remain children until their deferred delete is delivered,
    // so it is forced here before the counts are taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the flash's layer goes after it
    EXPECT_TRUE(game->findChildren<ScreenFlash*>().isEmpty());
    EXPECT_EQ(game->findChild<QWidget*>("FlashLayer"), nullptr);
    EXPECT_TRUE(game->findChildren<RisingText*>().isEmpty());
    EXPECT_TRUE(game->findChildren<ConfettiBurst*>().isEmpty());

    // Switched on after the first effects are gone, so the single text found below is the new one.
    // Confetti and flash must create no widget at all.
    game->session()->reduced_motion = true;
    game->confetti(QPointF(100, 100));
    game->flash_screen(ArcadeGameBase::COL_RED);
    game->float_text(QPointF(100, 300), QStringLiteral("+10"), ArcadeGameBase::COL_GOLD);
    EXPECT_TRUE(game->findChildren<ConfettiBurst*>().isEmpty());
    EXPECT_TRUE(game->findChildren<ScreenFlash*>().isEmpty());
    EXPECT_EQ(game->findChildren<RisingText*>().size(), 1);
}

TEST_F(ArcadeTest, BigLabelsTurnGoldAndBlueIntoReadableShades) {
    for (bool light : {true, false}) {
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        frames(2);
        TestArcade* game = open();
        // Reads the colour the label really ended up with, copying it before the label is deleted.
        auto colour = [game](const QColor& c) {
            QLabel* label = game->_big_label(QStringLiteral("نص"), 20, c);
            const QColor out = label->palette().color(QPalette::WindowText);
            delete label;
            return out;
        };
        // Gold and amber share one shade per mode, dark on the light theme and bright on the dark
        // one. Green is the control: it passes through unchanged.
        EXPECT_EQ(colour(ArcadeGameBase::COL_GOLD), light ? QColor("#805017") : QColor("#eac26b"));
        EXPECT_EQ(colour(ArcadeGameBase::COL_AMBER), light ? QColor("#805017") : QColor("#eac26b"));
        EXPECT_EQ(colour(ArcadeGameBase::COL_BLUE), light ? QColor("#205c99") : QColor("#79b8ff"));
        EXPECT_EQ(colour(ArcadeGameBase::COL_GREEN), ArcadeGameBase::COL_GREEN);
    }
}

TEST_F(ArcadeTest, TheTopBarsBackButtonGoesBack) {
    TestArcade* game = open();
    auto* back = game->findChild<QAbstractButton*>("TopBarBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size(), QSize(48, 44));
    EXPECT_EQ(back->focusPolicy(), Qt::NoFocus);
    back->click();
    // Lets the transition run to its end; the menu opened in SetUp is the screen left in the
    // history.
    frames(30);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Menu");
}

}  // namespace

#include "arcade_game_test.moc"
