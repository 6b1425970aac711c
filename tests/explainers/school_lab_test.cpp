// The school-year guided lab inside the explainer screen, over small lesson files of 4AM, 1AS and
// 2AS: its files per year and stream, the topics its year's levels allow, the screen's progress
// file on each topic chosen, the goal line, the scaled sizes, the circle's workspace, the school
// figure with its animation, back at every wait, and the layout checks.
#include "support/LabFixture.h"
#include "support/LayoutCheck.h"

#include "explainers/ExplainerFullscreenWorkspace.h"
#include "explainers/GuidedSchoolCanvas.h"
#include "explainers/UnitCircleCanvas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

namespace {

using Lab = GuidedExplainerSchool;

// Opens the lab as a player would and checks it from outside, through its widgets and the JSON
// files it leaves in the data folder. A test sets a year and stream, opens a topic, moves between
// steps and then reads both sides. Year and stream choose the lesson file and the progress file,
// so open() sets the identity before the lab is built. A test that wants to resume at some step
// writes the progress file before opening, and one that opens the lab again under another profile
// leaves the screen first.
class SchoolLab : public LabFixture {
protected:
    // The stream may be empty: while the curriculum service is there, 4AM then reports
    // common_core. An empty topic names none and leaves the choice to the lab.
    Lab* open(const QString& year, const QString& stream, const QString& topic) {
        profile->set_identity(QStringLiteral("أمين"), year, stream);
        return open_lab<Lab>(topic);
    }
    // The sources of the body's labels, top to bottom.
    static QStringList body_texts(const Lab* lab) {
        QStringList out;
        // findChildren also returns hidden labels, so the visibility test is what limits the list
        // to text a pupil could read at this moment.
        for (const MathTeXLabel* label : lab->body()->findChildren<MathTeXLabel*>())
            if (label->isVisible()) out << label->_source;
        return out;
    }
    static bool shows_goal(const Lab* lab) {
        for (const QString& text : body_texts(lab))
            if (text.startsWith(QStringLiteral("مهمتك: "))) return true;
        return false;
    }
};

// A topic is offered when three things hold: its year's levels allow it, its lesson is whole, and
// the screen's list, if not empty, names it. In the 1AS case four names are listed; derivative
// fails the first test and homothety the second, which leaves vectors and sets.
TEST_F(SchoolLab, OffersTheYearsWholeLessonsOnly) {
    const struct {
        const char* year;
        const char* stream;
        QStringList restriction;
        QStringList offered;
    } cases[] = {
        // linear's lesson is short of a step; trig_circle has a lesson but is no 4AM topic.
        {"4AM", "", {}, {"pythagore", "thales", "identity", "stats", "affine"}},
        // derivative has a 1AS lesson but is not a 1AS topic, though the screen's list holds it;
        // homothety's answer is no option.
        {"1AS", "science_core", {"derivative", "vectors", "sets", "homothety"}, {"vectors", "sets"}},
        {"2AS", "mathematics", {}, {"derivative", "sequences", "trig_circle", "probability", "oriented_angles"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // This list is static and outlives the screen, so each case sets it, the empty one
        // included. Otherwise the 2AS case would still be held to the four names of the 1AS case.
        ExplainerPlayer::lesson_topics = c.restriction;
        Lab* lab = open(QString::fromLatin1(c.year), QString::fromLatin1(c.stream), QString());
        ASSERT_TRUE(lab);
        EXPECT_EQ(lab->topics(), c.offered);
        EXPECT_EQ(lab->school_year(), QString::fromLatin1(c.year));
        EXPECT_EQ(lab->picker()->count(), c.offered.size());
        leave();
    }
}

// Two files record a choice. The one named after year and stream holds the progress of each topic
// visited, and the player's own save file holds just the topic chosen last.
TEST_F(SchoolLab, EachTopicChosenNamesItInBothFiles) {
    const QString file = QStringLiteral("guided_explainers_4am_common_core_v1.json");
    Lab* lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("thales"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->school_stream(), QStringLiteral("common_core"));
    EXPECT_EQ(lab->topic(), QStringLiteral("thales"));
    // Opening a topic is enough to write its entry, with step 0 already visited. Both sides are
    // compared as parsed JSON, so spacing and key order do not matter.
    EXPECT_EQ(data_json(file), nlohmann::json::parse(
                                   R"({"thales":{"step":0,"passed":false,"visited":{"0":true},"complete":false}})"));
    EXPECT_EQ(data_json(ExplainerPlayer::SAVE_PATH)["topic"], "thales");

    // The signal is emitted by hand because Qt sends activated for a user's choice and not for
    // setCurrentIndex. Picker rows follow the order of topics(), so an index into one serves for
    // the other.
    lab->picker()->activated(int(lab->topics().indexOf(QStringLiteral("stats"))));
    EXPECT_EQ(lab->topic(), QStringLiteral("stats"));
    EXPECT_EQ(data_json(ExplainerPlayer::SAVE_PATH)["topic"], "stats");
    // The second topic is added beside the first. If the file were written with the current topic
    // alone, the progress in thales would be lost here.
    EXPECT_TRUE(data_json(file).contains("thales"));
    EXPECT_TRUE(data_json(file).contains("stats"));
    EXPECT_FALSE(QFile::exists(data_path(GuidedExplainer3AS::SAVE_PATH)));
}

// The same topic is left at step 2 in one stream and at step 4 in another. Coming back to the
// first must give 2; a file shared by the year would give 4.
TEST_F(SchoolLab, EveryStreamKeepsItsOwnProgress) {
    Lab* lab = open(QStringLiteral("2AS"), QStringLiteral("mathematics"), QStringLiteral("sequences"));
    ASSERT_TRUE(lab);
    lab->go_to(2);
    leave();
    lab = open(QStringLiteral("2AS"), QStringLiteral("experimental_sciences"), QStringLiteral("sequences"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->step(), 0) << "a stream's first visit starts afresh";
    lab->go_to(4);
    leave();
    lab = open(QStringLiteral("2AS"), QStringLiteral("mathematics"), QStringLiteral("sequences"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->step(), 2);
    EXPECT_EQ(data_json(QStringLiteral("guided_explainers_2as_experimental_sciences_v1.json"))["sequences"]["step"], 4);
}

TEST_F(SchoolLab, StreamsBecomeSafeFileNames) {
    // The year is lowered, and each character that a file system may refuse or read as a path
    // becomes one underscore. Dots and Arabic letters stay: "../sci/x:y" gives ".._sci_x_y", where
    // the two dots no longer climb a folder because the slash after them is gone. An empty stream
    // leaves two underscores in a row.
    const struct {
        const char* year;
        QString stream;
        const char* name;
    } cases[] = {
        {"4AM", QStringLiteral("common_core"), "guided_explainers_4am_common_core_v1.json"},
        {"1AS", QString(), "guided_explainers_1as__v1.json"},
        {"1AS", QStringLiteral("../sci/x:y"), "guided_explainers_1as_.._sci_x_y_v1.json"},
        {"2AS", QStringLiteral(R"(a\b?c*d"e|f%g<h>i)"), "guided_explainers_2as_a_b_c_d_e_f_g_h_i_v1.json"},
        {"2AS", QStringLiteral("رياضيات"), "guided_explainers_2as_رياضيات_v1.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lab::save_name_for(QString::fromLatin1(c.year), c.stream), QString::fromUtf8(c.name)) << c.name;
    EXPECT_EQ(Lab::lesson_path_for(QStringLiteral("4AM")), QStringLiteral("games/explainers/guided_4am.json"));

    // A profile that keeps any stream (no curriculum to check it): the file stays in the data folder.
    Services::remove(QStringLiteral("Curriculum"));
    for (const QString& stream : {QString(), QStringLiteral("../../x")}) {
        Lab* lab = open(QStringLiteral("1AS"), stream, QStringLiteral("sets"));
        ASSERT_TRUE(lab);
        // Writes can still be queued at this point, so they are flushed before the disk is asked
        // for the file.
        Files::flush_writes();
        EXPECT_TRUE(QFile::exists(data_path(Lab::save_name_for(QStringLiteral("1AS"), stream)))) << stream.toStdString();
        leave();
    }
    // The names are spelled out here, because the loop takes its names from save_name_for itself
    // and would agree with any mistake in it.
    EXPECT_TRUE(QFile::exists(data_path(QStringLiteral("guided_explainers_1as__v1.json"))));
    EXPECT_TRUE(QFile::exists(data_path(QStringLiteral("guided_explainers_1as_.._.._x_v1.json"))));
}

TEST_F(SchoolLab, GoalOnTheFirstStepOnlyAndNeverCompact) {
    // A phone on its side leaves little height, yet the lab must keep its header and full layout
    // on each of the six steps.
    stage->resize(915, 412);
    Lab* lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("pythagore"));
    ASSERT_TRUE(lab);
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        lab->go_to(step);
        frames(2);
        EXPECT_EQ(shows_goal(lab), step == 0);
        // Steps count from 0 in the code and from 1 on the screen, so step 0 reads as 1 of 6 and
        // step 5 as 6 of 6.
        EXPECT_EQ(text(lab->counter()), QStringLiteral("خطوة %1 من 6 · تقدّمك محفوظ على هذا الجهاز").arg(step + 1));
        EXPECT_FALSE(lab->compact());
        EXPECT_FALSE(lab->header()->isHidden());
        EXPECT_TRUE(lab->nav_close()->isHidden());
    }
    EXPECT_TRUE(text(lab->header()->findChild<MathTeXLabel*>()) == QStringLiteral("مختبر الفهم · 4AM"));
}

TEST_F(SchoolLab, CircleStepOpensTheWorkspaceByItself) {
    // The saved step is the circle step itself, so the workspace has to open on arrival, with no
    // press of the next button. The entry holds just the step and the angle; the keys left out
    // must not stop it from loading.
    write_data(QStringLiteral("guided_explainers_1as_science_core_v1.json"), R"({"trig_circle":{"step":1,"degrees":30}})");
    Lab* lab = open(QStringLiteral("1AS"), QStringLiteral("science_core"), QStringLiteral("trig_circle"));
    ASSERT_TRUE(lab);
    frames(2);
    ExplainerFullscreenWorkspace* ws = lab->workspace();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->value, 30);
    // Emitting the circle's signal stands in for a drag. The new angle has to reach the progress
    // file while the workspace is still open, not when it closes.
    emit ws->circle()->angle_picked(135);
    EXPECT_EQ(data_json(QStringLiteral("guided_explainers_1as_science_core_v1.json"))["trig_circle"]["degrees"], 135);
    leave();  // the back key closes the workspace first
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ExplainerPlayer::PATH);
    EXPECT_FALSE(lab->workspace());
    ASSERT_TRUE(lab->circle());
    // The page's own circle shows 135 and not the 30 it was loaded with, so the angle picked in
    // the workspace was carried back to the page.
    EXPECT_EQ(lab->circle()->degrees(), 135);
    EXPECT_FALSE(lab->school_canvas()) << "the circle step has no figure of its own";

    // Any other topic's picture step is the school figure, and opens nothing.
    lab->picker()->activated(int(lab->topics().indexOf(QStringLiteral("sets"))));
    lab->go_to(1);
    frames(2);
    EXPECT_FALSE(lab->workspace());
    ASSERT_TRUE(lab->school_canvas());
    EXPECT_EQ(lab->school_canvas()->topic, QStringLiteral("sets"));
    EXPECT_FALSE(lab->concept_canvas());
}

TEST_F(SchoolLab, SizesFollowTheUnitTakenAtSetUp) {
    stage->resize(1920, 1080);  // a unit of 1.5
    write_data(QStringLiteral("guided_explainers_4am_common_core_v1.json"), R"({"pythagore":{"step":3}})");
    Lab* lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("pythagore"));
    ASSERT_TRUE(lab);
    EXPECT_DOUBLE_EQ(lab->unit(), 1.5);
    // The same checks run three times: after opening, after a resize and after a rebuild. A failed
    // ASSERT inside a lambda returns from the lambda alone, so the later rounds still run.
    const auto check = [&] {
        ASSERT_EQ(lab->options().size(), 3);
        for (const QAbstractButton* option : lab->options()) {
            // At a unit of 1.5 an option is 80 × 1.5 = 120 high, its text 20 × 1.5 = 30, and its
            // margins 12 and 8 become 18 and 12. Equal minimum and maximum fix the height.
            EXPECT_EQ(option->minimumHeight(), 120);
            EXPECT_EQ(option->maximumHeight(), 120);
            EXPECT_EQ(option->findChild<MathTeXLabel*>()->font_size, 30);
            EXPECT_EQ(option->layout()->contentsMargins(), QMargins(18, 12, 18, 12));
        }
        const MathTeXLabel* body = nullptr;
        // Direct children leave out the labels nested inside the option buttons, and the source
        // text then picks the step's own paragraph.
        for (const MathTeXLabel* label : lab->body()->findChildren<MathTeXLabel*>(Qt::FindDirectChildrenOnly))
            if (label->isVisible() && label->_source == QStringLiteral("نص الخطوة 4 عن فيثاغورس.")) body = label;
        ASSERT_TRUE(body);
        EXPECT_EQ(body->font_size, 30);
        EXPECT_EQ(lab->counter()->font_size, 24);  // 16 × 1.5
        EXPECT_EQ(lab->feedback()->font_size, 30);
        EXPECT_EQ(lab->picker()->height(), 78);
        EXPECT_EQ(lab->previous_button()->minimumSize(), QSize(99, 72));
        EXPECT_EQ(lab->next_button()->minimumHeight(), 52) << "the primary style's own height";
        EXPECT_EQ(lab->header()->findChild<MathTeXLabel*>()->font_size, 30);
    };
    check();
    // A narrow portrait window would call for another unit if it were measured again. The sizes
    // must stay as they were, since the unit is taken once.
    stage->resize(412, 915);
    frames(2);
    check();
    lab->go_to(3);  // rebuilt after the resize, still at the first unit
    frames(2);
    check();
}

TEST_F(SchoolLab, FigureAnimatesAndBackLeavesAtEveryWait) {
    write_data(QStringLiteral("guided_explainers_4am_common_core_v1.json"), R"({"thales":{"step":1}})");
    Lab* lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("thales"));
    ASSERT_TRUE(lab);
    GuidedSchoolCanvas* canvas = lab->school_canvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->minimumHeight(), 260);
    EXPECT_EQ(canvas->phase, 1.0);
    lab->animation_button()->click();
    // The figure rests at phase 1. A click starts it again from 0, and half way after 2.5 seconds
    // means a run of 5 seconds; the tolerance allows for the length of a frame.
    seconds(2.5);
    EXPECT_NEAR(canvas->phase, 0.5, 0.02);
    EXPECT_NEAR(canvas->drawn_phase(), 0.5, 0.02);
    // Back while the figure runs leaves the screen; the frames after touch nothing freed.
    nav()->go_back();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
    // Longer than the rest of the animation, so a callback still tied to the figure would have
    // fired by now.
    seconds(5);

    // Back in the very frame the circle step waits to open its workspace.
    profile->set_identity(QStringLiteral("أمين"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    // Step 0 comes just before the circle step, so one press of the next button leads to the wait
    // for the workspace. No frame runs between that press and the back key.
    write_data(QStringLiteral("guided_explainers_2as_mathematics_v1.json"), R"({"trig_circle":{"step":0}})");
    lab = open_lab<Lab>(QStringLiteral("trig_circle"));
    ASSERT_TRUE(lab);
    seconds(0.25);
    lab->next_button()->click();
    nav()->go_back();
    seconds(1.0);
    // The workspace opened at the frame's end, and the back key then closed it.
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ExplainerPlayer::PATH);
    EXPECT_FALSE(lab->workspace());
    EXPECT_EQ(lab->step(), 1);
    leave();
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));

