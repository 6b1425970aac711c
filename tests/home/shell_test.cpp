// The home screen's start-up, page slots, page frame, builders and bottom bar.
#include "HubFixture.h"

#include "engine/Containers.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "support/FakeAudio.h"
#include "home/MainMenu.h"
#include "look/NavIcon.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Counts the syncs asked of it; configured or not as the test says.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    // A test sets this before the screen opens. The sync count stays readable afterwards because
    // the test keeps the object.
    bool configured = true;
    int syncs = 0;
    // Q_INVOKABLE makes both methods callable by name on a plain QObject. Renaming one here would
    // still compile, but a call by its old name would no longer find it.
    Q_INVOKABLE bool is_configured() const { return configured; }
    Q_INVOKABLE void sync_now() { ++syncs; }
};

// Music goes into the same log as the sounds of FakeAudio, so an empty log shows that neither was
// played.
class FakeMusic : public FakeAudio {
    Q_OBJECT
public:
    Q_INVOKABLE void play_music(const QString& name) { log << QStringLiteral("music:") + name; }
};
}  // namespace

// Adds nothing to HubFixture; it only gives these tests their own suite name.
class HubShell : public HubFixture {};

// Uses the years that have no content yet. The screen is created by hand rather than through
// open_home, so the state can be checked before the first frame runs.
TEST_F(HubShell, ComingSoonYearGoesBackToLoginWithNothingBuilt) {
    for (const char* year : {"1AM", "2AM", "3AM"}) {
        SCOPED_TRACE(year);
        auto backend = std::make_unique<FakeBackend>();
        auto audio = std::make_unique<FakeMusic>();
        Services::add(QStringLiteral("Backend"), backend.get());
        Services::add(QStringLiteral("Audio"), audio.get());
        learner(QString::fromLatin1(year), QStringLiteral("common_core"));
        // The navigation service would redirect by itself; the screen's own check is what is tested.
        auto* home = new MainMenu;
        stage->add_screen(home);
        stage->set_current_screen(home);
        // The redirect may delete the screen. A QPointer then reads null, where a plain pointer
        // would dangle.
        QPointer<MainMenu> guard(home);
        // Checked before any frame runs: neither the bottom bar nor any of the four pages may
        // exist, not even briefly.
        EXPECT_EQ(guard->findChild<QWidget*>(QStringLiteral("BottomNav")), nullptr);
        for (int t = 0; t < 4; ++t) EXPECT_EQ(guard->page(t), nullptr);
        // The change of screen is given a few frames to take place; only then is the current
        // screen looked up.
        frames(4);
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("ui/LoginScreen"));
        EXPECT_EQ(backend->syncs, 0);
        EXPECT_TRUE(audio->log.isEmpty());
        // Services was given plain pointers, so the entries go before the unique_ptrs delete the
        // fakes at the end of this pass.
        Services::remove(QStringLiteral("Backend"));
        Services::remove(QStringLiteral("Audio"));
    }
}

TEST_F(HubShell, StartBuildsOnlyTheLastTabAndOtherPagesOnFirstChoice) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    // The last tab is static and outlives each screen, so it has to be set before the screen opens
    // to decide which page is built.
    MainMenu::_last_tab = 3;
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->active_tab(), 3);
    EXPECT_NE(home->page(3), nullptr);
    for (int t : {0, 1, 2}) EXPECT_EQ(home->page(t), nullptr) << t;
    home->_select_tab(1);
    QWidget* exercises = home->page(1);
    ASSERT_NE(exercises, nullptr);
    EXPECT_EQ(home->page(0), nullptr);
    EXPECT_EQ(home->page(2), nullptr);
    // The page left behind is hidden, not destroyed. isHidden reads the widget's own flag, so the
    // result does not depend on whether the window is shown.
    EXPECT_TRUE(home->page(3)->isHidden());
    EXPECT_FALSE(exercises->isHidden());
    home->_select_tab(3);
    home->_select_tab(1);
    EXPECT_EQ(home->page(1), exercises) << "a page is built once per instance";
    // Tabs run from 0 to 3. A choice outside that range is ignored and tab 1 stays active.
    home->_select_tab(7);
    EXPECT_EQ(home->active_tab(), 1);
}

