// The 3AS guided lab inside the explainer screen, over a small lesson file: topics offered, the
// step machine, the question, the progress file (damaged ones kept aside), the picture steps with
// the workspace, the animation, the compact layout and the session guard.
#include "support/LabFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "explainers/ExplainerFullscreenWorkspace.h"
#include "explainers/ExplainerPlayer.h"
#include "explainers/GuidedConceptCanvas.h"
#include "explainers/GuidedExplainer3AS.h"
#include "explainers/UnitCircleCanvas.h"
#include "math/MathTeXLabel.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using Lab = GuidedExplainer3AS;

// Progress is checked both through the lab and through the file it saves. A test prepares the file
// with write_save() before open(), and leave() followed by open() makes a new lab read back what
// the last one stored.
class GuidedLab : public LabFixture {
protected:
    QString save_path() const { return data_path(Lab::SAVE_PATH); }
    nlohmann::json saved() const { return data_json(Lab::SAVE_PATH); }
    void write_save(const QByteArray& bytes) { write_data(Lab::SAVE_PATH, bytes); }
    Lab* open(const QString& topic = QStringLiteral("derivative")) { return open_lab<Lab>(topic); }
    // To step 3, the question passed there when asked.
    static void to_question(Lab* lab, bool pass) {
        while (lab->step() < 3) lab->next_button()->click();
        // The frames let the step build its answer buttons before one is pressed. In the lesson
        // used here the first option is the right answer.
        frames(2);
        if (pass) lab->options().first()->click();
    }
    // The workspace opens a little after the step is reached, so it is looked up two frames later.
    // The result is null when none has opened.
    ExplainerFullscreenWorkspace* workspace_after_frames(Lab* lab) {
        frames(2);
        return lab->workspace();
    }
};

TEST_F(GuidedLab, OffersOnlyVisibleWholeLessonsAndCreatesTheRecordAtOnce) {
    // The visible list must be set before the lab opens, as the topics offered are the part of it
    // that also has a whole lesson.
    ExplainerPlayer::lesson_topics = {QStringLiteral("derivative"), QStringLiteral("limits"), QStringLiteral("integral"),
                                      QStringLiteral("sequences"), QStringLiteral("trig_circle"),
                                      QStringLiteral("complex"), QStringLiteral("graphical_discussion")};
    Lab* lab = open(QStringLiteral("integral"));
    ASSERT_TRUE(lab);
    // A lesson short of six steps, one whose answer is no option and a record that is no lesson
    // are not offered; nor space_geo, which has a lesson but is not in the visible list.
    EXPECT_EQ(lab->topics(), (QStringList{"derivative", "limits", "trig_circle", "graphical_discussion"}));
    EXPECT_EQ(lab->topic(), QStringLiteral("derivative")) << "an initial topic not offered starts at the first";
    EXPECT_EQ(lab->picker()->itemText(0), QStringLiteral("العدد المشتق"));
    EXPECT_EQ(lab->picker()->itemText(1), QStringLiteral("النهايات وسلوك الدالة")) << "no ':' shows it whole";
    EXPECT_EQ(text(lab->counter()), QStringLiteral("خطوة 1 من 6 · تقدّمك محفوظ على هذا الجهاز"));
    EXPECT_FALSE(lab->previous_button()->isEnabled());
    // The whole file is compared: opening alone writes the record, with step 0 already marked as
    // visited and the steps used as text keys.
    EXPECT_EQ(saved(), nlohmann::json::parse(
                           R"({"derivative":{"step":0,"passed":false,"visited":{"0":true},"complete":false}})"));
}

