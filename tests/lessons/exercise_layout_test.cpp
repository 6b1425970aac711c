/*
 * Puts exercise screens on a phone-sized stage in light and dark mode and measures how they were
 * laid out. Each parameter set gives a view, a size and a mode. The test sets palette and size
 * first, then builds the screen, brings it to the wanted state and lets frames pass, and only then
 * asks LayoutCheck for faults. An empty list means none were found, so a failure prints the
 * offending entries.
 */
#include "ExerciseFixture.h"
#include "support/LayoutCheck.h"

#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/exercises/InputExercise.h"
#include "lessons/solution/StepByStepPanel.h"
#include "look/Palette.h"
#include "math/MathTeXLabel.h"

#include <QLineEdit>

namespace {

// Every exercise screen at phone sizes in both modes, in the states a pupil sees: nothing squeezed,
// stacked on its neighbour or cut at the sides.
enum class View { Derivative, Linear, Card, CardAnswered, CardSolution };

class ExerciseLayoutTest : public ExerciseFixture, public ::testing::WithParamInterface<std::tuple<View, QSize, bool>> {
protected:
    // Searches the bank by card id. ADD_FAILURE records the failure without leaving the function,
    // which a fatal ASSERT could not do here because a value is returned; the caller then goes on
    // with an empty object.
    static nlohmann::json packaged_card(const char* bank, const char* id) {
        auto* banks = Services::get<FlashcardManager>("FlashcardManager");
        for (const auto& card : *banks->get_all_flashcards(bank))
            if (FlashcardManager::card_id(card) == id) return card;
        ADD_FAILURE() << "no card " << id;
        return nlohmann::json::object();
    }
};

TEST_P(ExerciseLayoutTest, FitsWithoutSqueezingOrClipping) {
    const auto [view, size, light] = GetParam();
    Services::get<Palette>("Palette")->set_light(light);
    stage->resize(size);
    QWidget* root = nullptr;
    if (view == View::Derivative || view == View::Linear) {
        root = ScreenRegistry::instance().instantiate(view == View::Derivative ? "exercises/derivative/DerivativeExercise"
                                                                               : "exercises/linear_equation/LinearEquationExercise");
        ASSERT_NE(root, nullptr);
        show_screen(root);
    } else {
        // A long statement with a formula and a fraction answer, from a packaged bank.
        InputExercise* ex = show_card(packaged_card("ported/1AS_M3", "1AS_M3_016"));
        ex->set_progress(3, 12);
        if (view == View::CardAnswered) {
            ex->answer_input()->setText("{1;2}");
            ex->submit_current_input();
        }
        if (view == View::CardSolution) {
            ex->open_step_by_step();
            ASSERT_NE(ex->findChild<StepByStepPanel*>(), nullptr);
        }
        root = ex;
    }
    frames(4);
    EXPECT_EQ(LayoutCheck::short_wrapped_labels(root), QStringList());
    EXPECT_EQ(LayoutCheck::cut_off(root), QStringList());
    EXPECT_EQ(LayoutCheck::reading_faults(root), QStringList());
    // Once a step panel exists, overlaps are looked for inside it alone; the three checks above
    // still take in the whole root.
    if (auto* panel = root->findChild<StepByStepPanel*>()) {
        EXPECT_EQ(LayoutCheck::overlaps(panel), QStringList());
    } else {
        EXPECT_EQ(LayoutCheck::overlaps(root), QStringList());
    }
    for (auto* math : root->findChildren<MathTeXLabel*>())
        if (math->isVisible() && !math->_source.isEmpty()) EXPECT_GE(math->height(), math->minimumHeight()) << math->objectName().toStdString();
}

// Five views, two sizes and two modes make 5 × 2 × 2 = 20 runs.
INSTANTIATE_TEST_SUITE_P(Phones, ExerciseLayoutTest,
                         ::testing::Combine(::testing::Values(View::Derivative, View::Linear, View::Card, View::CardAnswered,
                                                              View::CardSolution),
                                            ::testing::Values(QSize(412, 915), QSize(360, 640)), ::testing::Bool()));

}  // namespace
