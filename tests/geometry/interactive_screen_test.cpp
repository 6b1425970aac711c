/*
 * Drives the interactive geometry screen as a learner would, with a clock the tests can move, a
 * fake audio service and a menu to return to. open() gives the profile a year and stream, changes
 * to the screen and keeps it in game; the tests then press buttons and read labels by object name,
 * drag points with mouse events, and go back with leave(). The year decides what the screen holds:
 * a board with that year's tabs, or a studio for 3AS.
 */
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "geometry/GeometryCanvas.h"
#include "geometry/InteractiveGeometryGame.h"
#include "home/MainMenu.h"
#include "quiz/GamesArcadeScreen.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "math/MathLabel.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using Game = InteractiveGeometryGame;

// Stands in for the 3AS studio: keeps its host and answers the back key as told.
class FakeStudio : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QPointer<QObject> host;
    bool takes_back = false;
    int back_questions = 0;
    // The screen can know this class only as a widget from the registry, so this and
    // consume_system_back() must stay invokable by name.
    Q_INVOKABLE void setup(QObject* owner) { host = owner; }
    Q_INVOKABLE bool consume_system_back() {
        ++back_questions;
        return takes_back;
    }
};

// game holds the screen of the last open() and is not cleared by leave(), so use it only between
// the two.
class GeometryScreenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        register_test_screens({QStringLiteral("test/Menu")});
        Services::add(QStringLiteral("Audio"), &audio);
        stage->show();
        // The tests open the board from this menu, which gives go_back() somewhere to return to.
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }

    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

    Game* open(const char* year, const char* stream = "common_core") {
        // Comes before the scene change, since the screen picks its tabs from the year as it
        // opens.
        profile()->set_identity(QStringLiteral("سلمى"), QString::fromLatin1(year), QString::fromLatin1(stream));
        nav()->change_scene(Game::PATH);
        frames(3);
        game = qobject_cast<Game*>(stage->current_screen());
        return game;
    }
    // Without a profile service: no year, every tab.
    Game* open_without_profile() {
        // The service stays removed for the rest of the test, so open(), profile() and xp() cannot
        // be used after this.
        Services::remove(QStringLiteral("Profile"));
        nav()->change_scene(Game::PATH);
        frames(3);
        game = qobject_cast<Game*>(stage->current_screen());
        return game;
    }
    void leave() {
        // The clock steps over the debounce time before the press, so that it is not taken for a
        // repeat, and again afterwards for the next one.
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        nav()->go_back();
        frames(30);
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }

    template <class T = QAbstractButton>
    T* child(const QString& name) const {
        return game->findChild<T*>(name);
    }
    void click(const QString& name) {
        auto* b = child(name);
        // A failed assertion leaves only this helper, not the test. Qt ignores click() on a
        // disabled button, so a press that should count needs an enabled one.
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->click();
    }
    QString label(const char* name) const {
        auto* l = game->findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives a text that is not empty, so a test for an empty label cannot pass
        // by accident.
        return l ? l->text() : QStringLiteral("(none)");
    }
    QStringList tabs() const {
        QStringList out;
        // Follows the order of allowed(); an id with no button is left out, which shows as a
        // shorter list.
        for (const int id : game->allowed())
            if (auto* b = child(QStringLiteral("ModeTab%1").arg(id))) out << b->text();
        return out;
    }
    // Drags a point of the board with the mouse to a world position.
    void drag(char name, QPointF world) {
        GeometryCanvas* c = game->canvas();
        const QVector2D p = c->points().at(name);
        // Both ends are turned from world to canvas coordinates; the press starts at the point's
        // present place, so it hits the point wherever it was left.
        const QPointF from = c->to_screen({p.x(), p.y()}), to = c->to_screen(world);
        for (const auto& [type, at] : {std::pair{QEvent::MouseButtonPress, from}, std::pair{QEvent::MouseMove, to},
                                       std::pair{QEvent::MouseButtonRelease, to}}) {
            // A move has no button of its own but reports the left one as held; a release names
            // the left button and reports none held.
            QMouseEvent e(type, at, c->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c, &e);
        }
    }
    qint64 xp() const { return profile()->student_xp(); }

    FakeAudio audio;
    Game* game = nullptr;
};

