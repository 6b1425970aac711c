#pragma once
#include <QObject>

class QAbstractScrollArea;
class Stage;

// Smooth wheel scrolling for every scroll view that enters the screen tree: each notch eases the
// view 150 units on (Ctrl: a page), notches in one direction add up, a touch stops the movement.
class SmoothScroll : public QObject {
    Q_OBJECT
public:
    static constexpr double WHEEL_STEP = 150.0;
    static constexpr double DURATION = 0.22;

    explicit SmoothScroll(Stage* stage);
    void handle(QAbstractScrollArea* view);  // once per view

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool on_wheel(QAbstractScrollArea* view, QEvent* e);
    void stop(QAbstractScrollArea* view);
};
