/*
 * Drives the study plan screen through its own widgets and compares three views of the same plan:
 * the rows in memory, the labels and controls on screen, and the file written by the store. Each
 * screen test prepares the chapters with start before opening, because a first opening plans from
 * their mastery and saves at once. Later openings load that file, so several tests remove, damage
 * or block it between openings to steer what the next one finds. Edits pass through ticks, chapter
 * lists, the two settings boxes and the re-rank button, and a refused edit must leave all three
 * views as they were.
 */
#include "RevisionFixture.h"

#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/ChapterChoice.h"
#include "exams/StudyPlanScreen.h"
#include "exams/StudyPlanStore.h"
#include "look/PageKit.h"
#include "shell/BackButtonManager.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>

using nlohmann::json;
using Row = StudyPlanScreen::Row;

namespace {
// The offered lists follow title order, not mastery: index 0 is MIDDLE, 1 is STRONG and 2 is WEAK.
// The numeric picks below depend on this.
const QString WEAK = QStringLiteral("هندسة"), MIDDLE = QStringLiteral("أعداد"), STRONG = QStringLiteral("دوال");

// A file that cannot be opened gives a marker, which keeps it distinct from an empty file when
// contents are compared.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class StudyPlanScreenTest : public RevisionFixture {
protected:
    // Three chapters, in title order أعداد 0.5, دوال 0.9, هندسة 0.2.
    void three_chapters() {
        json deck = json::array(), records = json::object();
        // Mastery is 0.3 * coverage + 0.7 * accuracy. Here 0.3 + 0.7 * 2/7 = 0.5, the next chapter
        // gets 0.3 + 0.7 * 6/7 = 0.9, and the last 0.3 * 2/3 + 0 = 0.2.
        chapter(deck, records, MIDDLE.toStdString(), 1, 1, 7, 2);
        chapter(deck, records, STRONG.toStdString(), 1, 1, 7, 6);
        chapter(deck, records, WEAK.toStdString(), 3, 2, 4, 0);
        start(deck, records);
    }
    StudyPlanScreen* open() {
        auto* screen = qobject_cast<StudyPlanScreen*>(show_screen(StudyPlanScreen::PATH));
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer, so callers check for null again before using the screen.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    QString key() const { return StudyPlanStore::key(); }
    // The path follows the current key, so it names another file once the learner changes. Tests
    // that switch accounts keep the earlier path in a variable.
    QString file() const { return StudyPlanStore::path_of(key()); }
    // Loads through the store instead of asking the screen, so an edit that only reached memory
    // does not pass as saved.
    json stored() const { return StudyPlanStore::load_plan(key())["state"]; }
    static QStringList modules(const StudyPlanScreen* s) {
        QStringList out;
        for (const Row& r : s->plan()) out << r.module;
        return out;
    }
    // Looked up afresh on each call, since a change of length changes the number of boxes. Index i
    // belongs to day i + 1.
    static QList<QCheckBox*> ticks(QWidget* s) { return s->findChildren<QCheckBox*>(QStringLiteral("DoneBox")); }
    static QList<ChapterChoice*> lists(QWidget* s) { return s->findChildren<ChapterChoice*>(QStringLiteral("ModuleChoice")); }
    // findChild returns the first match, so for names repeated in every row, such as DayLabel and
    // RowLine, this reads day 1.
    static QString label(QWidget* s, const char* name) {
        auto* l = s->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    static void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to imitate one.
        emit box->activated(index);
    }
    static void pick(ChapterChoice* list, int index) { list->choose(index); }
    // Days are picked before minutes, each as a separate edit, and a box already at the wanted
    // value is left alone. On a new plan, (15, 15) therefore touches only the days. Both boxes are
    // looked up first, so the minutes box must survive a change of days.
    void pick_settings(StudyPlanScreen* s, int days, int minutes) {
        auto* d = s->findChild<QComboBox*>(QStringLiteral("DaysChoice"));
        auto* m = s->findChild<QComboBox*>(QStringLiteral("MinutesChoice"));
        ASSERT_TRUE(d && m);
        if (d->itemData(d->currentIndex()).toInt() != days) pick(d, d->findData(days));
        if (m->itemData(m->currentIndex()).toInt() != minutes) pick(m, m->findData(minutes));
    }
};

TEST_F(StudyPlanScreenTest, CardsPerDayAndTheChapterLists) {
    // Two thirds of the minutes, rounded, with a floor of 4: 10 gives 6.67 and so 7, 20 gives
    // 13.33 and so 13, while 3 would give 2 and is raised to 4.
    const std::pair<int, int> cards[] = {{10, 7}, {15, 10}, {20, 13}, {30, 20}, {3, 4}, {0, 4}};
    for (auto [minutes, n] : cards) EXPECT_EQ(StudyPlanScreen::cards_for(minutes), n) << minutes;
    const json rows = {{{"title", "ب"}, {"mastery", 0.4}}, {{"title", "أ"}, {"mastery", 0.4}},
                       {{"title", "ج"}, {"mastery", 0.1}}, {{"title", ""}, {"mastery", 0.0}}, {{"title", "ب"}, {"mastery", 0.9}}};
    // The offered chapters keep row order, drop the empty title and list a repeated title once.
    // The ranking below keeps all five rows and sorts them by mastery, so the second "ب" at 0.9
    // comes last.
    EXPECT_EQ(StudyPlanScreen::available_modules(rows), (QStringList{"ب", "أ", "ج"}));
    EXPECT_EQ(StudyPlanScreen::ranked_modules(rows), (QStringList{"", "ج", "ب", "أ", "ب"}));  // equal mastery keeps its order
    EXPECT_EQ(StudyPlanScreen::available_modules(json::array()), QStringList{StudyPlanScreen::GENERAL});
    EXPECT_EQ(StudyPlanScreen::ranked_modules(json::array()), QStringList{StudyPlanScreen::GENERAL});
    // Equal arguments give 1 at 200 and 412 but 2 at 1440, so the unit is not simply visible
    // divided by window.
    const std::tuple<double, double, double> units[] = {{412, 412, 1}, {200, 200, 1}, {1440, 1440, 2}, {720, 360, 2}};
    for (auto [visible, window, unit] : units) EXPECT_DOUBLE_EQ(StudyPlanScreen::unit_for(visible, window), unit);
}

TEST_F(StudyPlanScreenTest, AFirstOpeningPlansFromTheWeakestChapterAndSavesIt) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->plan().size(), 30u);
    EXPECT_TRUE(s->edits_allowed());
    EXPECT_EQ(s->start_date(), Clock::instance().today());
    for (int i = 0; i < 30; ++i) {
        const Row& r = s->plan()[std::size_t(i)];
        // Days take the chapters in turn from the weakest: day 1 is WEAK, day 2 MIDDLE, day 3
        // STRONG and day 4 WEAK again.
        EXPECT_EQ(r.module, (QStringList{WEAK, MIDDLE, STRONG})[i % 3]) << "day " << i + 1;
        EXPECT_EQ(r.date_key, StudyPlanStore::calendar_date(s->start_date(), i));
        EXPECT_EQ(std::tie(r.day, r.cards, r.minutes, r.done, r.manual_module), std::make_tuple(i + 1, 10, 15, false, false));
    }
    EXPECT_EQ(stored()["plan"].size(), 30u);
    EXPECT_EQ(stored()["plan"][3]["module"], WEAK.toStdString());
    EXPECT_EQ(label(s, "SummaryLabel"), QStringLiteral("30 يومًا · 15 دقيقة/يوم · إنجاز يدوي 0/30"));
    EXPECT_EQ(s->message(), QString());
    EXPECT_EQ(ticks(s).size(), 30);
    ASSERT_EQ(lists(s).size(), 30);
    EXPECT_EQ(lists(s)[0]->entries().size(), 3);
    EXPECT_EQ(lists(s)[0]->current_text(), WEAK);
    ASSERT_NE(s->findChild<QWidget*>(QStringLiteral("AdaptivePlanCard")), nullptr);
    // Gives the layout a few frames to settle before positions and sizes are measured.
    frames(3);
    EXPECT_EQ(LayoutCheck::overlaps(s), QStringList());
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(s), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(s), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(s), QStringList());

    // Opened again, the saved plan is the one shown.
    const QByteArray saved = bytes_of(file());
    // Three days later a newly made plan would start on another date. The same start date and
    // unchanged bytes show that the file was loaded and that opening did not rewrite it. The first
    // screen is still read here, so it must stay alive after the second opens.
    Clock::instance().advance_ms(3 * 86400 * 1000LL);
    StudyPlanScreen* again = open();
    EXPECT_EQ(again->start_date(), s->start_date());
    EXPECT_EQ(bytes_of(file()), saved);
}