TEST_F(HubShell, EveryNewInstanceStartsOneSyncWhenTheBackendIsConfigured) {
    struct Case {
        bool configured;
        int syncs;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        auto backend = std::make_unique<FakeBackend>();
        // Set before the service is registered and the screen opened, because the sync is decided
        // during start-up.
        backend->configured = c.configured;
        Services::add(QStringLiteral("Backend"), backend.get());
        learner(QStringLiteral("1AS"), QStringLiteral("science_core"));
        ASSERT_NE(open_home(), nullptr);
        EXPECT_EQ(backend->syncs, c.syncs);
        // The rebuild after a light/dark switch is a new instance too.
        Services::get<Palette>(QStringLiteral("Palette"))->toggle();
        frames(40);
        // The count is cumulative over both instances: 1 + 1 = 2 with a configured backend, 0 + 0
        // = 0 without.
        EXPECT_EQ(backend->syncs, 2 * c.syncs);
        Services::remove(QStringLiteral("Backend"));
    }
}

TEST_F(HubShell, LastTabSurvivesALightDarkRebuild) {
    learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // Goes through the bar's own handler, which also records the choice in the static last tab;
    // the rebuilt screen reads it from there.
    home->_on_nav(2);
    EXPECT_EQ(MainMenu::_last_tab, 2);
    // The rebuild may delete the old screen. The comparison below holds either way, since the new
    // screen is first asserted to be non-null.
    QPointer<MainMenu> old(home);
    const bool was_light = Services::get<Palette>(QStringLiteral("Palette"))->is_light();
    Services::get<Palette>(QStringLiteral("Palette"))->toggle();
    frames(40);
    auto* rebuilt = qobject_cast<MainMenu*>(stage->current_screen());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, old.data());
    // The new instance opens on tab 2 and, like a first start, builds that page alone.
    EXPECT_EQ(rebuilt->active_tab(), 2);
    EXPECT_NE(rebuilt->page(2), nullptr);
    EXPECT_EQ(rebuilt->page(0), nullptr);
    // The text colour shows that the rebuild took the new palette: from light it must turn pale,
    // from dark it must turn deep blue.
    EXPECT_EQ(rebuilt->colours().text, was_light ? QColor("#F5F6FF") : QColor("#172044"));
}

// A width of 1800 gives 340 on each side, which leaves a column of 1800 - 2 * 340 = 1120. A scroll
// bar of 10 comes off the side margin in full: 340 - 10 = 330. Below 600 units the gutter is 16,
// from 600 on it is 24. The comparison is made in units, so 1200 pixels at unit 2 count as 600 and
// give 24 * 2 = 48.
TEST(HubPageFrame, SideMarginKeepsGutterAndMaximumWidth) {
    struct Case {
        double width, scrollbar, unit;
        int side;
    } cases[] = {
        {360, 0, 1, 16}, {700, 0, 1, 24}, {1800, 0, 1, 340}, {599, 0, 1, 16}, {600, 0, 1, 24},
        {1800, 10, 1, 330}, {1200, 0, 2, 48},  // 600 units wide: the wide gutter, scaled
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainMenu::page_side_margin(c.width, c.scrollbar, c.unit), c.side) << c.width << " " << c.scrollbar;
}

TEST_F(HubShell, PageFrameCentresTheColumnOnWideWindows) {
    // The window must be wide enough for the maximum column width to take effect; on a narrow one
    // only the gutter would be tested.
    stage->resize(1800, 900);
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu::_last_tab = 2;
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(home->page(2));
    ASSERT_NE(scroll, nullptr);
    auto* margin = qobject_cast<MarginContainer*>(scroll->widget());
    ASSERT_NE(margin, nullptr);
    // The expected margin comes from the same static function whose numbers the test above fixes,
    // here fed with the real width and unit of the page.
    const int expected = MainMenu::page_side_margin(scroll->width(), 0, home->ui_unit());
    EXPECT_EQ(margin->margin_left(), expected);
    EXPECT_EQ(margin->margin_right(), expected);
    // The extra pixel allows for rounding of the margins and of the scaled maximum to whole
    // pixels.
    EXPECT_LE(margin->width() - 2 * expected, int(MainMenu::PAGE_MAX_WIDTH * home->ui_unit()) + 1);
}

