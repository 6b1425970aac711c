/*
 * Renders the widget into a paint engine that keeps text runs and ignores the rest, then joins the
 * runs into lines. drawTextItem files each run under its rounded baseline, with its characters
 * already in visual order, so lines() just sorts by x and joins. The map is ordered by baseline,
 * so the lines come out from top to bottom.
 */
#include "support/PaintedText.h"

#include "support/RecordingDevice.h"

#include <QPaintEngine>
#include <QRegularExpression>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace PaintedText {
namespace {

struct Run {
    double x, end;
    QString shown;  // the run's characters from left to right
};

// Draws nothing; keeps each text run where it lands.
class Recorder : public QPaintEngine {
public:
    std::map<int, std::vector<Run>> lines;  // by baseline
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    Type type() const override { return User; }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        QString shown = item.text();
        // Direction marks and isolates draw nothing.
        shown.remove(QRegularExpression(QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]")));
        // A run of marks alone must not open a line of its own.
        if (shown.isEmpty()) return;
        if (item.renderFlags() & QTextItem::RightToLeft) {
            // The text comes in logical order, so a right-to-left "ab(" is shown as ")ba":
            // reversed, then its bracket mirrored.
            std::reverse(shown.begin(), shown.end());
            for (QChar& c : shown) c = c.mirroredChar();
        }
        const QPointF in_widget = painter()->transform().map(at);
        // Rounding puts baselines such as 19.8 and 20.3 on one line.
        lines[qRound(in_widget.y())].push_back({in_widget.x(), in_widget.x() + item.width(), shown});
    }
};

using Device = RecordingDevice<Recorder>;

}  // namespace

QStringList lines(QWidget* widget) {
    Device device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QStringList out;
    for (auto& [baseline, runs] : device.recorder().lines) {
        std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.x < b.x; });
        QString line;
        double end = runs.front().x;
        for (const Run& r : runs) {
            // After a run ending at 14, one at 15 is joined directly and one at 20 gets a space.
            if (!line.isEmpty() && r.x > end + 2) line += QLatin1Char(' ');  // runs apart: two texts
            line += r.shown;
            // The maximum keeps a short run inside a longer one from pulling the end back.
            end = std::max(end, r.end);
        }
        out << line;
    }
    return out;
}

}  // namespace PaintedText
