/*
 * Checks how LevelLockManager ties each account to one school year and stream, and when it lets
 * that choice change. The fake sign-in services supply the identity that keys the lock, the manual
 * clock supplies the time, evaluate() names the mode and commit() records a choice under that mode
 * in level_lock.json. Many tests build a second manager to prove that the state really comes from
 * the file. The later tests feed in old, damaged and incomplete files, where a lock must neither
 * vanish without need nor take other accounts' locks with it.
 */
#include "support/AppFixture.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/signin/LevelLockManager.h"

#include <QDir>
#include <QFile>

namespace {

// Stands in for the sign-in services: their account fields, and whether they verified them.
class FakeAccount : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString account_id MEMBER account_id)
    Q_PROPERTY(QString verified_id MEMBER verified_id)
public:
    // This class shares only QObject with the real services, so the manager has to reach it by
    // name through Qt's meta-object system. Renaming this method or a property would break that
    // link without a compile error.
    Q_INVOKABLE bool is_signed_in() const { return signed_in; }
    QString email, account_id, verified_id;
    bool signed_in = false;
};

QByteArray read_all(const QString& path) {
    QFile f(path);
    // A missing file reads as empty bytes, so a contains() check on it fails plainly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files set aside next to the lock file.
QStringList kept_aside() {
    return QDir(Paths::data_dir()).entryList({"level_lock.json.unreadable-*"}, QDir::Files, QDir::Name);
}

const QTimeZone ALGIERS("Africa/Algiers");

// Gives the moment in milliseconds for a wall time in Algiers, one hour ahead of UTC: at(2026, 10,
// 5, 10) is 09:00 UTC.
qint64 at(int y, int m, int d, int h, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), ALGIERS).toMSecsSinceEpoch();
}

class LevelLockTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Services::add("GoogleAuth", &google);
        Services::add("FacebookAuth", &facebook);
        google.email = "Pupil@Example.com";
        google.account_id = "1089";
        google.signed_in = true;
    }
    // The zone goes in with the time because the June rule depends on the local calendar, not only
    // on elapsed hours.
    void now(qint64 ms) { Clock::instance().set_manual(ms, ALGIERS); }
    QString mode(LevelLockManager& lock, const QString& y, const QString& s) {
        return lock.evaluate(y, s).value("mode").toString();
    }
    FakeAccount google, facebook;
};

// The window runs from the first commit at 10:00 to 22:00 inclusive, so 22:00:00 still allows a
// correction and 22:00:01 does not. Choosing the locked level again is allowed even then, and June
// opens the lock regardless of the hours passed.
TEST_F(LevelLockTest, OneCorrectionWithinTwelveHoursThenOnlyTheSameChoice) {
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    EXPECT_EQ(mode(lock, "2AS", "mathematics"), "first");
    lock.commit("2AS", "mathematics", "first");
    struct Step {
        qint64 when;
        const char* year;
        const char* stream;
        const char* mode;
        bool allowed;
    } steps[] = {
        {at(2026, 10, 5, 22), "2AS", "technical_math", "correction", true},    // the twelfth hour counts
        {at(2026, 10, 5, 22, 0, 1), "2AS", "technical_math", "blocked", false},
        {at(2026, 10, 5, 22, 0, 1), "2AS", "mathematics", "same", true},
        {at(2027, 6, 1, 8), "3AS", "mathematics", "june", true},
    };
    // Nothing is committed in this loop, so each step is judged against the same lock from 10:00.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        now(s.when);
        const QVariantMap r = lock.evaluate(s.year, s.stream);
        EXPECT_EQ(r.value("mode").toString(), s.mode);
        EXPECT_EQ(r.value("allowed").toBool(), s.allowed);
    }
}

