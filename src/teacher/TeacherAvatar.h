#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <random>

// A small drawn teacher whose face and arms show a mood. It animates through per-frame work that
// runs only while it and all its ancestors are visible (hosts may also switch its processing off),
// and redraws at most 30 times a second, never while scrolled out of the window.
class TeacherAvatar : public QWidget {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/TeacherAvatar");
    static constexpr double _ANIMATION_INTERVAL = 1.0 / 30.0;
    static constexpr QColor C_SKIN{0xF6, 0xD2, 0xB0}, C_SKIN_SHADOW{0xE0, 0xAE, 0x88}, C_HAIR{0x4A, 0x30, 0x22},
        C_SHIRT{0x6C, 0x4E, 0xD8}, C_SHIRT_DARK{0x4E, 0x36, 0xA8}, C_TIE{0xF2, 0xB8, 0x24}, C_EYE{0x1A, 0x1A, 0x1E},
        C_GLASS{0x22, 0x22, 0x26}, C_MOUTH{0x9A, 0x22, 0x2C}, C_WHITE{0xFF, 0xFF, 0xFF}, C_STICK{0xE8, 0xDC, 0xBC};

    explicit TeacherAvatar(QWidget* parent = nullptr);

    Q_INVOKABLE void set_mood(const QString& m) { mood = m; }
    void seed(unsigned value) { _rng.seed(value); }
    void _step(double dt);  // one frame
    double _bob() const;
    bool active() const { return _frame_id >= 0; }
    QSize minimumSizeHint() const override { return {150, 170}; }
    QSize sizeHint() const override { return {300, 200}; }

    QString mood = QStringLiteral("idle");
    double _t = 0, _blink_timer = 0, _next_blink = 2.5, _blink = 0, _talk = 0, _redraw_elapsed = 0;
    int redraws = 0;  // redraw steps taken, for the hosts' checks

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void _update_active();
    std::mt19937 _rng{std::random_device{}()};
    int _frame_id = -1;
};
