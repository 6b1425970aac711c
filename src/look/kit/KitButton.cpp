/*
 * A push button that paints its theme box, icon and text itself and tells layouts how much room
 * they need. Measuring and painting share the same box inset, margins and font, so a change to one
 * of these must reach both or the text no longer fits its box. Text measures are costly and kept
 * twice: in a cache shared by the buttons, and as the last height each button worked out.
 */
#include "look/kit/KitButton.h"

#include "engine/Theme.h"

#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <functional>

namespace {
const QString kType = QStringLiteral("Button");
// Hover grows a button by 3 %: its box is drawn that much inside its rectangle so it never clips.
constexpr double kGrowRoom = 0.015;

// Where the box is drawn inside a button of that size; the text is measured in the same place.
QRectF box_rect_in(const QSizeF& size) {
    // A button 200 wide loses 200 * 0.015 + 1 = 4 on each side. The box of 192 grows to about
    // 197.8 at scale 1.03 and stays inside the 200.
    return QRectF(QPointF(), size).adjusted(size.width() * kGrowRoom + 1, size.height() * kGrowRoom + 1,
                                            -size.width() * kGrowRoom - 1, -size.height() * kGrowRoom - 1);
}
}  // namespace

KitButton::KitButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover state in
    // state_name() depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
}

void KitButton::set_autowrap(bool on) {
    _wrap = on;
    QSizePolicy policy = sizePolicy();
    // Layouts call heightForWidth() only for a widget whose size policy has this flag, so wrapping
    // without it would not make the button taller.
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    updateGeometry();
}

void KitButton::set_theme_type_variation(const QString& variation) {
    setProperty("theme_type_variation", variation);
    update();
}

void KitButton::set_start_aligned(bool on, int icon_gap) {
    _start = on;
    _gap = std::max(0, icon_gap);
    updateGeometry();
    update();
}

// The order decides between states that hold together: disabled wins over pressed, and a checked
// button under the pointer stays "pressed".
QString KitButton::state_name() const {
    if (!isEnabled()) return QStringLiteral("disabled");
    if (isDown() || isChecked()) return QStringLiteral("pressed");
    if (underMouse()) return QStringLiteral("hover");
    return QStringLiteral("normal");
}

QMarginsF KitButton::margins() const {
    // The margins come from the "normal" box in every state, so the text does not shift and the
    // size does not change on hover or press.
    auto box = Themes::get_stylebox(this, QStringLiteral("normal"), kType);
    return box ? box->content_margins() : QMarginsF(8, 4, 8, 4);
}

QFont KitButton::text_font() const {
    QFont f = font();
    // Qt refuses a pixel size of zero or less, so 1 is the floor.
    f.setPixelSize(std::max(1, Themes::get_font_size(this, kType)));
    return f;
}

QColor KitButton::text_color() const {
    const QString state = state_name();
    QString name = QStringLiteral("font_color");
    if (state == QLatin1String("disabled")) name = QStringLiteral("font_disabled_color");
    else if (state == QLatin1String("pressed")) name = QStringLiteral("font_pressed_color");
    else if (state == QLatin1String("hover")) name = QStringLiteral("font_hover_color");
    else if (hasFocus()) name = QStringLiteral("font_focus_color");
    // The state's own colour comes first, then the plain font colour, then the widget's palette,
    // so a theme need not name a colour for each state.
    if (auto c = Themes::get_color(this, name, kType)) return *c;
    if (auto c = Themes::get_color(this, QStringLiteral("font_color"), kType)) return *c;
    return palette().buttonText().color();
}

namespace {
// Measures of texts by font, shared by every button: the same labels (one per card of a list)
// are asked for at a few widths, and shaping them, emoji glyphs above all, is the costly part.
QCache<QString, double>& measures() {
    // Every entry costs 1, so the cache holds up to 2048 measures and then drops those not used
    // for longest.
    static QCache<QString, double> cache(2048);
    return cache;
}

double measured(const QString& key, const std::function<double()>& measure) {
    if (const double* known = measures().object(key)) return *known;
    const double value = measure();
    // The cache owns the new double and may delete it at a later insert, so callers get the value
    // and not a pointer.
    measures().insert(key, new double(value));
    return value;
}

// The font's key names only its first family; the fallbacks (colour emoji) change widths too.
QString font_key(const QFont& font) { return font.key() + QLatin1Char('|') + font.families().join(QLatin1Char(',')); }

double text_width(const QString& text, const QFont& font) {
    // Widths and heights share one cache; the leading "w" or "h" keeps their keys apart.
    return measured(QStringLiteral("w|") + font_key(font) + QLatin1Char('|') + text,
                    [&] { return QFontMetricsF(font).horizontalAdvance(text); });
}

double wrapped_height_now(const QString& text, const QFont& font, double width, bool wrap);

// Height of text laid out in width, wrapping at word boundaries.
double wrapped_height(const QString& text, const QFont& font, double width, bool wrap) {
    // A single line's height does not depend on the width, so it is read from the font and not
    // cached.
    if (!wrap || text.isEmpty()) return QFontMetricsF(font).height();
    return measured(QStringLiteral("h|") + QString::number(width) + QLatin1Char('|') + font_key(font) + QLatin1Char('|') + text,
                    [&] { return wrapped_height_now(text, font, width, wrap); });
}

double wrapped_height_now(const QString& text, const QFont& font, double width, bool wrap) {
    QFontMetricsF fm(font);
    if (!wrap || text.isEmpty()) return fm.height();
    // A line feed breaks the painted text; for the layout it is a line separator.
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double h = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A button narrower than its margins gives a negative width; the floor of 1 still lets the
        // layout place its lines.
        line.setLineWidth(std::max(1.0, width));
        h += line.height();
    }
    layout.endLayout();
    return std::max(h, fm.height());
}
}  // namespace

