#pragma once
#include <QColor>
#include <QRandomGenerator>
#include <QWidget>
#include <vector>

// Softly twinkling dots drifting upwards behind a screen's content, in the colours of the current
// mode. It fills its parent, runs only while it can be seen and the app is in front, and hides for
// good in battery-saver mode.
class ParticleBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr int COUNT = 30;
    static constexpr double MIN_R = 1.5;
    static constexpr double MAX_R = 4.0;

    struct Particle {
        double x, y, radius, speed, sway, phase, twinkle, opacity;
        bool second_colour;
    };

    explicit ParticleBackground(QWidget* parent = nullptr);

    const std::vector<Particle>& particles() const { return _particles; }
    double running_time() const { return _time; }
    bool is_updating() const { return _frame_id != 0; }
    QColor colour(bool second) const { return second ? _second : _first; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private slots:
    void on_theme_changed();

private:
    void enter_screen();
    void choose_colours();
    void seed();
    void decide_activity();
    void step(double dt);
    QSizeF area() const;  // the size particles live in (a stand-in before the parent has one)

    std::vector<Particle> _particles;
    QRandomGenerator _random;
    QColor _first, _second;
    double _time = 0.0;
    bool _backgrounded = false;
    bool _saver_hidden = false;
    bool _entered = false;
    int _frame_id = 0;
};
