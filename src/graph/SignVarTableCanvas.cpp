#include "graph/SignVarTableCanvas.h"

#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "look/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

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

// Text whose baseline starts at `at`; Arabic is laid out right to left so a Latin letter inside it
// stands where a reader expects it.
void text_at(QPainter& p, const QString& s, QPointF at, int px, const QColor& ink, bool centred = false) {
    const QFont font = font_of(p.font(), px);
    const QFontMetricsF m(font);
    const double w = m.horizontalAdvance(s);
    const double left = centred ? at.x() - w / 2 : at.x();
    p.save();
    p.setFont(font);
    p.setPen(ink);
    p.setLayoutDirection(s.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(QRectF(left, at.y() - m.ascent(), w + 1, m.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    p.restore();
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

    std::vector<double> fp_mid(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const double m = (breaks[i].x + breaks[i + 1].x) / 2;
        Interval cell;
        cell.c = (column_x(i) + column_x(i + 1)) / 2;
        const double v = fp_mid[i] = eval(fp_tree, m);
        if (!std::isfinite(v)) cell.fp = QStringLiteral("?"), cell.fp_ink = Ink::Muted, cell.arrow = Arrow::None;
        else if (v > 0) cell.fp = PLUS, cell.fp_ink = Ink::Pos, cell.arrow = Arrow::Up;
        else if (v < 0) cell.fp = MINUS, cell.fp_ink = Ink::Neg, cell.arrow = Arrow::Down;
        // f constant on the interval: its derivative vanishes and f neither rises nor falls.
        else cell.fp = QStringLiteral("0"), cell.fp_ink = Ink::Crit, cell.arrow = Arrow::Level;
        const double w = eval(f_tree, m);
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
    return t;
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
    const double f_mid = (Y2 + Y3) / 2, s_mid = (Y3 + Y4) / 2;

    p.setPen(pen_of(_colours->frame, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(left, Y0, right - left, Y4 - Y0));
    p.drawLine(QPointF(col0, Y0), QPointF(col0, Y4));
    for (const double y : {Y1, Y2, Y3}) p.drawLine(QPointF(left, y), QPointF(right, y));

    text_at(p, QStringLiteral("x"), {left + 8, Y0 + 28}, 22, _colours->text);
    text_at(p, QStringLiteral("f′(x)"), {left + 6, Y1 + 31}, 19, Colours::CRIT);
    text_at(p, QStringLiteral("f(x)"), {left + 8, f_mid + 6}, 20, Colours::POS);
    text_at(p, QStringLiteral("إشارة f"), {left + 3, s_mid + 6}, 17, _colours->text);

    for (const Column& col : t.columns) {
        // The end labels stay inside the value columns rather than spill over the frame.
        const double w = QFontMetricsF(font_of(font(), 18)).horizontalAdvance(col.label);
        const double cx = std::clamp(col.sx, col0 + 2 + w / 2, std::max(col0 + 2 + w / 2, right - 2 - w / 2));
        text_at(p, col.label, {cx, Y0 + 28}, 18, ink(col.ink), true);
        if (col.double_bar) {
            p.setPen(pen_of(Colours::POLE, 2));
            for (const double dx : {-2.5, 2.5}) p.drawLine(QPointF(col.sx + dx, Y1), QPointF(col.sx + dx, Y4));
        } else if (col.line) {
            p.setPen(pen_of(_colours->frame, 1));
            p.drawLine(QPointF(col.sx, Y1), QPointF(col.sx, Y4));
        }
    }

    for (size_t i = 0; i < t.intervals.size(); ++i) {
        const Interval& cell = t.intervals[i];
        text_at(p, cell.fp, {cell.c - 7, Y1 + 36}, 30, ink(cell.fp_ink));
        const double x_from = t.columns[i].sx + 12, x_to = t.columns[i + 1].sx - 12;
        QPointF tail, tip;
        QColor arrow_ink;
        switch (cell.arrow) {
        case Arrow::Up: tail = {x_from, Y3 - 16}, tip = {x_to, Y2 + 16}, arrow_ink = Colours::POS; break;
        case Arrow::Down: tail = {x_from, Y2 + 16}, tip = {x_to, Y3 - 16}, arrow_ink = Colours::NEG; break;
        case Arrow::Level: tail = {x_from, f_mid}, tip = {x_to, f_mid}, arrow_ink = _colours->muted; break;
        case Arrow::None: break;
        }
        if (cell.arrow != Arrow::None) {
            p.setPen(pen_of(arrow_ink, 2.5));
            p.drawLine(tail, tip);
            const QPointF d = tip - tail;
            const double len = std::hypot(d.x(), d.y());
            if (len > 0) {
                const QPointF u = d / len, nrm(-u.y(), u.x());
                p.drawLine(tip, tip - 9 * u + 5 * nrm);
                p.drawLine(tip, tip - 9 * u - 5 * nrm);
            }
        }
        if (cell.sign == UNDEFINED) text_at(p, cell.sign, {cell.c, s_mid + 6}, 16, ink(cell.sign_ink), true);
        else text_at(p, cell.sign, {cell.c - 7, s_mid + 11}, 32, ink(cell.sign_ink));
    }

    for (const Column& col : t.columns) {
        if (col.fp_zero) text_at(p, QStringLiteral("0"), {col.sx - 5, Y1 + 33}, 20, Colours::CRIT);
        if (col.f_zero) {
            p.setPen(Qt::NoPen);
            p.setBrush(Colours::ROOT);
            p.drawEllipse(QPointF(col.sx, s_mid), 4, 4);
            text_at(p, QStringLiteral("0"), {col.sx - 5, s_mid - 9}, 19, Colours::ROOT);
        }
        if (col.ext == Extremum::None) continue;
        const double yy = col.ext == Extremum::Max ? Y2 + 20 : col.ext == Extremum::Min ? Y3 - 26 : f_mid;
        p.setPen(Qt::NoPen);
        p.setBrush(Colours::CRIT);
        p.drawEllipse(QPointF(col.sx, yy + 4), 3.5, 3.5);
        text_at(p, col.value, {col.sx, yy}, 16, Colours::CRIT, true);
        if (col.ext != Extremum::Plain)
            text_at(p, col.ext == Extremum::Max ? QStringLiteral("max") : QStringLiteral("min"), {col.sx, yy + 17}, 15, _colours->muted, true);
    }
}