TEST_F(GuidedLab, QuestionLocksNextAndAPassStays) {
    Lab* lab = open();
    ASSERT_TRUE(lab);
    to_question(lab, false);
    EXPECT_EQ(lab->step(), 3);
    EXPECT_FALSE(lab->next_button()->isEnabled());
    // Calling next() directly goes round the disabled button, so the lock has to hold in the step
    // machine as well.
    lab->next();
    EXPECT_EQ(lab->step(), 3);
    EXPECT_EQ(text(lab->feedback()), Lab::ASK);
    lab->options()[1]->click();
    EXPECT_TRUE(text(lab->feedback()).startsWith(Lab::RETRY + QStringLiteral("\nبعبارة أبسط: الخطوة 4.")));
    EXPECT_FALSE(lab->next_button()->isEnabled());
    lab->options()[0]->click();
    EXPECT_TRUE(text(lab->feedback()).startsWith(Lab::RIGHT + QLatin1Char('\n')));
    EXPECT_TRUE(lab->next_button()->isEnabled());
    lab->options()[2]->click();  // a wrong answer after passing keeps the way on
    EXPECT_TRUE(text(lab->feedback()).startsWith(Lab::RETRY));
    EXPECT_TRUE(lab->next_button()->isEnabled());
    // The stored mark must outlast the wrong answer given after it.
    EXPECT_TRUE(saved()["derivative"]["passed"].get<bool>());

    // A passed topic reopened on the question shows why at once.
    lab->next_button()->click();
    // Going on and back builds the question step again, now with the mark already set.
    lab->previous_button()->click();
    EXPECT_EQ(text(lab->feedback()), QStringLiteral("لأن $f'(x)=2x$ ومنه $f'(2)=4$."));
    EXPECT_TRUE(lab->next_button()->isEnabled());
}

TEST_F(GuidedLab, ResumesTheStepWithItsMarks) {
    Lab* lab = open();
    ASSERT_TRUE(lab);
    to_question(lab, true);
    lab->next_button()->click();
    EXPECT_EQ(lab->step(), 4);
    EXPECT_EQ(lab->next_button()->text(), QStringLiteral("إلى الخلاصة"));
    leave();
    lab = open();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->step(), 4);
    EXPECT_TRUE(lab->passed());
    // The marks come from the file, since this lab was opened straight on step 4 and did not walk
    // through the earlier steps.
    EXPECT_EQ(lab->progress().visited, (QSet<int>{0, 1, 2, 3, 4}));
}

TEST_F(GuidedLab, SummaryTellsWhetherThePathIsComplete) {
    Lab* lab = open();
    ASSERT_TRUE(lab);
    // The record has nothing but a step, so the other fields must fall back to their defaults. It
    // is written while a lab is still open, which works only as long as leaving does not save that
    // lab's own record over it.
    write_save(R"({"derivative":{"step":5}})");
    leave();
    lab = open();
    ASSERT_TRUE(lab);
    EXPECT_EQ(text(lab->completion()), Lab::NOT_DONE);
    EXPECT_FALSE(saved()["derivative"]["complete"].get<bool>());
    EXPECT_EQ(lab->next_button()->text(), QStringLiteral("إعادة الشرح"));
    lab->next_button()->click();  // starts over, keeping the marks
    EXPECT_EQ(lab->step(), 0);
    // Walking on from step 0 visits the steps that were missing and passes the question; both are
    // needed before the summary calls the path complete.
    to_question(lab, true);
    lab->next_button()->click();
    lab->next_button()->click();
    EXPECT_EQ(lab->step(), 5);
    EXPECT_EQ(text(lab->completion()), Lab::DONE);
    EXPECT_TRUE(saved()["derivative"]["complete"].get<bool>());
}