TEST_F(LevelLockTest, ACorrectionKeepsTheWindowStartAndCannotBeRepeated) {
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    lock.commit("2AS", "mathematics", "first");
    now(at(2026, 10, 5, 15));
    lock.commit("2AS", "technical_math", "correction");
    EXPECT_EQ(lock.locked_stream(), "technical_math");
    // The correction was made at 15:00, yet the count still starts at 10:00, hence 5.0. Restarting
    // it would stretch the window with each change.
    EXPECT_DOUBLE_EQ(lock.hours_since_first(), 5.0);
    // Only five of the twelve hours are gone, so the refusal comes from the correction being used
    // up.
    EXPECT_EQ(mode(lock, "2AS", "mathematics"), "blocked");
    EXPECT_FALSE(lock.can_change_now().value("changeable").toBool());
}

TEST_F(LevelLockTest, AJuneChangeOpensANewWindowThatOutlastsJune) {
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    lock.commit("2AS", "mathematics", "first");
    now(at(2027, 6, 30, 23));
    ASSERT_EQ(mode(lock, "3AS", "mathematics"), "june");
    lock.commit("3AS", "mathematics", "june");
    now(at(2027, 7, 1, 11));
    // From 23:00 on 30 June to 11:00 on 1 July is exactly twelve hours. June is over, so only the
    // new window can allow this, and one second later it is shut.
    EXPECT_EQ(mode(lock, "3AS", "technical_math"), "correction");
    now(at(2027, 7, 1, 11, 0, 1));
    EXPECT_EQ(mode(lock, "3AS", "technical_math"), "blocked");
}

TEST_F(LevelLockTest, TheNoticeCountsTheHoursLeftRoundedUp) {
    Curriculum curriculum;
    Services::add("Curriculum", &curriculum);
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    // U+FE0F is an invisible selector that asks for the emoji form of the sign before it. Keep it
    // as an escape, or an editor may drop it unnoticed and the comparison will fail.
    EXPECT_EQ(lock.ui_notice().value("title").toString(), "⚠\uFE0F تنبيه مهم جداً — اقرأ بعناية");
    lock.commit("2AS", "mathematics", "first");
    // At 21:30 half an hour is left, shown as 1; at 10:59 there are 11 hours and 1 minute left,
    // shown as 12. Rounding up keeps the notice from showing 0 while a correction is still
    // possible.
    struct Case {
        qint64 when;
        QString hours;
    } cases[] = {{at(2026, 10, 5, 21, 30), "~1 ساعة"}, {at(2026, 10, 5, 10, 59), "~12 ساعة"}};
    for (const Case& c : cases) {
        now(c.when);
        const QString body = lock.ui_notice().value("body").toString();
        EXPECT_TRUE(body.contains(c.hours)) << body.toStdString();
        EXPECT_TRUE(body.startsWith("مستواك الحالي: السنة الثانية ثانوي — رياضيات.")) << body.toStdString();
    }
    now(at(2026, 10, 6, 10));
    EXPECT_EQ(lock.ui_notice().value("title").toString(), "🔒 مستواك مُقفل");
    EXPECT_TRUE(lock.evaluate("1AS", "science_core").value("message").toString().contains(
        "حسابك مقفل على: السنة الثانية ثانوي — رياضيات."));
}

// Google wins when both services are signed in, and its id is trimmed: " 1089 " gives "acct:1089".
// Facebook counts through verified_id, so the "fb_123" in account_id must never turn up in a key.
// Without a verified sign-in, or without the services at all, the lock belongs to "local_device".
TEST_F(LevelLockTest, AccountsAreKeyedByTheIdentityTheirSignInVerified) {
    struct Case {
        const char* name;
        bool google_in;
        const char* google_id;
        bool facebook_in;
        const char* facebook_id;
        const char* key;
    } cases[] = {
        {"google", true, " 1089 ", true, "77", "acct:1089"},
        {"google unverified, facebook", false, "1089", true, "77", "fb:77"},
        {"facebook's plugin id is not its verified id", false, "", true, "77", "fb:77"},
        {"neither verified", false, "1089", false, "77", "local_device"},
    };
    LevelLockManager lock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        google.signed_in = c.google_in;
        google.account_id = c.google_id;
        facebook.signed_in = c.facebook_in;
        facebook.verified_id = c.facebook_id;
        facebook.account_id = "fb_123";
        facebook.email = "same@example.com";
        EXPECT_EQ(lock.account_key(), c.key);
    }
    Services::remove("GoogleAuth");
    Services::remove("FacebookAuth");
    EXPECT_EQ(lock.account_key(), "local_device");
}

