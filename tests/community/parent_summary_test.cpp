// The parents' summary and screen.
#include "support/AppFixture.h"
#include "support/LayoutCheck.h"

#include "community/ParentProgressSummary.h"
#include "community/ParentScreen.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <nlohmann/json.hpp>

using nlohmann::json;
using Summary = ParentProgressSummary::Summary;

namespace {
// In seconds, the unit of the due times in the records.
constexpr qint64 NOW = 1767182400;  // 2025-12-31 12:00 UTC
// Must name the same day as NOW: build() takes the moment for due cards and the day for the XP
// week as separate arguments.
const QString TODAY = QStringLiteral("2025-12-31");

json card(const char* id, const char* module) { return {{"id", id}, {"module_title", module}}; }
// due defaults to 0, which means no review is planned and is not counted as long overdue.
json record(qint64 seen, qint64 correct, qint64 due = 0) { return {{"seen", seen}, {"correct", correct}, {"due", due}}; }

// One call of build() with its three sources, XP by day, answer records by card id and the card
// catalog, followed by the values expected in the summary.
struct Case {
    const char* name;
    QVariantMap xp;
    json records;
    json catalog;
    // expected
    qint64 xp_week, xp_days, attempts, correct, due;
    // -1 means that no percentage is given because there are too few attempts; 0 would be a real
    // result.
    int accuracy;
    // In display order: the weakest module first, and those without a percentage last.
    std::vector<std::pair<QString, int>> rows;  // title, accuracy
    QString recommendation;
};

const QString START = QStringLiteral("ابدؤوا بتمرين قصير في وحدة يختارها المتعلّم.");
const QString DUE = QStringLiteral("ابدؤوا بمراجعة البطاقات المستحقة، ثم دعوا المتعلّم يختار تمريناً جديداً.");
const QString KEEP = QStringLiteral("واصلوا التدريب المنتظم، ودعوا المتعلّم يختار الوحدة التالية.");
// The advice for a weak module, with its title filled in. The cases at 17, 40 and 63 percent
// expect it, those at 70 do not.
QString review(const QString& t) {
    return QStringLiteral("راجعوا وحدة «%1» بهدوء، ثم جرّبوا 3 تمارين قصيرة. هذه توصية وليست حكماً على مستوى الطفل.").arg(t);
}
}  // namespace

