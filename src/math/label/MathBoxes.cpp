/*
 * Lays out a parsed maths tree and paints it with QPainter. One recursive pass, _measure, returns
 * width, ascent and descent for a node; a second, _draw_node, paints the node at a left edge and
 * baseline, and its helpers measure the children again to place them. Both passes repeat the same
 * spacing factors, given as fractions of the font size fs, so a factor changed in one must be
 * changed in the other. Text leaves go through at(), which hands out one font record per pixel
 * size, shared between instances with the same font, holding cached widths and shaped runs.
 */
#include "math/label/MathBoxes.h"

#include "math/label/MathParser.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <cmath>

// One Arabic character is enough to make the whole string count as Arabic; an empty string does
// not.
bool math_has_arabic(const QString& s) {
    for (QChar c : s)
        if (MathParser::is_arabic_char(c.unicode())) return true;
    return false;
}

// Everything cached for one font at one pixel size. Members initialise in declaration order, so fm
// must stay above asc and desc, which are read from it.
struct MathBoxes::Sized {
    explicit Sized(const QFont& f) : font(f), fm(f), asc(fm.ascent()), desc(fm.descent()) {}
    QFont font;
    QFontMetricsF fm;
    double asc, desc;
    QHash<QString, double> widths;
    QHash<QString, QStaticText> runs;      // shaped once, drawn often
    QHash<QString, QStaticText> rtl_runs;  // words without Arabic shaped right to left
};

namespace {

constexpr int MAX_CACHED_WIDTHS = 20000;  // per font and size; emptied when full

// Turns a scaled size into whole pixels, halves going away from zero: 12.5 gives 13. Measuring and
// drawing must round alike, or text would be drawn at a size other than the one measured.
int round_half_away(double v) { return int(std::lround(v)); }

QPen stroke(const QColor& ink, double width) {
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
// Stroke widths grow with the font but stay at least one pixel: at fs 20 a bar is 1.2 wide, at fs
// 12 it is 1 rather than 0.72.
double bar_stroke(int fs) { return std::max(1.0, 0.06 * fs); }
double paren_stroke(int fs) { return std::max(1.0, 0.05 * fs); }

void polyline(QPainter& p, std::initializer_list<QPointF> points, const QPen& pen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.begin(), int(points.size()));
}

// Two straight strokes bowing 0.12 fs outward at mid height.
void _draw_paren(QPainter& p, double px, double top, double bottom, bool left, int fs, const QColor& ink) {
    const double out = left ? -0.12 * fs : 0.12 * fs;
    polyline(p, {{px, top}, {px + out, (top + bottom) / 2}, {px, bottom}}, stroke(ink, paren_stroke(fs)));
}

// Each half is a bent line from an end to the tip, which points left at mid height. At fs 20, b is
// 2.8: the ends lie at bx + 2.8, the spine at bx and the tip at bx - 1.12.
void _draw_brace(QPainter& p, double bx, double top, double bottom, int fs, const QColor& ink) {
    const double b = 0.14 * fs, m = (top + bottom) / 2;
    const QPen pen = stroke(ink, bar_stroke(fs));
    polyline(p, {{bx + b, top}, {bx, top + (m - top) / 2}, {bx - 0.4 * b, m}}, pen);
    polyline(p, {{bx - 0.4 * b, m}, {bx, m + (bottom - m) / 2}, {bx + b, bottom}}, pen);
}

// Looks through a single Row wrapper, not deeper. Counting code points rather than QChars lets a
// letter stored as a surrogate pair count as one, while a letter with a separate combining mark
// counts as two.
bool single_character(const MathNode& n) {
    const MathNode* t = &n;
    if (t->t == MathKind::Row && t->items.size() == 1) t = t->items.front().get();
    return t->t == MathKind::Text && t->s.toUcs4().size() == 1;
}

}  // namespace

MathBoxes::MathBoxes(const QFont& font) : _font(font), _key(font.key()) {}

// Size for scripts and reduced parts, never below 10 pixels: 20 gives 14, 14 gives 10, and 10
// stays 10, so deep nesting stops shrinking there.
int MathBoxes::_sub_fs(int fs) { return std::max(10, round_half_away(fs * 0.72)); }