TEST_F(LevelLockTest, TheLockFollowsTheVerifiedIdNotTheEditableMail) {
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    lock.commit("2AS", "mathematics", "first");
    // A full day later the window is shut, so a mode other than "blocked" would mean that the
    // changed mail had led to another lock.
    now(at(2026, 10, 6, 10));
    for (const char* mail : {"pupil@example.com", "sister@example.com", ""}) {
        SCOPED_TRACE(mail);
        google.email = mail;
        EXPECT_EQ(mode(lock, "1AS", "science_core"), "blocked");
    }
    google.account_id = "2001";  // another verified account
    EXPECT_FALSE(lock.has_lock());
}

TEST_F(LevelLockTest, AnEntryUnderTheOldMailKeyMovesToTheVerifiedIdOnFirstUse) {
    now(at(2026, 10, 6, 10));
    // The single arg() fills every %1, giving all three entries the same start. The file counts in
    // seconds and at() in milliseconds, hence the division by 1000.
    Files::atomic_write(Paths::user_file("level_lock.json"), QStringLiteral(R"({"locks": {
        "pupil@example.com": {"year": "2AS", "stream": "mathematics", "first_unix": %1, "correction_used": true},
        "fb@example.com": {"year": "4AM", "stream": "common_core", "first_unix": %1},
        "acct:555": {"year": "1AS", "stream": "science_core", "first_unix": %1}}})")
                                                                .arg(at(2026, 10, 5, 10) / 1000)
                                                                .toUtf8());
    LevelLockManager lock;
    // This lookup alone must move the entry and save the file, as the bytes are read back straight
    // after it with no commit between.
    EXPECT_EQ(lock.locked_year(), "2AS");
    const QByteArray moved = read_all(Paths::user_file("level_lock.json"));
    EXPECT_TRUE(moved.contains("\"acct:1089\"")) << moved.toStdString();
    EXPECT_FALSE(moved.contains("pupil@example.com"));
    google.email = "someone@else.dz";  // an edited mail changes nothing now
    EXPECT_EQ(mode(lock, "1AS", "science_core"), "blocked");

    // Google has to be signed out first, because it would otherwise take precedence over the
    // Facebook account.
    google.signed_in = false;  // a Facebook learner's entry moves the same way
    facebook.signed_in = true;
    facebook.verified_id = "77";
    // The blanks and capitals check that the mail is trimmed and lowercased before it is compared
    // with the old key.
    facebook.email = " FB@example.com ";
    EXPECT_EQ(lock.locked_year(), "4AM");
    EXPECT_EQ(lock.account_key(), "fb:77");
    EXPECT_TRUE(read_all(Paths::user_file("level_lock.json")).contains("\"fb:77\""));
    // An account with an entry of its own keeps it; an old entry of the same mail stays put.
    google.signed_in = true;
    google.account_id = "555";
    google.email = "fb@example.com";
    EXPECT_EQ(lock.locked_year(), "1AS");
}

