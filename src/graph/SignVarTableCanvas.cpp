#include "graph/SignVarTableCanvas.h"

#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "look/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

struct SignVarTableCanvas::Colours {
    QColor background, frame, text, muted;
    static inline const QColor POS = QColor::fromRgbF(0.086f, 0.662f, 0.443f);
    static inline const QColor NEG = QColor::fromRgbF(0.862f, 0.27f, 0.27f);
    static inline const QColor ROOT = QColor::fromRgbF(0.847f, 0.619f, 0.164f);
    static inline const QColor CRIT = QColor::fromRgbF(0.847f, 0.462f, 0.108f);
    static inline const QColor POLE = QColor::fromRgbF(0.486f, 0.36f, 1.0f);
};

namespace {

const QString PLUS = QStringLiteral("+");
const QString MINUS = QStringLiteral("\u2212");

QColor pick(const QColor& dark, const QColor& light) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return palette ? palette->pick(dark, light) : light;
}

double eval(const Expr& tree, double x) { return ExprParser::eval(tree, x); }

QFont font_of(const QFont& base, int px) {
    QFont f = base;
    f.setPixelSize(px);
    return f;
}

// Ink boxes of texts at pixel sizes, relative to the left end of the baseline. An Arabic text's
// box is its advance and full line height, as shaping may reach past its glyphs' own boxes.
class Measure {
public:
    explicit Measure(QFont base) : _base(std::move(base)) {}
    const QFontMetricsF& at(int px) {
        auto it = _metrics.find(px);
        if (it == _metrics.end()) it = _metrics.emplace(px, QFontMetricsF(font_of(_base, px))).first;
        return it->second;
    }
    QRectF box(const QString& s, int px) {
        auto key = std::make_pair(px, s);
        auto it = _boxes.find(key);
        if (it != _boxes.end()) return it->second;
        const QFontMetricsF& m = at(px);
        const QRectF b = s.isRightToLeft() ? QRectF(0, -m.ascent(), m.horizontalAdvance(s), m.ascent() + m.descent()) : m.tightBoundingRect(s);
        _boxes.emplace(std::move(key), b);
        return b;
    }

private:
    QFont _base;
    std::map<int, QFontMetricsF> _metrics;
    std::map<std::pair<int, QString>, QRectF> _boxes;
};

// The text with its ink centred on cx and the baseline at by.
SignVarTableCanvas::Text placed(Measure& m, const QString& s, int px, double cx, double by) {
    SignVarTableCanvas::Text t;
    t.s = s;
    t.px = px;
    const QRectF box = m.box(s, px);
    const double x = cx - box.center().x();
    t.baseline = {x, by};
    t.rect = box.translated(x, by);
    return t;
}

// Lanes, first fit from the left, for spans [lo, hi] that must stay `gap` apart in a lane; empty
// when more than `lanes` would be needed.
std::vector<int> first_fit(const std::vector<std::pair<double, double>>& spans, int lanes, double gap) {
    std::vector<double> end(size_t(lanes), -1e300);
    std::vector<int> lane;
    for (const auto& [lo, hi] : spans) {
        int k = 0;
        while (k < lanes && lo < end[size_t(k)] + gap) ++k;
        if (k == lanes) return {};
        end[size_t(k)] = hi;
        lane.push_back(k);
    }
    return lane;
}

