/*
 * Runs whole learning sessions through the real screens and checks what the learner sees and what
 * is saved. The fixture writes a small catalog and question bank into a temporary folder,
 * registers the services, and opens screens through the navigation as the app does. Tests then
 * press buttons by object name, or call the screen's own steps directly, and compare labels, the
 * session model and the files on disk. Content and profile have to be set before a screen is
 * opened, because its start checks decide between the intro and a stop page.
 */
#include "AdaptiveBank.h"
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "adaptive/AdaptiveStudyCard.h"
#include "support/LayoutCheck.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveServices.h"
#include "adaptive/Beginner2AS.h"
#include "adaptive/AdaptiveSessionScreen.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/SkillDiagram.h"
#include "adaptive/TevDailyPractice.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/Curriculum.h"
#include "learner/review/LessonManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimeZone>
#include <nlohmann/json.hpp>

using nlohmann::json;
using AdaptiveBank::Item;

namespace {
const char SKILL[] = "sk";

// At least one question for the phases a session passes through. The tests rely on the answers of
// these rows: "a" is right, "b" is wrong with the cause missing_inner, and "c" is wrong too.
json skill_bank() {
    json rows = AdaptiveBank::bank({{"d1", "diagnostic", SKILL, "f1", "application", 1, 1},
                                    {"d2", "diagnostic", SKILL, "f2", "application", 1, 2},
                                    {"c1", "confirm", SKILL, "f1", "application", 2, 3},
                                    {"s1", "support", SKILL, "g1", "application", 1, 4},
                                    {"p1", "practice", SKILL, "f1", "application", 2, 6},
                                    {"t1", "transfer", SKILL, "f1", "application", 2, 7},
                                    {"t2", "transfer", SKILL, "f2", "application", 2, 8}});
    for (json& row : rows) {
        // Contains a plain \frac on purpose of the hint checks: the skill screen turns it into
        // \dfrac and the chain screen leaves it alone.
        row["hint"] = "فكر في $\\frac{1}{2}$";
        // One line that is all formula and one that mixes Arabic with a formula; the alignment
        // check needs both.
        row["display_math"] = {"$x^2$", "لدينا $x$"};
        row["diagram"] = {{"type", "bars"}, {"values", {1, 3}}};
        // Option 2 is the button Answer_c. The formula is long, so it puts the button's width to
        // the test on a 360 pixel screen, and it already has its dollar signs.
        row["options"][2]["latex"] = "$\\frac{x^{2}+2x+1}{x^{2}-1}+\\sqrt{x^{4}+3x^{3}+5x^{2}+7x+11}$";
    }
    return rows;
}

// Counts the retry reminders asked for after wrong answers.
class FakeReminders : public QObject {
    Q_OBJECT
public:
    int retries = 0;
    // Callable by name through Qt's meta-object system. That needs Q_OBJECT, and a class with
    // Q_OBJECT in a .cpp file needs the .moc include at the bottom.
    Q_INVOKABLE bool record_retry_tomorrow() {
        ++retries;
        return true;
    }
};

// The same rows under the skill chain_power. The bank's skill id is not the id the chain screen
// reports for itself, which is chain_rule.
json chain_bank() {
    json rows = skill_bank();
    for (json& row : rows) row["skill_id"] = "chain_power";
    return rows;
}

class SessionScreenTest : public AppFixture {
protected:
    // The order matters: the base fixture first, then the folder override, then the files in it,
    // then the services, and the stage with its navigation last. A screen opened later finds all
    // of them in place.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(packaged.isValid());
        Paths::set_packaged_override(packaged.path());
        // One skill, open to the mathematics stream in module M1. Tests that need a stop page, a
        // 2AS skill or another bank overwrite this catalog or the bank before they open a screen.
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
        Services::add(QStringLiteral("AdaptiveSkillLibrary"), &library);
        Services::add(QStringLiteral("Reminders"), &reminders);
        stage = new Stage;
        stage->resize(412, 915);
        nav = new BackButtonManager(stage);
        Services::add(QStringLiteral("BackButton"), nav);
        ScreenRegistry::instance().add(AdaptiveSkillScreen::PATH, [] { return new AdaptiveSkillScreen; });
        ScreenRegistry::instance().add(AdaptiveChainScreen::PATH, [] { return new AdaptiveChainScreen; });
        // A bare screen that open() passes through on its way to the one under test.
        ScreenRegistry::instance().add(QStringLiteral("ui/Home"), [] { return new Screen; });
        stage->show();
    }
    // The services go before the objects behind them, so the registry holds no pointer to a
    // deleted one. The navigation was built on the stage and is deleted before it; the base
    // fixture is taken down last.
    void TearDown() override {
        Services::remove(QStringLiteral("BackButton"));
        Services::remove(QStringLiteral("AdaptiveSkillLibrary"));
        Services::remove(QStringLiteral("Reminders"));
        delete nav;
        delete stage;
        AppFixture::TearDown();
    }
    // Creates the folders on the way, since the temporary folder starts empty. A second call with
    // the same path replaces the file, which is how tests swap in another bank.
    void put(const QString& relative, const std::string& text) {
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text)));
    }
    // The skill is selected before the screen exists, because the screen is created during the
    // change. The result is null when the current screen is of another type, hence the ASSERT_TRUE
    // after the calls. Use the new pointer after each call, not one from an earlier session.
    AdaptiveSessionScreen* open(const QString& path = AdaptiveSkillScreen::PATH, const QString& skill = SKILL) {
        AdaptiveSkillLibrary::set_selected_skill_id(skill);
        // Through another screen, so that each call starts a fresh session.
        EXPECT_EQ(nav->change_scene(QStringLiteral("ui/Home")), NavStatus::Success);
        frames(2);
        EXPECT_EQ(nav->change_scene(path), NavStatus::Success);
        frames(3);
        return qobject_cast<AdaptiveSessionScreen*>(stage->current_screen());
    }
    // The self-assessment opens over the first page; the layout checks look at the page under it.
    static QStringList overlaps(AdaptiveSessionScreen* screen) {
        // This removes the prompt for good, not just for the measurement: after a call to
        // overlaps(), press_in_prompt() has nothing left to press in this session.
        for (QObject* prompt : screen->findChildren<ChapterConfidence*>()) delete prompt;
        return LayoutCheck::overlaps(screen);
    }
    // Null once the prompt has closed, which tests use as proof that a choice was taken.
    static ChapterConfidence* prompt(AdaptiveSessionScreen* screen) {
        return screen->findChild<ChapterConfidence*>(ChapterConfidence::NAME);
    }
    // Looks inside the prompt alone, so a button of the page below with the same name cannot be
    // hit by mistake. The frame afterwards lets the page react before the next check.
    void press_in_prompt(AdaptiveSessionScreen* screen, const char* name) {
        ChapterConfidence* open_prompt = prompt(screen);
        ASSERT_TRUE(open_prompt) << name;
        auto* b = open_prompt->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
        frames(1);
    }
    // Null when there is no child of that name and type. Tests use it both ways: to read a widget
    // and to prove that one is absent.
    template <class T = QWidget>
    T* named(AdaptiveSessionScreen* screen, const char* name) {
        return screen->findChild<T*>(QString::fromLatin1(name));
    }
    // A failed ASSERT leaves this helper and not the calling test, so checks that depend on the
    // press may fail after it as well. The name in the message shows which button was missing.
    void press(AdaptiveSessionScreen* screen, const char* name) {
        auto* b = named<KitButton>(screen, name);
        ASSERT_TRUE(b) << name;
        b->click();
        frames(1);
    }
    // Blocks the state file's replacement: a folder with content where the file would go.
    static QString state_file() {
        // Computed at the time of the call from the current learner. After a change of learner the
        // same call points to another file.
        return AdaptiveChainStore::state_path(AdaptiveSkillLibrary::key(nullptr, SKILL), AdaptiveSkillLibrary::DIRECTORY);
    }
    // Any progress already saved for the skill is deleted first, so a session opened after
    // unblock_saves() starts from nothing.
    void block_saves() {
        QFile::remove(state_file());
        ASSERT_TRUE(QDir().mkpath(state_file() + "/keep"));
    }
    void unblock_saves() { QDir(state_file()).removeRecursively(); }
    QTemporaryDir packaged;
    // The year and stream match the catalog entry. Tests change these fields in place, and because
    // the service is this same object, an open screen sees the change at once.
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    Curriculum curriculum;
    SkillLibraryService library;
    FakeReminders reminders;
    Stage* stage = nullptr;
    BackButtonManager* nav = nullptr;
};