TEST_F(LevelLockTest, TheFileKeepsEveryAccountAndRefusalsWriteNothing) {
    now(at(2026, 10, 5, 10));
    {
        LevelLockManager lock;
        // The caller passes on the mode it was given, so commit() itself must ignore "blocked" and
        // "same". Here the file is not even created.
        lock.commit("2AS", "mathematics", "blocked");
        lock.commit("2AS", "mathematics", "same");
        EXPECT_FALSE(QFile::exists(Paths::user_file("level_lock.json")));
        lock.commit("2AS", "mathematics", "first");
        google.account_id = "2001";
        lock.commit("1AS", "science_core", "first");
    }
    LevelLockManager again;
    // The account is still 2001 at this point, so its own lock is read first; switching back to
    // 1089 shows that the second commit left the earlier entry alone.
    EXPECT_EQ(again.locked_year(), "1AS");
    google.account_id = "1089";
    EXPECT_EQ(again.locked_year(), "2AS");
    EXPECT_EQ(again.locked_stream(), "mathematics");
    QFile f(Paths::user_file("level_lock.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\n\t\"locks\": {"));
}

// Files a damaged phone or a curious pupil may leave. Each is set aside byte for byte before
// anything is written; what could be read of it goes on, so the other accounts keep their locks.
struct DamagedFile {
    const char* name;
    QByteArray bytes;
    // "first" means that the pupil's entry could not be saved and a fresh choice is open;
    // "blocked" means that the lock survived in spite of the damaged field.
    const char* pupil_mode;  // for the pupil's account (locked on 2AS mathematics a day ago)
    bool sister_kept;        // the sister's lock, written alongside, survives
};

// Builds matched brackets between the two texts: nested(2, "a", "b") gives "a[[]]b". The result is
// well formed, so only its depth can make it unreadable.
QByteArray nested(int levels, const QByteArray& around_open, const QByteArray& around_close) {
    return around_open + QByteArray(levels, '[') + QByteArray(levels, ']') + around_close;
}

// This entry and SISTER must stay above DAMAGED_FILES: globals in one source file are initialised
// from top to bottom, and table() reads both while that array is being filled.
const QByteArray GOOD_ENTRY = R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": 1790000000, "correction_used": true})";
const QByteArray SISTER = R"("acct:2001": {"year": "1AS", "stream": "science_core", "first_unix": 1790000000})";

// The sister's entry follows the pupil's, so it survives only if reading gets past the damage
// before it.
QByteArray table(const QByteArray& pupil) { return "{\"locks\": {" + pupil + ", " + SISTER + "}}"; }

// Damage to the JSON itself costs the whole table: NaN is no JSON number, so even the sister's
// sound entry is lost. Wrong types or values inside valid JSON stay within one entry: a year that
// is not text drops it, whereas an impossible time such as 1e300 or -5 keeps year and stream and
// leaves the pupil blocked. Depth under an unknown key and sheer size count as damage too,
// although no lock is affected.
const DamagedFile DAMAGED_FILES[] = {
    {"truncated", table(GOOD_ENTRY).left(60), "first", false},
    {"not_json", "not json", "first", false},
    {"root_is_a_list", "[1]", "first", false},
    {"locks_is_a_list", R"({"locks": [1]})", "first", false},
    {"nan", table(R"("acct:1089": {"year": "2AS", "first_unix": NaN})"), "first", false},
    {"entry_not_an_object", table(R"("acct:1089": 5)"), "first", true},
    {"year_not_text", table(R"("acct:1089": {"year": 2, "first_unix": 1790000000})"), "first", true},
    {"time_1e300", table(R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": 1e300, "correction_used": true})"),
     "blocked", true},
    {"time_negative", table(R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": -5})"), "blocked", true},
    {"time_past_64_bits",
     table(R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": 18446744073709551616, "correction_used": true})"),
     "blocked", true},
    {"time_unsigned_max",
     table(R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": 18446744073709551615, "correction_used": true})"),
     "blocked", true},
    {"used_flag_not_boolean", table(R"("acct:1089": {"year": "2AS", "stream": "mathematics", "first_unix": 1790000000, "correction_used": "yes"})"),
     "blocked", true},
    {"nested_at_the_top", nested(100000, "", ""), "first", false},
    {"nested_in_a_field", nested(100000, "{\"locks\": {\"acct:1089\": {\"year\": ", "}}}"), "first", false},
    {"nested_under_an_unknown_key", nested(100000, "{\"locks\": {}, \"extra\": ", "}"), "first", false},
    {"fifty_megabytes", "{\"locks\": {" + QByteArray(50 * 1024 * 1024, ' ') + "}}", "first", false},
};

