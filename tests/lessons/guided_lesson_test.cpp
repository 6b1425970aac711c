/*
 * Checks how lesson JSON becomes a row of steps, and how the overlay presenting them types,
 * pauses, moves and closes. The first two tests call the step builder alone; the others open a
 * presenter over a test screen, run frames by hand and read back its widgets, so typing time is
 * counted in frames of 1/60 second. A press on next completes a text still being typed and a
 * further press moves on, a rule the helpers and expected indices build on. Closing hides the
 * overlay at once, while its deletion waits for a later frame.
 */
#include "support/AppFixture.h"
#include "support/FakeTeacherAvatar.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Transform.h"
#include "learner/review/LessonManager.h"
#include "lessons/GuidedLessonOverlay.h"
#include "lessons/LessonMath.h"
#include "look/Palette.h"
#include "math/MathTeXLabel.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QLabel>
#include <QPushButton>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The [b] tags stay in the step's text; LessonMath::plain takes them out where shown characters
// are counted. %1 receives the lesson title, or an empty string when the title is not text.
const QString WELCOME = QStringLiteral(
    "مرحباً أنا أستاذك. اليوم سنفهم معاً: [b]%1[/b].\nسأشرح لك خطوة بخطوة، وفي كل مرّة اضغط [b]التالي ▶[/b].");
const QString CLOSING = QStringLiteral(
    "أحسنت! لقد أنهيت الدرس.\nالآن جرّب [b]التمارين[/b] بنفسك، وإن احتجت مساعدة فالأستاذ الذكي يصحّح لك.");

// Each optional part is filled once or more, except the objectives, which the damaged-lesson test
// covers. The last solution step has an empty rule on purpose. The count is 1 welcome + 1 heading
// + 1 body + 2 key points + 1 example + 3 solution steps + 1 summary + 1 closing = 11, which
// OneSectionCountsElevenSteps relies on.
json one_section_lesson() {
    return json::parse(R"({
        "title": "المعادلات",
        "sections": [{
            "heading": "حل معادلة",
            "body": "نعزل المجهول في طرف.",
            "key_points": ["ننقل الحدود", "نقسم على المعامل"],
            "examples": [{
                "prompt": "حل 2x + 1 = 5",
                "solution_steps": [
                    {"text": "2x = 4", "rule": "ننقل 1"},
                    {"text": "x = 2", "rule": "نقسم على 2"},
                    {"text": "الحل هو 2", "rule": ""}
                ]
            }]
        }],
        "summary": "نعزل ثم نقسم."
    })");
}

// Order and mood are checked along with the wording, because the presenter walks this list by
// index and the avatar takes its mood from the step.
TEST(GuidedLessonSteps, OneSectionGivesTheStepTable) {
    const auto steps = GuidedLessonOverlay::_build_steps(one_section_lesson());
    const std::pair<QString, QString> expected[] = {
        {WELCOME.arg(QStringLiteral("المعادلات")), "happy"},
        {"[b]حل معادلة[/b]", "idle"},
        {"نعزل المجهول في طرف.", "talking"},
        {"نقطة مهمّة:\n[b]ننقل الحدود[/b]", "idle"},
        {"نقطة مهمّة:\n[b]نقسم على المعامل[/b]", "idle"},
        {"[b]مثال:[/b] حل 2x + 1 = 5\nلنحلّه معاً...", "talking"},
        {"الخطوة 1:\n[b]2x = 4[/b]\nالقاعدة: ننقل 1", "idle"},
        {"الخطوة 2:\n[b]x = 2[/b]\nالقاعدة: نقسم على 2", "idle"},
        {"الخطوة 3:\n[b]الحل هو 2[/b]", "idle"},  // no rule, no rule line
        {"[b]الخلاصة:[/b]\nنعزل ثم نقسم.", "happy"},
        {CLOSING, "happy"},
    };
    // An ASSERT, because the loop runs to steps.size() and a longer list would read past the end
    // of expected.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].text, expected[i].first);
        EXPECT_EQ(steps[i].mood, expected[i].second);
    }
}

