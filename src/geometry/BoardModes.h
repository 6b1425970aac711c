#pragma once
// What each mode of the geometry board gives the canvas: its points, its figure, its info lines,
// its metrics, its bubble and its derived points. One table row per mode, in Mode order.
#include "geometry/GeometryCanvas.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

class BoardPainter;

struct BoardResetPoint {
    char name = 0;
    double x = 0, y = 0;
};

using DerivedPoints = std::vector<std::pair<QString, QPointF>>;

struct BoardMode {
    const char* name;        // the metrics' "mode" text
    const char* pick_order;  // the draggable points
    BoardResetPoint reset[4];
    double snap;             // 0: no snapping
    bool axes;
    // Draws the figure; THALES and TRIG put their stored point back on the figure here.
    void (*draw)(BoardPainter& painter, BoardPoints& points);
    void (*lines)(const BoardPoints& points, QList<InfoLine>& out);
    void (*metrics)(const BoardPoints& points, nlohmann::ordered_json& out);
    QString (*bubble)(const BoardPoints& points, char held);
    void (*derive)(const BoardPoints& points, DerivedPoints& out);
};

namespace BoardModes {

// The mode's row, or null for a value outside the enumeration.
const BoardMode* find(int mode);

// The point named c as a double-precision point (the origin when it is missing).
QPointF at(const BoardPoints& points, char c);

// Info lines of the two kinds.
InfoLine tex(const QString& s, const QString& colour = {}, int size = 26);
InfoLine plain(const QString& s, const QString& colour = {});
InfoLine title(const QString& s);

extern const BoardMode THALES, PYTHAGORE, COSINUS, MIDSEG, CIRCUM;
extern const BoardMode REPERE, VECTEURS, TRIG, LINE, DOT, COMPLEX;

}  // namespace BoardModes
