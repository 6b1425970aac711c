#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <vector>

// The written mock exam without its screen: the exercises of a year's exam bank, their points out
// of 20 in quarter points, the marks, the typed solutions, the two-hour clock and the result.
class MockExamModel {
public:
    static constexpr int DURATION_MIN = 120;
    static constexpr double TOTAL_POINTS = 20.0;
    static constexpr double WARN_SECONDS = 300.0;
    static constexpr double POINT_STEP = 0.25;
    static constexpr double DEFAULT_WEIGHT = 100.0;

    // EXAM_FILES: the exam bank of a school year, empty for a year without one.
    static QString bank_for_year(const QString& year);
    // A value to the nearest quarter, halves upward.
    static double quarter(double value);
    // The points of each weight: its share of 20 in quarters, the drift put on the first largest.
    static std::vector<double> share_points(const std::vector<double>& weights);
    // _fmt: a whole number as such, anything else with two decimals.
    static QString fmt(double value);
    // The remaining time as the timer writes it: "h:mm:ss" from an hour, else "mm:ss".
    static QString clock_text(int seconds);
    // The whole seconds shown for a remaining time (rounded up).
    static int shown_second(double time_left);
    static QString mention(double mark);
    // XP for a final mark: mark / 20 of the exam's total weight, halves away from zero.
    static qint64 xp_for(double mark, double total_base_xp);

    MockExamModel();
    ~MockExamModel();

    // Takes the open problems of a bank in order; anything not an object is left out.
    void load(const nlohmann::json& cards);
    int count() const { return int(_points.size()); }
    bool empty() const { return _points.empty(); }

    QString statement(int i) const;  // "question", else "prompt"
    QString title(int i) const;      // "module_title"
    double points(int i) const { return _points.at(i); }
    double score(int i) const { return _scores.at(i); }  // -1 while unmarked
    const std::vector<double>& all_points() const { return _points; }
    double total_base_xp() const { return _total_base_xp; }

    QString solution(int i) const { return _solutions.at(i); }
    void set_solution(int i, const QString& text);
    QString feedback(int i) const { return _feedbacks.at(i); }

    // The pupil's own mark, held to 0 … points.
    void set_mark(int i, double mark);
    // The sum of the marks above 0.
    double running_total() const;
    double final_mark() const;

    // AI grading: the exercise asked for, then the answer applied to that exercise only.
    int grading_index() const { return _grading_index; }
    void start_grading(int i) { _grading_index = i; }
    struct Graded {
        int index = -1;         // the exercise the answer was for; -1 when none was asked
        bool accepted = false;  // a score was taken
    };
    Graded apply_grading(bool success, double score, const QString& feedback);

    // The clock: the frame's time off, and whether the shown second changed or time ran out.
    enum class Tick { Same, Changed, TimedOut };
    Tick tick(double dt);
    double time_left() const { return _time_left; }
    int last_sec() const { return _last_sec; }
    void mark_shown() { _last_sec = shown_second(_time_left); }

    bool finished() const { return _finished; }
    // Ends the exam once: the final mark and the XP it earns; false on a later call.
    bool finish(double* mark = nullptr, qint64* xp = nullptr);

private:
    std::unique_ptr<nlohmann::json> _exercises;
    std::vector<double> _points, _scores;
    std::vector<QString> _solutions, _feedbacks;
    double _total_base_xp = 1.0;
    double _time_left = DURATION_MIN * 60.0;
    int _last_sec = -1;
    bool _finished = false;
    int _grading_index = -1;
};
