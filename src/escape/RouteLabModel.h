#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <nlohmann/json_fwd.hpp>
#include <vector>

// One parameter of a route: the symbol, its Arabic label and the grid it moves on.
struct RouteParam {
    QString symbol;
    QString label;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    double initial = 0;
    bool operator==(const RouteParam&) const = default;
};

struct RouteGate {
    double x = 0;
    double y = 0;
    bool operator==(const RouteGate&) const = default;
};

// A route mission: its route is the graph of a curve with two parameters.
struct RouteLevel {
    QString id;
    QString name;
    QString lesson;
    QString objective;
    QString formula;  // TeX without the $ delimiters
    std::vector<RouteParam> params;
    std::vector<RouteGate> gates;
    QString prediction;
    QStringList choices;  // below, equal, above the target
    QString hint;
    QList<double> solution;
    double end = 0;  // every run starts at x = 0
    bool operator==(const RouteLevel&) const = default;
};

// What a design and its prediction give. When valid is false nothing else is set.
struct RouteEvaluation {
    bool ok = false;
    bool valid = false;
    bool route_ok = false;
    bool prediction_ok = false;
    int expected = 0;
};

struct RouteCondition {
    QString label;
    bool ok = false;
};

// A completed mission of the save; best_score 0 means no challenge has earned points yet.
struct RouteCompletion {
    bool done = true;
    bool independent = false;
    int best_score = 0;
    bool operator==(const RouteCompletion&) const = default;
};
using RouteCompletions = QMap<QString, RouteCompletion>;  // mission id → entry

// The route lab's rules: six missions, their curves, the check of a design with its prediction,
// and the save of the missions done per year and stream with the app-wide reduced-motion flag.
// Static and stateless; the save is read afresh by every call.
//
// A design is two numbers (parameter 0, parameter 1). The checked operations take it as a list
// of variants, since what they judge may come from anywhere; the curve functions take numbers.
class RouteLabModel {
public:
    static const QStringList STREAMS;
    static const std::vector<RouteLevel> LEVELS;
    static const QStringList PURPOSES;
    static constexpr int COUNT = 6;

    static bool available();
    static RouteLevel level(int index);  // index held to 0..5
    static QList<double> initial(int index);
    static double height(int index, const QList<double>& p, double x);
    static double slope(int index, const QList<double>& p, double x);
    static double partial_area(const QList<double>& p, double x);
    static double area(const QList<double>& p);
    static int comparison(double value, double target);
    static int expected(int index, const QList<double>& p);
    static bool valid_params(int index, const QVariantList& p);
    static bool route_ok(int index, const QVariantList& p);
    static RouteEvaluation evaluate(int index, const QVariantList& p, int prediction);
    static QString number(double value);
    static QString evidence(int index, const QList<double>& p);
    static QList<RouteCondition> conditions(int index, const QVariantList& p);
    static int challenge_points(int attempts, bool assisted);
    static QString accuracy_medal(int points);
    static bool has_alternative(int index, const QVariantList& p);
    static bool distinct_design(int index, const QVariantList& first, const QVariantList& current);
    static int next_mission(const RouteCompletions& done);

    static QVariantList design(const QList<double>& p);

    // The save: one file for every year and stream, with a copy of its previous content.
    static const QString SAVE;
    static const QString BACKUP;
    static constexpr qint64 MAX_SAVE_BYTES = 65536;

    static nlohmann::json read_save();
    static QString key();
    static RouteCompletions completed();
    static bool record(int index, const QVariantList& p, int prediction, bool assisted, int attempts = 0);
    static bool reduced_motion();
    static bool set_reduced_motion(bool value);
};
