#pragma once
#include <QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <optional>

class QVariant;

// Numbers read from files and from the server, held to what they can mean: nothing infinite,
// nothing negative where nothing can be, nothing that wraps when it is added to.
namespace Numbers {

// The largest whole number a double holds exactly, so a count survives every JSON reader.
constexpr qint64 MAX_COUNT = (qint64(1) << 53) - 1;
// 9999-12-31 23:59:59 UTC: a later instant is a damaged value.
constexpr qint64 MAX_UNIX = 253402300799;

struct Range {
    qint64 low;
    qint64 high;
};
inline constexpr Range COUNT{0, MAX_COUNT};            // XP, streaks, points, plays, counters
inline constexpr Range SIGNED{-MAX_COUNT, MAX_COUNT};  // scores, which a game may make negative
inline constexpr Range UNIX{0, MAX_UNIX};              // instants in Unix seconds; 0 = never

// A whole number within range: decimals are cut off, a value past an end becomes that end, NaN
// gives fallback. *changed (when given) becomes true when more than decimals was lost.
qint64 whole(double value, Range range, qint64 fallback = 0, bool* changed = nullptr);
qint64 whole(qint64 value, Range range, bool* changed = nullptr);
// The same for a JSON value of any numeric form (also unsigned beyond 2^63); a value that is not
// a number gives fallback and is not counted as changed.
qint64 whole(const nlohmann::json& value, Range range, qint64 fallback = 0, bool* changed = nullptr);
qint64 whole(const nlohmann::ordered_json& value, Range range, qint64 fallback = 0, bool* changed = nullptr);
// A field of a server row: numbers and numeric texts (booleans are no numbers); else fallback.
qint64 whole(const QVariant& value, Range range, qint64 fallback = 0, bool* changed = nullptr);

// The whole number a value from outside stands for, when it is one within range: integers as
// they are, reals with their decimals cut off; nothing for NaN, for a value past an end of range
// (1e308, 2^64 + 1) or one that is no number, so the caller decides it as a damaged file or a
// refused reply. Every number from outside becomes an integer through here or whole() above: a
// cast of a double past its type's range is undefined.
std::optional<qint64> checked(double value, Range range);
std::optional<qint64> checked(const nlohmann::json& value, Range range);
std::optional<qint64> checked(const nlohmann::ordered_json& value, Range range);

// A real number within [low, high]; NaN gives fallback, infinities become the ends.
double real(double value, double low, double high, double fallback, bool* changed = nullptr);
double real(const nlohmann::json& value, double low, double high, double fallback, bool* changed = nullptr);

// a + b, saturating at the ends of range instead of wrapping.
qint64 add(qint64 a, qint64 b, Range range = COUNT);

}  // namespace Numbers
