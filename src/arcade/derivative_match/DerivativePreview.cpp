/*
 * Plots a function and its derivative from a fixed table of formulas keyed by display text. select
 * stores the key and asks for a repaint; paintEvent then calls value_of once per pixel column for
 * each curve and joins neighbouring points into lines. An empty optional means no value at that x,
 * and that is what breaks a curve at a pole or outside the domain. Nothing is cached between
 * paints, so a resize needs only another repaint.
 */
#include "arcade/derivative_match/DerivativePreview.h"

#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "look/Palette.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>

namespace {
// Half-width of the gap around x = 0 for 1/x and 1/x², which also keeps the division away from
// zero. It hides nothing on the plot: at x = 0.03, 1/x is about 33, far beyond the band of ±6.
constexpr double NEAR_ZERO = 0.03;
using Fn = std::function<std::optional<double>(double)>;

// Gives each lambda below the return type std::optional<double>, and gives the conditional
// expressions a second operand that std::nullopt can convert to.
std::optional<double> defined(double v) { return v; }

// Each entry holds f first and f′ second, and both must return none outside the domain: √x and
// ln(x) do so for x ≤ 0. A key has to match the f text in DerivativeMatchGame::PAIRS() character
// for character, superscripts included.
const std::map<QString, std::pair<Fn, Fn>>& table() {
    static const std::map<QString, std::pair<Fn, Fn>> t = {
        {QStringLiteral("x²"), {[](double x) { return defined(x * x); }, [](double x) { return defined(2 * x); }}},
        {QStringLiteral("x³"), {[](double x) { return defined(x * x * x); }, [](double x) { return defined(3 * x * x); }}},
        {QStringLiteral("x⁴"), {[](double x) { return defined(std::pow(x, 4)); }, [](double x) { return defined(4 * x * x * x); }}},
        {QStringLiteral("x⁵"), {[](double x) { return defined(std::pow(x, 5)); }, [](double x) { return defined(5 * std::pow(x, 4)); }}},
        {QStringLiteral("x"), {[](double x) { return defined(x); }, [](double) { return defined(1); }}},
        {QStringLiteral("5"), {[](double) { return defined(5); }, [](double) { return defined(0); }}},
        {QStringLiteral("1/x"),
         {[](double x) { return std::abs(x) < NEAR_ZERO ? std::nullopt : defined(1 / x); },
          [](double x) { return std::abs(x) < NEAR_ZERO ? std::nullopt : defined(-1 / (x * x)); }}},
        {QStringLiteral("√x"),
         {[](double x) { return x <= 0 ? std::nullopt : defined(std::sqrt(x)); },
          [](double x) { return x <= 0 ? std::nullopt : defined(1 / (2 * std::sqrt(x))); }}},
        {QStringLiteral("x² + x"), {[](double x) { return defined(x * x + x); }, [](double x) { return defined(2 * x + 1); }}},
        {QStringLiteral("3x²"), {[](double x) { return defined(3 * x * x); }, [](double x) { return defined(6 * x); }}},
        {QStringLiteral("2x + 3"), {[](double x) { return defined(2 * x + 3); }, [](double) { return defined(2); }}},
        {QStringLiteral("eˣ"), {[](double x) { return defined(std::exp(x)); }, [](double x) { return defined(std::exp(x)); }}},
        {QStringLiteral("ln(x)"),
         {[](double x) { return x <= 0 ? std::nullopt : defined(std::log(x)); },
          [](double x) { return x <= 0 ? std::nullopt : defined(1 / x); }}},
        {QStringLiteral("1/x²"),
         {[](double x) { return std::abs(x) < NEAR_ZERO ? std::nullopt : defined(1 / (x * x)); },
          [](double x) { return std::abs(x) < NEAR_ZERO ? std::nullopt : defined(-2 / (x * x * x)); }}},
    };
    return t;
}

bool light_mode() {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return !palette || palette->is_light();
}
}  // namespace

