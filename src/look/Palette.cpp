#include "look/Palette.h"

#include "engine/ConfigFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "engine/Tween.h"
#include "shell/BackButtonManager.h"
#include "look/kit/PremiumUI.h"

#include <QProgressBar>

Palette::Palette(Stage* stage) : QObject(stage), _stage(stage) {
    // A damaged file is kept aside; the keys it still holds are read and saved back.
    ConfigFile prefs;
    if (prefs.load_store("Palette", Paths::user_file(PREFS_FILE)) != ConfigFile::Load::Missing)
        _light = prefs.get_value(QStringLiteral("ui"), QStringLiteral("light_mode"), true).toBool();
    _base_dark = Theme::load_packaged(QStringLiteral("ui/theme/tolvessa_theme.json"));
    _base_light = Theme::load_packaged(QStringLiteral("ui/theme/tolvessa_theme_light.json"));
    apply_theme();
}

std::shared_ptr<const Theme> Palette::current_theme() const {
    return PremiumUI::make_theme(_light ? _base_light : _base_dark, _light);
}

void Palette::apply_theme() {
    if (!_stage) return;
    // The window's style sheet first: a new sheet puts back the palette the window had before it.
    const auto theme = current_theme();
    Themes::set_theme(_stage, theme);
    QPalette colours = theme->palette(_stage->palette());
    colours.setColor(QPalette::Window, background_color());
    colours.setColor(QPalette::Base, PremiumUI::surface());
    colours.setColor(QPalette::Button, PremiumUI::surface());
    _stage->setPalette(colours);
    _stage->setAutoFillBackground(true);
    if (QWidget* screen = _stage->current_screen()) Themes::set_theme(screen, theme);
}

void Palette::save() {
    ConfigFile prefs;
    const QString path = Paths::user_file(PREFS_FILE);
    prefs.load_store("Palette", path);  // other keys are kept; a file gone bad since start is kept aside
    prefs.set_value(QStringLiteral("ui"), QStringLiteral("light_mode"), _light);
    prefs.save(path);  // a failed save still switches the mode for this run
}

void Palette::set_light(bool light) {
    if (light == _light) return;
    _light = light;
    save();
    apply_theme();
    emit theme_changed(_light);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->reload_scene();
}

StyleBox Palette::card_style(bool highlight) const {
    StyleBox box;
    box.set_corner_radius_all(RADIUS);
    box.set_content_margin_all(S3);
    box.set_border_width_all(1);
    if (highlight) {
        box.bg_color = C_SURFACE_HI;
        box.border_color = C_ACCENT;
        box.border_color.setAlphaF(0.55f);
    } else {
        box.bg_color = surface();
        box.border_color = _light ? QColor::fromRgbF(0.16f, 0.16f, 0.16f, 0.12f) : QColor::fromRgbF(1, 1, 1, 0.07f);
    }
    return box;
}

void Palette::apply_cta(QAbstractButton* b) const { PremiumUI::button(b, 1.0, true); }

void Palette::apply_ghost(QAbstractButton* b, std::optional<QColor> tint) const {
    PremiumUI::button(b, 1.0, false);
    if (!b || !tint) return;
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(b, QString::fromLatin1(name), *tint);
}

void Palette::style_progress(QProgressBar* bar, bool done) const {
    if (!bar) return;
    bar->setTextVisible(false);
    bar->setMinimumHeight(8);
    // Without its percentage text a bar needs no more than its minimum height: keep layouts from
    // giving it the taller height Qt's style asks for text.
    bar->setMaximumHeight(bar->minimumHeight());
    StyleBox track;
    track.set_corner_radius_all(999);
    track.bg_color = _light ? QColor::fromRgbF(0, 0, 0, 0.07f) : QColor::fromRgbF(1, 1, 1, 0.08f);
    StyleBox fill = track;
    fill.bg_color = done ? C_SUCCESS : C_PRIMARY;
    Themes::set_stylebox_override(bar, QStringLiteral("background"), track);
    Themes::set_stylebox_override(bar, QStringLiteral("fill"), fill);
    // A pill whatever the bar's height: Qt style sheets do not cap radii themselves.
    auto pill = [bar](StyleBox box) {
        box.set_corner_radius_all(std::max(1, std::min(bar->minimumHeight(), 8) / 2));
        return box.css();
    };
    bar->setStyleSheet(QStringLiteral("QProgressBar{%1}QProgressBar::chunk{%2}").arg(pill(track), pill(fill)));
}

void Palette::animate_progress(QProgressBar* bar, double to_value, double dur) const {
    if (!bar) return;
    QPointer<QProgressBar> guard(bar);
    Tween* tween = Tween::create(bar);
    tween->method(bar, [guard](double v) { if (guard) guard->setValue(int(std::round(v))); }, bar->value(), to_value, dur)
        .set_ease(QEasingCurve::OutCubic);
}
