#include "AdaptiveBank.h"
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/LayoutCheck.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/Curriculum.h"
#include "lessons/ChapterConfidence.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimeZone>
#include <nlohmann/json.hpp>

using nlohmann::json;
using AdaptiveBank::Item;

namespace {
const char SKILL[] = "sk";

json skill_bank() {
    json rows = AdaptiveBank::bank({{"d1", "diagnostic", SKILL, "f1", "application", 1, 1},
                                    {"d2", "diagnostic", SKILL, "f2", "application", 1, 2},
                                    {"c1", "confirm", SKILL, "f1", "application", 2, 3},
                                    {"s1", "support", SKILL, "g1", "application", 1, 4},
                                    {"p1", "practice", SKILL, "f1", "application", 2, 6},
                                    {"t1", "transfer", SKILL, "f1", "application", 2, 7},
                                    {"t2", "transfer", SKILL, "f2", "application", 2, 8}});
    for (json& row : rows) {
        row["hint"] = "فكر في $\\frac{1}{2}$";
        row["display_math"] = {"$x^2$", "لدينا $x$"};
        row["diagram"] = {{"type", "bars"}, {"values", {1, 3}}};
        row["options"][2]["latex"] = "$\\frac{x^{2}+2x+1}{x^{2}-1}+\\sqrt{x^{4}+3x^{3}+5x^{2}+7x+11}$";
    }
    return rows;
}

class SessionScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(packaged.isValid());
        Paths::set_packaged_override(packaged.path());
        const json catalog = {
            {"entries",
             {{{"id", SKILL},
               {"title", "مهارة الاختبار"},
               {"scope", "حساب النهايات"},
               {"streams", {"mathematics"}},
               {"module", "M1"},
               {"misconceptions", {{"missing_inner", "نسيان المشتقة الداخلية"}, {"unknown", "سبب غير معروف بعد"}}},
               {"bank_file", "banks/sk.json"}}}},
            {"modules", json::object()}};
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        put("banks/sk.json", json{{"questions", skill_bank()}}.dump());
        Services::add(QStringLiteral("Profile"), &learner);
        Services::add(QStringLiteral("Curriculum"), &curriculum);
        stage = new Stage;
        stage->resize(412, 915);
        nav = new BackButtonManager(stage);
        Services::add(QStringLiteral("BackButton"), nav);
        ScreenRegistry::instance().add(AdaptiveSkillScreen::PATH, [] { return new AdaptiveSkillScreen; });
        ScreenRegistry::instance().add(AdaptiveChainScreen::PATH, [] { return new AdaptiveChainScreen; });
        ScreenRegistry::instance().add(QStringLiteral("ui/Home"), [] { return new Screen; });
        stage->show();
    }
    void TearDown() override {
        Services::remove(QStringLiteral("BackButton"));
        delete nav;
        delete stage;
        AppFixture::TearDown();
    }
    void put(const QString& relative, const std::string& text) {
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text)));
    }
    AdaptiveSessionScreen* open(const QString& path = AdaptiveSkillScreen::PATH) {
        AdaptiveSkillLibrary::set_selected_skill_id(SKILL);
        // Through another screen, so that each call starts a fresh session.
        EXPECT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(2);
        EXPECT_EQ(nav->change_scene(path), NavStatus::Success);
        frames(3);
        return qobject_cast<AdaptiveSessionScreen*>(stage->current_screen());
    }
    // The self-assessment opens over the first page; the layout checks look at the page under it.
    static QStringList overlaps(AdaptiveSessionScreen* screen) {
        for (QObject* prompt : screen->findChildren<ChapterConfidence*>()) delete prompt;
        return LayoutCheck::overlaps(screen);
    }
    template <class T = QWidget>
    T* named(AdaptiveSessionScreen* screen, const char* name) {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    void press(AdaptiveSessionScreen* screen, const char* name) {
        auto* b = named<KitButton>(screen, name);
        ASSERT_TRUE(b) << name;
        b->click();
        frames(1);
    }
    // Blocks the state file's replacement: a folder with content where the file would go.
    static QString state_file() {
        return AdaptiveChainStore::state_path(AdaptiveSkillLibrary::key(nullptr, SKILL), AdaptiveSkillLibrary::DIRECTORY);
    }
    void block_saves() {
        QFile::remove(state_file());
        ASSERT_TRUE(QDir().mkpath(state_file() + "/keep"));
    }
    void unblock_saves() { QDir(state_file()).removeRecursively(); }
    QTemporaryDir packaged;
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    Curriculum curriculum;
    Stage* stage = nullptr;
    BackButtonManager* nav = nullptr;
};

