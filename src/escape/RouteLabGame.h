#pragma once
#include "engine/Screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "escape/RouteLabModel.h"

class KitButton;
class MathTeXLabel;
class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class RouteLabBoard;

// `games/route_engineer/RouteLabGame`: the route lab's screen. One view at a time (notice, lobby,
// brief, mission) inside a fixed shell (headline, canvas area, scrolling body, footer), rebuilt
// whole at every change. Every control acts only under the view token it was built with, while
// shown and in the foreground. No session guard: the year-stream key is compared before each
// launch and at the end of each run.
class RouteLabGame : public Screen, public BackConsumer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/route_engineer/RouteLabGame");
    static inline const QString HOME = QStringLiteral("ui/MainMenu");
    static void register_screen();

    explicit RouteLabGame(QWidget* parent = nullptr);

    bool consume_system_back() override;

    // The views and actions.
    void _lobby();
    void _brief(int index);
    void _mission(int index, bool challenge);
    void _exit();
    void _journey_to(int clue);
    void _set_reduced(bool on);
    void _change(int k, double value);
    void _predict(int j);
    void _hint();
    void _guide();
    void _probe(double x);
    void _launch();
    void _finish(int token);
    void _alternative();
    void _pause();
    void _resume();

    // What the tests and the snapshot tool read.
    const QString& view() const { return _view; }
    int level() const { return _level; }
    int token() const { return _token; }
    bool suspended() const { return _suspended; }
    bool leaving() const { return _leaving; }
    bool running() const { return _running; }
    bool finish_pending() const { return _finish_pending; }
    bool recorded() const { return _recorded; }
    bool assisted() const { return _assisted; }
    bool last_save_ok() const { return _last_save_ok; }
    bool alternative_active() const { return _alt_active; }
    bool alternative_complete() const { return _alt_complete; }
    int runs() const { return _runs; }
    int prediction() const { return _prediction; }
    int earned() const { return _earned; }
    const QList<double>& design() const { return _design; }
    double unit() const { return _u; }
    double run_seconds() const { return _run_length; }
    QString headline() const;
    QWidget* body() const { return _body; }
    QWidget* footer() const { return _footer; }
    QScrollArea* scroll() const { return _scroll; }
    RouteLabBoard* board() const;
    KitButton* launch_button() const;
    QWidget* feedback() const;
    QLabel* feedback_title() const;
    QLabel* feedback_text() const;
    QLabel* status_line() const;
    QLabel* help_line() const;
    QSlider* parameter_slider(int k) const;
    QSlider* probe_slider() const;
    QLabel* value_text(int k) const;
    MathTeXLabel* reading(int i) const;

    // The reading text of a probe value: to `digits` decimals, at least one, no trailing zeros.
    static QString reading_number(double value, int digits);
    // The styles of the builders' buttons.
    enum class Style { Plain, Primary, Selected };

protected:
    void ready() override;

private:
    int _px(double size) const;
    QLabel* _label(const QString& text, int size = 16, bool muted = false);
    KitButton* _button(const QString& text, Style style, std::function<void()> action);
    void _style(KitButton* b, Style style);
    QWidget* _panel(QVBoxLayout** column);
    QWidget* _bar(int maximum, int value);
    MathTeXLabel* _maths(int size, const QColor& colour, int min_height);
    QSlider* _slider(int steps, int min_height);
    bool _can_press(int token, const QWidget* control) const;

    void _build_shell();
    void _clear(const QString& view);
    void _add(QWidget* w);
    void _add_footer(QWidget* w);
    void _journey_panel(const RouteCompletions& done, const nlohmann::json& room);
    void _follow_handoff();
    void _reveal(QWidget* target);
    void _lock(bool locked);
    void _refresh_board();
    void _refresh_status();
    void _show_value(int k);
    void _update_readings();
    void _plain_choices();
    void _frame(double dt);
    void _stop_animation();
    void _show_result(const RouteEvaluation& e);

    QString _view;
    int _level = -1;
    int _token = 0;
    bool _suspended = false;
    QString _mission_key;
    bool _last_save_ok = true;
    bool _leaving = false;

    // The mission view's state, reset at each opening.
    QList<double> _design{0, 0};
    int _prediction = -1;
    bool _running = false;
    bool _assisted = false;
    bool _challenge = false;
    int _runs = 0;
    bool _recorded = false;
    int _earned = 0;
    QList<double> _first_design;
    bool _alt_active = false;
    bool _alt_complete = false;
    bool _finish_pending = false;
    int _shown_tenth = -1;
    bool _reduced_run = false;
    bool _first_run_done = false;
    int _run_token = 0;
    double _run_elapsed = 0;
    double _run_length = 0;
    bool _animation_paused = false;
    int _frame_id = 0;

    double _u = 1.0;
    QLabel* _headline = nullptr;
    QWidget* _canvas = nullptr;
    QVBoxLayout* _canvas_column = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _body_column = nullptr;
    QWidget* _footer = nullptr;
    QVBoxLayout* _footer_column = nullptr;

    // The mission view's controls.
    QPointer<RouteLabBoard> _board;
    QPointer<KitButton> _launch_button;
    QPointer<QWidget> _feedback;
    QVBoxLayout* _feedback_column = nullptr;
    QPointer<QLabel> _feedback_title;
    QPointer<QLabel> _feedback_text;
    QList<QPointer<QWidget>> _result_controls;
    QPointer<QLabel> _status_line;
    QPointer<QLabel> _help;
    std::array<QPointer<QSlider>, 2> _sliders;
    std::array<QPointer<QLabel>, 2> _values;
    QList<QPointer<KitButton>> _steppers;  // −, + of both rows
    QList<QPointer<KitButton>> _choices;
    QPointer<KitButton> _hint_button;
    QPointer<KitButton> _guide_button;
    QPointer<QSlider> _probe_slider;
    std::array<QPointer<MathTeXLabel>, 2> _readings;
    QVBoxLayout* _settings_column = nullptr;
    QPointer<QWidget> _settings_panel;
};
