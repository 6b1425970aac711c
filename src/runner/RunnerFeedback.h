#pragma once
#include <QtWidgets/QWidget>
#include <array>

class MathRunnerModel;
class QLabel;
class QProgressBar;
class RunnerEventLabel;

// The runner's heads-up display, laid over the 3D stage: the advice plate along the top, the
// progress bar along the bottom edge and short gold celebrations with a burst of dots. It takes
// no pointer input, so touches reach the stage underneath.
class MathRunnerFeedback : public QWidget {
public:
    // The coins' gold in the 3D world, so a celebration reads as the same reward.
    static const char* const GOLD;
    static const char* const DARK_BLUE;
    static constexpr double DURATION = 1.3;
    static constexpr double FADE = 0.3;
    static constexpr double BURST_LENGTH = 0.55;

    explicit MathRunnerFeedback(QWidget* parent = nullptr);

    void configure(double unit, bool calm);
    void update_state(const MathRunnerModel& model);
    void celebrate(const QString& text, bool burst = true);
    void clear_event();
    void advance(double delta);

    bool reduced = false;
    QLabel* goal = nullptr;
    QProgressBar* progress = nullptr;
    RunnerEventLabel* event = nullptr;
    double _life = 0.0;
    double _duration = DURATION;
    bool _burst = false;
    double _unit = 1.0;
    std::array<int, 4> _goal_key{-1, -1, -1, -1};
    int _goal_dodges = -1;
    int _goal_done = -1;
    std::array<int, 3> _power_key{-2, -2, -2};
    std::array<int, 3> _coach_key{-1, -1, -1};
    int _progress_percent = -1;

    QString event_text() const;
    double event_opacity() const;
    bool event_shown() const;
    // Whether the dots are drawn at this moment, and how many times the advice was built.
    bool burst_drawn() const;
    int goal_builds() const { return goal_builds_; }
    // What a frame of the burst repaints.
    QRect burst_rect() const;
    QRect event_rect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void lay_out();
    QWidget* plate_ = nullptr;
    int goal_builds_ = 0;
};
