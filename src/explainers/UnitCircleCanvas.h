#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QWidget>
#include <optional>

// The unit circle with the angle's arc, the point M and the cosine and sine as coloured
// projections. When interactive, a press or drag picks the angle in whole degrees and reports it;
// the owner sets `degrees` in answer. Its colours are fixed, the same in light and dark mode.
class UnitCircleCanvas : public QWidget {
    Q_OBJECT
public:
    static inline const QColor INK{0x24, 0x37, 0x53};
    static inline const QColor BLUE{0x28, 0x6f, 0xe0};
    static inline const QColor PURPLE{0x87, 0x54, 0xc7};
    static inline const QColor GREEN{0x13, 0x85, 0x65};
    static inline const QColor GOLD{0xac, 0x6b, 0x08};
    static inline const QColor BACKGROUND{0xf5, 0xf8, 0xff};
    static constexpr double CENTRE_DEAD_ZONE = 8;

    explicit UnitCircleCanvas(QWidget* parent = nullptr);

    double degrees() const { return _degrees; }
    // Clamped to 0..360 and redrawn; a value that is no number leaves the angle as it was.
    void set_degrees(double value);

    bool interactive = false;     // set before the canvas is first shown
    std::optional<QFont> _font;  // the app's font when first shown; nothing is drawn without one

    QPointF circle_center() const;
    double circle_radius() const;
    QPointF marker() const;
    double angle_at(QPointF p) const;

signals:
    void angle_picked(double degrees);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

private:
    void pick(QPointF at);

    double _degrees = 0;
    bool _entered = false;
    bool _dragging = false;
};