// Follows one question from the intro to the feedback. The hint is taken before the right answer,
// so the answer must count as assisted in the model and say so on the page.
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
    // Two entries in display_math, so two labels, in the order of the bank.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->halign, "center");
    EXPECT_NE(lines[1]->halign, "center");
    ASSERT_TRUE(named(screen, "SkillDiagram"));
    EXPECT_EQ(named<QLabel>(screen, "DiagramNote")->text(), QStringLiteral("اقرأ القيم والتدريج المبيّن في الرسم."));
    ASSERT_TRUE(named(screen, "Answer_a"));
    EXPECT_GE(named(screen, "Answer_a")->minimumHeight(), 52);
    EXPECT_EQ(overlaps(screen), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());

    press(screen, "HintButton");
    auto* hint = named<MathTeXLabel>(screen, "HintContent");
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->_source.contains("\\dfrac"));  // the skill screen typesets fractions upright
    EXPECT_FALSE(named(screen, "HintButton")->isEnabled());
    // The button is disabled after the first press, and click() on a disabled button does nothing,
    // so there is still one hint on the page.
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
    // Read back from disk and not from the screen: the answer must be saved by the time the
    // feedback is visible, not when the session ends.
    ASSERT_EQ(stored["ok"], true);
    EXPECT_FALSE(stored["state"]["history"].empty());
}

