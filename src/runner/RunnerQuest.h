#pragma once
#include <QString>
#include <array>
#include <map>

class MathRunnerModel;
struct RunnerQuestion;

// The play goal of an adventure run (coins, a chain of correct answers, or cleared obstacles),
// whose treasure opens once it is reached together with a correct answer, and the recovery gate
// that pays a little for a similar question after a wrong answer. Both rewards go into the
// model's quest_bonus: they count in the score, never in the correct answers or the XP.
class MathRunnerQuest {
public:
    static const std::array<QString, 3> NAMES;
    static constexpr int REWARD = 120;
    static constexpr int RECOVERY_REWARD = 20;

    int contract = 0;
    int target = 6;
    bool completed = false;
    std::map<int, bool> recovered;  // question position → its recovery gate was won

    void reset(int choice, const MathRunnerModel& model);
    int amount(const MathRunnerModel& model) const;
    QString title() const;
    QString progress(const MathRunnerModel& model) const;
    bool observe(MathRunnerModel& model);
    bool redeem_recovery(MathRunnerModel& model, const RunnerQuestion& question, int choice);
};
