#pragma once
#include <QString>
#include <optional>
#include <vector>

// One generated question of the math runner: three whole-number options, one per lane and answer
// gate. The keys a generator leaves unset are empty optionals, so a record says which keys it has.
struct RunnerQuestion {
    QString prompt;
    QString formula;         // TeX with "?" in place of the sought value
    std::vector<int> options;  // the gates of lanes 0, 1 and 2
    int correct = -1;        // position of the answer in options
    int value = 0;           // the answer
    QString explanation;
    QString skill;
    QString year;
    int a = 0;
    int b = 0;
    int x = 0;
    int serial = 0;
    int topic = 0;
    std::optional<int> difficulty;
    std::optional<QString> template_id;  // the key `template`
    std::optional<int> variant;
    std::optional<QString> mode;
    std::optional<QString> rule_formula;
    std::optional<bool> domain_positive;
    std::optional<QString> answer_unit;
    std::optional<int> operation;

    // The empty record: what the run gives past its deck; it has no options and no answer.
    bool empty() const { return options.empty(); }
};