TEST_F(SessionScreenTest, DoublePressSubmitsOnceAndNextTwiceKeepsTheQuestion) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    // Calls the step behind the Start button directly. The self-assessment prompt is still open
    // over the page, and a direct call does not need it closed.
    screen->_show_next();
    const json first = screen->question();
    // The question is still unanswered, so asking for the next one must not replace it or count a
    // second one: the counter stays at 1.
    screen->_show_next();
    EXPECT_EQ(screen->question()["id"], first["id"]);
    EXPECT_EQ(named<QLabel>(screen, "QuestionCounter")->text(), QStringLiteral("السؤال 1 · الحد الأقصى للجلسة 14"));
    // Two presses in one frame.
    named<KitButton>(screen, "Answer_b")->click();
    // No frame runs between the click on b and this call. The first answer wins: one event, and
    // the cause line below belongs to b, although the second call named the right option.
    screen->_answer("a");
    frames(1);
    EXPECT_EQ(screen->model()->session_events().size(), 1u);
    EXPECT_TRUE(screen->locked());
    // Wrong: the cause's label, the correct option and no assisted line.
    EXPECT_EQ(named<QLabel>(screen, "CauseLine")->text(), QStringLiteral("السبب المحتمل: نسيان المشتقة الداخلية"));
    EXPECT_TRUE(named(screen, "CorrectOption"));
    EXPECT_FALSE(named(screen, "AssistedLine"));
    EXPECT_EQ(reminders.retries, 1);
}

// Option latex is TeX without its dollars: a decimal comma must not show its braces, on the button
// or as the correct answer after a wrong one.
TEST_F(SessionScreenTest, BareOptionsAreTypesetAsFormulas) {
    // The bank has to be rewritten before open(), since the session reads it when it starts.
    // Option 0 is both the button Answer_a and the correct answer shown after a wrong one.
    json rows = skill_bank();
    for (json& row : rows) row["options"][0]["latex"] = "BC = 0{,}5";
    put("banks/sk.json", json{{"questions", rows}}.dump());
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_show_next();
    // Reads the source text of the label inside a button, not its picture, so added or missing
    // dollar signs can be seen directly.
    const auto formula = [&](const char* button) { return named(screen, button)->findChild<MathTeXLabel*>()->_source; };
    EXPECT_EQ(formula("Answer_a"), QStringLiteral("$BC = 0{,}5$"));
    EXPECT_TRUE(formula("Answer_c").startsWith(QStringLiteral("$\\frac")));  // already delimited: left as written
    screen->_answer("b");
    frames(1);
    EXPECT_EQ(named<MathTeXLabel>(screen, "CorrectOption")->_source, QStringLiteral("$BC = 0{,}5$"));
}

// Covers the two moments at which a save can be refused: after an answer, and before a question is
// shown. In both the session must not go on as if the record existed.
TEST_F(SessionScreenTest, RefusedSavesStopOrHoldTheFeedback) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    press(screen, "StartButton");
    // Blocked only after Start, so the save that belongs to showing the question has gone through
    // and the refusal hits the answer.
    block_saves();
    press(screen, "Answer_a");
    EXPECT_TRUE(screen->save_failed());
    EXPECT_TRUE(named(screen, "SaveFailed"));
    // Both next buttons and the small win must be missing. The answer was not recorded, so it may
    // neither lead on to another question nor be praised or counted in the journey.
    EXPECT_FALSE(named(screen, "NextActionTop"));
    EXPECT_FALSE(named(screen, "NextActionBottom"));
    EXPECT_FALSE(named(screen, "SmallWin"));
    EXPECT_EQ(LearningJourneyStore::snapshot(nullptr).value("count", 0), 0);
    // Nor a retry reminder for a wrong answer whose save was refused.
    unblock_saves();
    // A new session, because the one above has stopped. The progress was wiped by the blocking, so
    // it starts with a first question again.
    screen = open();
    ASSERT_TRUE(screen);
    press(screen, "StartButton");
    block_saves();
    press(screen, "Answer_b");
    EXPECT_TRUE(named(screen, "SaveFailed"));
    EXPECT_FALSE(named(screen, "NextActionTop"));
    EXPECT_EQ(reminders.retries, 0);

    // A refusal before a question shows the stop page.
    unblock_saves();
    AdaptiveSessionScreen* again = open();
    ASSERT_TRUE(again);
    // This time the block comes before any question. The screen saves that a question is being
    // shown before it shows it; if that fails, the learner gets the stop page and no answer
    // buttons. Otherwise a question already seen could later count as new.
    block_saves();
    again->_show_next();
    ASSERT_TRUE(named<QLabel>(again, "StopMessage"));
    EXPECT_EQ(named<QLabel>(again, "StopMessage")->text(),
              QStringLiteral("تعذر حفظ عرض السؤال. أوقفنا الجلسة حتى لا نعيد احتساب سؤال سبق عرضه كأنه جديد."));
    EXPECT_FALSE(named(again, "Answer_a"));
}

// The session belongs to the learner who opened it. The profile is changed while the screen is
// open, once before the first question and once before an answer, and the two moments have
// different messages.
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
        // Put back at the start of each round, because the round before left the other learner in
        // the profile.
        learner.student_id = QStringLiteral("stu_0123456789abcdef01234567");
        AdaptiveSessionScreen* screen = open();
        ASSERT_TRUE(screen);
        if (!c.before_question) press(screen, "StartButton");
        // The screen is told nothing; it has to notice the change by itself at its next step.
        learner.student_id = other;
        if (c.before_question)
            screen->_show_next();
        else
            screen->_answer("a");
        frames(1);
        ASSERT_TRUE(named<QLabel>(screen, "StopMessage"));
        EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(screen->model()->session_events().empty());
        // The key is computed after the change, so this is the new learner's file. It must not
        // exist: an answer given in the old session may not show up as the new learner's progress.
        EXPECT_FALSE(QFileInfo::exists(AdaptiveChainStore::state_path(AdaptiveSkillLibrary::key(nullptr, SKILL),
                                                                      AdaptiveSkillLibrary::DIRECTORY)));
        // A press after the stop does nothing.
        screen->_answer("a");
        EXPECT_TRUE(screen->model()->session_events().empty());
    }
}

