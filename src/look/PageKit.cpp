/*
 * Builds the pieces that pages are put together from: fonts, labels, emoji pictures, cards,
 * scrolling bodies and buttons, plus the step back to the previous page. The page and button
 * builders multiply design sizes by the caller's unit, while font, label and icon take final
 * pixels. particle_page goes furthest, stacking a page colour, particles, a scroll area and a
 * margin, and returning the column the caller fills. Palette, effects, audio and navigation are
 * looked up by name, and each result is checked, so the widgets are still built when a service is
 * absent.
 */
#include "look/PageKit.h"

#include "engine/Containers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonManager.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "look/kit/KitButton.h"
#include "look/ParticleBackground.h"
#include "look/kit/PremiumUI.h"
#include "look/MeasuredLabel.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QEvent>
#include <QLinearGradient>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace PageKit {

namespace {
// Adding the bold file to the app's Arabic family lets Qt draw real bold instead of a smeared one.
void load_bold_face() {
    static bool tried = false;
    if (tried) return;
    // Set before the attempt, so a missing file is looked for once and not at every bold font.
    tried = true;
    const QString rel = QStringLiteral("fonts/NotoSansArabic-Bold.ttf");
    if (Paths::packaged_exists(rel)) QFontDatabase::addApplicationFont(Paths::packaged(rel));
}
}  // namespace

QFont font(int px, bool bold) {
    if (bold) load_bold_face();
    QFont f = QGuiApplication::font();
    // Pictographs in colour, as on the phone, rather than the first outline font that has them.
    static const bool colour_emoji = QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji"));
    // The emoji family goes last, as a fallback for characters the earlier families lack. An empty
    // list is left alone, because the emoji font would otherwise become the main one for all text.
    if (colour_emoji && !f.families().isEmpty()) {
        QStringList families = f.families();
        if (!families.contains(QStringLiteral("Noto Color Emoji"))) families << QStringLiteral("Noto Color Emoji");
        f.setFamilies(families);
    }
    // Qt rejects a pixel size of zero or less, so a size scaled down to 0 becomes 1.
    f.setPixelSize(std::max(1, px));
    f.setBold(bold);
    return f;
}

// Encloses the run in a left-to-right isolate, so a formula such as "x - 3" keeps its order inside
// Arabic text and does not disturb the words around it.
QString ltr(const QString& run) { return QChar(0x2066) + run + QChar(0x2069); }

void set_colour(QWidget* label, const QColor& colour) {
    if (!label) return;
    QPalette p = label->palette();
    // QLabel paints its text with WindowText, while other widgets read Text; setting both lets one
    // call serve either.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    label->setPalette(p);
}

namespace {
// A plain label takes its paragraph direction from the first strong letter; Arabic text that opens
// with a Latin word ("XP …") still reads right to left with a leading right-to-left mark.
QString right_to_left(const QString& text) {
    bool arabic = false;
    for (QChar c : text) arabic = arabic || c.script() == QChar::Script_Arabic;
    if (!arabic) return text;
    // The first strong character decides. "XP" before Arabic meets X and gets the mark; "5" before
    // Arabic skips the digit, which is not strong, meets an Arabic letter and is returned
    // unchanged.
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return text;
        if (d == QChar::DirL) return QChar(0x200F) + text;
    }
    return text;
}
}  // namespace

QLabel* label(const QString& text, int px, bool bold, const QColor& colour, QWidget* parent) {
    // Wrapped labels are asked their height for the same width many times while a page settles.
    auto* l = new MeasuredLabel(right_to_left(text), parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setLayoutDirection(Qt::RightToLeft);
    // Without AlignAbsolute, Qt would mirror AlignRight in a right-to-left widget and put the text
    // on the left.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setFont(font(px, bold));
    set_colour(l, colour);
    return l;
}

QLabel* icon(const QString& text, int px, int side, double opacity, QWidget* parent) {
    static QHash<QString, QPixmap> drawn;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The key carries every argument that affects the pixels, and the screen ratio too: side 40 at
    // ratio 2 is an 80 by 80 pixmap painted in 40 by 40 coordinates, and must not be reused at
    // ratio 1.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(text).arg(px).arg(side).arg(opacity).arg(ratio);
    auto it = drawn.find(key);
    if (it == drawn.end()) {
        QPixmap picture(QSize(side, side) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setOpacity(opacity);
        p.setFont(font(px));
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, text);
        p.end();
        // Clearing bounds the memory, and labels already built keep their own shared copy of the
        // pixmap. It has to come before the insert, or the iterator used below would dangle.
        if (drawn.size() > 128) drawn.clear();
        it = drawn.insert(key, picture);
    }
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setPixmap(*it);
    // The label holds only a picture, so this gives screen readers the text.
    l->setAccessibleName(text);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(side, side);
    return l;
}

QColor blend(const QColor& base, const QColor& over, double amount) {
    // Amount 0 gives base and 1 gives over; channels 0.2 and 0.6 at 0.25 give 0.3. Alpha is not
    // mixed, so the result is opaque.
    auto mix = [amount](double a, double b) { return a * (1.0 - amount) + b * amount; };
    return QColor::fromRgbF(float(mix(base.redF(), over.redF())), float(mix(base.greenF(), over.greenF())),
                            float(mix(base.blueF(), over.blueF())));
}

// Callers add their content to the returned column, which lies in an inner widget owned by the
// panel.
Card card(const StyleBox& box, int spacing, QWidget* parent) {
    auto* panel = new PanelContainer(parent);
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), box);
    auto* inner = new QWidget(panel);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    panel->add(inner);
    panel->refresh_style();
    return {panel, column};
}