    // With reduced motion the school figure steps by quarters.
    GameSessionGuard::reduced_motion_source = [] { return true; };
    // The progress file still has thales at step 1, so the figure is there at once without a
    // go_to.
    lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("thales"));
    ASSERT_TRUE(lab && lab->school_canvas());
    QList<double> phases;
    for (int i = 0; i < 3; ++i) {
        lab->animation_button()->click();
        phases << lab->school_canvas()->phase;
    }
    // The first click wraps from the resting phase 1 to 0, and each one after it adds a quarter.
    EXPECT_EQ(phases, (QList<double>{0, 0.25, 0.5}));
}

TEST_F(SchoolLab, DamagedFilesBuildNothingOrAreSetAside) {
    const QString file = QStringLiteral("guided_explainers_4am_common_core_v1.json");
    // The JSON breaks off after a valid entry for step 2. Nothing is rescued from it: the lab
    // starts at step 0, the damaged file is kept under a new name, and a readable one takes its
    // place.
    write_data(file, R"({"pythagore":{"step":2}, broken)");
    Lab* lab = open(QStringLiteral("4AM"), QString(), QStringLiteral("pythagore"));
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->step(), 0);
    EXPECT_EQ(QDir(_data->path()).entryList({file + QStringLiteral(".unreadable-*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(data_json(file).contains("pythagore"));
    leave();

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("games/explainers"));
    QFile lessons(dir.filePath(QStringLiteral("games/explainers/guided_2as.json")));
    ASSERT_TRUE(lessons.open(QIODevice::WriteOnly));
    // The only lesson has a number for a title and one step in all, so the topic is refused. With
    // no topic left the screen still exists, but it has no frame, and the back key must still
    // leave it.
    lessons.write(R"({"derivative":{"title":"x","goal":"y","steps":[{"title":1}]}})");
    lessons.close();
    Paths::set_packaged_override(dir.path());
    lab = open(QStringLiteral("2AS"), QStringLiteral("mathematics"), QStringLiteral("derivative"));
    ASSERT_TRUE(lab);
    EXPECT_TRUE(lab->topics().isEmpty());
    EXPECT_EQ(lab->frame(), nullptr);
    leave();
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
}

// Each check returns descriptions of what it found, so the joined list is empty when the layout
// holds and otherwise prints the faults in the failed comparison.
QStringList layout_faults(const QWidget* root) {
    return LayoutCheck::short_wrapped_labels(root) + LayoutCheck::overlaps(root) + LayoutCheck::cut_off(root) +
           LayoutCheck::reading_faults(root);
}

TEST_F(SchoolLab, StepsPassTheLayoutChecks) {
    const struct {
        const char* year;
        const char* stream;
        const char* topic;
    } labs[] = {{"4AM", "", "pythagore"}, {"1AS", "science_core", "sets"}, {"2AS", "mathematics", "trig_circle"}};
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)})
        for (const auto& l : labs) {
            stage->resize(size);
            Lab* lab = open(QString::fromLatin1(l.year), QString::fromLatin1(l.stream), QString::fromLatin1(l.topic));
            ASSERT_TRUE(lab);
            for (int step = 0; step < 6; ++step) {
                SCOPED_TRACE(std::string(l.topic) + " " + std::to_string(step) + " " + std::to_string(size.width()));
                lab->go_to(step);
                frames(3);
                // The workspace lies over the page, so it is checked first and then closed; the
                // page below is measured once it is uncovered.
                if (ExplainerFullscreenWorkspace* ws = lab->workspace()) {
                    EXPECT_EQ(layout_faults(ws), QStringList());
                    lab->close_workspace();
                    frames(2);
                }
                EXPECT_EQ(layout_faults(lab), QStringList());
            }
            leave();
        }
}

}  // namespace
