/*
 * Checks the texts a learner meets around the daily mission (greeting, line after an answer,
 * closing text) and the JSON log behind them. The log maps a year such as "4AM" to its finished
 * days and its last score. Tests plant the file through log_days or write_data, call
 * StudyEncouragement's static functions with an explicit day, then read the file back through
 * entry or read_data. Dates are offsets from day(), which is 2026-09-15 here. Expected Arabic
 * lines are spelled out, so a change of wording fails here as well.
 */
#include "MissionsFixture.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/Paths.h"
#include "home/HubLinks.h"
#include "missions/StudyEncouragement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using nlohmann::json;
using Texts = StudyEncouragement;

namespace {
// The log key used by most tests; "3AS" serves as the second year whose log must stay separate.
const QString YEAR = QStringLiteral("4AM");
const QString DONE = QStringLiteral("أنجزت مهمتك اليوم. يمكنك المراجعة بهدوء أو الاكتفاء بما تعلّمته.");
const QString WELCOME_BACK = QStringLiteral("أهلاً بعودتك! ابدأ بسؤال واحد؛ لا تحتاج إلى تعويض كل شيء اليوم.");
// The tip of 2026-09-15, number 3.
const QString TIP_OF_THE_DAY = QStringLiteral("قارن فهمك بمحاولتك السابقة، لا بنتائج الآخرين.");
// %1 takes the number of logged days in the seven-day window that weekly_days counts.
const QString WEEK_LINE = QStringLiteral("أيام إتمام المهمة خلال آخر 7 أيام: %1. يمكنك التوقف الآن والعودة في وقت يناسبك.");
}  // namespace

class EncouragementTest : public MissionsFixture {
protected:
    // Replaces the log with one holding this year alone. The offsets keep the order given, which
    // lets a case put an older day last. The score of 1 out of 4 is filler that makes the entry
    // complete.
    void log_days(const QString& year, const std::vector<int>& offsets) {
        json days = json::array();
        for (int offset : offsets) days.push_back(day(offset).toStdString());
        json log = {{year.toStdString(), {{"days", days}, {"last_correct", 1}, {"last_total", 4}}}};
        write_data(QString::fromLatin1(Texts::SAVE), QByteArray::fromStdString(log.dump()));
    }
    // A year without an entry gives an empty object, so a following value("last_correct", -1)
    // yields -1 and the expectation fails with a readable number.
    json entry(const QString& year = YEAR) { return Texts::read().value(year.toStdString(), json::object()); }
};

