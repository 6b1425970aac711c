#pragma once
// The classic player's wrapping rows and its buttons, shared by its layout and its topic browser.
#include "engine/Services.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>
#include <vector>

namespace ExplainerControls {

inline const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }

// A row that wraps its controls onto as many lines as its width needs; on each line the
// expanding controls share what is left. Right to left, the first control stands at the right.
class WrapRow : public QWidget {
public:
    WrapRow(int across, int down, QWidget* parent) : QWidget(parent), _across(across), _down(down) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setLayoutDirection(Qt::RightToLeft);
    }
    void add(QWidget* w, bool expands = false) {
        w->setParent(this);
        _items.push_back({w, expands});
        w->installEventFilter(this);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return arrange(w, false); }
    QSize sizeHint() const override { return {width() > 0 ? width() : 360, heightForWidth(width() > 0 ? width() : 360)}; }
    // Its lines at the width it has, not at the narrowest: a page that asks the minimum first
    // would keep the height of nine lines.
    QSize minimumSizeHint() const override { return {120, heightForWidth(width() > 0 ? width() : 360)}; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        arrange(width(), true);
        if (e->oldSize().width() != width()) updateGeometry();
    }
    bool event(QEvent* e) override {
        // A control's size hint changed (its text, or its font once the page's theme reached it).
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            arrange(width(), true);
        }
        return QWidget::event(e);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // A control shown or hidden changes the lines.
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
            updateGeometry();
            arrange(width(), true);
        }
        return false;
    }

private:
    struct Item {
        QWidget* w;
        bool expands;
    };
    // A little room beyond the hint: symbols drawn from a fallback font measure narrower than
    // they draw, and a wrapped two-word control reads worse than a wider one.
    static int wanted(const QWidget* w, int room) {
        const int hint = std::max(w->sizeHint().width(), w->minimumSizeHint().width()) + SLACK;
        return std::min(room, std::max(w->minimumWidth(), hint));
    }
    static constexpr int SLACK = 16;
    static int tall(const QWidget* w, int width) {
        const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
        return std::max(h, w->minimumHeight());
    }
    // Places the controls when asked; returns the height the lines take at width w.
    int arrange(int w, bool place) const {
        w = std::max(w, 1);
        int y = 0;
        std::vector<std::pair<const Item*, int>> line;
        int used = 0;
        auto flush = [&] {
            if (line.empty()) return;
            int extra = w - used - _across * int(line.size() - 1);
            int expanders = 0;
            for (const auto& [item, width] : line) expanders += item->expands;
            int x = 0, height = 0;
            for (auto& [item, width] : line) {
                if (item->expands && expanders > 0) width += std::max(0, extra) / expanders;
                height = std::max(height, tall(item->w, width));
            }
            for (const auto& [item, width] : line) {
                if (place) {
                    const int left = layoutDirection() == Qt::RightToLeft ? w - x - width : x;
                    item->w->setGeometry(left, y, width, height);
                }
                x += width + _across;
            }
            y += height + _down;
            line.clear();
            used = 0;
        };
        for (const Item& item : _items) {
            if (item.w->testAttribute(Qt::WA_WState_ExplicitShowHide) && item.w->isHidden()) continue;
            const int width = wanted(item.w, w);
            if (!line.empty() && used + _across * int(line.size()) + width > w) flush();
            line.push_back({&item, width});
            used += width;
        }
        flush();
        return std::max(0, y - _down);
    }

    int _across, _down;
    std::vector<Item> _items;
};

inline KitButton* control(const QString& text, const QString& name, const QString& tip = {}) {
    auto* b = new KitButton(text);
    b->setObjectName(name);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setMinimumHeight(48);
    b->setFocusPolicy(Qt::NoFocus);
    if (!tip.isEmpty()) b->setToolTip(tip);
    if (const Palette* p = look()) p->apply_ghost(b);
    return b;
}

}  // namespace ExplainerControls
