/*
 * Drives the chapter prompt by pressing its buttons and checks the page shown, the screen reached
 * and the answer left on disk. Small host classes carry the names that decide where the shortcut
 * goes and which guidance appears; open_host() navigates to one, ask() or open_plan() puts a
 * prompt over it, and the static helpers read that prompt by object name. A stored answer outlives
 * its prompt and makes ask() return null, so a test that needs the question afresh removes the
 * file or takes another chapter. Check requests and lesson openings gather in static state, which
 * SetUp() resets.
 */
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ChapterConfidence.h"
#include "lessons/ChapterConfidenceStore.h"
#include "quiz/ChapterCheckRequest.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QtTest/QTest>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {
// The hosts, with the class names and members the prompt recognises them by. In this file's own
// namespace, so they never meet the real screens of the same names.
QWidget* list_with_heading(QWidget* parent, const char* name, bool heading = true) {
    // The parent must already have a layout, which HostScreen's constructor sees to. With a
    // heading the list starts with one item, so a shortcut placed under it lands at index 1;
    // without one it lands at 0.
    auto* list = new QWidget(parent);
    list->setObjectName(name);
    auto* column = new QVBoxLayout(list);
    if (heading) column->addWidget(new QLabel(QStringLiteral("عنوان القائمة")));
    parent->layout()->addWidget(list);
    return list;
}

// The base constructor runs first, so the layout is in place before a derived host adds its list
// to it.
class HostScreen : public Screen {
public:
    HostScreen() {
        new QVBoxLayout(this);
        field = new QLineEdit(this);
        layout()->addWidget(field);
    }
    // Gives the host a widget that can hold the focus before a prompt opens and take it back
    // afterwards.
    QLineEdit* field;
};

// Its list is a child with the object name "_content". With no lesson overlay registered it gets
// the general guidance.
class ExerciseSeriesScreen : public HostScreen {
    Q_OBJECT
public:
    ExerciseSeriesScreen() { list_with_heading(this, "_content"); }
};

// Its list is offered through the _body_root property and has no heading, so the shortcut becomes
// its first item.
class RoundQuizGame : public HostScreen {
    Q_OBJECT
    Q_PROPERTY(QWidget* _body_root MEMBER body)
public:
    RoundQuizGame() { body = list_with_heading(this, "quiz_body", false); }
    QWidget* body;
};

// The empty method is invokable so that it can be found by name through the meta-object, which is
// one of the traits that tell this host from the others.
class GuidedStepsScreen : public HostScreen {
    Q_OBJECT
public:
    GuidedStepsScreen() { list_with_heading(this, "box"); }
    Q_INVOKABLE void _render_step() {}
};

// The _guided property is null until the presenter has been opened, which is how an open presenter
// can be told from a closed one.
class LessonScreen : public HostScreen {
    Q_OBJECT
    Q_PROPERTY(QWidget* _guided MEMBER guided)
public:
    LessonScreen() { list_with_heading(this, "_content"); }
    // Builds a presenter whose bar holds one label, so a shortcut at the end of the bar has index
    // 1. A second call would add another entry to clicks, which lets a test notice a needless
    // reopening.
    Q_INVOKABLE void _open_guided(bool click) {
        clicks.push_back(click);
        guided = new QWidget(this);
        auto* top = new QWidget(guided);
        top->setObjectName("GuidedLessonTop");
        (new QHBoxLayout(top))->addWidget(new QLabel(QStringLiteral("الشرح")));
    }
    QWidget* guided = nullptr;
    // One entry for each opening, holding the argument it was given.
    std::vector<bool> clicks;
};

// Has no list the prompt knows, so it shows what happens on an unfamiliar screen: general guidance
// and no shortcut.
class PlainScreen : public HostScreen {
    Q_OBJECT
};

// The lesson overlay: remembers how it was opened.
class LessonGate : public QWidget {
    Q_OBJECT
public:
    // Invokable, so it can be called by name without knowing the class. The arguments are recorded
    // and nothing is shown.
    Q_INVOKABLE void open(const QString& file, const QString& target, bool skip_confidence) {
        opened.push_back({file, target, skip_confidence});
    }
    struct Opening {
        QString file, target;
        bool skip;
    };
    // Static because the gates are made by the registry's factory and the test holds no pointer to
    // them. It outlives a test, so it has to be cleared between rounds.
    static inline std::vector<Opening> opened;
};

const QString TITLE = QStringLiteral("الاشتقاقية ودراسة تغيرات دالة");
// Expected both when the chapter has no valid questions and when the questions exist but the check
// screen is not registered.
const char* const NO_CHECK =
    "لا يتوفر اختبار موثوق مرتبط بهذا الفصل في بنك مستواك الحالي. يمكنك بدء أسئلة المهارة نفسها؛ بعدها تظهر توصية من نتيجتك، لا من رأيك الذاتي.";
// Expected when a choice cannot be saved; the prompt then stays on its first page.
const char* const RATING_FAILED =
    "تعذر حفظ التقييم الذاتي بأمان. يمكنك المتابعة دون تقييم؛ تقدمك الدراسي لم يتغير.";
// Expected when a skip cannot be saved; the prompt then stays open.
const char* const DECISION_FAILED = "تعذر حفظ الاختيار بأمان. لم يتغير تقدمك؛ حاول مجددًا.";
// Expected for ratings 2 and 3 on the series and lesson hosts, where the learner starts with
// questions rather than the explanation.
const char* const STEPS_PRACTICE =
    "ابدأ بأسئلة هذا الموضوع، وراجع التصحيح أو التلميح عند الحاجة. إجاباتك تساعد على تحديد الخطوة التالية؛ رأيك وحده لا يثبت الإتقان.";
