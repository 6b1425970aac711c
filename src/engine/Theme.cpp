/*
 * Stores themed boxes, colours, numbers and font sizes by type and name, and finds the value that
 * applies to a widget. A Theme is filled by its setters or from packaged JSON, and a lookup that
 * misses goes on to the type's base. Plain Qt widgets get the result as a palette and a style
 * sheet, while other code asks the Themes getters, which try the widget's own override first and
 * then the nearest theme up the parent chain. Themes and overrides sit in one static table keyed
 * by widget, without a lock, so it belongs to the GUI thread like the widgets themselves.
 */
#include "engine/Theme.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <QFontInfo>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <nlohmann/json.hpp>

// Setting the same name and type again replaces the box. A theme should be complete before
// Themes::set_theme gets it: the window's style sheet is text made at that call and does not
// follow later changes.
void Theme::set_stylebox(const QString& name, const QString& type, const StyleBox& box) {
    _styleboxes.insert(key(name, type), box);
}
void Theme::set_color(const QString& name, const QString& type, const QColor& color) {
    _colors.insert(key(name, type), color);
}
void Theme::set_constant(const QString& name, const QString& type, int value) {
    _constants.insert(key(name, type), value);
}
void Theme::set_font_size(const QString& name, const QString& type, int size) {
    _font_sizes.insert(key(name, type), size);
}
// A variation has one base; a second call for it replaces the first. The base may itself be a
// variation, which lookup follows step by step.
void Theme::set_type_variation(const QString& variation, const QString& base) { _variations.insert(variation, base); }

namespace {
// Tries the type itself, then its bases, and returns the first hit, so a variation needs to hold
// only what differs from its base. With Flat based on Button, a font_color missing under Flat is
// taken from Button. At most eight types are tried, which also ends the search when bases form a
// circle.
template <class T>
std::optional<T> lookup(const QHash<QString, T>& table, const QString& name, QString type,
                        const std::function<QString(const QString&)>& base_of) {
    for (int depth = 0; depth < 8 && !type.isEmpty(); ++depth) {
        // Must build the same string as key(), under which the setters store, for example
        // Button/font_color.
        auto it = table.constFind(type + QLatin1Char('/') + name);
        if (it != table.constEnd()) return *it;
        type = base_of(type);
    }
    return std::nullopt;
}
}  // namespace

std::optional<StyleBox> Theme::stylebox(const QString& name, const QString& type) const {
    return lookup(_styleboxes, name, type, [this](const QString& t) { return base_of(t); });
}
std::optional<QColor> Theme::color(const QString& name, const QString& type) const {
    return lookup(_colors, name, type, [this](const QString& t) { return base_of(t); });
}
std::optional<int> Theme::constant(const QString& name, const QString& type) const {
    return lookup(_constants, name, type, [this](const QString& t) { return base_of(t); });
}
std::optional<int> Theme::font_size(const QString& name, const QString& type) const {
    return lookup(_font_sizes, name, type, [this](const QString& t) { return base_of(t); });
}
// Also true when only a base of the type has the box.
bool Theme::has_stylebox(const QString& name, const QString& type) const { return stylebox(name, type).has_value(); }

namespace {
// Takes what QColor reads from text: names, #RRGGBB, or #AARRGGBB with the alpha first, so
// #80ff0000 is a half transparent red. Anything else gives an invalid colour, which the caller has
// to check for.
QColor parse_color(const nlohmann::json& v) {
    if (!v.is_string()) return {};
    QColor c(QString::fromStdString(v.get<std::string>()));
    return c.isValid() ? c : QColor();
}

// Keys that are absent keep the StyleBox defaults, and a value that is no object gives a default
// box. One number serves all four sides or corners. Border width and radius must be written as
// integers, so 2.0 is passed over, while the content margin may have a fraction.
StyleBox parse_box(const nlohmann::json& v) {
    StyleBox box;
    if (!v.is_object()) return box;
    if (auto it = v.find("bg_color"); it != v.end()) box.bg_color = parse_color(*it);
    if (auto it = v.find("border_color"); it != v.end()) box.border_color = parse_color(*it);
    if (auto it = v.find("border_width"); it != v.end() && it->is_number_integer()) box.set_border_width_all(it->get<int>());
    if (auto it = v.find("corner_radius"); it != v.end() && it->is_number_integer()) box.set_corner_radius_all(it->get<int>());
    if (auto it = v.find("content_margin"); it != v.end() && it->is_number()) box.set_content_margin_all(it->get<double>());
    return box;
}
}  // namespace

