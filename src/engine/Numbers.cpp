/*
 * Brings doubles, JSON values and QVariants to integers inside a Range. The overloads of whole()
 * sort a value by its stored type and hand it to the qint64 clamp or to the double version, which
 * own the limits. Loss is reported through a flag that is set to true but never reset, so one flag
 * can gather the result of several calls. checked() runs the same path with a flag of its own and
 * turns a raised flag into nullopt.
 */
#include "engine/Numbers.h"

#include <QVariant>
#include <nlohmann/json.hpp>

#include <cmath>

namespace Numbers {

// range.low must not exceed range.high: std::clamp is undefined for a reversed range.
qint64 whole(qint64 value, Range range, bool* changed) {
    const qint64 held = std::clamp(value, range.low, range.high);
    if (changed && held != value) *changed = true;
    return held;
}

qint64 whole(double value, Range range, qint64 fallback, bool* changed) {
    // NaN has to go first: it compares false with both ends and would fall through to the cast.
    if (std::isnan(value)) {
        if (changed) *changed = true;
        return fallback;
    }
    // Compared as doubles before any cast: a cast of a value outside qint64 is undefined.
    const double cut = std::trunc(value);
    // With COUNT, -0.5 is cut to zero, equals the low end and leaves the flag alone; -1.0 also
    // gives 0 but raises it.
    if (cut <= double(range.low)) {
        if (changed && cut < double(range.low)) *changed = true;
        return range.low;
    }
    // Equality returns range.high instead of casting, because the largest qint64 rounds up to 2^63
    // as a double, which no longer fits.
    if (cut >= double(range.high)) {
        if (changed && cut > double(range.high)) *changed = true;
        return range.high;
    }
    return qint64(cut);
}

namespace {
// A template because json and ordered_json are separate types with the same interface.
template <class J>
qint64 whole_of(const J& value, Range range, qint64 fallback, bool* changed) {
    switch (value.type()) {
    case J::value_t::number_integer: return whole(value.template get<qint64>(), range, changed);
    case J::value_t::number_unsigned: {
        const auto u = value.template get<quint64>();
        // Cast to qint64, 2^63 would turn negative and be clamped to the low end, so anything this
        // large goes straight to the high end.
        if (u > quint64(std::numeric_limits<qint64>::max())) {
            if (changed) *changed = true;
            return range.high;
        }
        return whole(qint64(u), range, changed);
    }
    case J::value_t::number_float: return whole(value.template get<double>(), range, fallback, changed);
    default: return fallback;
    }
}
}  // namespace

qint64 whole(const nlohmann::json& value, Range range, qint64 fallback, bool* changed) {
    return whole_of(value, range, fallback, changed);
}

qint64 whole(const nlohmann::ordered_json& value, Range range, qint64 fallback, bool* changed) {
    return whole_of(value, range, fallback, changed);
}

qint64 whole(const QVariant& value, Range range, qint64 fallback, bool* changed) {
    switch (value.typeId()) {
    case QMetaType::Bool: return fallback;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar: return whole(value.toLongLong(), range, changed);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max())) {
            if (changed) *changed = true;
            return range.high;
        }
        return whole(qint64(u), range, changed);
    }
    default: break;
    }
    bool ok = false;
    // Reals and texts meet here: "12.7" becomes 12.7 and then 12, while "abc" leaves ok false and
    // gives fallback without raising the flag.
    const double d = value.toDouble(&ok);
    return ok ? whole(d, range, fallback, changed) : fallback;
}

std::optional<qint64> checked(double value, Range range) {
    bool changed = false;
    // The fallback of 0 never gets out, because NaN raises the flag. With COUNT, 7.9 gives 7 and
    // -1.0 gives nullopt.
    const qint64 held = whole(value, range, 0, &changed);
    if (changed) return std::nullopt;
    return held;
}

namespace {
template <class J>
std::optional<qint64> checked_of(const J& value, Range range) {
    // whole_of() does not flag a value that is no number, so without this test a text would come
    // back as a valid 0.
    if (!value.is_number()) return std::nullopt;
    bool changed = false;
    const qint64 held = whole_of(value, range, 0, &changed);
    if (changed) return std::nullopt;
    return held;
}
}  // namespace

std::optional<qint64> checked(const nlohmann::json& value, Range range) { return checked_of(value, range); }
std::optional<qint64> checked(const nlohmann::ordered_json& value, Range range) { return checked_of(value, range); }

double real(double value, double low, double high, double fallback, bool* changed) {
    // std::clamp would hand NaN back unchanged, so it is caught before.
    if (std::isnan(value)) {
        if (changed) *changed = true;
        return fallback;
    }
    const double held = std::clamp(value, low, high);
    if (changed && held != value) *changed = true;
    return held;
}

double real(const nlohmann::json& value, double low, double high, double fallback, bool* changed) {
    return value.is_number() ? real(value.get<double>(), low, high, fallback, changed) : fallback;
}

qint64 add(qint64 a, qint64 b, Range range) {
    qint64 sum = 0;
    // A sum overflows only when both terms have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return std::clamp(sum, range.low, range.high);
}

}  // namespace Numbers