QPen pen_of(const QColor& ink, double width) {
    QPen pen(ink, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

}  // namespace

SignVarTableCanvas::SignVarTableCanvas(QWidget* parent) : QWidget(parent), _colours(std::make_unique<Colours>()) {
    setObjectName(QStringLiteral("SignVarTableCanvas"));
    // A table on paper reads left to right, on an Arabic page too.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(MIN_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Colours& c = *_colours;
    c.background = pick(QColor::fromRgbF(0.078f, 0.094f, 0.18f), QColor::fromRgbF(1.0f, 0.996f, 0.976f));
    c.frame = pick(QColor::fromRgbF(0.45f, 0.49f, 0.68f, 0.95f), QColor::fromRgbF(0.176f, 0.176f, 0.176f, 0.9f));
    c.text = pick(QColor::fromRgbF(0.925f, 0.937f, 0.988f), QColor::fromRgbF(0.176f, 0.176f, 0.176f));
    c.muted = pick(QColor::fromRgbF(0.62f, 0.65f, 0.78f), QColor::fromRgbF(0.42f, 0.4f, 0.35f));
}

SignVarTableCanvas::~SignVarTableCanvas() = default;

void SignVarTableCanvas::set_data(Expr f, Expr fp, std::vector<StudyBreak> b, bool ninf, bool pinf) {
    f_tree = std::move(f);
    fp_tree = std::move(fp);
    breaks = std::move(b);
    neg_inf = ninf;
    pos_inf = pinf;
    update();
}

QString SignVarTableCanvas::number_text(double v) { return GraphAnalysis::fmt(v); }

QColor SignVarTableCanvas::ink(Ink which) const {
    switch (which) {
    case Ink::Text: return _colours->text;
    case Ink::Muted: return _colours->muted;
    case Ink::Frame: return _colours->frame;
    case Ink::Pos: return Colours::POS;
    case Ink::Neg: return Colours::NEG;
    case Ink::Root: return Colours::ROOT;
    case Ink::Crit: return Colours::CRIT;
    case Ink::Pole: return Colours::POLE;
    }
    return _colours->text;
}

SignVarTableCanvas::Table SignVarTableCanvas::table() const {
    Table t;
    const size_t n = breaks.size();
    if (!f_tree || !fp_tree || n < 2) return t;
    t.placeholder = false;
    const double right = width() - PAD, col0 = PAD + HEADER_W;
    auto column_x = [&](size_t i) { return col0 + (right - col0) * double(i) / double(n - 1); };

    // The value at an interval's middle; an exact 0 is asked again across the interval, since a
    // tiny value underflows there (e^(x³) at −10) and only f ≡ 0 is 0 everywhere.
    auto middle_value = [](const Expr& tree, double lo, double hi) {
        const double v = eval(tree, (lo + hi) / 2);
        if (v != 0) return v;
        for (const double t : {0.25, 0.75, 0.1, 0.9, 0.01, 0.99}) {
            const double u = eval(tree, lo + (hi - lo) * t);
            if (std::isfinite(u) && u != 0) return u;
        }
        return v;
    };
    std::vector<double> fp_mid(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double lo = breaks[i].x, hi = breaks[i + 1].x;
        Interval cell;
        cell.c = (column_x(i) + column_x(i + 1)) / 2;
        const double v = fp_mid[i] = middle_value(fp_tree, lo, hi);
        if (!std::isfinite(v)) cell.fp = QStringLiteral("?"), cell.fp_ink = Ink::Muted, cell.arrow = Arrow::None;
        else if (v > 0) cell.fp = PLUS, cell.fp_ink = Ink::Pos, cell.arrow = Arrow::Up;
        else if (v < 0) cell.fp = MINUS, cell.fp_ink = Ink::Neg, cell.arrow = Arrow::Down;
        // f constant on the interval: its derivative vanishes and f neither rises nor falls.
        else cell.fp = QStringLiteral("0"), cell.fp_ink = Ink::Crit, cell.arrow = Arrow::Level;
        const double w = middle_value(f_tree, lo, hi);
        // Where f does not exist it neither rises nor falls, whatever the formula of f′ gives there
        // (1/x left of 0 for ln x): no sign of f′ and no arrow.
        if (!std::isfinite(w)) cell.fp.clear(), cell.fp_ink = Ink::Muted, cell.arrow = Arrow::None;
        if (!std::isfinite(w)) cell.sign = UNDEFINED, cell.sign_ink = Ink::Muted;
        else if (w > 0) cell.sign = PLUS, cell.sign_ink = Ink::Pos;
        else if (w < 0) cell.sign = MINUS, cell.sign_ink = Ink::Neg;
        // f ≡ 0 there is neither sign.
        else cell.sign = QStringLiteral("0"), cell.sign_ink = Ink::Root;
        t.intervals.push_back(cell);
    }

    for (size_t i = 0; i < n; ++i) {
        const StudyBreak& b = breaks[i];
        Column col;
        col.sx = column_x(i);
        if (i == 0 && neg_inf) col.label = MINUS + QStringLiteral("∞");
        else if (i == n - 1 && pos_inf) col.label = PLUS + QStringLiteral("∞");
        else col.label = number_text(b.x);
        col.ink = b.pole ? Ink::Pole : b.crit ? Ink::Crit : b.root ? Ink::Root : Ink::Text;
        const bool inner = i > 0 && i + 1 < n;
        col.double_bar = inner && b.pole;
        col.line = inner && !b.pole;
        col.fp_zero = b.crit;
        col.f_zero = b.root;
        const double fx = eval(f_tree, b.x);
        if (b.crit && std::isfinite(fx)) {
            // An undefined or vanishing f′ beside it counts as not rising.
            const bool left = i > 0 && fp_mid[i - 1] > 0;
            const bool rising_after = i + 1 < n && fp_mid[i] > 0;
            col.ext = left && !rising_after ? Extremum::Max : !left && rising_after ? Extremum::Min : Extremum::Plain;
            col.value = QStringLiteral("f=") + number_text(fx);
        }
        t.columns.push_back(col);
    }
    lay_out(t);
    return t;
}

void SignVarTableCanvas::lay_out(Table& t) const {
    Measure m(font());
    const double left = PAD, right = width() - PAD, col0 = PAD + HEADER_W;
    const double f_mid = (Y2 + Y3) / 2, s_mid = (Y3 + Y4) / 2;
    const size_t n = t.columns.size();
    const double dx = (right - col0) / double(n - 1);
    constexpr double GAP = 4.5;
    auto add = [&](Text text, Ink ink, Role role, int at) {
        if (text.s.isEmpty()) return;  // a blank cell (f′ where f does not exist)
        text.ink = ink, text.role = role, text.at = at;
        t.texts.push_back(std::move(text));
    };
    // The height of a digit, by which texts of one line share a baseline.
    auto digit = [&](int px) { return m.box(QStringLiteral("0"), px); };

    auto header = [&](const QString& s, int px, double x, double y, Ink ink) {
        const QRectF box = m.box(s, px);
        Text h;
        h.s = s, h.px = px, h.baseline = {x, y}, h.rect = box.translated(x, y);
        add(h, ink, Role::Header, -1);
    };
    header(QStringLiteral("x"), 22, left + 8, Y0 + 28, Ink::Text);
    header(QStringLiteral("f′(x)"), 19, left + 6, Y1 + 31, Ink::Crit);
    header(QStringLiteral("f(x)"), 20, left + 8, f_mid + 6, Ink::Pos);
    header(QStringLiteral("إشارة f"), 17, left + 3, s_mid + 6, Ink::Text);

    // The x row: the largest size on one line, then on two staggered lines and more, each number
    // alone; the end labels held inside the value columns.
    {
        const double band = Y1 - Y0 - 6;
        struct Try { int lanes, from, to; double gap; };
        // Numbers on one line need a wide gap or two of them read as one; the last resort narrows it.
        const Try tries[] = {{1, 18, 13, 0.6}, {2, 18, 11, 0.6}, {3, 15, 9, 0.6}, {4, 12, int(MIN_PX), 0.6}, {4, 10, int(MIN_PX), 0.35}};
        std::vector<int> lane;
        std::vector<double> cx(n);
        int px = int(MIN_PX), lanes = 1;
        double pitch = 0;
        // Widths scale with the size: a size that plainly fails by its scaled widths is not measured.
        std::vector<double> w18(n);
        for (size_t i = 0; i < n; ++i) w18[i] = m.box(t.columns[i].label, 18).width();
        for (const Try& tr : tries) {
            for (int size = tr.from; size >= tr.to && lane.empty(); --size) {
                const double dh = digit(size).height(), gv = std::max(3.0, 0.3 * dh);
                if (tr.lanes * dh + (tr.lanes - 1) * gv > band) continue;
                std::vector<std::pair<double, double>> spans;
                for (size_t i = 0; i < n; ++i) {
                    const double w = 0.85 * w18[i] * size / 18;
                    const double c = std::clamp(t.columns[i].sx, col0 + 2 + w / 2, std::max(col0 + 2 + w / 2, right - 2 - w / 2));
                    spans.push_back({c - w / 2, c + w / 2});
                }
                if (first_fit(spans, tr.lanes, std::max(3.0, tr.gap * size)).empty()) continue;
                spans.clear();
                for (size_t i = 0; i < n; ++i) {
                    const double w = m.box(t.columns[i].label, size).width();
                    cx[i] = std::clamp(t.columns[i].sx, col0 + 2 + w / 2, std::max(col0 + 2 + w / 2, right - 2 - w / 2));
                    spans.push_back({cx[i] - w / 2, cx[i] + w / 2});
                }
                lane = first_fit(spans, tr.lanes, std::max(3.0, tr.gap * size));
                if (!lane.empty()) px = size, lanes = tr.lanes, pitch = dh + gv;
            }
            if (!lane.empty()) break;
        }
        if (lane.empty()) {
            // Too crowded for any size: the smallest, alternating over the most lines.
            const double dh = digit(px).height();
            lanes = std::max(1, int((band + 3) / (dh + 3)));
            pitch = dh + 3;
            for (size_t i = 0; i < n; ++i) {
                const double w = m.box(t.columns[i].label, px).width();
                cx[i] = std::clamp(t.columns[i].sx, col0 + 2 + w / 2, std::max(col0 + 2 + w / 2, right - 2 - w / 2));
                lane.push_back(int(i) % lanes);
            }
        }
        const double dh = digit(px).height();
        for (size_t i = 0; i < n; ++i) {
            const double centre = (Y0 + Y1) / 2 + (lane[i] - (lanes - 1) / 2.0) * pitch;
            add(placed(m, t.columns[i].label, px, cx[i], centre + dh / 2), t.columns[i].ink, Role::Label, int(i));
        }
    }

    // The f′ row and the sign row: each sign centred in its interval and each "0" on its column
    // line, on one line while both fit beside each other, else the zeros on their own line.
    struct Row {
        double top, h;
        int sign_px, zero_px;
        bool dot;  // the amber dot under the sign row's zeros
        Role sign_role, zero_role;
    };
    auto lay_row = [&](const Row& r, auto symbol, auto symbol_ink, auto zero_at, Ink zero_ink) {
        const QString plus = PLUS;
        auto half_zero = [&](int zp) { return std::max(digit(zp).width() / 2, r.dot ? 4.0 : 0.0); };
        auto need = [&](size_t col, int zp) { return zero_at(col) ? half_zero(zp) + GAP : GAP; };
        auto sign_w = [&](size_t i, int sp) {
            const QString s = symbol(i);
            return s == UNDEFINED ? 0.0 : m.box(s, sp).width();
        };
        // The zeros need room only from one another, often every other column.
        bool any_zero = false;
        double zero_room = right - col0, last = -1e300;
        for (size_t i = 0; i < n; ++i)
            if (zero_at(i)) any_zero = true, zero_room = std::min(zero_room, t.columns[i].sx - last), last = t.columns[i].sx;
        int sp = r.sign_px, zp = r.zero_px;
        bool one_line = false;
        for (double k = 1.0; k > 0.3 && !one_line; k -= 0.05) {
            // The signs give way first; past these sizes the zeros move to their own line instead.
            sp = int(std::lround(r.sign_px * k)), zp = std::min(r.zero_px, std::max(14, int(std::lround(r.zero_px * k * 1.2))));
            if (sp < 20) break;
            one_line = 2 * half_zero(zp) + GAP <= zero_room || !any_zero;
            for (size_t i = 0; i + 1 < n && one_line; ++i)
                one_line = sign_w(i, sp) / 2 + std::max(need(i, zp), need(i + 1, zp)) <= dx / 2;
        }
        // Bands of the two lines: the zeros above, the signs below; without zeros the signs keep the row.
        const double zero_band = !any_zero ? 0 : r.dot ? 28 : 20;
        const double sign_cy = one_line ? r.top + r.h / 2 : r.top + zero_band + (r.h - zero_band) / 2;
        const double zero_cy = one_line ? (r.dot ? r.top + r.h / 2 - 12 : r.top + r.h / 2) : r.top + (r.dot ? 12 : zero_band / 2 + 1);
        if (!one_line) {
            const double sign_h = r.h - zero_band - 8;
            for (sp = std::min(r.sign_px, 28); sp > MIN_PX; --sp) {
                bool fits = m.box(plus, sp).height() <= sign_h;
                for (size_t i = 0; i + 1 < n && fits; ++i) fits = sign_w(i, sp) + 2 * GAP <= dx;
                if (fits) break;
            }
            for (zp = r.zero_px; zp > MIN_PX; --zp)
                if (digit(zp).height() <= (r.dot ? 16 : zero_band - 2) && 2 * half_zero(zp) + GAP <= zero_room) break;
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const QString s = symbol(i);
            const double c = t.intervals[i].c;
            if (s == UNDEFINED) {
                // The words shrink to their room.
                const double room = dx - (one_line ? need(i, zp) + need(i + 1, zp) : 2 * GAP);
                int up = 16;
                while (up > MIN_PX && m.box(s, up).width() > room) --up;
                const QRectF box = m.box(s, up);
                add(placed(m, s, up, c, sign_cy - box.center().y()), symbol_ink(i), r.sign_role, int(i));
            } else {
                add(placed(m, s, sp, c, sign_cy - m.box(plus, sp).center().y()), symbol_ink(i), r.sign_role, int(i));
            }
        }
        for (size_t i = 0; i < n; ++i)
            if (zero_at(i)) add(placed(m, QStringLiteral("0"), zp, t.columns[i].sx, zero_cy - digit(zp).center().y()), zero_ink, r.zero_role, int(i));
        return zero_cy + (r.dot ? digit(zp).height() / 2 + 6 : 0);
    };
    lay_row({Y1, Y2 - Y1, 30, 20, false, Role::FpSign, Role::FpZero}, [&](size_t i) { return t.intervals[i].fp; },
            [&](size_t i) { return t.intervals[i].fp_ink; }, [&](size_t i) { return t.columns[i].fp_zero; }, Ink::Crit);
    const double dot_y = lay_row({Y3, Y4 - Y3, 32, 19, true, Role::Sign, Role::SignZero}, [&](size_t i) { return t.intervals[i].sign; },
                     [&](size_t i) { return t.intervals[i].sign_ink; }, [&](size_t i) { return t.columns[i].f_zero; }, Ink::Root);

    // The f row: each maximum's value and tag above it at the top, each minimum's below it at the
    // bottom, the arrows ending short of them; a critical point that is neither in the middle.
    double arrow_top = Y2 + 16, arrow_bottom = Y3 - 16;
    std::vector<QRectF> plain_boxes(n);
    for (const Extremum kind : {Extremum::Max, Extremum::Min, Extremum::Plain}) {
        std::vector<size_t> at;
        for (size_t i = 0; i < n; ++i)
            if (t.columns[i].ext == kind) at.push_back(i);
        if (at.empty()) continue;
        const bool tagged = kind != Extremum::Plain;
        const QString tag = kind == Extremum::Max ? QStringLiteral("max") : QStringLiteral("min");
        const double band = tagged ? 44 : 36;
        // The block's lines by their ink: the tallest value, then the tag 3 below it.
        auto value_h = [&](int size) {
            double h = 0;
            for (const size_t i : at) h = std::max(h, m.box(t.columns[i].value, size).height());
            return h;
        };
        auto block_h = [&](int size) { return value_h(size) + (tagged ? 3 + m.box(tag, size - 1).height() : 0); };
        auto centre_of = [&](size_t i, int size) {
            double w = m.box(t.columns[i].value, size).width();
            if (tagged) w = std::max(w, m.box(tag, size - 1).width());
            return std::pair(std::clamp(t.columns[i].sx, col0 + 2 + w / 2, std::max(col0 + 2 + w / 2, right - 2 - w / 2)), w);
        };
        int px = int(MIN_PX) + 1, lanes = 3;
        std::vector<int> lane;
        for (const int tries : {1, 2, 3}) {
            for (int size = 16; size >= (tries == 1 ? 12 : int(MIN_PX) + 1) && lane.empty(); --size) {
                if (tries * block_h(size) + (tries - 1) * 3 > band) continue;
                std::vector<std::pair<double, double>> spans;
                for (const size_t i : at) {
                    const auto [cx, w] = centre_of(i, size);
                    spans.push_back({cx - w / 2, cx + w / 2});
                }
                lane = first_fit(spans, tries, 3.0);
                if (!lane.empty()) px = size, lanes = tries;
            }
            if (!lane.empty()) break;
        }
        if (lane.empty())
            for (size_t k = 0; k < at.size(); ++k) lane.push_back(int(k % size_t(lanes)));
        const double block = block_h(px), vh = value_h(px);
        const double used = lanes * block + (lanes - 1) * 3;
        const double top0 = kind == Extremum::Max ? Y2 + 5 : kind == Extremum::Min ? Y3 - 5 - used : f_mid - 4 - used;
        for (size_t k = 0; k < at.size(); ++k) {
            const size_t i = at[k];
            const double top = top0 + lane[k] * (block + 3);
            const auto [cx, w] = centre_of(i, px);
            const QString& value = t.columns[i].value;
            add(placed(m, value, px, cx, top - m.box(value, px).top()), Ink::Crit, Role::Value, int(i));
            if (tagged) add(placed(m, tag, px - 1, cx, top + vh + 3 - m.box(tag, px - 1).top()), Ink::Muted, Role::Tag, int(i));
            else plain_boxes[i] = QRectF(cx - w / 2, top, w, vh);
        }
        if (kind == Extremum::Max) arrow_top = std::max(arrow_top, top0 + used + 6);
        if (kind == Extremum::Min) arrow_bottom = std::min(arrow_bottom, top0 - 6);
    }

    // The arrows keep the row's middle, as tall above it as below.
    const double reach = std::min(f_mid - arrow_top, arrow_bottom - f_mid);
    arrow_top = f_mid - reach, arrow_bottom = f_mid + reach;
    // Arrows from short of one column to short of the next; a middle label keeps them off.
    // A steep arrow's head reaches about 5 to either side: it keeps clear of the lines.
    const double inset = std::min(12.0, std::max(7.0, dx * 0.2));
    auto end_x = [&](size_t col, double dir) {
        double off = inset;
        if (!plain_boxes[col].isNull()) off = std::max(off, plain_boxes[col].width() / 2 + 3);
        if (t.columns[col].double_bar) off = std::max(off, 10.0);
        return t.columns[col].sx + dir * std::min(off, dx / 2 - 1);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        Interval& cell = t.intervals[i];
        const double from = end_x(i, 1), to = end_x(i + 1, -1);
        switch (cell.arrow) {
        case Arrow::Up: cell.arrow_line = QLineF(from, arrow_bottom, to, arrow_top); break;
        case Arrow::Down: cell.arrow_line = QLineF(from, arrow_top, to, arrow_bottom); break;
        case Arrow::Level: cell.arrow_line = QLineF(from, f_mid, to, f_mid); break;
        case Arrow::None: break;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Column& col = t.columns[i];
        if (col.ext == Extremum::Max) col.ext_dot = {col.sx, arrow_top};
        else if (col.ext == Extremum::Min) col.ext_dot = {col.sx, arrow_bottom};
        else if (col.ext == Extremum::Plain) col.ext_dot = {col.sx, f_mid + 4};
        if (col.f_zero) col.zero_dot = {col.sx, dot_y};
    }
}

void SignVarTableCanvas::resizeEvent(QResizeEvent*) { update(); }

void SignVarTableCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.fillRect(rect(), _colours->background);
    const Table t = table();
    if (t.placeholder) {
        // An Arabic sentence: from the right, wrapped on a narrow phone.
        const QFont face = font_of(font(), 18);
        const QFontMetricsF m(face);
        p.setFont(face);
        p.setPen(_colours->muted);
        p.setLayoutDirection(Qt::RightToLeft);
        p.drawText(QRectF(14, 30 - m.ascent(), width() - 28, height() - 30), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap, PLACEHOLDER);
        return;
    }
    const double left = PAD, right = width() - PAD, col0 = PAD + HEADER_W;

    p.setPen(pen_of(_colours->frame, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, Y0, right - left, Y4 - Y0));
    p.drawLine(QPointF(col0, Y0), QPointF(col0, Y4));
    for (const double y : {Y1, Y2, Y3}) p.drawLine(QPointF(left, y), QPointF(right, y));

    for (const Column& col : t.columns) {
        if (col.double_bar) {
            p.setPen(pen_of(Colours::POLE, 2));
            for (const double dx : {-2.5, 2.5}) p.drawLine(QPointF(col.sx + dx, Y1), QPointF(col.sx + dx, Y4));
        } else if (col.line) {
            p.setPen(pen_of(_colours->frame, 1));
            p.drawLine(QPointF(col.sx, Y1), QPointF(col.sx, Y4));
        }
    }
    for (const Interval& cell : t.intervals) {
        if (cell.arrow == Arrow::None) continue;
        const QColor arrow_ink = cell.arrow == Arrow::Up ? Colours::POS : cell.arrow == Arrow::Down ? Colours::NEG : _colours->muted;
        p.setPen(pen_of(arrow_ink, 2.5));
        p.drawLine(cell.arrow_line);
        const QPointF tail = cell.arrow_line.p1(), tip = cell.arrow_line.p2(), d = tip - tail;
        const double len = std::hypot(d.x(), d.y());
        if (len > 0) {
            const QPointF u = d / len, nrm(-u.y(), u.x());
            // A short arrow keeps a head in proportion, clear of its neighbours'.
            const double back = std::min(9.0, len * 0.35), side = std::min(5.0, len * 0.2);
            p.drawLine(tip, tip - back * u + side * nrm);
            p.drawLine(tip, tip - back * u - side * nrm);
        }
    }
    p.setPen(Qt::NoPen);
    for (const Column& col : t.columns) {
        if (col.f_zero) {
            p.setBrush(Colours::ROOT);
            p.drawEllipse(col.zero_dot, 4, 4);
        }
        if (col.ext != Extremum::None) {
            p.setBrush(Colours::CRIT);
            p.drawEllipse(col.ext_dot, 3.5, 3.5);
        }
    }
    for (const Text& text : t.texts) {
        const QFont face = font_of(font(), int(text.px));
        p.setFont(face);
        p.setPen(ink(text.ink));
        if (text.s.isRightToLeft()) {
            // Arabic is laid out right to left so a Latin letter inside it stands where a reader expects it.
            const QFontMetricsF m(face);
            p.setLayoutDirection(Qt::RightToLeft);
            p.drawText(QRectF(text.baseline.x(), text.baseline.y() - m.ascent(), m.horizontalAdvance(text.s) + 1, m.height()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.s);
            p.setLayoutDirection(Qt::LeftToRight);
        } else {
            p.drawText(text.baseline, text.s);
        }
    }
}