// Expected for ratings 0 and 1 on hosts that have no steps of their own.
const char* const STEPS_GENERAL =
    "١. ابدأ بشرح هذا الفصل ومثال محلول إن توفرا.\n٢. جرّب خطوة واحدة في كل مرة.\n٣. اختبر فهمك بأسئلة الفصل.";
const char* const STEPS_GUIDED =
    "١. اقرأ المعطيات والمطلوب.\n٢. أجب عن الخطوة الحالية؛ افتح التلميح إذا احتجت.\n٣. اضغط «تحقق من هذه الخطوة» لتعرف النتيجة وتتابع.";
const char* const STEPS_LESSON =
    "١. شاهد الشرح الموجّه خطوة بخطوة.\n٢. أوقفه عند المثال وجرّب الخطوة بنفسك.\n٣. تابع الدرس ثم تدرب للتحقق من فهمك.";
// Goes with the general page while no lesson overlay is registered.
const char* const NO_LESSON =
    "لا يتوفر هنا شرح موجّه مرتبط بهذا الفصل بشكل مؤكد. يمكنك متابعة أسئلة الفصل أو اختيار درس مناسب من قائمة الدروس.";

json option(const char* text, bool correct = false) { return {{"text", text}, {"is_correct", correct}}; }

// The number goes into both the id and the question, so cards made in a loop differ from each
// other. Level, module and streams have to match the learner and chapter for a card to count as a
// question for the check.
json card(int i, const char* level = "3AS", const char* module = "M3") {
    const std::string n = std::to_string(i);
    return {{"id", "c" + n}, {"level", level}, {"module", module}, {"module_title", "الاشتقاقية"},
            {"streams", {"mathematics", "technical_math", "experimental_sciences"}},
            {"question", "احسب المشتقة رقم " + n}, {"validation", "mcq"},
            {"options", {option("$1$", true), option("$2$"), option("$3$"), option("$4$")}}};
}

// Right answers are derived so that the totals agree: 4 wrong of 6 leaves 2 correct. wrong must
// stay between 0 and 6, and basic_wrong is the part of it that concerns basics.
json advice_row(const char* topic, int wrong, int basic_wrong, int fresh, int fresh_correct, qint64 at) {
    const int correct = 6 - wrong;
    return {{"module", "M3"},   {"topic", topic},        {"total", 6},          {"independent", 6},
            {"correct", correct}, {"wrong", wrong},      {"basic_wrong", basic_wrong}, {"fresh", fresh},
            {"fresh_correct", fresh_correct}, {"assisted", 0}, {"skipped", 0}, {"limited", 0}, {"updated_at", at}};
}

// The helpers are mostly static and look up the current learner afresh on each call, so after a
// change of account they speak about the new learner.
class ChapterConfidenceTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Decks and lessons are then read from the test's own data folder, where deck() and the
        // lesson test write them.
        Paths::set_packaged_override(data_path("pkg"));
        learner("3AS");
        ChapterCheckRequest::pending = {};
        LessonGate::opened.clear();
        stage->show();
        // Qt reports a focus widget only for the active window, and several tests below read it.
        QApplication::setActiveWindow(stage);
    }
    // The pending request is static, so one left by a test would still be there for the next test
    // in the same process.
    void TearDown() override {
        ChapterCheckRequest::pending = {};
        StageFixture::TearDown();
    }
    static void learner(const char* year, const char* stream = "mathematics") {
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", year, stream);
    }
    template <class Host>
    Host* open_host() {
        // The path comes from the class name, as in test/LessonScreen. A host therefore needs its
        // own Q_OBJECT, or it would be registered under the name of its base class.
        const QString path = QStringLiteral("test/") + QString::fromLatin1(Host::staticMetaObject.className());
        ScreenRegistry::instance().add(path, [] { return new Host; });
        // EXPECT rather than ASSERT, because this function returns a value.
        EXPECT_EQ(navigation()->change_scene(path), NavStatus::Success);
        frames(2);
        // Null when the current screen is of another type, for example after a failed navigation.
        return qobject_cast<Host*>(stage->current_screen());
    }
    static BackButtonManager* navigation() { return Services::get<BackButtonManager>("BackButton"); }
    static QString key() { return ChapterConfidenceStore::owner_key(nullptr); }
    // The level must be passed along for a learner of another year, since the default is 3AS.
    static json stored(const QString& chapter = "M3", const QString& level = "3AS") {
        return ChapterConfidenceStore::load_rating(nullptr, level, chapter);
    }
    // Follows the current learner: after an account change this is the new learner's path, so a
    // test that wants the old one must keep the old key.
    static QString row_path(const QString& chapter = "M3") { return ChapterConfidenceStore::path_for(key(), "3AS", chapter); }
    // Replaces the whole deck file, so a second call does not add to the first one's cards.
    void deck(const json& cards) {
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/flashcards/ported/ALL.json"), JsonFile::dump_compact(cards)));
    }
    // Four questions for M3 are enough for the level check to open. Chapters such as M5 have none.
    void four_cards() {
        json cards = json::array();
        for (int i = 0; i < 4; ++i) cards.push_back(card(i));
        deck(cards);
    }
    // A closing prompt stays a child of its host until it is deleted, so it is passed over; a test
    // can then ask right after a press whether the prompt is still open.
    static ChapterConfidence* prompt_of(QWidget* host) {
        for (auto* p : host->findChildren<ChapterConfidence*>(Qt::FindDirectChildrenOnly))
            if (!p->closing()) return p;
        return nullptr;
    }
    // Accepts a null prompt, so a prompt that did not open shows up in press() as a missing button
    // instead of a crash.
    static QAbstractButton* button(QWidget* prompt, const char* name) {
        return prompt ? prompt->findChild<QAbstractButton*>(name) : nullptr;
    }
    static void press(QWidget* prompt, const char* name) {
        QAbstractButton* b = button(prompt, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The names of the page's buttons and the texts of its labels, in page order.
    static QStringList buttons(ChapterConfidence* prompt) {
        QStringList out;
        // isHidden() reports an explicit hide only, so a page can be read right after it is built,
        // before a frame has shown it.
        for (auto* b : prompt->scroll_view()->widget()->findChildren<QAbstractButton*>())
            if (!b->isHidden() && !b->objectName().isEmpty()) out << b->objectName();
        return out;
    }
    static QStringList texts(ChapterConfidence* prompt) {
        QStringList out;
        // Names that begin with qt_ belong to Qt's own internal children and are not page text.
        for (auto* l : prompt->scroll_view()->widget()->findChildren<QLabel*>())
            if (!l->isHidden() && !l->objectName().startsWith("qt_")) out << l->text();
        return out;
    }
    // Empty stands for no message, whether the line is absent, hidden or blank.
    static QString status(ChapterConfidence* prompt) {
        QLabel* line = prompt->status_line();
        return line && line->isVisible() ? line->text() : QString();
    }
    // Direct children only, so a shortcut in some nested container does not count as this one's.
    static QAbstractButton* shortcut(QWidget* container) {
        return container->findChild<QAbstractButton*>(ChapterConfidence::SHORTCUT, Qt::FindDirectChildrenOnly);
    }
    // Gives -1 for a widget that is not in the container's layout.
    static int place_in(QWidget* container, QWidget* item) { return container->layout()->indexOf(item); }
};

TEST_F(ChapterConfidenceTest, ALearnerWhoAnsweredGetsOnlyTheShortcut) {
    auto* host = open_host<ExerciseSeriesScreen>();
    QWidget* list = host->findChild<QWidget*>("_content");
    const struct Case {
        const char* name;
        std::function<bool()> answer;
    } cases[] = {
        {"rating 0", [] { return ChapterConfidenceStore::save(nullptr, key(), "3AS", "M3", 0); }},
        {"rating 3", [] { return ChapterConfidenceStore::save(nullptr, key(), "3AS", "M3", 3); }},
        {"skip", [] { return ChapterConfidenceStore::save_decision(nullptr, key(), "3AS", "M3", "skip"); }},
        {"practice", [] { return ChapterConfidenceStore::save_decision(nullptr, key(), "3AS", "M3", "practice"); }},
        {"test", [] { return ChapterConfidenceStore::save_decision(nullptr, key(), "3AS", "M3", "test"); }},
    };
    // Nothing is removed between the rounds: each answer replaces the one before, and each ask()
    // has to put its shortcut in place of the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.answer());
        // Null is the normal result for an answered chapter. The call still has an effect, because
        // it installs the shortcut checked below.
        EXPECT_EQ(ChapterConfidence::ask(host, "3AS", "M3", TITLE), nullptr);
        frames(1);
        EXPECT_EQ(prompt_of(host), nullptr);
        QAbstractButton* plan = shortcut(list);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(place_in(list, plan), 1);  // just under the list's heading
        EXPECT_EQ(plan->text(), "خطتي لهذا الموضوع");
        EXPECT_EQ(plan->toolTip(), "عرض اقتراح الدراسة أو تغيير التقييم");
        EXPECT_EQ(list->findChildren<QAbstractButton*>(ChapterConfidence::SHORTCUT).size(), 1);  // replaced, not added
    }
}

