/*
 * Restyles a login screen that already exists, finding its widgets by object name and writing
 * fonts, colours, spacing and geometry onto them. ready() queues apply(), which themes the screen,
 * stores the unit, rescales the tree and then runs the form, picker and scroll area steps, which
 * multiply by that unit. apply() ends by watching the screen, and from then on a resize runs
 * place_scroll() alone. A widget that is not found is skipped.
 */
#include "learner/signin/PremiumLoginLayout.h"

#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "look/RTLOptionButton.h"
#include "shell/SafeArea.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyledItemDelegate>

namespace {
// Drops the fraction: 9 units at scale 1.25 give 11 pixels.
int whole(double v) { return int(v); }

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void set_text_color(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}
}  // namespace

// The screen is both the QObject parent and the stored pointer, so this object is destroyed along
// with it.
PremiumLoginLayout::PremiumLoginLayout(QWidget* screen) : QObject(screen), _screen(screen) {}

void PremiumLoginLayout::ready() {
    FrameClock::instance().call_deferred(this, [this] { apply(); });
}

void PremiumLoginLayout::apply() {
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette")))
        Themes::set_theme(_screen, palette->current_theme());
    // Stored before the styling below, since the helpers and later resizes read _unit instead of
    // measuring again.
    _unit = StudyUiMetrics::scale_for(_screen);
    StudyUiMetrics::apply_legacy_tree(_screen, _unit);

    if (auto* panel = _screen->findChild<PanelContainer*>(QStringLiteral("CenterPanel"))) {
        Themes::set_stylebox_override(panel, QStringLiteral("panel"), PremiumUI::pane(_unit));
        panel->refresh_style();
    }
    style_form_children();
    for (const char* name : {"YearOption", "StreamOption"})
        style_picker(_screen->findChild<QComboBox*>(QString::fromLatin1(name)));
    // The scroll area's sheet was made by the unit the screen had when built: again only if it differs.
    if (auto* scroll = _screen->findChild<QScrollArea*>(QStringLiteral("LoginScroll"))) {
        const QString sheet = scroll_sheet(_unit);
        if (scroll->styleSheet() != sheet) scroll->setStyleSheet(sheet);
    }

    if (auto* margin = _screen->findChild<MarginContainer*>(QStringLiteral("Margin")))
        margin->set_margins(whole(6 * _unit), whole(18 * _unit), whole(6 * _unit), whole(24 * _unit));
    if (auto* box = _screen->findChild<QWidget*>(QStringLiteral("VBox")); box && box->layout())
        box->layout()->setSpacing(whole(9 * _unit));
    if (auto* brand = _screen->findChild<QWidget*>(QStringLiteral("BrandRow"))) brand->hide();
    if (auto* subtitle = _screen->findChild<QLabel*>(QStringLiteral("SubtitleLabel")))
        set_text_color(subtitle, PremiumUI::muted());

    // Qt keeps one entry per filter object, so running apply() again does not make a resize arrive
    // twice.
    _screen->installEventFilter(this);
    // The screen may have got its size before the filter was in place, so the first placement is
    // made by hand.
    place_scroll();
    _applied = true;
}

void PremiumLoginLayout::style_form_children() {
    auto* box = _screen->findChild<QWidget*>(QStringLiteral("VBox"));
    if (!box) return;
    // children() holds direct children of every QObject kind, such as the box's layout, hence the
    // widget test before the cast. Controls nested in an inner row are not reached.
    for (QObject* child : box->children()) {
        if (!child->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(child);
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->objectName() != QLatin1String("ErrorLabel")) set_text_color(label, PremiumUI::ink());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString name = button->objectName();
            PremiumUI::button(button, _unit,
                              name == QLatin1String("StartButton") || name == QLatin1String("GoogleSignInButton"));
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            // Rounded up and never lowered: at scale 1.1 a field gets 58 pixels (57.2 before
            // rounding), while one that already asks for more keeps its own minimum.
            field->setMinimumHeight(std::max(field->minimumHeight(), int(std::ceil(52 * _unit))));
            Themes::set_font_size_override(field, QStringLiteral("font_size"), whole(16 * _unit));
        }
    }
}

