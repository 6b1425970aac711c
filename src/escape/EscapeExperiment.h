#pragma once
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

struct EscapeParameters;

// The visual experiment of a clue station, driven by one value from 0 to 1: a point nearing the
// hole of the limit, a sliding tangent, a growing area under a line, or the ball bag before and
// after the condition "the first is red". It knows no answer and changes no session.
class EscapeExperiment : public QWidget {
    Q_OBJECT
public:
    explicit EscapeExperiment(QWidget* parent = nullptr);

    int topic = 0;  // 0 limits, 1 derivatives, 2 integral, 3 probability
    double unit = 1.0;

    void set_parameters(const EscapeParameters& parameters);
    void clear_parameters() { _has = false; update(); }
    bool has_parameters() const { return _has; }

    double value() const { return _value; }
    void set_value(double value);
    QString describe() const;

    // The plotted window (x from, x to, y from, y to) of topics 0 to 2, and where things are.
    struct Window {
        double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    };
    Window window() const;
    QRectF plot_area() const;
    QPointF to_pixel(double x, double y) const;
    QPointF hole() const;                    // the limit's excluded point
    QPair<double, double> shaded() const;    // the integral's shaded x interval, empty at value 0
    int red_in_bag() const;                  // the bag as drawn: red balls still in it
    int balls_in_bag() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double f(double x) const;
    void draw_plot(class QPainter& p) const;
    void draw_bag(class QPainter& p) const;

    bool _has = false;
    int _limit = 2, _minimum = 1, _vertex = 1, _a = 1, _b = 1, _r = 2, _n = 8;
    double _value = 0.0;
};