TEST_F(GeometryScreenTest, TabsByYear) {
    const struct {
        const char* year;
        QStringList labels;
    } cases[] = {
        {"4AM", {"طالس", "فيثاغورس", "معلَم", "جيب التمام", "القطعة المتوسطة", "الدائرة المحيطة"}},
        {"1AS", {"معلَم", "أشعّة", "المستقيم", "جيب التمام"}},
        {"2AS", {"معلَم", "أشعّة", "الدائرة", "المستقيم", "جداء سلّمي"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        ASSERT_NE(open(c.year), nullptr);
        EXPECT_EQ(tabs(), c.labels);
        EXPECT_EQ(game->studio(), nullptr);
        leave();
    }
    // A 3AS learner gets the studio instead of the board.
    ASSERT_NE(open("3AS", "mathematics"), nullptr);
    ASSERT_NE(game->studio(), nullptr);
    EXPECT_EQ(game->studio()->objectName(), "Geometry3ASStudio");
    EXPECT_EQ(game->canvas(), nullptr);
    leave();
    ASSERT_NE(open("2AS"), nullptr);
    EXPECT_EQ(game->canvas()->get_mode(), GeometryCanvas::REPERE);
    // The tab of the mode on show is disabled, while another can be pressed.
    EXPECT_FALSE(child(QStringLiteral("ModeTab2"))->isEnabled());
    EXPECT_TRUE(child(QStringLiteral("ModeTab3"))->isEnabled());
    EXPECT_EQ(label("ProgressLabel"), "تمرين 1 / 11");
    EXPECT_TRUE(label("HintLabel").contains(QChar(0x2066)));  // the Latin runs held left to right
    EXPECT_TRUE(audio.log.contains("sfx:click"));
    EXPECT_FALSE(game->consume_system_back());
    leave();
    ASSERT_NE(open_without_profile(), nullptr);
    EXPECT_EQ(tabs().size(), 11);
    EXPECT_EQ(game->canvas()->get_mode(), GeometryCanvas::THALES);
}

TEST_F(GeometryScreenTest, NextCyclesAndTheResultLineLastsUntilTheChallengeChanges) {
    ASSERT_NE(open("4AM"), nullptr);
    click(QStringLiteral("ModeTab9"));  // CIRCUM: three challenges, the reset figure right at A
    // From exercise 1 three presses give 2, 3 and 1 again, so the list wraps.
    for (const char* progress : {"تمرين 2 / 3", "تمرين 3 / 3", "تمرين 1 / 3"}) {
        click(QStringLiteral("NextButton"));
        EXPECT_EQ(label("ProgressLabel"), QString::fromUtf8(progress));
    }
    click(QStringLiteral("NextButton"));  // right angle at B: missed
    click(QStringLiteral("CheckButton"));
    const QString missed = label("ResultLabel");
    EXPECT_TRUE(missed.contains("الزاوية القائمة الحالية: A")) << missed.toStdString();
    EXPECT_TRUE(missed.contains("#8a5a12", Qt::CaseInsensitive)) << missed.toStdString();
    EXPECT_TRUE(audio.log.endsWith("sfx:wrong"));
    // Moving a point does not judge the figure again: the line of the last check stands.
    drag('C', {-1, 1});
    EXPECT_EQ(label("ResultLabel"), missed);
    click(QStringLiteral("ResetButton"));  // keeps challenge, position and line
    EXPECT_EQ(game->chal_index(), 1);
    EXPECT_EQ(label("ProgressLabel"), "تمرين 2 / 3");
    EXPECT_EQ(label("ResultLabel"), missed);
    // The drag had put C at (-1, 1), so this shows that the figure really was reset.
    EXPECT_EQ(game->canvas()->points().at('C'), QVector2D(2.6f, 1.6f));
    auto* first = game->findChild<QLabel*>(QStringLiteral("MeasureLine"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "الدائرة المحيطة بالمثلث القائم");
    click(QStringLiteral("NextButton"));
    EXPECT_TRUE(label("ResultLabel").isEmpty());
    click(QStringLiteral("CheckButton"));
    EXPECT_FALSE(label("ResultLabel").isEmpty());
    click(QStringLiteral("ModeTab1"));
    EXPECT_TRUE(label("ResultLabel").isEmpty());
    EXPECT_EQ(game->chal_index(), 0);
}

TEST_F(GeometryScreenTest, ASolvedChallengePaysOncePerVisitAndOncePerDay) {
    ASSERT_NE(open("4AM"), nullptr);
    click(QStringLiteral("ModeTab9"));
    const qint64 start = xp();
    // The figure as first shown already meets the first challenge, so no drag is needed.
    click(QStringLiteral("CheckButton"));
    EXPECT_TRUE(label("ResultLabel").contains("✔ أحسنت! تمّ تحقيق الهدف."));
    EXPECT_TRUE(label("ResultLabel").contains("#2e7d5b", Qt::CaseInsensitive));
    EXPECT_FALSE(label("ResultLabel").contains("XP"));
    click(QStringLiteral("CheckButton"));
    // Two checks in one visit pay 20 once, not 40.
    EXPECT_EQ(xp(), start + 20);
    // The key joins the mode's number and the challenge's index.
    EXPECT_EQ(game->solved(), QSet<QString>{"9_0"});
    leave();

    ASSERT_NE(open("4AM"), nullptr);  // the same day: gamification has it already
    click(QStringLiteral("ModeTab9"));
    click(QStringLiteral("CheckButton"));
    EXPECT_EQ(xp(), start + 20);
    leave();

    // A full day on the clock makes the same challenge pay again: 20 + 20 = 40.
    Clock::instance().advance_ms(24LL * 3600 * 1000);
    ASSERT_NE(open("4AM"), nullptr);
    click(QStringLiteral("ModeTab9"));
    click(QStringLiteral("CheckButton"));
    EXPECT_EQ(xp(), start + 40);
    leave();

    // Without this service the daily limit is gone and only the once per visit rule is left: the
    // visits end at start + 60 and start + 80.
    Services::remove(QStringLiteral("Gamification"));
    for (int visit = 1; visit <= 2; ++visit) {
        ASSERT_NE(open("4AM"), nullptr);
        click(QStringLiteral("ModeTab9"));
        click(QStringLiteral("CheckButton"));
        click(QStringLiteral("CheckButton"));
        EXPECT_EQ(xp(), start + 40 + 20 * visit);
        leave();
    }
}

TEST_F(GeometryScreenTest, AChangedStreamStopsTheBoardButNotTheWayOut) {
    ASSERT_NE(open("2AS", "mathematics"), nullptr);
    // Changed while the board is open: the year stays the same, and the stream alone is enough to
    // stop it.
    profile()->set_identity(QStringLiteral("سلمى"), QStringLiteral("2AS"), QStringLiteral("experimental_sciences"));
    const qint64 start = xp();
    drag('A', {0, 0});
    click(QStringLiteral("CheckButton"));
    click(QStringLiteral("NextButton"));
    click(QStringLiteral("ResetButton"));
    EXPECT_TRUE(label("ResultLabel").isEmpty());
    EXPECT_EQ(game->chal_index(), 0);
    // The press on reset must not take A away from (0, 0), where the drag aimed.
    EXPECT_EQ(game->canvas()->points().at('A'), QVector2D(0, 0));
    EXPECT_EQ(xp(), start);
    click(QStringLiteral("BackButton"));
    frames(30);
    EXPECT_EQ(qobject_cast<Screen*>(stage->current_screen())->scene_path(), "test/Menu");
}

TEST_F(GeometryScreenTest, TheCanvasFollowsTheViewport) {
    ASSERT_NE(open("1AS"), nullptr);
    // The expected heights agree with two fifths of the viewport, held between 280 and 460: 1000
    // gives 400, 600 would give 240 and 1400 would give 560.
    for (const auto& [height, canvas] : {std::pair{1000, 400}, std::pair{600, 280}, std::pair{1400, 460}}) {
        stage->resize(412, height);
        frames(2);
        EXPECT_EQ(game->canvas()->minimumHeight(), canvas) << height;
    }
}

TEST_F(GeometryScreenTest, MeasureLinesBySizeAndColour) {
    for (const bool light : {true, false}) {
        Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
        frames(30);  // the menu rebuilt in the mode
        ASSERT_NE(open("4AM"), nullptr);
        InfoLine big{QStringLiteral("\\dfrac{OM}{OA}=0.50"), true, QStringLiteral("2E7D5B"), 26};
        InfoLine plain{QStringLiteral("نص"), false, {}};
        // Sent by hand in place of a figure's own measures. The lines are counted at once, so the
        // old labels must be gone without waiting a frame.
        emit game->canvas()->info_changed({big, plain});
        const QList<QLabel*> lines = game->findChildren<QLabel*>(QStringLiteral("MeasureLine"));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0]->text(), "OM/OA=0.50");
        EXPECT_EQ(lines[0]->font().pixelSize(), 20);
        EXPECT_EQ(lines[1]->font().pixelSize(), 18);
        EXPECT_EQ(lines[0]->palette().color(QPalette::WindowText).name(), light ? "#2e7d5b" : "#72bc8f");
        EXPECT_EQ(lines[1]->palette().color(QPalette::WindowText),
                  Services::get<Palette>(QStringLiteral("Palette"))->text_primary());
        leave();
    }
}

TEST_F(GeometryScreenTest, TheBoardOfEveryYearFitsAPhone) {
    // The empty year stands for no profile and must come last, because that way of opening removes
    // the service that open() needs.
    for (const char* year : {"4AM", "1AS", "2AS", "3AS", ""}) {
        for (const QSize size : {QSize(360, 640), QSize(412, 915)}) {
            stage->resize(size);
            ASSERT_NE(*year ? open(year) : open_without_profile(), nullptr);
            frames(3);
            const std::string where = std::string(year) + " " + std::to_string(size.width());
            EXPECT_EQ(LayoutCheck::overlaps(game), QStringList()) << where;
            EXPECT_EQ(LayoutCheck::cut_off(game), QStringList()) << where;
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(game), QStringList()) << where;
            EXPECT_EQ(LayoutCheck::reading_faults(game), QStringList()) << where;
            for (QAbstractButton* b : game->findChildren<QAbstractButton*>()) EXPECT_GE(b->height(), 44) << where;
            leave();
        }
    }
}

