/*
 * Arranges child widgets in one or two columns without a QLayout. The children are grouped into
 * rows, measured at the width they will get and placed; the resulting height is kept and returned
 * by the size hints. A resize or a new unit lays out at once, while child, direction and show
 * events queue the work.
 */
#include "ui/premium/PremiumColumns.h"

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
    relayout();
}

// The width is compared in units, so a larger unit needs a wider widget for two columns. The floor
// avoids dividing by zero.
int PremiumColumns::columns_at(int width) const { return width / std::max(unit, 1e-6) >= column_threshold ? 2 : 1; }

// Keeps the children's order. With two columns, card, card, card, label, card gives four rows: two
// cards, one card, the label at full width, one card. A label closes a half-filled row, so nothing
// after it moves above it.
std::vector<PremiumColumns::Row> PremiumColumns::rows(int cols) const {
    std::vector<Row> out;
    Row current;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isHidden, unlike isVisible, lets children count before this widget itself is shown.
        // Windows parented here, such as dialogs, are left out.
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

int PremiumColumns::total_height(int width) const {
    const double gap = 16.0 * unit;
    const int cols = columns_at(width);
    const double cell = std::max(0.0, (width - gap * (cols - 1)) / cols);
    double total = 0.0;
    for (const Row& row : rows(cols)) {
        int tallest = 0;
        for (QWidget* w : row.cells) tallest = std::max(tallest, min_height_of(w, int(row.full ? width : cell)));
        // A gap follows every row and the last one is taken off at the end; rows of 100 and 60
        // with a gap of 16 make 176. Without rows the result would be negative, hence the clamp to
        // 0.
        total += tallest + gap;
    }
    return int(std::max(0.0, total - gap));
}

QSize PremiumColumns::minimumSizeHint() const { return QSize(0, _min_height); }
QSize PremiumColumns::sizeHint() const { return QSize(width(), _min_height); }

void PremiumColumns::relayout() {
    // Setting the minimum height can resize this widget and call relayout again from resizeEvent;
    // the flag ends that recursion.
    if (_laying_out) return;
    _laying_out = true;
    const double gap = 16.0 * unit;
    const int cols = columns();
    const double w = width();
    const double cell = std::max(0.0, (w - gap * (cols - 1)) / cols);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double y = 0.0;
    for (const Row& row : rows(cols)) {
        int tallest = 0;
        for (QWidget* c : row.cells) tallest = std::max(tallest, min_height_of(c, int(row.full ? w : cell)));
        for (size_t i = 0; i < row.cells.size(); ++i) {
            QRectF r;
            if (row.full) {
                r = QRectF(0, y, w, tallest);
            } else {
                // Right to left, the first cell touches the right edge. For width 500, gap 16 and
                // cells of 242, x is 258 and then 0; left to right it is 0 and then 258.
                const double x = rtl ? w - (i + 1) * cell - i * gap : i * (cell + gap);
                r = QRectF(x, y, cell, tallest);
            }
            row.cells[i]->setGeometry(r.toRect());
        }
        y += tallest + gap;
    }
    // total_height repeats the measuring above, so a change to the row or gap rules must be made
    // in both.
    const int h = total_height(width());
    // Telling the parent only of a real change keeps the two from asking each other for layouts
    // endlessly.
    if (h != _min_height) {
        _min_height = h;
        setMinimumHeight(h);
        updateGeometry();
    }
    _laying_out = false;
}

void PremiumColumns::resizeEvent(QResizeEvent*) { relayout(); }

bool PremiumColumns::event(QEvent* e) {
    // Queued because a ChildAdded event can arrive while the child is still being constructed,
    // when is_text could not yet recognise a label.
    switch (e->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
    case QEvent::LayoutDirectionChange:
    case QEvent::Show:
        // Children tell of a new minimum size with a layout request to us, their parent.
        QMetaObject::invokeMethod(this, &PremiumColumns::relayout, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::event(e);
}
