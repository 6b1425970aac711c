#pragma once
// Pieces of the graph calculator's layout and texts, internal to its .cpp files.
#include "engine/Layer.h"
#include "engine/Node.h"

#include <QLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace GraphUi {

// Out of sight at once, freed at the end of the frame, and forgotten.
inline void free_layer(QPointer<Layer>& layer) {
    if (Layer* old = layer) {
        old->hide();
        Node::queue_free(old);
    }
    layer = nullptr;
}

// A formula or a number inside Arabic text, held left to right between marks: without them a
// minus sign after an Arabic word or the Arabic comma shows on the wrong side of its digits. A run
// of more than 24 characters without a space (the digits of 1e300) gets an invisible break
// opportunity every 16, so it wraps instead of widening the page.
inline QString ltr_run(const QString& run) {
    const QChar mark(0x200E), zero_width_space(0x200B);
    QString held;
    held.reserve(run.size() + 4);
    int unbroken = 0;
    for (const QChar c : run) {
        if (c.isSpace() || c == zero_width_space) unbroken = 0;
        else if (c.category() == QChar::Other_Format) {  // the marks of a run held inside
        } else if (++unbroken > 16 && run.size() > 24) {
            held += zero_width_space;
            unbroken = 1;
        }
        held += c;
    }
    return QChar(0x2066) + (mark + held + mark) + QChar(0x2069);
}

// A row of controls that wraps onto further lines, laid from the reading start.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int gap) : QLayout(parent), _gap(gap) { setContentsMargins(0, 0, 0, 0); }
    ~FlowLayout() override {
        while (QLayoutItem* item = FlowLayout::takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { _items.push_back(item); }
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? _items[size_t(i)] : nullptr; }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) return nullptr;
        QLayoutItem* item = _items[size_t(i)];
        _items.erase(_items.begin() + i);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : _items) size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    int arrange(const QRect& rect, bool apply) const {
        const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
        int x = 0, y = 0, line = 0;
        for (QLayoutItem* item : _items) {
            if (item->isEmpty()) continue;
            QSize size = item->sizeHint().expandedTo(item->minimumSize());
            size.setWidth(std::min(size.width(), std::max(1, rect.width())));
            if (x > 0 && x + size.width() > rect.width()) {
                x = 0;
                y += line + _gap;
                line = 0;
            }
            if (apply) {
                const int left = rtl ? rect.right() + 1 - x - size.width() : rect.x() + x;
                item->setGeometry(QRect(QPoint(left, rect.y() + y), size));
            }
            x += size.width() + _gap;
            line = std::max(line, size.height());
        }
        return y + line;
    }
    std::vector<QLayoutItem*> _items;
    int _gap;
};

}  // namespace GraphUi
