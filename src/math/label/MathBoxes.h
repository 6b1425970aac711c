#pragma once
#include "math/label/MathNode.h"

#include <QColor>
#include <QFont>
#include <memory>

class QPainter;

struct MathMetrics {
    double w = 0, asc = 0, desc = 0;
};

// Measures and draws every kind of node as a box: a width, an ascent above the baseline and a
// descent below it, at an integer pixel size. Metrics are computed on demand, never stored in the
// nodes; text widths are cached per font and size for the life of the process.
class MathBoxes {
public:
    explicit MathBoxes(const QFont& font);

    bool clear_radical = false;
    bool compact_accent_bars = false;

    static int _sub_fs(int fs);  // script size: max(10, round(0.72 fs))

    MathMetrics _measure(const MathNode& node, int fs) const;
    // Draws with the left edge at x on the baseline y; returns the advance.
    double _draw_node(QPainter& p, const MathNode& node, double x, double y, int fs, const QColor& ink) const;
    // A prose word shaped right to left whatever its letters, so its brackets and quotes mirror.
    double _draw_rtl_word(QPainter& p, const MathNode& node, double x, double y, int fs, const QColor& ink) const;

    double text_width(const QString& s, int size) const;
    double ascent(int size) const;
    double descent(int size) const;

    struct Sized;

private:
    const Sized& at(int size) const;
    MathMetrics measure_text(const MathNode& n, int fs) const;
    MathMetrics _grid_metrics(const MathNode& n, int fs, std::vector<double>* col_w, std::vector<MathMetrics>* rows,
                              double* height) const;
    MathMetrics _measure_cases(const MathNode& n, int fs) const;

    void _draw_frac(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_sqrt(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_script(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_accent(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_binom(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_grid(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void _draw_cases(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const;
    void draw_text(QPainter& p, const QString& s, double x, double y, int size, const QColor& ink,
                   bool rtl = false) const;

    QFont _font;
    QString _key;
    mutable std::vector<std::shared_ptr<Sized>> _sizes;  // by pixel size, filled on demand
};

bool math_has_arabic(const QString& s);