TEST_F(SessionScreenTest, IntroQuestionHintAndAssistedRightAnswer) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->skill_id(), SKILL);
    EXPECT_EQ(named<QLabel>(screen, "IntroTitle")->text(), QStringLiteral("مسار مهارة — مهارة الاختبار"));
    EXPECT_EQ(overlaps(screen), QStringList());
    press(screen, "StartButton");
    EXPECT_EQ(named<QLabel>(screen, "PhaseHeading")->text(), QStringLiteral("تقدير أولي"));
    EXPECT_EQ(named<QLabel>(screen, "QuestionCounter")->text(), QStringLiteral("السؤال 1 · الحد الأقصى للجلسة 14"));
    // The wrapped formula is centred, the Arabic line is not.
    const auto lines = screen->findChildren<MathTeXLabel*>("DisplayMath");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->halign, "center");
    EXPECT_NE(lines[1]->halign, "center");
    ASSERT_TRUE(named(screen, "SkillDiagram"));
    EXPECT_EQ(named<QLabel>(screen, "DiagramNote")->text(), QStringLiteral("اقرأ القيم والتدريج المبيّن في الرسم."));
    ASSERT_TRUE(named(screen, "Answer_a"));
    EXPECT_GE(named(screen, "Answer_a")->minimumHeight(), 52);
    EXPECT_EQ(overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());

    press(screen, "HintButton");
    auto* hint = named<MathTeXLabel>(screen, "HintContent");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->_source.contains("\\dfrac"));  // the skill screen typesets fractions upright
    EXPECT_FALSE(named(screen, "HintButton")->isEnabled());
    press(screen, "HintButton");
    EXPECT_EQ(screen->findChildren<MathTeXLabel*>("HintContent").size(), 1);
    frames(2);

    press(screen, "Answer_a");
    ASSERT_EQ(screen->model()->session_events().size(), 1u);
    EXPECT_EQ(screen->model()->session_events()[0]["assisted"], true);
    EXPECT_TRUE(named(screen, "AssistedLine"));
    EXPECT_TRUE(named(screen, "NextActionTop"));
    EXPECT_TRUE(named(screen, "NextActionBottom"));
    EXPECT_EQ(overlaps(screen), QStringList());
    // The state on file holds the answer.
    const json stored = AdaptiveSkillLibrary::load_progress(nullptr, SKILL);
    ASSERT_EQ(stored["ok"], true);
    EXPECT_FALSE(stored["state"]["history"].empty());
}

TEST_F(SessionScreenTest, DoublePressSubmitsOnceAndNextTwiceKeepsTheQuestion) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_show_next();
    const json first = screen->question();
    screen->_show_next();
    EXPECT_EQ(screen->question()["id"], first["id"]);
    EXPECT_EQ(named<QLabel>(screen, "QuestionCounter")->text(), QStringLiteral("السؤال 1 · الحد الأقصى للجلسة 14"));
    // Two presses in one frame.
    named<KitButton>(screen, "Answer_b")->click();
    screen->_answer("a");
    frames(1);
    EXPECT_EQ(screen->model()->session_events().size(), 1u);
    EXPECT_TRUE(screen->locked());
    // Wrong: the cause's label, the correct option and no assisted line.
    EXPECT_EQ(named<QLabel>(screen, "CauseLine")->text(), QStringLiteral("السبب المحتمل: نسيان المشتقة الداخلية"));
    EXPECT_TRUE(named(screen, "CorrectOption"));
    EXPECT_FALSE(named(screen, "AssistedLine"));
}