// Finds the record in two steps: this object's own vector indexed by size, then the map shared by
// font key and size. The vector keeps a shared pointer, so later calls for that size skip building
// the key string.
const MathBoxes::Sized& MathBoxes::at(int size) const {
    // The size serves as a vector index and as a pixel size, and Qt requires the latter to be
    // above zero.
    if (size < 1) size = 1;
    if (size < int(_sizes.size()) && _sizes[size]) return *_sizes[size];
    // Shared by every label with the same font, so a screen of labels shapes each word once.
    static QHash<QString, std::shared_ptr<Sized>> shared;
    const QString key = _key + '@' + QString::number(size);
    std::shared_ptr<Sized>& slot = shared[key];
    if (!slot) {
        QFont f = _font;
        f.setPixelSize(size);
        slot = std::make_shared<Sized>(f);
    }
    // Growing the vector leaves null entries for sizes not used yet, which is why the early return
    // tests the pointer as well as the length.
    if (size >= int(_sizes.size())) _sizes.resize(size + 1);
    _sizes[size] = slot;
    return *slot;
}

double MathBoxes::text_width(const QString& s, int size) const {
    if (s.isEmpty()) return 0;
    const Sized& z = at(size);
    auto& widths = const_cast<Sized&>(z).widths;
    if (auto it = widths.constFind(s); it != widths.constEnd()) return *it;
    // The full cache is dropped at once, with no eviction order. Callers get the width by value,
    // so clearing cannot invalidate a result they hold.
    if (widths.size() >= MAX_CACHED_WIDTHS) widths.clear();
    const double w = z.fm.horizontalAdvance(s);
    widths.insert(s, w);
    return w;
}

double MathBoxes::ascent(int size) const { return at(size).asc; }
double MathBoxes::descent(int size) const { return at(size).desc; }

// Height comes from the font, not from the glyphs in the string, so all texts of one size have
// equal ascent and descent. The size formula, with its floor of 6, must match the ones in
// _draw_node and _draw_rtl_word.
MathMetrics MathBoxes::measure_text(const MathNode& n, int fs) const {
    const int f = std::max(6, round_half_away(fs * n.scale));
    return {text_width(n.s, f), ascent(f), descent(f)};
}

MathMetrics MathBoxes::_measure(const MathNode& n, int fs) const {
    switch (n.t) {
        case MathKind::Text: return measure_text(n, fs);
        case MathKind::Row: {
            MathMetrics m;
            for (const auto& item : n.items) {
                const MathMetrics c = _measure(*item, fs);
                m.w += c.w;
                m.asc = std::max(m.asc, c.asc);
                m.desc = std::max(m.desc, c.desc);
            }
            return m;
        }
        case MathKind::Frac:
        case MathKind::Binom: {
            const bool frac = n.t == MathKind::Frac;
            // A fraction with disp set keeps its parts at full size; other fractions and every
            // binomial use the reduced size.
            const int pfs = frac && n.disp ? fs : _sub_fs(fs);
            const MathMetrics a = _measure(*n.num, pfs), b = _measure(*n.den, pfs);
            const double pad = (frac ? 0.18 : 0.4) * fs, axis = 0.3 * fs, gap = 0.16 * fs;
            // Heights are counted from the baseline, with the bar 0.3 fs above it. At fs 20, axis
            // is 6 and gap 3.2, so a numerator of 12 + 4 gives ascent 25.2, and a denominator of
            // the same height gives descent 13.2. The clamp keeps a very low denominator from
            // producing a negative descent.
            return {std::max(a.w, b.w) + 2 * pad, axis + gap + a.asc + a.desc,
                    std::max(0.0, gap - axis + b.asc + b.desc)};
        }
        case MathKind::Sqrt: {
            const MathMetrics r = _measure(*n.rad, fs);
            const double sw = (clear_radical ? 0.9 : 0.62) * fs, pad = 0.18 * fs;
            // The index is reduced twice, so at fs 20 it is set at 10. Its width pushes the
            // radical sign to the right.
            const double lead = n.index ? _measure(*n.index, _sub_fs(_sub_fs(fs))).w : 0.0;
            // The roof is drawn 0.18 fs above the radicand; the remaining 0.04 fs leaves room for
            // the thickness of the stroke.
            return {lead + sw + r.w + 2 * pad, r.asc + 0.22 * fs, r.desc};
        }
        case MathKind::Script: {
            const MathMetrics b = _measure(*n.base, fs);
            const int sfs = _sub_fs(fs);
            const MathMetrics sp = n.sup ? _measure(*n.sup, sfs) : MathMetrics{};
            const MathMetrics sb = n.sub ? _measure(*n.sub, sfs) : MathMetrics{};
            // Superscript and subscript start at the same x, one above the other, so only the
            // wider one adds to the width.
            MathMetrics m{b.w + 0.05 * fs + std::max(sp.w, sb.w), b.asc, b.desc};
            // The superscript's baseline is raised by 0.6 of the base's ascent. With a base ascent
            // of 16 and a superscript of 11 + 3, the result is 9.6 + 14 = 23.6.
            if (n.sup) m.asc = std::max(b.asc, 0.6 * b.asc + sp.asc + sp.desc);
            if (n.sub) m.desc = std::max(b.desc, 0.22 * fs + sb.desc);
            return m;
        }
        case MathKind::Accent: {
            MathMetrics m = _measure(*n.body, fs);
            if (n.accent == AccentKind::Under) m.desc += 0.2 * fs;
            else m.asc += 0.2 * fs;
            return m;
        }
        case MathKind::Grid: return _grid_metrics(n, fs, nullptr, nullptr, nullptr);
        case MathKind::Cases: return _measure_cases(n, fs);
        case MathKind::Break: return {};
    }
    return {};
}

