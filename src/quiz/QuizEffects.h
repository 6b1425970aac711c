#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <random>
#include <vector>

class QLabel;

// The round quiz's short celebrations. Each paints itself over its host, lets touches through,
// animates on the frame clock and removes itself when done, so it dies with its host at the latest.

// Squares that fly out from a point in their own directions while fading out.
class ConfettiBurst : public QWidget {
    Q_OBJECT
public:
    struct Piece {
        QColor colour;
        double angle;     // radians
        double distance;  // pixels at the end of the flight
    };
    static constexpr int PIECES = 14;
    static constexpr int SIZE = 9;
    static constexpr double DURATION = 0.6;
    static constexpr double MIN_DISTANCE = 60.0;
    static constexpr double MAX_DISTANCE = 190.0;

    // Green, gold, blue and red, one of them at random for each piece.
    static const QColor COLOURS[4];

    ConfettiBurst(QWidget* host, const QPointF& origin, std::vector<Piece> pieces);
    // `amount` pieces of random colours, directions and distances drawn from the caller's generator.
    static std::vector<Piece> random_pieces(std::mt19937& engine, int amount = PIECES);
    double progress() const { return _t; }
    const std::vector<Piece>& pieces() const { return _pieces; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointF _origin;  // in this widget's coordinates
    std::vector<Piece> _pieces;
    double _t = 0.0;
};

// One line of text that rises and fades out.
class RisingText : public QWidget {
    Q_OBJECT
public:
    static constexpr double DURATION = 0.8;
    static constexpr int RISE = 60;

    RisingText(QWidget* host, const QString& text, const QFont& font, const QColor& colour, const QRect& start,
               int rise = RISE, double duration = DURATION);
    QString text() const { return _text; }
    double opacity() const { return _opacity; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _text;
    QColor _colour;
    double _opacity = 1.0;
};

// A flash of colour over the whole host: up to MAX_OPACITY quickly, then back to nothing, then gone.
// It takes no touches.
class ScreenFlash : public QWidget {
    Q_OBJECT
public:
    static constexpr double MAX_OPACITY = 0.28;
    static constexpr double RISE_TIME = 0.06;
    static constexpr double FALL_TIME = 0.25;

    ScreenFlash(QWidget* host, const QColor& colour);
    double opacity() const { return _opacity; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor _colour;
    double _opacity = 0.0;
};

// The notice of a newly unlocked badge at the top of its host, "★ وسام جديد: icon title", with the
// "correct" sound: it stays, fades and leaves on a tween of its own.
namespace BadgeToast {
constexpr double STAY = 2.5;
constexpr double FADE = 0.6;
QLabel* show(QWidget* host, const QVariantMap& badge);
}  // namespace BadgeToast
