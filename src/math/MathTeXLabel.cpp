/*
 * Turns a source string into painted lines in stages: segments cut at "$", atoms measured in one
 * font, atoms split to suit the width, wrapped lines, and the order they are drawn in. The results
 * are cached in the widget. A new text, size or font drops them through _rebuild, while a new
 * width redoes just the splitting and wrapping. The height is worked out at once and announced by
 * a signal, and painting reuses the same lines.
 */
#include "math/MathTeXLabel.h"

#include "engine/Services.h"
#include "math/TeXEngine.h"
#include "math/label/MathBoxes.h"
#include "math/label/MathParser.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>


// "$$" counts as one delimiter and "\$" is a literal dollar.
std::vector<MathSegment> MathTeXLabel::_split_segments(const QString& s) {
    std::vector<MathSegment> out;
    QString buffer;
    bool math = false;
    // "a $x$ b" gives prose "a ", maths "x", prose " b". Empty stretches add no segment, and after
    // a "$" that is not closed the rest counts as maths.
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '\\' && i + 1 < s.size() && s[i + 1] == '$') {
            buffer += '$';
            ++i;
        } else if (c == '$') {
            if (i + 1 < s.size() && s[i + 1] == '$') ++i;
            if (!buffer.isEmpty()) out.push_back({math, buffer});
            buffer.clear();
            math = !math;
        } else {
            buffer += c;
        }
    }
    if (!buffer.isEmpty()) out.push_back({math, buffer});
    return out;
}

namespace {

// Light mode's main text colour, for when no palette service runs.
const QColor FALLBACK_TEXT(0x18, 0x23, 0x3F);

QColor palette_text_primary() {
    QObject* palette = Services::find(QStringLiteral("Palette"));
    if (!palette || !Services::has_method(palette, "text_primary")) return FALLBACK_TEXT;
    QColor c;
    if (!QMetaObject::invokeMethod(palette, "text_primary", Qt::DirectConnection, Q_RETURN_ARG(QColor, c)) ||
        !c.isValid())
        return FALLBACK_TEXT;
    return c;
}

bool has_needed_glyphs(const QFont& f) {
    const QFontMetricsF fm(f);
    // The Arabic comma and the double-struck C: a font must hold both to be used for mixed text.
    return fm.inFontUcs4(0x060C) && fm.inFontUcs4(0x2102);
}

}  // namespace

MathTeXLabel::MathTeXLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

MathTeXLabel::~MathTeXLabel() = default;

bool MathTeXLabel::_has_arabic(const QString& s) { return math_has_arabic(s); }

// An override wins. Next comes the widget's own font, which inherits from its parent, provided it
// has the needed glyphs; the application font is the last resort.
QFont MathTeXLabel::_resolve_font() const {
    if (font_override) return *font_override;
    if (parentWidget() && has_needed_glyphs(font())) return font();
    return QApplication::font();
}

void MathTeXLabel::set_source(const QString& value) {
    // Cut before the conversion to bound its work, and again after it, since added "$" and braces
    // can make the text longer.
    QString normalised = TeXEngine::to_math_source(value.left(MAX_SOURCE));
    if (normalised.size() > MAX_SOURCE) normalised.truncate(MAX_SOURCE);
    const QFont font = _resolve_font();
    // The key holds the text, size and font of the last build, so assigning the same text again
    // costs no layout.
    if (normalised == _key_source && font_size == _key_size && _key_font && *_key_font == font) return;
    _source = normalised;
    _font = font;
    _rebuild();
}

void MathTeXLabel::set_font_size(int v) {
    v = std::max(v, 6);
    if (v == font_size) return;
    font_size = v;
    if (_source.isEmpty()) update();
    else _rebuild();
}

MathLines MathTeXLabel::lines_stage() const { return MathLines(*_boxes, font_size); }

void MathTeXLabel::_rebuild() {
    // A font the caller has already put in _font is kept.
    if (!_font) _font = _resolve_font();
    _key_source = _source;
    _key_size = font_size;
    _key_font = _font;
    _is_rtl = _has_arabic(_source);
    _atoms.clear();
    _split.clear();
    _lines.clear();
    // A negative width marks the split and wrap caches as empty, so the next request computes
    // them.
    _split_width = -1;
    _wrap_width = -1;
    _boxes = std::make_unique<MathBoxes>(*_font);
    // Must be set before the atoms are made below, because it affects their measurements.
    _boxes->clear_radical = clear_radical;
    const MathLines stage = lines_stage();
    for (const MathSegment& seg : _split_segments(_source)) {
        if (seg.math) stage._append_formula_atoms(_atoms, MathParser::_parse_string(seg.text));
        else stage._append_text_atoms(_atoms, seg.text);
    }
    update();
    _update_height();
}

