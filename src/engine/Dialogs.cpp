/*
 * Builds in-window dialogs from a backdrop widget and a panel centred in it, styled by a sheet
 * worked out from the theme. popup_centered() styles and places the panel before showing it, and a
 * show by another route restyles it through showEvent(). Answers travel as signals: the buttons
 * and dismiss() of a dialog end in confirm() or cancel(), while a plain Window only emits
 * close_requested and stays up until its owner hides it.
 */
#include "engine/Dialogs.h"

#include "engine/Layer.h"
#include "engine/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Without a theme (tools, tests): the dark look.
const char* kUnthemedSheet =
    "#WindowPanel { background: #1b2140; border: 1px solid #2f3a6b; border-radius: 16px; }"
    "#WindowPanel QLabel { color: #eef1ff; background: transparent; }"
    "#WindowPanel QPushButton { min-height: 40px; padding: 4px 18px; border-radius: 12px;"
    " background: #2d3a73; color: #ffffff; border: none; font-weight: 600; }"
    "#WindowPanel QPushButton#ok { background: #5b7cfa; }";

// One border width serves all four sides, and the top-left radius all four corners.
QString box_colours(const StyleBox& box) {
    return QStringLiteral("background-color:%1;border:%2px solid %3;border-radius:%4px;")
        .arg(box.draw_center ? StyleBox::css_color(box.bg_color) : QStringLiteral("transparent"))
        .arg(box.border_width_max())
        .arg(StyleBox::css_color(box.border_color))
        .arg(box.corner_radius[StyleBox::TopLeft]);
}

// The panel, its texts and its buttons in the theme's dialog, label and button looks (the OK
// button in the primary look), state by state.
QString themed_sheet(const Theme& theme) {
    QString sheet;
    if (auto panel = theme.stylebox(QStringLiteral("panel"), QStringLiteral("AcceptDialog"))) {
        panel->bg_color.setAlpha(255);  // what lies under the backdrop must not show through the question
        sheet += QStringLiteral("#WindowPanel{%1}").arg(box_colours(*panel));
    }
    if (auto ink = theme.color(QStringLiteral("font_color"), QStringLiteral("Label")))
        sheet += QStringLiteral("#WindowPanel QLabel{color:%1;background:transparent;}").arg(StyleBox::css_color(*ink));
    // The OK selector carries a second id, so its rules outrank those of the plain buttons in
    // every state; hence it gets a full set of states of its own.
    const struct {
        const char* selector;
        const char* type;
    } buttons[] = {{"#WindowPanel QPushButton", "Button"}, {"#WindowPanel QPushButton#ok", "PrimaryButton"}};
    // The hover, pressed and disabled rules weigh the same, so the later one wins. A pressed
    // button is usually hovered too, so pressed has to follow hover.
    const struct {
        const char* suffix;
        const char* state;
        const char* font;
    } states[] = {{"", "normal", "font_color"},
                  {":hover", "hover", "font_hover_color"},
                  {":pressed", "pressed", "font_pressed_color"},
                  {":disabled", "disabled", "font_disabled_color"}};
    for (const auto& b : buttons) {
        for (const auto& st : states) {
            QString rule;
            if (auto box = theme.stylebox(QString::fromLatin1(st.state), QString::fromLatin1(b.type))) rule += box_colours(*box);
            if (auto c = theme.color(QString::fromLatin1(st.font), QString::fromLatin1(b.type)))
                rule += QStringLiteral("color:%1;").arg(StyleBox::css_color(*c));
            // The rule without a suffix holds in every state, so size and weight are given once.
            // It also means a theme never yields an empty sheet: follow_theme() falls back to the
            // unthemed one only when no theme is found.
            if (!*st.suffix) rule += QStringLiteral("min-height:40px;padding:4px 18px;font-weight:600;");
            if (!rule.isEmpty()) sheet += QString::fromLatin1(b.selector) + QLatin1String(st.suffix) + QLatin1Char('{') + rule + QLatin1Char('}');
        }
    }
    return sheet;
}
}  // namespace

Window::Window(QWidget* parent) : QWidget(parent), _panel(new QFrame(this)) {
    setLayoutDirection(Qt::RightToLeft);
    _panel->setObjectName("WindowPanel");
    // Kept equal to the panel's sheet from the start; otherwise follow_theme() would take the
    // sheet for the owner's and never apply the theme.
    _own_sheet = QString::fromLatin1(kUnthemedSheet);
    _panel->setStyleSheet(_own_sheet);
    hide();
}

