/*
 * Builds the app's look from light and dark colour pairs and a few fixed accents. The mode is read
 * while a style is being built, so finished boxes, overrides and themes keep the colours of that
 * moment. pane gives the base box, button_style derives the button states from it, and button and
 * make_theme apply those to one widget or to a whole theme. Built themes are shared through one
 * cache with a slot per mode, while page margins are kept current by an event filter that lives as
 * long as its container.
 */
#include "look/kit/PremiumUI.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "shell/SafeArea.h"
#include "engine/Theme.h"
#include "look/kit/KitButton.h"
#include "look/kit/LineIcon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QMap>
#include <QPointer>

namespace {
QColor by_mode(const char* light, const char* dark) { return QColor(PremiumUI::light() ? light : dark); }
// Rounds down, so scaled sizes land on whole pixels: 16 * 1.1 = 17.6 gives 17.
int whole(double v) { return int(std::floor(v)); }

QMap<bool, std::shared_ptr<const Theme>>& theme_cache() {
    static QMap<bool, std::shared_ptr<const Theme>> cache;
    return cache;
}

// Without a SafeArea service the inset is 0, so margins fall back to their plain scaled values.
double safe_inset(bool top) {
    auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"));
    if (!area) return 0.0;
    return top ? area->top_inset() : area->bottom_inset();
}

// Runs the margin update on every resize of its container.
class MarginFollower : public QObject {
public:
    // The margin is the QObject parent, so it deletes the follower along with itself and nobody
    // else has to own it.
    MarginFollower(MarginContainer* m, double unit, double max_width)
        : QObject(m), _margin(m), _unit(unit), _max_width(max_width) {
        m->installEventFilter(this);
    }
    void update_now() {
        if (!_margin) return;
        const double w = _margin->width();
        // Caps the content at max_width units and centres it, but never goes below 16 units a
        // side. With unit 1 and a cap of 720, a width of 1000 gives (1000 - 720) / 2 = 140, and a
        // width of 400 gives 16.
        const int side = whole(std::max(16.0 * _unit, (w - _max_width * _unit) / 2.0));
        // The inset is added after scaling, as it isn't multiplied by the unit.
        const int top = whole(20.0 * _unit + safe_inset(true));
        const int bottom = whole(24.0 * _unit + safe_inset(false));
        _margin->set_margins(side, top, side, bottom);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The type first: while the container is being destroyed it is no MarginContainer any more.
        if (e->type() == QEvent::Resize && watched == _margin) update_now();
        // Returning false lets the container still handle its own resize.
        return false;
    }

private:
    QPointer<MarginContainer> _margin;
    double _unit;
    double _max_width;
};
}  // namespace

bool PremiumUI::light() {
    QObject* palette = Services::find(QStringLiteral("Palette"));
    if (!palette) return true;
    const QVariant v = palette->property("is_light");
    // A palette without an is_light property counts as light, like no palette at all.
    return v.isValid() ? v.toBool() : true;
}

QColor PremiumUI::ink() { return by_mode("#172044", "#F4F6FF"); }
QColor PremiumUI::muted() { return by_mode("#596780", "#BBC5E0"); }
QColor PremiumUI::border() { return by_mode("#DDE4F2", "#394466"); }
QColor PremiumUI::surface() { return by_mode("#FFFFFF", "#171E39"); }
QColor PremiumUI::disabled_text() { return by_mode("#667792", "#A4B3CC"); }

StyleBox PremiumUI::pane(double unit, bool highlight) {
    StyleBox box;
    QColor bg = surface();
    bg.setAlphaF(0.97);
    box.bg_color = highlight ? by_mode("#F0F1FF", "#232B4E") : bg;
    box.border_color = border();
    // The floor of 1 keeps the border visible at small scales: unit 0.5 would otherwise round down
    // to 0.
    box.set_border_width_all(std::max(1, whole(unit)));
    box.set_corner_radius_all(whole(16.0 * unit));
    box.set_content_margin_all(18.0 * unit);
    box.shadow_color = QColor::fromRgbF(0.06f, 0.16f, 0.33f, light() ? 0.055f : 0.15f);
    box.shadow_size = whole(5.0 * unit);
    box.shadow_offset = QPointF(0, 3.0 * unit);
    return box;
}