// Each part breaks one condition, and the message names it. What was broken before is repaired
// first where it would hide the next condition.
TEST_F(SessionScreenTest, StartChecksShowTheirStopPages) {
    learner.stream = QStringLiteral("experimental_sciences");
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("هذه المهارة غير متاحة للمستوى أو الشعبة الحالية."));
    learner.stream = QStringLiteral("mathematics");
    // Valid JSON without a single question is treated as a bank that could not be loaded, so no
    // session starts that would have nothing to ask.
    put("banks/sk.json", R"({"questions": []})");
    screen = open();
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("تعذر تحميل بنك المهارة. لم تتغير نتائجك."));
    // The chain screen without a readable bank, and for another year.
    put("curriculum/adaptive/chain_rule_v1.json", "null");
    // The chain screen has its own bank file, which now holds "null": readable JSON, but no bank.
    screen = open(AdaptiveChainScreen::PATH);
    ASSERT_TRUE(screen);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("تعذر تحميل بنك التمارين. لم تتغير بيانات تقدمك."));
    // That bank is still unusable, yet the message is about the year, so the year is checked
    // before the bank is loaded.
    learner.selected_year = QStringLiteral("2AS");
    screen = open(AdaptiveChainScreen::PATH);
    EXPECT_EQ(named<QLabel>(screen, "StopMessage")->text(), QStringLiteral("هذا المسار مخصص للسنة الثالثة ثانوي."));
}

// The chain screen shares the session flow but has its own bank path, title, cause labels and
// store. This test pins those differences.
TEST_F(SessionScreenTest, ChainScreenRunsItsOwnBankUnchanged) {
    json rows = chain_bank();
    rows[0]["function_latex"] = "(2x+1)^{3}";
    put(AdaptiveChainScreen::BANK_PATH, json{{"questions", rows}}.dump());
    AdaptiveSessionScreen* screen = open(AdaptiveChainScreen::PATH);
    ASSERT_TRUE(screen);
    // open() selected the skill "sk" as usual; the chain screen does not take its id from that
    // selection.
    EXPECT_EQ(screen->skill_id(), "chain_rule");
    EXPECT_EQ(named<QLabel>(screen, "IntroTitle")->text(), QStringLiteral("تدريب موجه — قاعدة السلسلة"));
    press(screen, "StartButton");
    ASSERT_TRUE(named(screen, "Answer_a"));
    press(screen, "HintButton");
    // The counterpart of the skill screen's check: the same hint keeps its plain \frac here.
    EXPECT_TRUE(named<MathTeXLabel>(screen, "HintContent")->_source.contains("\\frac"));
    EXPECT_FALSE(named<MathTeXLabel>(screen, "HintContent")->_source.contains("\\dfrac"));
    press(screen, "Answer_b");
    // The label comes from the engine and not from the catalog, which holds another text for the
    // same cause.
    EXPECT_EQ(named<QLabel>(screen, "CauseLine")->text(),
              QStringLiteral("السبب المحتمل: ") + AdaptiveChainEngine::cause_label("missing_inner"));
    EXPECT_EQ(named<KitButton>(screen, "FeedbackBack")->text(), QStringLiteral("رجوع إلى المحاور"));
    // Its progress is kept in the chain store under the learner's context, not in the skill
    // library's folder.
    EXPECT_EQ(AdaptiveChainStore::load_state(AdaptiveChainStore::context(nullptr))["ok"], true);
}

