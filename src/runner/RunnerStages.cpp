// Who may play the runner, its stages, their result ids and opening rule, and the deck of a run.
#include "runner/MathRunnerModel.h"

#include "engine/SeededDraw.h"
#include "runner/RunnerFormat.h"

#include <QStringList>
#include <QVariantMap>
#include <algorithm>

const QStringList MathRunnerModel::STREAMS = {QStringLiteral("mathematics"), QStringLiteral("technical_math"),
                                              QStringLiteral("experimental_sciences")};

// Order is meaning here: entry 0 names stage 1.
const QStringList MathRunnerModel::ADVENTURES = {QStringLiteral("شاطئ الشرارة"), QStringLiteral("جسر المفاجآت"),
                                                 QStringLiteral("جزيرة الكنز")};

namespace {
// Limits the redraws for one question, so a topic with few distinct formulas cannot loop forever.
constexpr int ATTEMPTS_PER_QUESTION = 128;
}

// 4AM is open whatever the stream; 3AS needs one of STREAMS.
bool MathRunnerModel::available(const QString& y, const QString& s) {
    if (y == QLatin1String("4AM")) return true;
    return y == QLatin1String("3AS") && STREAMS.contains(s);
}

QString MathRunnerModel::game_id(const QString& y) { return QStringLiteral("math_runner_") + y.toLower(); }

// Topic numbers are indexes into the returned list, so the same number can mean another topic in
// another mode. In reflex mode the year makes no difference.
const QStringList& MathRunnerModel::topics_for(const QString& y, bool reflex) {
    if (reflex) return TOPICS_REFLEX;
    return y == QLatin1String("3AS") ? TOPICS_3AS_STAGE : TOPICS_4;
}

QString MathRunnerModel::adventure_name(int number) {
    if (number < 1 || number > int(ADVENTURES.size())) return {};
    return ADVENTURES[number - 1];
}

// stage_unlocked looks progress up by this id, so changing its form would orphan stored results.
// 4AM without reflex starts with math_runner_4am_curriculum.
QString MathRunnerModel::stage_id(const QString& y, bool reflex, int number) {
    return game_id(y) + (reflex ? QStringLiteral("_reflex") : QStringLiteral("_curriculum")) +
           RunnerFormat::fill(u"_stage_%d", {number});
}

// Stage 3 asks for the entry of stage 2, and stage 1 needs none.
bool MathRunnerModel::stage_unlocked(const QVariantMap& progress, const QString& y, bool reflex, int number) {
    if (number <= 1) return true;
    const auto entry = progress.constFind(stage_id(y, reflex, number - 1));
    if (entry == progress.constEnd()) return false;
    // Only a stored true opens it: a damaged entry ("yes", 1, a list) keeps the stage shut.
    const QVariant passed = entry->toMap().value(QStringLiteral("passed"));
    return passed.typeId() == QMetaType::Bool && passed.toBool();
}

void MathRunnerModel::start_stage(const QString& y, qint64 seed_value, int stage_value, int topic_value, bool normal,
                                  bool reflex, const std::vector<int>& topic_pool) {
    const int highest = int(topics_for(y, reflex).size()) - 1;
    // Must come first: the lines below read topic and add to selected_topics.
    _reset_run(y, seed_value, topic_value, normal, reflex, highest);
    // Numbers out of range and repeats are dropped: with highest 4, a pool of 2, 2, 7, 0 adds at
    // most 2 and 0.
    for (const int t : topic_pool)
        if (t >= 0 && t <= highest &&
            std::find(selected_topics.begin(), selected_topics.end(), t) == selected_topics.end())
            selected_topics.push_back(t);
    // A copy is shuffled so that selected_topics keeps its order. The shuffle and the questions
    // draw from the same rng, so reordering these steps changes the deck.
    std::vector<int> bag = selected_topics;
    SeededDraw::shuffle(rng, bag);

    stage_number = std::clamp(stage_value, 1, 3);
    const int count = STAGE_COUNTS[std::size_t(stage_number - 1)];
    // A run with neither a topic nor a pool plays the first topic.
    const int single = std::max(topic, 0);
    std::vector<RunnerQuestion> deck;
    deck.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        // Topics take turns: a bag of 2, 0 gives 2, 0, 2, 0, 2 over five questions.
        const int t = bag.empty() ? single : bag[std::size_t(n) % bag.size()];
        RunnerQuestion q;
        for (int attempt = 0; attempt < ATTEMPTS_PER_QUESTION; ++attempt) {
            // The reflex level rises after two questions: stage 1 uses 0, 0, then 1; stage 3 uses
            // 4, 4, then 5.
            q = reflex ? make_reflex_question(y, 2 * (stage_number - 1) + std::min(n / 2, 1), t, rng)
                       : make_stage_question(y, stage_number, n, t, rng);
            const bool repeated = std::any_of(deck.begin(), deck.end(),
                                              [&](const RunnerQuestion& taken) { return taken.formula == q.formula; });
            if (!repeated) break;
        }
        // After the last attempt even a repeated formula is taken, so the deck always reaches its
        // full count.
        deck.push_back(std::move(q));
    }
    questions = std::move(deck);
    _prepare();
}

// The clamp keeps the index valid whatever stage_number holds.
int MathRunnerModel::pass_target() const {
    return STAGE_TARGETS[std::size_t(std::clamp(stage_number, 1, 3) - 1)];
}

bool MathRunnerModel::passed() const { return phase == FINISHED && correct >= pass_target(); }