TEST_F(ChapterConfidenceTest, TheShortcutGoesIntoEachHostsOwnList) {
    auto* quiz = open_host<RoundQuizGame>();
    // Called directly, without a stored answer: placing the shortcut does not depend on one.
    ChapterConfidence::install_shortcut(quiz, "3AS", "M3", TITLE);
    ASSERT_NE(shortcut(quiz->body), nullptr);
    EXPECT_EQ(place_in(quiz->body, shortcut(quiz->body)), 0);  // the only child comes first

    auto* guided = open_host<GuidedStepsScreen>();
    ChapterConfidence::install_shortcut(guided, "3AS", "M3", TITLE);
    EXPECT_EQ(place_in(guided->findChild<QWidget*>("box"), shortcut(guided->findChild<QWidget*>("box"))), 1);

    auto* lesson = open_host<LessonScreen>();
    QWidget* reading = lesson->findChild<QWidget*>("_content");
    ChapterConfidence::install_shortcut(lesson, "3AS", "M3", TITLE);
    EXPECT_NE(shortcut(reading), nullptr);
    // With the presenter open it sits last in the presenter's bar, short.
    lesson->_open_guided(true);
    ChapterConfidence::install_shortcut(lesson, "3AS", "M3", TITLE);
    QWidget* bar = lesson->guided->findChild<QWidget*>("GuidedLessonTop");
    QAbstractButton* in_bar = shortcut(bar);
    ASSERT_NE(in_bar, nullptr);
    // The bar held one label, so with the shortcut its count is 2 and the last index is 1.
    EXPECT_EQ(place_in(bar, in_bar), bar->layout()->count() - 1);
    EXPECT_EQ(in_bar->text(), "خطتي");
    EXPECT_EQ(in_bar->minimumWidth(), 70);

    auto* plain = open_host<PlainScreen>();
    ChapterConfidence::install_shortcut(plain, "3AS", "M3", TITLE);
    // Searched through the whole screen, to show that the shortcut was not put somewhere else
    // instead.
    EXPECT_EQ(plain->findChild<QAbstractButton*>(ChapterConfidence::SHORTCUT), nullptr);
}