// The picker itself looks like the kit's fields (its rules are in the scroll area's sheet).
void PremiumLoginLayout::style_picker(QWidget* widget) {
    // A picker missing from the screen arrives as null and qobject_cast passes null on, so one
    // test covers both cases.
    auto* picker = qobject_cast<QComboBox*>(widget);
    if (!picker) return;
    Themes::set_font_size_override(picker, QStringLiteral("font_size"), whole(16 * _unit));
    picker->setMinimumHeight(std::max(picker->minimumHeight(), int(std::ceil(52 * _unit))));
    // Item rules of a style sheet apply only to a styled delegate.
    picker->setItemDelegate(new QStyledItemDelegate(picker));
    RTLOptionButton::set_arrow(picker, PremiumUI::chevron_down(), whole(16 * _unit));
}

// The pickers look like the kit's fields; their lists follow the kit's text colours.
QString PremiumLoginLayout::scroll_sheet(double unit) {
    auto css = [](const QColor& c) { return StyleBox::css_color(c); };
    const StyleBox normal = PremiumUI::button_style(false, unit, QStringLiteral("normal"));
    const StyleBox hover = PremiumUI::button_style(false, unit, QStringLiteral("hover"));
    const StyleBox disabled = PremiumUI::button_style(false, unit, QStringLiteral("disabled"));
    const QColor focus("#6D78EC");
    const QColor disabled_text = PremiumUI::disabled_text();
    const int half_gap = whole(10 * unit) / 2;
    // The first arg() call fills %1 to %6 together and each later call fills the lowest numbers
    // still left, so the calls must keep the order of the placeholders. At scale 1 they give %7 =
    // 28, %10 = 5 and %11 = 12.
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }") +
           QStringLiteral("QComboBox { %1 color: %2; }"
                          "QComboBox:hover { background-color: %3; }"
                          "QComboBox:focus { border-color: %4; }"
                          "QComboBox:disabled { %5 color: %6; }"
                          "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                          " width: %7px; border: none; }"
                          "QComboBox QAbstractItemView { background-color: %8; color: %2; outline: none;"
                          " border: 1px solid %9; selection-background-color: %3; selection-color: %2; }"
                          "QComboBox QAbstractItemView::item { padding: %10px %11px; color: %2; }"
                          "QComboBox QAbstractItemView::item:disabled { color: %12; }"
                          "QComboBox QAbstractItemView::item:hover { color: %2; background-color: %3; }")
               .arg(normal.css(), css(PremiumUI::ink()), css(hover.bg_color), css(focus), disabled.css(), css(disabled_text))
               .arg(whole(28 * unit))
               .arg(css(PremiumUI::surface()), css(PremiumUI::border()))
               .arg(half_gap)
               .arg(whole(12 * unit))
               .arg(css(PremiumUI::muted()));
}

bool PremiumLoginLayout::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _screen && e->type() == QEvent::Resize) place_scroll();
    // The base returns false, so the screen still handles its own resize.
    return QObject::eventFilter(watched, e);
}

void PremiumLoginLayout::place_scroll() {
    auto* scroll = _screen->findChild<QScrollArea*>(QStringLiteral("LoginScroll"));
    if (!scroll) return;
    auto* safe = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    // Without the service both insets count as zero.
    const double top_inset = safe ? safe->top_inset() : 0.0;
    const double bottom_inset = safe ? safe->bottom_inset() : 0.0;
    const double w = _screen->width(), h = _screen->height();
    // At scale 1 an 800 pixel wide screen gets sides of (800 - 560) / 2 = 120. On a 400 pixel one
    // that is negative, so the 16 unit margin wins and the form is 368 wide.
    const double side = std::max(16 * _unit, (w - MAX_FORM_WIDTH * _unit) / 2);
    const double top = 20 * _unit + top_inset;
    const double bottom = 20 * _unit + bottom_inset;
    // A screen smaller than its margins would give a negative size, so both lengths stop at zero.
    scroll->setGeometry(QRectF(side, top, std::max(0.0, w - 2 * side), std::max(0.0, h - top - bottom)).toRect());
}
