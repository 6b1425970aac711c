/*
 * Follows one play goal through a run and pays its rewards into the model. reset picks the goal
 * and its target, observe opens the treasure once, and redeem_recovery pays separately for each
 * question answered wrongly.
 */
#include "runner/RunnerQuest.h"

#include "runner/MathRunnerModel.h"

#include <algorithm>

const std::array<QString, 3> MathRunnerQuest::NAMES{QStringLiteral("كنز العملات"), QStringLiteral("شرارة السلسلة"),
                                                    QStringLiteral("قفزة المستكشف")};

// The model's questions must be in place first, since the chain's target depends on their number.
void MathRunnerQuest::reset(int choice, const MathRunnerModel& model) {
    contract = std::clamp(choice, 0, 2);
    completed = false;
    recovered.clear();
    switch (contract) {
    case 0: target = 6; break;
    // A stage of two questions cannot hold a chain of three.
    case 1: target = std::min(3, int(model.questions.size())); break;
    default: target = 2; break;
    }
}

int MathRunnerQuest::amount(const MathRunnerModel& model) const {
    switch (contract) {
    case 0: return model.coins;
    case 1: return model.best_streak;
    default: return model.dodges;
    }
}

QString MathRunnerQuest::title() const { return NAMES[std::size_t(std::clamp(contract, 0, 2))]; }

QString MathRunnerQuest::progress(const MathRunnerModel& model) const {
    if (completed) return QStringLiteral("تم فتح الكنز! +%1 نقطة").arg(REWARD);
    // The count stops at the target, so 8 coins of 6 read 6/6.
    return QStringLiteral("%1: %2/%3").arg(title(), QString::number(std::min(amount(model), target)), QString::number(target));
}

bool MathRunnerQuest::observe(MathRunnerModel& model) {
    // Reaching the target is not enough without a correct answer; completed keeps the reward from
    // being paid twice.
    if (completed || model.correct == 0 || amount(model) < target) return false;
    completed = true;
    model.quest_bonus += REWARD;
    return true;
}

bool MathRunnerQuest::redeem_recovery(MathRunnerModel& model, const RunnerQuestion& question, int choice) {
    if (model.phase != MathRunnerModel::FEEDBACK || model.feedback_ok || recovered.count(model.index)) return false;
    // A wrong choice costs nothing: the gate stays open for another.
    if (question.empty() || choice != question.correct) return false;
    recovered[model.index] = true;
    model.quest_bonus += RECOVERY_REWARD;
    return true;
}