TEST_F(StudyPlanScreenTest, WithoutChaptersEveryDayIsTheGeneralReview) {
    start(json::array());
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    // With no chapters the general review stands in as the only entry, so the rotation repeats it
    // for all 30 days.
    EXPECT_EQ(modules(s), QStringList(30, StudyPlanScreen::GENERAL));
    for (ChapterChoice* list : lists(s)) {
        EXPECT_EQ(list->entries().size(), 1);
        EXPECT_EQ(list->current_text(), StudyPlanScreen::GENERAL);
    }
}

TEST_F(StudyPlanScreenTest, ShorteningKeepsTicksAndHandPickedDays) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    ticks(s)[19]->click();  // day 20
    EXPECT_TRUE(s->plan()[19].done);
    // Day 20 is ticked and would be cut off by 15 days, so the change is refused whole: the rows,
    // the box and the file all stay at 30.
    pick_settings(s, 15, 15);
    EXPECT_EQ(s->message(), StudyPlanScreen::SHORTENING_REFUSED);
    EXPECT_EQ(s->plan().size(), 30u);
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("DaysChoice"))->currentData().toInt(), 30);
    EXPECT_EQ(stored()["days"], 30);

    // A hand-picked day 16 refuses it too; only days 1 … 15 holding ticks or picks allow it.
    ticks(s)[19]->click();
    pick(lists(s)[15], 1);
    pick_settings(s, 15, 15);
    EXPECT_EQ(s->plan().size(), 30u);
    EXPECT_EQ(stored()["plan"].size(), 30u);

    // Without the file the next opening plans anew, free of the pick on day 16.
    QFile::remove(file());
    StudyPlanScreen* fresh = open();
    ticks(fresh)[2]->click();
    // Index 14 is day 15, the last day kept, so this pick sits just inside the limit. It moves the
    // day from STRONG to WEAK.
    pick(lists(fresh)[14], 2);
    pick_settings(fresh, 15, 15);
    ASSERT_EQ(fresh->plan().size(), 15u);
    EXPECT_EQ(fresh->days(), 15);
    EXPECT_TRUE(fresh->plan()[2].done);
    EXPECT_TRUE(fresh->plan()[14].manual_module);
    EXPECT_EQ(stored()["plan"].size(), 15u);
    EXPECT_EQ(ticks(fresh).size(), 15);
    EXPECT_EQ(label(fresh, "SummaryLabel"), QStringLiteral("15 يومًا · 15 دقيقة/يوم · إنجاز يدوي 1/15"));
}