// A summary may be asked for before the first answer. It then shows zeros, and no review date when
// none is set.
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
    // 1800000000 is 08:00 UTC on 15 January 2027. In the Algiers zone set above, one hour ahead,
    // local time would read 09:00, so the expected text proves the conversion. The manual clock
    // stands 10000 seconds before the due time.
    const json state = {{"schema_version", 1}, {"skill_id", SKILL}, {"status", "improving"},
                        {"history", json::array()}, {"review_due", 1800000000}};
    // Saved before the screen is opened, because the session takes its starting state from the
    // file.
    ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, SKILL, AdaptiveSkillLibrary::key(nullptr, SKILL), state));
    screen = open();
    ASSERT_TRUE(screen);
    screen->_summary();
    ASSERT_TRUE(named<QLabel>(screen, "ReviewDate"));
    EXPECT_EQ(named<QLabel>(screen, "ReviewDate")->text(),
              QStringLiteral("موعد المراجعة حسب ساعة الجهاز (UTC): 2027-01-15 08:00"));
}
// A daily session stops at a checkpoint after three questions. One extra question is offered only
// when the third answer was right and unassisted: the rows are right, right with a hint, and
// wrong.
TEST_F(SessionScreenTest, DailyCheckpointOffersTheChallengeOnceAfterARightThirdAnswer) {
    struct Case {
        const char* third;
        bool assisted;
        bool challenge;
    };
    const Case cases[] = {{"a", false, true}, {"a", true, false}, {"c", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.third) + (c.assisted ? " assisted" : ""));
        // Progress from the round before would change which questions come up, so each round
        // starts without a file.
        QFile::remove(state_file());
        // The request for a daily session lies on the application object and names both the
        // learner and the skill. It has to be there before open(), which is when the screen
        // decides on daily_mode().
        Node::set_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY,
                       QVariantMap{{"owner", AdaptiveChainStore::context(nullptr)}, {"skill", QString::fromLatin1(SKILL)}});
        AdaptiveSessionScreen* screen = open();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->daily_mode());
        for (int i = 0; i < 3; ++i) {
            screen->_show_next();
            // The first two answers are the same in all rows; only the third varies. The hint must
            // come before the answer to make it assisted.
            if (i == 2 && c.assisted) screen->_hint();
            screen->_answer(i == 2 ? c.third : "a");
            frames(1);
        }
        // The fourth request for a question leads to the checkpoint page instead.
        screen->_show_next();
        frames(1);
        ASSERT_TRUE(named(screen, "CheckpointTitle"));
        EXPECT_EQ(named(screen, "ChallengeButton") != nullptr, c.challenge);
        if (!c.challenge) continue;
        press(screen, "ChallengeButton");
        // Accepting raises the limit from three to four, so the next request after this answer
        // reaches the checkpoint again. There the offer must be gone, or the session could be
        // extended without end.
        EXPECT_EQ(screen->daily_limit(), 4);
        ASSERT_TRUE(named(screen, "Answer_a"));
        screen->_answer("a");
        screen->_show_next();
        frames(1);
        ASSERT_TRUE(named(screen, "CheckpointTitle"));
        EXPECT_FALSE(named(screen, "ChallengeButton"));
        const json data = TevDailyPractice::load_data(nullptr);
        ASSERT_EQ(data["ok"], true);
        // The checkpoint was reached twice, but it is one session. The extra question must not add
        // a second entry.
        EXPECT_EQ(data["data"]["sessions"].size(), 1u);
    }
}

// Both screens put the shortcut to the self-assessment second on the page, and the start button
// inside the prompt begins the screen's own session. The skill takes its chapter M1 from the
// catalog; the chain screen belongs to M3.
TEST_F(SessionScreenTest, TheSelfAssessmentShortcutGoesSecondAndItsStartRunsTheSessionsOwnQuestions) {
    put(AdaptiveChainScreen::BANK_PATH, json{{"questions", chain_bank()}}.dump());
    struct Case {
        QString path;
        const char* chapter;
    };
    for (const Case& c : {Case{AdaptiveSkillScreen::PATH, "M1"}, Case{AdaptiveChainScreen::PATH, "M3"}}) {
        SCOPED_TRACE(c.path.toStdString());
        AdaptiveSessionScreen* screen = open(c.path);
        ASSERT_TRUE(screen);
        auto* column = qobject_cast<QBoxLayout*>(screen->content()->layout());
        // More than one item is required before index 1 is read, and && keeps a null layout from
        // being used.
        ASSERT_TRUE(column && column->count() > 1);
        ASSERT_TRUE(column->itemAt(1)->widget());
        EXPECT_EQ(column->itemAt(1)->widget()->objectName(), ChapterConfidence::SHORTCUT);
        press_in_prompt(screen, "StartChapterCheck");
        frames(1);
        EXPECT_TRUE(named(screen, "PhaseHeading"));
        EXPECT_TRUE(named(screen, "Answer_a"));
        // The prompt has closed itself, so the question below it can be reached.
        EXPECT_FALSE(prompt(screen));
        // The decision is stored under year and chapter, not under the skill. "test" records that
        // the learner went for the check and not for the guidance.
        const json row = ChapterConfidenceStore::load_rating(screen, "3AS", c.chapter);
        ASSERT_EQ(row["ok"], true);
        EXPECT_EQ(row["data"].value("decision", ""), "test");
    }
}

TEST_F(SessionScreenTest, TheChainGuidanceShowsItsStepsAndStartsWithoutABeginnerStart) {
    put(AdaptiveChainScreen::BANK_PATH, json{{"questions", chain_bank()}}.dump());
    AdaptiveSessionScreen* screen = open(AdaptiveChainScreen::PATH);
    ASSERT_TRUE(screen);
    press_in_prompt(screen, "ConfidenceChoice0");
    bool steps = false;
    // The step labels are looked up by their text among the prompt's labels, so the check does not
    // depend on their order.
    for (QLabel* label : prompt(screen)->findChildren<QLabel*>())
        steps |= label->text() == QStringLiteral("١. حدّد الدالة الداخلية u، ثم اشتقها.");
    EXPECT_TRUE(steps);
    // The written module: while its screen cannot open, the hand-off is put back and said so.
    ASSERT_TRUE(GuidedStepsCatalog::eligible(screen, "chain_3as"));
    // A marker for whatever was selected before. GuidedStepsScreen is not registered in this
    // fixture, so opening it fails, and the static hand-off values must be put back: the marker
    // returns and the skip flag stays off. The prompt stays open with a message.
    GuidedStepsScreen::selected_module = QStringLiteral("earlier");
    press_in_prompt(screen, "GuidanceWritten");
    EXPECT_EQ(GuidedStepsScreen::selected_module, QStringLiteral("earlier"));
    EXPECT_FALSE(GuidedStepsScreen::skip_confidence_once);
    EXPECT_EQ(prompt(screen)->status_line()->text(), QStringLiteral("تعذر فتح التدريب. يمكنك متابعة المهارة الحالية."));
    // The value is static and would outlive this test, so it is cleared by hand.
    GuidedStepsScreen::selected_module.clear();
    press_in_prompt(screen, "GuidancePractice");
    EXPECT_TRUE(named(screen, "Answer_a"));
    // The guidance started the session, but the beginner level stays empty on the chain screen.
    // The 2AS test below is the opposite case.
    EXPECT_EQ(screen->model_settings()->property("beginner_level").toString(), QString());
}

