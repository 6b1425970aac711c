/*
 * Opens the step-by-step solution panel over a plain screen and drives it as a learner would:
 * revealing steps, reading them and closing it. The fixture builds a new screen with a text field,
 * puts the panel on it and runs one frame, so tests begin with a panel already shown. Results are
 * read from child widgets found by object name, which makes those names part of what is tested.
 * Closing takes effect in a later frame, so tests run frames before they check that the panel is
 * gone.
 */
#include "ExerciseFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Clock.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "lessons/solution/StepByStepPanel.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

using json = nlohmann::json;

class SolutionPanelTest : public ExerciseFixture {
protected:
    // Every call makes a new screen and overwrites caller and field, so after a second open those
    // two belong to the newest panel. The panel is a child of its caller, and the result is handed
    // back as the base type although a StepByStepPanel is built.
    AnnalesSolutionPanel* open(const json& steps, const QString& heading = AnnalesSolutionPanel::DEFAULT_HEADING) {
        caller = new Screen;
        field = new QLineEdit(caller);
        // Text the learner left in the screen below; a later test checks that closing the panel
        // has not touched it.
        field->setText("كما تُرك");
        show_screen(caller);
        auto* panel = new StepByStepPanel(caller);
        panel->open("احسب $f'(2)$.", steps, heading);
        frames(1);
        return panel;
    }
    // Walks all steps the panel holds, not just the revealed ones, and skips numbers that have no
    // label. The result is therefore the labels that exist, in step order.
    static QStringList shown(const AnnalesSolutionPanel* panel) {
        QStringList out;
        for (int i = 1; i <= panel->step_count(); ++i)
            if (auto* label = panel->findChild<MathTeXLabel*>(QStringLiteral("Step%1").arg(i))) out << label->_source;
        return out;
    }
    // Gives null when no such button exists. Tests use that to prove RevealAllButton is absent,
    // and the others rely on the button being there.
    static KitButton* button(const AnnalesSolutionPanel* panel, const char* name) { return panel->findChild<KitButton*>(name); }
    Screen* caller = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(SolutionPanelTest, OneStepIsShownAtOnce) {
    AnnalesSolutionPanel* panel = open(json::array({"$f'(x)=6x-5$"}));
    EXPECT_EQ(panel->number(), 210);
    // The label joins a numbered title and the step's text with a line break, so the expected
    // strings hold both.
    EXPECT_EQ(shown(panel), QStringList{"الخطوة 1\n$f'(x)=6x-5$"});
    EXPECT_FALSE(button(panel, "NextStepButton")->isEnabled());
    EXPECT_EQ(button(panel, "NextStepButton")->text(), "اكتمل الحل");
    // With a single step nothing is left to reveal, so the shortcut is not built at all, while the
    // next button stays in place, disabled and renamed.
    EXPECT_EQ(button(panel, "RevealAllButton"), nullptr);
    EXPECT_EQ(panel->findChild<QLabel*>("Heading")->text(), "الحل خطوة بخطوة");
    EXPECT_EQ(panel->findChild<MathTeXLabel*>("Statement")->_source, "احسب $f'(2)$.");
}

TEST_F(SolutionPanelTest, ThreeStepsOneAtATimeOrAllAtOnce) {
    const json steps = json::array({"أولى", "ثانية", "ثالثة"});
    AnnalesSolutionPanel* panel = open(steps);
    EXPECT_EQ(panel->revealed(), 1);
    button(panel, "NextStepButton")->click();
    EXPECT_EQ(panel->revealed(), 2);
    button(panel, "NextStepButton")->click();
    EXPECT_EQ(shown(panel), (QStringList{"الخطوة 1\nأولى", "الخطوة 2\nثانية", "الخطوة 3\nثالثة"}));
    EXPECT_FALSE(button(panel, "NextStepButton")->isEnabled());
    // QAbstractButton::click() ignores a disabled button, so the count cannot run past the last
    // step.
    button(panel, "NextStepButton")->click();  // disabled: nothing
    EXPECT_EQ(panel->revealed(), 3);

    AnnalesSolutionPanel* again = open(steps);
    ASSERT_NE(button(again, "RevealAllButton"), nullptr);
    EXPECT_EQ(button(again, "RevealAllButton")->text(), "إظهار الحل كاملاً");
    // Reaches the end in one click from the first step, and must leave the next button in the same
    // finished state as stepping through does.
    button(again, "RevealAllButton")->click();
    EXPECT_EQ(again->revealed(), 3);
    EXPECT_EQ(button(again, "NextStepButton")->text(), "اكتمل الحل");
}

TEST_F(SolutionPanelTest, NoStepsShowsTheStatementAlone) {
    AnnalesSolutionPanel* panel = open(json::array(), "تمرين 2");
    // Zero of zero steps is not treated as a finished solution: the button keeps its ordinary text
    // and stays enabled, but clicking it must not raise the count.
    EXPECT_EQ(panel->revealed(), 0);
    EXPECT_TRUE(button(panel, "NextStepButton")->isEnabled());
    EXPECT_EQ(button(panel, "NextStepButton")->text(), "الخطوة التالية");
    button(panel, "NextStepButton")->click();
    EXPECT_EQ(panel->revealed(), 0);
    EXPECT_EQ(button(panel, "RevealAllButton"), nullptr);
    EXPECT_EQ(panel->findChild<QLabel*>("Heading")->text(), "تمرين 2");
}

TEST_F(SolutionPanelTest, StepTexts) {
    const struct {
        const char* step;
        const char* text;
    } cases[] = {{R"({"text":"$x=3$","rule":"قسمة"})", "$x=3$"}, {R"("$x=3$")", "$x=3$"}, {R"({"rule":"قسمة"})", ""},
                 {"7", "7"}, {"null", ""}, {R"({"text":5})", "5"}};
    for (const auto& c : cases) EXPECT_EQ(AnnalesSolutionPanel::step_text(json::parse(c.step)), QString::fromUtf8(c.text)) << c.step;
    // The panel keeps its own copy of the list.
    json steps = json::array({"أولى", "ثانية"});
    AnnalesSolutionPanel* panel = open(steps);
    // Changed after opening but before step 2 is revealed, so a panel that kept a reference to the
    // caller's list would show the new word.
    steps[1] = "تغيّرت";
    button(panel, "NextStepButton")->click();
    EXPECT_EQ(shown(panel).last(), "الخطوة 2\nثانية");
}

TEST_F(SolutionPanelTest, BackKeyAndEscapeCloseItAndLeaveTheCaller) {
    AnnalesSolutionPanel* panel = open(json::array({"أولى", "ثانية"}));
    // A QPointer turns null when its object is destroyed, so it can be asked after the raw pointer
    // has become unusable.
    QPointer<AnnalesSolutionPanel> alive(panel);
    Services::get<BackButtonManager>("BackButton")->go_back();
    frames(2);
    EXPECT_TRUE(alive.isNull());
    // Going back must close the panel alone and not also leave the screen it lies on.
    EXPECT_EQ(stage->current_screen(), caller);
    EXPECT_EQ(field->text(), "كما تُرك");

    Clock::instance().advance_ms(1000);
    panel = open(json::array({"أولى"}));
    alive = panel;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &escape);
    // An unaccepted key press would travel on to the parent widget, so the panel has to accept the
    // one it uses.
    EXPECT_TRUE(escape.isAccepted());
    frames(1);
    EXPECT_TRUE(alive.isNull());

    panel = open(json::array({"أولى"}));
    alive = panel;
    button(panel, "CloseButton")->click();
    // The first click does not delete the panel on the spot, so the button can still be found and
    // clicked until the next frame.
    button(panel, "CloseButton")->click();  // being removed: nothing more
    frames(1);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(SolutionPanelTest, TenStepsFitAPhone) {
    json steps = json::array();
    // The number makes every step's text different, and the built-up fraction makes its line
    // taller than plain text.
    for (int i = 0; i < 10; ++i) steps.push_back("نطبّق القاعدة على الحد $" + std::to_string(i) + "x^2+\\dfrac{1}{x}$ ثم نبسّط.");
    for (bool light : {true, false}) {
        SCOPED_TRACE(light);
        // Set before the panel is opened, so its widgets are created under the palette being
        // checked.
        Services::get<Palette>("Palette")->set_light(light);
        AnnalesSolutionPanel* panel = open(steps);
        // All ten steps together are the tallest content, which is where clipping and overlap
        // would show.
        panel->reveal_all();
        frames(3);
        // These checks return a list of findings, so comparing with an empty list prints the
        // offending entries on failure.
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(panel), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(panel), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(panel), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(panel), QStringList());
    }
}

}  // namespace
