/*
 * Checks the daily allowance of teacher attempts and the separate daily count of photo
 * corrections, both kept on disk per account. A test puts a file in the data folder, or changes
 * the pupil, the Google sign-in or the clock, then asks the budget or the service and compares
 * both the answer and the bytes left behind. Attempts are stored as one small JSON record under
 * the hash of the account, photo counts as a config file tied to the same hash. The two meet in
 * the service, where the photos left also depend on the attempts left.
 */
#include "TeacherFixture.h"

#include "engine/Files.h"
#include "engine/Clock.h"
#include "engine/ConfigFile.h"
#include "engine/Crypto.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "support/FakeServices.h"
#include "teacher/AIServiceManager.h"
#include "teacher/TeacherDailyBudget.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Today in the fixture's clock is 2026-09-15 (Algiers).
const QString TODAY = QStringLiteral("2026-09-15");
// The hash covers the prefix and the student id together. It must match the fixture's pupil, or
// the records written here would lie under a name that nobody reads.
const QString LOCAL_OWNER = Crypto::sha256_hex("local:stu_0123456789abcdef01234567");

// Builds records by hand, so that the loader can be tried with contents that a normal reservation
// would not produce.
class BudgetTest : public TeacherFixture {
protected:
    // The path is relative to the data folder. The owner appears twice, in this name and inside
    // the record, and a record whose two owners differ is refused.
    QString budget_name(const QString& owner = LOCAL_OWNER) const {
        return TeacherDailyBudget::DIRECTORY + QLatin1Char('/') + owner + QStringLiteral(".json");
    }
    void write_budget(const json& record) { write_data(budget_name(), JsonFile::dump_compact(record)); }
    // Checks with EXPECT because ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    json budget_file() const {
        json out;
        EXPECT_TRUE(JsonFile::parse(read_data(budget_name()), out));
        return out;
    }
    static qint64 now() { return Clock::instance().unix_seconds(); }
    // The fields are taken as json rather than int or QString, so that a case can pass 1.5, true
    // or a text where a whole number belongs.
    static json record(const json& day, const json& used, const json& seen = 0, const json& owner = LOCAL_OWNER.toStdString()) {
        return {{"owner", owner}, {"day", day}, {"used", used}, {"seen", seen}};
    }
};

TEST_F(BudgetTest, TheOwnerIsTheHashedIdentityWithoutYearOrStream) {
    EXPECT_EQ(TeacherDailyBudget::owner(), LOCAL_OWNER);
    // The year is not part of the hashed text; a pupil who switches year keeps the count already
    // spent.
    profile->selected_year = QStringLiteral("3AS");
    EXPECT_EQ(TeacherDailyBudget::owner(), LOCAL_OWNER) << "another year is the same account";
    sign_in_google(QStringLiteral("g-123"));
    EXPECT_EQ(TeacherDailyBudget::owner(), Crypto::sha256_hex("GoogleAuth:g-123"));
    // An account id of blanks counts as no sign-in, so the owner falls back to the local pupil
    // instead of hashing two spaces.
    google->account_id = QStringLiteral("  ");
    EXPECT_EQ(TeacherDailyBudget::owner(), LOCAL_OWNER);
    // With the Google id still blank and the student id now empty, neither source gives an
    // identity, and the owner is empty.
    profile->student_id.clear();
    EXPECT_EQ(TeacherDailyBudget::owner(), QString());
    no_learner();
    EXPECT_EQ(TeacherDailyBudget::owner(), QString());
    // No owner means no budget at all: nothing remains, a reservation fails, and not even the
    // folder is created.
    EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
    EXPECT_FALSE(TeacherDailyBudget::reserve());
    EXPECT_FALSE(QDir(data_path(TeacherDailyBudget::DIRECTORY)).exists());
}

TEST_F(BudgetTest, TwoAttemptsADayThenNone) {
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2);
    EXPECT_TRUE(TeacherDailyBudget::reserve());
    // The whole record is compared, including the second at which it was written, so this relies
    // on the clock standing still between the reservation and now().
    EXPECT_EQ(budget_file(), record(TODAY.toStdString(), 1, now()));
    // A minute passes so that the second reservation has another time to store; a record that kept
    // the first one would fail the comparison below.
    Clock::instance().advance_ms(60000);
    EXPECT_TRUE(TeacherDailyBudget::reserve());
    EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
    EXPECT_FALSE(TeacherDailyBudget::reserve());
    EXPECT_EQ(budget_file(), record(TODAY.toStdString(), 2, now()));
    // The two writes must leave no temporary file beside the record.
    EXPECT_TRUE(Files::temporaries_of(data_path(budget_name())).isEmpty());
}

