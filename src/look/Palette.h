/*
 * Keeps one flag, _light, and answers colour questions from it: the getters go through pick(), so
 * a screen that asks while it builds gets the current mode's value and keeps it until it asks
 * again. Changing the flag goes through set_light(), which saves it, restyles the stage, emits
 * theme_changed and then asks for the scene to be reloaded. The style helpers dress widgets handed
 * to them and change nothing in the palette.
 */
#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QObject>
#include <memory>
#include <optional>

class QAbstractButton;
class QProgressBar;
class Stage;
class Theme;

// The colour mode (light or dark), kept in ui_prefs.cfg, and the colours, theme and shared styles
// that screens take when they build. A switch rebuilds the current screen.
class Palette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool is_light READ is_light)
public:
    static inline const QColor C_BG{0x0B, 0x16, 0x29};
    static inline const QColor C_SURFACE{0x18, 0x22, 0x37};
    static inline const QColor C_SURFACE_HI{0x1E, 0x2B, 0x45};
    static inline const QColor C_PRIMARY{0x2F, 0x6F, 0xED};
    static inline const QColor C_SUCCESS{0x28, 0xA9, 0x78};
    static inline const QColor C_ERROR{0xE9, 0x4B, 0x5F};
    static inline const QColor C_ACCENT{0xF2, 0xB7, 0x46};
    static inline const QColor C_TEXT{0xF7, 0xF9, 0xFF};
    static inline const QColor C_MUTE{0xAE, 0xB8, 0xCF};
    static inline const QColor C_TEXT_L{0x18, 0x23, 0x3F};
    static inline const QColor C_MUTE_L{0x68, 0x74, 0x8B};
    static inline const QColor C_SURFACE_L{0xFF, 0xFF, 0xFF};
    static inline const QColor BG_LIGHT{0xF3, 0xF7, 0xFE};
    // Copied from C_BG, which has to stay declared above it so that it is initialised first.
    static inline const QColor BG_DARK = C_BG;
    static constexpr int S2 = 12, S3 = 16, S4 = 16, S5 = 20, RADIUS = 14;
    static inline const QString PREFS_FILE = QStringLiteral("ui_prefs.cfg");

    explicit Palette(Stage* stage);

    bool is_light() const { return _light; }
    // The dark value comes first; swapped arguments still compile and give each mode the other's
    // colour.
    QColor pick(const QColor& dark, const QColor& light) const { return _light ? light : dark; }
    QColor background_color() const { return pick(BG_DARK, BG_LIGHT); }
    QColor surface() const { return pick(C_SURFACE, C_SURFACE_L); }
    // Invokable: the math label reads it by name, at every drawing.
    Q_INVOKABLE QColor text_primary() const { return pick(C_TEXT, C_TEXT_L); }
    QColor text_mute() const { return pick(C_MUTE, C_MUTE_L); }
    std::shared_ptr<const Theme> current_theme() const;

    // Setting the mode already in force returns at once, without a save, a signal or a reload.
    Q_INVOKABLE void set_light(bool light);
    Q_INVOKABLE void toggle() { set_light(!_light); }

    StyleBox card_style(bool highlight = false) const;
    void apply_cta(QAbstractButton* b) const;
    void apply_ghost(QAbstractButton* b, std::optional<QColor> tint = std::nullopt) const;
    void style_progress(QProgressBar* bar, bool done = false) const;
    void animate_progress(QProgressBar* bar, double to_value, double dur = 0.3) const;

signals:
    void theme_changed(bool is_light);

private:
    void apply_theme();
    void save();
    Stage* _stage;
    bool _light = true;
    // Both bases are loaded once in the constructor; current_theme() builds from one of them at
    // each call, so a switch reads no theme file.
    std::shared_ptr<const Theme> _base_dark;
    std::shared_ptr<const Theme> _base_light;
};
