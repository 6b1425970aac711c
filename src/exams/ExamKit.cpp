/*
 * Builds the shared pieces of the exam screens on top of PageKit, PremiumUI and the theme, and
 * looks services up by name at each use, so a missing service leads to a fallback or to nothing
 * happening. Sizes given in units are multiplied by the caller's unit and mostly rounded to whole
 * pixels by px. Pages are built from the outside in: layer_page fills a layer with a painted page,
 * then a layout with the safe-area insets goes on that page. open_smart_teacher puts these steps
 * together, and clear empties a column so it can be filled again.
 */
#include "exams/ExamKit.h"

#include "engine/Containers.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "shell/SafeArea.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ExamKit {

namespace {
Palette* palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
// Rounds instead of cutting off: 16 units at a unit of 1.3 is 20.8 and gives 21.
int px(double value, double unit) { return int(std::lround(value * unit)); }
}  // namespace

bool light() { return PremiumUI::light(); }
QColor background() { return palette() ? palette()->background_color() : Palette::BG_LIGHT; }
QColor text() { return light() ? Palette::C_TEXT_L : Palette::C_TEXT; }
QColor muted() { return light() ? Palette::C_MUTE_L : Palette::C_MUTE; }
// A shade darker in light mode, so the marks read on a white card.
QColor success() { return light() ? QColor(0x1A, 0x7F, 0x5A) : Palette::C_SUCCESS; }
QColor error() { return light() ? QColor(0xC7, 0x2C, 0x41) : Palette::C_ERROR; }

int percent(double fraction) {
    const double p = fraction * 100.0;
    // The clamp comes before the rounding so the result fits an int: a fraction of 0.125 gives 13,
    // while 1e12 stops at 1000000000. NaN and infinity give 0.
    return std::isfinite(p) ? int(std::llround(std::clamp(p, -1e9, 1e9))) : 0;  // llround: halves away from zero
}

double top_inset() {
    auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    return area ? area->top_inset() : 0.0;
}

double bottom_inset() {
    auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    return area ? area->bottom_inset() : 0.0;
}

void set_colour(QWidget* widget, const QColor& colour) { PageKit::set_colour(widget, colour); }

QLabel* label(const QString& text, int size, const QColor& colour, QWidget* parent, bool bold) {
    QLabel* l = PageKit::label(text, size, bold, colour, parent);
    l->setTextFormat(Qt::PlainText);  // titles and replies from files are never markup
    l->setWordWrap(true);
    return l;
}

MathTeXLabel* math(const QString& source, int size, QWidget* parent, const QString& halign) {
    auto* label = new MathTeXLabel(parent);
    label->font_size = size;
    label->halign = halign;
    label->setFont(QApplication::font());
    label->set_color(text());
    label->set_source(source);
    return label;
}

KitButton* button(const QString& text, double unit, QWidget* parent, bool primary) {
    auto* b = new KitButton(text, parent);
    PremiumUI::button(b, unit, primary);
    b->set_autowrap(true);
    b->setFont(PageKit::font(px(16, unit), true));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), px(16, unit));
    b->setMinimumHeight(px(48, unit));
    b->setMinimumWidth(px(80, unit));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setFocusPolicy(Qt::NoFocus);
    b->setLayoutDirection(Qt::RightToLeft);
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(b);
    return b;
}

Card card(QWidget* parent, double unit, bool highlight, double margin) {
    StyleBox box = PremiumUI::pane(unit, highlight);
    // The margin is in units, so the default 18 at a unit of 1.5 becomes 27.
    box.set_content_margin_all(margin * unit);
    const PageKit::Card made = PageKit::card(box, px(8, unit), parent);
    return {made.panel, made.column};
}

void open_screen(const QString& path) {
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) {
        fx->change_scene(path);
        return;
    }
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->change_scene(path, true);
}

void award_xp(qint64 xp, const QString& event_type, const QString& skill) {
    if (xp <= 0) return;
    QObject* gamification = Services::find(QStringLiteral("Gamification"));
    // Returning only when the call reports success keeps the two routes exclusive: XP is not added
    // twice, and a missing service, a missing method or a failed call still reaches the profile.
    if (gamification && MetaCall::has_method(gamification, "award_learning_xp") &&
        MetaCall::call(gamification, "award_learning_xp", {xp, event_type, skill}))
        return;
    if (QObject* profile = Services::find(QStringLiteral("Profile"))) MetaCall::call(profile, "add_xp", {xp});
}

void play_music(const QString& name) {
    if (QObject* audio = Services::find(QStringLiteral("Audio")); audio && MetaCall::has_method(audio, "play_music"))
        MetaCall::call(audio, "play_music", {name});
}

void paint_page(QWidget* page) {
    // A plain child widget does not paint its palette's window colour by itself, so the background
    // set below depends on this flag.
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, background());
    page->setPalette(colours);
    if (Palette* p = palette()) Themes::set_theme(page, p->current_theme());
    page->setLayoutDirection(Qt::RightToLeft);
}