TEST_F(StudyPlanScreenTest, LengtheningContinuesTheDatesAndMinutesReachOpenDaysOnly) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    pick_settings(s, 15, 15);
    ticks(s)[1]->click();  // day 2 done at 15 minutes
    // Copies the rows, because the plan is about to change and the first 15 days must be compared
    // with their earlier state.
    const std::vector<Row> first(s->plan().begin(), s->plan().end());
    pick_settings(s, 45, 15);
    ASSERT_EQ(s->plan().size(), 45u);
    for (int i = 0; i < 15; ++i) {
        const Row& r = s->plan()[std::size_t(i)];
        EXPECT_EQ(std::tie(r.day, r.date_key, r.module, r.done), std::tie(first[std::size_t(i)].day, first[std::size_t(i)].date_key,
                                                                           first[std::size_t(i)].module, first[std::size_t(i)].done));
    }
    for (int i = 15; i < 45; ++i) {
        EXPECT_EQ(s->plan()[std::size_t(i)].date_key, StudyPlanStore::calendar_date(s->start_date(), i));
        // The rotation carries on from the day index: day 16 has index 15, and 15 % 3 = 0 gives
        // WEAK.
        EXPECT_EQ(s->plan()[std::size_t(i)].module, (QStringList{WEAK, MIDDLE, STRONG})[i % 3]);
    }

    pick_settings(s, 45, 30);
    EXPECT_EQ(s->minutes(), 30);
    for (const Row& r : s->plan()) {
        // A finished day keeps the 15 minutes and 10 cards it was done with; the open days take 30
        // minutes and 20 cards.
        const bool done = r.day == 2;
        EXPECT_EQ(std::make_pair(r.minutes, r.cards), done ? std::make_pair(15, 10) : std::make_pair(30, 20)) << r.day;
    }
    EXPECT_EQ(stored()["minutes"], 30);
    EXPECT_EQ(stored()["plan"][1]["minutes"], 15);
    EXPECT_EQ(stored()["plan"][0]["cards"], 20);
    EXPECT_EQ(s->findChildren<QLabel*>(QStringLiteral("RowLine")).size(), 45);
    EXPECT_EQ(label(s, "SummaryLabel"), QStringLiteral("45 يومًا · 30 دقيقة/يوم · إنجاز يدوي 1/45"));
}

