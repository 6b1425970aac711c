#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class MathTeXLabel;
class QPainter;

// The drawn figure of the 3AS guided lab's picture step: one fixed diagram per topic whose moving
// parts follow `phase` from 0 (the first picture) to 1 (the finished one); for
// "graphical_discussion", the curve of x^3 - 3x against the line y = m. A pure display: it takes
// no input and keeps nothing beyond what its host sets. Colours are fixed in both modes.
class GuidedConceptCanvas : public QWidget {
    Q_OBJECT
public:
    static inline const QColor INK{0x24, 0x37, 0x53};
    static inline const QColor BLUE{0x28, 0x6f, 0xe0};
    static inline const QColor GOLD{0xac, 0x6b, 0x08};
    static inline const QColor GREEN{0x19, 0x85, 0x68};
    static inline const QColor BACKGROUND{0xf5, 0xf8, 0xff};
    static inline const QColor STRIP = QColor::fromRgbF(0.75f, 0.49f, 0.12f, 0.35f);
    static inline const QColor HIDDEN_CELL{0xcb, 0xd5, 0xe2};
    static inline const QColor PLANE = QColor::fromRgbF(0.2f, 0.5f, 0.85f, 0.2f);
    static inline const QColor GRID{0xdb, 0xe3, 0xee};
    static inline const QColor DROP_LINE{0xbd, 0x98, 0x5f};

    explicit GuidedConceptCanvas(QWidget* parent = nullptr);

    QString topic = QStringLiteral("derivative");  // read when the canvas is first shown
    double phase = 1.0;                            // clamped when drawing; the host asks for the redraw
    std::optional<QFont> _font;                   // the app's font when first shown; nothing drawn without

    double graph_m() const { return _graph_m; }
    // Clamped to -3..3, the roots recomputed, redrawn; a value that is no number is ignored.
    void set_graph_m(double m);
    const std::vector<double>& discussion_roots() const { return _discussion_roots; }
    const QList<MathTeXLabel*>& tree_labels() const { return _tree_labels; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void enter();
    void place_tree_labels();

    double _graph_m = 0;
    std::vector<double> _discussion_roots;
    QList<MathTeXLabel*> _tree_labels;
    bool _entered = false;
};