// A 2AS skill with worked beginner steps: the guidance shows them, its start asks the engine for a
// concrete beginning, wrong answers never lead to a foundation and assisted ones show "unknown".
TEST_F(SessionScreenTest, A2ASBeginnerSkillStartsConcreteAndStaysOnItself) {
    const char BEGINNER[] = "p_2as_as2_seq_seq_arithmetic";
    // A local object registered as a service; it has to be removed from the registry before the
    // test ends and the object goes with it.
    Beginner2ASService beginner;
    Services::add(QStringLiteral("Beginner2AS"), &beginner);
    learner.selected_year = QStringLiteral("2AS");
    // The beginner skill names the ordinary test skill as the route for missing_inner. The route
    // is there to be ignored: the definition the screen works with has it emptied, so a wrong
    // answer cannot lead away from the skill.
    json catalog = {{"entries",
                     {{{"id", BEGINNER},
                       {"title", "متتالية حسابية"},
                       {"scope", "الحدود الأولى"},
                       {"level", "2AS"},
                       {"streams", {learner.stream.toStdString()}},
                       {"module", "M1"},
                       {"rule", "$u_{n+1}=u_n+r$"},
                       {"misconceptions", {{"missing_inner", "نسيان الأساس"}, {"unknown", "سبب غير معروف بعد"}}},
                       {"foundation_routes", {{"missing_inner", SKILL}}},
                       {"bank_file", "banks/b.json"}},
                      {{"id", SKILL},
                       {"title", "أساس"},
                       {"level", "2AS"},
                       {"streams", {learner.stream.toStdString()}},
                       {"module", "M1"},
                       {"mode", "foundation"},
                       {"bank_file", "banks/sk.json"}}}},
                   {"modules", json::object()}};
    put("curriculum/adaptive_v2/catalog.json", catalog.dump());
    // Both diagnostic questions have rank 1 and differ in family and intent, so the preference for
    // the application question is visible. The rest are method questions, which the loop below
    // needs.
    json rows = AdaptiveBank::bank({{"d1", "diagnostic", BEGINNER, "f1", "method", 1, 1},
                                    {"d2", "diagnostic", BEGINNER, "f2", "application", 1, 2},
                                    {"c1", "confirm", BEGINNER, "f1", "method", 2, 3},
                                    {"c2", "confirm", BEGINNER, "f2", "method", 2, 4},
                                    {"s1", "support", BEGINNER, "g1", "method", 1, 5},
                                    {"s2", "support", BEGINNER, "g2", "method", 1, 6},
                                    {"s3", "support", BEGINNER, "g3", "method", 1, 7}});
    put("banks/b.json", json{{"questions", rows}}.dump());
    AdaptiveSessionScreen* screen = open(AdaptiveSkillScreen::PATH, BEGINNER);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(named(screen, "IntroTitle"));
    EXPECT_TRUE(qobject_cast<AdaptiveSkillScreen*>(screen)->definition()["foundation_routes"].empty());

    press_in_prompt(screen, "ConfidenceChoice0");
    bool worked = false;
    for (QLabel* label : prompt(screen)->findChildren<QLabel*>())
        worked |= label->text() == QStringLiteral("١. مثال محلول خطوة بخطوة:");
    EXPECT_TRUE(worked);
    // One formula could be the rule by itself; more than one means that the worked example is
    // typeset as well.
    EXPECT_GT(prompt(screen)->findChildren<MathTeXLabel*>().size(), 1);
    press_in_prompt(screen, "GuidancePractice");
    // Set by the guidance start and read by the session's model. It is what makes d2 come before
    // d1.
    EXPECT_EQ(screen->model_settings()->property("beginner_level").toString(), QStringLiteral("2AS"));
    ASSERT_TRUE(named(screen, "Answer_a"));
    EXPECT_EQ(screen->question()["id"], "d2");  // the application question comes first

    // Assisted and wrong: the label of "unknown"; the engine keeps the option's own cause.
    screen->_hint();
    // The hint makes the wrong answer assisted, and an assisted mistake says little about its
    // reason. The page shows the label of "unknown", while the event keeps missing_inner, the
    // cause tied to option b.
    screen->_answer("b");
    frames(1);
    EXPECT_EQ(named<QLabel>(screen, "CauseLine")->text(), QStringLiteral("السبب المحتمل: سبب غير معروف بعد"));
    EXPECT_EQ(screen->model()->session_events().back()["cause"], "missing_inner");
    EXPECT_FALSE(named(screen, "FoundationCoach"));

    // Wrong answers to method questions show the worked example and stay on the skill itself.
    for (int i = 0; i < 4 && !screen->model()->ended(); ++i) {
        // At most four rounds, fewer if the session ends or runs out of questions, because the
        // small bank does not promise four.
        screen->_show_next();
        if (screen->question().empty()) break;
        EXPECT_EQ(screen->question()["skill_id"], BEGINNER);
        screen->_hint();
        // Builds the expected text the way the screen does: the prefix, the skill's own beginner
        // hint, and fractions set upright. The hint belongs to the skill and replaces the one in
        // the question row.
        QString hint = QStringLiteral("تلميح: ") + Beginner2AS::hint(BEGINNER);
        hint.replace("\\frac", "\\dfrac").replace("\\ddfrac", "\\dfrac");
        EXPECT_EQ(named<MathTeXLabel>(screen, "HintContent")->_source, hint);
        screen->_answer("c");
        frames(1);
        EXPECT_TRUE(named(screen, "WorkedExample"));
        EXPECT_FALSE(named(screen, "FoundationCoach"));
    }
    // The service lives on this test's stack, so the registry must let go of it here.
    Services::remove(QStringLiteral("Beginner2AS"));
}