TEST_F(ChapterConfidenceTest, TheBackKeyOnTheFirstPageRecordsASkipAndTheQuestionDoesNotReturn) {
    auto* host = open_host<ExerciseSeriesScreen>();
    // Set before the prompt opens, so that the check after closing can tell a restored focus from
    // one that never moved.
    host->field->setFocus();
    ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    ASSERT_NE(prompt, nullptr);
    // Turns null when the prompt is really deleted, which is stricter than its being marked as
    // closing.
    QPointer<ChapterConfidence> alive(prompt);
    frames(1);
    EXPECT_EQ(prompt->objectName(), ChapterConfidence::NAME);
    EXPECT_EQ(Layer::height_of(button(prompt, "StartChapterCheck")), ChapterConfidence::LAYER);
    EXPECT_EQ(buttons(prompt), QStringList({"StartChapterCheck", "ConfidenceChoice0", "ConfidenceChoice1",
                                            "ConfidenceChoice2", "ConfidenceChoice3", "SkipConfidence"}));
    EXPECT_EQ(texts(prompt).mid(0, 2), QStringList({"كيف تقيّم مستواك في هذا الفصل؟", TITLE}));
    EXPECT_EQ(button(prompt, "StartChapterCheck")->text(), "اختبر مستواي واقترح لي ما أدرسه");
    // Opening moves the focus from the host's field to the first button, so the keyboard acts on
    // the prompt.
    EXPECT_EQ(QApplication::focusWidget(), button(prompt, "StartChapterCheck"));

    navigation()->go_back();
    // Deletion may wait for the event loop, so the pointer is checked after frames have run.
    frames(2);
    EXPECT_EQ(alive, nullptr);
    EXPECT_EQ(stage->current_screen(), host);  // only the prompt closed
    EXPECT_EQ(QApplication::focusWidget(), host->field);
    EXPECT_EQ(stored()["data"]["decision"], "skip");
    EXPECT_EQ(ChapterConfidence::ask(host, "3AS", "M3", TITLE), nullptr);
}