// The three ways in: the home hub's tools button, a level screen's catalog entry, the games hub's card.
TEST_F(GeometryScreenTest, TheHubAndTheCatalogOpenTheBoard) {
    profile()->set_identity(QStringLiteral("سلمى"), QStringLiteral("4AM"), QStringLiteral("common_core"));
    const auto current_is_board = [this] { return qobject_cast<Game*>(stage->current_screen()) != nullptr; };

    // Picked before the menu is built, since the geometry button is looked up on that tab.
    MainMenu::_last_tab = 1;
    nav()->change_scene(QStringLiteral("ui/MainMenu"));
    frames(30);
    auto* geometry = stage->current_screen()->findChild<QAbstractButton*>(QStringLiteral("GeometryButton"));
    ASSERT_NE(geometry, nullptr);
    geometry->click();
    frames(30);
    EXPECT_TRUE(current_is_board());
    leave();

    QVariantMap entry;
    for (const QVariant& v : MathGameCatalog::builtin_entries(QStringLiteral("4AM")))
        if (MathGameCatalog::entry_id(v.toMap()) == QLatin1String("geometry_interactive")) entry = v.toMap();
    ASSERT_FALSE(entry.isEmpty());
    LevelManager::launch(entry);
    frames(30);
    EXPECT_TRUE(current_is_board());
    leave();

    // A child of the current screen, which owns and deletes it.
    auto* hub = new GamesArcadeScreen(stage->current_screen());
    hub->setGeometry(stage->current_screen()->rect());
    hub->show();
    hub->open();
    frames(1);
    QWidget* card = hub->root() ? hub->root()->findChild<QWidget*>(QStringLiteral("Level_geometry_interactive")) : nullptr;
    ASSERT_NE(card, nullptr);
    auto* press = qobject_cast<QAbstractButton*>(card) ? qobject_cast<QAbstractButton*>(card) : card->findChild<QAbstractButton*>();
    ASSERT_NE(press, nullptr);
    press->click();
    frames(30);
    EXPECT_TRUE(current_is_board());
}