TEST_F(StudyPlanScreenTest, ReRankingLeavesDoneAndHandPickedDaysAlone) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    ticks(s)[0]->click();
    pick(lists(s)[1], int(lists(s)[1]->entries().indexOf(STRONG)));
    // Copies, not references, so that re-ranking cannot change the values it is compared with.
    const Row day1 = s->plan()[0], day2 = s->plan()[1];
    s->findChild<QAbstractButton*>(QStringLiteral("RerankButton"))->click();
    EXPECT_EQ(s->message(), StudyPlanScreen::RERANKED);
    EXPECT_EQ(std::tie(s->plan()[0].module, s->plan()[0].done), std::tie(day1.module, day1.done));
    EXPECT_EQ(std::tie(s->plan()[1].module, s->plan()[1].manual_module), std::make_tuple(STRONG, true));
    // The open days from day 3 start again at the weakest.
    for (int i = 2; i < 30; ++i) EXPECT_EQ(s->plan()[std::size_t(i)].module, (QStringList{WEAK, MIDDLE, STRONG})[(i - 2) % 3]);
    EXPECT_EQ(stored()["plan"][2]["module"], WEAK.toStdString());
    EXPECT_EQ(std::tie(s->plan()[1].date_key, s->plan()[1].cards), std::tie(day2.date_key, day2.cards));
}

TEST_F(StudyPlanScreenTest, TicksSaveAndAPressTwiceLandsBack) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    ticks(s)[4]->click();
    EXPECT_EQ(stored()["plan"][4]["done"], true);
    EXPECT_EQ(label(s, "SummaryLabel"), QStringLiteral("30 يومًا · 15 دقيقة/يوم · إنجاز يدوي 1/30"));
    // With the click above this makes four in all, and an even number leaves the box and the
    // stored value unticked.
    ticks(s)[4]->click();
    ticks(s)[4]->click();
    ticks(s)[4]->click();
    EXPECT_EQ(stored()["plan"][4]["done"], false);
    EXPECT_FALSE(ticks(s)[4]->isChecked());
}

