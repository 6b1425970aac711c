/*
 * Drives the past papers screen from the list through questions, hint, steps, smart teacher and
 * mock reader to the results and back out. The fixture writes an index and several papers into the
 * packaged folder, and open() sets the learner before it creates the screen, because the list
 * depends on year and stream. Tests then act through the screen's methods or its buttons and find
 * widgets by object name or type. Deletions are carried out as frames run, so a check that
 * something is gone comes after frames().
 */
#include "ExamFixture.h"

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "exams/AnnalesScreen.h"
#include "exams/BacPaperReader.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/solution/AnnalesSolutionPanel.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "support/LayoutCheck.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using nlohmann::json;

namespace {

// The right answer is `value`, and the only solution step shows it as math, such as $x=1$, which
// the smart teacher test expects back as its reference. The id is part of the prompt, so a test
// can tell which question is on screen.
json question(const char* id, double points, int value) {
    return {{"q_id", id},
            {"prompt", std::string("احسب العدد المطلوب في السؤال ") + id + "."},
            {"points", points},
            {"answer_spec", {{"type", "number"}, {"value", value}}},
            {"solution_steps", {{{"text", "$x=" + std::to_string(value) + "$"}}}}};
}

// Three questions over two exercises, with the right answers 1, 2 and 3 in that order. The default
// points add up to 10, so each point is worth 2 in the mark out of 20. Only the first question has
// a hint, which leaves the others to test the fallback.
json bem_paper(double a = 2, double b = 3, double c = 5) {
    json first = question("p1-q1", a, 1), second = question("p1-q2", b, 2), third = question("p1-q3", c, 3);
    first["hint"] = "ابدأ بالتبسيط.";
    return {{"content_kind", "bank_training"},
            {"exercises",
             {{{"title", "التمرين الأول"}, {"statement", "نعتبر العبارة $E=(x-1)^2$."}, {"questions", {first, second}}},
              {{"title", "التمرين الثاني"}, {"statement", ""}, {"questions", {third}}}}}};
}

// The exercise has a statement and steps but no questions list: this paper is read in
// BacPaperReader, not answered page by page.
json mock_paper() {
    return {{"content_kind", "bac_mock_paper"},
            {"exam_id", "bac_mock_math_01"},
            {"exercises", {{{"id", "e1"}, {"title", "التمرين الأول"}, {"points", 20}, {"statement", "$u_0=1$"}, {"solution_steps", {"$u_1=2$"}}}}}};
}

class AnnalesScreenTest : public ExamFixture {
protected:
    void SetUp() override {
        ExamFixture::SetUp();
        // The index holds papers that open beside some that must be refused. mock_2.json and
        // old.json are listed but not written, as the tests only look at whether their titles
        // appear.
        write_packaged(QStringLiteral("flashcards/annales/_INDEX.json"),
                       {{"exams",
                         {{{"type", "bem"}, {"content_kind", "bank_training"}, {"title", "موضوع BEM 1"}, {"level", "4AM"}, {"file", "bem_1.json"}},
                          {{"type", "bem"}, {"title", "أصفار"}, {"level", "4AM"}, {"file", "zeros.json"}},
                          {{"type", "bem"}, {"title", "خارج المجلد"}, {"level", "4AM"}, {"file", "../escape.json"}},
                          {{"type", "bem"}, {"title", "فارغ"}, {"level", "4AM"}, {"file", "empty.json"}},
                          {{"type", "bac"}, {"content_kind", "bac_mock_paper"}, {"title", "تحضيري رياضيات"}, {"level", "3AS"},
                           {"stream", "mathematics"}, {"file", "mock_1.json"}},
                          {{"type", "bac"}, {"content_kind", "bac_mock_paper"}, {"title", "تحضيري علوم"}, {"level", "3AS"},
                           {"stream", "experimental_sciences"}, {"file", "mock_2.json"}},
                          {{"type", "bac"}, {"content_kind", "past_paper"}, {"title", "بكالوريا قديمة"}, {"level", "3AS"}, {"file", "old.json"}}}}});
        write_packaged(QStringLiteral("flashcards/annales/bem_1.json"), bem_paper());
        write_packaged(QStringLiteral("flashcards/annales/zeros.json"), bem_paper(0, 0, 0));
        // Really written, one folder above the papers, so that its refusal comes from the climbing
        // name and not from a missing file.
        write_packaged(QStringLiteral("flashcards/escape.json"), bem_paper());
        write_packaged(QStringLiteral("flashcards/annales/empty.json"), {{"exercises", json::array()}});
        write_packaged(QStringLiteral("flashcards/annales/mock_1.json"), mock_paper());
        // Parent of the screens that open() makes, and the stage's current screen, which must
        // still be current once they close.
        home = new QWidget;
        stage->add_screen(home);
        stage->set_current_screen(home);
    }
    // The learner has to be set before the screen opens, as the list is built for that year and
    // stream. The screen is parented to home by hand and not made the stage's current one, so it
    // lies over home.
    AnnalesScreen* open(const QString& year, const QString& stream = QString()) {
        set_learner(year, stream);
        auto* screen = qobject_cast<AnnalesScreen*>(ScreenRegistry::instance().instantiate(AnnalesScreen::PATH));
        EXPECT_NE(screen, nullptr);
        screen->setParent(home);
        screen->setGeometry(home->rect());
        screen->show();
        screen->open();
        frames(2);
        return screen;
    }
    static QStringList card_titles(AnnalesScreen* screen) {
        QStringList out;
        for (const json& entry : screen->papers()) out << QString::fromStdString(entry.value("title", ""));
        return out;
    }
    // Types the text and presses the exercise's own submit button, so a right answer reaches the
    // screen the way a learner's would. A missing exercise ends only this helper, not the calling
    // test.
    void answer(AnnalesScreen* screen, const QString& text) {
        InputExercise* exercise = screen->exercise();
        ASSERT_NE(exercise, nullptr);
        exercise->answer_input()->setText(text);
        exercise->findChild<KitButton*>(QStringLiteral("SubmitButton"))->click();
        frames(1);
    }
    static QString label(QWidget* root, const char* name) {
        auto* l = root->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    QWidget* home = nullptr;
};

TEST_F(AnnalesScreenTest, EachLearnerSeesThePapersOfTheirExam) {
    // The 4AM row includes papers that will not open, and the sciences row one whose file does not
    // exist: the list follows the index, and start_paper() does the refusing. The old past paper
    // is shown to neither 3AS learner.
    struct Case {
        const char* year;
        const char* stream;
        QStringList titles;
        const char* heading;
    } cases[] = {
        {"4AM", "", {"موضوع BEM 1", "أصفار", "خارج المجلد", "فارغ"}, "مواضيع BEM"},
        {"3AS", "mathematics", {"تحضيري رياضيات"}, "مواضيع البكالوريا"},
        {"3AS", "experimental_sciences", {"تحضيري علوم"}, "مواضيع البكالوريا"},
    };
    for (const Case& c : cases) {
        AnnalesScreen* screen = open(c.year, c.stream);
        EXPECT_EQ(card_titles(screen), c.titles) << c.year << c.stream;
        EXPECT_EQ(label(screen, "PapersTitle"), QString::fromUtf8(c.heading));
        EXPECT_EQ(screen->findChildren<QAbstractButton*>(QStringLiteral("StartButton")).size(), c.titles.size());
        // Closes this row's screen before the next row opens another over the same home.
        screen->_close();
        frames(1);
    }
}

TEST_F(AnnalesScreenTest, NoIndexShowsNoPapers) {
    // An index that is no object reads as none (removing the test's copy would fall back on the
    // packaged index).
    write_packaged(QStringLiteral("flashcards/annales/_INDEX.json"), nlohmann::json::array());
    // SetUp has already written a full index; replacing it works because the screen is created
    // only here.
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    EXPECT_EQ(label(screen, "NoPapersLabel"), AnnalesScreen::NO_PAPERS);
    screen->open();  // a second open builds nothing more
    EXPECT_EQ(screen->findChildren<QLabel*>(QStringLiteral("NoPapersLabel")).size(), 1);
}

TEST_F(AnnalesScreenTest, PapersThatCannotOpenLeaveTheList) {
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    // Four reasons to refuse: a name that climbs out of the folder, a paper without exercises, a
    // file that is not listed, and a mock that exists but is not in a 4AM learner's list. In each
    // case the screen must stay on the list page.
    for (const char* file : {"../escape.json", "empty.json", "missing.json", "mock_1.json"}) {
        EXPECT_FALSE(screen->start_paper(QString::fromLatin1(file))) << file;
        EXPECT_EQ(screen->page(), "list") << file;
    }
}

TEST_F(AnnalesScreenTest, TheMarkCountsThePointsOfTheQuestionsAnsweredRight) {
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    auto* learner = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    // Read before the paper starts, so that the difference at the end holds only what the answers
    // paid.
    const qint64 xp = learner->student_xp();
    ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
    EXPECT_EQ(label(screen, "QuestionPosition"), "السؤال 1 من 3");
    // The first question is worth 2 points, at ten XP a point.
    EXPECT_EQ(screen->exercise()->card()["base_xp"], 20);
    // On the page a blank line parts statement and prompt; the smart teacher gets the same text
    // with a single line break.
    EXPECT_EQ(screen->findChild<MathTeXLabel*>(QStringLiteral("QuestionStatement"))->_source,
              "نعتبر العبارة $E=(x-1)^2$.\n\nاحسب العدد المطلوب في السؤال p1-q1.");
    EXPECT_EQ(screen->findChildren<QAbstractButton*>(QStringLiteral("PreviousButton")).size(), 0);
    // The first question is left unanswered. Its 2 points still count in the total, so the mark is
    // (3 + 5) / 10 * 20 = 16.00.
    screen->next_question();
    answer(screen, "2");
    screen->next_question();
    EXPECT_EQ(screen->findChild<QAbstractButton*>(QStringLiteral("NextButton"))->text(), "إنهاء وعرض النتيجة ⚑");
    answer(screen, "3");
    // On the last question the next button ends the paper, so this click leads to the results and
    // not to another question.
    screen->findChild<QAbstractButton*>(QStringLiteral("NextButton"))->click();
    EXPECT_EQ(screen->page(), "results");
    EXPECT_EQ(label(screen, "ResultMark"), "16.00 / 20");
    EXPECT_EQ(label(screen, "ResultCount"), "أجبت صحيحاً عن 2 من 3 سؤالاً.");
    // The exercise paid each question's XP itself: 3 and 5 points.
    EXPECT_EQ(learner->student_xp() - xp, 80);

    screen->findChild<QAbstractButton*>(QStringLiteral("BackToPapersButton"))->click();
    EXPECT_EQ(screen->page(), "list");
    EXPECT_EQ(card_titles(screen).size(), 4);
}

TEST_F(AnnalesScreenTest, AQuestionAnsweredRightAgainCountsOnce) {
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
    answer(screen, "1");
    screen->next_question();
    screen->previous_question();
    // Going back gives an exercise that accepts an answer again. The score must stay at 2, which
    // makes 2 / 10 * 20 = 4.00; counting it twice would show 8.00.
    answer(screen, "1");
    EXPECT_EQ(screen->score(), 2);
    EXPECT_EQ(screen->answered(), 1);
    screen->show_results();
    EXPECT_EQ(label(screen, "ResultMark"), "4.00 / 20");
}

TEST_F(AnnalesScreenTest, EndingAtOnceOrWithZeroPointsGivesZero) {
    // Ending bem_1.json at once gives 0 of 10. In zeros.json the total itself is 0, so a right
    // answer must still give 0.00, while the count of right answers rises to 1 because it does not
    // depend on points.
    struct Case {
        const char* file;
        bool answer_first;
    } cases[] = {{"bem_1.json", false}, {"zeros.json", true}};
    for (const Case& c : cases) {
        AnnalesScreen* screen = open(QStringLiteral("4AM"));
        ASSERT_TRUE(screen->start_paper(QString::fromLatin1(c.file)));
        if (c.answer_first) answer(screen, "1");
        screen->findChild<QAbstractButton*>(QStringLiteral("EndButton"))->click();
        EXPECT_EQ(label(screen, "ResultMark"), "0.00 / 20") << c.file;
        EXPECT_EQ(label(screen, "ResultCount"), QStringLiteral("أجبت صحيحاً عن %1 من 3 سؤالاً.").arg(c.answer_first ? 1 : 0));
        screen->_close();
        frames(1);
    }
}

TEST_F(AnnalesScreenTest, ALateCompletionFromAPageAlreadyLeftIsIgnored) {
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
    // A QPointer turns null when its object is destroyed, so the test can see that the exercise
    // outlives next_question() and is gone a frame later.
    QPointer<InputExercise> first = screen->exercise();
    screen->next_question();
    ASSERT_TRUE(first);  // freed at the end of the frame, after a signal it may still send
    // Sent by hand with the id and XP of a genuine completion. The screen already shows the second
    // question, so neither the score nor the count may move.
    emit first->exercise_completed(QStringLiteral("p1-q1"), 20);
    EXPECT_EQ(screen->score(), 0);
    EXPECT_EQ(screen->answered(), 0);
    frames(1);
    EXPECT_TRUE(first.isNull());
}

TEST_F(AnnalesScreenTest, OnePanelAtATimeAndTheHintFallsBack) {
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
    screen->open_hint();
    screen->open_steps();  // refused while the hint is open
    QList<AnnalesSolutionPanel*> panels = screen->findChildren<AnnalesSolutionPanel*>();
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels[0]->findChild<QLabel*>(QStringLiteral("Heading"))->text(), "تلميح");
    EXPECT_EQ(panels[0]->step_count(), 1);
    panels[0]->hide();
    // The deletion is only queued here. The frame that follows carries it out, so the search below
    // cannot count the old panel along with the new one.
    Node::queue_free(panels[0]);
    frames(1);
    screen->next_question();  // no hint field
    screen->open_hint();
    panels = screen->findChildren<AnnalesSolutionPanel*>();
    ASSERT_EQ(panels.size(), 1);
    // The fallback text may sit in a plain label or a math label, so both kinds are searched and
    // one hit is enough.
    bool fallback = false;
    for (QLabel* l : panels[0]->findChildren<QLabel*>()) fallback |= l->text().contains(AnnalesScreen::NO_HINT);
    for (MathTeXLabel* l : panels[0]->findChildren<MathTeXLabel*>()) fallback |= l->_source.contains(AnnalesScreen::NO_HINT);
    EXPECT_TRUE(fallback);
}

TEST_F(AnnalesScreenTest, TheSmartTeacherGetsTheStatementAndTheStepsAsReference) {
    // Registered before the overlay is opened, so that the screen gets a fake that keeps the
    // arguments of its setup call.
    ScreenRegistry::instance().add(QStringLiteral("ui/SmartTeacher"), [] { return new FakeSmartTeacher; });
    AnnalesScreen* screen = open(QStringLiteral("4AM"));
    ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
    screen->open_smart_teacher();
    // The second call must not stack another overlay, hence the count of one below.
    screen->open_smart_teacher();
    const QList<QWidget*> overlays = screen->findChildren<QWidget*>(QStringLiteral("SmartTeacherOverlay"));
    ASSERT_EQ(overlays.size(), 1);
    auto* teacher = overlays[0]->findChild<FakeSmartTeacher*>();
    // value() gives an empty variant for an argument that was not passed, so a short list fails
    // the comparison and does not read out of range.
    EXPECT_EQ(teacher->setup_args.value(0).toString(), "نعتبر العبارة $E=(x-1)^2$.\nاحسب العدد المطلوب في السؤال p1-q1.");
    EXPECT_EQ(teacher->setup_args.value(1).toString(), "• $x=1$");
    // The back key, while it is open, closes the whole screen.
    QPointer<AnnalesScreen> alive(screen);
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    frames(3);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(AnnalesScreenTest, AMockPaperOpensOneReaderAboveTheListAndBackClosesItFirst) {
    AnnalesScreen* screen = open(QStringLiteral("3AS"), QStringLiteral("mathematics"));
    ASSERT_TRUE(screen->start_paper(QStringLiteral("mock_1.json")));
    // Refused while the first reader is open, so a double tap cannot stack two.
    EXPECT_FALSE(screen->start_paper(QStringLiteral("mock_1.json")));
    EXPECT_EQ(screen->findChildren<BacPaperReader*>().size(), 1);
    // The reader lies above the list and is not a page of its own, which is why the first back
    // press can return to the list.
    EXPECT_EQ(screen->page(), "list");
    QPointer<BacPaperReader> reader(screen->reader());
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    nav->go_back();
    frames(3);
    EXPECT_TRUE(reader.isNull());
    QPointer<AnnalesScreen> alive(screen);
    EXPECT_TRUE(alive && alive->isVisible());
    // Puts 500 ms of clock time between the two back presses, so that the second does not fall at
    // the same moment as the first.
    Clock::instance().advance_ms(500);
    nav->go_back();
    frames(3);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(stage->current_screen(), home);
}

TEST_F(AnnalesScreenTest, ButtonsTakeAFingersSizeAndTheLayoutHolds) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        stage->resize(size);
        // home is resized along with the stage because open() copies its rectangle to the screen
        // once, when the screen is made.
        home->resize(size);
        AnnalesScreen* screen = open(QStringLiteral("4AM"));
        const auto check = [&](const char* page) {
            // Lets the page just shown be laid out before its widgets are measured.
            frames(2);
            for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
                if (b->isVisible()) {
                    EXPECT_GE(b->height(), 48) << page << " " << b->objectName().toStdString();
                    EXPECT_GE(b->width(), 80) << page << " " << b->objectName().toStdString();
                }
            // The three layout checks return lists, so comparing with an empty one lets the
            // failure message show what was found.
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(screen), QStringList()) << page << size.width();
            EXPECT_EQ(LayoutCheck::overlaps(screen), QStringList()) << page << size.width();
            EXPECT_EQ(LayoutCheck::cut_off(screen), QStringList()) << page << size.width();
        };
        check("list");
        ASSERT_TRUE(screen->start_paper(QStringLiteral("bem_1.json")));
        check("question");
        // A later question is measured too, since the first has no previous button and so a
        // different row of buttons.
        screen->next_question();
        check("second question");
        screen->show_results();
        check("results");
        // Each size gets a fresh screen, so this one is closed before the loop resizes the stage
        // again.
        screen->_close();
        frames(1);
    }
}

}  // namespace
