#include "look/kit/LineIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {
// Mirrors Qt's SVG icon engine: each pixmap is drawn at the asked size in device pixels, then
// painted into the logical rectangle.
class LineIconEngine : public QIconEngine {
public:
    LineIconEngine(QPainterPath path, double box, QColor stroke, double width)
        : _path(std::move(path)), _box(box), _stroke(stroke), _width(width) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QSize(1, 1).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize side = actualSize(size, mode, state);
        if (side.isEmpty()) return {};
        QPixmap drawn = line_at(side);
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device()) size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QIconEngine* clone() const override { return new LineIconEngine(*this); }
    QString key() const override { return QStringLiteral("LineIconEngine"); }

private:
    // The line at a size, kept, as the SVG engine keeps its pictures: a picker paints it each time
    // it is drawn. Other modes are made from it when asked, with the palette then in force.
    QPixmap line_at(const QSize& side) {
        const quint64 key = (quint64(uint(side.width())) << 32) | uint(side.height());
        if (const auto kept = _drawn.constFind(key); kept != _drawn.constEnd()) return *kept;
        QImage image(side, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The SVG renderer maps the view box onto the image by a plain scale.
        p.scale(side.width() / _box, side.height() / _box);
        QPen pen(_stroke, _width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(4);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(_path);
        p.end();
        if (_drawn.size() >= 8) _drawn.clear();
        return *_drawn.insert(key, QPixmap::fromImage(std::move(image)));
    }

    QPainterPath _path;
    double _box;
    QColor _stroke;
    double _width;
    QHash<quint64, QPixmap> _drawn;
};
}  // namespace

QIcon LineIcon::polyline(const QList<QPointF>& points, double box, const QColor& stroke, double stroke_width) {
    QPainterPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0) path.moveTo(points[i]);
        else path.lineTo(points[i]);
    }
    return QIcon(new LineIconEngine(path, box > 0 ? box : 1, stroke, stroke_width));
}