// Entries of the wrong type are left out and the rest of the lesson still shows. The number 7
// gives an empty title, the 3 among the objectives no bullet, and the empty heading, empty body
// and string of key points no step at all. With no summary, the closing follows the last solution
// step directly.
TEST(GuidedLessonSteps, ObjectivesNumberingAndDamagedEntries) {
    const json lesson = json::parse(R"({
        "title": 7,
        "objectives": ["أ", 3, "ب"],
        "sections": [
            "not a section",
            {"heading": "", "body": "", "key_points": "not a list",
             "examples": [
                {"prompt": "م1", "solution_steps": [{"text": "a"}, 5, {"text": "b"}]},
                "not an example",
                {"prompt": "م2", "solution_steps": [{"text": "c", "rule": 9}]}
             ]}
        ]
    })");
    // Skipped entries use up no number: the 5 between "a" and "b" vanishes and "b" is step 2, not
    // 3. Counting starts again at 1 for the second example, whose rule 9 is not text and so adds
    // no rule line.
    const auto steps = GuidedLessonOverlay::_build_steps(lesson);
    QStringList texts;
    for (const auto& s : steps) texts << s.text;
    EXPECT_EQ(texts, (QStringList{WELCOME.arg(QString()), "[b]أهدافنا في هذا الدرس:[/b]\n• أ\n• ب\n",
                                  "[b]مثال:[/b] م1\nلنحلّه معاً...", "الخطوة 1:\n[b]a[/b]", "الخطوة 2:\n[b]b[/b]",
                                  "[b]مثال:[/b] م2\nلنحلّه معاً...", "الخطوة 1:\n[b]c[/b]", CLOSING}));
    // A document that is not an object still gives the two steps.
    EXPECT_EQ(GuidedLessonOverlay::_build_steps(json::array({1, 2})).size(), 2u);
}

// A presenter over a plain test screen, on a stage with the real services.
class PresenterTest : public StageFixture {
protected:
    // The base SetUp comes first because it provides the stage and the services used below. One
    // frame then runs with the host as current screen, before a test puts a presenter over it.
    void SetUp() override {
        StageFixture::SetUp();
        stage->show();
        host = new TestScreen;
        stage->add_screen(host);
        stage->set_current_screen(host);
        frames(1);
        lifecycle = Services::get<AppLifecycle>("AppLifecycle");
    }

    // The counter is connected before the lesson opens, so no request for the reading view can be
    // missed. The frame run here counts as typing time: later frame sums in the tests are one
    // higher than their own frames() calls. The returned raw pointer is good only until the
    // presenter closes; after that, ask the QPointer.
    GuidedLessonOverlay* open(const json& lesson) {
        presenter = new GuidedLessonOverlay(host);
        QObject::connect(presenter.data(), &GuidedLessonOverlay::reading_requested, [this] { ++readings; });
        presenter->open(lesson);
        frames(1);
        return presenter;
    }
    // Gives an empty string while the bubble is hidden, so a text left in it behind a maths step
    // cannot pass for a shown one.
    QString bubble_text() const {
        return presenter->findChild<QWidget*>("LessonBubbleText")->isVisible() ? presenter->bubble_text() : QString();
    }
    QPushButton* button(const char* name) const { return presenter->findChild<QPushButton*>(name); }
    QString progress() const { return presenter->findChild<QLabel*>("GuidedLessonStep")->text(); }
    MathTeXLabel* formula() const { return presenter->findChild<MathTeXLabel*>("LessonFormula"); }
    // Pressing next until the presenter shows step k.
    void go_to(int k) {
        while (presenter->current_index() < k) presenter->_on_next();
    }

    TestScreen* host = nullptr;
    AppLifecycle* lifecycle = nullptr;
    // A QPointer turns null when the presenter is deleted, which is how the tests see that closing
    // really frees it.
    QPointer<GuidedLessonOverlay> presenter;
    int readings = 0;
};

