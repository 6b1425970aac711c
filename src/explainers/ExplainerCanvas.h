#pragma once
#include "explainers/ExplainerPlayer.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QWidget>
#include <functional>

class QFont;
class QPainter;

// The classic player's drawing: a pure function of the topic, the play position t, the size and
// the colour mode. The player writes t and topic and asks for a redraw; the canvas keeps no
// animation state, so one t gives one picture however it was reached.
class ExplainerPlayer::ExplainerCanvas : public QWidget {
public:
    explicit ExplainerCanvas(QWidget* parent = nullptr);

    double t = 0.0;
    QString topic = QStringLiteral("pythagore");
    QColor C_TEXT;  // picked at creation: a switch of mode rebuilds the screen
    QColor C_MUTE;

    // The hues of the figures, the same in both modes.
    static inline const QColor C_A = QColor::fromRgbF(0.486f, 0.36f, 1.0f);
    static inline const QColor C_B = QColor::fromRgbF(0.34f, 0.64f, 1.0f);
    static inline const QColor C_C = QColor::fromRgbF(0.13f, 0.66f, 0.44f);
    static inline const QColor C_GOLD = QColor::fromRgbF(0.85f, 0.66f, 0.16f);
    static inline const QColor C_LINE = QColor::fromRgbF(0.3f, 0.34f, 0.52f);
    static QColor background();  // of the current mode, read at every draw

    // The topics drawn so far; any other id draws the background alone.
    using Drawing = void (ExplainerCanvas::*)(double W, double H);
    static const QHash<QString, Drawing>& drawings();
    static bool draws(const QString& id) { return drawings().contains(id); }

    static double _ease(double x);
    // The unit normal of ab on the side away from `opposite`.
    static QPointF _outward(QPointF a, QPointF b, QPointF opposite);
    // "%.2f" / "%.3f" whatever the locale: a point and an ASCII minus.
    static QString fixed(double value, int decimals);
    // The colour at that opacity: a translucent fill.
    static QColor faded(const QColor& col, double alpha);

protected:
    void paintEvent(QPaintEvent*) override;
    // The whole frame into p: the background, then the topic's drawing.
    void draw_frame(QPainter& p);

    // --- the kit the drawings share; each draws into _p, which is set only while painting ---------
    QFont _font(int px) const;
    void _arrow(QPointF a, QPointF b, const QColor& col, const QString& label = {});
    void _arrow_head(QPointF tip, QPointF dir);
    void _filled_square(QPointF p_from, QPointF p_to, QPointF outward, double side, const QColor& col, double alpha);
    void _draw_line_through(QPointF p, double slope, double sc, double ox, double oy, const QColor& col);
    void line(QPointF a, QPointF b, const QColor& col, double width, bool antialiased = true);
    void dashed(QPointF a, QPointF b, const QColor& col, double width);
    void polyline(const QList<QPointF>& points, const QColor& col, double width, bool closed = false);
    void disc(QPointF c, double r, const QColor& col);
    // A circle (or an arc from a0 to a1 degrees, counter-clockwise on screen) through n + 1 points.
    void arc(QPointF c, double r, double a0_deg, double a1_deg, int n, const QColor& col, double width);
    // (x, f(x)) in a maths frame for x = start, start + step, … while x ≤ end.
    void sampled(const std::function<double(double)>& f, double start, double end, double step, double ox, double oy, double sc,
                 const QColor& col, double width);
    // The points at i/N of [0, 1] mapped by at(), up to the first beyond `fraction`.
    void traced(const std::function<QPointF(double)>& at, int n, double fraction, const QColor& col, double width);
    void rect(const QRectF& r, const QColor& fill, const QColor& outline, double width);
    // One line of text, its baseline's left end at `at`, ordered from its first strong character.
    void label(const QString& text, QPointF at, int px, const QColor& col);

    // The standard axes through (ox, oy): from 20 units inside each edge, not antialiased.
    void axes(double ox, double oy);
    static double lerp(double p, double q, double w) { return p + (q - p) * w; }
    static QPointF lerp(QPointF p, QPointF q, double w) { return p + (q - p) * w; }
    static QPointF mid(QPointF p, QPointF q) { return (p + q) / 2.0; }
    // A topic's maths frame: (x, y) is drawn at (ox + x·sc, oy − y·sc).
    struct Frame {
        double ox, oy, sc;
        QPointF operator()(double x, double y) const { return {ox + x * sc, oy - y * sc}; }
        QPointF operator()(QPointF p) const { return (*this)(p.x(), p.y()); }
        double x_of(double column) const { return (column - ox) / sc; }
    };
    // The line y = slope·x + intercept from x = xL·frac to xR·frac, xL and xR at the columns 20
    // and W − 20: at frac 0 a point on the vertical axis, at 1 the axis's span.
    void grown_line(const Frame& f, double slope, double intercept, double frac, const QColor& col);

    // --- the drawings of the analysis, algebra, probability and statistics topics ----------------
    static void add_analysis_drawings(QHash<QString, Drawing>& table);
    static void add_algebra_drawings(QHash<QString, Drawing>& table);
    void _draw_linear(double W, double H);
    void _draw_affine(double W, double H);
    void _draw_second_degree(double W, double H);
    void _draw_sign(double W, double H);
    void _draw_func_comp(double W, double H);
    void _draw_derivative(double W, double H);
    void _draw_limits(double W, double H);
    void _draw_sequences(double W, double H);
    void _draw_exp_log(double W, double H);
    void _draw_integral(double W, double H);
    void _draw_sets(double W, double H);
    void _draw_identity(double W, double H);
    void _draw_diff_squares(double W, double H);
    void _draw_systems(double W, double H);
    void _draw_quadratic(double W, double H);
    void _draw_complex(double W, double H);
    void _draw_stats(double W, double H);
    void _draw_probability(double W, double H);
    void _draw_prob_tree(double W, double H);

    QPainter* _p = nullptr;

private:
    // --- the geometry and trigonometry drawings (ExplainerDrawGeometry.cpp) ---------------------
    static void register_geometry(QHash<QString, Drawing>& table);
    void _draw_pythagore(double W, double H);
    void _draw_thales(double W, double H);
    void _draw_vectors(double W, double H);
    void _draw_scalar_product(double W, double H);
    void _draw_homothety(double W, double H);
    void _draw_barycenter(double W, double H);
    void _draw_inscribed_angle(double W, double H);
    void _draw_central_symmetry(double W, double H);
    void _draw_space_geo(double W, double H);
    void _draw_trig_right(double W, double H);
    void _draw_trig_circle(double W, double H);
    void _draw_oriented_angles(double W, double H);
};