TEST_F(GuidedLab, DamagedAndHostileProgressIsReadSafelyAndNeverLost) {
    struct Case {
        const char* file;
        int step;
        bool passed;
        QSet<int> visited;
    };
    // In the first row the step 99 is brought down to 5, "yes" is not a boolean and so is no pass,
    // and of the visited marks only those that are true and within 0 to 5 remain, plus the current
    // step. In the second, -3.7 becomes 0 and the list of marks is dropped, while the valid pass
    // is kept. In the third, a record that is no object starts afresh.
    const Case cases[] = {
        {R"({"derivative":{"step":99,"passed":"yes","visited":{"0":true,"2":1,"4":true,"9":true}}})", 5, false, {0, 4, 5}},
        {R"({"derivative":{"step":-3.7,"passed":true,"visited":[true]}})", 0, true, {0}},
        {R"({"derivative":"oops","limits":{"step":2}})", 0, false, {0}},
    };
    for (const Case& c : cases) {
        write_save(c.file);
        Lab* lab = open();
        ASSERT_TRUE(lab) << c.file;
        EXPECT_EQ(lab->step(), c.step) << c.file;
        EXPECT_EQ(lab->passed(), c.passed) << c.file;
        EXPECT_EQ(lab->progress().visited, c.visited) << c.file;
        // Leaving lets the next case start with a lab that reads its own file.
        leave();
    }
    // Other topics' records stay as they were read.
    EXPECT_EQ(saved()["limits"], nlohmann::json::parse(R"({"step":2})"));

    // A broken file is set aside before the first save writes over it.
    write_save(R"({"limits":{"step":3,"passed":true}, broken)");
    Lab* lab = open();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->step(), 0);
    const QStringList aside =
        QDir(_data->path()).entryList({Lab::SAVE_PATH + QStringLiteral(".unreadable-*")}, QDir::Files);
    // Exactly one copy is expected: later saves find a readable file and must not set another
    // aside.
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(_data->path()).filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("broken"));
    // The copy holds the old bytes, while the file under the usual name is a new one with the
    // record of this visit.
    EXPECT_TRUE(saved().contains("derivative"));
}