TEST_F(StudyPlanScreenTest, AnotherAccountStopsEditsWithinASecond) {
    three_chapters();
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    // Taken before the learner changes, because file() will then name the other learner's plan.
    const QString mine = file();
    const QByteArray before = bytes_of(mine);
    learner->student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    // The screen notices the new account by itself as time passes, without any tap; 1.1 seconds
    // leaves a little room over the one second allowed.
    seconds(1.1);
    EXPECT_FALSE(s->edits_allowed());
    EXPECT_EQ(s->message(), StudyPlanScreen::CONTEXT_CHANGED);
    EXPECT_EQ(label(s, "MessageLabel"), StudyPlanScreen::CONTEXT_CHANGED);
    // Every tap is refused; nothing reaches either learner's file.
    ticks(s)[0]->click();
    EXPECT_FALSE(ticks(s)[0]->isChecked());
    pick(lists(s)[0], 2);
    EXPECT_EQ(lists(s)[0]->current_text(), WEAK);
    pick_settings(s, 60, 30);
    EXPECT_EQ(s->plan().size(), 30u);
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("DaysChoice"))->currentData().toInt(), 30);
    s->findChild<QAbstractButton*>(QStringLiteral("RerankButton"))->click();
    EXPECT_EQ(s->message(), StudyPlanScreen::CONTEXT_CHANGED);
    EXPECT_EQ(bytes_of(mine), before);
    // file() now follows the second learner, so this checks that no plan was started under that
    // key.
    EXPECT_FALSE(QFile::exists(file()));
    // Coming back to the first account does not reopen edits.
    learner->student_id = QStringLiteral("stu_0123456789abcdef01234567");
    seconds(1.1);
    ticks(s)[0]->click();
    // The refusal lasts for the life of this screen, even when the key matches again.
    EXPECT_FALSE(s->edits_allowed());
    EXPECT_EQ(bytes_of(mine), before);
}

TEST_F(StudyPlanScreenTest, ARefusedSaveStopsEditsAndTheTickSpringsBack) {
    three_chapters();
    StudyPlanScreen* s = open();
    StudyPlanScreen* other = open();  // the same plan, open twice
    ASSERT_TRUE(s && other);
    const QString folder = QFileInfo(file()).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file takes the folder's name, so the folder cannot be made again and every later
    // save fails.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ticks(s)[0]->click();
    EXPECT_FALSE(s->plan()[0].done);
    EXPECT_FALSE(ticks(s)[0]->isChecked());
    EXPECT_FALSE(s->edits_allowed());
    EXPECT_EQ(s->message(), StudyPlanScreen::SAVE_FAILED);
    EXPECT_EQ(label(s, "SummaryLabel"), QStringLiteral("30 يومًا · 15 دقيقة/يوم · إنجاز يدوي 0/30"));
    // Edits have already stopped, so this tick is refused as well and its box must spring back
    // like the first.
    ticks(s)[1]->click();
    EXPECT_FALSE(ticks(s)[1]->isChecked());
    // Settings that could not be saved are not shown either.
    pick_settings(other, 15, 10);
    EXPECT_EQ(other->message(), StudyPlanScreen::SAVE_FAILED);
    EXPECT_EQ(other->plan().size(), 30u);
    EXPECT_EQ(other->plan()[0].minutes, 15);
    EXPECT_EQ(ticks(other).size(), 30);
    EXPECT_EQ(other->findChild<QComboBox*>(QStringLiteral("DaysChoice"))->currentData().toInt(), 30);
}

