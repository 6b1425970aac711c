#pragma once
#include <QWidget>

// A ring of fourteen dots flying outward from the host's centre for 0.65 s, then gone. It lies
// over the whole host, ignores the pointer and holds while the app is in the background.
class RescueBurst : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double phase READ phase)
public:
    static constexpr double DURATION = 0.65;

    // Plays a burst over host, unless motion is reduced, the battery saver is on, the host is gone
    // or a burst still plays on it. The new burst, or null.
    static RescueBurst* show_on(QWidget* host, double scale_unit, bool reduced);

    double unit() const { return _unit; }
    double phase() const { return _phase; }
    bool held() const { return _held; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    RescueBurst(QWidget* host, double unit);
    void advance(double dt);

    double _unit = 1.0;
    double _phase = 0.0;
    bool _held = false;
    int _frame_id = 0;
};