TEST_F(SessionScreenTest, ADailyThirdAnswerThatEndsTheSessionOffersNoChallenge) {
    // A delayed check: three right independent answers pass it and end the session.
    json rows = AdaptiveBank::bank({{"t1", "delayed", SKILL, "f1", "application", 2, 1},
                                    {"t2", "delayed", SKILL, "f2", "application", 2, 2},
                                    {"t3", "delayed", SKILL, "f3", "application", 2, 3},
                                    {"t4", "delayed", SKILL, "f4", "application", 2, 4},
                                    {"t5", "delayed", SKILL, "f5", "application", 2, 5}});
    put("banks/sk.json", json{{"questions", rows}}.dump());
    // A review that was due long ago makes the session a delayed check. The history is empty, so
    // none of the five questions counts as used.
    const json state = {{"schema_version", 1}, {"skill_id", SKILL},          {"status", "improving"},
                        {"history", json::array()}, {"review_due", 1000}};
    ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, SKILL, AdaptiveSkillLibrary::key(nullptr, SKILL), state));
    Node::set_meta(QCoreApplication::instance(), TevDailyPractice::REQUEST_KEY,
                   QVariantMap{{"owner", AdaptiveChainStore::context(nullptr)}, {"skill", QString::fromLatin1(SKILL)}});
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->daily_mode());
    // No hints and no mistakes: in the ordinary daily test this would earn the challenge.
    for (int i = 0; i < 3; ++i) {
        screen->_show_next();
        screen->_answer("a");
        frames(1);
    }
    // The session ended by passing the check, not for want of questions; t4 and t5 are still
    // unused. The checkpoint must therefore go by the model's end and offer a summary, not a
    // question that could no longer be asked.
    ASSERT_TRUE(screen->model()->ended());
    screen->_show_next();
    frames(1);
    ASSERT_TRUE(named(screen, "CheckpointTitle"));
    EXPECT_FALSE(named(screen, "ChallengeButton"));
    EXPECT_TRUE(named(screen, "CheckpointSummary"));
}

// Takes the four kinds of page through the same layout checks at two phone sizes. The size is set
// before the screen opens, so the pages are laid out for it from the start.
TEST_F(SessionScreenTest, PagesHoldTheirLayoutOnSmallAndLargePhones) {
    for (const QSize size : {QSize(360, 640), QSize(412, 915)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        stage->resize(size);
        AdaptiveSessionScreen* screen = open();
        ASSERT_TRUE(screen);
        // The frames let pending layout work finish before anything is measured. The first call
        // also removes the self-assessment prompt, as overlaps() does.
        const auto check = [&](const char* page) {
            SCOPED_TRACE(page);
            frames(2);
            EXPECT_EQ(overlaps(screen), QStringList());
            EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(screen), QStringList());
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList());
        };
        check("intro");
        press(screen, "StartButton");
        ASSERT_TRUE(named(screen, "SkillDiagram"));
        ASSERT_TRUE(named(screen, "Answer_c"));  // the long formula option
        check("question");
        // A wrong answer is chosen because its feedback is the fuller page: it also shows the
        // correct option.
        press(screen, "Answer_b");
        ASSERT_TRUE(named(screen, "CorrectOption"));
        check("feedback");
        screen->_summary();
        ASSERT_TRUE(named(screen, "SummaryTitle"));
        check("summary");
    }
}

// The answer buttons are outlined cards; the focused one wears a ring in the accent colour.
TEST_F(SessionScreenTest, TheFocusedAnswerWearsTheAccentRing) {
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    // The prompt is deleted first so that it cannot cover the page or hold the focus.
    for (QObject* prompt : screen->findChildren<ChapterConfidence*>()) delete prompt;
    press(screen, "StartButton");
    auto* answer = named<KitButton>(screen, "Answer_a");
    ASSERT_TRUE(answer);
    // Draws the button with its children on white and counts the pixels close to the accent
    // colour. Without the window background the area around the card stays white. Close means that
    // the three channel differences add up to less than 40, so softened edges still count.
    const auto accent_pixels = [answer] {
        QImage image(answer->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        answer->render(&image, {}, {}, QWidget::DrawChildren);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y), a = SkillDiagram::ACCENT;
                n += std::abs(c.red() - a.red()) + std::abs(c.green() - a.green()) + std::abs(c.blue() - a.blue()) < 40;
            }
        return n;
    };
    stage->activateWindow();
    // Focus goes to another answer first. This gives a count for Answer_a without focus, which
    // includes any accent colour it has anyway.
    named<KitButton>(screen, "Answer_b")->setFocus();
    frames(1);
    const int unfocused = accent_pixels();
    answer->setFocus();
    frames(1);
    ASSERT_TRUE(answer->hasFocus());
    // The difference between the two counts is the ring alone. It must exceed the perimeter in
    // pixels: a card of 300 by 52 needs more than 2 * (300 + 52) = 704, which a coloured corner or
    // an underline would not reach.
    const int focused = accent_pixels();
    // A ring of at least 2 px all round the card.
    EXPECT_GT(focused - unfocused, 2 * (answer->width() + answer->height()));
}