// The result is never null: a file that cannot be read or parsed gives an empty theme, and a
// malformed part is skipped while the rest still loads.
std::shared_ptr<Theme> Theme::load_packaged(const QString& relative) {
    auto theme = std::make_shared<Theme>();
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok);
    if (!ok) return theme;
    nlohmann::json doc;
    if (!JsonFile::parse(bytes, doc) || !doc.is_object()) return theme;
    // Read before the types, so it counts even when the file has none.
    if (auto it = doc.find("default_font_size"); it != doc.end() && it->is_number_integer())
        theme->set_default_font_size(it->get<int>());
    // {"types": {"Label": {"colors": {...}, "styleboxes": {...}, "font_sizes": {...}, "constants": {...}}}}
    auto types = doc.find("types");
    if (types == doc.end() || !types->is_object()) return theme;
    for (auto entry = types->begin(); entry != types->end(); ++entry) {
        const nlohmann::json& items = entry.value();  // a plain reference: lambdas below capture it
        if (!items.is_object()) continue;
        const QString type = QString::fromStdString(entry.key());
        // Calls fn for each entry of one group of this type; a group that is absent or no object
        // adds nothing.
        auto each = [&](const char* group, auto fn) {
            auto g = items.find(group);
            if (g == items.end() || !g->is_object()) return;
            for (auto& [name, value] : g->items()) fn(QString::fromStdString(name), value);
        };
        // An unreadable colour is left out instead of stored, so lookup can still find the one of
        // a base type.
        each("colors", [&](const QString& n, const nlohmann::json& v) {
            if (QColor c = parse_color(v); c.isValid()) theme->set_color(n, type, c);
        });
        each("styleboxes", [&](const QString& n, const nlohmann::json& v) { theme->set_stylebox(n, type, parse_box(v)); });
        each("font_sizes", [&](const QString& n, const nlohmann::json& v) {
            if (v.is_number_integer()) theme->set_font_size(n, type, v.get<int>());
        });
        each("constants", [&](const QString& n, const nlohmann::json& v) {
            if (v.is_number_integer()) theme->set_constant(n, type, v.get<int>());
        });
    }
    return theme;
}

namespace {
QString css(const QColor& c) { return StyleBox::css_color(c); }

}  // namespace

// Works on a copy: a role whose colour the theme lacks keeps what base had. setColor without a
// group sets the active, inactive and disabled colours alike.
QPalette Theme::palette(QPalette base) const {
    if (auto c = color(QStringLiteral("font_color"), QStringLiteral("Label"))) base.setColor(QPalette::WindowText, *c);
    if (auto c = color(QStringLiteral("default_color"), QStringLiteral("RichTextLabel"))) base.setColor(QPalette::Text, *c);
    if (auto c = color(QStringLiteral("font_placeholder_color"), QStringLiteral("LineEdit")))
        base.setColor(QPalette::PlaceholderText, *c);
    if (auto c = color(QStringLiteral("font_color"), QStringLiteral("Button"))) base.setColor(QPalette::ButtonText, *c);
    return base;
}