// GoogleTest finds this through the type's namespace, so it has to stay in the same one as
// DamagedFile. Failures then show the case name and not the raw bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

class DamagedLockFileTest : public LevelLockTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedLockFileTest, IsKeptAsideAndTheRestGoesOn) {
    const DamagedFile& c = GetParam();
    const QString path = Paths::user_file("level_lock.json");
    ASSERT_TRUE(Files::atomic_write(path, c.bytes));
    now(at(2026, 10, 5, 10));  // two weeks after the locks' 1790000000
    LevelLockManager lock;
    // Checked before any other call, since building the manager must already load the file and set
    // it aside.
    const QStringList aside = kept_aside();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(read_all(QDir(Paths::data_dir()).filePath(aside[0])) == c.bytes) << "kept byte for byte";
    const bool first = QString(c.pupil_mode) == "first";
    EXPECT_EQ(mode(lock, "1AS", "science_core"), c.pupil_mode);
    if (first) lock.commit("1AS", "science_core", "first");  // the pupil's next choice writes a new file
    google.account_id = "2001";
    EXPECT_EQ(lock.has_lock(), c.sister_kept);
    LevelLockManager again;  // and the next start reads what was kept
    EXPECT_EQ(again.has_lock(), c.sister_kept);
    google.account_id = "1089";
    // In the "blocked" cases nothing was committed, so a year of "2AS" here shows that the first
    // manager wrote the readable part back by itself.
    EXPECT_EQ(again.locked_year(), first ? "1AS" : "2AS");
    // Still one copy: the second manager found a sound file and had nothing to set aside.
    EXPECT_EQ(kept_aside().size(), 1);
}

// The names become part of the test names, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(LevelLock, DamagedLockFileTest, ::testing::ValuesIn(DAMAGED_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelLockTest, ASoundFileIsLeftInPlaceAndAnEntryWithoutStartKeepsItsWindow) {
    now(at(2026, 10, 5, 10));
    // Both texts are valid though they hold no lock, and empty must not be mistaken for damaged.
    for (const char* text : {"{}", R"({"locks": {}})"}) {
        SCOPED_TRACE(text);
        Files::atomic_write(Paths::user_file("level_lock.json"), text);
        LevelLockManager lock;
        EXPECT_FALSE(lock.has_lock());
        EXPECT_TRUE(kept_aside().isEmpty());
    }
    // No start time: the window stays open until the correction is used.
    Files::atomic_write(Paths::user_file("level_lock.json"),
                        R"({"locks": {"acct:1089": {"year": "2AS", "stream": "mathematics"}}})");
    LevelLockManager lock;
    EXPECT_DOUBLE_EQ(lock.hours_since_first(), 0.0);
    // More than three years later, and in January so that the June rule cannot be the cause, the
    // correction is still open because there is no start to count from.
    now(at(2030, 1, 1, 10));
    EXPECT_EQ(mode(lock, "2AS", "technical_math"), "correction");
    EXPECT_TRUE(kept_aside().isEmpty());
}

TEST_F(LevelLockTest, TurnedOffItAllowsEverythingAndRecordsNothing) {
    LevelLockManager lock(nullptr, false);
    EXPECT_EQ(mode(lock, "2AS", "mathematics"), "disabled");
    EXPECT_EQ(lock.can_change_now().value("mode").toString(), "disabled");
    // Even a commit with the mode "first", which would otherwise save a lock, must leave neither a
    // lock in memory nor a file on disk.
    lock.commit("2AS", "mathematics", "first");
    EXPECT_FALSE(lock.has_lock());
    EXPECT_TRUE(lock.ui_notice().isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::user_file("level_lock.json")));
}

}  // namespace
#include "level_lock_test.moc"