TEST_F(SessionScreenTest, RefusedSavesStopOrHoldTheFeedback) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    press(screen, "StartButton");
    block_saves();
    press(screen, "Answer_a");
    EXPECT_TRUE(screen->save_failed());
    EXPECT_TRUE(named(screen, "SaveFailed"));
    EXPECT_FALSE(named(screen, "NextActionTop"));
    EXPECT_FALSE(named(screen, "NextActionBottom"));
    EXPECT_FALSE(named(screen, "SmallWin"));
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr).value("count", 0), 0);

    // A refusal before a question shows the stop page.
    unblock_saves();
    AdaptiveSessionScreen* again = open();
    ASSERT_TRUE(again);
    block_saves();
    again->_show_next();
    ASSERT_TRUE(named<QLabel>(again, "StopMessage"));
    EXPECT_EQ(named<QLabel>(again, "StopMessage")->text(),
              QStringLiteral("تعذر حفظ عرض السؤال. أوقفنا الجلسة حتى لا نعيد احتساب سؤال سبق عرضه كأنه جديد."));
    EXPECT_FALSE(named(again, "Answer_a"));
}

TEST_F(SessionScreenTest, ALearnerChangeStopsAndWritesNothingForTheNewLearner) {
    const QString other = QStringLiteral("stu_ffffffffffffffffffffffff");
    struct Case {
        bool before_question;
        const char* message;
    };
    const Case cases[] = {
        {true, "تغير الحساب أو المستوى أو الشعبة. أعد فتح المسار؛ لم نكتب نتائج للحساب الجديد."},
        {false, "تغير الحساب أو المستوى. أُوقفت الجلسة لحماية التقدم."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before_question);
        learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
        AdaptiveSessionScreen* screen = open();
        ASSERT_TRUE(screen);
        if (!c.before_question) press(screen, "StartButton");
        learner.student_id = other;
        if (c.before_question)
            screen->_show_next();
        else
            screen->_answer("a");
        frames(1);
        ASSERT_TRUE(named<QLabel>(screen, "StopMessage"));
        EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(screen->model()->session_events().empty());
        EXPECT_FALSE(QFileInfo::exists(AdaptiveChainStore::state_path(AdaptiveSkillLibrary::key(nullptr, SKILL),
                                                                      AdaptiveSkillLibrary::DIRECTORY)));
        // A press after the stop does nothing.
        screen->_answer("a");
        EXPECT_TRUE(screen->model()->session_events().empty());
    }
}

TEST_F(SessionScreenTest, StartChecksShowTheirStopPages) {
    learner.stream = QStringLiteral("experimental_sciences");
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("هذه المهارة غير متاحة للمستوى أو الشعبة الحالية."));
    learner.stream = QStringLiteral("mathematics");
    put("banks/sk.json", R"({"questions": []})");
    screen = open();
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("تعذر تحميل بنك المهارة. لم تتغير نتائجك."));
    // The chain screen without a readable bank, and for another year.
    put("curriculum/adaptive/chain_rule_v1.json", "null");
    screen = open(AdaptiveChainScreen::PATH);
    ASSERT_TRUE(screen);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("تعذر تحميل بنك التمارين. لم تتغير بيانات تقدمك."));
    learner.selected_year = QStringLiteral("2AS");
    screen = open(AdaptiveChainScreen::PATH);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("هذا المسار مخصص للسنة الثالثة ثانوي."));
}