namespace {
// A fade with a chevron over the foot of a scroll area, visible while there is content further
// down. Being a child of the scroll area and not of its content, it stays put during scrolling and
// is deleted with the area. Position and visibility are both set in refresh, which the scroll
// bar's signals and the area's resize and layout events trigger.
class MoreBelow : public QWidget {
public:
    MoreBelow(QScrollArea* scroll, const QColor& background) : QWidget(scroll), _scroll(scroll), _background(background) {
        setObjectName(QStringLiteral("MoreBelowHint"));
        // Taps and drags on the strip must reach the content beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        scroll->installEventFilter(this);
        QScrollBar* bar = scroll->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this] { refresh(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { refresh(); });
        refresh();
    }
    void refresh() {
        if (!_scroll) return;
        const QRect view = _scroll->viewport()->geometry();
        // A view 300 high gets a strip of 44, one 90 high only 30. QRect::bottom() is one less
        // than top plus height, hence the + 1 below.
        const int h = std::min(44, view.height() / 3);
        setGeometry(view.left(), view.bottom() + 1 - h, view.width(), h);
        const QScrollBar* bar = _scroll->verticalScrollBar();
        // A maximum of 0 means everything fits; value equal to maximum means the end is reached.
        setVisible(bar->maximum() > 0 && bar->value() < bar->maximum());
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == _scroll && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) refresh();
        // The event is only observed; returning true would keep it from the scroll area.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient fade(0, 0, 0, height());
        QColor clear = _background;
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(0.7, _background);
        fade.setColorAt(1, _background);
        p.fillRect(rect(), fade);
        // A chevron pointing down at the middle of the foot.
        const QColor ink = _background.lightness() > 128 ? Palette::C_MUTE_L : Palette::C_MUTE;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c(width() / 2.0, height() - 14.0);
        p.drawPolyline(QVector<QPointF>{c + QPointF(-7, -4), c + QPointF(0, 3), c + QPointF(7, -4)});
    }

private:
    QPointer<QScrollArea> _scroll;
    QColor _background;
};
}  // namespace

QWidget* more_below_hint(QScrollArea* scroll, const QColor& background) {
    return scroll ? new MoreBelow(scroll, background) : nullptr;
}

ScrollBody scroll_body(QWidget* parent, int spacing) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the view's width, so wrapped labels break their lines to fit and no
    // sideways scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page behind shows through: the view, its viewport and the body paint nothing.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    body->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    scroll->setWidget(body);
    // Repeated on purpose: QScrollArea::setWidget turns the body's background filling on.
    body->setAutoFillBackground(false);
    return {scroll, body, column};
}

ScrollBody particle_page(QWidget* screen, double unit, int spacing) {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    colours.setColor(QPalette::Window, palette ? palette->background_color() : Palette::BG_LIGHT);
    screen->setPalette(colours);
    if (palette) Themes::set_theme(screen, palette->current_theme());
    // Created before the scroll area, so it lies below it in the stacking order and shows through
    // the unpainted body.
    new ParticleBackground(screen);
    // The screen must not have a layout yet, since Qt refuses a second one.
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    ScrollBody frame = scroll_body(screen, 0);
    outer->addWidget(frame.scroll);
    auto* margin = new MarginContainer(frame.body);
    frame.column->addWidget(margin);
    PremiumUI::responsive_margin(margin, unit);
    auto* content = new QWidget(margin);
    content->setLayoutDirection(Qt::RightToLeft);
    margin->add(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // The body returned is the inner content, not the scroll area's own widget, so what callers
    // add stays inside the margin.
    return {frame.scroll, content, column};
}

KitButton* back_button(QWidget* parent, double unit) {
    auto* back = new KitButton(QStringLiteral("←  رجوع"), parent);
    back->setObjectName(QStringLiteral("BackButton"));
    PremiumUI::button(back, unit, false);
    // Follows the shared styling so that this font and height have the last word; unit 1.25 gives
    // 19 and 55 pixels.
    back->setFont(font(int(std::round(15 * unit)), true));
    back->setMinimumHeight(int(std::round(44 * unit)));
    back->set_autowrap(false);  // short enough for one line; wrapping would let a header squeeze it
    QObject::connect(back, &QPushButton::clicked, back, [] { go_back(); });
    if (auto* fx = Services::get<UIFX>(QStringLiteral("UIFX"))) fx->bind_button(back);
    return back;
}

KitButton* gold_button(const QString& text, double unit, int font_px, int min_height, QWidget* parent) {
    auto* b = new KitButton(text, parent);
    b->set_theme_type_variation(QStringLiteral("GoldButton"));
    b->setFont(font(int(std::round(font_px * unit)), true));
    // The size is given both to the widget's font and to the theme override, so the two must
    // change together.
    Themes::set_font_size_override(b, QStringLiteral("font_size"), int(std::round(font_px * unit)));
    b->setMinimumHeight(int(std::round(min_height * unit)));
    b->set_autowrap(true);
    return b;
}

void play_click() {
    if (auto* audio = Services::get<GlobalAudioManager>(QStringLiteral("Audio"))) audio->play_sfx(QStringLiteral("click"));
}

// Plays the click itself, even if no navigation service is found, so callers need not call
// play_click first.
void go_back() {
    play_click();
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

}  // namespace PageKit