// Computes the grid's box and, through the pointers that are not null, the column widths, row
// metrics and total height that drawing needs. Both passes use it, so cell positions and box come
// from one calculation.
MathMetrics MathBoxes::_grid_metrics(const MathNode& n, int fs, std::vector<double>* col_w,
                                     std::vector<MathMetrics>* rows, double* height) const {
    const double gap = 0.5 * fs;
    std::vector<double> cols;
    std::vector<MathMetrics> row_m;
    for (const auto& row : n.cells) {
        // The starting values give a row with empty or low cells a height of at least one fs.
        MathMetrics r{0, 0.7 * fs, 0.3 * fs};
        for (size_t c = 0; c < row.size(); ++c) {
            const MathMetrics m = _measure(*row[c], fs);
            // Rows may differ in length: columns are added as longer rows turn up, and a short row
            // simply leaves its last columns blank.
            if (c >= cols.size()) cols.resize(c + 1, 0.0);
            cols[c] = std::max(cols[c], m.w);
            r.asc = std::max(r.asc, m.asc);
            r.desc = std::max(r.desc, m.desc);
        }
        row_m.push_back(r);
    }
    double h = 0, inner = 0;
    for (const MathMetrics& r : row_m) h += r.asc + r.desc;
    if (!row_m.empty()) h += gap * double(row_m.size() - 1);
    for (double w : cols) inner += w;
    if (!cols.empty()) inner += gap * double(cols.size() - 1);
    const bool delimited = n.s == "pmatrix" || n.s == "bmatrix" || n.s == "vmatrix";
    const double pad = delimited ? 0.5 * fs : 0.0;
    // The vectors are moved out here, so the sums and counts taken from them must come before this
    // point.
    if (col_w) *col_w = std::move(cols);
    if (rows) *rows = std::move(row_m);
    if (height) *height = h;
    // The box is centred 0.28 fs above the baseline. With h 50 and fs 20 that gives ascent 30.6
    // and descent 19.4; with no rows the clamp makes the descent 0 instead of -5.6.
    return {inner + 2 * pad, h / 2 + 0.28 * fs, std::max(0.0, h / 2 - 0.28 * fs)};
}

// Stacks the rows with 0.45 fs between them. The width keeps 0.45 fs on the left for the brace,
// whether or not one is drawn, and 0.15 fs on the right.
MathMetrics MathBoxes::_measure_cases(const MathNode& n, int fs) const {
    double total = 0, widest = 0;
    for (const auto& row : n.items) {
        const MathMetrics m = _measure(*row, fs);
        total += m.asc + m.desc;
        widest = std::max(widest, m.w);
    }
    if (!n.items.empty()) total += 0.45 * fs * double(n.items.size() - 1);
    return {0.45 * fs + widest + 0.15 * fs, total / 2 + 0.28 * fs, std::max(0.0, total / 2 - 0.28 * fs)};
}