// Starts from pane and overrides what differs, so a change to pane's border width reaches the
// buttons too. A state not named below, "normal" included, keeps the normal look.
StyleBox PremiumUI::button_style(bool primary, double unit, const QString& state) {
    StyleBox box = pane(unit);
    box.set_corner_radius_all(whole(12.0 * unit));
    box.content_margin[StyleBox::Left] = box.content_margin[StyleBox::Right] = 16.0 * unit;
    box.content_margin[StyleBox::Top] = box.content_margin[StyleBox::Bottom] = 10.0 * unit;
    // Drops the shadow that came with pane.
    box.shadow_size = 0;
    box.shadow_color = QColor(0, 0, 0, 0);
    box.shadow_offset = QPointF();
    // Normal first: hover and pressed keep its border.
    if (primary) {
        box.bg_color = box.border_color = QColor("#3948B5");
    } else {
        box.bg_color = surface();
        box.border_color = border();
    }
    if (state == QLatin1String("hover")) {
        box.bg_color = primary ? QColor("#4A59C6") : by_mode("#F2F2FE", "#252F51");
    } else if (state == QLatin1String("pressed")) {
        box.bg_color = primary ? QColor("#2C388E") : by_mode("#E5E7FC", "#313B60");
    } else if (state == QLatin1String("disabled")) {
        // The same box for primary and plain buttons, which is why disabled text has one colour
        // for both.
        box.bg_color = box.border_color = by_mode("#E8EEF7", "#23344D");
    } else if (state == QLatin1String("focus")) {
        // Only a border remains, so the box can be painted over another state's box without hiding
        // it. The ring is at least 2 wide: unit 1 gives 2, unit 1.6 gives 3.
        box.bg_color = QColor(0, 0, 0, 0);
        box.draw_center = false;
        box.border_color = QColor("#6D78EC");
        box.set_border_width_all(std::max(2, whole(2.0 * unit)));
    }
    return box;
}

// The colours are worked out at this call, so after a mode change the button has to be styled
// again to pick up the new ones.
void PremiumUI::button(QAbstractButton* b, double unit, bool primary) {
    if (!b) return;
    for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"})
        Themes::set_stylebox_override(b, QString::fromLatin1(state), button_style(primary, unit, QString::fromLatin1(state)));
    const QColor font = primary ? QColor(Qt::white) : ink();
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(b, QString::fromLatin1(name), font);
    Themes::set_color_override(b, QStringLiteral("font_disabled_color"), disabled_text());
    // Any other kind of button gets just the boxes and colours; height, font size and wrapping are
    // left as they are.
    if (auto* text_button = qobject_cast<KitButton*>(b)) {
        text_button->setMinimumHeight(int(std::round(52.0 * unit)));
        Themes::set_font_size_override(text_button, QStringLiteral("font_size"), whole(16.0 * unit));
        text_button->set_autowrap(true);
    }
}

// The light flag only picks the cache slot; the colours come from the palette, so the palette must
// already be in that mode when a slot is first filled. Once filled, the slot is returned as it is
// and a different base has no effect until forget_themes.
std::shared_ptr<const Theme> PremiumUI::make_theme(const std::shared_ptr<const Theme>& base, bool light) {
    auto& cache = theme_cache();
    if (auto it = cache.find(light); it != cache.end()) return *it;
    // Works on a duplicate because the base is shared and const; a null base starts from an empty
    // theme.
    auto theme = base ? base->duplicate() : std::make_shared<Theme>();
    const QStringList states{"normal", "hover", "pressed", "disabled", "focus"};
    const QStringList fonts{"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"};
    // Disabled buttons of every look share one pale box, so they share its text colour too: the
    // primary looks' white would vanish on it.
    const QColor disabled_font = disabled_text();
    // Theme styles are made at unit 1; scaled sizes come from the overrides that button sets on a
    // widget.
    for (const QString type : {"Button", "OptionButton", "MenuButton"}) {
        for (const QString& s : states) theme->set_stylebox(s, type, button_style(false, 1, s));
        for (const QString& f : fonts) theme->set_color(f, type, ink());
        theme->set_color(QStringLiteral("font_disabled_color"), type, disabled_font);
    }
    for (const QString variation : {"GoldButton", "PrimaryButton"}) {
        // Links the variation to Button, then gives it its own boxes and colours under the
        // variation's name.
        theme->set_type_variation(variation, QStringLiteral("Button"));
        for (const QString& s : states) theme->set_stylebox(s, variation, button_style(true, 1, s));
        for (const QString& f : fonts) theme->set_color(f, variation, Qt::white);
        theme->set_color(QStringLiteral("font_disabled_color"), variation, disabled_font);
    }
    for (const QString type : {"LineEdit", "TextEdit"}) {
        theme->set_stylebox(QStringLiteral("focus"), type, button_style(false, 1, QStringLiteral("focus")));
        // Normal and read-only fields share one box, so read-only isn't told apart by its frame.
        theme->set_stylebox(QStringLiteral("normal"), type, button_style(false, 1));
        theme->set_stylebox(QStringLiteral("read_only"), type, button_style(false, 1));
        theme->set_color(QStringLiteral("font_color"), type, ink());
        theme->set_color(QStringLiteral("font_placeholder_color"), type, muted());
        theme->set_color(QStringLiteral("caret_color"), type, QColor("#5967D9"));
    }
    for (const QString type : {"PanelContainer", "PopupPanel", "AcceptDialog"})
        theme->set_stylebox(QStringLiteral("panel"), type, pane());
    theme->set_color(QStringLiteral("font_color"), QStringLiteral("Label"), ink());
    theme->set_color(QStringLiteral("default_color"), QStringLiteral("RichTextLabel"), ink());
    theme->set_stylebox(QStringLiteral("panel"), QStringLiteral("PopupMenu"), pane());
    theme->set_color(QStringLiteral("font_color"), QStringLiteral("PopupMenu"), ink());
    theme->set_color(QStringLiteral("font_hover_color"), QStringLiteral("PopupMenu"), ink());
    theme->set_stylebox(QStringLiteral("hover"), QStringLiteral("PopupMenu"), button_style(false, 1, QStringLiteral("hover")));
    StyleBox track;
    track.set_corner_radius_all(8);
    track.bg_color = by_mode("#DCE7F7", "#293D5A");
    // Copied from the track to keep the same corner radius; only the colour changes.
    StyleBox fill = track;
    fill.bg_color = QColor("#5967D9");
    theme->set_stylebox(QStringLiteral("background"), QStringLiteral("ProgressBar"), track);
    theme->set_stylebox(QStringLiteral("fill"), QStringLiteral("ProgressBar"), fill);
    StyleBox grabber;
    grabber.set_corner_radius_all(3);
    grabber.set_content_margin_all(2);
    grabber.bg_color = by_mode("#B5C5DD", "#3D5574");
    for (const QString bar : {"VScrollBar", "HScrollBar"}) {
        // All three parts get the same box, so the grabber looks the same at rest, hovered and
        // pressed.
        for (const QString part : {"grabber", "grabber_highlight", "grabber_pressed"}) theme->set_stylebox(part, bar, grabber);
        theme->set_stylebox(QStringLiteral("scroll"), bar, StyleBox::empty());
    }
    std::shared_ptr<const Theme> built = theme;
    // Every later call for this mode gets this same object, handed out as const because it is
    // shared.
    cache.insert(light, built);
    return built;
}

