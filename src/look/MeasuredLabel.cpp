#include "look/MeasuredLabel.h"

#include <QMovie>
#include <QPicture>
#include <QPixmap>

bool MeasuredLabel::measurable() const { return pixmap().isNull() && !movie() && picture().isNull(); }

void MeasuredLabel::sync() const {
    Inputs now{text(),
               font(),
               int(textFormat()),
               int(textInteractionFlags()),
               int(alignment()),
               margin(),
               indent(),
               frameWidth(),
               wordWrap(),
               buddy() != nullptr,
               layoutDirection() == Qt::RightToLeft,
               contentsMargins(),
               minimumSize(),
               maximumSize(),
               sizePolicy()};
    if (now == _inputs) return;
    _inputs = std::move(now);
    _hint.reset();
    _minimum.reset();
    _heights.clear();
}

QSize MeasuredLabel::minimumSizeHint() const {
    if (!measurable()) return QLabel::minimumSizeHint();
    ensurePolished();  // as QLabel does first: a style sheet may set the font
    sync();
    if (!_minimum) _minimum = QLabel::minimumSizeHint();
    return *_minimum;
}

QSize MeasuredLabel::sizeHint() const {
    if (!measurable()) return QLabel::sizeHint();
    ensurePolished();
    sync();
    if (!_hint) _hint = QLabel::sizeHint();
    return *_hint;
}

int MeasuredLabel::heightForWidth(int width) const {
    if (!measurable()) return QLabel::heightForWidth(width);
    sync();
    const auto known = _heights.constFind(width);
    if (known != _heights.constEnd()) return *known;
    const int height = QLabel::heightForWidth(width);
    _heights.insert(width, height);
    return height;
}
