/*
 * Builds the shared widgets of the typed exercises at a given unit and can resize them later. The
 * builders store their unscaled font and least sizes on the widget as dynamic properties, and
 * rescale walks a widget tree and works out new pixel sizes from those. Card paints its pane and
 * sets its layout margins from the same StyleBox, so its children stay inside what is painted. The
 * page and divider colours are read when they are set and stay until they are set again.
 */
#include "lessons/exercises/ExerciseLook.h"

#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/PopupHintManager.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/SafeArea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace ExerciseLook {

namespace {
int scaled(double v, double unit) { return int(std::round(v * unit)); }
}  // namespace

// A snapshot for the mode in force now. Without a Palette service the page, success and error
// colours are the light ones; the ink, muted and border colours come from PremiumUI.
Colours Colours::current() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const bool light = !palette || palette->is_light();
    return {light ? Palette::BG_LIGHT : Palette::BG_DARK,
            PremiumUI::ink(),
            PremiumUI::muted(),
            light ? QColor(0x1E, 0x8C, 0x62) : QColor(0x4C, 0xD1, 0x9B),  // C_SUCCESS, darker or lighter for contrast
            light ? QColor(0xC8, 0x32, 0x48) : QColor(0xFF, 0x7A, 0x8A),  // C_ERROR likewise
            PremiumUI::border()};
}

namespace {
const char* BASE_FONT = "_exercise_base_font";
const char* BASE_MIN = "_exercise_base_min";
const char* BASE_SPACING = "_exercise_base_spacing";

// Keeps the sizes at a unit of 1. An invalid least size, as {} gives, makes rescale leave the
// widget's minimum alone; {0, 48} is valid and scales the height.
void remember(QWidget* w, int font_px, QSize least) {
    w->setProperty(BASE_FONT, font_px);
    w->setProperty(BASE_MIN, least);
}
}  // namespace

Card::Card(double unit, QWidget* parent, bool highlight)
    : QWidget(parent), _column(new QVBoxLayout(this)), _highlight(highlight) {
    setLayoutDirection(Qt::RightToLeft);
    set_unit(unit);
}

// Builds the pane afresh from the kit, so a box given earlier through set_box is replaced. The
// success border has to be put back here for the same reason; at a unit of 0.5 it is still 2
// pixels wide.
void Card::set_unit(double unit) {
    _unit = unit;
    StyleBox box = PremiumUI::pane(unit, _highlight);
    if (_done) {
        box.border_color = Colours::current().success;
        box.set_border_width_all(std::max(2, scaled(2, unit)));
    }
    set_box(box);
    // The unscaled spacing is stored on the first call and read on later ones: 12 gives 18 at a
    // unit of 1.5, and 12 again back at 1.
    if (!property(BASE_SPACING).isValid()) setProperty(BASE_SPACING, 12);
    _column->setSpacing(scaled(property(BASE_SPACING).toInt(), unit));
}

void Card::mark_done() {
    _done = true;
    set_unit(_unit);
}

void Card::set_box(const StyleBox& box) {
    _box = box;
    // Room for the shadow below, which cannot be painted outside the widget.
    const QMarginsF m = box.content_margins();
    const int shadow = box.shadow_color.alpha() > 0 ? box.shadow_size : 0;
    // With content margins of 16, a shadow of 8 and a downward offset of 4, the children start 24
    // from the left and the top and end 28 from the bottom.
    _column->setContentsMargins(qRound(m.left()) + shadow, qRound(m.top()) + shadow, qRound(m.right()) + shadow,
                                qRound(m.bottom()) + shadow + qRound(std::max(0.0, box.shadow_offset.y())));
    update();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int shadow = _box.shadow_color.alpha() > 0 ? _box.shadow_size : 0;
    const double dy = shadow > 0 ? std::max(0.0, _box.shadow_offset.y()) : 0.0;
    // Must mirror the margins in set_box: the shadow size comes off each side and the downward
    // offset off the bottom. An upward offset counts as 0.
    QRectF r = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow - dy);
    // A widget smaller than its shadow would leave an empty rectangle; the pane then fills the
    // whole widget.
    if (r.width() <= 0 || r.height() <= 0) r = rect();
    _box.paint(p, r);
}

void paint_page(QWidget* screen) {
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    colours.setColor(QPalette::Window, Colours::current().page);
    screen->setPalette(colours);
    if (const auto* palette = Services::get<Palette>(QStringLiteral("Palette")))
        Themes::set_theme(screen, palette->current_theme());
}

