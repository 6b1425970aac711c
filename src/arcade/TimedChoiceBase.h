#pragma once
#include "arcade/HeartsGameBase.h"

#include <span>

// One row of the countdown games' table: who the game is and its values.
struct TimedChoiceSettings {
    const char* game_id;
    const char* chapter_id;
    const char* game_title;
    const char* module_title;
    const char* intro_text;
    const char* success_text;  // floated with the points of a right answer: "%1" takes them
    int base_xp;
    double time_full;  // seconds per question

    static std::span<const TimedChoiceSettings> all();
    static const TimedChoiceSettings& of(const char* game_id);
};

// The engine of the countdown games with hearts: nine questions, each with its own countdown that
// runs only while the question is open. A right pick closes it with points for the run and the
// seconds left; a wrong pick costs a heart and switches that button off, the question staying
// open with its clock running; the countdown running out costs a heart and shows the right
// option. The last heart ends the game.
class TimedChoiceBase : public HeartsGameBase {
    Q_OBJECT
public:
    static constexpr double RIGHT_PAUSE = 0.6;
    static constexpr double LAST_HEART_PAUSE = 0.5;
    static constexpr double TIMEOUT_PAUSE = 0.9;
    static constexpr double TIMEOUT_END_PAUSE = 0.7;
    static constexpr int RIGHT_CONFETTI = 14;

    explicit TimedChoiceBase(QWidget* parent = nullptr);
    ~TimedChoiceBase() override;

    QString success_text = QStringLiteral("✅ +%1");

    // The points of a right pick that makes a run of `combo` with `time_left` seconds left.
    static int points_for(int combo, double time_left);

    void _on_pick(QAbstractButton* button);
    void _timeout();
    bool round_active() const { return _round_active; }
    bool accepting() const override { return _running && _round_active; }

protected:
    void _configure_from(const TimedChoiceSettings& settings);
    void _highlight(QAbstractButton* button, const QColor& colour);

    QAbstractButton* _make_option(const QString& text, int index, int correct) override;
    void _round_loaded() override { _round_active = true; }
    bool _clock_runs() const override { return _round_active; }
    void _time_up() override { _timeout(); }

private:
    bool _round_active = false;
};
