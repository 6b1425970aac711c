/*
 * Builds the reminder settings page and keeps it in step with the ReminderScheduler service.
 * Control runs one way: the switch, pickers and buttons call the service, whose settings_changed
 * signal leads back to _refresh(), which rewrites the status line and enables the test button. A
 * repeating timer calls _refresh() as well, to notice permission changes made outside the page.
 * ready() must build the widgets before the first refresh, and sizes and colours are fixed at that
 * moment. The file also holds its own Lanczos image scaler, used to draw the switch icons sharply.
 */
#include "learner/reminders/RemindersScreen.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/BackButtonManager.h"
#include "look/Palette.h"
#include "learner/reminders/ReminderScheduler.h"
#include "shell/SafeArea.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/SvgPicture.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

struct RemindersScreen::Colours {
    QColor text, muted, card, card_high, border, button_text, background;
    // Returns a copy of the colours for the current theme, with the light set as the fallback when
    // there is no Palette service. build() takes it once, so widgets already built keep the
    // colours they were given.
    static Colours current() {
        const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
        if (!palette || palette->is_light())
            return {QColor("#172044"), QColor("#5A6781"), QColor("#FFFFFF"), QColor("#EEF1FF"),
                    QColor("#DDE4F2"), QColor("#172044"), QColor("#F3F7FE")};
        return {QColor("#F4F6FF"), QColor("#BBC5E0"), QColor("#171E39"), QColor("#232B4E"),
                QColor("#394466"), QColor("#F4F6FF"), QColor("#0B1629")};
    }
};

namespace {
// The reminder's switch: its text on the right, the state's icon at the far end.
class ReminderSwitch : public QAbstractButton {
public:
    ReminderSwitch(const QString& text, double unit, QColor colour, QWidget* parent)
        : QAbstractButton(parent), _unit(unit), _colour(std::move(colour)) {
        setText(text);
        setCheckable(true);
        setFont(PageKit::font(int(std::round(16 * unit))));
        setMinimumHeight(int(std::round(48 * unit)));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const int icon = int(std::round(24 * unit));
        // Icons are rendered in device pixels and then tagged with the ratio, so they are drawn at
        // logical size without blur. With unit 1 and ratio 2, a 48-pixel image covers 24 logical
        // pixels.
        const double ratio = std::max(1.0, devicePixelRatioF());
        for (bool on : {true, false}) {
            QImage image = RemindersScreen::switch_icon(on ? QStringLiteral("checked") : QStringLiteral("unchecked"),
                                                        int(std::round(icon * ratio)));
            image.setDevicePixelRatio(ratio);
            (on ? _on : _off) = image;
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // Needed for the layout to ask heightForWidth(), so the row can grow when its text wraps
        // on a narrow screen.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override {
        return {int(QFontMetrics(font()).horizontalAdvance(text()) + icon_room()), minimumHeight()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // The 10000 is just a height too large to limit the wrapped text; only the width matters
        // for the measurement. It is kept at 1 or more, for widths smaller than the icon's room.
        const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, std::max(1, int(w - icon_room())), 10000),
                                                          Qt::TextWordWrap, text());
        return std::max(minimumHeight(), r.height() + int(12 * _unit));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QImage& icon = isChecked() ? _on : _off;
        const QSizeF is = icon.deviceIndependentSize();
        // Right to left: the text starts on the right, the icon ends the row on the left.
        const QRectF icon_rect(4 * _unit, (height() - is.height()) / 2.0, is.width(), is.height());
        p.drawImage(icon_rect, icon);
        // The text begins at 4 + 24 + 12 = 40 units, the same room icon_room() subtracts when
        // measuring. Change one and the other must follow, or the text will wrap differently from
        // the height reserved for it.
        QRectF text_rect(icon_rect.right() + 12 * _unit, 0, width() - icon_rect.right() - 12 * _unit, height());
        p.setPen(_colour);
        p.setFont(font());
        // AlignAbsolute keeps AlignRight meaning the physical right; in right-to-left text Qt
        // would otherwise mirror it to the left.
        QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        p.drawText(text_rect, text(), option);
        if (hasFocus()) {
            QColor ring("#6D78EC");
            p.setPen(QPen(ring, std::max(1.0, 2 * _unit)));
            p.setBrush(Qt::NoBrush);
            // The outline is centred on its rectangle, so it is inset to stay inside the widget:
            // at unit 1, a 2-pixel pen on an edge 1 pixel in covers pixels 0 to 2.
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8 * _unit, 8 * _unit);
        }
    }

private:
    double icon_room() const { return (4 + 24 + 12) * _unit; }
    double _unit;
    QColor _colour;
    QImage _on, _off;
};

