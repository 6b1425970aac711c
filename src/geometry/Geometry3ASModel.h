#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <utility>
#include <vector>

// A lab's editable figure: its points (x, y in the lab's frame, y upward) and its parameters
// (angles in degrees), both in the order of the lab's default state.
struct LabState {
    std::vector<std::pair<QString, QPointF>> points;
    std::vector<std::pair<QString, double>> p;

    double param(const QString& key, double fallback = 0.0) const;
    bool operator==(const LabState&) const = default;
};

struct LabVec3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

// One live measure of a lab: a real, a flag (x is 1 or 0), a 2D or a 3D point.
struct LabMetric {
    enum Kind { Real, Flag, Point2, Point3 };
    Kind kind = Real;
    double x = 0.0, y = 0.0, z = 0.0;
};

// The measures of a state by key, in the order the lab computes them; `valid` comes first.
class LabMetrics {
public:
    void real(std::string_view key, double v) { _entries.push_back({key, {LabMetric::Real, v}}); }
    void flag(std::string_view key, bool v) { _entries.push_back({key, {LabMetric::Flag, v ? 1.0 : 0.0}}); }
    void point(std::string_view key, QPointF v) { _entries.push_back({key, {LabMetric::Point2, v.x(), v.y()}}); }
    void point(std::string_view key, LabVec3 v) { _entries.push_back({key, {LabMetric::Point3, v.x, v.y, v.z}}); }

    const LabMetric* find(std::string_view key) const;
    double value(std::string_view key) const;  // a real or a flag as 1 or 0; 0 when absent
    bool is(std::string_view key) const { return value(key) != 0.0; }
    QPointF point2(std::string_view key) const;
    LabVec3 point3(std::string_view key) const;
    const std::vector<std::pair<std::string_view, LabMetric>>& entries() const { return _entries; }

private:
    std::vector<std::pair<std::string_view, LabMetric>> _entries;
};

// The pure model of the six 3AS geometry labs: default states, limits, cleaning of stored or
// edited states, live measures, challenge checks, typeset readings and the number formatting
// they share. Everything is a static function of its arguments, in double precision.
class Geometry3ASModel {
public:
    static const QStringList& IDS();

    static LabState defaults(const QString& id);
    static QPointF point(const LabState& state, const QString& key);
    static QPointF mul(QPointF a, QPointF b);
    static QPointF divide(QPointF a, QPointF b);  // (0, 0) when |b|² ≤ 1e-8

    static LabState clean(const QString& id, const nlohmann::json& input);
    static std::pair<double, double> limits(const QString& key);
    static LabMetrics metrics(const QString& id, const LabState& state);
    // Reads only the challenge's `checks`; a check on a point-valued measure fails.
    static bool evaluate(const nlohmann::json& challenge, const LabMetrics& metrics);

    static QString fmt(double v);
    static QString pair(QPointF v);
    static QString triple(const LabVec3& v);
    static QString eq(double v);
    static QString eq2(double x, double y);
    static QString eq3(const LabVec3& v);

    static QStringList readings(const QString& id, const LabState& state);
    static QString complex_source(double re, double im);
    static QString radians_source(double degrees);
    static QString trig_source(double degrees, int index);
    static QString metric_title(const QString& key);

    static constexpr double COORD_LIMIT = 4.0;
    static constexpr double DEFAULT_TOL = 0.04;
    static inline const QString DEGENERATE =
        QStringLiteral("حالة منحلّة: افصل A وB، واجعل الشعاعين غير منعدمين؛ وفي الفضاء اختر شعاعًا ناظميًا غير منعدم.");
};