TEST_F(GuidedLab, HostileLessonFileBuildsNothingAndBackStillLeaves) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("games/explainers"));
    // Three kinds of damage: valid JSON of the wrong type, JSON cut off in the middle, and a
    // lesson with six steps that are numbers instead of objects.
    for (const QByteArray& bytes : {QByteArray("[1,2,3]"), QByteArray("{\"derivative\":{\"steps\":"),
                                    QByteArray("{\"derivative\":{\"title\":1,\"steps\":[1,2,3,4,5,6]}}")}) {
        QFile f(dir.filePath(QStringLiteral("games/explainers/guided_3as.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Has to be in place before open(), since the lab reads its lessons from the packaged
        // path.
        Paths::set_packaged_override(dir.path());
        Lab* lab = open();
        ASSERT_TRUE(lab) << bytes.constData();
        EXPECT_TRUE(lab->topics().isEmpty());
        EXPECT_EQ(lab->frame(), nullptr);
        // With no lesson to show, no progress file may appear either.
        EXPECT_FALSE(QFile::exists(save_path()));
        leave();
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
    }
}

TEST_F(GuidedLab, CircleStepOpensTheWorkspaceByItselfEachArrival) {
    // The stored angle is rounded to a whole degree, so 47.6 comes back as 48 in the lab and in
    // the workspace.
    write_save(R"({"trig_circle":{"step":1,"degrees":47.6}})");
    Lab* lab = open(QStringLiteral("trig_circle"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->degrees(), 48);
    ExplainerFullscreenWorkspace* ws = workspace_after_frames(lab);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->value, 48);
    EXPECT_TRUE(lab->frame()->isHidden());
    EXPECT_EQ(ws->number(), 180);

    // The signal is sent by hand in place of a touch on the circle, so the path from the workspace
    // to the lab and on to the file is tested without any geometry.
    emit ws->circle()->angle_picked(120);  // a change in the workspace is stored
    EXPECT_EQ(lab->degrees(), 120);
    EXPECT_EQ(saved()["trig_circle"]["degrees"].get<double>(), 120);

    // The back key closes the workspace, not the screen; the inline circle follows.
    leave();
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ExplainerPlayer::PATH);
    EXPECT_FALSE(lab->workspace());
    EXPECT_FALSE(lab->frame()->isHidden());
    ASSERT_TRUE(lab->circle());
    EXPECT_EQ(lab->circle()->degrees(), 120);
    EXPECT_EQ(lab->open_button()->text(), QStringLiteral("فتح الدائرة بملء الشاشة"));
    EXPECT_TRUE(text(lab->circle_lines()).contains(QStringLiteral("120^\\circ")));

    // Going back to step 0 and forward again is a second arrival, which has to open the workspace
    // once more although it was closed before.
    lab->previous_button()->click();
    frames(2);
    EXPECT_FALSE(lab->workspace());
    lab->next_button()->click();
    ws = workspace_after_frames(lab);
    ASSERT_TRUE(ws);
    // Its Next goes on to step 2, pressed twice in one frame.
    ws->next_button()->click();
    ws->next_button()->click();
    frames(2);
    // Two presses move on by one step: the second reaches a workspace that is already closing.
    EXPECT_EQ(lab->step(), 2);
    EXPECT_FALSE(lab->workspace());
}

TEST_F(GuidedLab, DiscussionFollowsTheWorkspaceAndCompactsInLandscape) {
    // The stored level lies outside the range and must be brought down to 3.
    write_save(R"({"graphical_discussion":{"step":1,"m":7}})");
    stage->resize(915, 412);
    Lab* lab = open(QStringLiteral("graphical_discussion"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->m(), 3);
    EXPECT_EQ(text(lab->counter()), QStringLiteral("خطوة 2 من 6"));
    ExplainerFullscreenWorkspace* ws = workspace_after_frames(lab);
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->value, 3);
    ws->set_value_from_user(-2);
    EXPECT_EQ(lab->m(), -2);
    // The slider counts in quarters of m, so -2 is position -8, and position 3 further down is
    // 0.75.
    EXPECT_EQ(lab->level_slider()->value(), -8);
    EXPECT_EQ(text(lab->level_label()), QStringLiteral("$m=-2.0$"));
    ws->back_button()->click();
    frames(2);
    ASSERT_FALSE(lab->workspace());
    EXPECT_TRUE(lab->level_presets()[1]->isChecked());
    const int plot = lab->concept_canvas()->minimumHeight();
    EXPECT_GE(plot, 160);
    EXPECT_LE(plot, 280);

    // A change on the lab's side reaches an open workspace without coming back.
    lab->open_button()->click();
    // Opened by the button, the workspace is there at once, so no frames are waited for here.
    ws = lab->workspace();
    ASSERT_TRUE(ws);
    lab->level_slider()->setValue(3);
    EXPECT_EQ(ws->value, 0.75);
    EXPECT_EQ(saved()["graphical_discussion"]["m"].get<double>(), 0.75);
    ws->back_button()->click();
    frames(2);

    for (int step = 0; step < 6; ++step) {
        lab->go_to(step);
        frames(2);
        // Arriving at a step may open the workspace by itself; it is closed so that the lab's own
        // header and navigation are the ones examined.
        if (lab->workspace()) lab->close_workspace();
        EXPECT_TRUE(lab->header()->isHidden()) << step;
        EXPECT_FALSE(lab->nav_close()->isHidden()) << step;
    }
    // The compact layout must also be undone when the window turns upright while the lab stays
    // open.
    stage->resize(412, 915);
    frames(2);
    EXPECT_FALSE(lab->header()->isHidden());
    EXPECT_TRUE(lab->nav_close()->isHidden());
}

TEST_F(GuidedLab, AnimationRunsFiveSecondsOrStepsWithReducedMotion) {
    write_save(R"({"derivative":{"step":1}})");
    Lab* lab = open();
    ASSERT_TRUE(lab);
    // At rest the figure shows its finished state; pressing the button starts it again from the
    // beginning.
    EXPECT_EQ(lab->phase(), 1.0);
    lab->animation_button()->click();
    EXPECT_EQ(lab->animation_button()->text(), Lab::PAUSE);
    seconds(2.5);
    // Half of the five seconds gives a phase of 0.5, with a small margin for the length of a
    // frame.
    EXPECT_NEAR(lab->phase(), 0.5, 0.02);
    lab->animation_button()->click();
    EXPECT_EQ(lab->animation_button()->text(), Lab::RESUME);
    const double paused = lab->phase();
    seconds(1);
    EXPECT_EQ(lab->phase(), paused);
    lab->animation_button()->click();
    // About 2.5 seconds remain after the pause, so three seconds run past the end and the phase
    // has to stop at exactly 1.
    seconds(3);
    EXPECT_EQ(lab->phase(), 1.0);
    EXPECT_EQ(lab->animation_button()->text(), Lab::REPLAY);
    EXPECT_EQ(lab->concept_canvas()->phase, 1.0);
    leave();

    // Set before the lab opens. With reduced motion a press moves the figure by a quarter instead
    // of starting a run.
    GameSessionGuard::reduced_motion_source = [] { return true; };
    lab = open();
    ASSERT_TRUE(lab);
    QList<double> phases;
    for (int i = 0; i < 6; ++i) {
        lab->animation_button()->click();
        frames();
        phases << lab->concept_canvas()->phase;
    }
    // The first press leaves the finished figure for 0, and the press after 1 wraps round to 0
    // again.
    EXPECT_EQ(phases, (QList<double>{0, 0.25, 0.5, 0.75, 1, 0}));
    EXPECT_EQ(lab->animation_button()->text(), Lab::STEP_MOTION);
}

TEST_F(GuidedLab, ChangedYearFreezesEverythingButThePicker) {
    write_save(R"({"graphical_discussion":{"step":1,"m":1}})");
    Lab* lab = open(QStringLiteral("graphical_discussion"));
    ASSERT_TRUE(lab);
    ExplainerFullscreenWorkspace* ws = workspace_after_frames(lab);
    ASSERT_TRUE(ws);
    // The workspace that opened on arrival is closed first, so that the check further down tells
    // whether the button opened a new one.
    ws->back_button()->click();
    frames(2);
    profile->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    // Read after the change of year, so that anything the change itself may write is not taken for
    // the lab's doing. The lambda closes the file again before the buttons are pressed.
    const QByteArray before = [&] {
        QFile f(save_path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    lab->next_button()->click();
    lab->previous_button()->click();
    lab->level_slider()->setValue(-12);
    lab->open_button()->click();
    EXPECT_EQ(lab->step(), 1);
    EXPECT_EQ(lab->m(), 1);
    // The slider must jump back to 4, the position of m = 1, and not stay where it was dragged.
    EXPECT_EQ(lab->level_slider()->value(), 4);
    EXPECT_FALSE(lab->workspace());
    QFile f(save_path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    lab->picker()->activated(0);  // not guarded
    EXPECT_EQ(lab->topic(), QStringLiteral("derivative"));
    // Changing the topic does not lift the freeze: the new topic shows its first step but does not
    // move on.
    lab->next_button()->click();
    EXPECT_EQ(lab->step(), 0);
}

// Joins the findings of all the checks into one list, so a failed comparison with an empty list
// prints each fault by name.
QStringList layout_faults(const QWidget* root) {
    QStringList overlaps = LayoutCheck::overlaps(root);
    // Only the tree figure's labels meet, by their blank margins (as on the figures' own page).
    overlaps.removeIf([](const QString& o) { return o.count(QStringLiteral("MathTeXLabel")) == 2; });
    return LayoutCheck::short_wrapped_labels(root) + overlaps + LayoutCheck::cut_off(root) +
           LayoutCheck::reading_faults(root);
}

TEST_F(GuidedLab, StepsAndWorkspacesPassTheLayoutChecks) {
    // Two upright phone sizes and one lying on its side, which brings in the compact layout. The
    // stage is resized before each lab opens, so the steps are laid out for that size from the
    // start.
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(915, 412)}) {
        stage->resize(size);
        for (const QString topic : {"derivative", "trig_circle", "graphical_discussion"}) {
            Lab* lab = open(topic);
            ASSERT_TRUE(lab);
            for (int step = 0; step < 6; ++step) {
                SCOPED_TRACE(topic.toStdString() + " " + std::to_string(step) + " " + std::to_string(size.width()));
                lab->go_to(step);
                frames(3);
                // The workspace is examined first and then closed, because the lab's own frame is
                // hidden while it is open.
                if (ExplainerFullscreenWorkspace* ws = lab->workspace()) {
                    EXPECT_EQ(layout_faults(ws), QStringList());
                    ws->idea_button()->click();
                    frames(2);
                    // The idea panel covers the whole surface by design: its own content is checked.
                    EXPECT_EQ(layout_faults(ws->findChild<QWidget*>(QStringLiteral("WorkspaceIdea"))), QStringList());
                    lab->close_workspace();
                    frames(2);
                }
                // Runs for each step, whether or not a workspace opened, so the page underneath is
                // checked in any case.
                EXPECT_EQ(layout_faults(lab), QStringList());
            }
            leave();
        }
    }
}

}  // namespace