// Requested radii snap to three steps: 8 and 12 give 12, 14 to 19 give 16, and 20 or 22 give 20. A
// caller therefore cannot introduce a radius of its own.
TEST_F(HubShell, CardStyleNormalisesRadiiAndBorder) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    struct Case {
        int asked, radius;
    } cases[] = {{8, 12}, {12, 12}, {14, 16}, {18, 16}, {19, 16}, {20, 20}, {22, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(home->_card_style(Qt::white, Qt::red, c.asked).corner_radius[0], c.radius) << c.asked;
    // A fully transparent border stands for "none given" and is replaced by the theme's border
    // colour; an opaque one is kept as it is.
    EXPECT_EQ(home->_card_style(Qt::white, QColor(0, 0, 0, 0), 16).border_color, home->colours().border);
    EXPECT_EQ(home->_card_style(Qt::white, Qt::red, 16).border_color, QColor(Qt::red));
}

TEST_F(HubShell, OnlyTheFirstGoldButtonOfAContainerIsPrimary) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // A fresh container, because the rule for the gold button is applied per container and an
    // earlier one would take the primary place.
    QWidget box;
    // The constructor installs the layout on the box, which then owns it, so no pointer is kept.
    new QVBoxLayout(&box);
    QAbstractButton* first = home->_action_button(&box, QStringLiteral("أولى"), {}, true);
    QAbstractButton* second = home->_action_button(&box, QStringLiteral("ثانية"), {}, true);
    QAbstractButton* plain = home->_action_button(&box, QStringLiteral("عادية"), {}, false);
    auto bg = [](QAbstractButton* b) { return Themes::stylebox_override(b, QStringLiteral("normal"))->bg_color; };
    EXPECT_EQ(bg(first), QColor("#3948B5"));
    // The second button asked for gold too, yet must look exactly like one that did not ask.
    EXPECT_EQ(bg(second), bg(plain));
    EXPECT_TRUE(Node::has_meta(first, "_uifx"));
}

TEST_F(HubShell, ActionButtonCleansItsLabelAndClicksBeforeActing) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // Registered only after the screen is open, so that sounds from start-up cannot enter the log.
    FakeAudio audio;
    Services::add(QStringLiteral("Audio"), &audio);
    QWidget box;
    new QVBoxLayout(&box);
    QStringList order;
    // The action copies the log as it stands when it runs. If the click sound came after the
    // action, the copy would be empty and the last check would fail.
    QAbstractButton* b = home->_action_button(&box, QStringLiteral("🎯 تحدي اليوم"), [&] { order << audio.log; });
    // The leading emoji and the space after it are dropped from both the visible text and the name
    // given to screen readers.
    EXPECT_EQ(b->text(), QStringLiteral("تحدي اليوم"));
    EXPECT_EQ(b->accessibleName(), QStringLiteral("تحدي اليوم"));
    b->click();
    EXPECT_EQ(order, QStringList{QStringLiteral("sfx:click")});
}

TEST_F(HubShell, RunsOfCardsAndButtonsBecomeResponsiveColumns) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu::_last_tab = 1;
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // The column layout is walked item by item, so the test sees the order in which the page
    // builder placed things.
    QVBoxLayout* v = MainMenu::_page_vbox(home->page(1));
    ASSERT_NE(v, nullptr);
    QStringList kinds;
    for (int i = 0; i < v->count(); ++i) {
        QWidget* w = v->itemAt(i)->widget();
        // Spacers and nested layouts have no widget and are not part of the expected sequence.
        if (!w) continue;
        // Direct children only: buttons nested deeper inside a card would inflate the run's
        // length. This test comes first because a run is a plain container and would otherwise end
        // up as "other".
        if (w->objectName() == QLatin1String("ResponsiveCards")) kinds << QStringLiteral("run%1").arg(w->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly).size());
        else if (qobject_cast<QAbstractButton*>(w)) kinds << QStringLiteral("button");
        else if (qobject_cast<QLabel*>(w)) kinds << QStringLiteral("text");
        else kinds << QStringLiteral("other");
    }
    // 2AS: review, challenge, path, skills, mock exam | series, duel, weekly, history | geometry, graph.
    EXPECT_EQ(kinds, (QStringList{"text", "text", "run5", "other", "text", "run4", "other", "text", "run2"}));
}