QSize KitButton::sizeHint() const {
    const QMarginsF m = margins();
    QFontMetricsF fm(text_font());
    double w = text_width(text(), text_font()) + m.left() + m.right();
    if (!icon().isNull()) w += iconSize().width() + _gap;
    double h = std::max<double>(fm.height(), icon().isNull() ? 0 : iconSize().height()) + m.top() + m.bottom();
    // Adds back what box_rect_in() takes away: a content of 116 becomes 119.48, is rounded up to
    // 120 and gets 2 more. Of those 122, the box keeps about 116.3.
    QSize s(int(std::ceil(w * (1 + 2 * kGrowRoom))) + 2, int(std::ceil(h * (1 + 2 * kGrowRoom))) + 2);
    return s.expandedTo(minimumSize());
}

QSize KitButton::minimumSizeHint() const {
    // Without wrapping the button may not shrink below its full text. With it, the minimum is 24
    // pixels of text beside the margins, and the height belongs to that narrow width.
    if (!_wrap) return sizeHint();
    const QMarginsF m = margins();
    return QSize(int(m.left() + m.right()) + 24, heightForWidth(int(m.left() + m.right()) + 24)).expandedTo(minimumSize());
}

int KitButton::heightForWidth(int width) const {
    // Layouts ask again and again at the same width; shaping the text is the costly part.
    const QFont font = text_font();
    const QMarginsF m = margins();
    // Margins and font size are part of the key, so a theme change that alters them brings a new
    // measurement without any notice to the button. The icon width counts as 0 when there is no
    // icon.
    const QString key = QString::number(width) + QLatin1Char('|') + QString::number(m.left() + m.right()) +
                        QLatin1Char('|') + QString::number(m.top() + m.bottom()) + QLatin1Char('|') + QString::number(font.pixelSize()) +
                        QLatin1Char('|') + QString::number(iconSize().width() * !icon().isNull()) + QLatin1Char('|') +
                        QString::number(minimumHeight()) + QLatin1Char('|') + QString::number(_gap) + QLatin1Char('|') +
                        font.key() + QLatin1Char('|') + text();
    if (key == _hfw_key) return _hfw_value;
    // At width 200 with margins of 8 on each side and no icon, the text gets 192 - 16 = 176.
    const double inner = box_rect_in(QSizeF(width, 0)).width() - m.left() - m.right() -
                         (icon().isNull() ? 0 : iconSize().width() + _gap);
    const double h = wrapped_height(text(), font, inner, _wrap) + m.top() + m.bottom();
    _hfw_key = key;
    _hfw_value = std::max(minimumHeight(), int(std::ceil(h * (1 + 2 * kGrowRoom))) + 2);
    return _hfw_value;
}

void KitButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
    QPushButton::changeEvent(e);
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The transform must be set before the first drawing call, so that box, icon and text scale
    // together.
    Transform::apply(p, this);
    const QRectF box_rect = box_rect_in(size());
    if (auto box = Themes::get_stylebox(this, state_name(), kType)) box->paint(p, box_rect);
    if (hasFocus() && isEnabled())
        if (auto focus = Themes::get_stylebox(this, QStringLiteral("focus"), kType)) focus->paint(p, box_rect);

    const QMarginsF m = margins();
    QRectF content = box_rect.marginsRemoved(m);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (!icon().isNull()) {
        const QSize is = iconSize();
        // Icon, gap and text are centred as one group, the text counted at no more than the room
        // left. With icon 24, gap 8 and text 100 the group is 132 wide: the icon starts 66 left of
        // the centre, or from right to left 42 right of it.
        const double total = is.width() + (text().isEmpty() ? 0 : _gap + std::min<double>(content.width() - is.width() - _gap,
                                                                    QFontMetricsF(text_font()).horizontalAdvance(text())));
        double start = content.center().x() + (rtl ? total / 2 - is.width() : -total / 2);
        if (_start) start = rtl ? content.right() - is.width() : content.left();
        const QRectF icon_rect(start, content.center().y() - is.height() / 2.0, is.width(), is.height());
        icon().paint(&p, icon_rect.toRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (!text().isEmpty()) {
            if (rtl) content.setRight(icon_rect.left() - _gap);
            else content.setLeft(icon_rect.right() + _gap);
            // An icon that fills the button leaves a negative width here, which is raised to 0.
            content.setWidth(std::max(0.0, content.width()));
        }
    }
    if (text().isEmpty()) return;
    p.setFont(text_font());
    p.setPen(text_color());
    const bool at_start = _start || !icon().isNull();
    // The side is already chosen from the layout direction; AlignAbsolute keeps Qt from mirroring
    // it again in a right-to-left layout.
    QTextOption option(at_start ? Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) : Qt::AlignCenter);
    option.setTextDirection(layoutDirection());
    option.setWrapMode(_wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.drawText(content, text(), option);
}
