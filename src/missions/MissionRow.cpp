/*
 * Places layout items from right to left and wraps them into lines. One routine, _arrange(), does
 * the line breaking both for measuring and for placing, so the height reported for a width matches
 * what setGeometry() draws at that width.
 */
#include "missions/MissionRow.h"

#include <QWidget>
#include <algorithm>
#include <vector>

MissionRow::MissionRow(QWidget* parent, int spacing, int line_spacing) : QLayout(parent), _line_spacing(line_spacing) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

MissionRow::~MissionRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void MissionRow::addItem(QLayoutItem* item) { _items.append(item); }

QLayoutItem* MissionRow::takeAt(int index) {
    // Null past the end is what stops the destructor's loop; a returned item belongs to the
    // caller.
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSize MissionRow::minimumSize() const {
    int width = 0;
    for (QLayoutItem* item : _items) width = std::max(width, item->minimumSize().width());
    // The widest single piece sets the minimum width, and the height is that of all pieces wrapped
    // at that width.
    return {width, heightForWidth(width)};
}

QSize MissionRow::sizeHint() const {
    int width = 0;
    // The hint is one unwrapped line, with spacing added only once something stands before the
    // piece.
    for (QLayoutItem* item : _items) width += item->minimumSize().width() + (width ? spacing() : 0);
    return {width, heightForWidth(std::max(1, width))};
}

int MissionRow::heightForWidth(int width) const { return _arrange(QRect(0, 0, width, 0), false); }

void MissionRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

// Lines are filled from the right; a piece that does not fit starts the next line.
int MissionRow::_arrange(const QRect& rect, bool apply) const {
    struct Placed {
        QLayoutItem* item;
        int width, height;
    };
    std::vector<std::vector<Placed>> lines(1);
    int used = 0;
    for (QLayoutItem* item : _items) {
        // Hidden pieces take neither room nor spacing.
        if (item->isEmpty()) continue;
        const int width = std::clamp(item->minimumSize().width(), 1, std::max(1, rect.width()));
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width)
                                                     : std::max(item->minimumSize().height(), item->sizeHint().height());
        // In a row of 100 with spacing 10, pieces of 40, 40 and 30 need 40, 90 and 130, so the
        // third starts a new line.
        const int needed = lines.back().empty() ? width : used + spacing() + width;
        if (!lines.back().empty() && needed > rect.width()) {
            lines.emplace_back();
            used = width;
        } else {
            used = needed;
        }
        lines.back().push_back({item, width, height});
    }
    int y = rect.y();
    bool first = true;
    for (const auto& line : lines) {
        // The initial line stays empty when nothing is visible, and the height is then 0.
        if (line.empty()) continue;
        if (!first) y += _line_spacing;
        first = false;
        int tallest = 0;
        for (const Placed& p : line) tallest = std::max(tallest, p.height);
        int right = rect.x() + rect.width();
        // In that row the first piece starts at x = 60 and the second at x = 10.
        for (const Placed& p : line) {
            if (apply) p.item->setGeometry(QRect(right - p.width, y + (tallest - p.height) / 2, p.width, p.height));
            right -= p.width + spacing();
        }
        y += tallest;
    }
    return y - rect.y();
}