TEST_F(ChapterConfidenceTest, ChoicesSaveTheirRatingsAndLeadToEachHostsGuidance) {
    // Button order and stored rating differ by a rotation: choices 0, 1 and 2 store 1, 2 and 3,
    // and the last, "not sure", stores 0. The host is given as a function so that it opens in its
    // own round and not while the table is built.
    const struct Case {
        const char* name;
        std::function<QWidget*()> host;
        int choice;
        int rating;
        const char* steps;
        QStringList buttons;
    } cases[] = {
        {"series, basics", [&] { return open_host<ExerciseSeriesScreen>(); }, 0, 1, STEPS_GENERAL,
         {"GuidancePractice", "GuidanceSkip"}},
        {"series, confident", [&] { return open_host<ExerciseSeriesScreen>(); }, 2, 3, STEPS_PRACTICE,
         {"GuidancePractice", "GuidanceSkip"}},
        {"guided steps, not sure", [&] { return open_host<GuidedStepsScreen>(); }, 3, 0, STEPS_GUIDED,
         {"GuidanceContinue", "GuidanceSkip"}},
        {"lesson, basics", [&] { return open_host<LessonScreen>(); }, 0, 1, STEPS_LESSON, {"GuidanceLesson", "GuidanceSkip"}},
        {"lesson, some ideas", [&] { return open_host<LessonScreen>(); }, 1, 2, STEPS_PRACTICE,
         {"GuidanceLesson", "GuidanceSkip"}},
        {"quiz, basics", [&] { return open_host<RoundQuizGame>(); }, 0, 1, STEPS_GENERAL, {"GuidancePractice", "GuidanceSkip"}},
        {"another screen, not sure", [&] { return open_host<PlainScreen>(); }, 3, 0, STEPS_GENERAL,
         {"GuidancePractice", "GuidanceSkip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the rating from the round before would make ask() return null.
        QFile::remove(row_path());
        QWidget* host = c.host();
        ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
        ASSERT_NE(prompt, nullptr);
        press(prompt, qPrintable(QStringLiteral("ConfidenceChoice%1").arg(c.choice)));
        EXPECT_EQ(stored()["data"]["kind"], "self_report");
        EXPECT_EQ(stored()["data"]["rating"], c.rating);
        EXPECT_TRUE(prompt->guidance_shown());
        EXPECT_EQ(buttons(prompt), c.buttons);
        const QStringList shown = texts(prompt);
        ASSERT_GE(shown.size(), 4);
        EXPECT_EQ(shown.mid(0, 4), QStringList({"خطوتك التالية", TITLE,
                                               "اختيارك يحدد نقطة بداية فقط، وليس نتيجة اختبار أو حكمًا على مستواك.",
                                               QString::fromUtf8(c.steps)}));
        // Without the lesson overlay the general page says there is no lesson to open.
        EXPECT_EQ(shown.contains(QString::fromUtf8(NO_LESSON)), c.buttons.front() == "GuidancePractice");
        frames(1);
        // Here the focus goes to the scroll area, whereas the first page and the plan give it to a
        // button.
        EXPECT_EQ(QApplication::focusWidget(), prompt->scroll_view());
        press(prompt, "GuidanceSkip");
        // Closing is flagged at once, while the widget itself goes away later.
        EXPECT_TRUE(prompt->closing());
        EXPECT_EQ(stored()["data"]["rating"], c.rating);  // closing after a rating records nothing more
        frames(1);
    }
}

// The first steps use a new chapter each time (M3, M4, M6), because a chapter that has been rated
// once gives no prompt again.
TEST_F(ChapterConfidenceTest, GuidanceButtonsOpenThePresenterOrTheChaptersLesson) {
    auto* lesson = open_host<LessonScreen>();
    press(ChapterConfidence::ask(lesson, "3AS", "M3", TITLE), "ConfidenceChoice0");
    press(prompt_of(lesson), "GuidanceLesson");
    EXPECT_EQ(lesson->clicks, std::vector<bool>({false}));  // opened without the click sound
    EXPECT_EQ(prompt_of(lesson), nullptr);
    // Already open: left as it is.
    press(ChapterConfidence::ask(lesson, "3AS", "M4", TITLE), "ConfidenceChoice0");
    press(prompt_of(lesson), "GuidanceLesson");
    // Still one entry, so the second press found the presenter open and did not open it again.
    EXPECT_EQ(lesson->clicks.size(), 1u);

    auto* guided = open_host<GuidedStepsScreen>();
    press(ChapterConfidence::ask(guided, "3AS", "M6", TITLE), "ConfidenceChoice0");
    press(prompt_of(guided), "GuidanceContinue");
    // Continuing on the guided steps just closes the prompt, since the steps are already
    // underneath it.
    EXPECT_EQ(prompt_of(guided), nullptr);

    // With the lesson overlay and a lesson for the chapter: opened over the host, and a 2AS
    // learner guided here is not asked again by the lesson.
    ScreenRegistry::instance().add(ChapterConfidence::LESSON_GATE, [] { return new LessonGate; });
    for (const char* year : {"2AS", "3AS"}) {
        SCOPED_TRACE(year);
        learner(year);
        // The 3AS round needs this, because the start of this test already rated M3 for that
        // learner and year.
        QFile::remove(ChapterConfidenceStore::path_for(key(), year, "M3"));
        // Year, module and stream match the learner. The sections may be empty, and the lesson
        // button is still offered.
        const json doc = {{"level", year}, {"module", "M3"}, {"module_title", TITLE.toStdString()},
                          {"streams", {"mathematics"}}, {"sections", json::array()}};
        // The file name without its extension is what the overlay later receives, for example
        // 2AS_MATH_M3_LESSON.
        const QString name = QStringLiteral("%1_MATH_M3_LESSON").arg(year);
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/" + name + ".json"), JsonFile::dump_compact(doc)));
        auto* series = open_host<ExerciseSeriesScreen>();
        press(ChapterConfidence::ask(series, year, "M3", TITLE), "ConfidenceChoice0");
        ChapterConfidence* prompt = prompt_of(series);
        // The lesson button is added in front, and practice stays available, unlike on the lesson
        // host, which shows no practice button.
        EXPECT_EQ(buttons(prompt), QStringList({"GuidanceLesson", "GuidancePractice", "GuidanceSkip"}));
        EXPECT_EQ(button(prompt, "GuidanceLesson")->text(), "افتح درس الفصل");
        press(prompt, "GuidanceLesson");
        // ASSERT, because the lines below read element 0.
        ASSERT_EQ(LessonGate::opened.size(), 1u);
        EXPECT_EQ(LessonGate::opened[0].file, name);
        EXPECT_EQ(LessonGate::opened[0].target, "");
        // True in the 2AS round and false in the 3AS round.
        EXPECT_EQ(LessonGate::opened[0].skip, std::string(year) == "2AS");
        EXPECT_NE(series->findChild<LessonGate*>(), nullptr);
        EXPECT_EQ(prompt_of(series), nullptr);
        // Keeps the next round's count at one.
        LessonGate::opened.clear();
    }
}

TEST_F(ChapterConfidenceTest, TheLevelCheckOpensOnlyWithValidQuestionsAndAScreenForIt) {
    four_cards();  // for M3; none for M5
    // The three rows separate the two conditions: questions missing, screen missing, and both
    // present.
    const struct Case {
        const char* name;
        const char* chapter;
        bool screen;
        const char* recorded;  // the decision stored, or "" for none
        bool opened;
    } cases[] = {
        {"no valid questions", "M5", true, "", false},
        {"questions, but no check screen", "M3", false, "test", false},
        {"questions and the check screen", "M3", true, "test", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChapterCheckRequest::pending = {};
        // Forgets a check screen registered earlier. This must come before open_host(), which
        // registers the host's own path again.
        ScreenRegistry::instance().clear();
        if (c.screen) register_test_screens({StudyAdvice::CHECK_SCREEN});
        auto* host = open_host<ExerciseSeriesScreen>();
        ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", c.chapter, TITLE);
        press(prompt, "StartChapterCheck");
        frames(2);
        // The choice is recorded as soon as there are questions, even if no screen can show them.
        // Without questions nothing is recorded, so the chapter still counts as unanswered.
        EXPECT_EQ(stored(c.chapter)["data"].value("decision", ""), c.recorded);
        if (c.opened) {
            EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), StudyAdvice::CHECK_SCREEN);
            // The whole request is compared: the learner's key, the year, the chapter and the
            // title the check screen is to show.
            EXPECT_EQ(ChapterCheckRequest::pending,
                      (ChapterCheckRequest{key(), "3AS", "M3", QStringLiteral("اختبار مستوى الفصل")}));
            EXPECT_EQ(prompt_of(host), nullptr);
        } else {
            EXPECT_EQ(stage->current_screen(), host);
            // A request left behind here could be picked up by a check screen opened later for
            // another reason.
            EXPECT_TRUE(ChapterCheckRequest::pending.empty());
            EXPECT_EQ(prompt_of(host), prompt);
            EXPECT_EQ(status(prompt), NO_CHECK);
            prompt->close_prompt();
            frames(1);
        }
        // Two of the rounds use M3, and the part after the loop asks for it once more.
        QFile::remove(row_path(c.chapter));
    }

    // After a rating the guidance's button starts the check, and the rating stays the answer.
    auto* host = open_host<ExerciseSeriesScreen>();
    // The check screen registered in the last round is still available, so this press can lead to
    // it.
    press(ChapterConfidence::ask(host, "3AS", "M3", TITLE), "ConfidenceChoice1");
    press(prompt_of(host), "GuidancePractice");
    frames(2);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), StudyAdvice::CHECK_SCREEN);
    // Starting the check from the guidance must not replace the rating with a "test" decision.
    EXPECT_EQ(stored()["data"]["rating"], 2);
}

