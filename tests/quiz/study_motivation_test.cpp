/*
 * Checks which encouraging line StudyMotivation chooses for an answer, a finished session, a skill
 * exercise and the start of a day. The first three are tested as plain functions of their
 * arguments, mostly by the opening words, so the rest of a line may change freely. The daily line
 * reads shared state instead: the profile and journey services, the app clock and the stored
 * advice rows. Its test changes that state step by step, so its checks depend on their order.
 */
#include "support/AppFixture.h"
#include "support/FakeResultRoad.h"

#include "engine/Clock.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "quiz/StudyAdviceStore.h"
#include "quiz/StudyMotivation.h"

#include <QFile>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

struct AnswerCase {
    bool correct, assisted, corrected;
    int variant;
    const char* starts;  // the line's opening words
};

// A wrong answer gets the group for mistakes whatever the other flags say, as the first case shows
// with all of them set. For a right answer help outranks a correction. The variant is any integer:
// one past the end of the group wraps round, and negative ones still pick a line.
TEST(StudyMotivationTest, AnswerPicksTheGroupThenTheLine) {
    const AnswerCase cases[] = {
        {false, true, true, 5, "لا بأس، حتى الأفكار الكبيرة"},  // wrong, position 1
        {true, true, true, 0, "أحسنت! وصلت إلى إجابة صحيحة بمساعدة"},
        {true, false, false, -1, "ممتاز! إجابة صحيحة 🎉"},
        {true, false, true, 3, "أحسنت! صحّحت خطأً"},
        {true, false, false, 4, "أحسنت! خطوة صحيحة بنفسك!"},
        {false, false, false, -5, "الخطأ ليس نهاية الطريق"},
        {true, true, false, -4, "بمساعدة وجدت الإجابة الصحيحة"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.correct << c.assisted << c.corrected << " " << c.variant);
        EXPECT_TRUE(StudyMotivation::answer(c.correct, c.assisted, c.corrected, c.variant).startsWith(QString::fromUtf8(c.starts)));
    }
}

// The numbers go by position, and wrong comes after skipped: row(0, 2, 0, 0, 2, 0, 1000) is 2
// independent answers, both wrong, at time 1000.
json row(int correct, int independent, int assisted, int skipped, int wrong, int fresh_correct, qint64 at,
         const char* topic = "الدوال") {
    return {{"module", "M1"}, {"topic", topic}, {"correct", correct}, {"independent", independent},
            {"assisted", assisted}, {"skipped", skipped}, {"wrong", wrong}, {"fresh_correct", fresh_correct},
            {"updated_at", at}};
}

struct SessionCase {
    const char* name;
    json current, previous;
    const char* starts;
};

// The earlier row counts only with the same topic and a smaller updated_at. At 1000 against 2000
// its help or mistakes are mentioned; with another topic, or at 2000 as well, the line falls back
// to the 3 correct answers of this session. With no independent answer at all, assisted and
// skipped ones each have their own line.
TEST(StudyMotivationTest, SessionComparesOnlyWithAnOlderRowOfTheSameTopic) {
    const json now = row(3, 3, 0, 0, 0, 3, 2000);
    const SessionCase cases[] = {
        {"earlier help", now, row(0, 0, 2, 0, 0, 0, 1000), "في محاولة سابقة استعملت مساعدة"},
        {"earlier mistakes", now, row(0, 2, 0, 0, 2, 0, 1000), "واجهت أخطاء في محاولة سابقة، وفي هذه المحاولة نجحت في 3"},
        {"another topic", now, row(0, 0, 2, 0, 0, 0, 1000, "الهندسة"), "إجاباتك المستقلة الصحيحة في هذه المحاولة: 3"},
        {"same time", now, row(0, 0, 2, 0, 0, 0, 2000), "إجاباتك المستقلة الصحيحة في هذه المحاولة: 3"},
        {"no previous", now, json::object(), "إجاباتك المستقلة الصحيحة"},
        {"only assisted", row(0, 0, 2, 0, 0, 0, 2000), json::object(), "أحسنت تخصيص وقت للمحاولة"},
        {"only skipped", row(0, 0, 0, 2, 0, 0, 2000), json::object(), "يمكنك البدء بسؤال واحد"},
    };
    for (const SessionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StudyMotivation::session(c.current, c.previous).startsWith(QString::fromUtf8(c.starts)))
            << StudyMotivation::session(c.current, c.previous).toStdString();
    }
}

struct SkillCase {
    const char* name;
    json events;
    const char* starts;
};

