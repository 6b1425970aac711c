#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <array>

// Decides on the device whether a typed answer satisfies a card's answer spec: "correct",
// "wrong", or "unknown" when it cannot tell (the caller then asks the AI teacher). Pure functions
// of their arguments; the service object only gives them the fixed name MathValidator.
class GlobalMathValidator : public QObject {
    Q_OBJECT
public:
    static constexpr double EPS = 0.000001;
    // Two values also agree when they differ by at most this share of the larger: an absolute
    // bound alone fails large values that differ by one rounding step (6.02×10^23 and 6.02e23).
    static constexpr double RELATIVE_EPS = 1e-9;
    static constexpr std::array<double, 7> SAMPLES{0.3, 1.7, 2.5, 3.9, 5.1, -0.8, -2.6};
    static constexpr int MIN_SAMPLES = 3;
    static const QStringList TRUE_WORDS;
    static const QStringList FALSE_WORDS;

    struct Grade {
        QString status;  // "correct", "wrong" or "unknown"
        QString reason;  // machine-readable, for logs and the caller; never shown to the pupil
    };

    explicit GlobalMathValidator(QObject* parent = nullptr);

    Q_INVOKABLE static QString clean(const QString& raw);
    static Grade grade(const nlohmann::json& answer_spec, const QString& raw);

    // Whether two numbers agree within the tolerance or the relative bound.
    static bool agree(double a, double b, double tolerance);
};