// Both the check screen and the M3 questions are in place, so staying on the host is due to the
// kind of host or chapter and not to a missing check.
TEST_F(ChapterConfidenceTest, AReviewAndTheGuidedStepsGoOnToTheirOwnQuestions) {
    register_test_screens({StudyAdvice::CHECK_SCREEN});
    four_cards();
    const QString review = QStringLiteral("review:الدوال والمشتقات");
    auto* quiz = open_host<RoundQuizGame>();
    ChapterConfidence* prompt = ChapterConfidence::ask(quiz, "3AS", review, "الدوال والمشتقات");
    EXPECT_EQ(button(prompt, "StartChapterCheck")->text(), "ابدأ الأسئلة لتحديد خطوتك التالية");
    press(prompt, "StartChapterCheck");
    // Recorded as practice and not as a test, because a review goes on to the questions the host
    // already has.
    EXPECT_EQ(stored(review)["data"]["decision"], "practice");
    EXPECT_EQ(prompt_of(quiz), nullptr);

    // Rated, its guidance's "continue to the chapter's questions" only closes.
    const QString other = QStringLiteral("review:الهندسة");
    press(ChapterConfidence::ask(quiz, "3AS", other, "الهندسة"), "ConfidenceChoice0");
    QAbstractButton* go_on = button(prompt_of(quiz), "GuidancePractice");
    ASSERT_NE(go_on, nullptr);
    EXPECT_EQ(go_on->text(), "تابع إلى أسئلة الفصل");
    go_on->click();
    frames(2);
    EXPECT_EQ(prompt_of(quiz), nullptr);
    EXPECT_EQ(stage->current_screen(), quiz);
    // A request here would mean that the review had been sent to the chapter check.
    EXPECT_TRUE(ChapterCheckRequest::pending.empty());
    EXPECT_EQ(stored(other)["data"]["rating"], 1);

    auto* guided = open_host<GuidedStepsScreen>();
    prompt = ChapterConfidence::ask(guided, "3AS", "M3", TITLE);
    EXPECT_EQ(button(prompt, "StartChapterCheck")->text(), "متابعة الخطوات ثم التحقق من الفهم");
    press(prompt, "StartChapterCheck");
    frames(2);
    EXPECT_EQ(stored()["data"]["decision"], "practice");
    EXPECT_EQ(stage->current_screen(), guided);
}

TEST_F(ChapterConfidenceTest, OnePromptPerHost) {
    auto* host = open_host<ExerciseSeriesScreen>();
    ChapterConfidence* m2 = ChapterConfidence::ask(host, "3AS", "M2", "النهايات");
    ASSERT_NE(m2, nullptr);
    // The same pointer comes back, so asking twice neither stacks prompts nor records anything.
    EXPECT_EQ(ChapterConfidence::ask(host, "3AS", "M2", "النهايات"), m2);  // the same chapter reuses it
    ChapterConfidence* m3 = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    ASSERT_NE(m3, nullptr);
    EXPECT_NE(m3, m2);
    EXPECT_TRUE(m2->closing());
    // Being replaced while still on the first page counts as a skip for the chapter that was
    // replaced.
    EXPECT_EQ(stored("M2")["data"]["decision"], "skip");
    // The new prompt has not been answered, so its chapter must still be empty.
    EXPECT_EQ(stored("M3")["data"], json::object());
    frames(2);
    // This counts closing prompts as well, so it shows that the old one has been deleted and not
    // merely passed over.
    EXPECT_EQ(host->findChildren<ChapterConfidence*>().size(), 1);
    EXPECT_EQ(prompt_of(host), m3);
    EXPECT_EQ(m3->chapter(), "M3");
}

TEST_F(ChapterConfidenceTest, AfterALearnerChangeNothingActsAndNothingIsRecorded) {
    auto* host = open_host<ExerciseSeriesScreen>();
    // With the questions and the check screen in place, the start button would work for the right
    // learner, so its silence below comes from the change.
    four_cards();
    register_test_screens({StudyAdvice::CHECK_SCREEN});
    const QString first = key();
    ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    QPointer<ChapterConfidence> alive(prompt);
    FakeAccount account("google-account-2");
    Services::add("GoogleAuth", &account);
    // The rest proves nothing unless the new account really leads to another key.
    ASSERT_NE(key(), first);
    for (const char* name : {"ConfidenceChoice0", "StartChapterCheck", "SkipConfidence"}) press(prompt, name);
    frames(2);
    EXPECT_EQ(prompt_of(host), prompt);
    // The presses are ignored without a message, unlike a failed save, which explains itself.
    EXPECT_EQ(status(prompt), "");
    EXPECT_EQ(stage->current_screen(), host);
    // The back key still closes it.
    navigation()->go_back();
    frames(2);
    EXPECT_EQ(alive, nullptr);
    // Both learners are checked, because a skip recorded on closing could land under the old key
    // or the new one.
    EXPECT_FALSE(QFile::exists(ChapterConfidenceStore::path_for(first, "3AS", "M3")));
    EXPECT_FALSE(QFile::exists(row_path()));
}

TEST_F(ChapterConfidenceTest, ARowThatCannotBeReadAsksAgainAndOnlyTheBackKeyCloses) {
    auto* host = open_host<ExerciseSeriesScreen>();
    // Valid JSON but not an object, so the store refuses to read it and also refuses to replace
    // it.
    ASSERT_TRUE(Files::atomic_write(row_path(), "[\"not a row\"]"));
    // The second visit shows that an unreadable row never counts as an answer: the question is
    // asked again each time.
    for (int visit = 0; visit < 2; ++visit) {
        ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
        ASSERT_NE(prompt, nullptr);
        QPointer<ChapterConfidence> alive(prompt);
        press(prompt, "ConfidenceChoice2");
        EXPECT_EQ(status(prompt), RATING_FAILED);
        EXPECT_FALSE(prompt->guidance_shown());
        press(prompt, "SkipConfidence");
        EXPECT_EQ(status(prompt), DECISION_FAILED);
        EXPECT_EQ(prompt_of(host), prompt);
        // The skip button stayed open on the failed save, but the back key closes regardless, so
        // the learner is not held in the prompt. The file keeps its bytes.
        navigation()->go_back();
        frames(2);
        EXPECT_EQ(alive, nullptr);
        QFile file(row_path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "[\"not a row\"]");
        Clock::instance().advance_ms(1000);  // past the back key's debounce
    }
}