// An answer without the assisted key is not taken as done alone, even if it is right. A guided
// answer counts as help although it says assisted is false, so the third case gives 1 and not 2.
// The stray 7 in that list is passed over, and a value that is no list gets the same line as a
// list with nothing right.
TEST(StudyMotivationTest, SkillCountsOnlyAnswersThatSayTheyWereAlone) {
    const SkillCase cases[] = {
        {"no assisted key", json::array({{{"phase", "transfer"}, {"correct", true}}}), "أنجزت خطوات صحيحة في التدريب"},
        {"alone", json::array({{{"phase", "transfer"}, {"assisted", false}, {"correct", true}}}),
         "إجابات التحقق الصحيحة دون مساعدة في هذه الجلسة: 1"},
        {"alone after help",
         json::array({{{"phase", "guided"}, {"assisted", false}, {"correct", true}},
                      {{"phase", "retention"}, {"assisted", false}, {"correct", true}}, 7}),
         "تدرّبت بمساعدة، وإجابات التحقق الصحيحة دون مساعدة في هذه الجلسة: 1"},
        {"nothing right", json::array({{{"phase", "transfer"}, {"assisted", false}, {"correct", false}}}),
         "محاولتك بداية مفيدة"},
        {"not a list", json("x"), "محاولتك بداية مفيدة"},
    };
    for (const SkillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(StudyMotivation::skill(c.events).startsWith(QString::fromUtf8(c.starts)));
    }
}

class StudyMotivationDailyTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Registered before the test asks for the owner of the stored rows. The journey is left
        // out here on purpose, since the first check needs a day without it.
        Services::add(QStringLiteral("Profile"), &learner);
    }
    FakeProfile learner{QStringLiteral("1AS"), QStringLiteral("science_core")};
    FakeJourney journey;
};

TEST_F(StudyMotivationDailyTest, DailyStartsFromTodaysWinsThenTheLastStoredRow) {
    // The rows are saved under this owner, and daily(nullptr) has to arrive at the same one to
    // find them.
    const QString owner = AdaptiveChainStore::context(nullptr);
    const qint64 now = Clock::instance().unix_seconds();
    // Without the ledger and without rows: the plain opening line.
    EXPECT_EQ(StudyMotivation::daily(nullptr),
              QStringLiteral("ليس مطلوبًا أن تعرف كل شيء من البداية. كل يوم فرصة لفهم فكرة أو تصحيح خطوة.\n") +
                  StudyMotivation::SMALL_STEP);

    Services::add(QStringLiteral("LearningJourneyStore"), &journey);
    journey.today = {{"ok", true}, {"count", 2}, {"goal", 3}, {"complete", false}};
    EXPECT_TRUE(StudyMotivation::daily(nullptr).startsWith(QStringLiteral("خطواتك الصحيحة المسجلة اليوم: 2.")));
    journey.today.insert("count", 3);
    journey.today.insert("complete", true);
    EXPECT_TRUE(StudyMotivation::daily(nullptr).startsWith(QStringLiteral("حققت هدفك الخفيف اليوم.")));
    // With no wins today the ledger has nothing to say, so from here on the stored row decides.
    journey.today = {{"ok", true}, {"count", 0}};

    // Dated 25 hours back, just over a day, which brings the welcome-back line.
    json stored = row(1, 1, 0, 0, 0, 1, now - 25 * 3600);
    // Adds the count keys that row() leaves out, then sets total and fresh to 1 to agree with its
    // one fresh, correct answer.
    for (const char* key : {"total", "fresh", "basic_wrong", "limited"}) stored[key] = 0;
    stored["total"] = 1;
    stored["fresh"] = 1;
    ASSERT_TRUE(StudyAdviceStore::save(nullptr, owner, json::array({stored})));
    EXPECT_TRUE(StudyMotivation::daily(nullptr).startsWith(QStringLiteral("أهلًا بعودتك!")));

    // One hour old is no return after a break, so the line describes the last session. The new
    // topic also rules out the earlier row as something to compare with, which is why the expected
    // text uses an empty previous row.
    stored["updated_at"] = now - 3600;
    stored["topic"] = "الهندسة";
    ASSERT_TRUE(StudyAdviceStore::save(nullptr, owner, json::array({stored})));
    EXPECT_EQ(StudyMotivation::daily(nullptr),
              QStringLiteral("في جلستك الأخيرة: ") + StudyMotivation::session(stored, json::object()) +
                  QStringLiteral("\n") + StudyMotivation::SMALL_STEP);

    // An unreadable store is not treated like an empty one: the small step stands alone, without
    // the opening line expected at the top of this test.
    QFile file(StudyAdviceStore::file_path(owner));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    // Closing writes out the buffered text, so the bad content is in the file before daily reads
    // it.
    file.close();
    EXPECT_EQ(StudyMotivation::daily(nullptr), StudyMotivation::SMALL_STEP);
}

}  // namespace
