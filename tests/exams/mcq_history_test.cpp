/*
 * Checks the stored list of exam attempts on its way from file to screen: appending, reading,
 * drawing and clearing. Helpers put a known history on disk as JSON; the fixture then opens the
 * history screen and looks up its labels by object name. The file at MockExamHistory::path() is
 * the state the tests share with the code they check, so it has to be in place before the screen
 * opens. One test instead fills it by sitting a real exam.
 */
#include "ExamFixture.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/ExamKit.h"
#include "exams/MockExamHistory.h"
#include "exams/MockExamHistoryScreen.h"
#include "exams/MockExamScreen.h"
#include "support/LayoutCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The correct count is pct / 10 in whole numbers, so 55 gives 5 of 10. Attempts share one date
// text; index moves the numeric time on by one, which sets the records apart.
ordered_json attempt(int pct, int index = 0) {
    return MockExamHistory::record(QDateTime(QDate(2026, 9, 1), QTime(10, 5)), 1788252300.5 + index, pct, pct / 10, 10,
                                   QStringLiteral("محاكاة BAC"), QStringLiteral("3AS"), 30);
}

// WriteOnly truncates, so old content is gone. A failed ASSERT here leaves just this helper; the
// calling test carries on.
void write_text(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Stores the attempts oldest first. It saves the array directly instead of calling append, so a
// test can set an exact length without relying on the code it checks.
void write_history(const std::vector<int>& pcts) {
    ordered_json array = ordered_json::array();
    for (std::size_t i = 0; i < pcts.size(); ++i) array.push_back(attempt(pcts[i], int(i)));
    ASSERT_TRUE(JsonFile::save_tabs(MockExamHistory::path(), array));
}

QStringList set_aside_files() {
    return QDir(Paths::data_dir()).entryList({MockExamHistory::FILE_NAME + QStringLiteral(".unreadable-*")}, QDir::Files);
}

class McqHistoryTest : public ExamFixture {
protected:
    MockExamHistoryScreen* open() { return qobject_cast<MockExamHistoryScreen*>(show_screen(MockExamHistoryScreen::PATH)); }
    static QString text(QWidget* root, const QString& name) {
        auto* label = root->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The figure boxes share the label name Value, so the box is found first; a search of the
    // whole screen would stop at the first match.
    static QString box(QWidget* root, const char* name) {
        QWidget* panel = root->findChild<QWidget*>(QString::fromLatin1(name));
        return panel ? text(panel, QStringLiteral("Value")) : QStringLiteral("<none>");
    }
};

// The file starts full with marks 0 to 99. Adding 77 must push out the 0 at the front, leaving 1
// first, 77 last and the length at 100.
TEST_F(McqHistoryTest, TheHundredAndFirstAttemptDropsTheOldest) {
    std::vector<int> pcts;
    for (int i = 0; i < 100; ++i) pcts.push_back(i);
    write_history(pcts);
    ASSERT_TRUE(MockExamHistory::append(MockExamHistory::path(), attempt(77)));
    json array;
    ASSERT_TRUE(JsonFile::load(MockExamHistory::path(), array));
    ASSERT_EQ(array.size(), 100u);
    EXPECT_EQ(array.front()["pct"], 1);
    EXPECT_EQ(array.back()["pct"], 77);
    EXPECT_EQ(array.back()["date"], "2026-09-01 10:05");
    QFile file(MockExamHistory::path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("[\n\t{"));  // tab-indented
}

// What isn't an array can't be added to, so append starts a new one and keeps the old bytes under
// another name. An array with a stray 3 is still an array: nothing is set aside and the stray
// stays, which makes 3 entries.
TEST_F(McqHistoryTest, AFileThatIsNotAnArrayIsKeptAsideBeforeTheNewArrayReplacesIt) {
    struct Case {
        const char* name;
        QByteArray content;
        std::size_t kept;  // records after the append
        bool aside;
    } cases[] = {
        {"an object", R"({"pct": 90})", 1, true},
        {"broken text", "[{\"pct\": 9", 1, true},
        {"an empty file", "", 1, true},
        {"an array with a stray entry", R"([3, {"pct": 40}])", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case set aside, so the count below belongs to this case alone.
        for (const QString& f : set_aside_files()) QFile::remove(Paths::user_file(f));
        write_text(MockExamHistory::path(), c.content);
        // Read before the append, which replaces the bad file and would leave nothing malformed to
        // see.
        EXPECT_EQ(MockExamHistory::read(MockExamHistory::path()).malformed, c.aside);
        ASSERT_TRUE(MockExamHistory::append(MockExamHistory::path(), attempt(60)));
        json array;
        ASSERT_TRUE(JsonFile::load(MockExamHistory::path(), array));
        EXPECT_EQ(array.size(), c.kept);
        EXPECT_EQ(array.back()["pct"], 60);
        const QStringList aside = set_aside_files();
        ASSERT_EQ(aside.size(), c.aside ? 1 : 0);
        if (c.aside) {
            QFile kept(Paths::user_file(aside[0]));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.content);
        }
    }
}

// Six entries go in and four come out: "stray" and 5 are dropped because they aren't objects,
// while {} counts as an attempt with default values. Results keep file order, so index 2 is the
// 250 and index 3 the -4.
TEST_F(McqHistoryTest, ReadingSkipsEntriesThatAreNotRecordsAndFillsMissingKeys) {
    write_text(MockExamHistory::path(), R"([{"pct": 70, "correct": 7, "total": 10, "target": "محاكاة BEM", "date": "2026-09-01 10:05"},
        "stray", 5, {}, {"pct": 250, "target": 3}, {"pct": -4, "correct": "x"}])");
    const MockExamHistory::History h = MockExamHistory::read(MockExamHistory::path());
    EXPECT_FALSE(h.malformed);
    ASSERT_EQ(h.attempts.size(), 4u);
    EXPECT_EQ(h.attempts[0].target, QStringLiteral("محاكاة BEM"));
    EXPECT_EQ(h.attempts[0].correct, 7);
    EXPECT_EQ(h.attempts[1].pct, 0);
    // An absent target gets the default text, whereas the number 3 stored as a target becomes an
    // empty string.
    EXPECT_EQ(h.attempts[1].target, MockExamHistory::DEFAULT_TARGET);
    EXPECT_EQ(h.attempts[1].date, QString());
    EXPECT_EQ(h.attempts[2].pct, 100);  // held to 0 … 100
    EXPECT_EQ(h.attempts[2].target, QString());
    EXPECT_EQ(h.attempts[3].pct, 0);
    EXPECT_EQ(h.attempts[3].correct, 0);
}

TEST_F(McqHistoryTest, TheScreenShowsFiguresTrendAndChart) {
    struct Case {
        const char* name;
        std::vector<int> pcts;
        QStringList boxes;
        QString trend;  // "<none>" without one
        int trend_colour;  // 1 green, -1 red, 0 muted
    } cases[] = {
        {"one of 70", {70}, {"1", "70%", "70%", "70%"}, "<none>", 0},
        {"40 then 55", {40, 55}, {"2", "55%", "48%", "55%"}, "▲ تحسّن بـ 15 نقطة عن المرّة السابقة", 1},
        {"50, 51", {50, 51}, {"2", "51%", "51%", "51%"}, "▲ تحسّن بـ 1 نقطة عن المرّة السابقة", 1},
        {"33, 34", {33, 34}, {"2", "34%", "34%", "34%"}, "▲ تحسّن بـ 1 نقطة عن المرّة السابقة", 1},
        {"80 then 65", {80, 65}, {"2", "80%", "73%", "65%"}, "▼ انخفاض بـ 15 نقطة عن المرّة السابقة", -1},
        {"the same", {60, 20, 20}, {"3", "60%", "33%", "20%"}, "= نفس نتيجة المرّة السابقة", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_history(c.pcts);
        MockExamHistoryScreen* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(text(screen, "TitleLabel"), QStringLiteral("↗ سجلّ الامتحانات"));
        EXPECT_EQ((QStringList{box(screen, "AttemptsBox"), box(screen, "BestBox"), box(screen, "AverageBox"), box(screen, "LastBox")}),
                  c.boxes);
        EXPECT_EQ(text(screen, "TrendLabel"), c.trend);
        if (QLabel* trend = screen->findChild<QLabel*>(QStringLiteral("TrendLabel")))
            EXPECT_EQ(trend->palette().color(QPalette::WindowText),
                      c.trend_colour > 0 ? ExamKit::success() : c.trend_colour < 0 ? ExamKit::error() : ExamKit::muted());
        auto* chart = screen->findChild<ProgressChart*>();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->values, c.pcts);
        // Cards run newest first but are numbered from the oldest, so the back card is #1 and is
        // built from pcts[0].
        const QList<QWidget*> cards = screen->findChildren<QWidget*>(QStringLiteral("AttemptCard"));
        ASSERT_EQ(cards.size(), int(c.pcts.size()));
        EXPECT_EQ(text(cards.front(), "AttemptTitle"), QStringLiteral("#%1 · محاكاة BAC").arg(c.pcts.size()));
        EXPECT_EQ(text(cards.back(), "AttemptTitle"), QStringLiteral("#1 · محاكاة BAC"));
        EXPECT_EQ(text(cards.back(), "AttemptLine"), QStringLiteral("2026-09-01 10:05 · %1/10").arg(c.pcts[0] / 10));
    }
}

// The chart drawn for real: where each dot sits and its colour on the image.
TEST_F(McqHistoryTest, TheChartPlacesItsDotsAndColoursThemByThePassMark) {
    // The y of a value is 12 + 186 × (1 − value / 100), so 70 lands at 67.8 and 50 at 105. Values
    // are held to 0 … 100 first, which puts 120 on the top edge and -5 on the bottom one. A 50 is
    // already green, a 40 is red.
    struct Case {
        const char* name;
        std::vector<int> values;
        std::vector<QPointF> points;  // in a 300 × 220 canvas: plot area 32, 12, 256 × 186
        std::vector<bool> green;
    } cases[] = {
        {"one value sits in the middle", {70}, {{160, 12 + 186 * 0.3}}, {true}},
        {"two span the width", {40, 55}, {{32, 12 + 186 * 0.6}, {288, 12 + 186 * 0.45}}, {false, true}},
        {"out of range is held", {120, 50, -5}, {{32, 12}, {160, 105}, {288, 198}}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressChart chart;
        chart.values = c.values;
        chart.resize(300, 220);
        const QImage image = chart.grab().toImage();
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const QPointF p = chart.point(int(i));
            EXPECT_NEAR(p.x(), c.points[i].x(), 0.01) << i;
            EXPECT_NEAR(p.y(), c.points[i].y(), 0.01) << i;
            // beside the centre: the axes are drawn over the dots
            EXPECT_EQ(image.pixelColor((p + QPointF(2, -2)).toPoint()), c.green[i] ? ExamKit::success() : ExamKit::error()) << i;
        }
    }
    // The margins take 44 of the width and 34 of the height (300 − 256 and 220 − 186), so 20 × 20
    // would come out negative without the minimum.
    ProgressChart tiny;  // a squeezed canvas keeps a plot area of 10 each way
    tiny.resize(20, 20);
    EXPECT_EQ(tiny.plot_area(), QRectF(32, 12, 10, 10));
}

// Clearing puts a new screen in place of the old one, which is held in a QPointer because it may
// be deleted on the way.
TEST_F(McqHistoryTest, ClearingDeletesTheFileAndRebuildsWithTheEmptyLine) {
    write_history({40, 90});
    QPointer<MockExamHistoryScreen> screen = open();
    ASSERT_NE(screen, nullptr);
    // Drops sounds logged while the screen opened, so the exact comparison below sees the button's
    // click alone.
    audio->log.clear();
    auto* clear = screen->findChild<QAbstractButton*>(QStringLiteral("ClearButton"));
    ASSERT_NE(clear, nullptr);
    clear->click();
    frames(30);
    EXPECT_FALSE(QFile::exists(MockExamHistory::path()));
    EXPECT_EQ(audio->log, QStringList{"sfx:click"});
    auto* fresh = qobject_cast<MockExamHistoryScreen*>(stage->current_screen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, screen.data());
    EXPECT_EQ(text(fresh, "EmptyLabel"), MockExamHistoryScreen::EMPTY);
    EXPECT_EQ(fresh->findChild<QAbstractButton*>(QStringLiteral("ClearButton")), nullptr);
    EXPECT_EQ(fresh->findChild<ProgressChart*>(), nullptr);
}

// A file that can't be read as a history gets no clear button. clear_history is called directly to
// show that the method itself leaves the file alone, not just that the button is missing.
TEST_F(McqHistoryTest, AMalformedFileShowsEmptyAndIsLeftAlone) {
    write_text(MockExamHistory::path(), R"({"not": "an array"})");
    MockExamHistoryScreen* screen = open();
    EXPECT_EQ(text(screen, "EmptyLabel"), MockExamHistoryScreen::EMPTY);
    EXPECT_EQ(screen->findChild<QAbstractButton*>(QStringLiteral("ClearButton")), nullptr);
    screen->clear_history();
    frames(30);
    QFile file(MockExamHistory::path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(R"({"not": "an array"})"));
}

// Goes the whole way round: history, exam, hand-in, history. A count of 1 on return shows that the
// hand-in was stored and that the new screen read it.
TEST_F(McqHistoryTest, TheExamOpensFromTheHistoryAndItsHandInShowsThere) {
    json cards = json::array();
    for (int i = 1; i <= 5; ++i)
        cards.push_back({{"id", "c" + std::to_string(i)}, {"level", "3AS"}, {"question", "؟"},
                         {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}, {"is_correct", false}}}}});
    write_packaged(QStringLiteral("flashcards/ported/ALL.json"), cards);
    set_learner(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    MockExamHistoryScreen* history = open();
    auto* start = history->findChild<QAbstractButton*>(QStringLiteral("MockExamButton"));
    ASSERT_NE(start, nullptr);
    start->click();
    frames(60);
    auto* exam = qobject_cast<MockExamScreen*>(stage->current_screen());
    ASSERT_NE(exam, nullptr);
    exam->start_exam();
    exam->answer_all();
    exam->hand_in();
    exam->findChild<QAbstractButton*>(QStringLiteral("HistoryButton"))->click();
    frames(60);
    auto* shown = qobject_cast<MockExamHistoryScreen*>(stage->current_screen());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(box(shown, "AttemptsBox"), "1");
    EXPECT_EQ(box(shown, "LastBox"), "60%");
}

// Measures the screen with twelve attempts and with no file, since the two show different widgets.
// Resizing comes before opening, so the screen is laid out at the tested size.
TEST_F(McqHistoryTest, TheLayoutHoldsAtBothPhoneSizes) {
    std::vector<int> twelve = {35, 42, 50, 48, 61, 55, 70, 66, 74, 80, 77, 90};
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        for (const bool empty : {false, true}) {
            SCOPED_TRACE(size.width());
            stage->resize(size);
            if (empty) QFile::remove(MockExamHistory::path());
            else write_history(twelve);
            MockExamHistoryScreen* screen = open();
            frames(2);
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList()) << empty;
            EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList()) << empty;
            EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList()) << empty;
        }
    }
}

}  // namespace