// With a title and nothing else, the first step is one press from the last, so both ends of the
// button row can be checked: the previous button disabled at half opacity, then enabled, and next
// renamed on the final step.
TEST_F(PresenterTest, TitleOnlyGivesWelcomeAndClosing) {
    open(json{{"title", "الدوال"}});
    EXPECT_EQ(presenter->steps().size(), 2u);
    EXPECT_EQ(progress(), "الخطوة 1 من 2");
    EXPECT_FALSE(button("PrevButton")->isEnabled());
    EXPECT_DOUBLE_EQ(Transform::opacity(button("PrevButton")), 0.5);
    EXPECT_EQ(button("NextButton")->text(), "التالي");

    presenter->_on_next();  // completes the typing
    EXPECT_EQ(presenter->current_index(), 0);
    presenter->_on_next();
    EXPECT_EQ(progress(), "الخطوة 2 من 2");
    EXPECT_TRUE(button("PrevButton")->isEnabled());
    EXPECT_DOUBLE_EQ(Transform::opacity(button("PrevButton")), 1.0);
    EXPECT_EQ(button("NextButton")->text(), "إنهاء الشرح");

    // Five seconds at 42 characters a second cover 210 characters, more than the closing text has.
    // It must be fully out, or the first click would complete the typing instead of closing.
    seconds(5);  // the closing text is typed out
    EXPECT_FALSE(presenter->revealing());
    button("NextButton")->click();
    // The button is looked up through the presenter again, which works because deletion waits for
    // the next frame. The request must still be counted once.
    button("NextButton")->click();  // a second press in the same frame changes nothing
    EXPECT_EQ(readings, 1);
    frames(1);
    EXPECT_TRUE(presenter.isNull());
}

TEST_F(PresenterTest, OneSectionCountsElevenSteps) {
    open(one_section_lesson());
    EXPECT_EQ(progress(), "الخطوة 1 من 11");
    // Indices start at 0 and the label at 1, so index 10 reads as step 11 of 11.
    go_to(10);
    EXPECT_EQ(progress(), "الخطوة 11 من 11");
    EXPECT_EQ(button("NextButton")->text(), "إنهاء الشرح");
}

// The welcome step types the characters it shows, at 42 a second; its tags take no time.
TEST_F(PresenterTest, TypewriterCountsShownCharactersOnly) {
    open(json{{"title", "الدوال"}});
    // The same text with its tags removed gives the expected length; counting the [b] marks would
    // make the typing last longer than what is seen.
    const QString shown = LessonMath::plain(WELCOME.arg("الدوال"));
    ASSERT_EQ(presenter->total_characters(), shown.size());
    EXPECT_EQ(presenter->bubble_text(), shown);
    EXPECT_TRUE(presenter->revealing());

    // One frame has run since opening.
    EXPECT_EQ(presenter->visible_characters(), 0);
    frames(30);
    EXPECT_EQ(presenter->visible_characters(), 21);  // 42 × 31/60, whole part
    // The frames needed are rounded up: 84 characters would take 84 × 60 / 42 = 120. With 31
    // frames already run, 32 fewer than needed leaves the count one short of the end, so the text
    // is still incomplete; the two frames after that carry it past the end.
    const int frames_needed = int(std::ceil(shown.size() * 60.0 / 42.0));
    frames(frames_needed - 32);
    EXPECT_TRUE(presenter->revealing());
    EXPECT_LT(presenter->visible_characters(), shown.size());
    frames(2);
    EXPECT_FALSE(presenter->revealing());
    EXPECT_FALSE(presenter->frame_work());
    EXPECT_EQ(presenter->visible_characters(), shown.size());
    const qint64 typed = presenter->typing_frames();
    frames(20);
    EXPECT_EQ(presenter->typing_frames(), typed);  // nothing runs once the text is out
}

// Repeat sets the count back to 0 on the same step. The next press therefore completes the text
// again, and it takes the second one to reach index 1.
TEST_F(PresenterTest, NextCompletesTypingAndRepeatRestarts) {
    open(one_section_lesson());
    frames(10);
    presenter->_on_next();
    EXPECT_EQ(presenter->current_index(), 0);
    EXPECT_FALSE(presenter->revealing());
    EXPECT_EQ(presenter->visible_characters(), presenter->total_characters());
    presenter->_on_repeat();
    EXPECT_TRUE(presenter->revealing());
    EXPECT_EQ(presenter->visible_characters(), 0);
    presenter->_on_next();
    presenter->_on_next();
    EXPECT_EQ(presenter->current_index(), 1);
    presenter->_on_prev();
    EXPECT_EQ(presenter->current_index(), 0);
}