TEST_F(HubShell, TabsRunRightToLeftAndStyleAtOnceThenAnimated) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    QAbstractButton* tab0 = button(home, QStringLiteral("NavTab0"));
    QAbstractButton* tab3 = button(home, QStringLiteral("NavTab3"));
    ASSERT_TRUE(tab0 && tab3);
    // Both positions are mapped to the screen, since x values relative to different parents cannot
    // be compared.
    EXPECT_GT(tab0->mapTo(home, QPoint()).x(), tab3->mapTo(home, QPoint()).x()) << "tab 0 is the rightmost";
    EXPECT_EQ(tab0->accessibleName(), QStringLiteral("الدروس"));
    auto icon = [&](int i) { return button(home, QStringLiteral("NavTab%1").arg(i))->findChild<NavIcon*>(); };
    EXPECT_EQ(icon(0)->color(), home->colours().nav_icon_active) << "the first styling is immediate";
    EXPECT_EQ(icon(0)->kind(), QStringLiteral("book"));
    EXPECT_EQ(icon(1)->kind(), QStringLiteral("pencil"));
    home->_select_tab(1);
    // Checked with no frame in between: the icon has not reached the active colour yet. Had the
    // choice been styled at once, this would fail.
    EXPECT_NE(icon(1)->color(), home->colours().nav_icon_active) << "later choices animate";
    // Enough frames for the animation to finish, after which both the new and the former tab show
    // their final colours.
    frames(12);
    EXPECT_EQ(icon(1)->color(), home->colours().nav_icon_active);
    EXPECT_EQ(icon(0)->color(), home->colours().nav_inactive);
}

TEST_F(HubShell, PressingTheShownTabOnlyClicks) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    MainMenu* home = open_home();
    ASSERT_NE(home, nullptr);
    // Lets the opening settle before the fake sound service is registered, so that the log holds
    // only what the press causes.
    frames(30);
    FakeAudio audio;
    Services::add(QStringLiteral("Audio"), &audio);
    QWidget* page = home->page(0);
    button(home, QStringLiteral("NavTab0"))->click();
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
    EXPECT_EQ(home->active_tab(), 0);
    // The same pointer shows that the page was neither rebuilt nor replaced.
    EXPECT_EQ(home->page(0), page);
}

// Each tab's pill, icon and label fit inside the tab, the label wholly below the pill, at phone
// sizes and at a larger unit.
TEST_F(HubShell, TabPillIconAndLabelFitWithoutOverlapping) {
    learner(QStringLiteral("2AS"), QStringLiteral("mathematics"));
    for (const QSize size : {QSize(412, 915), QSize(360, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Resized before the screen opens, so the bar is built for this size.
        stage->resize(size);
        MainMenu* home = open_home();
        ASSERT_NE(home, nullptr);
        frames(3);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            QAbstractButton* tab = button(home, QStringLiteral("NavTab%1").arg(i));
            ASSERT_NE(tab, nullptr);
            // Brings a nested widget's rectangle into the tab's coordinates, where containment and
            // overlap can be checked directly.
            auto rect_in_tab = [tab](const QWidget* w) { return QRect(w->mapTo(tab, QPoint()), w->size()); };
            const QWidget* icon = tab->findChild<NavIcon*>();
            const QWidget* label = tab->findChild<QLabel*>();
            // The pill is the first child of the icon's parent. value(0) gives null for an empty
            // list, and the assertion below also rejects the case where the first child is the
            // icon itself.
            const QWidget* pill = icon->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).value(0);
            ASSERT_TRUE(icon && label && pill && pill != icon);
            for (const QWidget* w : {pill, icon, label}) EXPECT_TRUE(tab->rect().contains(rect_in_tab(w))) << "inside the tab";
            EXPECT_FALSE(rect_in_tab(pill).intersects(rect_in_tab(label))) << "the label below the pill";
            // The font's line is taller than its letters: the letters are what must fit.
            for (const bool bold : {false, true}) {
                QFont f = label->font();
                f.setBold(bold);
                // Measured in both weights, since bold letters can take more room than regular
                // ones.
                EXPECT_LE(QFontMetrics(f).tightBoundingRect(static_cast<const QLabel*>(label)->text()).height(), label->height());
            }
        }
    }
}

#include "shell_test.moc"