// Lanczos kernel with three lobes, a sinc windowed by a wider sinc. Zero is handled apart because
// the formula would divide 0 by 0 there. Some weights are negative: at 1.5 the result is about
// -0.135, which sharpens edges but can push a sum beyond the range of a pixel.
double lanczos(double x) {
    constexpr double a = 3.0;
    if (x == 0.0) return 1.0;
    if (std::abs(x) >= a) return 0.0;
    const double px = M_PI * x;
    return a * std::sin(px) * std::sin(px / a) / (px * px);
}

// One pass along rows (horizontal) or columns; weights widen when shrinking so no detail aliases.
QImage resample_pass(const QImage& src, int new_len, bool horizontal) {
    const int old_len = horizontal ? src.width() : src.height();
    const int other = horizontal ? src.height() : src.width();
    QImage out(horizontal ? QSize(new_len, other) : QSize(other, new_len), QImage::Format_ARGB32_Premultiplied);
    const double scale = double(old_len) / new_len;
    const double support = 3.0 * std::max(1.0, scale);
    const double stretch = std::max(1.0, scale);
    for (int i = 0; i < new_len; ++i) {
        // The half-pixel offsets, here and in the weights, compare pixel centres; without them the
        // image would shift slightly as it is scaled.
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, int(std::floor(centre - support)));
        const int last = std::min(old_len - 1, int(std::ceil(centre + support)));
        // Weights depend only on the position along the scaled axis, so they are worked out once
        // per output row or column and reused for all the pixels across it.
        std::vector<double> weights;
        double total = 0;
        for (int j = first; j <= last; ++j) {
            weights.push_back(lanczos((j + 0.5 - centre) / stretch));
            total += weights.back();
        }
        for (int k = 0; k < other; ++k) {
            double acc[4] = {0, 0, 0, 0};
            for (int j = first; j <= last; ++j) {
                const QRgb px = horizontal ? src.pixel(j, k) : src.pixel(k, j);
                // Dividing by the total makes the weights add up to 1, also at the borders where
                // part of the window is cut off. Otherwise flat areas would change in brightness
                // near the edges.
                const double w = weights[j - first] / total;
                acc[0] += qAlpha(px) * w;
                acc[1] += qRed(px) * w;
                acc[2] += qGreen(px) * w;
                acc[3] += qBlue(px) * w;
            }
            auto clamp = [](double v, int hi) { return std::clamp(int(std::lround(v)), 0, hi); };
            // Alpha is settled first because it is the ceiling for the colours: with an alpha of
            // 100, a red sum of 103 is stored as 100.
            const int alpha = clamp(acc[0], 255);
            // Premultiplied: no colour may exceed its alpha.
            const QRgb value = qRgba(clamp(acc[1], alpha), clamp(acc[2], alpha), clamp(acc[3], alpha), alpha);
            if (horizontal) out.setPixel(i, k, value);
            else out.setPixel(k, i, value);
        }
    }
    return out;
}
}  // namespace

RemindersScreen::RemindersScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("RemindersScreen")); }

// Gives the factor by which all design sizes are multiplied, never below 1. A visible width of 780
// with a 780-pixel window gives 780 / 390 = 2; a width of 360 with a 1080-pixel window gives 360 /
// 390, raised to 1.
double RemindersScreen::unit_for(double visible_width, double window_width_px) {
    return std::max(1.0, visible_width / std::clamp(window_width_px, 280.0, 390.0));
}

QImage RemindersScreen::lanczos_scaled(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty()) return {};
    // Averaging premultiplied colours keeps the hidden colour of fully transparent pixels from
    // bleeding into the icon's edges.
    const QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The filter is separable, so two one-dimensional passes replace a costlier two-dimensional
    // one. The image between them already has the new width but still the old height.
    return resample_pass(resample_pass(premultiplied, size.width(), true), size.height(), false);
}