TEST_F(PresenterTest, MathsStepAppearsAtOnceWithoutFrameWork) {
    // The section has a body only, so index 1 is the maths step, between the welcome and the
    // closing.
    open(json{{"title", "ت"}, {"sections", json::array({json{{"body", "حل x² + 1 = 0"}}})}});
    go_to(1);
    EXPECT_FALSE(presenter->revealing());
    EXPECT_FALSE(presenter->frame_work());
    EXPECT_TRUE(formula()->isVisible());
    EXPECT_FALSE(presenter->findChild<QWidget*>("LessonBubbleText")->isVisible());
    // The raised ² becomes ^{2}, and the dollar signs enclose the formula while the Arabic word
    // stays outside.
    EXPECT_EQ(formula()->_source, "حل $x^{2} + 1 = 0$");
    const qint64 typed = presenter->typing_frames();
    frames(30);
    EXPECT_EQ(presenter->typing_frames(), typed);
    // Back on a plain step the bubble returns and types.
    presenter->_on_prev();
    EXPECT_FALSE(formula()->isVisible());
    EXPECT_TRUE(presenter->frame_work());
}

TEST_F(PresenterTest, PauseFreezesTypingAndButtonsResumeContinues) {
    open(one_section_lesson());
    frames(18);  // 19 frames typed
    // 42 × 19/60 is 13.3, so 13 whole characters show.
    const int before = presenter->visible_characters();
    EXPECT_EQ(before, 13);
    lifecycle->on_background();
    EXPECT_FALSE(presenter->frame_work());
    frames(60);
    // All three buttons are pressed during the pause, since each could break it in its own way:
    // next would complete the text, repeat would reset it and previous would change the step.
    presenter->_on_next();
    presenter->_on_repeat();
    presenter->_on_prev();
    EXPECT_EQ(presenter->visible_characters(), before);
    EXPECT_EQ(presenter->current_index(), 0);
    EXPECT_TRUE(presenter->revealing());

    lifecycle->on_foreground();
    frames(10);
    EXPECT_EQ(presenter->visible_characters(), 20);  // 42 × 29/60: on from where it stopped
}

// A presenter opened while the app is in the background must take that state on opening, as no
// further signal tells it to pause. It starts typing when the app returns.
TEST_F(PresenterTest, OpenedInTheBackgroundWaits) {
    lifecycle->on_background();
    open(json{{"title", "ت"}});
    EXPECT_TRUE(presenter->suspended());
    EXPECT_FALSE(presenter->frame_work());
    frames(30);
    EXPECT_EQ(presenter->visible_characters(), 0);
    lifecycle->on_foreground();
    frames(30);
    EXPECT_GT(presenter->visible_characters(), 0);
}

// The reading button and the back key work in the background too; either closes once.
TEST_F(PresenterTest, BackKeyClosesIntoReadingOnce) {
    open(one_section_lesson());
    lifecycle->on_background();
    auto* nav = Services::get<BackButtonManager>("BackButton");
    nav->go_back();
    frames(2);
    EXPECT_EQ(readings, 1);
    EXPECT_TRUE(presenter.isNull());
    EXPECT_EQ(stage->current_screen(), host);  // the screen under it stays
    // By now the presenter is deleted, so the return to the foreground must not reach for it.
    lifecycle->on_foreground();
}

TEST_F(PresenterTest, ReadingButtonAndBackInOneFrameCloseOnce) {
    open(one_section_lesson());
    button("ReadLessonButton")->click();
    // The back press is reported as consumed although the button has already closed the presenter;
    // otherwise the same press would go on to the screen beneath.
    EXPECT_TRUE(presenter->consume_system_back());
    EXPECT_EQ(readings, 1);
    EXPECT_TRUE(presenter->isHidden());
    EXPECT_FALSE(presenter->frame_work());
    // No frame has run, so the hidden presenter still exists and can be called. It must ignore the
    // press.
    presenter->_on_next();
    EXPECT_EQ(presenter->current_index(), 0);
}

// The reader forgets and deletes the presenter as soon as it asks for the reading view.
TEST_F(PresenterTest, ReaderMayDeleteItWhileItCloses) {
    // Slots run in the order they were connected, so the counter from open() is raised before this
    // one deletes the sender. Once the signal is out, _close_to_reading may not touch its own
    // members.
    open(one_section_lesson());
    QObject::connect(presenter.data(), &GuidedLessonOverlay::reading_requested, presenter.data(),
                     [this] { delete presenter.data(); });
    presenter->_close_to_reading();
    EXPECT_TRUE(presenter.isNull());
    EXPECT_EQ(readings, 1);
    frames(2);
}