TEST_F(SessionScreenTest, ASessionEndedBeforeAnyAnswerSummarisesZeroWithItsStopAdvice) {
    // No diagnostic question: the first request ends the session.
    put("banks/sk.json", json{{"questions", AdaptiveBank::bank({{"p1", "practice", SKILL}})}}.dump());
    // The bank has one practice question, so it passes the start checks, and the shortage is found
    // only when a diagnostic question is asked for.
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    press(screen, "StartButton");
    ASSERT_TRUE(screen->model()->ended());
    ASSERT_TRUE(named(screen, "SummaryTitle"));
    EXPECT_EQ(named<QLabel>(screen, "SummaryCounts")->text(),
              QStringLiteral("أجبت عن 0 سؤالًا؛ منها 0 إجابات تحقق صحيحة دون مساعدة مباشرة. هذه عينة قصيرة، وليست نسبة إتقان شاملة."));
    EXPECT_FALSE(screen->model()->recommendation().isEmpty());
    // The summary shows the model's own advice word for word. It is checked for not being empty
    // first, since two empty texts would be equal as well.
    EXPECT_EQ(named<QLabel>(screen, "Recommendation")->text(), screen->model()->recommendation());
    EXPECT_FALSE(named(screen, "NextActionTop"));
}

TEST_F(SessionScreenTest, TheSummaryShowsTheNextStepCardOnlyAfterGoodSavesAndOpensThePathScreen) {
    // The summary gets its card through the screen registry, so without this line there would be
    // no card to find even after a good save.
    ScreenRegistry::instance().add(QStringLiteral("ui/AdaptiveStudyCard"), [] { return new AdaptiveStudyCard; });
    // A plain screen with a name takes the place of the path screen, because the test cares only
    // that the button leads there.
    ScreenRegistry::instance().add(QStringLiteral("ui/ProgressionPathScreen"), [] {
        auto* path = new Screen;
        path->setObjectName(QStringLiteral("PathScreen"));
        return path;
    });
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    screen->_summary();
    ASSERT_TRUE(LearningJourneyStore::available(screen));
    EXPECT_TRUE(screen->findChild<AdaptiveStudyCard*>());
    press(screen, "PathButton");
    // More frames than after an ordinary press, because the button changes the whole screen.
    frames(30);
    ASSERT_TRUE(stage->current_screen());
    EXPECT_EQ(stage->current_screen()->objectName(), QStringLiteral("PathScreen"));

    screen = open();
    ASSERT_TRUE(screen);
    // The same summary with saving refused: a next step built on results that were not stored
    // would mislead, so a notice takes the card's place.
    block_saves();
    screen->_summary();
    EXPECT_TRUE(named(screen, "SummarySaveFailed"));
    EXPECT_FALSE(screen->findChild<AdaptiveStudyCard*>());
    unblock_saves();
}
}  // namespace

TEST_F(SessionScreenTest, TheGuidanceOffersTheRelatedLessonsOfThePathResources) {
    // The module is cut out of the file name: substr(4, 2) of "3AS_M1_A" is "M1". Two lessons
    // share the skill's module and one belongs to M2, so the filter has something to leave out.
    for (const char* file : {"3AS_M1_A", "3AS_M1_B", "3AS_M2_C"})
        put(QStringLiteral("lessons/%1.json").arg(file),
            json{{"title", std::string("درس ") + file}, {"level", "3AS"}, {"module", std::string(file).substr(4, 2)},
                 {"streams", {"mathematics"}}}
                .dump());
    // The lesson index is cached on the application object. It is dropped here so that the three
    // new files are read, and again at the end so that later tests do not see them.
    Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
    LessonManager lessons;
    PathResourcesService resources;
    Services::add(QStringLiteral("Lessons"), &lessons);
    Services::add(QStringLiteral("PathLearningResources"), &resources);
    ScreenRegistry::instance().add(QStringLiteral("ui/LessonGate"), [] { return new Screen; });
    AdaptiveSessionScreen* screen = open();
    ASSERT_TRUE(screen);
    press_in_prompt(screen, "ConfidenceChoice0");
    // Texts are collected in page order and compared as a list, so this checks the order and the
    // absence of the M2 lesson as well as the two titles.
    QStringList offered;
    for (QAbstractButton* b : prompt(screen)->findChildren<QAbstractButton*>(QStringLiteral("GuidanceRelatedLesson")))
        offered << b->text();
    EXPECT_EQ(offered, (QStringList{"درس مرتبط: درس 3AS_M1_A", "درس مرتبط: درس 3AS_M1_B"}));
    // Both services are local objects, so they leave the registry before they are destroyed at the
    // end of the test.
    Services::remove(QStringLiteral("PathLearningResources"));
    Services::remove(QStringLiteral("Lessons"));
    Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
}

#include "session_screen_test.moc"
