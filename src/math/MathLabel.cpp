/*
 * Shows TeX by hosting a single typesetting child inside a QLabel, created on the first set_tex.
 * Font size and colour are taken from the label and handed to the child before its source. From
 * then on width flows down to the child on each resize, and the child's minimum height comes back
 * through its signal to become the label's own.
 */
#include "math/MathLabel.h"

#include "math/MathTeXLabel.h"

#include <QFontInfo>
#include <QResizeEvent>

MathLabel::MathLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(true);
}

void MathLabel::set_tex(const QString& value) {
    setText(QString());
    MathTeXLabel* m = _ensure_math();
    // A plain field write that lays nothing out: set_source below compares it with the size of the
    // last build.
    m->font_size = _resolve_font_size();
    _apply_color();
    m->set_source(value);
    _on_math_min_changed();
}

MathTeXLabel* MathLabel::_ensure_math() {
    if (_math) return _math;
    _math = new MathTeXLabel(this);
    _math->setObjectName(QStringLiteral("__math"));
    _math->setGeometry(0, 0, width(), _math->minimumHeight());
    connect(_math, &MathTeXLabel::minimum_size_changed, this, &MathLabel::_on_math_min_changed);
    _math->show();
    return _math;
}

int MathLabel::_resolve_font_size() const {
    if (font().pixelSize() > 0) return font().pixelSize();
    const int from_points = QFontInfo(font()).pixelSize();
    return from_points > 0 ? from_points : 20;
}

// Only a colour the host was given counts; Qt's stock text colour leaves the palette's in place.
void MathLabel::_apply_color() {
    const QPalette& p = palette();
    if (!p.isBrushSet(QPalette::Active, QPalette::WindowText)) return;
    const QColor c = p.color(QPalette::WindowText);
    if (c.alpha() > 0) _math->set_color(c);
}

void MathLabel::_on_math_min_changed() {
    if (!_math) return;
    const int h = _math->minimumHeight();
    _math->resize(width(), h);
    // An unchanged height asks for no new layout pass.
    if (minimumHeight() != h) {
        setMinimumHeight(h);
        updateGeometry();
    }
}

void MathLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (_math) _math->resize(width(), _math->minimumHeight());
}