// The cases also fix which advice wins. No attempts give START, even when XP was earned. A weak
// module gives its review, even with a card due, as in the case with 17 percent. Otherwise a due
// card gives DUE, and without one the advice is KEEP. Malformed values count as absent: a seen
// count given as the text "7" is not read as a number, so that case ends with no attempts and
// START.
TEST(ParentProgressSummaryTest, BuildCases) {
    // Worked numbers: 5 of 8 is 62.5 and rounds to 63; 15 of 27 gives 56; 1 of 6 gives 17. Four
    // attempts give no percentage, five do. The XP week is today and the six days before it, so
    // the 25th counts while the 24th and tomorrow do not: 30 + 0 + 5 = 35 on two days. A card due
    // exactly at NOW counts, one due five seconds later does not. Nine right of five seen is taken
    // as five.
    const Case cases[] = {
        {"no attempts", {}, json::object(), json::array(), 0, 0, 0, 0, 0, -1, {}, START},
        {"four attempts show no percentage", {}, {{"a", record(4, 4)}}, {card("a", "الدوال")}, 0, 0, 4, 4, 0, -1,
         {{"الدوال", -1}}, KEEP},
        {"8 with 5 right round up to 63", {}, {{"a", record(8, 5)}}, {card("a", "الدوال")}, 0, 0, 8, 5, 0, 63,
         {{"الدوال", 63}}, review("الدوال")},
        {"70 as the weakest gives the due advice", {}, {{"a", record(10, 7, NOW - 5)}}, {card("a", "M")}, 0, 0, 10, 7, 1,
         70, {{"M", 70}}, DUE},
        {"70 without due cards keeps going", {}, {{"a", record(10, 7, NOW + 5)}}, {card("a", "M")}, 0, 0, 10, 7, 0, 70,
         {{"M", 70}}, KEEP},
        {"rows 80, 40, 40 and none", {},
         {{"a", record(10, 8)}, {"b", record(10, 4)}, {"c", record(5, 2)}, {"d", record(2, 1)}},
         {card("a", "أ"), card("d", "ب"), card("c", "ج"), card("b", "د")}, 0, 0, 27, 15, 0, 56,
         {{"ج", 40}, {"د", 40}, {"أ", 80}, {"ب", -1}}, review("ج")},
        {"negative XP counts 0 and no day",
         {{"2025-12-31", 30}, {"2025-12-30", -50}, {"2025-12-25", 5}, {"2025-12-24", 100}, {"2026-01-01", 9}},
         json::object(), json::array(), 35, 2, 0, 0, 0, -1, {}, START},
        {"a card in both lists counts once; cards outside the bank are ignored", {},
         {{"a", record(6, 6)}, {"z", record(50, 0)}}, {card("a", "M"), card("a", "Other")}, 0, 0, 6, 6, 0, 100,
         {{"M", 100}}, KEEP},
        {"correct above seen is clamped", {}, {{"a", record(5, 9)}}, {card("a", "M")}, 0, 0, 5, 5, 0, 100, {{"M", 100}},
         KEEP},
        {"due 0 never counts", {}, {{"a", record(5, 0, 0)}, {"b", record(1, 1, NOW)}}, {card("a", "M"), card("b", "M")},
         0, 0, 6, 1, 1, 17, {{"M", 17}}, review("M")},
        {"titles: module, then unclassified; blank becomes unclassified", {},
         {{"a", record(1, 1)}, {"b", record(1, 0)}, {"c", record(1, 0)}},
         {{{"id", "a"}, {"module", "M2"}}, {{"id", "b"}}, {{"id", "c"}, {"module_title", "  "}, {"module", "M9"}}}, 0, 0,
         3, 1, 0, -1, {{"M2", -1}, {"وحدة غير مصنّفة", -1}}, KEEP},
        {"hostile values are skipped, not trusted", {{"2025-12-31", "lots"}},
         {{"a", "oops"}, {"b", record(0, 3)}, {"c", {{"seen", -4}, {"correct", 2}}}, {"d", {{"seen", "7"}}}},
         {card("a", "M"), card("b", "M"), card("c", "M"), card("d", "M"), 7, json::object(), {{"id", ""}}}, 0, 0, 0, 0,
         0, -1, {}, START},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Summary s = ParentProgressSummary::build(c.xp, c.records, c.catalog, NOW, TODAY);
        EXPECT_EQ(s.xp_week, c.xp_week);
        EXPECT_EQ(s.xp_days, c.xp_days);
        EXPECT_EQ(s.attempts, c.attempts);
        EXPECT_EQ(s.correct, c.correct);
        EXPECT_EQ(s.due, c.due);
        EXPECT_EQ(s.accuracy, c.accuracy);
        std::vector<std::pair<QString, int>> rows;
        // Reduced to title and accuracy so that one comparison covers the number of rows, their
        // contents and their order.
        for (const auto& r : s.modules) rows.emplace_back(r.title, r.accuracy);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(s.recommendation, c.recommendation);
    }
}

class ParentScreenTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The clock takes milliseconds. Setting it by hand ties the screen's week and due cards to
        // a known day, whenever the tests run.
        Clock::instance().set_manual(NOW * 1000);
        ScreenRegistry::instance().add(ParentScreen::PATH, [] { return new ParentScreen; });
        // Plain screens serve as the place to come from and the place to go to, so the tests check
        // the navigation without the real series screen.
        ScreenRegistry::instance().add(QStringLiteral("test/Start"), [] { return new Screen; });
        ScreenRegistry::instance().add(ParentScreen::SERIES_PATH, [] { return new Screen; });
        stage->show();
    }
    // Goes through the start screen first, so that Back has somewhere to return to. Null means
    // that a change of scene was refused or another screen is showing; the tests assert on it
    // before they go on.
    ParentScreen* open() {
        auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
        if (nav->change_scene(QStringLiteral("test/Start")) != NavStatus::Success) return nullptr;
        frames(2);
        if (nav->change_scene(ParentScreen::PATH) != NavStatus::Success) return nullptr;
        frames(2);
        return qobject_cast<ParentScreen*>(stage->current_screen());
    }
    // Whether the widget or one of its parents below root is on its way out.
    static bool leaving(const QObject* o, const QObject* root) {
        // The parents are checked as well, because a rebuild can queue a whole container for
        // deletion while its children carry no mark of their own.
        for (; o && o != root; o = o->parent())
            if (Node::is_queued_for_deletion(o)) return true;
        return false;
    }
    static QAbstractButton* button(QWidget* root, const char* name) {
        // Widgets queued for deletion are still found by name, so old and new ones can be there
        // together after a rebuild. The first that is staying is the one on screen.
        for (auto* b : root->findChildren<QAbstractButton*>(name))
            if (!leaving(b, root)) return b;
        return nullptr;
    }
    static QStringList texts(QWidget* root, const char* name) {
        QStringList out;
        for (auto* l : root->findChildren<QLabel*>(name))
            if (!leaving(l, root)) out << QString(l->text()).remove(QChar(0x200F));
        return out;
    }
};