const std::vector<MathAtom>& MathTeXLabel::split_for(double width) {
    if (_split_width < 0 || std::abs(width - _split_width) > 1e-6) {
        _split = lines_stage()._responsive_atoms(_atoms, width);
        _split_width = width;
    }
    return _split;
}

const std::vector<MathLine>& MathTeXLabel::wrapped() {
    const double ww = MathLines::wrap_width(width());
    if (_wrap_width != ww) {
        _lines = lines_stage()._wrap(split_for(ww), ww);
        _wrap_width = ww;
    }
    return _lines;
}

void MathTeXLabel::drawn_order(const MathLine& line, std::vector<MathAtom>& out) const {
    out = line.items;
    if (_is_rtl) MathLines::_reorder_rtl(out);
}

void MathTeXLabel::_update_height() {
    if (!_boxes) return;
    const double h = lines_stage().content_height(wrapped(), MathLines::available_width(width()));
    // The start value -1 lets even a height of 0 through the first time. Later changes of half a
    // pixel or less are dropped, so they neither move the minimum height nor emit the signal.
    if (std::abs(h - _last_height) <= 0.5) return;
    _last_height = h;
    setMinimumHeight(int(std::ceil(h)));
    updateGeometry();
    emit minimum_size_changed();
}

void MathTeXLabel::_relayout() {
    // A text with no atoms yet has not been built; _rebuild measures the height itself.
    if (_atoms.empty() && !_source.isEmpty()) {
        _rebuild();
        return;
    }
    update();
    _update_height();
}

QColor MathTeXLabel::color() const { return _color ? *_color : palette_text_primary(); }

void MathTeXLabel::set_color(const QColor& c) {
    _color = c;
    update();
}

void MathTeXLabel::reset_color() {
    _color.reset();
    update();
}

double MathTeXLabel::natural_width() const {
    double w = 0;
    for (const MathAtom& a : _atoms) w += a.w;
    return w;
}

// Width is the caller's to give (as a rule the row's); a long text must not widen its screen.
QSize MathTeXLabel::sizeHint() const { return QSize(minimumWidth(), std::max(minimumHeight(), font_size)); }

void MathTeXLabel::resizeEvent(QResizeEvent*) { _relayout(); }

void MathTeXLabel::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ParentChange || !parentWidget()) return;
    // Entering the tree: the theme's font is reachable now, and font_size may have been assigned.
    const QFont font = _resolve_font();
    if (_source.isEmpty()) {
        _font = font;
        return;
    }
    // Moving to a parent with the same font keeps the layout; a changed font or a font_size
    // written directly needs new measurements.
    if (!_key_font || *_key_font != font || _key_size != font_size) {
        _font = font;
        _rebuild();
    }
}

void MathTeXLabel::paintEvent(QPaintEvent* event) {
    if (!_font || _atoms.empty() || !_boxes) return;
    _boxes->compact_accent_bars = compact_accent_bars;
    const std::vector<MathLine>& lines = wrapped();
    const double available = MathLines::available_width(width());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink = color();
    // Spare height is shared above and below; a text taller than the widget starts at the top.
    double top = center_vertical ? std::max(0.0, (height() - _last_height) / 2) : 0.0;
    // Only the lines that meet the area to paint: a long text in a scroll view shows a screenful.
    // Accents and scripts may reach a little beyond a line's box.
    const double reach = font_size;
    const QRect area = event ? event->rect() : rect();
    std::vector<MathAtom> items;
    for (const MathLine& line : lines) {
        const double s = MathLines::line_scale(line, available);
        // With ascent 20, descent 6, font size 20 and scale 0.5 this is (20 + 6 + 7) * 0.5 = 16.5.
        // Skipped lines must add it too, or those below would move up.
        const double line_height = (line.asc + line.desc + 0.35 * font_size) * s;
        if (top - reach > area.bottom()) break;
        if (top + line_height + reach < area.top()) {
            top += line_height;
            continue;
        }
        const double baseline = top + line.asc * s;
        drawn_order(line, items);
        // Returns the width the atom took, which moves the pen to the next one.
        auto draw = [&](const MathAtom& a, double x, double y) {
            return a.shape_rtl ? _boxes->_draw_rtl_word(p, *a.node, x, y, font_size, ink)
                               : _boxes->_draw_node(p, *a.node, x, y, font_size, ink);
        };
        double pen = 0;
        if (s == 1.0) {
            pen = MathLines::_line_start(halign, _is_rtl, available, line.w);
            for (const MathAtom& a : items) pen += draw(a, pen, baseline);
        } else {
            p.save();
            // The line start is in widget units, so it uses the scaled width line.w * s. It is
            // applied before the scaling; after that the pen and the baseline count from 0 in
            // unscaled units.
            p.translate(MathLines::_line_start(halign, _is_rtl, available, line.w * s), baseline);
            p.scale(s, s);
            for (const MathAtom& a : items) pen += draw(a, pen, 0);
            p.restore();
        }
        top += line_height;
    }
}