TEST_F(ChapterConfidenceTest, TwoPressesInOneFrameCountOnlyOnTheirOwnPage) {
    auto* host = open_host<ExerciseSeriesScreen>();
    ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    // Both buttons are looked up before the first press, because the page they belong to is
    // replaced by it. Pressing the second one relies on the old page being deleted later and not
    // during the first press.
    QAbstractButton* some_ideas = button(prompt, "ConfidenceChoice1");
    QAbstractButton* skip = button(prompt, "SkipConfidence");
    some_ideas->click();
    skip->click();  // its page is already gone
    EXPECT_FALSE(prompt->closing());
    EXPECT_TRUE(prompt->guidance_shown());
    // The late skip neither closed the prompt nor replaced the rating of 2.
    EXPECT_EQ(stored()["data"]["rating"], 2);
}

TEST_F(ChapterConfidenceTest, TabAndArrowsGoRoundTheFirstPageAndWrap) {
    auto* host = open_host<ExerciseSeriesScreen>();
    ChapterConfidence* prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    frames(1);
    // Matches the order in which the buttons stand on the page.
    const QStringList ring = {"StartChapterCheck", "ConfidenceChoice0", "ConfidenceChoice1",
                              "ConfidenceChoice2", "ConfidenceChoice3", "SkipConfidence"};
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    ASSERT_EQ(focused(), ring[0]);
    const struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step;
    } keys[] = {{Qt::Key_Tab, Qt::NoModifier, 1},   {Qt::Key_Down, Qt::NoModifier, 1},
                {Qt::Key_Right, Qt::NoModifier, 1}, {Qt::Key_Backtab, Qt::ShiftModifier, -1},
                {Qt::Key_Tab, Qt::ShiftModifier, -1}, {Qt::Key_Up, Qt::NoModifier, -1},
                {Qt::Key_Left, Qt::NoModifier, -1}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        int at = 0;
        // Every key starts from the same place, so one that fails does not shift the expectations
        // of the next.
        button(prompt, "StartChapterCheck")->setFocus();
        for (int i = 0; i < 2 * ring.size(); ++i) {  // twice round, through both ends
            // The focus widget is read anew for each press, so the key goes to the button that the
            // last press reached.
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
            // Adding the ring's size keeps the remainder from going negative: from 0 a step of -1
            // gives (0 - 1 + 6) % 6 = 5, the last button.
            at = (at + k.step + ring.size()) % ring.size();
            ASSERT_EQ(focused(), ring[at]) << "after " << i + 1 << " presses";
        }
    }
    // A focused button is scrolled into view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Twelve presses end where they began, so one more step up wraps from the first button to the
    // last, the one most likely to lie below the visible part.
    EXPECT_EQ(focused(), "SkipConfidence");
    QWidget* skip = button(prompt, "SkipConfidence");
    // The visible part in the content's own coordinates. Scrolling moves the content up, so a y of
    // -120 means that the view starts at 120.
    const QRect seen(QPoint(0, -prompt->scroll_view()->widget()->y()), prompt->scroll_view()->viewport()->size());
    EXPECT_TRUE(seen.contains(skip->geometry()));
}

