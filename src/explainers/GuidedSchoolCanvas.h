#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <optional>

// The drawn figure of the school-year guided lab's picture step: one fixed diagram per topic of
// 4AM, 1AS and 2AS whose moving parts follow `phase` from 0 (the first picture) to 1 (the finished
// one). Laid out in layout units, the screen's unit taken at every redraw, so the figure keeps its
// proportions on every density. A pure display: it takes no input; colours are fixed in both modes.
class GuidedSchoolCanvas : public QWidget {
    Q_OBJECT
public:
    static inline const QColor INK{0x24, 0x37, 0x53};
    static inline const QColor BLUE{0x28, 0x6f, 0xe0};
    static inline const QColor GOLD{0x9a, 0x60, 0x00};
    static inline const QColor GREEN{0x16, 0x74, 0x5d};
    static inline const QColor SURFACE{0xf5, 0xf8, 0xff};
    static inline const QColor HIDDEN_CELL{0xd9, 0xe1, 0xef};
    static constexpr double TEXT_SIZE = 17;

    explicit GuidedSchoolCanvas(QWidget* parent = nullptr);

    QString topic = QStringLiteral("pythagore");
    double phase = 1.0;           // clamped when drawing; the host asks for the redraw
    std::optional<QFont> _font;   // the app's font when first shown; nothing drawn without

    // The layout size and phase of the last redraw.
    double layout_width() const { return _w; }
    double layout_height() const { return _h; }
    double drawn_phase() const { return _t; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    double _w = 320, _h = 260, _t = 1.0;
    bool _entered = false;
};
