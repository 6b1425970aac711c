#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QHash>
#include <QPalette>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

// A theme: style boxes, colours, constants and font sizes by (item name, theme type), with type
// variations ("PrimaryButton" based on "Button"). Shared read-only once built; a caller that wants
// to adjust one works on duplicate().
class Theme {
public:
    void set_stylebox(const QString& name, const QString& type, const StyleBox& box);
    void set_color(const QString& name, const QString& type, const QColor& color);
    void set_constant(const QString& name, const QString& type, int value);
    void set_font_size(const QString& name, const QString& type, int size);
    void set_type_variation(const QString& variation, const QString& base);
    void set_default_font_size(int size) { _default_font_size = size; }

    // Lookups follow a variation to its base type when the variation has no item of its own.
    std::optional<StyleBox> stylebox(const QString& name, const QString& type) const;
    std::optional<QColor> color(const QString& name, const QString& type) const;
    std::optional<int> constant(const QString& name, const QString& type) const;
    std::optional<int> font_size(const QString& name, const QString& type) const;
    bool has_stylebox(const QString& name, const QString& type) const;
    int default_font_size() const { return _default_font_size; }

    std::shared_ptr<Theme> duplicate() const { return std::make_shared<Theme>(*this); }

    // The packaged JSON form of a base theme; an empty theme for a missing or bad file.
    static std::shared_ptr<Theme> load_packaged(const QString& relative);

    // Plain Qt widgets take the theme as a style sheet and a palette; kit controls paint from
    // the items.
    QString style_sheet() const;
    QPalette palette(QPalette base) const;

private:
    static QString key(const QString& name, const QString& type) { return type + QLatin1Char('/') + name; }
    QString base_of(const QString& type) const { return _variations.value(type); }
    QHash<QString, StyleBox> _styleboxes;
    QHash<QString, QColor> _colors;
    QHash<QString, int> _constants;
    QHash<QString, int> _font_sizes;
    QHash<QString, QString> _variations;
    int _default_font_size = 16;
};

// Themes and per-control overrides held on widgets. A control takes the theme of its nearest
// ancestor that has one; its own overrides come first.
namespace Themes {

void set_theme(QWidget* widget, std::shared_ptr<const Theme> theme);
std::shared_ptr<const Theme> theme_of(const QWidget* widget);   // its own, or null
std::shared_ptr<const Theme> find_theme(const QWidget* widget);  // nearest up the parents

void set_stylebox_override(QWidget* widget, const QString& name, const StyleBox& box);
const StyleBox* stylebox_override(const QWidget* widget, const QString& name);
void set_color_override(QWidget* widget, const QString& name, const QColor& color);
std::optional<QColor> color_override(const QWidget* widget, const QString& name);
void set_font_size_override(QWidget* widget, const QString& name, int size);
std::optional<int> font_size_override(const QWidget* widget, const QString& name);

// Override first, then the nearest theme under the control's type variation, then its type.
std::optional<StyleBox> get_stylebox(const QWidget* widget, const QString& name, const QString& type);
std::optional<QColor> get_color(const QWidget* widget, const QString& name, const QString& type);
// The control's font size: its "font_size" (or named) override, the theme's item, the theme's
// default, else the size its font has.
int get_font_size(const QWidget* widget, const QString& type, const QString& name = QStringLiteral("font_size"));

}  // namespace Themes
