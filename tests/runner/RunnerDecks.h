#pragma once
// Hand-made decks and set layouts for the run rules' tests.
#include "runner/MathRunnerModel.h"

#include <vector>

namespace runner_test {

// A question whose answer stands in the given lane.
inline RunnerQuestion question(int correct_lane, int serial = 0) {
    RunnerQuestion q;
    q.prompt = QStringLiteral("احسب.");
    q.formula = QStringLiteral("%1+1=?").arg(serial);
    q.options = {serial, serial + 1, serial + 2};
    q.correct = correct_lane;
    q.value = q.options[std::size_t(correct_lane)];
    q.serial = serial;
    q.year = QStringLiteral("4AM");
    return q;
}

// A deck whose answers all stand in one lane.
inline std::vector<RunnerQuestion> deck(int size, int correct_lane = 1) {
    std::vector<RunnerQuestion> questions;
    for (int i = 0; i < size; ++i) questions.push_back(question(correct_lane, i));
    return questions;
}

// A run reset and first preparation as a stage start makes them, over a hand-made deck.
inline void start(MathRunnerModel& model, std::vector<RunnerQuestion> questions, qint64 seed = 7, bool normal = false) {
    model._reset_run(QStringLiteral("4AM"), seed, 0, normal, false, 7);
    model.questions = std::move(questions);
    model._prepare();
}

// Puts the current question's obstacles and coins where a case needs them.
inline void lay(MathRunnerModel& model, int hurdle_lane, int bar_lane, int coin_lane) {
    model.obstacles[0].lane = hurdle_lane;
    model.obstacles[1].lane = bar_lane;
    for (auto& coin : model.pickups) coin.lane = coin_lane;
    for (std::size_t i = 0; i < model.skill_pickups.size(); ++i) model.skill_pickups[i].lane = model.obstacles[i].lane;
}

// Steps at a frame rate until the gate is reached.
inline void run_to_gate(MathRunnerModel& model, double frame = 1.0 / 60.0) {
    model.launch();
    for (int i = 0; i < 100000 && model.phase == MathRunnerModel::RUN; ++i) model.step(frame);
}

}  // namespace runner_test