// Lesson prose shows as written: markup characters, the lesson's own brackets; tags do not show.
TEST_F(PresenterTest, PlainTextShowsAsWritten) {
    const json lesson = json::parse(R"({"title": "ت", "sections": [{
        "body": "A & B",
        "key_points": ["Note: a<b", "[u]انتبه[/u] [ملاحظة] [s]قديم[/s] [font_size=30]كبير[/font_size]"]
    }]})");
    open(lesson);
    // Known tags such as [u], [s] and [font_size=30] go and their content stays, while [ملاحظة] is
    // no tag and keeps its brackets. Neither "&" nor "a<b" may be taken for markup or bring up the
    // formula label.
    const QString expected[] = {"A & B", "نقطة مهمّة:\nNote: a<b", "نقطة مهمّة:\nانتبه [ملاحظة] قديم كبير"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        go_to(k + 1);
        EXPECT_FALSE(formula()->isVisible());
        EXPECT_EQ(bubble_text(), expected[k]);
    }
}

TEST_F(PresenterTest, AvatarFollowsTheStepOnceRegistered) {
    FakeTeacherAvatar* avatar = nullptr;
    // Registered before open(), because the presenter makes its avatar while opening. The factory
    // hands the created object back through the captured pointer.
    ScreenRegistry::instance().add(GuidedLessonOverlay::AVATAR_PATH, [&avatar] { return avatar = new FakeTeacherAvatar; });
    open(json{{"title", "ت"}, {"sections", json::array({json{{"body", "x² = 1"}}})}});
    ASSERT_NE(avatar, nullptr);
    // While text is being typed the avatar talks, whatever mood the step has; the welcome's
    // "happy" arrives when the press completes the text.
    EXPECT_EQ(avatar->moods, QStringList{"talking"});
    presenter->_on_next();
    EXPECT_EQ(avatar->moods.back(), "happy");
    presenter->_on_next();  // the maths step: its own mood at once
    EXPECT_EQ(avatar->moods.back(), "talking");
    EXPECT_TRUE(Node::can_process(avatar));
    lifecycle->on_background();
    EXPECT_FALSE(Node::can_process(avatar));
    lifecycle->on_foreground();
    EXPECT_TRUE(Node::can_process(avatar));
    // The check follows a step change, and the closing text is being typed then: with the saver
    // on, the avatar stays still even during typing.
    Services::find("Profile")->setProperty("battery_saver", true);
    presenter->_on_next();
    EXPECT_FALSE(Node::can_process(avatar));
}

// The presenter over a packaged lesson on its welcome, a maths and a plain step, in both modes, on
// a phone and a desktop window: nothing squeezed, overlapping or cut, the content at most 760 wide.
class PresenterLayoutTest : public PresenterTest, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {};

// The expected order of steps comes from the packaged lesson itself: objectives at 1, a heading at
// 2 and a body with maths at 3. A change to that lesson's content can move these indices. Size and
// palette are set before opening, so the presenter is built under them.
TEST_P(PresenterLayoutTest, FitsWithoutClipping) {
    const auto [size, light] = GetParam();
    Services::get<Palette>("Palette")->set_light(light);
    stage->resize(size);
    frames(1);
    const json& lesson = Services::get<LessonManager>("Lessons")->load_lesson("2AS_MATH_M3_LESSON");
    ASSERT_TRUE(lesson.contains("sections"));
    open(lesson);
    QWidget* column = presenter->findChild<QWidget*>("GuidedLessonColumn");
    for (int step : {0, 1, 2}) {  // welcome, objectives (plain), heading (plain)
        go_to(step);
        // Six seconds give time for 252 characters, so the layout is measured with the text typed
        // out.
        seconds(6);
        SCOPED_TRACE(step);
        EXPECT_LE(column->width(), 760);
        EXPECT_EQ(LayoutCheck::cut_off(presenter), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(presenter), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(presenter), QStringList());
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(presenter), QStringList());
    }
    go_to(3);  // the first section's body holds maths
    seconds(1);
    EXPECT_TRUE(formula()->isVisible());
    EXPECT_GE(formula()->height(), formula()->minimumHeight());
    EXPECT_EQ(LayoutCheck::cut_off(presenter), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(presenter), QStringList());
    EXPECT_EQ(LayoutCheck::overlaps(presenter), QStringList());
}

// Two window sizes times two values of light give four runs of the test.
INSTANTIATE_TEST_SUITE_P(Windows, PresenterLayoutTest,
                         ::testing::Combine(::testing::Values(QSize(412, 915), QSize(1280, 800)), ::testing::Bool()));

}  // namespace
