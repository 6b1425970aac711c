#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <random>
#include <vector>

// One multiple-choice question of an arcade game: the shooters, the arcade quizzes and the timed
// games all ask theirs in this form.
struct ArcadeRound {
    static constexpr int MAX_OPTIONS = 4;
    static inline const QString EMPTY_PROMPT = QStringLiteral("لا توجد أسئلة.");
    static inline const QString EMPTY_OPTION = QStringLiteral("حسناً");

    QString prompt;       // as shown; may hold line breaks
    QStringList options;  // 1 to 4 texts, pairwise different, in random order
    int correct = 0;      // index of the correct value in options
    QString hint;         // possibly empty

    // The one question a game without questions asks.
    static ArcadeRound none() { return {EMPTY_PROMPT, {EMPTY_OPTION}, 0, {}}; }

    QString correct_text() const { return options.value(correct); }

    // An integer drawn uniformly from lo to hi, both included.
    static int draw(std::mt19937& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    // The kinds of a game's questions in a random order: kind k as often as counts[k] says.
    static std::vector<int> shuffled_kinds(std::mt19937& random, std::initializer_list<int> counts);

    using Generator = ArcadeRound (*)(std::mt19937&);
    // `count` questions, question i of kind i mod the number of kinds, in the order given.
    static std::vector<ArcadeRound> in_turn(std::mt19937& random, std::initializer_list<Generator> kinds, size_t count);
    // `each` questions of every kind in a row, the kinds in the order given.
    static std::vector<ArcadeRound> in_blocks(std::mt19937& random, std::initializer_list<Generator> kinds, size_t each);

    // The correct value first, then the distractors in their order as texts, each left out when an
    // equal text is already there, until four; then a uniform shuffle. Nothing pads a round whose
    // generator ran out of distinct distractors.
    static ArcadeRound _mk(std::mt19937& random, const QString& prompt, const QString& correct_val,
                           const QVariantList& distractors, const QString& hint = {});
};
