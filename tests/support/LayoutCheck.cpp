/*
 * Walks the widgets below a root and returns one line of text for each fault found. The helpers
 * map widgets into root's coordinates, choose which ones count as blocks, and measure text without
 * its markup. overlaps and cut_off work on blocks, the text checks on labels, fields and buttons,
 * and reading_faults joins three checks into one list. Scroll views are treated apart, since
 * content outside their viewport is hidden on purpose. The checks read the geometry as it stands,
 * so the layout must have settled before they are called.
 */
#include "support/LayoutCheck.h"

#include "engine/Containers.h"
#include "engine/Layer.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace LayoutCheck {
namespace {

// A label without an object name is identified by the first 24 characters of its text, other
// unnamed widgets by class alone.
QString name_of(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text().left(24);
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                 w->objectName().isEmpty() ? text : w->objectName());
}

// The object names from root down to w ("Card/Title"), unnamed widgets by their class.
QString path_of(const QWidget* w, const QWidget* root) {
    QStringList parts;
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return parts.join(QLatin1Char('/'));
}

QString rect_text(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// mapTo needs root to be w itself or one of its ancestors.
QRect in_root(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

// Shown below root: the widget and each parent up to root are not hidden.
bool shown_below(const QWidget* w, const QWidget* root) {
    // Uses isHidden() and not isVisible(), because a child of a parent that is off screen is not
    // visible yet not hidden. Root's own state is not looked at.
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden()) return false;
    return true;
}

// Tells the viewport, which holds the content, from the area's other children such as its scroll
// bars.
bool is_scroll_viewport(const QWidget* w) {
    auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// Child windows such as dialogs don't count, since they float apart from their parent's layout.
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
        // Climbs towards root looking for an ancestor that is a direct child of a scroll area but
        // not its viewport. A scroll bar is caught this way, while a label inside the content
        // passes through the viewport and is kept.
        for (const QWidget* p = w; p && p != root; p = p->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && p != area->viewport())
                in_scroll_chrome = true;
        if (in_scroll_chrome) continue;
        // An overlay layer with nothing shown in it draws nothing and lets the pointer through.
        if (qobject_cast<const Layer*>(w) && !has_shown_child(w)) continue;
        // A plain container with shown children is passed over, since its children stand for it. A
        // panel is kept as well as its children because it takes up space of its own.
        if (!has_shown_child(w) || qobject_cast<const PanelContainer*>(w)) out.push_back(w);
    }
    return out;
}

// The part of a widget that can be seen: what lies under a scroll view shows only through its
// viewport, so content scrolled out of view overlaps nothing beside the view.
QRect seen_in_root(const QWidget* w, const QWidget* root) {
    // Clips by each viewport on the way up, so nested scroll views both count. For a viewport
    // covering y 0 to 599, a row at y 900 ends up as a null rectangle, which intersects nothing.
    QRect r = in_root(w, root);
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (is_scroll_viewport(p)) r &= in_root(p, root);
    return r;
}

// Also true when both are the same widget.
bool holds(const QWidget* outer, const QWidget* inner) {
    for (const QWidget* p = inner; p; p = p->parentWidget())
        if (p == outer) return true;
    return false;
}

// Judges one UTF-16 unit at a time. The ranges leave out the surrogates, so a character stored as
// a surrogate pair doesn't count.
bool is_arabic(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x08A0 && u <= 0x08FF) ||
           (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

bool has_arabic(const QString& text) { return std::any_of(text.begin(), text.end(), is_arabic); }

// What a label shows, without markup, and how wide it is on one line.
std::pair<QString, int> shown_text(const QLabel* label) {
    const QString text = label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) {
        // The widest line counts, not the sum: lines of 80 and 120 pixels give 120. Word wrap is
        // ignored.
        int wide = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            wide = std::max(wide, label->fontMetrics().horizontalAdvance(line));
        return {text, wide};
    }
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    // Rounded up so that a fraction of a pixel doesn't make the text look narrower than it is.
    return {doc.toPlainText(), qCeil(doc.idealWidth())};
}

// Where the text lands: a label aligns by its text's own direction, a field by the widget's.
bool lands_left(Qt::Alignment alignment, Qt::LayoutDirection direction) {
    // visualAlignment swaps left and right for right-to-left text unless AlignAbsolute is set, and
    // takes a missing horizontal flag as left before the swap. The mask then drops the vertical
    // and absolute flags, without which the comparison below would fail.
    const Qt::Alignment h = QStyle::visualAlignment(direction, alignment) &
                            (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
    return h == Qt::AlignLeft;
}

}  // namespace

QStringList short_wrapped_labels(const QWidget* root) {
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->wordWrap() || !shown_below(label, root) || label->text().isEmpty()) continue;
        // Asks for the height at the width the label really got, so a label squeezed narrower
        // needs more lines and may then be reported.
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
        // Starts after i, so a pair is reported once and no block is compared with itself.
        for (size_t j = i + 1; j < all.size(); ++j) {
            const QWidget* a = all[i];
            const QWidget* b = all[j];
            // A panel naturally covers the widgets inside it, so a block and its own ancestor are
            // no overlap.
            if (holds(a, b) || holds(b, a)) continue;
            const QRect ra = seen_in_root(a, root), rb = seen_in_root(b, root);
            // Blocks that only touch pass: one covering x 0 to 99 and its neighbour starting at x
            // 100 share no pixel.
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
            // Once a viewport is met, height is ignored for it and for the ancestors above it,
            // since scrolling can bring the rest into view. The sideways test goes on.
            if (is_scroll_viewport(p)) vertical = false;
            const QRect clip = in_root(p, root);
            const bool sideways = r.left() < clip.left() || r.right() > clip.right();
            const bool up_down = vertical && (r.top() < clip.top() || r.bottom() > clip.bottom());
            if (sideways || up_down) {
                out << QStringLiteral("%1 %2 is cut by %3 %4").arg(name_of(w), rect_text(r), name_of(p), rect_text(clip));
                // Only the nearest ancestor that cuts the widget is named, which keeps it to one
                // line per widget.
                break;
            }
            if (p == root) break;
        }
    }
    return out;
}

