#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>

// The questions of the games hub's quick modes: a multiple-choice record (from a flashcard or made
// by code), the generators by year and difficulty, the distractor rule, the adaptive level, and
// the find-the-mistake and matching rounds. Every draw comes from the caller's generator.
struct HubQuestion {
    QString text;         // the prompt; maths between "$"
    QStringList options;  // in the order shown
    int correct = -1;     // index into options
    QString id;           // the flashcard's id; empty for a generated question
};

// The level the hub's questions follow: 2 at the start, moved by runs of answers, 1 to 4.
struct HubAdaptive {
    int diff = 2;
    int correct_run = 0;
    int wrong_run = 0;
    void note(bool correct);
    // A requested difficulty shifted by the level, held to 1..3.
    int effective(int requested) const;
    static QString label(int level);
};

struct HubMistake {
    QStringList steps;  // the given equation and two solution lines
    int bad = 1;        // the wrong line: 1 or 2
};

struct HubPair {
    int id = 0;
    QString expr;  // TeX
    QString val;
};

namespace HubQuestions {
using Random = std::mt19937;

int uniform(Random& r, int lo, int hi);  // lo..hi inclusive
// Four numbers around the answer: the answer and three distinct others within -5..+6, shuffled.
HubQuestion distractors(int answer, Random& r);
HubQuestion arithmetic(int d, Random& r);
HubQuestion mcq_2as(bool hard, Random& r);
HubQuestion mcq_3as(bool hard, Random& r);
// The generated question of a year at an effective difficulty (1..3).
HubQuestion generated(const QString& year, int d, Random& r);
// A flashcard as a hub question, options shuffled; none for a card with fewer than two options.
std::optional<HubQuestion> from_card(const nlohmann::json& card, Random& r);
HubMistake mistake(Random& r);
HubPair pair(int id, Random& r);
}  // namespace HubQuestions
