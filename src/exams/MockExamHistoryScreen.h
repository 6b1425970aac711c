#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QVBoxLayout;

// The percentages of the attempts drawn as a line over a grid from 0 to 100, with the pass mark in
// gold, in the canvas's own left-to-right coordinates whatever the text direction.
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);

    std::vector<int> values;

    static constexpr int LEFT = 32, RIGHT = 12, TOP = 12, BOTTOM = 22, MIN_SIDE = 10;
    QRectF plot_area() const;
    QPointF point(int i) const;  // value i, from the oldest, in the plot area
    static QColor dot_colour(int value);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Every multiple-choice mock exam attempt: four figures, the change since the one before, the
// progress chart, the list newest first and a button that clears the history. It reads the file
// once, never writes it, and leaves through the back key.
class MockExamHistoryScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/MockExamHistoryScreen");
    static inline const QString EXAM_SCREEN = QStringLiteral("ui/MockExamScreen");
    static inline const QString EMPTY = QStringLiteral("لا توجد امتحانات سابقة بعد. أنهِ امتحانًا تجريبيًا ليظهر تقدّمك هنا.");

    explicit MockExamHistoryScreen(QWidget* parent = nullptr);

    // The trend line of a change, empty for none.
    static QString trend_text(int change);

    Q_INVOKABLE void clear_history();
    Q_INVOKABLE void open_exam();

protected:
    void ready() override;

private:
    void build();
    double _unit = 1.0;
};