// The greeting depends on the gap between the last list entry and the given day: 0 gives DONE, 1
// or a day still ahead gives the tip, 2 or more gives WELCOME_BACK. With {-1, -5} the last entry
// is five days old, so the learner is welcomed back although yesterday is in the list too.
TEST_F(EncouragementTest, Greeting) {
    struct Case {
        const char* why;
        std::vector<int> days;
        QString text;
    } cases[] = {
        {"nothing logged", {}, TIP_OF_THE_DAY},
        {"done today", {-3, 0}, DONE},
        {"last done yesterday", {-9, -1}, TIP_OF_THE_DAY},
        {"last done the day before yesterday", {-2}, WELCOME_BACK},
        {"a long break", {-40}, WELCOME_BACK},
        {"the last entry counts, not the latest day", {-1, -5}, WELCOME_BACK},
        {"a day logged ahead of today", {3}, TIP_OF_THE_DAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        log_days(YEAR, c.days);
        EXPECT_EQ(Texts::daily_message(YEAR, day()), c.text);
        EXPECT_EQ(Texts::daily_message(QStringLiteral("3AS"), day()), TIP_OF_THE_DAY) << "another year's log";
    }
}

// The tip follows the day passed in: ten hours on the clock or another year leave it alone, while
// day(1) brings a different one.
TEST_F(EncouragementTest, TheTipChangesByDayOnly) {
    EXPECT_EQ(Texts::daily_message(YEAR, day()), TIP_OF_THE_DAY);
    Clock::instance().advance_ms(10 * 3600 * 1000);
    EXPECT_EQ(Texts::daily_message(YEAR, day()), TIP_OF_THE_DAY) << "later the same day";
    EXPECT_EQ(Texts::daily_message(QStringLiteral("3AS"), day()), TIP_OF_THE_DAY) << "the same for every year";
    EXPECT_EQ(Texts::daily_message(YEAR, day(1)), QStringLiteral("هدف صغير اليوم: حاول، ثم افهم سبب الإجابة. أربع خطوات تكفي."));
}

// Walks down the structure, breaking one level at a time: empty file, cut JSON, a top level that
// is no object, a year that is no object, days that is no list, entries that are no strings, and a
// string that is no date. Each must count as nothing logged.
TEST_F(EncouragementTest, UnusableLogsGreetWithTheTip) {
    const QByteArray files[] = {"", "{\"4AM\": ", "[\"2026-09-15\"]", "{\"4AM\": [\"2026-09-15\"]}",
                                "{\"4AM\": {\"days\": \"2026-09-15\"}}", "{\"4AM\": {\"days\": [15, null, {}]}}",
                                "{\"4AM\": {\"days\": [\"yesterday\"]}}"};
    for (const QByteArray& file : files) {
        SCOPED_TRACE(file.toStdString());
        write_data(QString::fromLatin1(Texts::SAVE), file);
        EXPECT_EQ(Texts::daily_message(YEAR, day()), TIP_OF_THE_DAY);
        EXPECT_EQ(Texts::weekly_days(YEAR, day()), 0);
        // A read must not repair or replace a bad file; setting it aside is left to the next
        // write.
        EXPECT_EQ(read_data(QString::fromLatin1(Texts::SAVE)), file) << "reading changes nothing";
    }
}

TEST_F(EncouragementTest, AnswerFeedback) {
    const QString right[] = {QStringLiteral("إجابة صحيحة. ثبّت الفكرة: ما القاعدة التي استعملتها؟"),
                             QStringLiteral("خطوة صحيحة! راجع السبب حتى تستطيع الحل بأرقام مختلفة."),
                             QStringLiteral("أحسنت هذه المحاولة. الفهم أهم من سرعة اختيار الإجابة."),
                             QStringLiteral("تطبيق صحيح. احتفظ بالخطوة المفيدة للسؤال القادم.")};
    const QString wrong[] = {QStringLiteral("محاولتك مفيدة. لنحدّد الخطوة التي تحتاج مراجعة، دون استعجال."),
                             QStringLiteral("الخطأ ليس حكماً على مستواك. اقرأ السبب ثم جرّب الفكرة من جديد."),
                             QStringLiteral("لا بأس بهذه المحاولة. راقب القاعدة التي تغيّر النتيجة في الحل."),
                             QStringLiteral("لنحوّل هذا الخطأ إلى فكرة واضحة. راجع الخطوات واحدة واحدة.")};
    const QString corrected = QStringLiteral("صحّحت خطأً سابقاً؛ هذه خطوة واضحة في تعلّمك. حاول شرح السبب بكلماتك.");
    // The index picks one of four lines by its remainder, wrapped to 0..3: 5 gives 1, 7 gives 3,
    // -1 gives 3 and -6 gives 2. A plain C++ % would give -1 and -2 for the last two and read
    // outside the array. The corrected line needs both flags, so a repeated error still gets an
    // ordinary wrong line, and it ignores the index.
    struct Case {
        bool correct, old_error;
        int index;
        QString line;
    } cases[] = {
        {true, true, 5, corrected},   {false, true, 5, wrong[1]}, {true, false, 0, right[0]},
        {true, false, 7, right[3]},   {false, false, 2, wrong[2]}, {true, false, -1, right[3]},
        {false, false, -6, wrong[2]}, {true, true, -3, corrected},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts::feedback(c.correct, c.old_error, c.index), c.line) << c.correct << c.old_error << c.index;
    EXPECT_EQ(Texts::feedback(false, false, std::numeric_limits<int>::min()), wrong[0]);
}

// The day is the key: a second completion with a better 4 out of 4 changes neither the list nor
// the stored 3 out of 4. A repeated mission therefore cannot raise the weekly count.
TEST_F(EncouragementTest, OnlyTheFirstCompletionOfADayIsLogged) {
    Texts::record_completion(YEAR, day(), 3, 4);
    const QString first = Texts::finish_message(YEAR, day(), 3, 4);
    Texts::record_completion(YEAR, day(), 4, 4);
    EXPECT_EQ(entry(), (json{{"days", {day().toStdString()}}, {"last_correct", 3}, {"last_total", 4}}));
    EXPECT_EQ(Texts::finish_message(YEAR, day(), 3, 4), first) << "the same weekly count";
    EXPECT_EQ(Texts::daily_message(YEAR, day()), DONE);
    EXPECT_FALSE(read_data(QString::fromLatin1(Texts::SAVE)).contains('\n')) << "written compact";

    Texts::record_completion(QStringLiteral("3AS"), day(), 1, 4);
    EXPECT_EQ(entry().value("last_correct", -1), 3) << "each year has its own log";
    EXPECT_EQ(entry(QStringLiteral("3AS")).value("last_correct", -1), 1);
}

// The total is raised to at least 0 first, then the correct count is held to 0..total: 7 of 4
// becomes 4 of 4, and 3 of -1 becomes 0 of 0.
TEST_F(EncouragementTest, LoggedNumbersAreHeldToTheMission) {
    struct Case {
        int correct, total;
        int last_correct, last_total;
    } cases[] = {{2, 4, 2, 4}, {7, 4, 4, 4}, {-2, 4, 0, 4}, {0, 0, 0, 0}, {3, -1, 0, 0}};
    int offset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.correct) + "/" + std::to_string(c.total));
        // A new day per case, because a second completion on the same day would be ignored and the
        // previous numbers would be read back.
        Texts::record_completion(YEAR, day(++offset), c.correct, c.total);
        EXPECT_EQ(entry().value("last_correct", -1), c.last_correct);
        EXPECT_EQ(entry().value("last_total", -1), c.last_total);
    }
}