// Renders the SVG at twice the wanted size and shrinks it, so 24 pixels come from a 48-pixel
// render. A size of zero or less, or a null render, gives a null image.
QImage RemindersScreen::switch_icon(const QString& state, int size) {
    if (size <= 0) return {};
    const QImage big = SvgPicture::render(Paths::packaged(ICON_PATH + state + QStringLiteral(".svg")), size * 2);
    return lanczos_scaled(big, QSize(size, size));
}

// May return null, so callers check it. Callbacks call this again at each use instead of holding
// on to a pointer taken while building.
ReminderScheduler* RemindersScreen::reminders() const {
    return Services::get<ReminderScheduler>(QStringLiteral("Reminders"));
}

void RemindersScreen::ready() {
    build();
    _refresh();
    // Polling is needed because the user can change the permission in the phone's settings, and
    // the scheduler has no signal for that.
    FrameTimer::repeat(this, 1.0, [this] { _refresh(); });
    // Connected after the first refresh, so a reschedule() made by that refresh does not call back
    // into this page.
    if (auto* r = reminders()) connect(r, &ReminderScheduler::settings_changed, this, &RemindersScreen::_refresh);
}

void RemindersScreen::build() {
    const double ratio = std::max(1.0, devicePixelRatioF());
    // The second argument is the width in device pixels, the first in logical ones. The unit is
    // computed here alone, before any widget is made, because every size below depends on it.
    _unit = unit_for(width(), width() * ratio);
    const Colours c = Colours::current();
    auto u = [this](double v) { return int(std::round(v * _unit)); };

    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, c.background);
    setPalette(page);

    double top = 0, bottom = 0;
    if (auto* area = Services::get<SafeArea>(QStringLiteral("SafeArea"))) {
        top = area->top_inset();
        bottom = area->bottom_inset();
    }
    auto* outer = new QVBoxLayout(this);
    // The safe-area insets are added after scaling, as they are real distances on the screen and
    // not design sizes.
    outer->setContentsMargins(u(16), u(16) + int(std::round(top)), u(16), u(16) + int(std::round(bottom)));
    outer->setSpacing(u(12));

    auto* header = new QHBoxLayout;
    header->setSpacing(u(12));
    auto* back = new KitButton(QStringLiteral("رجوع"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    style_button(back, c, false);
    back->setMinimumWidth(u(76));
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(back, &QPushButton::clicked, this, [] {
        if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
    });
    header->addWidget(back);
    header->addWidget(PageKit::label(QStringLiteral("تذكير الدراسة"), u(22), true, c.text, this), 1);
    outer->addLayout(header);

    auto scroll = PageKit::scroll_body(this, u(16));
    scroll.column->setContentsMargins(0, 0, u(8), u(8));
    scroll.column->addWidget(build_intro_card(c));
    scroll.column->addWidget(build_settings_card(c));
    scroll.column->addWidget(build_privacy_card(c));
    // Takes up the spare height, so the cards stay together at the top on a tall screen.
    scroll.column->addStretch(1);
    // The stretch gives the scroll area all the height left by the header, which stays in place
    // while the cards move.
    outer->addWidget(scroll.scroll, 1);
}

namespace {
// The radius and margins grow with the unit, while the border stays 1 pixel wide at every scale.
StyleBox card_box(const QColor& fill, const QColor& border, double unit) {
    StyleBox box;
    box.bg_color = fill;
    box.border_color = border;
    box.set_border_width_all(1);
    box.set_corner_radius_all(int(std::round(10 * unit)));
    box.set_content_margin_all(std::round(16 * unit));
    return box;
}
}  // namespace

QWidget* RemindersScreen::build_intro_card(const Colours& c) {
    auto card = PageKit::card(card_box(c.card_high, c.border, _unit), int(std::round(12 * _unit)), this);
    card.column->addWidget(PageKit::label(QStringLiteral("بضع دقائق لفهم فكرة جديدة"), int(std::round(19 * _unit)), true, c.text));
    card.column->addWidget(PageKit::label(
        QStringLiteral("4 أسئلة قصيرة ومتدرجة، مع تلميح وتصحيح. اختر الوقت المناسب لك؛ يصلك تذكير واحد يومياً، وليس "
                       "رسائل متكررة. بعد إجابة خاطئة، نستخدم تذكير الغد لتشجيعك على المحاولة من جديد، دون إشعار لكل خطأ."),
        int(std::round(16 * _unit)), false, c.text));
    return card.panel;
}

QWidget* RemindersScreen::build_settings_card(const Colours& c) {
    auto u = [this](double v) { return int(std::round(v * _unit)); };
    ReminderScheduler* r = reminders();
    auto card = PageKit::card(card_box(c.card, c.border, _unit), u(12), this);
    card.column->addWidget(PageKit::label(QStringLiteral("وقتك، اختيارك"), u(19), true, c.text));

    _switch = new ReminderSwitch(QStringLiteral("تفعيل التذكير اليومي"), _unit, c.text, card.panel);
    _switch->setObjectName(QStringLiteral("ReminderSwitch"));
    // Set before the signal is connected: otherwise opening the page with the reminder on would
    // count as a user's toggle, saving the file and possibly asking for permission.
    _switch->setChecked(r && r->enabled());
    connect(_switch, &QAbstractButton::toggled, this, [this](bool on) {
        if (auto* service = reminders()) service->set_enabled(on);
    });
    card.column->addWidget(_switch);

    card.column->addWidget(PageKit::label(QStringLiteral("وقت التذكير — توقيت هاتفك"), u(16), true, c.text));
    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(u(12));
    // Each arg() call fills the lowest placeholders left, so the order of the arguments matters:
    // colours for %1 to %3, then radius, padding, arrow width and finally the selection colour as
    // %7.
    const QString css = QStringLiteral(
        "QComboBox{background:%1;color:%2;border:1px solid %3;border-radius:%4px;padding:0 %5px;}"
        "QComboBox::drop-down{border:none;width:%6px;}"
        "QComboBox QAbstractItemView{background:%1;color:%2;selection-background-color:%7;selection-color:%2;}")
                            .arg(c.card.name(), c.button_text.name(), c.border.name())
                            .arg(u(10)).arg(u(12)).arg(u(24)).arg(c.card_high.name());
    // Item i shows i in two digits and carries i as its data, so the index and the value are the
    // same: hour 7 is index 7, shown as 07. That is why current can be passed straight to
    // setCurrentIndex().
    auto make_picker = [&](const char* name, int count, const QString& unit_word, int current) {
        auto* picker = new RTLOptionButton(card.panel);
        picker->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < count; ++i)
            picker->addItem(QStringLiteral("%1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(unit_word), i);
        picker->setCurrentIndex(current);
        picker->setMinimumHeight(u(48));
        picker->setFont(PageKit::font(u(17), true));
        picker->view()->setFont(PageKit::font(u(17), true));
        picker->setStyleSheet(css);
        picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Connected last, since adding items and setting the index also change the current index
        // and would otherwise report a time the user did not choose.
        connect(picker, &QComboBox::currentIndexChanged, this, &RemindersScreen::on_time_selected);
        pickers->addWidget(picker, 1);
        return picker;
    };
    // Without the service the pickers show 18:00, the same defaults the scheduler starts with.
    _hour = make_picker("HourPicker", 24, QStringLiteral("ساعة"), r ? r->hour() : 18);
    _minute = make_picker("MinutePicker", 60, QStringLiteral("دقيقة"), r ? r->minute() : 0);
    card.column->addLayout(pickers);

    _status = PageKit::label(QString(), u(14), false, c.muted);
    _status->setObjectName(QStringLiteral("StatusLine"));
    card.column->addWidget(_status);

    // The action is kept by the connection and runs long after this function has returned, so it
    // may capture this but not locals such as c, u or card by reference.
    auto add_button = [&](const QString& text, const char* name, bool primary, std::function<void()> action) {
        auto* b = new KitButton(text, card.panel);
        b->setObjectName(QString::fromLatin1(name));
        style_button(b, c, primary);
        connect(b, &QPushButton::clicked, this, std::move(action));
        card.column->addWidget(b);
        return b;
    };
    _test = add_button(QStringLiteral("إرسال إشعار تجريبي"), "TestButton", true, [this] { on_test(); });
    add_button(QStringLiteral("طلب إذن الإشعارات"), "PermissionButton", false, [this] {
        if (auto* service = reminders()) service->request_permission();
    });
    add_button(QStringLiteral("إعدادات إشعارات الهاتف"), "SettingsButton", false, [this] {
        if (auto* service = reminders()) service->open_system_settings();
    });

    // Holds the result of a test notification. It is kept apart from the status line, which
    // _refresh() rewrites over and over and so would wipe the message.
    _preview = PageKit::label(QString(), u(14), false, c.muted);
    _preview->setObjectName(QStringLiteral("PreviewLine"));
    card.column->addWidget(_preview);
    return card.panel;
}

QWidget* RemindersScreen::build_privacy_card(const Colours& c) {
    auto card = PageKit::card(card_box(c.card, c.border, _unit), int(std::round(12 * _unit)), this);
    card.column->addWidget(PageKit::label(QStringLiteral("أنت تتحكم في التذكير"), int(std::round(19 * _unit)), true, c.text));
    card.column->addWidget(PageKit::label(
        QStringLiteral("لا نرسل اسمك أو نتائجك في الإشعار. يمكنك إيقافه هنا أو من إعدادات الهاتف. بعد الإيقاف الإجباري "
                       "للتطبيق قد تحتاج إلى فتحه مجدداً لاستئناف التذكير."),
        int(std::round(14 * _unit)), false, c.muted));
    return card.panel;
}

// A primary button takes its look from the palette; when there is no palette it falls back to the
// card style of the other buttons. The font, minimum height and wrapping are set after the branch,
// so they apply to both.
void RemindersScreen::style_button(QPushButton* b, const Colours& c, bool primary) {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    if (primary && palette) {
        palette->apply_cta(b);
    } else {
        StyleBox normal = card_box(c.card, c.border, _unit);
        // Replaces the 16-unit margin from card_box() with 10. The other states are copied from
        // this box, so they share its margin and the button keeps its inner layout when its state
        // changes.
        normal.set_content_margin_all(std::round(10 * _unit));
        StyleBox focused = normal;
        focused.bg_color = c.card_high;
        focused.border_color = QColor("#6D78EC");
        StyleBox pressed = focused;
        StyleBox disabled = normal;
        disabled.bg_color = c.border;
        Themes::set_stylebox_override(b, QStringLiteral("normal"), normal);
        Themes::set_stylebox_override(b, QStringLiteral("hover"), focused);
        Themes::set_stylebox_override(b, QStringLiteral("pressed"), pressed);
        Themes::set_stylebox_override(b, QStringLiteral("disabled"), disabled);
        Themes::set_stylebox_override(b, QStringLiteral("focus"), focused);  // focus highlights the card
        for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
            Themes::set_color_override(b, QString::fromLatin1(name), c.button_text);
        Themes::set_color_override(b, QStringLiteral("font_disabled_color"), c.muted);
    }
    b->setFont(PageKit::font(int(std::round(16 * _unit)), true));
    Themes::set_font_size_override(b, QStringLiteral("font_size"), int(std::round(16 * _unit)));
    b->setMinimumHeight(int(std::round(48 * _unit)));
    if (auto* kit = qobject_cast<KitButton*>(b)) kit->set_autowrap(true);
}

// Either picker sends both values, because set_time() stores the hour and minute together. Moving
// the minute to 30 with the hour at 18 calls set_time(18, 30), whose signal then updates the
// status line.
void RemindersScreen::on_time_selected() {
    if (!_hour || !_minute) return;
    if (auto* r = reminders()) r->set_time(_hour->currentData().toInt(), _minute->currentData().toInt());
}

// A missing service, plugin or permission and a failed send all end in the same "not sent" text,
// since send_test() returns only true or false.
void RemindersScreen::on_test() {
    ReminderScheduler* r = reminders();
    const bool sent = r && r->send_test();
    if (_preview) _preview->setText(sent ? SENT_TEXT : NOT_SENT_TEXT);
}

// Runs on each timer tick and each settings change, so it does the costlier reschedule() only when
// the permission differs from the last one seen. A permission granted after the switch was turned
// on thus gets the notification scheduled without further action. With no service, the permission
// counts as absent and the status line is blank.
void RemindersScreen::_refresh() {
    if (!_status) return;
    ReminderScheduler* r = reminders();
    const bool permission = r && r->notification_permission();
    if (permission != _last_permission) {
        // Must be stored before reschedule(): its signal re-enters this method at once, and with
        // the old value still in place the two would call each other without end.
        _last_permission = permission;
        // The pass emits settings_changed, whose refresh finds no change.
        if (r) r->reschedule();
    }
    // Checked again because listeners to settings_changed may have run since the first check.
    if (!_status) return;
    _status->setText(r ? r->status_text() : QString());
    if (_test) _test->setEnabled(permission);
}
