// A scripted pupil goes through every packaged 3AS guided lesson in the real lab: step 0 to 5,
// step 3 answered wrongly once and then rightly, every label of every step non-empty, reading right
// and laid out within the screen (412x915 and 360x800), and each topic stored complete in the
// progress file.
// A scripted pupil goes through every packaged guided lesson of every year in the real lab (the
// 3AS lab, the school-year lab for 4AM, 1AS and 2AS): step 0 to 5, step 3 answered wrongly once
// and then rightly, every label of every step non-empty, reading right and laid out within the
// screen (412x915 and 360x800), and each topic stored complete in the year's progress file.
#include "ContentCheck.h"
#include "support/LabFixture.h"
#include "support/LayoutCheck.h"

#include <QAbstractButton>

namespace {

using Lab = GuidedExplainer3AS;

class GuidedLessonWalk : public LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        Paths::set_packaged_override(QString());  // the packaged lessons themselves
    }

    // What a pupil would see wrong on the current step: an empty label, a text that does not read,
    // a text cut off or running out of the screen.
    static QStringList step_faults(const QWidget* lab, const QWidget* body) {
        QStringList out;
        for (const MathTeXLabel* label : body->findChildren<MathTeXLabel*>()) {
            if (label->_source.trimmed().isEmpty()) out << QStringLiteral("an empty label");
            for (const QString& p : ContentCheck::tex_problems(label->_source)) out << p;
        }
        return out + LayoutCheck::cut_off(lab) + LayoutCheck::reading_faults(lab) + LayoutCheck::wider_than_screen(lab);
    }

    // One topic from step 0 to step 5, its question answered wrongly and then rightly.
    void walk(Lab* lab, const QString& topic, const GuidedLessonFile::Lesson& lesson, const QString& save) {
        lab->select_topic(topic);
        frames(2);
        ASSERT_EQ(lab->step(), 0) << topic.toStdString() << " starts fresh";
        const GuidedLessonFile::Step& question = lesson.steps.value(3);
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(topic.toStdString() + " step " + std::to_string(step));
            ASSERT_EQ(lab->step(), step);
            frames(2);
            if (lab->workspace()) {
                EXPECT_EQ(step, 1) << "the workspace opens on the picture step only";
                lab->close_workspace();
                frames(2);
            }
            lab->simplify_button()->click();  // the easier wording shown too
            frames(1);
            EXPECT_EQ(step_faults(lab, lab->body()), QStringList());
            if (step == 3) {
                ASSERT_EQ(lab->options().size(), question.options.size());
                EXPECT_FALSE(lab->next_button()->isEnabled());
                lab->options()[(question.answer + 1) % question.options.size()]->click();
                EXPECT_EQ(lab->feedback()->_source, Lab::RETRY + '\n' + question.easy + '\n' + Lab::RETRY_TAIL);
                EXPECT_FALSE(lab->next_button()->isEnabled()) << "a wrong answer keeps the way shut";
                lab->options()[question.answer]->click();
                EXPECT_EQ(lab->feedback()->_source, Lab::RIGHT + '\n' + question.why);
                frames(1);
                EXPECT_EQ(step_faults(lab, lab->body()), QStringList()) << "with the why shown";
            }
            if (step == 5) EXPECT_EQ(lab->completion()->_source, Lab::DONE);
            if (step < 5) {
                ASSERT_TRUE(lab->next_button()->isEnabled());
                lab->next_button()->click();
            }
        }
        const nlohmann::json record = data_json(save).value(topic.toStdString(), nlohmann::json());
        EXPECT_EQ(record.value("complete", false), true) << topic.toStdString();
        EXPECT_EQ(record.value("passed", false), true) << topic.toStdString();
    }
};

TEST_F(GuidedLessonWalk, EveryLessonOfEveryYearIsGoneThroughToTheEnd) {
    struct Learner {
        QString year, stream;
    };
    const QList<Learner> learners = {{"3AS", "mathematics"}, {"4AM", "common_core"}, {"1AS", "science_core"},
                                     {"2AS", "mathematics"}};
    for (const Learner& learner : learners) {
        profile->set_identity(QStringLiteral("سارة"), learner.year, learner.stream);
        const QString save = learner.year == QLatin1String("3AS")
                                 ? Lab::SAVE_PATH
                                 : QStringLiteral("guided_explainers_%1_%2_v1.json")
                                       .arg(learner.year.toLower(), learner.stream);
        const auto lessons = GuidedLessonFile::read_packaged(ContentCheck::guided_lesson_file(learner.year));
        const QStringList offered = ContentCheck::guided_topics_of(learner.year);
        ASSERT_FALSE(offered.isEmpty());
        for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
            SCOPED_TRACE(learner.year.toStdString() + " " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            QFile::remove(data_path(save));  // a fresh pupil on each screen
            nav()->change_scene(QStringLiteral("test/Menu"));
            frames(2);
            stage->resize(size);
            Lab* lab = open_lab<Lab>(offered.first());
            ASSERT_TRUE(lab);
            EXPECT_EQ(lab->topics(), offered) << "every topic of the year has a lesson the lab accepts";
            for (const QString& topic : lab->topics()) walk(lab, topic, lessons.value(topic), save);
        }
    }
}

}  // namespace