// Here y is the baseline. The ink is not part of the cached run, so one shaped run serves every
// colour.
void MathBoxes::draw_text(QPainter& p, const QString& s, double x, double y, int size, const QColor& ink,
                          bool rtl) const {
    if (s.isEmpty()) return;
    Sized& z = const_cast<Sized&>(at(size));
    // The run's own direction: an Arabic word shapes right to left, anything else left to right
    // unless asked otherwise, whatever the widget's direction.
    const bool arabic = math_has_arabic(s);
    // Direction is fixed when a run is shaped, so the same non-Arabic string needs separate
    // entries for its two directions. Arabic text is right to left either way and stays in the
    // ordinary map.
    QHash<QString, QStaticText>& runs = rtl && !arabic ? z.rtl_runs : z.runs;
    auto it = runs.find(s);
    if (it == runs.end()) {
        if (runs.size() >= MAX_CACHED_WIDTHS) runs.clear();
        QStaticText run(s);
        run.setTextFormat(Qt::PlainText);
        run.setPerformanceHint(QStaticText::AggressiveCaching);
        QTextOption option;
        option.setTextDirection(rtl || arabic ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        run.setTextOption(option);
        // Layout is done in advance for z.font; the painter must be given the same font below, or
        // Qt has to lay the text out again.
        run.prepare(QTransform(), z.font);
        it = runs.insert(s, run);
    }
    p.setFont(z.font);
    p.setPen(ink);
    // drawStaticText takes the top left corner, hence the step up from the baseline by the ascent.
    p.drawStaticText(QPointF(x, y - z.asc), *it);
}

// Forces right-to-left shaping for a direct text node only; any other node is drawn as usual, and
// texts inside it keep their own direction. Returns the advance, like _draw_node.
double MathBoxes::_draw_rtl_word(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    if (n.t != MathKind::Text) return _draw_node(p, n, x, y, fs, ink);
    const int f = std::max(6, round_half_away(fs * n.scale));
    draw_text(p, n.s, x, y, f, ink, true);
    return text_width(n.s, f);
}

// Returns the width the node takes up, which a Row uses to place its next item. Composite nodes
// get it by measuring again after drawing, so it has to agree with _measure.
double MathBoxes::_draw_node(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    switch (n.t) {
        case MathKind::Text: {
            const int f = std::max(6, round_half_away(fs * n.scale));
            draw_text(p, n.s, x, y, f, ink);
            return text_width(n.s, f);
        }
        case MathKind::Row: {
            double pen = x;
            for (const auto& item : n.items) pen += _draw_node(p, *item, pen, y, fs, ink);
            return pen - x;
        }
        case MathKind::Frac: _draw_frac(p, n, x, y, fs, ink); break;
        case MathKind::Sqrt: _draw_sqrt(p, n, x, y, fs, ink); break;
        case MathKind::Script: _draw_script(p, n, x, y, fs, ink); break;
        case MathKind::Accent: _draw_accent(p, n, x, y, fs, ink); break;
        case MathKind::Binom: _draw_binom(p, n, x, y, fs, ink); break;
        case MathKind::Grid: _draw_grid(p, n, x, y, fs, ink); break;
        case MathKind::Cases: _draw_cases(p, n, x, y, fs, ink); break;
        case MathKind::Break: return 0;
    }
    return _measure(n, fs).w;
}

void MathBoxes::_draw_frac(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    const int pfs = n.disp ? fs : _sub_fs(fs);
    const MathMetrics a = _measure(*n.num, pfs), b = _measure(*n.den, pfs);
    const double pad = 0.18 * fs, axis = 0.3 * fs, gap = 0.16 * fs;
    const double w = std::max(a.w, b.w) + 2 * pad, bar = y - axis;
    // The bar is drawn before the parts because drawing them replaces the painter's pen.
    p.setPen(stroke(ink, bar_stroke(fs)));
    p.drawLine(QPointF(x + 0.4 * pad, bar), QPointF(x + w - 0.4 * pad, bar));
    _draw_node(p, *n.num, x + (w - a.w) / 2, bar - gap - a.desc, pfs, ink);
    _draw_node(p, *n.den, x + (w - b.w) / 2, bar + gap + b.asc, pfs, ink);
}

void MathBoxes::_draw_sqrt(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    const MathMetrics r = _measure(*n.rad, fs);
    const int ifs = _sub_fs(_sub_fs(fs));
    const double sw = (clear_radical ? 0.9 : 0.62) * fs, pad = 0.18 * fs;
    const double lead = n.index ? _measure(*n.index, ifs).w : 0.0;
    const double ra = r.asc, rd = r.desc, bx = x + lead;
    // The roof ends one pad short of the measured box. The radicand starts half a pad after the
    // sign, which leaves half a pad under the roof on each side.
    const double top = y - ra - 0.18 * fs, bottom = y + rd, end = bx + sw + r.w + pad;
    if (n.index) _draw_node(p, *n.index, x, y - 0.55 * ra, ifs, ink);
    const QPen pen = stroke(ink, bar_stroke(fs));
    // The clear shape is wider, 18 against 12.4 pixels at fs 20. This flag must have the same
    // value when measuring, or the radicand would not fit its box.
    if (clear_radical)
        polyline(p, {{bx, y - 0.23 * ra}, {bx + 0.19 * sw, y - 0.32 * ra}, {bx + 0.43 * sw, y + 0.25 * rd},
                     {bx + 0.82 * sw, top}, {end, top}}, pen);
    else
        polyline(p, {{bx, y - 0.35 * ra}, {bx + 0.32 * sw, bottom}, {bx + 0.62 * sw, top}, {end, top}}, pen);
    _draw_node(p, *n.rad, bx + sw + 0.5 * pad, y, fs, ink);
}

void MathBoxes::_draw_script(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    const MathMetrics b = _measure(*n.base, fs);
    _draw_node(p, *n.base, x, y, fs, ink);
    const double sx = x + b.w + 0.05 * fs;
    const int sfs = _sub_fs(fs);
    if (n.sup) _draw_node(p, *n.sup, sx, y - 0.6 * b.asc, sfs, ink);
    if (n.sub) _draw_node(p, *n.sub, sx, y + 0.22 * fs, sfs, ink);
}

void MathBoxes::_draw_accent(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    const MathMetrics b = _measure(*n.body, fs);
    _draw_node(p, *n.body, x, y, fs, ink);
    const double w = b.w, top = y - b.asc - 0.06 * fs, m = x + w / 2;
    const QPen pen = stroke(ink, bar_stroke(fs));
    // Set only after the body is drawn, since the body's own text and lines change the pen.
    p.setPen(pen);
    switch (n.accent) {
        case AccentKind::Under: {
            const double ly = y + b.desc + 0.04 * fs;
            p.drawLine(QPointF(x, ly), QPointF(x + w, ly));
            break;
        }
        case AccentKind::Bar: {
            // The normal height follows the font's ascent, which can leave a wide gap over a lone
            // letter. The compact form uses a fixed 0.78 fs above the baseline, 15.6 pixels at fs
            // 20.
            const double ly = compact_accent_bars && single_character(*n.body) ? y - 0.78 * fs : top;
            p.drawLine(QPointF(x, ly), QPointF(x + w, ly));
            break;
        }
        case AccentKind::Vec:
            p.drawLine(QPointF(x, top), QPointF(x + w, top));
            p.drawLine(QPointF(x + w, top), QPointF(x + w - 0.14 * fs, top - 0.09 * fs));
            p.drawLine(QPointF(x + w, top), QPointF(x + w - 0.14 * fs, top + 0.09 * fs));
            break;
        case AccentKind::Hat:
            polyline(p, {{m - 0.16 * fs, top + 0.1 * fs}, {m, top}, {m + 0.16 * fs, top + 0.1 * fs}}, pen);
            break;
        case AccentKind::Tilde:
            draw_text(p, QStringLiteral("~"), m - 0.18 * fs, top + 0.12 * fs, std::max(8, int(0.7 * fs)), ink);
            break;
        case AccentKind::Dot: {
            const double r = std::max(1.0, 0.05 * fs);
            // The dot is a filled circle without outline; the brush is cleared afterwards so that
            // later shapes are not filled.
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(m, top), r, r);
            p.setBrush(Qt::NoBrush);
            break;
        }
    }
}

