/*
 * Keeps the state and arithmetic of a written exam marked out of 20. load() turns card weights
 * into quarter-point shares and resets marks, solutions, feedback, clock and grading request
 * together, so the parallel vectors hold one entry per exercise. Marks come from set_mark() or
 * from start_grading() followed by apply_grading(), and both paths hold them to the exercise's
 * points. tick() takes frame time off the clock and reports a timeout without ending the exam; the
 * caller ends it with finish(), which gives a result once per load().
 */
#include "exams/MockExamModel.h"

#include "engine/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

QString MockExamModel::bank_for_year(const QString& year) {
    if (year == QLatin1String("4AM")) return QStringLiteral("ported/4AM_BEM");
    if (year == QLatin1String("2AS")) return QStringLiteral("ported/2AS_EXAMS");
    if (year == QLatin1String("3AS")) return QStringLiteral("ported/3AS_EXAMS");
    return {};
}

double MockExamModel::quarter(double value) { return std::floor(value / POINT_STEP + 0.5) * POINT_STEP; }

std::vector<double> MockExamModel::share_points(const std::vector<double>& weights) {
    double total = 0.0;
    for (double w : weights) total += w;
    // The negated test also catches a NaN total. With weights {0, 0} both shares are 0, the drift
    // is the full 20 and the points become {20, 0}.
    if (!(total > 0.0)) total = 1.0;
    std::vector<double> points;
    points.reserve(weights.size());
    double sum = 0.0;
    for (double w : weights) {
        points.push_back(quarter(w / total * TOTAL_POINTS));
        sum += points.back();
    }
    if (points.empty()) return points;
    // Three equal weights give 6.67 each, rounded to 6.75; the sum is 20.25, the drift -0.25, and
    // the first ends at 6.5. Quarters are exact in binary, so these sums carry no error.
    const double drift = quarter(TOTAL_POINTS - sum);
    const auto largest = std::max_element(points.begin(), points.end());  // the first on a tie
    *largest = std::max(*largest + drift, POINT_STEP);
    return points;
}

QString MockExamModel::fmt(double value) {
    const double whole = std::round(value);
    // 19.9996 is written "20" and 3.5 is written "3.50".
    if (std::abs(value - whole) < 0.001) return QString::number(qint64(whole));
    return QString::number(value, 'f', 2);
}

QString MockExamModel::clock_text(int seconds) {
    const int t = std::max(0, seconds);
    if (t >= 3600)
        return QStringLiteral("%1:%2:%3").arg(t / 3600).arg(t / 60 % 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

// Frames of 1/60 s add up with a rounding error; a whisker under a whole second still shows it.
int MockExamModel::shown_second(double time_left) { return std::max(0, int(std::ceil(time_left - 1e-6))); }

QString MockExamModel::mention(double mark) {
    if (mark >= 18) return QStringLiteral("ممتاز ★");
    if (mark >= 16) return QStringLiteral("جيد جداً");
    if (mark >= 14) return QStringLiteral("جيد");
    if (mark >= 12) return QStringLiteral("قريب من الجيد");
    if (mark >= 10) return QStringLiteral("مقبول ✔");
    return QStringLiteral("دون المعدّل — واصل المراجعة");
}

qint64 MockExamModel::xp_for(double mark, double total_base_xp) {
    const double xp = mark * total_base_xp / TOTAL_POINTS;  // exact for quarter marks: 3.5 × 700 / 20 is 122.5
    return std::isfinite(xp) ? qint64(std::round(xp)) : 0;  // std::round takes halves away from zero
}

MockExamModel::MockExamModel() : _exercises(std::make_unique<json>(json::array())) {}
MockExamModel::~MockExamModel() = default;

void MockExamModel::load(const json& cards) {
    *_exercises = json::array();
    std::vector<double> weights;
    if (cards.is_array()) {
        for (const json& card : cards) {
            if (!card.is_object()) continue;
            // Card and weight are pushed as a pair, so index i means the same exercise in every
            // vector.
            _exercises->push_back(card);
            // A weight that is no finite number reads as the default; a negative one counts 0, so
            // no exercise carries negative points.
            const double w = JsonFile::number_or(card, "base_xp", DEFAULT_WEIGHT);
            weights.push_back(std::isfinite(w) ? std::clamp(w, 0.0, 1e9) : DEFAULT_WEIGHT);
        }
    }
    _total_base_xp = 0.0;
    for (double w : weights) _total_base_xp += w;
    if (!(_total_base_xp > 0.0)) _total_base_xp = 1.0;
    _points = share_points(weights);
    // -1 keeps an unmarked exercise apart from one marked 0; running_total() skips both.
    _scores.assign(_points.size(), -1.0);
    _solutions.assign(_points.size(), QString());
    _feedbacks.assign(_points.size(), QString());
    _time_left = DURATION_MIN * 60.0;
    _last_sec = -1;
    _finished = false;
    _grading_index = -1;
}

QString MockExamModel::statement(int i) const {
    // An index out of range makes at() throw. value() needs an object, which load() guarantees by
    // its filter.
    const json& card = _exercises->at(size_t(i));
    const QString question = JsonFile::to_qstring(card.value("question", json()));
    return question.isEmpty() ? JsonFile::to_qstring(card.value("prompt", json())) : question;
}

QString MockExamModel::title(int i) const { return JsonFile::to_qstring(_exercises->at(size_t(i)).value("module_title", json())); }

void MockExamModel::set_solution(int i, const QString& text) {
    if (i >= 0 && i < count()) _solutions[size_t(i)] = text;
}

void MockExamModel::set_mark(int i, double mark) {
    // NaN must be refused here, because std::clamp would let it through and the total would become
    // NaN.
    if (i < 0 || i >= count() || !std::isfinite(mark)) return;
    _scores[size_t(i)] = std::clamp(mark, 0.0, _points[size_t(i)]);
}

double MockExamModel::running_total() const {
    double sum = 0.0;
    for (double s : _scores)
        if (s > 0.0) sum += s;
    return sum;
}

double MockExamModel::final_mark() const { return std::clamp(running_total(), 0.0, TOTAL_POINTS); }

MockExamModel::Graded MockExamModel::apply_grading(bool success, double score, const QString& feedback) {
    Graded graded;
    if (_grading_index < 0 || _grading_index >= count()) return graded;
    graded.index = _grading_index;
    // The request is used up before the verdict is looked at, so a second answer finds -1 and
    // changes nothing. A failed answer leaves the earlier mark and feedback as they were.
    _grading_index = -1;
    if (success && score >= 0.0) {  // NaN is no score
        const size_t i = size_t(graded.index);
        _scores[i] = std::clamp(score, 0.0, _points[i]);
        _feedbacks[i] = feedback;
        graded.accepted = true;
    }
    return graded;
}

MockExamModel::Tick MockExamModel::tick(double dt) {
    if (_finished) return Tick::Same;
    _time_left -= std::max(0.0, dt);
    if (_time_left <= 0.0) {
        _time_left = 0.0;
        _last_sec = 0;
        // This repeats on each further tick until finish() is called.
        return Tick::TimedOut;
    }
    const int shown = shown_second(_time_left);
    if (shown == _last_sec) return Tick::Same;
    _last_sec = shown;
    return Tick::Changed;
}

bool MockExamModel::finish(double* mark, qint64* xp) {
    if (_finished) return false;
    _finished = true;
    const double final = final_mark();
    if (mark) *mark = final;
    if (xp) *xp = xp_for(final, _total_base_xp);
    return true;
}