DerivativePreview::DerivativePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DerivativePreview"));
    setMinimumHeight(MIN_HEIGHT);
    setLayoutDirection(Qt::LeftToRight);
    // Taps and drags pass through to the widget beneath, as the plot has no interaction of its
    // own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Accepts any text; one that is not in the table leaves the axes and labels without curves.
void DerivativePreview::select(const QString& value) {
    _selected = value;
    update();
}

void DerivativePreview::resizeEvent(QResizeEvent*) { update(); }

std::optional<double> DerivativePreview::value_of(const QString& function, double x, bool derivative) {
    const auto it = table().find(function);
    if (it == table().end()) return std::nullopt;
    return derivative ? it->second.second(x) : it->second.first(x);
}

void DerivativePreview::paintEvent(QPaintEvent*) {
    // Too narrow to draw anything of use.
    if (width() < 10) return;
    QPainter p(this);
    p.setLayoutDirection(Qt::LeftToRight);
    p.setClipRect(rect());
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const bool light = light_mode();
    const QColor mute = palette ? palette->text_mute() : QColor(Qt::gray);
    if (palette) palette->card_style().paint(p, QRectF(rect()));
    else p.fillRect(rect(), light ? Qt::white : QColor(0x22, 0x22, 0x22));

    // Leaves 30 pixels at the top for the labels and small margins elsewhere. At the minimum
    // height of 150 the plot is 110 high with its centre at 85.
    const QRectF plot(8, 30, width() - 16, height() - 40);
    QColor axis = mute;
    axis.setAlphaF(0.35f);
    p.setPen(QPen(axis, 1));
    p.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));
    p.drawLine(QPointF(plot.center().x(), plot.top()), QPointF(plot.center().x(), plot.bottom()));

    const QColor blue(light ? "#205c99" : "#79b8ff");
    const QColor green(light ? "#256445" : "#72bc8f");
    QFont font = p.font();  // the plain fallback font
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(blue);
    p.drawText(QPointF(12, 21), QStringLiteral("f(x)"));
    p.setPen(green);
    p.drawText(QPointF(90, 21), QStringLiteral("f′(x)"));
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(mute);
    p.drawText(QPointF(width() - 112, 21), QStringLiteral("−3 ≤ x ≤ 3"));

    // From 10 to 16 pixels wide the plot itself has no width: no curve to sample.
    const int w = int(plot.width());
    const double h = plot.height();
    if (w < 1 || h < 1) return;
    p.setRenderHint(QPainter::Antialiasing);
    // f′ is drawn second and lies on top. For eˣ the two curves coincide, so only the green one
    // shows.
    for (const bool derivative : {false, true}) {
        p.setPen(QPen(derivative ? green : blue, 2));
        QPolygonF run;
        // Draws the points gathered so far and starts a new run. A single point makes no line and
        // is dropped.
        auto flush = [&] {
            if (run.size() >= 2) p.drawPolyline(run);
            run.clear();
        };
        // Includes w itself, so the last sample falls on x = 3.
        for (int px = 0; px <= w; ++px) {
            // Maps pixels to −3…3: with w = 300, px 0 gives −3, 150 gives 0 and 300 gives 3. The
            // product is a double before the division, so no fraction is lost.
            const double x = -X_RANGE + 2 * X_RANGE * px / w;
            const std::optional<double> y = value_of(_selected, x, derivative);
            // A value outside the band ends the run instead of being clamped, which would draw a
            // flat line along the edge. For 1/x this leaves two branches, up to about −1/6 and
            // from about 1/6, with no stroke joining them across zero.
            if (!y || !std::isfinite(*y) || *y < -Y_RANGE || *y > Y_RANGE) {
                flush();
                continue;
            }
            // Pixel y grows downwards, hence the minus. With a plot 110 high centred at 85, y = 3
            // lands at 85 − 3 · 110 / 12 = 57.5, and y = 6 at the top edge, 30.
            run << QPointF(plot.left() + px, plot.center().y() - *y * h / (2 * Y_RANGE));
        }
        // Draws the last run, which no gap has closed.
        flush();
    }
}
