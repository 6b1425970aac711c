/*
 * Opens a ten-round quiz for each of 16 mixes of answer state, colour mode and screen size, and
 * expects every layout check to come back empty. Each mix runs with three seeds, because the seed
 * decides the order of the options and so which text has to fit where.
 */
#include "QuizFixture.h"
#include "support/LayoutCheck.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "math/MathTeXLabel.h"

#include <QAbstractButton>
#include <QScrollArea>

namespace {

enum class State { Unanswered, Right, Wrong, Revealed };

// The quiz over the packaged general deck at a phone size in both modes: right to left, every
// option typeset, nothing squeezed, stacked or cut off, in every state a pupil sees.
class QuizLayoutTest : public QuizFixture, public ::testing::WithParamInterface<std::tuple<State, bool, QSize>> {};

TEST_P(QuizLayoutTest, LaysOutWithoutSqueezingOrClipping) {
    const auto [state, light, size] = GetParam();
    Services::get<Palette>("Palette")->set_light(light);
    stage->resize(size);
    frames(2);
    TestQuiz::next_builder = [](TestQuiz* q) { return q->_rounds_from_files({RoundQuizGame::GENERAL_DECK}); };
    for (quint32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TestQuiz* quiz = open({}, seed);
        ASSERT_EQ(quiz->_rounds.size(), 10);
        EXPECT_EQ(quiz->layoutDirection(), Qt::RightToLeft);
        // Revealed answers right too, so Wrong is the one state that picks a wrong option.
        if (state != State::Unanswered) answer(quiz, state != State::Wrong);
        // The next button comes about 0.6 s after an answer: 0.7 s is past that point, while 0.4 s
        // stops at the marked options.
        seconds(state == State::Revealed ? 0.7 : 0.4);
        frames(2);
        for (QAbstractButton* b : quiz->option_buttons()) EXPECT_NE(b->findChild<MathTeXLabel*>("Formula"), nullptr);
        EXPECT_EQ(LayoutCheck::short_wrapped_labels(quiz), QStringList());
        EXPECT_EQ(LayoutCheck::cut_off(quiz), QStringList());
        EXPECT_EQ(LayoutCheck::reading_faults(quiz), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(quiz->_scroll->widget()), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(States, QuizLayoutTest,
                         ::testing::Combine(::testing::Values(State::Unanswered, State::Right, State::Wrong, State::Revealed),
                                            ::testing::Bool(), ::testing::Values(QSize(412, 915), QSize(360, 640))));

}  // namespace