MathTeXLabel* math(const QString& name, int font_size, double unit, QWidget* parent) {
    auto* label = new MathTeXLabel(parent);
    label->setObjectName(name);
    label->font_size = std::max(6, scaled(font_size, unit));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    remember(label, font_size, {});
    return label;
}

QLabel* text(const QString& name, const QString& value, int font_size, double unit, const QColor& colour, QWidget* parent) {
    QLabel* label = PageKit::label(value, scaled(font_size, unit), false, colour, parent);
    label->setObjectName(name);
    remember(label, font_size, {});
    return label;
}

QLineEdit* answer_field(const QString& name, double unit, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setLayoutDirection(Qt::LeftToRight);  // maths reads left to right
    field->setAlignment(Qt::AlignCenter);
    field->setFont(PageKit::font(scaled(20, unit)));
    field->setMinimumHeight(scaled(48, unit));
    field->setPlaceholderText(QStringLiteral("اكتب إجابتك هنا"));
    field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    field->setMaxLength(512);
    remember(field, 20, {0, 48});
    return field;
}

KitButton* button(const QString& name, const QString& label, double unit, bool primary, int font_px, QWidget* parent) {
    auto* b = new KitButton(label, parent);
    b->setObjectName(name);
    PremiumUI::button(b, unit, primary);  // the press effect comes from UIFX as the button enters the tree
    b->setMinimumHeight(scaled(48, unit));
    b->setFont(PageKit::font(scaled(font_px, unit), primary));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), scaled(font_px, unit));
    b->setLayoutDirection(Qt::RightToLeft);
    remember(b, font_px, {0, 48});
    return b;
}

QWidget* divider(double unit, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("Divider"));
    line->setFixedHeight(std::max(1, scaled(1, unit)));
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, Colours::current().divider);
    line->setPalette(colours);
    return line;
}

Frame overlay_frame(QWidget* layer, const QString& name, double unit, int spacing) {
    auto* outer = new QVBoxLayout(layer);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(layer);
    frame->setObjectName(name);
    frame->setLayoutDirection(Qt::RightToLeft);
    outer->addWidget(frame);
    double top = 0.0, bottom = 0.0;
    if (auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        top = area->top_inset();
        bottom = area->bottom_inset();
    }
    auto* column = new QVBoxLayout(frame);
    // The insets are added as they come, not multiplied by the unit: at 1.5 with a top inset of 30
    // the top margin is 21 + 30 = 51.
    column->setContentsMargins(scaled(14, unit), scaled(14, unit) + int(top), scaled(14, unit), scaled(14, unit) + int(bottom));
    column->setSpacing(scaled(spacing, unit));
    return {frame, column};
}

QString hint_banner(QWidget* screen) {
    // The object names set here must agree with the path HintPanel/HintLabel handed to
    // PopupHintManager below. The panel is a child of the screen and starts hidden.
    auto* panel = new PanelContainer(screen);
    panel->setObjectName(QStringLiteral("HintPanel"));
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), PremiumUI::pane(1.0, true));
    panel->setContentsMargins(20, 4, 20, 8);  // the hint's text inside the box and off its shadow
    auto* placeholder = new QLabel(panel);
    placeholder->setTextFormat(Qt::PlainText);
    placeholder->setObjectName(QStringLiteral("HintLabel"));
    panel->add(placeholder);
    panel->hide();
    // Above the exercise, below the solution panel and the smart teacher's overlay.
    return (new PopupHintManager(screen, QStringLiteral("HintPanel/HintLabel"), 110))->objectName();
}

void rescale(QWidget* root, double unit) {
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (auto* card = qobject_cast<Card*>(w)) card->set_unit(unit);
        const QVariant font = w->property(BASE_FONT);
        // A card takes its unit above even without a stored font; other widgets that the builders
        // did not mark are left as they are.
        if (!font.isValid()) continue;
        // Worked out from the stored size, so repeated calls do not add up: a font of 20 is 30 at
        // 1.5 and 20 again at 1.
        const int px = std::max(6, scaled(font.toInt(), unit));
        const QSize least = w->property(BASE_MIN).toSize();
        if (least.isValid()) w->setMinimumSize(scaled(least.width(), unit), scaled(least.height(), unit));
        if (auto* label = qobject_cast<MathTeXLabel*>(w)) {
            label->set_font_size(px);
        } else if (auto* b = qobject_cast<KitButton*>(w)) {
            QFont f = b->font();
            f.setPixelSize(px);
            b->setFont(f);
            Themes::set_font_size_override(b, QStringLiteral("font_size"), px);
        } else {
            QFont f = w->font();
            f.setPixelSize(px);
            w->setFont(f);
        }
    }
}

}  // namespace ExerciseLook