void Window::follow_theme() {
    // A caller that gave the panel its own sheet keeps it.
    if (_panel->styleSheet() != _own_sheet) return;
    const auto theme = Themes::find_theme(this);
    const QString sheet = theme ? themed_sheet(*theme) : QString();
    _own_sheet = sheet.isEmpty() ? QString::fromLatin1(kUnthemedSheet) : sheet;
    if (_panel->styleSheet() != _own_sheet) _panel->setStyleSheet(_own_sheet);
}

void Window::popup_centered(QSize panel_size) {
    // An invalid size keeps the last one asked for, at first 360 by 180.
    if (panel_size.isValid()) _panel_size = panel_size;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    // Needed besides showEvent(), since show() sends no event when the window is already visible.
    follow_theme();
    place_panel();
    show();
    raise();  // above other dialogs already shown
    Layer::restack(parentWidget());
    _panel->setFocus();
}

void Window::dismiss() {
    emit close_requested();
}

void Window::resizeEvent(QResizeEvent*) { place_panel(); }

void Window::showEvent(QShowEvent*) {
    // However it is shown (a return to its screen included), it is shown in the theme's looks and
    // above the layers.
    follow_theme();
    raise();
    Layer::restack(parentWidget());
}

// Leaves 8 pixels on each side where it can, but the 120 by 80 minimum wins. A 360x180 panel in a
// 300x600 window becomes 284x180 at (8, 210); in a 100x60 window it is 120x80 at (-10, -10).
// _panel_size itself is untouched, so the panel grows back with the window.
void Window::place_panel() {
    QSize size = _panel_size.boundedTo(this->size() - QSize(16, 16)).expandedTo(QSize(120, 80));
    _panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void Window::mousePressEvent(QMouseEvent* e) {
    // The backdrop takes every press, so nothing below the window can be touched.
    e->accept();
}

void Window::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

AcceptDialog::AcceptDialog(QWidget* parent)
    : Window(parent), _buttons(new QWidget(panel())), _title(new QLabel(panel())), _text(new QLabel(panel())),
      _ok(new QPushButton(_buttons)) {
    auto* column = new QVBoxLayout(panel());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    // Dialog texts may quote names or server replies: shown as written, never as markup.
    _title->setTextFormat(Qt::PlainText);
    _text->setTextFormat(Qt::PlainText);
    _title->setObjectName("title");
    QFont title_font = _title->font();
    title_font.setBold(true);
    title_font.setPointSizeF(title_font.pointSizeF() * 1.15);
    _title->setFont(title_font);
    _text->setObjectName("text");
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignCenter);
    _title->setAlignment(Qt::AlignCenter);
    column->addWidget(_title);
    column->addWidget(_text, 1);
    auto* row = new QHBoxLayout(_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _ok->setObjectName("ok");
    _ok->setText("OK");
    row->addStretch(1);
    row->addWidget(_ok);
    row->addStretch(1);
    column->addWidget(_buttons);
    connect(_ok, &QPushButton::clicked, this, &AcceptDialog::confirm);
}

void AcceptDialog::set_title(const QString& title) { _title->setText(title); }
void AcceptDialog::set_text(const QString& text) { _text->setText(text); }
void AcceptDialog::set_ok_text(const QString& text) { _ok->setText(text); }
QString AcceptDialog::title() const { return _title->text(); }
QString AcceptDialog::text() const { return _text->text(); }

void AcceptDialog::cancel() {
    // Hidden before the signal, so a slot that pops the dialog up again is not undone by a later
    // hide.
    hide();
    emit canceled();
}

void AcceptDialog::confirm() {
    hide();
    emit confirmed();
}

ConfirmationDialog::ConfirmationDialog(QWidget* parent) : AcceptDialog(parent), _cancel(new QPushButton(_buttons)) {
    _cancel->setObjectName("cancel");
    _cancel->setText("Cancel");
    auto* row = static_cast<QHBoxLayout*>(_buttons->layout());
    // The row holds a stretch at 0, OK at 1 and a stretch at 2. Inserting at 2 puts Cancel between
    // OK and the last stretch, so the pair stays centred.
    row->insertWidget(2, _cancel);
    connect(_cancel, &QPushButton::clicked, this, &AcceptDialog::cancel);
}

void ConfirmationDialog::set_cancel_text(const QString& text) { _cancel->setText(text); }