PageKit::ScrollBody scroll_page(QWidget* page, int spacing, int margin, const QString& name) {
    // The page must come without a layout, since a widget accepts only one; layer_page returns its
    // page in that state.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, int(top_inset()), 0, int(bottom_inset()));
    const PageKit::ScrollBody scroll = PageKit::scroll_body(page, spacing);
    scroll.scroll->setObjectName(name);
    outer->addWidget(scroll.scroll);
    scroll.column->setContentsMargins(margin, margin, margin, margin);
    return scroll;
}

QWidget* layer_page(Layer* layer) {
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget(layer);
    page->setObjectName(QStringLiteral("ExamPage"));
    paint_page(page);
    fill->addWidget(page);
    return page;
}

// Takes items from the front until none are left and accepts a null column. The column itself
// survives and can be refilled.
void clear(QVBoxLayout* column) {
    if (!column) return;
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the tree at once, so nothing finds the old page; freed at the end of the
            // frame, once a press running in it has returned.
            w->hide();
            w->setParent(nullptr);
            Node::queue_free(w);
        } else if (auto* inner = qobject_cast<QVBoxLayout*>(item->layout())) {
            // Deleting a nested layout does not delete the widgets it arranged, so they are taken
            // out first; nested vertical columns go through the same function to any depth.
            clear(inner);
        } else if (QLayout* other = item->layout()) {
            while (QLayoutItem* sub = other->takeAt(0)) {
                if (QWidget* w = sub->widget()) {
                    w->hide();
                    w->setParent(nullptr);
                    Node::queue_free(w);
                }
                delete sub;
            }
        }
        // takeAt hands the item over to the caller. Deleting it frees the layout entry, or the
        // nested layout itself, but not a widget, which is queued above.
        delete item;
    }
}

void show_overlay(Layer* layer, std::function<void()> close) {
    // The close action goes to exactly one place: the back-key service when it exists, otherwise
    // the layer's own metadata under CLOSE_META.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(layer, std::move(close));
    else Node::set_callable(layer, BackButtonManager::CLOSE_META, std::move(close));
    if (QWidget* parent = layer->parentWidget()) layer->setGeometry(parent->rect());
    layer->show();
    layer->raise();
    Layer::restack(layer->parentWidget());
}

Layer* open_smart_teacher(QWidget* host, int layer, const QString& statement, const QString& reference, double unit) {
    static const QString NAME = QStringLiteral("SmartTeacherOverlay");
    // The object name is what limits a host to one overlay, and only direct children are searched.
    // The close handler clears that name for this reason.
    if (!host || host->findChild<QWidget*>(NAME, Qt::FindDirectChildrenOnly)) return nullptr;
    // Created before the overlay, so a panel that cannot be made leaves no empty layer on the
    // host.
    QWidget* teacher = ScreenRegistry::instance().instantiate(QStringLiteral("ui/SmartTeacher"));
    if (!teacher) return nullptr;
    auto* overlay = new Layer(layer, host);
    overlay->setObjectName(NAME);
    QWidget* page = layer_page(overlay);
    auto* column = new QVBoxLayout(page);
    // The insets are added to the 12-unit margin: at a unit of 2 with a top inset of 47.6, the top
    // margin is 24 + 47 = 71 pixels.
    column->setContentsMargins(px(12, unit), px(12, unit) + int(top_inset()), px(12, unit), px(12, unit) + int(bottom_inset()));
    column->setSpacing(px(8, unit));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    KitButton* close = button(QStringLiteral("إغلاق ✕"), unit, page);
    close->setObjectName(QStringLiteral("SmartTeacherClose"));
    close->set_autowrap(false);
    // Replaces the expanding policy that button() sets, so the button keeps to its text. The page
    // runs right to left, so the stretch added first pushes it to the left edge.
    close->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    row->addWidget(close);
    column->addLayout(row);
    teacher->setParent(page);
    column->addWidget(teacher, 1);
    QPointer<Layer> guard(overlay);
    QObject::connect(close, &QPushButton::clicked, overlay, [guard] {
        // Ignores a further click once the overlay is gone or already waiting to be freed, so it
        // is queued only once.
        if (!guard || Node::is_queued_for_deletion(guard)) return;
        PageKit::play_click();
        guard->setObjectName(QString());  // a new one may open in the same frame
        guard->hide();
        Node::queue_free(guard);
    });
    // Tries setup with two arguments first; if that call fails, tries again with an empty third
    // one, for a panel whose setup takes three.
    if (!MetaCall::call(teacher, "setup", {statement, reference}))
        MetaCall::call(teacher, "setup", {statement, reference, QString()});
    overlay->setGeometry(host->rect());
    overlay->show();
    overlay->raise();
    Layer::restack(host);
    return overlay;
}

}  // namespace ExamKit