TEST_F(StudyPlanScreenTest, OpeningMessages) {
    three_chapters();
    const QString mine = file();
    // A bad plan file is left as it is and nothing is planned.
    QDir().mkpath(QFileInfo(mine).path());
    // JSON cut off in the middle, so parsing fails although the file exists and can be read.
    const QByteArray broken = "{\"schema_version\": 2, \"days\": ";
    {
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken);
    }
    StudyPlanScreen* s = open();
    EXPECT_EQ(s->message(), StudyPlanScreen::READ_FAILED);
    EXPECT_TRUE(s->plan().empty());
    EXPECT_FALSE(s->edits_allowed());
    // Called directly, not through the button, to show that the method itself refuses and leaves
    // the unreadable file alone.
    s->rerank();
    EXPECT_EQ(bytes_of(mine), broken);
    // The summary falls back to 30 days and 15 minutes, but its total counts the rows, and there
    // are none.
    EXPECT_EQ(label(s, "SummaryLabel"), QStringLiteral("30 يومًا · 15 دقيقة/يوم · إنجاز يدوي 0/0"));
    QFile::remove(mine);

    // The older plan file is only looked for.
    const QString legacy = Paths::user_file(StudyPlanScreen::SAVE_PATH);
    {
        QFile f(legacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"plan\": []}");
    }
    s = open();
    EXPECT_EQ(s->message(), StudyPlanScreen::LEGACY);
    // The older file holds an empty plan, so 30 rows show that its contents were not taken over.
    EXPECT_EQ(s->plan().size(), 30u);
    EXPECT_EQ(bytes_of(legacy), QByteArray("{\"plan\": []}"));

    // A plan that cannot be saved keeps the save message over the note.
    QFile::remove(mine);
    QDir(QFileInfo(mine).path()).removeRecursively();
    {
        // Opening for writing creates an empty file where the folder was, which blocks the save
        // made on opening.
        QFile f(QFileInfo(mine).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    s = open();
    EXPECT_EQ(s->message(), StudyPlanScreen::SAVE_FAILED);
    EXPECT_FALSE(s->edits_allowed());

    // Without a learner there is no key: nothing is planned.
    Services::remove(QStringLiteral("Profile"));
    s = open();
    EXPECT_EQ(s->message(), StudyPlanScreen::READ_FAILED);
    EXPECT_TRUE(s->plan().empty());
}

TEST_F(StudyPlanScreenTest, ASavedChapterNoLongerOfferedStaysTheRowsOwn) {
    three_chapters();
    json plan = {{"schema_version", 2}, {"owner_context", key().toStdString()}, {"days", 15}, {"minutes", 10},
                 {"start_date", "2026-09-01"}, {"plan", json::array()}};
    // Day 1 is done and names a chapter that is not in the deck; the other days use STRONG. Seven
    // cards agree with cards_for(10).
    for (int i = 0; i < 15; ++i)
        plan["plan"].push_back({{"day", i + 1}, {"date_key", StudyPlanStore::calendar_date("2026-09-01", i).toStdString()},
                                {"module", i == 0 ? "فصل قديم" : "دوال"}, {"cards", 7}, {"minutes", 10},
                                {"done", i == 0}, {"manual_module", false}});
    ASSERT_TRUE(StudyPlanStore::save_plan(key(), plan));
    StudyPlanScreen* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->days(), 15);
    EXPECT_EQ(s->minutes(), 10);
    ASSERT_EQ(lists(s).size(), 15);
    // The three offered chapters come first and the row's own is added at index 3, so the saved
    // choice can still be shown. Other rows do not get it.
    EXPECT_EQ(lists(s)[0]->entries().size(), 4);
    EXPECT_EQ(lists(s)[0]->entries()[3], QStringLiteral("فصل قديم"));
    EXPECT_EQ(lists(s)[0]->current(), 3);
    EXPECT_EQ(lists(s)[1]->entries().size(), 3);
    EXPECT_TRUE(ticks(s)[0]->isChecked());
    EXPECT_EQ(label(s, "DayLabel"), QStringLiteral("اليوم 1 · ") + PageKit::ltr(QStringLiteral("2026-09-01")));
    EXPECT_EQ(label(s, "RowLine"), QStringLiteral("7 بطاقة تقريبًا · 10 دقيقة مخططة"));
    // Picked by hand from its menu, it is stored and marked so.
    lists(s)[1]->click();
    auto* menu = lists(s)[1]->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[1]->isChecked());  // دوال
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(stored()["plan"][1]["module"], MIDDLE.toStdString());
    EXPECT_EQ(stored()["plan"][1]["manual_module"], true);
}

TEST_F(StudyPlanScreenTest, TheBackButtonReturns) {
    register_test_screens({QStringLiteral("test/Before")});
    three_chapters();
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Gives the back button an earlier screen to return to.
    nav->change_scene(QStringLiteral("test/Before"));
    frames(3);
    nav->change_scene(StudyPlanScreen::PATH);
    frames(3);
    ASSERT_EQ(ScreenRegistry::path_of(stage->current_screen()), StudyPlanScreen::PATH);
    QAbstractButton* back = stage->current_screen()->findChild<QAbstractButton*>(QStringLiteral("BackButton"));
    back->click();
    // No frame runs between the two clicks, so the button still exists and the second press
    // arrives while the first return is under way. It must not go back a second step.
    back->click();  // twice in one frame: one return
    frames(3);
    // Leaves time for the change of screens to finish, after which the old screen must be gone
    // from the stage as well as no longer current.
    seconds(0.5);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Before"));
    EXPECT_EQ(stage->findChild<QWidget*>(QStringLiteral("StudyPlanScreen")), nullptr);
}