void PremiumUI::responsive_margin(MarginContainer* margin, double unit, double max_width) {
    if (!margin) return;
    auto* follower = new MarginFollower(margin, unit, max_width);
    // Applied at once for the current width, then again in the deferred call, which reads the
    // width and insets afresh. The guard makes that second run do nothing if the follower has gone
    // with its margin by then.
    follower->update_now();
    QPointer<MarginFollower> guard(follower);
    FrameClock::instance().call_deferred(margin, [guard] {
        if (guard) guard->update_now();
    });
}

QString PremiumUI::clean_title(const QString& text) {
    static const QList<char32_t> dropped{0xFE0F, U'↺', U'↻', U'→', U'↗', U'∫', U'○', U'◎', U'•'};
    QString out;
    // Goes by whole code points: those from 0x1F000 up take two UTF-16 units in a QString, and a
    // walk over QChars would see only halves.
    for (char32_t c : text.toUcs4()) {
        if (c >= 0x1F000 || (c >= 0x2600 && c <= 0x27BF) || dropped.contains(c)) continue;
        out += QString::fromUcs4(&c, 1);
    }
    // Trims the space a dropped leading symbol leaves, so "↻ Unit 1" becomes "Unit 1". A symbol
    // dropped between words leaves both of its spaces.
    return out.trimmed();
}

// Matches keywords anywhere in the text, even inside a longer word, and the first rule that fits
// wins. The order of the rules therefore matters: a title with both "مراجعة" and "امتحان" gets
// "review", not "clock". Text that fits no rule, empty text included, gets "book".
QString PremiumUI::icon_for(const QString& text) {
    struct Rule {
        QStringList keywords;
        const char* icon;
    };
    static const Rule rules[] = {
        {{"مراجعة", "راجع"}, "review"},
        {{"هندسة", "بيان", "حاسبة"}, "chart"},
        {{"وقت", "امتحان"}, "clock"},
        {{"خطة", "رحلة", "تركيز"}, "target"},
        {{"موسيقى", "المؤثرات"}, "sound"},
        {{"المظهر"}, "moon"},
        {{"حساب", "أولياء", "الخروج"}, "user"},
        {{"وسم", "متصدّرين", "إنجاز"}, "award"},
        {{"شروح", "اشتق", "المشتقة", "دائرة"}, "play"},
    };
    for (const Rule& rule : rules)
        for (const QString& word : rule.keywords)
            if (text.contains(word)) return QString::fromLatin1(rule.icon);
    return QStringLiteral("book");
}

// "clock" becomes ui/premium/clock.svg; whether such a file exists isn't checked here.
QString PremiumUI::icon_path(const QString& icon) { return Paths::packaged(QStringLiteral("ui/premium/%1.svg").arg(icon)); }

// The stroke colour is the same in both modes, so the icon needn't be made again when the mode
// changes.
QIcon PremiumUI::chevron_down() {
    // The path, stroke and view box of chevron_down.svg (a test holds the two pictures equal).
    return LineIcon::polyline({{6, 9}, {12, 15}, {18, 9}}, 24, QColor("#7A86A8"), 2.4);
}

// Drops only the cache's own references; a theme still held elsewhere lives on, and the next
// make_theme builds a new one.
void PremiumUI::forget_themes() { theme_cache().clear(); }
