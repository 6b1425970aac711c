#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>  // a session is the JSON object the save holds
#include <vector>

// One multiple-choice step of a clue chain. An empty step (no choices) stands for none.
struct ClueStep {
    QString prompt;
    QString formula;  // TeX without the $ delimiters, like every option
    QString answer;
    QStringList choices;  // shuffled; exactly one equals answer
    QStringList hints;    // three graded hints; none for an extension question
    QString explanation;
    QString reason_tex;
    QMap<QString, QString> feedback;  // wrong option → its diagnosis; none for an extension question
    bool empty() const { return choices.isEmpty(); }
    bool operator==(const ClueStep&) const = default;
};

// A station's chain of three steps; the right option of the third gives the door code's digit.
struct CluePuzzle {
    QString name;
    QString lesson;
    std::vector<ClueStep> steps;
    int digit = 0;
    QString given_tex;   // topics 0 to 2
    QString given_text;  // topic 3
    bool empty() const { return steps.empty(); }
    bool operator==(const CluePuzzle&) const = default;
};

// What an answer did. When valid is false nothing else is set.
struct EscapeAnswer {
    bool valid = false;
    bool correct = false;
    nlohmann::json session = nlohmann::json::object();  // cleaned, one step further when correct
    ClueStep step;
    bool finished = false;
    QString feedback;  // the chosen wrong option's diagnosis
};

// Every number of a room's puzzles, derived from its seed with a period of 360 seeds.
struct EscapeParameters {
    int limit = 2;    // 2..9
    int minimum = 1;  // 1..5
    int vertex = 1;   // 1..4
    int a = 1;        // 1..3
    int b = 1;        // 1..3
    int r = 2;        // 2..5 red balls
    int n = 8;        // r + 6 .. r + 8 balls in all
    bool operator==(const EscapeParameters&) const = default;
};

// The escape room's rules: four clue stations of three steps each, whose last answers make the
// door code. Static and stateless: everything follows from the session given, its seed and the
// learner's current year and stream. A session is a JSON object; an empty object is no session,
// and every operation treats an invalid record as none and returns a fresh copy.
class EscapeModel {
public:
    static const QStringList NAMES;
    static const QStringList LESSONS;
    static const QStringList COLORS;  // RGB hex of each station's accent
    static const QStringList STREAMS;
    static constexpr int MAX_SEED = 999999;

    static bool available();
    static QString context();  // year "/" stream: sessions are kept per context, not per account

    static nlohmann::json fresh(qint64 seed);
    static nlohmann::json clean(const nlohmann::json& value);
    static int solved(const nlohmann::json& session);
    // Marks the step the pupil is on (the one not yet completed) of a clue not yet found.
    static nlohmann::json mark_mistake(const nlohmann::json& session, int topic);
    static nlohmann::json mark_hint(const nlohmann::json& session, int topic);
    static int challenge_score(const nlohmann::json& session);
    static QString mission_text(const nlohmann::json& session);
    static int next_topic(const nlohmann::json& session);
    static QString clue_medal(const nlohmann::json& session, int topic);

    static qint64 gcd(qint64 a, qint64 b);
    static EscapeParameters parameters(qint64 seed);
    static QString code(const nlohmann::json& session);  // four ASCII digits; empty for no session
    static QString normalize_code(const QString& text);
    static bool unlock(const nlohmann::json& session, const QString& text);

    // Clue puzzles, rebuilt from the seed whenever needed (the save keeps only the seed and steps).
    static CluePuzzle puzzle(qint64 seed, int topic);
    static EscapeAnswer answer(const nlohmann::json& session, int topic, int choice);
    static ClueStep extension(qint64 seed, int topic);
    static QString fraction(qint64 n, qint64 d);
    static QString quadratic(qint64 a, qint64 b);

    // The save, one file for every context, with a backup of the content before the last store.
    static const QString SAVE;
    static const QString BACKUP;
    static const QString PREFS;
    static constexpr qint64 MAX_BYTES = 65536;

    static nlohmann::json read_root();
    static nlohmann::json load_session();
    static int best_score();
    static bool store(const nlohmann::json& session);

    // The escape room screen's own reduced-motion preference.
    static bool reduced_motion();
    static void set_reduced_motion(bool on);
};
