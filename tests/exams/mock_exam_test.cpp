/*
 * Plays through the written mock exam on its real screen, with fake services around it. A test
 * writes a bank, opens the exam, marks exercises by slider or grading reply, moves the clock with
 * long frames and reads the labels and results panel. Marks live in the screen's model per
 * exercise, while one slider and one solution field serve whichever exercise is shown, so an
 * exercise has to be on show before it is marked by hand. AI replies are signals that the tests
 * emit themselves, at the moment they need.
 */
#include "ExamFixture.h"

#include "engine/Dialogs.h"
#include "engine/Layer.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/ExamKit.h"
#include "exams/MockExamGame.h"
#include "exams/MockExamModel.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "support/LayoutCheck.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>

using nlohmann::json;

namespace {

// Exercise i asks for (i + 2) × 3 with i counted from 0, so statements can be told apart. The
// multiple-choice card at the end has to be left out by the exam: three weights give "1 / 3" in
// the progress line, not "1 / 4".
json cards(const std::vector<json>& weights) {
    json bank = json::array();
    for (size_t i = 0; i < weights.size(); ++i) {
        json card = {{"id", "ex" + std::to_string(i + 1)}, {"validation", "ai"}, {"module_title", "الفصل " + std::to_string(i + 1)},
                     {"question", "احسب $" + std::to_string(i + 2) + "\\times 3$."}};
        if (!weights[i].is_null()) card["base_xp"] = weights[i];
        bank.push_back(card);
    }
    bank.push_back({{"id", "mcq"}, {"validation", "mcq"}, {"question", "اختر"}});
    return bank;
}

json seven() { return cards({json(), json(), json(), json(), json(), json(), json()}); }

class MockExamTest : public ExamFixture {
protected:
    // Writes the same bank for both exam years before the screen opens. A learner who exists
    // already just has the year changed, so a test can open the exam several times with the same
    // profile and its log.
    MockExamGame* open_exam(const json& bank, const QString& year = QStringLiteral("4AM")) {
        write_packaged(QStringLiteral("flashcards/ported/4AM_BEM.json"), bank);
        write_packaged(QStringLiteral("flashcards/ported/3AS_EXAMS.json"), bank);
        if (profile) profile->selected_year = year;
        else set_learner(year, year == QLatin1String("3AS") ? QStringLiteral("mathematics") : QString());
        return qobject_cast<MockExamGame*>(show_screen(MockExamGame::PATH));
    }
    template <class T = QWidget>
    static T* part(QWidget* root, const char* name) {
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    static QString text(QWidget* root, const char* name) {
        auto* label = part<QLabel>(root, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    static QColor colour(QLabel* label) { return label->palette().color(QPalette::WindowText); }
    // QAbstractButton::click does nothing on a disabled button, so such a press goes by in
    // silence. The ASSERT ends just this helper.
    static void click(QWidget* root, const char* name) {
        auto* b = part<QAbstractButton>(root, name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // Marks by hand, as the pupil drags the slider (in quarters).
    static void slide(MockExamGame* exam, int quarters) { exam->slider()->setValue(quarters); }
    void type_and_grade(MockExamGame* exam, const QString& solution) {
        exam->solution_field()->setPlainText(solution);
        click(exam, "GradeButton");
    }
};

// frames(1, s) passes one frame of s seconds, which skips hours at once. The time left goes 7200,
// 3600, 3599, 301, 300, and the warning colour comes at 300, not at 301.
TEST_F(MockExamTest, ClockCountsDownOnTheFrameClockAndTimeOutEndsTheExam) {
    MockExamGame* exam = open_exam(cards({json(), json(), json()}));
    ASSERT_NE(exam, nullptr);
    QLabel* timer = exam->timer_label();
    EXPECT_EQ(timer->text(), "2:00:00");
    EXPECT_EQ(colour(timer), ExamKit::success());
    frames(1, 3600.0);
    EXPECT_EQ(timer->text(), "1:00:00");
    frames(1, 1.0);
    EXPECT_EQ(timer->text(), "59:59");
    frames(1, 3298.0);
    EXPECT_EQ(timer->text(), "05:01");
    EXPECT_EQ(colour(timer), ExamKit::success());
    frames(1, 1.0);
    EXPECT_EQ(timer->text(), "05:00");
    EXPECT_EQ(colour(timer), ExamKit::error());

    // 26 quarters are the full worth of the first of three equal exercises, which get 6.5, 6.75
    // and 6.75.
    slide(exam, 26);  // 6.5 on the first exercise; the others never marked
    EXPECT_EQ(exam->results(), nullptr);
    frames(1, 300.0);
    ASSERT_NE(exam->results(), nullptr);
    EXPECT_EQ(timer->text(), "00:00");
    EXPECT_EQ(text(exam->results(), "TimeUpLabel"), MockExamGame::TIME_UP);
    EXPECT_EQ(text(exam->results(), "ResultMark"), "6.50 / 20");
    const QList<QLabel*> scores = exam->results()->findChildren<QLabel*>(QStringLiteral("ResultScore"));
    ASSERT_EQ(scores.size(), 3);
    EXPECT_EQ(scores[0]->text(), "6.50 / 6.50");
    EXPECT_EQ(scores[1]->text(), "0 / 6.75");
    EXPECT_EQ(scores[2]->text(), "0 / 6.75");
    EXPECT_TRUE(exam->model().finished());
}

// Two ways to have no exam: 1AS has a bank file that the screen doesn't use, and 4AM has one with
// nothing in it. The bank flag says which of them is written.
TEST_F(MockExamTest, AYearWithoutAnExamBankShowsTheEmptyExam) {
    struct Case {
        const char* name;
        QString year;
        bool bank;
    } cases[] = {{"1AS has no bank", QStringLiteral("1AS"), true}, {"4AM bank without exercises", QStringLiteral("4AM"), false}};
    for (const Case& c : cases) {
        if (c.bank) write_packaged(QStringLiteral("flashcards/ported/1AS_EXAMS.json"), seven());
        else write_packaged(QStringLiteral("flashcards/ported/4AM_BEM.json"), nlohmann::json::array());
        set_learner(c.year);
        auto* exam = qobject_cast<MockExamGame*>(show_screen(MockExamGame::PATH));
        ASSERT_NE(exam, nullptr) << c.name;
        EXPECT_EQ(text(exam, "EmptyLabel"), MockExamGame::EMPTY) << c.name;
        EXPECT_EQ(exam->timer_label()->text(), "") << c.name;
        EXPECT_EQ(text(exam, "ProgressLabel"), "") << c.name;
        EXPECT_NE(part<QAbstractButton>(exam, "BackToMenuButton"), nullptr) << c.name;
        // Longer than the two hours of an exam, so a running clock would have brought up the
        // results.
        frames(1, 8000.0);
        EXPECT_EQ(exam->results(), nullptr) << c.name;
    }
}

// Exercises past the end of quarters stay unmarked. "just under" is 14 + 11 + 11 + 3 = 39
// quarters, or 9.75, and 9.75 / 20 × 700 = 341.25 gives 341 XP. The mark is green at 10 and red at
// 9.75. With nothing earned, no award is sent at all, not one of 0.
TEST_F(MockExamTest, MentionColourAndExperienceOfTheFinalMark) {
    // Seven default exercises: 3.5, then 2.75 each; marks in quarters per exercise.
    struct Case {
        const char* name;
        std::vector<int> quarters;
        const char* mark;
        const char* mention;
        bool green;
        const char* xp;
        QStringList awards;
    } cases[] = {
        {"full marks", {14, 11, 11, 11, 11, 11, 11}, "20 / 20", "ممتاز ★", true, "+700 XP", {"700|mock_exam_completed|mock_exam||0|1"}},
        {"fourteen", {14, 11, 11, 11, 9}, "14 / 20", "جيد", true, "+490 XP", {"490|mock_exam_completed|mock_exam||0|1"}},
        {"ten", {14, 11, 11, 4}, "10 / 20", "مقبول ✔", true, "+350 XP", {"350|mock_exam_completed|mock_exam||0|1"}},
        {"just under", {14, 11, 11, 3}, "9.75 / 20", "دون المعدّل — واصل المراجعة", false, "+341 XP",
         {"341|mock_exam_completed|mock_exam||0|1"}},
        {"nothing", {}, "0 / 20", "دون المعدّل — واصل المراجعة", false, "+0 XP", {}},
    };
    with_result_road(QStringLiteral("4AM"));
    for (const Case& c : cases) {
        gamification->awards.clear();
        MockExamGame* exam = open_exam(seven());
        ASSERT_NE(exam, nullptr);
        for (size_t i = 0; i < c.quarters.size(); ++i) {
            // The slider marks the exercise on show, so this has to come before slide.
            exam->_show_exercise(int(i));
            slide(exam, c.quarters[i]);
        }
        exam->finish_now();
        ASSERT_NE(exam->results(), nullptr) << c.name;
        QLabel* mark = part<QLabel>(exam->results(), "ResultMark");
        EXPECT_EQ(mark->text(), c.mark) << c.name;
        EXPECT_EQ(colour(mark), c.green ? ExamKit::success() : ExamKit::error()) << c.name;
        EXPECT_EQ(text(exam->results(), "ResultMention"), QString::fromUtf8(c.mention)) << c.name;
        EXPECT_EQ(text(exam->results(), "ResultXp"), c.xp) << c.name;
        EXPECT_EQ(gamification->awards, c.awards) << c.name;
        EXPECT_EQ(part<QLabel>(exam->results(), "TimeUpLabel"), nullptr);
        exam->finish_now();  // only the first end counts
        EXPECT_EQ(gamification->awards, c.awards) << c.name;
        // The XP has gone to the gamification service; the profile must not get it a second time.
        EXPECT_TRUE(profile->log.isEmpty());
    }

    // Without the gamification service the profile takes the XP.
    Services::remove(QStringLiteral("Gamification"));
    MockExamGame* exam = open_exam(seven());
    slide(exam, 14);
    exam->finish_now();
    EXPECT_EQ(profile->log, QStringList{"add_xp|123"});  // 3.5 / 20 × 700 = 122.5
}

// FinishButton doesn't end the exam by itself; confirming its question does. Cancelling leaves
// both the exam and its clock going. After the next press the dialog is looked up again instead of
// using the pointer to the cancelled one.
TEST_F(MockExamTest, FinishAsksFirstAndContinueKeepsTheExamRunning) {
    MockExamGame* exam = open_exam(cards({json(), json()}));
    click(exam, "FinishButton");
    auto* dialog = exam->findChild<ConfirmationDialog*>(QStringLiteral("FinishDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "إنهاء الامتحان");
    EXPECT_EQ(dialog->ok_button()->text(), "إنهاء");
    EXPECT_EQ(dialog->cancel_button()->text(), "متابعة");
    click(exam, "FinishButton");  // a second press while it is open asks nothing more
    EXPECT_EQ(exam->findChildren<ConfirmationDialog*>(QStringLiteral("FinishDialog")).size(), 1);
    dialog->cancel();
    frames(1, 10.0);
    EXPECT_EQ(exam->results(), nullptr);
    EXPECT_EQ(exam->timer_label()->text(), "1:59:50");  // the clock ran on under the question

    click(exam, "FinishButton");
    dialog = exam->findChild<ConfirmationDialog*>(QStringLiteral("FinishDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->confirm();
    ASSERT_NE(exam->results(), nullptr);
    EXPECT_EQ(part<QLabel>(exam->results(), "TimeUpLabel"), nullptr);
    // More than the time left, so a running clock would show 00:00 here.
    frames(1, 8000.0);  // the clock stopped
    EXPECT_EQ(exam->timer_label()->text(), "1:59:50");
}

// Weights 150, 100 and 50 make 10, 6.75 and 3.25 points, and the slider counts quarters, so its
// maximum for the second exercise is 6.75 × 4 = 27. Moving on puts the next exercise's own
// solution and mark into the shared widgets; coming back has to restore those of the first.
TEST_F(MockExamTest, MovingBetweenExercisesKeepsSolutionsAndMarks) {
    MockExamGame* exam = open_exam(cards({json(150), json(100), json(50)}));
    EXPECT_EQ(text(exam, "PointsLabel"), "هذا التمرين على 10 نقطة");
    EXPECT_EQ(text(exam, "ProgressLabel"), "التمرين 1 / 3 — المجموع المؤقّت: 0 / 20");
    EXPECT_FALSE(part<QAbstractButton>(exam, "PreviousButton")->isEnabled());
    exam->solution_field()->setPlainText("حل الأول");
    slide(exam, 30);  // 7.5
    EXPECT_EQ(text(exam, "MarkValueLabel"), "7.50 / 10");
    click(exam, "NextButton");
    EXPECT_EQ(text(exam, "PointsLabel"), "هذا التمرين على 6.75 نقطة");
    EXPECT_EQ(exam->solution_field()->toPlainText(), "");
    EXPECT_EQ(exam->slider()->maximum(), 27);
    EXPECT_EQ(exam->slider()->value(), 0);
    // Setting the slider up for another exercise must not pass for a mark: -1 means unmarked,
    // while 0 is a mark of zero.
    EXPECT_EQ(exam->model().score(1), -1) << "showing an exercise marks nothing";
    click(exam, "NextButton");
    EXPECT_FALSE(part<QAbstractButton>(exam, "NextButton")->isEnabled());
    // setValue(0) on a slider at 0 emits no valueChanged, so a mark of zero has to come through
    // sliderReleased.
    emit exam->slider()->sliderReleased();  // touched where it stands: a zero is a mark
    EXPECT_EQ(exam->model().score(2), 0);
    exam->previous_exercise();
    exam->previous_exercise();
    EXPECT_EQ(exam->solution_field()->toPlainText(), "حل الأول");
    EXPECT_EQ(exam->slider()->value(), 30);
    EXPECT_EQ(text(exam, "ProgressLabel"), "التمرين 1 / 3 — المجموع المؤقّت: 7.50 / 20");
    // Two button presses and two direct calls of previous_exercise make 4, so the sound belongs to
    // the move and not to the button.
    EXPECT_EQ(audio->log.count("sfx:click"), 4);
}

// The caret lands inside the first empty pair of braces, or after the inserted text when there is
// none. Key 2 puts 7 characters at position 1, which end at 8, and the caret steps back to 7. Key
// 4 brings its braces filled, so the caret stays at the end, 1 + 4 = 5.
TEST_F(MockExamTest, KeypadInsertsAtTheCaretAndPutsItInsideTheBraces) {
    MockExamGame* exam = open_exam(cards({json()}));
    struct Case {
        int key;
        const char* text;
        int caret;  // where the caret lands, from "ab" with the caret between the letters
    } cases[] = {{0, "a\\div b", 6}, {2, "a\\sqrt{}b", 7}, {5, "a^{}b", 3}, {6, "a\\dfrac{}{}b", 8}, {4, "a^{2}b", 5}};
    for (const Case& c : cases) {
        exam->solution_field()->setPlainText("ab");
        // textCursor gives a copy, so the moved one has to be set back on the field.
        QTextCursor cursor = exam->solution_field()->textCursor();
        cursor.setPosition(1);
        exam->solution_field()->setTextCursor(cursor);
        part<QAbstractButton>(exam, QStringLiteral("MathKey%1").arg(c.key).toLatin1().constData())->click();
        EXPECT_EQ(exam->solution_field()->toPlainText(), c.text) << c.key;
        EXPECT_EQ(exam->solution_field()->textCursor().position(), c.caret) << c.key;
    }
    // A key that took the focus would take it from the solution field while the pupil is writing.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(part<QWidget>(exam, QStringLiteral("MathKey%1").arg(i).toLatin1().constData())->focusPolicy(), Qt::NoFocus);
}

// Each case breaks one condition and leaves the others met, so the status names the reason under
// test.
TEST_F(MockExamTest, GradingIsRefusedWithTheReasonAndNothingIsSent) {
    struct Case {
        const char* name;
        bool key, busy;
        int budget_left;
        const char* solution;
        QString status;
    } cases[] = {
        {"no key", false, false, 2, "x = 18 لأن", MockExamGame::NO_KEY},
        {"busy", true, true, 2, "x = 18 لأن", MockExamGame::BUSY},
        {"too short", true, false, 2, " 1 ", MockExamGame::TOO_SHORT},
        {"budget spent", true, false, 0, "x = 18 لأن", MockExamGame::DAILY_LIMIT_MESSAGE},
    };
    with_teacher();
    MockExamGame* exam = open_exam(cards({json(), json()}));
    for (const Case& c : cases) {
        ai->key = c.key;
        ai->busy = c.busy;
        budget->left = c.budget_left;
        type_and_grade(exam, c.solution);
        EXPECT_EQ(exam->status_label()->text(), c.status) << c.name;
        EXPECT_TRUE(ai->requests.empty()) << c.name;
        // A refusal must leave no exercise waiting, or a later reply meant for another screen
        // would be taken as its mark.
        EXPECT_EQ(exam->model().grading_index(), -1) << c.name;
    }
    // Without the AI service at all.
    Services::remove(QStringLiteral("AI"));
    // A missing service is reported in the same words as a missing key.
    type_and_grade(exam, "x = 18 لأن");
    EXPECT_EQ(exam->status_label()->text(), MockExamGame::NO_KEY);
}

// The reply belongs to the exercise that was on show when GradeButton was pressed, even if the
// pupil has moved on. Exercise 2 gets the 6, while the slider of exercise 3 stays at its 8
// quarters; the total is 6 + 2 = 8.
TEST_F(MockExamTest, AGradingReplyGoesToTheExerciseItWasAskedFor) {
    with_teacher();
    MockExamGame* exam = open_exam(cards({json(10), json(90), json(100)}));  // 1, 9, 10 points
    exam->_show_exercise(1);
    type_and_grade(exam, "الحل: 3 × 3 = 9");
    ASSERT_EQ(ai->requests.size(), 1u);
    EXPECT_EQ(ai->requests[0].statement, "احسب $3\\times 3$.");
    EXPECT_EQ(ai->requests[0].answer, "الحل: 3 × 3 = 9");
    EXPECT_DOUBLE_EQ(ai->requests[0].max_points, 9);
    EXPECT_EQ(ai->requests[0].reference, "");
    emit ai->correction_started();
    EXPECT_EQ(exam->status_label()->text(), MockExamGame::GRADING);

    exam->next_exercise();  // exercise 3 shown when exercise 2's answer comes
    slide(exam, 8);
    emit ai->grading_completed(true, 6.0, "جيد SCORE: 6/9");
    EXPECT_EQ(exam->model().score(1), 6);
    EXPECT_EQ(exam->model().feedback(1), "جيد SCORE: 6/9");
    EXPECT_EQ(exam->status_label()->text(), MockExamGame::DEFAULT_STATUS);
    EXPECT_EQ(exam->slider()->value(), 8);
    EXPECT_EQ(text(exam, "ProgressLabel"), "التمرين 3 / 3 — المجموع المؤقّت: 8 / 20");

    // A reply nobody here asked for changes nothing.
    emit ai->grading_completed(true, 1.0, "another screen's");
    // The first reply ended the wait, so the second finds no exercise to go to.
    EXPECT_EQ(exam->model().score(1), 6);
    EXPECT_EQ(exam->model().score(2), 2);
}

// The model keeps the exact 4 / 3 while the slider goes to the nearest quarter: 1.333 × 4 = 5.33,
// so step 5. Moving the slider from code must not write its 1.25 back as the mark, neither now nor
// when the exercise is shown again.
TEST_F(MockExamTest, AnUnroundedScoreShowsTwoDecimalsAndTheNearestStep) {
    with_teacher();
    MockExamGame* exam = open_exam(cards({json(10), json(90)}));  // 2 then 18 points
    type_and_grade(exam, "<b>حلّي</b>");
    const QString reply = QStringLiteral("[b]جيد[/b] <i>x</i> &amp; SCORE: 2/3");
    emit ai->grading_completed(true, 4.0 / 3.0, reply);
    EXPECT_EQ(exam->status_label()->text(), "✔ تم التصحيح — العلامة: 1.33 / 2");
    EXPECT_EQ(exam->slider()->value(), 5);  // 1.25
    EXPECT_NEAR(exam->model().score(0), 4.0 / 3.0, 1e-12);
    EXPECT_EQ(text(exam, "ProgressLabel"), "التمرين 1 / 2 — المجموع المؤقّت: 1.33 / 20");
    // The reply is a maths text, never markup.
    EXPECT_EQ(part<MathTeXLabel>(exam, "FeedbackLabel")->_source, reply);
    // The solution and the reply hold tags that a rich-text label would turn into formatting.
    for (QLabel* label : exam->findChildren<QLabel*>()) EXPECT_NE(label->textFormat(), Qt::RichText);
    exam->next_exercise();
    exam->previous_exercise();
    EXPECT_EQ(part<MathTeXLabel>(exam, "FeedbackLabel")->_source, reply) << "the accepted reply stays with its exercise";
    EXPECT_EQ(exam->model().score(0), 4.0 / 3.0) << "showing it again does not round the mark";
    exam->finish_now();
    EXPECT_EQ(exam->results()->findChildren<QLabel*>(QStringLiteral("ResultScore"))[0]->text(), "1.33 / 2");
}

// The service message is shown in the feedback label but not stored with the exercise, so the
// model's feedback stays empty. The mark set by hand, 4 quarters = 1, survives, and no exercise is
// left waiting.
TEST_F(MockExamTest, AFailedGradingKeepsTheMarkAndShowsTheServiceMessage) {
    with_teacher();
    MockExamGame* exam = open_exam(cards({json(), json()}));
    slide(exam, 4);
    type_and_grade(exam, "حل طويل بما يكفي");
    emit ai->grading_completed(false, -1.0, "الأستاذ الذكي غير متاح الآن.");
    EXPECT_EQ(exam->status_label()->text(), MockExamGame::FAILED);
    EXPECT_EQ(part<MathTeXLabel>(exam, "FeedbackLabel")->_source, "الأستاذ الذكي غير متاح الآن.");
    EXPECT_EQ(exam->model().score(0), 1);
    EXPECT_EQ(exam->model().feedback(0), "");
    EXPECT_EQ(exam->model().grading_index(), -1);
}

// The service outlives the screen, and a request is still open when the screen goes. Emitting
// afterwards must not reach the deleted object; Qt cuts connections whose receiver is destroyed.
TEST_F(MockExamTest, TheTeacherListensOnlyWhileTheScreenLives) {
    with_teacher();
    MockExamGame* exam = open_exam(cards({json(), json()}));
    type_and_grade(exam, "حل طويل بما يكفي");
    QPointer<MockExamGame> gone(exam);
    delete exam;
    emit ai->correction_started();
    emit ai->grading_completed(true, 3.0, "late");  // nothing left to receive it
    EXPECT_TRUE(gone.isNull());
}

// The fake registered under ui/SmartTeacher records its setup arguments. Two presses must open one
// overlay, and it gets the statement of exercise 2, which is on show.
TEST_F(MockExamTest, OneSmartTeacherOverlayOnTheCurrentStatement) {
    ScreenRegistry::instance().add(QStringLiteral("ui/SmartTeacher"), [] { return new FakeSmartTeacher; });
    MockExamGame* exam = open_exam(cards({json(), json()}));
    exam->next_exercise();
    click(exam, "TeacherButton");
    click(exam, "TeacherButton");
    const QList<QWidget*> overlays = exam->findChildren<QWidget*>(QStringLiteral("SmartTeacherOverlay"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(overlays.size(), 1);
    auto* teacher = overlays[0]->findChild<FakeSmartTeacher*>();
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->setup_args.value(0).toString(), "احسب $3\\times 3$.");
    EXPECT_EQ(teacher->setup_args.value(1).toString(), "");
    frames(1, 5.0);
    EXPECT_EQ(exam->timer_label()->text(), "1:59:55");  // the exam goes on beneath it
    overlays[0]->findChild<QAbstractButton*>(QStringLiteral("SmartTeacherClose"))->click();
    frames(1);
    EXPECT_TRUE(exam->findChildren<QWidget*>(QStringLiteral("SmartTeacherOverlay")).isEmpty());
}

// Enters the exam from the menu through the navigation service, so there is a screen to go back
// to. The first exam gets a mark and loses 100 seconds, which would make state carried into the
// retry visible.
TEST_F(MockExamTest, RetryStartsAFreshExamAndBackLeaves) {
    write_packaged(QStringLiteral("flashcards/ported/4AM_BEM.json"), cards({json(), json()}));
    set_learner(QStringLiteral("4AM"));
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    QWidget* start = show_screen(QStringLiteral("ui/MainMenu"));
    ASSERT_EQ(nav->change_scene(MockExamGame::PATH), NavStatus::Success);
    frames(3);
    auto* exam = qobject_cast<MockExamGame*>(stage->current_screen());
    ASSERT_NE(exam, nullptr);
    slide(exam, 8);
    frames(1, 100.0);
    exam->finish_now();
    click(exam->results(), "RetryButton");
    frames(3);
    auto* fresh = qobject_cast<MockExamGame*>(stage->current_screen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, exam);
    EXPECT_EQ(fresh->timer_label()->text(), "2:00:00");
    EXPECT_EQ(fresh->model().score(0), -1);
    fresh->finish_now();
    click(fresh->results(), "BackToMenuButton");
    frames(90);  // the animated return
    // Back must give the very menu widget that was left, not a new one of the same kind.
    EXPECT_EQ(stage->current_screen(), start);
}

// The results panel is a second layout on the same screen, so it is measured too, once finish_now
// has built it. The frames before the checks let sizes settle.
TEST_F(MockExamTest, LayoutHoldsAtPhoneSizes) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        stage->resize(size);
        MockExamGame* exam = open_exam(seven());
        frames(2);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(exam), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::overlaps(exam), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::cut_off(exam), QStringList()) << size.width();
        exam->finish_now();
        frames(2);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(exam->results()), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::overlaps(exam->results()), QStringList()) << size.width();
        EXPECT_EQ(LayoutCheck::cut_off(exam->results()), QStringList()) << size.width();
    }
}

}  // namespace