TEST_F(ParentScreenTest, WithoutPracticeTheStartCardOpensTheSeries) {
    // The spaces at the ends and the line break are deliberate: the screen must show the name on
    // one line, with a single space inside.
    Services::get<PlayerProfileManager>("Profile")->set_identity(" سارة\nب ", "4AM", "");
    ParentScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tab(), ParentScreen::Tab::Progress);
    EXPECT_TRUE(button(screen, "ParentProgressTab")->isChecked());
    EXPECT_FALSE(button(screen, "ParentPrivacyTab")->isChecked());
    EXPECT_EQ(texts(screen, "ParentLearner"), QStringList{"سارة ب · 4AM"});
    // With nothing practised the counts are 0, the days are given out of 7, and the accuracy is a
    // dash, since 0 would read as a bad result.
    EXPECT_EQ(texts(screen, "ParentMetricValue"), (QStringList{"0", "0 / 7", "0", "—"}));
    EXPECT_EQ(texts(screen, "ParentRecommendation"), QStringList{"ابدؤوا بتمرين قصير في وحدة يختارها المتعلّم."});
    QAbstractButton* series = button(screen, "ParentOpenSeries");
    ASSERT_TRUE(series);
    series->click();
    // Lets the change of screen finish before the current one is read.
    frames(40);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ParentScreen::SERIES_PATH);
}

TEST_F(ParentScreenTest, TabsSwitchWithoutPressesAndOneRebuildPerFrame) {
    ParentScreen* screen = open();
    ASSERT_TRUE(screen);
    int presses = 0;
    // Listens on the tab that is not tapped. Choosing Privacy unchecks it from code, and the way
    // back checks it again; neither may count as a press.
    QObject::connect(button(screen, "ParentProgressTab"), &QAbstractButton::clicked, [&] { ++presses; });
    button(screen, "ParentPrivacyTab")->click();
    EXPECT_EQ(screen->tab(), ParentScreen::Tab::Privacy);
    EXPECT_FALSE(button(screen, "ParentProgressTab")->isChecked());
    EXPECT_TRUE(button(screen, "ParentPrivacyTab")->isChecked());
    EXPECT_EQ(presses, 0);
    // No frame has run since the click, so the old page must already be gone or queued for
    // deletion, which button() treats as gone.
    EXPECT_FALSE(button(screen, "ParentOpenSeries"));
    button(screen, "ParentBackToProgress")->click();
    EXPECT_EQ(screen->tab(), ParentScreen::Tab::Progress);
    EXPECT_EQ(presses, 0);

    button(screen, "ParentPrivacyTab")->click();
    const int before = screen->builds();
    stage->resize(500, 900);
    stage->resize(600, 800);
    frames(1);
    stage->resize(700, 800);
    frames(2);
    // Three resizes but two builds: the first two fall before the same frame and are merged, the
    // third comes after it and needs its own. A count of three would mean a rebuild for each
    // resize.
    EXPECT_EQ(screen->builds(), before + 2);
    EXPECT_EQ(screen->tab(), ParentScreen::Tab::Privacy);  // the rebuild keeps the tab
    EXPECT_TRUE(button(screen, "ParentPrivacyTab")->isChecked());
    EXPECT_TRUE(button(screen, "ParentBackToProgress"));
}

TEST_F(ParentScreenTest, BothTabsHoldOnAPhone) {
    Services::get<PlayerProfileManager>("Profile")->set_identity("سارة", "3AS", "mathematics");
    ParentScreen* screen = open();
    ASSERT_TRUE(screen);
    for (const char* tab : {"ParentProgressTab", "ParentPrivacyTab"}) {
        SCOPED_TRACE(tab);
        // Looked up again in each round, as the change of tab may have replaced the buttons.
        button(screen, tab)->click();
        frames(2);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList());
    }
}

TEST_F(ParentScreenTest, BackReturnsThroughTheNavigationService) {
    ParentScreen* screen = open();
    ASSERT_TRUE(screen);
    button(screen, "ParentBack")->click();
    frames(40);
    // open() came by way of the start screen, so that is where the navigation service must lead
    // back to.
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), "test/Start");
}