TEST_F(BudgetTest, YesterdaysCountRestartsInMemoryAndChangesTheFileAtTheNextSpend) {
    // The record says 2 of 2 used, but for the day before, and was last written 86400 seconds ago.
    write_budget(record("2026-09-14", 2, now() - 86400));
    const QByteArray before = read_data(budget_name());
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2);
    const TeacherDailyBudget::Record loaded = TeacherDailyBudget::load_budget();
    EXPECT_TRUE(loaded.ok);
    // The day is already today's in memory while the file still holds the 14th; the old write time
    // is carried along unchanged.
    EXPECT_EQ(loaded.day, TODAY);
    EXPECT_EQ(loaded.seen, now() - 86400);
    // Asking is free of side effects: neither remaining() nor load_budget() may touch the file.
    EXPECT_EQ(read_data(budget_name()), before);
    EXPECT_TRUE(TeacherDailyBudget::reserve());
    // The first spend of the new day stores 1, not 3, because the count restarted before it was
    // raised.
    EXPECT_EQ(budget_file(), record(TODAY.toStdString(), 1, now()));
}

// A record that cannot be believed counts as spent rather than as new, so damaging the file gains
// no attempts. It also stays byte for byte as it was, since a refused reservation must not write
// over it.
TEST_F(BudgetTest, AFileThatFailsACheckGivesNothingAndIsLeftAsItIs) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const auto of = [](const json& r) { return JsonFile::dump_compact(r); };
    // Each case departs from a valid record in one respect. Padding with blanks is legal after
    // JSON, so the 1025 byte case can fail for its size alone, and 301 seconds ahead is one more
    // than the tolerance.
    std::vector<Case> cases = {
        {"tomorrow", of(record("2026-09-16", 0))},
        {"used 3", of(record(TODAY.toStdString(), 3))},
        {"used 1.5", of(record(TODAY.toStdString(), 1.5))},
        {"used as text", of(record(TODAY.toStdString(), "1"))},
        {"used negative", of(record(TODAY.toStdString(), -1))},
        {"used true", of(record(TODAY.toStdString(), true))},
        {"used missing", of({{"owner", LOCAL_OWNER.toStdString()}, {"day", TODAY.toStdString()}, {"seen", 0}})},
        {"seen over 300 s ahead", of(record(TODAY.toStdString(), 0, now() + 301))},
        {"seen negative", of(record(TODAY.toStdString(), 0, -5))},
        {"seen huge", of(record(TODAY.toStdString(), 0, 1e300))},
        {"another owner", of(record(TODAY.toStdString(), 0, 0, Crypto::sha256_hex("local:someone").toStdString()))},
        {"day of another form", of(record("2026-9-15", 0))},
        {"day with other digits", of(record("٢٠٢٦-09-15", 0))},
        {"day as number", of(record(20260915, 0))},
        {"1025 bytes", of(record(TODAY.toStdString(), 0)).leftJustified(1025, ' ')},
        {"truncated", of(record(TODAY.toStdString(), 0)).chopped(3)},
        {"not json", "\x00\x01 binary"},
        {"an array", "[1, 2]"},
        {"nested too deep", QByteArray(300, '[') + QByteArray(300, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_data(budget_name(), c.bytes);
        EXPECT_FALSE(TeacherDailyBudget::load_budget().ok);
        EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
        EXPECT_FALSE(TeacherDailyBudget::reserve());
        // Compared after the load, the query and the reservation, so none of the three may have
        // repaired or replaced the file.
        EXPECT_EQ(read_data(budget_name()), c.bytes);
    }
}

// The accepted side of the limits above: 300 seconds ahead and 1024 bytes still pass. A count of
// 2.0 is a whole number and leaves 2 - 2 = 0, and a past day restarts the count however old it is.
TEST_F(BudgetTest, TheEdgesOfEachCheckStillPass) {
    const auto of = [](const json& r) { return JsonFile::dump_compact(r); };
    struct Case {
        const char* name;
        QByteArray bytes;
        int remaining;
    } cases[] = {
        {"seen 300 s ahead", of(record(TODAY.toStdString(), 1, now() + 300)), 1},
        {"used 2.0", of(record(TODAY.toStdString(), 2.0)), 0},
        {"exactly 1024 bytes", of(record(TODAY.toStdString(), 0)).leftJustified(1024, ' '), 2},
        {"an older day long ago", of(record("1999-01-01", 2)), 2},
    };
    for (const Case& c : cases) {
        write_data(budget_name(), c.bytes);
        EXPECT_TRUE(TeacherDailyBudget::load_budget().ok) << c.name;
        EXPECT_EQ(TeacherDailyBudget::remaining(), c.remaining) << c.name;
    }
}

TEST_F(BudgetTest, EachAccountHasItsOwnBudget) {
    ASSERT_TRUE(TeacherDailyBudget::reserve());
    ASSERT_TRUE(TeacherDailyBudget::reserve());
    EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
    sign_in_google(QStringLiteral("g-1"));
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2) << "a Google sign-in is another account";
    EXPECT_TRUE(TeacherDailyBudget::reserve());
    // Without the sign-in the local pupil is the account again, and its two spent attempts are
    // still there: the count stays with the account, not with the session.
    Services::remove(QStringLiteral("GoogleAuth"));
    EXPECT_EQ(TeacherDailyBudget::remaining(), 0);
    profile->student_id = QStringLiteral("stu_ffffffffffffffffffffffff");
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2) << "a second pupil on the device";
    // The clock moves on while the other pupil is selected; the first one finds the new day on
    // return.
    Clock::instance().advance_ms(24LL * 3600 * 1000);
    profile->student_id = QStringLiteral("stu_0123456789abcdef01234567");
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2) << "a new day";
}