void MathBoxes::_draw_binom(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    const int pfs = _sub_fs(fs);
    const MathMetrics a = _measure(*n.num, pfs), b = _measure(*n.den, pfs);
    // The same 0.3 fs axis as a fraction, without a bar: the parts keep their gap on either side
    // of it, and the parentheses run from the top of the upper part to the bottom of the lower.
    const double pad = 0.4 * fs, gap = 0.16 * fs, mid = y - 0.3 * fs;
    const double w = std::max(a.w, b.w) + 2 * pad;
    _draw_node(p, *n.num, x + (w - a.w) / 2, mid - gap - a.desc, pfs, ink);
    _draw_node(p, *n.den, x + (w - b.w) / 2, mid + gap + b.asc, pfs, ink);
    const double top = mid - gap - a.asc - a.desc, bottom = mid + gap + b.asc + b.desc;
    _draw_paren(p, x + 0.1 * fs, top, bottom, true, fs, ink);
    _draw_paren(p, x + w - 0.1 * fs, top, bottom, false, fs, ink);
}

void MathBoxes::_draw_grid(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    std::vector<double> cols;
    std::vector<MathMetrics> rows;
    double height = 0;
    const MathMetrics box = _grid_metrics(n, fs, &cols, &rows, &height);
    const double gap = 0.5 * fs;
    const bool delimited = n.s == "pmatrix" || n.s == "bmatrix" || n.s == "vmatrix";
    const double pad = delimited ? 0.5 * fs : 0.0;
    const double top = y - box.asc, bottom = top + height;
    double row_top = top;
    for (size_t r = 0; r < n.cells.size(); ++r) {
        double cx = x + pad;
        const double baseline = row_top + rows[r].asc;
        for (size_t c = 0; c < n.cells[r].size(); ++c) {
            const MathNode& cell = *n.cells[r][c];
            const double cw = _measure(cell, fs).w;
            // Each cell is centred in its column, while all cells of a row share one baseline set
            // by the tallest ascent in that row.
            _draw_node(p, cell, cx + (cols[c] - cw) / 2, baseline, fs, ink);
            cx += cols[c] + gap;
        }
        row_top += rows[r].asc + rows[r].desc + gap;
    }
    const double left = x + 0.12 * fs, right = x + box.w - 0.12 * fs;
    if (n.s == "pmatrix") {
        // Moved a further 0.1 fs inward because parentheses bow outward by 0.12 fs. At fs 20 the
        // ends lie 4.4 pixels inside the box and the bow reaches to 2.
        _draw_paren(p, left + 0.1 * fs, top, bottom, true, fs, ink);
        _draw_paren(p, right - 0.1 * fs, top, bottom, false, fs, ink);
    } else if (n.s == "bmatrix" || n.s == "vmatrix") {
        p.setPen(stroke(ink, bar_stroke(fs)));
        p.drawLine(QPointF(left, top), QPointF(left, bottom));
        p.drawLine(QPointF(right, top), QPointF(right, bottom));
        // Both kinds get the two upright lines; only bmatrix adds the short ticks, which point
        // inward at top and bottom.
        if (n.s == "bmatrix") {
            const double tick = 0.16 * fs;
            for (double ty : {top, bottom}) {
                p.drawLine(QPointF(left, ty), QPointF(left + tick, ty));
                p.drawLine(QPointF(right, ty), QPointF(right - tick, ty));
            }
        }
    }
}

void MathBoxes::_draw_cases(QPainter& p, const MathNode& n, double x, double y, int fs, const QColor& ink) const {
    std::vector<MathMetrics> rows;
    double total = 0;
    for (const auto& row : n.items) {
        rows.push_back(_measure(*row, fs));
        total += rows.back().asc + rows.back().desc;
    }
    if (!rows.empty()) total += 0.45 * fs * double(rows.size() - 1);
    // Centred on the baseline itself, not on its box.
    const double top = y - total / 2, bottom = top + total;
    if (n.s == "brace") _draw_brace(p, x + 0.12 * fs, top, bottom, fs, ink);
    double start = top;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows are aligned on the left, not centred, starting 0.57 fs from x, which is 11.4 pixels
        // at fs 20.
        _draw_node(p, *n.items[i], x + 0.45 * fs + 0.12 * fs, start + rows[i].asc, fs, ink);
        start += rows[i].asc + rows[i].desc + 0.45 * fs;
    }
}
