#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector2D>
#include <QWidget>

#include "geometry/DragPointer.h"

#include <limits>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// One display line of the board's side panel: TeX source without the $ delimiters, or plain text.
struct InfoLine {
    QString s;
    bool math = false;
    QString color;             // six hexadecimal digits without "#", empty for the default text colour
    int size = 18;             // px
    std::optional<bool> bold;  // plain lines only
    bool operator==(const InfoLine&) const = default;
};

// The named points of a figure, in world units, held in single precision as the pupil left them.
using BoardPoints = std::map<char, QVector2D>;

struct BoardMode;
class BoardPainter;
class QPainter;

// The drawing surface of the interactive geometry board: one figure in one of eleven modes, its
// named points dragged by a finger or the mouse, its measures reported as display lines at every
// move (info_changed) and as raw values on request (get_metrics). World units: x to the right, y
// up, the origin at the centre, `unit` px to the unit. It works only after a change: a repaint
// follows a change of points, mode or size, a pick and the end of a drag, nothing per frame.
class GeometryCanvas : public QWidget {
    Q_OBJECT
public:
    enum Mode { THALES, PYTHAGORE, REPERE, VECTEURS, TRIG, LINE, DOT, COSINUS, MIDSEG, CIRCUM, COMPLEX };
    static constexpr int MODE_COUNT = 11;
    static constexpr double TRIG_R = 3.0;
    static constexpr double FINGER_RADIUS = 44.0;
    static constexpr double MOUSE_RADIUS = 34.0;
    static constexpr qint64 MOUSE_AFTER_TOUCH_MS = DragPointer::MOUSE_AFTER_TOUCH_MS;

    static inline const QColor C_VIOLET = QColor::fromRgbF(0.486f, 0.36f, 1.0f);
    static inline const QColor C_EMERALD = QColor::fromRgbF(0.086f, 0.662f, 0.443f);
    static inline const QColor C_GOLD = QColor::fromRgbF(0.847f, 0.619f, 0.164f);
    static inline const QColor C_RED = QColor::fromRgbF(0.86f, 0.27f, 0.27f);
    static inline const QColor C_BLUE = QColor::fromRgbF(0.357f, 0.635f, 1.0f);

    // Colour roles of the info lines.
    static inline const QString _COL_TITLE = QStringLiteral("A9761C");
    static inline const QString _COL_OK = QStringLiteral("2E7D5B");
    static inline const QString _COL_BLUE = QStringLiteral("2D5DA1");
    static inline const QString _COL_AMBER = QStringLiteral("8A5A12");
    static inline const QString _COL_ERR = QStringLiteral("B0281E");

    explicit GeometryCanvas(QWidget* parent = nullptr);
    ~GeometryCanvas() override;

    int mode = THALES;
    double unit = 44.0;
    // Picked once when the canvas enters the screen, by light or dark mode.
    QColor C_TEXT, C_GRID, C_AXIS;

    void set_mode(int m);
    void reset_points();
    int get_mode() const { return mode; }
    // "mode" as text first, then the mode's measures in a fixed order; empty outside the modes.
    nlohmann::ordered_json get_metrics() const;
    QList<InfoLine> info_lines() const;
    // The bubble's text for the held point, empty when none is held.
    QString bubble_text() const;

    const BoardPoints& points() const { return _pts; }
    // A stored point, or one the figure derives from them ("N", "I", "H", "M'" ...), as drawn.
    std::optional<QPointF> figure_point(const QString& name) const;
    char held() const { return _drag; }
    int holder() const { return _input.holder; }

    QPointF to_screen(QPointF world) const;
    QPointF to_world(QPointF screen) const;

signals:
    void info_changed(const QList<InfoLine>& lines);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    const BoardMode* current() const;
    void enter();
    void pick_colours();
    void draw_grid(BoardPainter& board, QPainter& p, bool axes) const;
    void emit_lines();
    bool pick(QPointF at, double radius, int pointer);
    void drag_step(QPointF at);
    void end_drag();

    BoardPoints _pts;
    char _drag = 0;
    DragPointer _input;
    bool _entered = false;
    QFont _font;
    QImage _backdrop;  // the grid and axes of the last size and unit
    double _backdrop_unit = 0;
    bool _backdrop_axes = false;
};