TEST_F(BudgetTest, AFolderThatCannotBeWrittenSpendsNothing) {
    // A plain file under the folder's name keeps the folder from being created, so the record has
    // nowhere to go.
    write_data(QStringLiteral("teacher_daily_v2"), "a file in the folder's place");
    // No record exists to be read, which counts as an unused day; a reservation still fails,
    // because it is granted only once it has been stored.
    EXPECT_EQ(TeacherDailyBudget::remaining(), 2);
    EXPECT_FALSE(TeacherDailyBudget::reserve());
}

TEST_F(BudgetTest, ScreensReachTheBudgetAndTheServiceByName) {
    TeacherDailyBudgetService budget;
    AIServiceManager& ai = start_service();
    QObject* root = nullptr;
    EXPECT_EQ(MetaCall::value(&budget, "owner", {QVariant::fromValue(root)}).toString(), LOCAL_OWNER);
    // The last arguments here and below, -1 and true, differ from the expected results, so a
    // default handed back in place of a real answer would fail the test.
    EXPECT_EQ(MetaCall::value(&budget, "remaining", {QVariant::fromValue(root)}, -1).toInt(), 2);
    EXPECT_EQ(Services::read_text(&ai, "DAILY_LIMIT_MESSAGE"), AIServiceManager::DAILY_LIMIT_MESSAGE);
    EXPECT_EQ(MetaCall::value(&ai, "has_key", {}, true).toBool(), false);
    EXPECT_EQ(MetaCall::value(&ai, "is_busy", {}, true).toBool(), false);
}

// Photo corrections ---------------------------------------------------------------------------

class PhotoTest : public BudgetTest {
protected:
    // The count is a QVariant so that a case can store a text, and the day may be empty. The ocr
    // pair gets a count too, though the tests look at corrections.
    void write_counts(const QString& path, const QString& key, const QVariant& count, const QString& day) {
        ConfigFile file;
        const QString s = QStringLiteral("photos");
        file.set_value(s, QStringLiteral("key"), key);
        file.set_value(s, QStringLiteral("corr_count"), count);
        file.set_value(s, QStringLiteral("corr_day"), day);
        file.set_value(s, QStringLiteral("ocr_count"), 1);
        file.set_value(s, QStringLiteral("ocr_day"), day);
        ASSERT_TRUE(file.save(path));
    }
    QString own_file() const { return AIServiceManager::photo_file_of(LOCAL_OWNER); }
};

TEST_F(PhotoTest, TheThirdCorrectionOfADayIsRefused) {
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.photos_remaining_today(), 2);
    for (int i = 0; i < 2; ++i) {
        // Asking and counting are separate steps: _photo_allow spends nothing, and the count rises
        // only with _photo_note.
        EXPECT_TRUE(ai._photo_allow(QStringLiteral("correct")));
        ai._photo_note(QStringLiteral("correct"));
    }
    EXPECT_FALSE(ai._photo_allow(QStringLiteral("correct")));
    EXPECT_EQ(ai._photo_limit_msg(QStringLiteral("correct")), AIServiceManager::DAILY_LIMIT_MESSAGE);
    EXPECT_EQ(ai.photos_remaining_today(), 0);
    ConfigFile file;
    ASSERT_EQ(file.read(own_file()), ConfigFile::Load::Ok);
    // The first note writes all five keys, with the ocr count at 0, although only corrections were
    // made.
    EXPECT_EQ(file.keys(QStringLiteral("photos")),
              (QStringList{"key", "corr_count", "corr_day", "ocr_count", "ocr_day"}));
    EXPECT_EQ(file.get_value(QStringLiteral("photos"), QStringLiteral("key")).toString(), LOCAL_OWNER);
    EXPECT_EQ(file.get_value(QStringLiteral("photos"), QStringLiteral("ocr_count")).toInt(), 0);
    Clock::instance().advance_ms(24LL * 3600 * 1000);
    EXPECT_TRUE(ai._photo_allow(QStringLiteral("correct"))) << "a new day";
}

