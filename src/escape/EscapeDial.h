#pragma once
#include <QWidget>

// One digit wheel of the door's four-digit lock. Turned by dragging up or down, tapping, the
// wheel or the keys; every change made by the pupil emits changed. It knows nothing of the code.
class EscapeDial : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 TOUCH_ECHO_MS = 400;  // the mouse copy of a touch arrives within this

    explicit EscapeDial(QWidget* parent = nullptr);

    double unit = 1.0;
    int position_number = 1;  // the dial's place in the code, 1 to 4

    int digit() const { return _digit; }
    void set_digit(int value);  // modulo 10, silent
    QString tooltip_text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void changed(int digit);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int MOUSE = -2;
    void press(int pointer, double y);
    void move(int pointer, double y);
    void release(int pointer);
    void end_press();
    void turn_to(int value);  // a change by the pupil

    int _digit = 0;
    int _pointer = -1;  // the touch id or MOUSE being followed, -1 for none
    bool _mouse_down = false;
    double _start_y = 0.0;
    int _start_digit = 0;
    bool _dragging = false;
    qint64 _last_touch = -1000000;
    int _wheel_rest = 0;
};
