#include "support/AppFixture.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/signin/LevelLockManager.h"

#include <QFile>

namespace {

// Stands in for the sign-in services: only their account fields are read.
class FakeAccount : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString account_id MEMBER account_id)
public:
    QString email, account_id;
};

const QTimeZone ALGIERS("Africa/Algiers");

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
    }
    void now(qint64 ms) { Clock::instance().set_manual(ms, ALGIERS); }
    QString mode(LevelLockManager& lock, const QString& y, const QString& s) {
        return lock.evaluate(y, s).value("mode").toString();
    }
    FakeAccount google, facebook;
};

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
    EXPECT_DOUBLE_EQ(lock.hours_since_first(), 5.0);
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
    EXPECT_EQ(mode(lock, "3AS", "technical_math"), "correction");
    now(at(2027, 7, 1, 11, 0, 1));
    EXPECT_EQ(mode(lock, "3AS", "technical_math"), "blocked");
}

TEST_F(LevelLockTest, TheNoticeCountsTheHoursLeftRoundedUp) {
    Curriculum curriculum;
    Services::add("Curriculum", &curriculum);
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    EXPECT_EQ(lock.ui_notice().value("title").toString(), "⚠\uFE0F تنبيه مهم جداً — اقرأ بعناية");
    lock.commit("2AS", "mathematics", "first");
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

TEST_F(LevelLockTest, AccountsAreKeyedByMailWithoutCaseThenIdThenFacebookThenDevice) {
    LevelLockManager lock;
    now(at(2026, 10, 5, 10));
    lock.commit("2AS", "mathematics", "first");
    google.email = "  pupil@example.COM ";
    EXPECT_EQ(lock.locked_year(), "2AS");
    google.email = "sister@example.com";
    EXPECT_FALSE(lock.has_lock());

    struct Case {
        const char* google_mail;
        const char* google_id;
        const char* facebook_mail;
        const char* key;
    } cases[] = {
        {"A@B.dz", "1", "f@b", "a@b.dz"},
        {"", " 1089 ", "f@b", "acct:1089"},
        {"", "", " F@B ", "f@b"},
        {"", "", "", "local_device"},
    };
    for (const Case& c : cases) {
        google.email = c.google_mail;
        google.account_id = c.google_id;
        facebook.email = c.facebook_mail;
        EXPECT_EQ(lock.account_key(), c.key);
    }
    Services::remove("GoogleAuth");
    Services::remove("FacebookAuth");
    EXPECT_EQ(lock.account_key(), "local_device");
}

TEST_F(LevelLockTest, TheFileKeepsEveryAccountAndRefusalsWriteNothing) {
    now(at(2026, 10, 5, 10));
    {
        LevelLockManager lock;
        lock.commit("2AS", "mathematics", "blocked");
        lock.commit("2AS", "mathematics", "same");
        EXPECT_FALSE(QFile::exists(Paths::user_file("level_lock.json")));
        lock.commit("2AS", "mathematics", "first");
        google.email = "other@example.com";
        lock.commit("1AS", "science_core", "first");
    }
    LevelLockManager again;
    EXPECT_EQ(again.locked_year(), "1AS");
    google.email = "pupil@example.com";
    EXPECT_EQ(again.locked_year(), "2AS");
    EXPECT_EQ(again.locked_stream(), "mathematics");
    QFile f(Paths::user_file("level_lock.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\n\t\"locks\": {"));
}

TEST_F(LevelLockTest, OddFilesAndEntriesAreReadSafely) {
    now(at(2026, 10, 5, 10));
    for (const char* text : {"not json", "[1]", R"({"locks": [1]})", R"({"locks": {"pupil@example.com": 5}})"}) {
        SCOPED_TRACE(text);
        Files::atomic_write(Paths::user_file("level_lock.json"), text);
        LevelLockManager lock;
        EXPECT_FALSE(lock.has_lock());
        EXPECT_EQ(mode(lock, "2AS", "mathematics"), "first");
    }
    // No start time: the window stays open until the correction is used.
    Files::atomic_write(Paths::user_file("level_lock.json"),
                        R"({"locks": {"pupil@example.com": {"year": "2AS", "stream": "mathematics"}}})");
    LevelLockManager lock;
    EXPECT_DOUBLE_EQ(lock.hours_since_first(), 0.0);
    now(at(2030, 1, 1, 10));
    EXPECT_EQ(mode(lock, "2AS", "technical_math"), "correction");
}

TEST_F(LevelLockTest, TurnedOffItAllowsEverythingAndRecordsNothing) {
    LevelLockManager lock(nullptr, false);
    EXPECT_EQ(mode(lock, "2AS", "mathematics"), "disabled");
    EXPECT_EQ(lock.can_change_now().value("mode").toString(), "disabled");
    lock.commit("2AS", "mathematics", "first");
    EXPECT_FALSE(lock.has_lock());
    EXPECT_TRUE(lock.ui_notice().isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::user_file("level_lock.json")));
}

}  // namespace
#include "level_lock_test.moc"
