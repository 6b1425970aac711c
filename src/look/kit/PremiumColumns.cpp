#include "look/kit/PremiumColumns.h"

#include <QEvent>
#include <QLabel>
#include <QTextBrowser>

namespace {
bool is_text(const QWidget* w) { return qobject_cast<const QLabel*>(w) || qobject_cast<const QTextBrowser*>(w); }
}  // namespace

PremiumColumns::PremiumColumns(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PremiumColumns::set_unit(double u) {
    unit = u;
    forget_heights();
    relayout();
}

int PremiumColumns::columns_at(int width) const { return width / std::max(unit, 1e-6) >= column_threshold ? 2 : 1; }

std::vector<PremiumColumns::Row> PremiumColumns::rows(int cols) const {
    std::vector<Row> out;
    Row current;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w->isHidden() || w->property("_no_setup").toBool()) continue;
        if (is_text(w)) {
            if (!current.cells.empty()) out.push_back(std::exchange(current, {}));
            out.push_back({{w}, true});
            continue;
        }
        current.cells.push_back(w);
        if (int(current.cells.size()) == cols) out.push_back(std::exchange(current, {}));
    }
    if (!current.cells.empty()) out.push_back(current);
    return out;
}

int PremiumColumns::min_height_of(QWidget* child, int width) const {
    // Wrapped text needs its height at the width it gets; its minimum size hint is the height at
    // its narrowest, one word a line.
    if (child->hasHeightForWidth()) return std::max(child->minimumSize().height(), child->heightForWidth(width));
    return std::max(child->minimumSize().height(), child->minimumSizeHint().height());
}

const PremiumColumns::Measure& PremiumColumns::measure(int width) const {
    for (const Measure& m : _measures)
        if (m.width == width) return m;
    Measure m;
    m.width = width;
    m.gap = 16.0 * unit;
    const int cols = columns_at(width);
    m.cell = std::max(0.0, (width - m.gap * (cols - 1)) / cols);
    double total = 0.0;
    for (Row& row : rows(cols)) {
        int tallest = 0;
        for (QWidget* w : row.cells) tallest = std::max(tallest, min_height_of(w, int(row.full ? width : m.cell)));
        row.height = tallest;
        total += tallest + m.gap;
        m.rows.push_back(std::move(row));
    }
    m.total = int(std::max(0.0, total - m.gap));
    if (_measures.size() >= 4) _measures.erase(_measures.begin());
    _measures.push_back(std::move(m));
    // A child changed while we are hidden tells us nothing, so answers last one turn of the event
    // loop at most; a page built and shown in one go still measures once.
    if (!_forget_queued) {
        _forget_queued = true;
        auto* self = const_cast<PremiumColumns*>(this);
        QMetaObject::invokeMethod(self, [self] { self->forget_heights(); }, Qt::QueuedConnection);
    }
    return _measures.back();
}

int PremiumColumns::heightForWidth(int width) const { return measure(width).total; }

void PremiumColumns::forget_heights() {
    _measures.clear();
    _forget_queued = false;
}

QSize PremiumColumns::minimumSizeHint() const { return QSize(0, _min_height); }
QSize PremiumColumns::sizeHint() const { return QSize(width(), _min_height); }

void PremiumColumns::relayout() {
    _relayout_queued = false;
    if (_laying_out) return;
    _laying_out = true;
    const double w = width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // A copy: placing the cards sends them events, which may drop the kept measures.
    const Measure m = measure(width());
    const double gap = m.gap, cell = m.cell;
    double y = 0.0;
    for (const Row& row : m.rows) {
        for (size_t i = 0; i < row.cells.size(); ++i) {
            QRectF r;
            if (row.full) {
                r = QRectF(0, y, w, row.height);
            } else {
                const double x = rtl ? w - (i + 1) * cell - i * gap : i * (cell + gap);
                r = QRectF(x, y, cell, row.height);
            }
            row.cells[i]->setGeometry(r.toRect());
        }
        y += row.height + gap;
    }
    if (m.total != _min_height) {
        _min_height = m.total;
        setMinimumHeight(m.total);
        updateGeometry();
    }
    _laying_out = false;
}

void PremiumColumns::resizeEvent(QResizeEvent*) { relayout(); }

bool PremiumColumns::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
    case QEvent::LayoutDirectionChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Children tell of a new minimum size with a layout request to us, their parent.
        forget_heights();
        [[fallthrough]];
    case QEvent::Show:
        // A page adds its cards in one go: one queued relayout serves them all.
        if (!_relayout_queued) {
            _relayout_queued = true;
            QMetaObject::invokeMethod(this, &PremiumColumns::relayout, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