TEST_F(EncouragementTest, TheLogKeepsTheLast120Days) {
    std::vector<int> offsets;
    // Fills the log to its limit with offsets -200 to -81. Recording today makes 121 entries, so
    // exactly one, day -200, has to go from the front.
    for (int i = 0; i < Texts::MAX_DAYS; ++i) offsets.push_back(i - 200);
    log_days(YEAR, offsets);
    Texts::record_completion(YEAR, day(), 2, 4);
    const json days = entry()["days"];
    // Stops here on a wrong size, since front() and back() on an empty list are undefined. The
    // literal 120 also pins MAX_DAYS.
    ASSERT_EQ(days.size(), 120u);
    EXPECT_EQ(days.front(), day(-199).toStdString()) << "the oldest dropped";
    EXPECT_EQ(days.back(), day().toStdString());
}

// The window is the given day and the six before it. Offset -6 is inside, -7 is outside, and later
// days are left out.
TEST_F(EncouragementTest, DaysOfTheWeek) {
    struct Case {
        const char* why;
        std::vector<int> days;
        int count;
    } cases[] = {
        {"six days before and today", {-6, -5, -4, -3, -2, -1, 0}, 7},
        {"exactly seven days back does not count", {-7, -1}, 1},
        {"days after the day do not count", {-1, 1, 2}, 1},
        {"nothing logged", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        log_days(YEAR, c.days);
        EXPECT_EQ(Texts::weekly_days(YEAR, day()), c.count);
    }
}

TEST_F(EncouragementTest, ClosingText) {
    // Three days inside the window, hence arg(3) in each expected text, whatever the score.
    log_days(YEAR, {-3, -1, 0});
    // Full marks, some right and none right each have a note. 0 of 0 takes the last one, although
    // its correct count equals its total.
    struct Case {
        int correct, total;
        QString note;
    } cases[] = {
        {4, 4, QStringLiteral("أجبت عن الأسئلة كلها بشكل صحيح. حاول الآن شرح فكرة واحدة دون النظر إلى الحل.")},
        {2, 4, QStringLiteral("لديك خطوات صحيحة وأفكار تحتاج مراجعة. اختر خطأً واحداً وافهم سببه.")},
        {0, 4, QStringLiteral("أنهيت محاولات اليوم. اختر فكرة واحدة من التصحيح لتراجعها لاحقاً.")},
        {0, 0, QStringLiteral("أنهيت محاولات اليوم. اختر فكرة واحدة من التصحيح لتراجعها لاحقاً.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts::finish_message(YEAR, day(), c.correct, c.total), c.note + QLatin1Char('\n') + WEEK_LINE.arg(3))
            << c.correct << "/" << c.total;
}

// Here the whole file is unusable. Reading treats it as empty and leaves it in place; the next
// completion moves it to a name with an "unreadable-" suffix, byte for byte, and starts a new log.
TEST_F(EncouragementTest, ADamagedLogIsSetAsideByTheNextWrite) {
    const QByteArray damaged[] = {
        "{\"4AM\": {\"days\": [\"2026-09-1",                                   // cut short
        "[{\"4AM\": {\"days\": [\"2026-09-15\"]}}]",                           // no object
        QByteArray(100'000, '[') + QByteArray(100'000, ']'),                      // nested too deep
        "{\"4AM\": {\"days\": [\"" + QByteArray(300 * 1024, 'x') + "\"]}}",   // over the cap
    };
    for (const QByteArray& file : damaged) {
        // The label is cut to 40 bytes because two of these files are hundreds of kilobytes long.
        SCOPED_TRACE(file.left(40).toStdString());
        // Also clears what the previous case set aside; otherwise the count of one below would
        // fail from the second case on.
        for (const QString& old : data_files(QStringLiteral("study_encouragement.json")))
            QFile::remove(Paths::user_file(old));
        write_data(QString::fromLatin1(Texts::SAVE), file);
        EXPECT_EQ(Texts::daily_message(YEAR, day()), TIP_OF_THE_DAY);
        EXPECT_TRUE(data_files(QStringLiteral("study_encouragement.json.unreadable")).isEmpty()) << "reads rename nothing";
        Texts::record_completion(YEAR, day(), 4, 4);
        const QStringList aside = data_files(QStringLiteral("study_encouragement.json.unreadable-"));
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(read_data(aside[0]), file);
        EXPECT_EQ(Texts::daily_message(YEAR, day()), DONE);
    }
}

// Damage inside one year is handled more narrowly than a damaged file: the value 5 is replaced by
// a new entry, "3AS" keeps its day and score, and nothing is set aside.
TEST_F(EncouragementTest, AnOddYearEntryStartsAnewAndTheOthersStay) {
    write_data(QString::fromLatin1(Texts::SAVE), R"({"4AM": 5, "3AS": {"days": ["2026-09-10"], "last_correct": 2, "last_total": 4}})");
    Texts::record_completion(YEAR, day(), 1, 4);
    EXPECT_EQ(Texts::read(), (json{{"4AM", {{"days", {"2026-09-15"}}, {"last_correct", 1}, {"last_total", 4}}},
                                   {"3AS", {{"days", {"2026-09-10"}}, {"last_correct", 2}, {"last_total", 4}}}}));
    EXPECT_TRUE(data_files(QStringLiteral("study_encouragement.json.unreadable")).isEmpty()) << "a file that could be read";
}

TEST_F(EncouragementTest, AnUnwritableFolderFailsSilently) {
    write_data(QStringLiteral("in_the_way"), "a file where the folder should be");
    // The data folder is placed beneath a plain file, so it cannot be created. The path is worked
    // out while the old folder is still in force, which is why the blocking file is written first.
    Paths::set_data_dir(Paths::user_file(QStringLiteral("in_the_way")) + QStringLiteral("/data"));
    Texts::record_completion(YEAR, day(), 4, 4);
    EXPECT_TRUE(Texts::read().empty());
    EXPECT_EQ(Texts::daily_message(YEAR, day()), TIP_OF_THE_DAY);
}

TEST_F(EncouragementTest, TheHubAsksForTheGreeting) {
    // The links are shared by the whole process. Clearing them first proves that register_screens
    // fills this one, and clearing them again at the end keeps it from reaching later tests.
    HubLinks::reset();
    Startup::register_screens();
    ASSERT_TRUE(HubLinks::links().encouragement);
    log_days(YEAR, {0});
    EXPECT_EQ(HubLinks::links().encouragement(YEAR, day()), DONE);
    HubLinks::reset();
}