TEST_F(PhotoTest, PhotosLeftAlsoNeedTheDaysAttempts) {
    AIServiceManager& ai = start_service();
    // The photos left are the smaller of two numbers: one attempt spent leaves 2 photos but 1
    // attempt, so 1 is reported.
    ASSERT_TRUE(ai._reserve_teacher_attempt());
    EXPECT_EQ(ai.photos_remaining_today(QStringLiteral("correct")), 1);
    ASSERT_TRUE(ai._reserve_teacher_attempt());
    EXPECT_EQ(ai.remaining_today(), 0);
    // _photo_allow looks at the photo count alone, so it still agrees when the attempts are used
    // up; the combined figure is the one that drops to 0.
    EXPECT_TRUE(ai._photo_allow(QStringLiteral("correct")));
    EXPECT_EQ(ai.photos_remaining_today(QStringLiteral("correct")), 0);
    no_learner();
    EXPECT_FALSE(ai._photo_allow(QStringLiteral("correct")));
    EXPECT_EQ(ai.photos_remaining_today(), 0);
}

TEST_F(PhotoTest, CountsOfAnotherAccountAreIgnoredAndNeverRewritten) {
    const QString legacy = Paths::user_file(AIServiceManager::LEGACY_PHOTO_FILE);
    write_counts(legacy, Crypto::sha256_hex("local:someone"), 2, TODAY);
    const QByteArray legacy_bytes = read_data(AIServiceManager::LEGACY_PHOTO_FILE);
    AIServiceManager& ai = start_service();
    EXPECT_TRUE(ai._photo_allow(QStringLiteral("correct")));
    ai._photo_note(QStringLiteral("correct"));
    EXPECT_EQ(read_data(AIServiceManager::LEGACY_PHOTO_FILE), legacy_bytes);
    // The note went into a new file of the account's own, leaving 2 - 1 = 1, and did not add to
    // the other account's 2.
    EXPECT_EQ(ai.photos_remaining_today(), 1);

    // The account's own name holding another account's counts: set aside, not written over.
    write_counts(own_file(), Crypto::sha256_hex("local:someone"), 2, TODAY);
    const QByteArray foreign = read_data(QFileInfo(own_file()).fileName());
    EXPECT_EQ(ai.photos_remaining_today(), 2);
    ai._photo_note(QStringLiteral("correct"));
    const QStringList aside = set_aside(QFileInfo(own_file()).fileName());
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read_data(aside.first()), foreign);
    // After the foreign counts were moved away the file began afresh, so the single note leaves 1.
    EXPECT_EQ(ai.photos_remaining_today(), 1);
}

TEST_F(PhotoTest, TheOlderSharedFileIsReadWhileTheAccountHasNone) {
    write_counts(Paths::user_file(AIServiceManager::LEGACY_PHOTO_FILE), LOCAL_OWNER, 1, TODAY);
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.photos_remaining_today(), 1);
    // The older count is carried over: 1 read from the shared file plus this note makes 2, stored
    // from here on under the account's own name.
    ai._photo_note(QStringLiteral("correct"));
    EXPECT_EQ(ai.photos_remaining_today(), 0);
    EXPECT_TRUE(QFile::exists(own_file()));

    // Past, missing or senseless values count as an unused day, but a day in the future gives
    // nothing even with a count of 0, so turning the clock back wins no photos.
    struct Case {
        const char* name;
        QVariant count;
        QString day;
        int remaining;
    } cases[] = {
        {"yesterday", 2, QStringLiteral("2026-09-14"), 2},
        {"no day", 2, QString(), 2},
        {"negative", -4, TODAY, 2},
        {"a text", QStringLiteral("many"), TODAY, 2},
        {"tomorrow", 0, QStringLiteral("2026-09-16"), 0},
    };
    // The same service answers for each rewritten file, so it has to read the counts again instead
    // of remembering them.
    for (const Case& c : cases) {
        write_counts(own_file(), LOCAL_OWNER, c.count, c.day);
        EXPECT_EQ(ai.photos_remaining_today(), c.remaining) << c.name;
    }
    write_data(QFileInfo(own_file()).fileName(), "\x01\x02 not a config\n");
    // Here the question alone moves the unreadable file out of the way; no note is needed first.
    EXPECT_EQ(ai.photos_remaining_today(), 2);
    EXPECT_EQ(set_aside(QFileInfo(own_file()).fileName()).size(), 1) << "an unreadable count file is kept aside";
}

}  // namespace