QStringList left_hugging_arabic(const QWidget* root) {
    constexpr int SLACK = 4;  // a text a few pixels short of its widget fills it
    QStringList out;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!shown_below(label, root) || label->text().isEmpty()) continue;
        const auto [text, wide] = shown_text(label);
        if (!has_arabic(text)) continue;
        // The direction comes from the first strongly directional character, so a label that opens
        // with a Latin word counts as left to right even with Arabic later on.
        const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        // A negative indent means Qt chooses it, and counts as 0 here. With a contents width of
        // 200, margin 10 and indent -1 the room is 180, so a left-landing text of 100 is reported
        // because 180 is more than 104.
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
        if (lands_left(label->alignment(), direction) && room > wide + SLACK)
            out << QStringLiteral("%1 at %2 starts at the left (text %3 px in %4)")
                       .arg(name_of(label), path_of(label, root)).arg(wide).arg(room);
    }
    for (const QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (!shown_below(field, root)) continue;
        // An empty field shows its placeholder, so that is the text to judge.
        const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
        if (!has_arabic(text)) continue;
        const int wide = field->fontMetrics().horizontalAdvance(text);
        if (lands_left(field->alignment(), field->layoutDirection()) && field->width() > wide + SLACK)
            out << QStringLiteral("field at %1 starts \"%2\" at the left").arg(path_of(field, root), text.left(24));
    }
    return out;
}

QStringList mirrored_symbols(const QWidget* root) {
    QStringList out;
    // A Qt button draws its text in the app's direction, whatever its own; the kit's button in its
    // own; a label by its text's direction, so a lone symbol in a label is never mirrored.
    const bool app_rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        const bool own = button->layoutDirection() == Qt::RightToLeft;
        // A KitButton is examined only when its own direction is right to left; another button
        // also when the app's is. Setting a plain button left to right therefore doesn't exempt it
        // in a right-to-left app.
        if (!shown_below(button, root) || !(button->inherits("KitButton") ? own : app_rtl || own)) continue;
        const QWidget* w = button;
        const QString text = button->text().trimmed();
        // Only a lone symbol is judged: "<" is reported as drawn ">", while "x < 2" is left alone.
        if (text.size() == 1 && text.at(0).hasMirrored())
            out << QStringLiteral("\"%1\" at %2 is drawn as \"%3\"")
                       .arg(text, path_of(w, root), QString(text.at(0).mirroredChar()));
    }
    return out;
}

QStringList wider_than_screen(const QWidget* root) {
    QStringList out;
    // A root that is itself a window would only be compared with its own width.
    if (!root->isWindow() && root->width() > root->window()->width())
        out << QStringLiteral("%1 is %2 wide in a window %3 wide")
                   .arg(name_of(root)).arg(root->width()).arg(root->window()->width());
    for (const QScrollArea* area : root->findChildren<QScrollArea*>()) {
        if (!shown_below(area, root) || !area->widget() || area->widget()->isHidden()) continue;
        const int content = area->widget()->width(), view = area->viewport()->width();
        if (content <= view) continue;
        // The leaf that asks the most width is most often the one to wrap.
        const QWidget* widest = nullptr;
        // Goes by the minimum width each leaf asks for, not the width it got, as the content may
        // have stretched it. On a tie the first one found is named.
        for (const QWidget* w : area->widget()->findChildren<QWidget*>())
            if (shown_below(w, area->widget()) && !has_shown_child(w) &&
                (!widest || w->minimumSizeHint().width() > widest->minimumSizeHint().width()))
                widest = w;
        out << QStringLiteral("scroll view at %1 holds content %2 wide in %3%4")
                   .arg(path_of(area, root)).arg(content).arg(view)
                   .arg(widest ? QStringLiteral(" (widest: %1 at %2, %3 px)")
                                     .arg(name_of(widest), path_of(widest, area->widget()))
                                     .arg(widest->minimumSizeHint().width())
                               : QString());
    }
    // Outside scroll views, nothing reaches past root's sides (a scroll view's content is judged
    // by its own width above).
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !shown_below(w, root)) continue;
        bool scrolled = false;
        // Starts at the parent, so a scroll view and its viewport are still held to root's sides
        // while their content is not.
        for (const QWidget* p = w->parentWidget(); p && p != root && !scrolled; p = p->parentWidget())
            scrolled = is_scroll_viewport(p);
        if (scrolled) continue;
        const QRect r = in_root(w, root);
        // right() is the last pixel column inside the widget: in a root 412 wide, 411 still fits
        // and 412 is reported.
        if (r.left() < 0 || r.right() > root->width() - 1)
            out << QStringLiteral("%1 at %2 %3 reaches past the screen's %4 px")
                       .arg(name_of(w), path_of(w, root), rect_text(r)).arg(root->width());
    }
    return out;
}

QStringList reading_faults(const QWidget* root) {
    return left_hugging_arabic(root) + mirrored_symbols(root) + wider_than_screen(root);
}

}  // namespace LayoutCheck
