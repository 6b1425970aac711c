#pragma once
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QString>

class QPainter;
class QRectF;

// A flat style box: background, border per side, corner radius per corner, content margins and a
// soft shadow. Kit controls paint themselves from these; plain Qt widgets get them as style sheets.
struct StyleBox {
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };
    enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

    bool flat = true;  // false: an empty box that only carries margins
    QColor bg_color{0, 0, 0, 0};
    bool draw_center = true;
    QColor border_color{0, 0, 0, 0};
    int border_width[4] = {0, 0, 0, 0};
    int corner_radius[4] = {0, 0, 0, 0};
    double content_margin[4] = {0, 0, 0, 0};
    QColor shadow_color{0, 0, 0, 0};
    int shadow_size = 0;
    QPointF shadow_offset{0, 0};
    bool anti_aliasing = true;

    static StyleBox empty();
    void set_border_width_all(int w);
    void set_corner_radius_all(int r);
    void set_content_margin_all(double m);
    QMarginsF content_margins() const;
    int border_width_max() const;

    // Paints the box filling rect (shadow outside it, as wide as its size).
    void paint(QPainter& painter, const QRectF& rect) const;
    // The box as style sheet declarations, for plain Qt widgets.
    QString css() const;
    static QString css_color(const QColor& c);
    bool operator==(const StyleBox& other) const;

private:
    void paint_shadow(QPainter& painter, const QRectF& rect) const;
};
