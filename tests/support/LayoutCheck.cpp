#include "support/LayoutCheck.h"

#include "engine/Containers.h"
#include "engine/Layer.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QWidget>

namespace LayoutCheck {
namespace {

QString name_of(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text().left(24);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                 w->objectName().isEmpty() ? text : w->objectName());
}

QString rect_text(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect in_root(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

// Shown below root: the widget and each parent up to root are not hidden.
bool shown_below(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden()) return false;
    return true;
}

bool is_scroll_viewport(const QWidget* w) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

bool has_shown_child(const QWidget* w) {
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && !c->isHidden()) return true;
    return false;
}

// Leaves (labels, buttons, fields, icons …) and panels; scroll views' own parts are left out.
std::vector<const QWidget*> blocks(const QWidget* root) {
    std::vector<const QWidget*> out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !shown_below(w, root)) continue;
        bool in_scroll_chrome = false;
        for (const QWidget* p = w; p && p != root; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && p != area->viewport())
                in_scroll_chrome = true;
        if (in_scroll_chrome) continue;
        // An overlay layer with nothing shown in it draws nothing and lets the pointer through.
        if (qobject_cast<const Layer*>(w) && !has_shown_child(w)) continue;
        if (!has_shown_child(w) || qobject_cast<const PanelContainer*>(w)) out.push_back(w);
    }
    return out;
}

// The part of a widget that can be seen: what lies under a scroll view shows only through its
// viewport, so content scrolled out of view overlaps nothing beside the view.
QRect seen_in_root(const QWidget* w, const QWidget* root) {
    QRect r = in_root(w, root);
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (is_scroll_viewport(p)) r &= in_root(p, root);
    return r;
}

bool holds(const QWidget* outer, const QWidget* inner) {
    for (const QWidget* p = inner; p; p = p->parentWidget())
        if (p == outer) return true;
    return false;
}

}  // namespace

QStringList short_wrapped_labels(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->wordWrap() || !shown_below(label, root) || label->text().isEmpty()) continue;
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed)
            out << QStringLiteral("%1 is %2 high, needs %3").arg(name_of(label)).arg(label->height()).arg(needed);
    }
    return out;
}

QStringList overlaps(const QWidget* root) {
    QStringList out;
    const auto all = blocks(root);
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const QWidget* a = all[i];
            const QWidget* b = all[j];
            if (holds(a, b) || holds(b, a)) continue;
            const QRect ra = seen_in_root(a, root), rb = seen_in_root(b, root);
            if (ra.intersects(rb))
                out << QStringLiteral("%1 %2 overlaps %3 %4").arg(name_of(a), rect_text(ra), name_of(b), rect_text(rb));
        }
    }
    return out;
}

QStringList cut_off(const QWidget* root) {
    QStringList out;
    for (const QWidget* w : blocks(root)) {
        const QRect r = in_root(w, root);
        bool vertical = true;
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (is_scroll_viewport(p)) vertical = false;
            const QRect clip = in_root(p, root);
            const bool sideways = r.left() < clip.left() || r.right() > clip.right();
            const bool up_down = vertical && (r.top() < clip.top() || r.bottom() > clip.bottom());
            if (sideways || up_down) {
                out << QStringLiteral("%1 %2 is cut by %3 %4").arg(name_of(w), rect_text(r), name_of(p), rect_text(clip));
                break;
            }
            if (p == root) break;
        }
    }
    return out;
}

}  // namespace LayoutCheck