// Builds the sheet from the items the theme has. An item that is missing adds no declaration, and
// a rule left empty is dropped by the rule helper, so Qt goes on drawing that widget or state in
// its usual way.
QString Theme::style_sheet() const {
    QString out;
    auto rule = [&](const QString& selector, const QString& body) {
        if (!body.isEmpty()) out += selector + QLatin1Char('{') + body + QStringLiteral("}\n");
    };
    // Gives one declaration, such as color:rgba(255,255,255,1.000); or an empty text that can be
    // joined to a box's declarations without harm.
    auto color_rule = [&](const char* prop, const QString& name, const QString& type) {
        auto c = color(name, type);
        return c ? QStringLiteral("%1:%2;").arg(QLatin1String(prop), css(*c)) : QString();
    };
    auto box_rule = [&](const QString& name, const QString& type) {
        auto b = stylebox(name, type);
        return b ? b->css() : QString();
    };
    // Label colours go to the window's palette instead (see palette()): a style sheet rule would
    // win over the palettes that screens give their own labels.
    // Buttons and option buttons (drop-down pickers), each state in its own style.
    auto state_rules = [&](const QString& widget, const QString& type, const QString& pressed) {
        // The order matters: a button held down is also hovered, and of two Qt rules equally
        // specific the later one wins, so pressed has to follow hover.
        for (const auto& [suffix, state] : {std::pair{QString(), QStringLiteral("normal")},
                                            {QStringLiteral(":hover"), QStringLiteral("hover")},
                                            {pressed, QStringLiteral("pressed")},
                                            {QStringLiteral(":disabled"), QStringLiteral("disabled")}}) {
            // The plain state has no word of its own in the name: normal reads font_color, hover
            // reads font_hover_color.
            const QString font = state == QLatin1String("normal") ? QStringLiteral("font_color")
                                                                  : QStringLiteral("font_%1_color").arg(state);
            rule(widget + suffix, box_rule(state, type) + color_rule("color", font, type));
        }
    };
    state_rules(QStringLiteral("QPushButton"), QStringLiteral("Button"), QStringLiteral(":pressed"));
    // A combo box counts as :on while its list is open, which stands in for a button's pressed
    // state.
    state_rules(QStringLiteral("QComboBox"), QStringLiteral("OptionButton"), QStringLiteral(":on"));
    // Once a sheet styles a combo box, Qt expects its parts to be styled too, so the arrow and the
    // list are given here, and only when the box itself is themed.
    if (stylebox(QStringLiteral("normal"), QStringLiteral("OptionButton"))) {
        rule(QStringLiteral("QComboBox::drop-down"), QStringLiteral("border:none;width:24px;"));
        rule(QStringLiteral("QComboBox::down-arrow"),
             QStringLiteral("image:url(%1);width:14px;height:14px;").arg(Paths::packaged(QStringLiteral("ui/premium/chevron.svg"))));
        rule(QStringLiteral("QComboBox QAbstractItemView"),
             box_rule(QStringLiteral("panel"), QStringLiteral("PopupMenu")) +
                 color_rule("color", QStringLiteral("font_color"), QStringLiteral("PopupMenu")));
    }
    const QString field = box_rule(QStringLiteral("normal"), QStringLiteral("LineEdit")) +
                          color_rule("color", QStringLiteral("font_color"), QStringLiteral("LineEdit"));
    rule(QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit"), field);
    // Only the border colour is taken from the focus box. Widths and padding stay those of the
    // normal state, so the text does not shift when the field gains focus.
    if (auto focus = stylebox(QStringLiteral("focus"), QStringLiteral("LineEdit")))
        rule(QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus"),
             QStringLiteral("border-color:%1;").arg(css(focus->border_color)));
    rule(QStringLiteral("QMenu"), box_rule(QStringLiteral("panel"), QStringLiteral("PopupMenu")) +
                                      color_rule("color", QStringLiteral("font_color"), QStringLiteral("PopupMenu")));
    rule(QStringLiteral("QMenu::item:selected"), box_rule(QStringLiteral("hover"), QStringLiteral("PopupMenu")));
    // The transparent text colour hides the percentage that Qt writes on the bar.
    if (auto bg = stylebox(QStringLiteral("background"), QStringLiteral("ProgressBar")))
        rule(QStringLiteral("QProgressBar"), bg->css() + QStringLiteral("color:transparent;"));
    if (auto fill = stylebox(QStringLiteral("fill"), QStringLiteral("ProgressBar")))
        rule(QStringLiteral("QProgressBar::chunk"), fill->css());
    for (const QString& bar : {QStringLiteral("VScrollBar"), QStringLiteral("HScrollBar")}) {
        const QString sel = bar == QLatin1String("VScrollBar") ? QStringLiteral("QScrollBar:vertical")
                                                              : QStringLiteral("QScrollBar:horizontal");
        // Without a grabber the bar gets no rules at all and stays native; with one, its parts are
        // restyled together, as Qt needs for scroll bars.
        if (auto grabber = stylebox(QStringLiteral("grabber"), bar)) {
            rule(sel, QStringLiteral("background:transparent;border:none;margin:0;") +
                          (bar == QLatin1String("VScrollBar") ? QStringLiteral("width:10px;") : QStringLiteral("height:10px;")));
            rule(sel + QStringLiteral("::handle"), grabber->css());
            // Takes away the arrow buttons at both ends, so the handle has the whole length.
            rule(sel + QStringLiteral("::add-line, ") + sel + QStringLiteral("::sub-line"),
                 QStringLiteral("width:0;height:0;border:none;background:none;"));
            rule(sel + QStringLiteral("::add-page, ") + sel + QStringLiteral("::sub-page"), QStringLiteral("background:none;"));
        }
    }
    return out;
}

namespace Themes {
namespace {
// What one widget was given. Overrides are kept by item name alone, without a type, and apply to
// that widget only; the theme also serves its descendants.
struct Held {
    std::shared_ptr<const Theme> theme;
    QHash<QString, StyleBox> boxes;
    QHash<QString, QColor> colors;
    QHash<QString, int> font_sizes;
};
// Created at the first call, so it is ready even for a widget set up during static initialisation.
QHash<const QWidget*, Held>& table() {
    static QHash<const QWidget*, Held> held;
    return held;
}
// Finds or creates the entry. The clean-up is connected only when the entry is new, so there is
// one connection per entry; without it a later widget at the same address would inherit old
// overrides. The lambda uses the pointer merely as a key, since little of the widget is left by
// then. Use the reference at once: another insert may move the entries.
Held& held_for(QWidget* widget) {
    auto& t = table();
    if (!t.contains(widget)) QObject::connect(widget, &QObject::destroyed, [widget] { table().remove(widget); });
    return t[widget];
}
// Reads without creating. An entry made here through operator[] would have no clean-up, and
// held_for would then find it present and not connect one.
const Held* held_of(const QWidget* widget) {
    auto it = table().constFind(widget);
    return it == table().constEnd() ? nullptr : &*it;
}
// A variation named in the widget's property replaces the type asked for: with the property set to
// Flat, a query for Button looks under Flat, and reaches Button only if Flat has it as a base.
QString variation_of(const QWidget* widget, const QString& type) {
    const QString v = widget->property("theme_type_variation").toString();
    return v.isEmpty() ? type : v;
}
}  // namespace

void set_theme(QWidget* widget, std::shared_ptr<const Theme> theme) {
    if (!widget) return;
    // Stored before the sheet is set, because setStyleSheet sends style change events, and code
    // that answers them should already find the new theme. A null theme clears the entry's theme
    // but keeps the overrides.
    held_for(widget).theme = theme;
    // Style sheets cascade, so only the window carries one; screens keep their own sheets.
    if (!widget->parentWidget()) widget->setStyleSheet(theme ? theme->style_sheet() : QString());
}

std::shared_ptr<const Theme> theme_of(const QWidget* widget) {
    const Held* h = widget ? held_of(widget) : nullptr;
    return h ? h->theme : nullptr;
}

// The nearest theme wins as a whole: themes are not merged, so an item it lacks is not sought
// further up. parentWidget also leads out of a dialog to its owner, so a dialog with a parent
// finds the theme there.
std::shared_ptr<const Theme> find_theme(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto t = theme_of(w)) return t;
    return nullptr;
}

void set_stylebox_override(QWidget* widget, const QString& name, const StyleBox& box) {
    if (!widget) return;
    held_for(widget).boxes.insert(name, box);
    // Repainting this widget is enough, as children do not inherit overrides.
    widget->update();
}

// The pointer leads into the table and is good only until the table changes, so copy the box
// before setting anything.
const StyleBox* stylebox_override(const QWidget* widget, const QString& name) {
    const Held* h = widget ? held_of(widget) : nullptr;
    if (!h) return nullptr;
    auto it = h->boxes.constFind(name);
    return it == h->boxes.constEnd() ? nullptr : &*it;
}

void set_color_override(QWidget* widget, const QString& name, const QColor& color) {
    if (!widget) return;
    held_for(widget).colors.insert(name, color);
    widget->update();
}

std::optional<QColor> color_override(const QWidget* widget, const QString& name) {
    const Held* h = widget ? held_of(widget) : nullptr;
    // The check tells a name that was never set from a stored colour; value() alone would return
    // an invalid colour for a missing name.
    if (!h || !h->colors.contains(name)) return std::nullopt;
    return h->colors.value(name);
}

void set_font_size_override(QWidget* widget, const QString& name, int size) {
    if (!widget) return;
    held_for(widget).font_sizes.insert(name, size);
    // These two names also change the widget's real font, so text that Qt draws itself follows.
    // Other names are only kept for font_size_override and get_font_size.
    if (name == QLatin1String("font_size") || name == QLatin1String("normal_font_size")) {
        QFont f = widget->font();
        // Qt accepts only pixel sizes above zero, so 0 or less becomes 1 here; the table keeps the
        // number as given.
        f.setPixelSize(std::max(1, size));
        widget->setFont(f);
    }
}

std::optional<int> font_size_override(const QWidget* widget, const QString& name) {
    const Held* h = widget ? held_of(widget) : nullptr;
    if (!h || !h->font_sizes.contains(name)) return std::nullopt;
    return h->font_sizes.value(name);
}

// The override is found by name alone, whatever the type. A null widget gives nothing: find_theme
// returns no theme for it, so variation_of, which needs a widget, is not reached.
std::optional<StyleBox> get_stylebox(const QWidget* widget, const QString& name, const QString& type) {
    if (const StyleBox* own = stylebox_override(widget, name)) return *own;
    if (auto theme = find_theme(widget)) return theme->stylebox(name, variation_of(widget, type));
    return std::nullopt;
}

// Nothing is returned when neither the widget nor its nearest theme has the colour; the caller
// then chooses its own.
std::optional<QColor> get_color(const QWidget* widget, const QString& name, const QString& type) {
    if (auto own = color_override(widget, name)) return own;
    if (auto theme = find_theme(widget)) return theme->color(name, variation_of(widget, type));
    return std::nullopt;
}

// Here the type comes before the name, the reverse of the other getters; both are QString, so
// swapped arguments still compile. Always yields a size: the override, the theme's size for the
// type, the theme's default, or the widget's font.
int get_font_size(const QWidget* widget, const QString& type, const QString& name) {
    if (!widget) return 16;
    if (auto own = font_size_override(widget, name)) return *own;
    if (auto theme = find_theme(widget)) {
        if (auto size = theme->font_size(name, variation_of(widget, type))) return *size;
        return theme->default_font_size();
    }
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() would return
    // -1.
    return QFontInfo(widget->font()).pixelSize();
}

}  // namespace Themes