TEST_F(ChapterConfidenceTest, TheTopicPlanShowsTheBestAdviceElseTheStoredChoice) {
    const qint64 now = Clock::instance().unix_seconds();
    auto* host = open_host<ExerciseSeriesScreen>();
    // These helpers return whether the write succeeded, so a case can chain them with && and the
    // loop can stop if its data was not prepared.
    const auto rate = [](int r) { return ChapterConfidenceStore::save(nullptr, key(), "3AS", "M3", r); };
    const auto decide = [](const char* d) { return ChapterConfidenceStore::save_decision(nullptr, key(), "3AS", "M3", d); };
    const auto advise = [&](std::vector<json> rows) { return StudyAdviceStore::save(nullptr, key(), json(rows)); };
    // Cut off in the middle, so the file exists but cannot be parsed.
    const auto damage = [](const QString& path) { return Files::atomic_write(path, "{\"schema\":"); };
    // Precedes advice that rests on the learner's own rating. Advice drawn from answers opens with
    // other words.
    const QString self = "نقطة بداية من اختيارك، وليست نتيجة اختبار: ";
    // body lists the texts expected after the heading and the title.
    const struct Case {
        const char* name;
        std::function<bool()> prepare;
        QStringList body;
    } cases[] = {
        {"nothing stored", [] { return true; }, {"يمكنك البدء بالشرح ثم تجربة أسئلة الموضوع. لم نحدد مستواك دون تقييم."}},
        {"rated 1", [&] { return rate(1); }, {self + "ابدأ بالشرح ومثال محلول، ثم جرّب أسئلة بتلميحات."}},
        {"rated 3", [&] { return rate(3); }, {self + "ابدأ بأسئلة الموضوع، ثم راجع التصحيح وكرر التدريب عند الحاجة."}},
        {"asked for a check", [&] { return decide("test"); },
         {"لم تظهر نتيجة محفوظة كافية بعد. أكمل الأسئلة لتظهر توصية من إجاباتك."}},
        {"skipped", [&] { return decide("skip"); }, {"يمكنك البدء بالشرح ثم تجربة أسئلة الموضوع. لم نحدد مستواك دون تقييم."}},
        {"a damaged row", [&] { return damage(row_path()); }, {"تعذر قراءة اختيارك بأمان. لم يتغير تقدمك."}},
        {"damaged advice", [&] { return rate(0) && damage(StudyAdviceStore::file_path(key())); },
         {self + "ابدأ بالشرح ومثال محلول، ثم جرّب أسئلة بتلميحات.", "تعذر قراءة نتائج الدراسة المحفوظة؛ لم نستبدلها."}},
        {"advice of priorities 90 and 60, and another chapter's", [&] {
             // Newer than the winning row and with more mistakes in basics, so it could win if
             // rows were not limited to the chapter's module.
             json elsewhere = advice_row("المتتاليات", 4, 3, 4, 1, now);
             elsewhere["module"] = "M1";
             // Two rows for M3 compete: 1 wrong answer gives the proposal of priority 60 and 4
             // wrong give that of 90. The second is a minute older and still wins, so priority
             // counts before age, and it also takes the place of the stored rating of 1.
             return rate(1) && advise({advice_row("التطبيق", 1, 0, 4, 2, now), advice_row("المشتقة", 4, 2, 4, 1, now - 60),
                                       elsewhere});
         },
         {"من إجاباتك في: المشتقة", "ابدأ بمراجعة أساسيات هذا الفصل"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(row_path());
        // Advice lives in its own file, so clearing the chapter's answer alone would let it carry
        // over into the next case.
        QFile::remove(StudyAdviceStore::file_path(key()));
        ASSERT_TRUE(c.prepare());
        ChapterConfidence* plan = ChapterConfidence::open_plan(host, "3AS", "M3", TITLE);
        // Unlike ask(), the plan opens whether or not an answer is stored.
        ASSERT_NE(plan, nullptr);
        const QStringList shown = texts(plan);
        EXPECT_EQ(shown.mid(0, 2), QStringList({"خطتي لهذا الموضوع", TITLE}));
        // The body starts after the heading and the title, hence the offset of 2. Texts after the
        // listed ones are not compared.
        EXPECT_EQ(shown.mid(2, c.body.size()), c.body);
        EXPECT_FALSE(shown.join('\n').contains("ثبّت التطبيق بتدريب إضافي"));  // the 60 proposal
        EXPECT_EQ(buttons(plan), QStringList({"ReassessTopic", "CloseTopicPlan"}));
        frames(1);
        EXPECT_EQ(QApplication::focusWidget(), button(plan, "ReassessTopic"));
        plan->close_prompt();
        frames(1);
    }

    // Re-assessing builds the first page again, and the new answer replaces the row.
    ASSERT_TRUE(rate(3));
    ChapterConfidence* plan = ChapterConfidence::open_plan(host, "3AS", "M3", TITLE);
    // This goes back to the question although a rating is stored, which ask() would not do.
    press(plan, "ReassessTopic");
    EXPECT_EQ(buttons(plan).front(), "StartChapterCheck");
    press(plan, "SkipConfidence");
    // The earlier rating of 3 is gone, since a new answer replaces the whole row.
    EXPECT_EQ(stored()["data"]["decision"], "skip");
}

TEST_F(ChapterConfidenceTest, TheShortcutOpensThePlanOnlyForTheLearnerItWasMadeFor) {
    auto* host = open_host<ExerciseSeriesScreen>();
    ASSERT_TRUE(ChapterConfidenceStore::save(nullptr, key(), "3AS", "M3", 1));
    // Called for the shortcut it leaves behind, which belongs to the learner of this moment.
    EXPECT_EQ(ChapterConfidence::ask(host, "3AS", "M3", TITLE), nullptr);
    QAbstractButton* plan = shortcut(host->findChild<QWidget*>("_content"));
    ASSERT_NE(plan, nullptr);

    // Kept so that the first learner can be brought back further down.
    QObject* signed_out = Services::find("GoogleAuth");
    FakeAccount account("google-account-2");
    Services::add("GoogleAuth", &account);
    plan->click();
    // The learner is compared at the time of the press, so a shortcut left on screen does not show
    // one learner's plan to another.
    EXPECT_EQ(prompt_of(host), nullptr);

    Services::add("GoogleAuth", signed_out);
    // The same button works again once its learner is back; the ignored press did not use it up.
    plan->click();
    ChapterConfidence* shown = prompt_of(host);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(texts(shown).front(), "خطتي لهذا الموضوع");
}

TEST_F(ChapterConfidenceTest, NothingOpensWithoutAHostOnScreenALevelOrAChapter) {
    auto* host = open_host<ExerciseSeriesScreen>();
    // A complete screen that was never put on the stage, so the refusal is due to its place and
    // not to its type.
    PlainScreen off_stage;
    EXPECT_EQ(ChapterConfidence::ask(&off_stage, "3AS", "M3", TITLE), nullptr);
    EXPECT_EQ(ChapterConfidence::ask(host, "", "M3", TITLE), nullptr);
    EXPECT_EQ(ChapterConfidence::ask(host, "3AS", "", TITLE), nullptr);
    EXPECT_EQ(ChapterConfidence::ask(nullptr, "3AS", "M3", TITLE), nullptr);
    EXPECT_EQ(ChapterConfidence::open_plan(&off_stage, "3AS", "M3", TITLE), nullptr);
    EXPECT_EQ(prompt_of(host), nullptr);
    // Refused calls must not write either, not even the store's folder.
    EXPECT_FALSE(QFileInfo::exists(data_path(ChapterConfidenceStore::DIRECTORY)));
    // A prompt goes with its host.
    QPointer<ChapterConfidence> prompt = ChapterConfidence::ask(host, "3AS", "M3", TITLE);
    ASSERT_NE(prompt, nullptr);
    // Qt deletes children together with their parent, so the pointer is null at once, without a
    // frame in between.
    delete host;
    EXPECT_EQ(prompt, nullptr);
}

}  // namespace

#include "chapter_confidence_test.moc"
