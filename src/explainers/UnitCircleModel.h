#pragma once
#include <QString>
#include <array>
#include <utility>

// The unit circle's texts for an angle in degrees: the angle in degrees and as a fraction of pi,
// the exact or rounded cosine and sine, and the idea text, all as math-label sources.
class UnitCircleModel {
public:
    struct Exact {
        int degrees;
        const char* cosine;
        const char* sine;
    };
    static const std::array<int, 12> PRESETS;
    static const std::array<Exact, 12> EXACT;

    // The angle rounded to a whole degree within 0..360; a value that is no number counts as 0.
    static int whole_degrees(double degrees);
    static QString radians_source(double degrees);
    static std::pair<double, double> values(double degrees);
    static std::pair<QString, QString> value_sources(double degrees);
    static QString angle_source(double degrees);
    static QString coordinate_source(double degrees, int index);
    static QString detail_source(double degrees);

    // Rounded to the nearest 10^-places, with the digits needed and a whole value with one decimal.
    static QString decimal_text(double value, int places);
};