TEST_F(SessionScreenTest, ChainScreenRunsItsOwnBankUnchanged) {
    json rows = skill_bank();
    for (json& row : rows) row["skill_id"] = "chain_power";
    rows[0]["function_latex"] = "(2x+1)^{3}";
    put(AdaptiveChainScreen::BANK_PATH, json{{"questions", rows}}.dump());
    AdaptiveSessionScreen* screen = open(AdaptiveChainScreen::PATH);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->skill_id(), "chain_rule");
    EXPECT_EQ(named<QLabel>(screen, "IntroTitle")->text(), QStringLiteral("تدريب موجه — قاعدة السلسلة"));
    press(screen, "StartButton");
    ASSERT_TRUE(named(screen, "Answer_a"));
    press(screen, "HintButton");
    EXPECT_TRUE(named<MathTeXLabel>(screen, "HintContent")->_source.contains("\\frac"));
    EXPECT_FALSE(named<MathTeXLabel>(screen, "HintContent")->_source.contains("\\dfrac"));
    press(screen, "Answer_b");
    EXPECT_EQ(named<QLabel>(screen, "CauseLine")->text(),
              QStringLiteral("السبب المحتمل: ") + AdaptiveChainEngine::cause_label("missing_inner"));
    EXPECT_EQ(named<KitButton>(screen, "FeedbackBack")->text(), QStringLiteral("رجوع إلى المحاور"));
    EXPECT_EQ(AdaptiveChainStore::load_state(AdaptiveChainStore::context(nullptr))["ok"], true);
}

TEST_F(SessionScreenTest, SummaryBeforeAnyAnswerAndInUtc) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_summary();
    frames(1);
    EXPECT_EQ(named<QLabel>(screen, "SummaryCounts")->text(),
              QStringLiteral("أجبت عن 0 سؤالًا؛ منها 0 إجابات تحقق صحيحة دون مساعدة مباشرة. هذه عينة قصيرة، وليست نسبة إتقان شاملة."));
    EXPECT_FALSE(named(screen, "ReviewDate"));
    EXPECT_EQ(overlaps(screen), QStringList());

    // A due review is written in UTC whatever the device's zone.
    Clock::instance().set_manual(qint64(1799990000) * 1000, QTimeZone("Africa/Algiers"));
    const json state = {{"schema_version", 1}, {"skill_id", SKILL}, {"status", "improving"},
                        {"history", json::array()}, {"review_due", 1800000000}};
    ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, SKILL, AdaptiveSkillLibrary::key(nullptr, SKILL), state));
    screen = open();
    ASSERT_TRUE(screen);
    screen->_summary();
    ASSERT_TRUE(named<QLabel>(screen, "ReviewDate"));
    EXPECT_EQ(named<QLabel>(screen, "ReviewDate")->text(),
              QStringLiteral("موعد المراجعة حسب ساعة الجهاز (UTC): 2027-01-15 08:00"));
}
TEST_F(SessionScreenTest, DailyCheckpointOffersTheChallengeOnceAfterARightThirdAnswer) {
    struct Case {
        const char* third;
        bool assisted;
        bool challenge;
    };
    const Case cases[] = {{"a", false, true}, {"a", true, false}, {"c", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.third) + (c.assisted ? " assisted" : ""));
        QFile::remove(state_file());
        Node::set_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY,
                       QVariantMap{{"owner", AdaptiveChainStore::context(nullptr)}, {"skill", QString::fromLatin1(SKILL)}});
        AdaptiveSessionScreen* screen = open();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->daily_mode());
        for (int i = 0; i < 3; ++i) {
            screen->_show_next();
            if (i == 2 && c.assisted) screen->_hint();
            screen->_answer(i == 2 ? c.third : "a");
            frames(1);
        }
        screen->_show_next();
        frames(1);
        ASSERT_TRUE(named(screen, "CheckpointTitle"));
        EXPECT_EQ(named(screen, "ChallengeButton") != nullptr, c.challenge);
        if (!c.challenge) continue;
        press(screen, "ChallengeButton");
        EXPECT_EQ(screen->daily_limit(), 4);
        ASSERT_TRUE(named(screen, "Answer_a"));
        screen->_answer("a");
        screen->_show_next();
        frames(1);
        ASSERT_TRUE(named(screen, "CheckpointTitle"));
        EXPECT_FALSE(named(screen, "ChallengeButton"));
        const json data = TevDailyPractice::load_data(nullptr);
        ASSERT_EQ(data["ok"], true);
        EXPECT_EQ(data["data"]["sessions"].size(), 1u);
    }
}
}  // namespace
