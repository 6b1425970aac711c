#pragma once
#include <QColor>
#include <QWidget>

// The play field of the moving-target games: a rounded panel that clips its sprites at its edges
// and lets them take the touches. Positions count from its left edge in every language.
class ArcadePlayField : public QWidget {
public:
    ArcadePlayField(const QColor& fill, const QColor& line, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill, _line;
};
