// A scripted pupil goes through every packaged 3AS guided lesson in the real lab: step 0 to 5,
// step 3 answered wrongly once and then rightly, every label of every step non-empty, reading right
// and laid out within the screen (412x915 and 360x800), and each topic stored complete in the
// progress file.
#include "ContentCheck.h"
#include "support/GuidedLabFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Stage.h"
#include "shell/BackButtonManager.h"

#include "explainers/GuidedExplainer3AS.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/MathTeXLabel.h"

#include <QAbstractButton>
#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using Lab = GuidedExplainer3AS;

class GuidedLessonWalk : public GuidedLabFixture {
protected:
    nlohmann::json saved(const QString& name) const {
        QFile f(data_path(name));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        return nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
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
};

TEST_F(GuidedLessonWalk, EveryThirdYearLessonIsGoneThroughToTheEnd) {
    profile->set_identity(QStringLiteral("سارة"), QStringLiteral("3AS"), QStringLiteral("mathematics"));
    const auto lessons = GuidedLessonFile::read_packaged(Lab::LESSON_FILE);
    const QStringList offered = ContentCheck::guided_topics_of(QStringLiteral("3AS"));
    ASSERT_FALSE(offered.isEmpty());
    for (const QSize size : {QSize(412, 915), QSize(360, 800)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QFile::remove(data_path(Lab::SAVE_PATH));  // a fresh pupil on each screen
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
        stage->resize(size);
        Lab* lab = qobject_cast<Lab*>(open_lab(offered.first()));
        ASSERT_TRUE(lab);
        EXPECT_EQ(lab->topics(), offered) << "every topic of the year has a lesson the lab accepts";

        for (const QString& topic : lab->topics()) {
            lab->select_topic(topic);
            frames(2);
            ASSERT_EQ(lab->step(), 0) << topic.toStdString() << " starts fresh";
            const GuidedLessonFile::Step& question = lessons.value(topic).steps.value(3);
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
                    EXPECT_EQ(lab->feedback()->_source,
                              Lab::RETRY + '\n' + question.easy + '\n' + Lab::RETRY_TAIL);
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
            const nlohmann::json record = saved(Lab::SAVE_PATH).value(topic.toStdString(), nlohmann::json());
            EXPECT_EQ(record.value("complete", false), true) << topic.toStdString();
            EXPECT_EQ(record.value("passed", false), true) << topic.toStdString();
        }
    }
}

}  // namespace