TEST_F(GeometryScreenTest, A3ASLearnerGetsTheStudioWithTheScreensGuardAndBack) {
    FakeStudio* studio = nullptr;
    // Added after SetUp() has registered the screens, so that this factory answers for the path.
    // It also hands the new studio to the test through the captured pointer.
    ScreenRegistry::instance().add(Game::STUDIO_PATH, [&studio](QWidget* parent) { return studio = new FakeStudio(parent); });
    ASSERT_NE(open("3AS", "mathematics"), nullptr);
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(game->studio(), studio);
    EXPECT_EQ(studio->host, game);
    EXPECT_EQ(studio->geometry(), game->rect());
    EXPECT_EQ(game->canvas(), nullptr);
    EXPECT_EQ(game->findChild<QAbstractButton*>(QStringLiteral("ModeTab2")), nullptr);
    // The guard is offered as a property of the screen, where a studio can find it by name through
    // its host.
    EXPECT_NE(game->property("_session").value<QObject*>(), nullptr);

    studio->takes_back = true;  // its full-screen view closes first
    nav()->go_back();
    frames(30);
    EXPECT_EQ(stage->current_screen(), game);
    EXPECT_EQ(studio->back_questions, 1);
    studio->takes_back = false;
    // Otherwise the second press could fall within the debounce time and be dropped.
    Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    nav()->go_back();
    frames(30);
    EXPECT_EQ(qobject_cast<Screen*>(stage->current_screen())->scene_path(), "test/Menu");
    // The registry outlives the test and the factory refers to a local variable, so the entry must
    // go before the test ends.
    ScreenRegistry::instance().remove(Game::STUDIO_PATH);
}

}  // namespace

#include "interactive_screen_test.moc"
