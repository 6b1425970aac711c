/*
 * Builds the page on which a learner shares XP and streak, and passes its buttons on to
 * ShareCapture. ready() reads the profile and palette, then builds the same card twice through
 * build_card(): a fixed-size one in the capture's off-screen view, and a preview that follows the
 * phone's size. Its last step starts the capture, once both cards are filled. Later button presses
 * go through the capture object, which calls back for the share text and the status line. The two
 * static strings belong to the class and not to one screen, so both ways of leaving clear them.
 */
#include "community/ShareScreen.h"

#include "community/CommunityLinks.h"
#include "community/ShareCapture.h"
#include "community/ShareCardParts.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// The strings are matched to the fields of Texts by position alone, so their order here must
// follow the order of declaration there.
const ShareCapture::Texts& texts() {
    static const ShareCapture::Texts t{
        QStringLiteral("✔ تم فتح واتساب مع الصورة."),
        QStringLiteral("✔ تم فتح واتساب (نص + رابط). الصورة محفوظة — أرفقها يدوياً إن أردت."),
        QStringLiteral("ℹ\uFE0F تعذّر فتح واتساب تلقائياً — انسخ الرابط وشاركه يدوياً."),
        QStringLiteral("✔ تم فتح قائمة المشاركة مع الصورة."),
        QStringLiteral("الصورة محفوظة. لإنستغرام: افتح التطبيق وأضف الصورة من المعرض."),
        QStringLiteral("⏳ جارٍ تجهيز الصورة..."),
        QStringLiteral("✔ حُفظت الصورة:"),
        QStringLiteral("ℹ\uFE0F لم تجهز الصورة بعد."),
    };
    return t;
}

QLabel* centred(const QString& text, int px, bool bold, const QColor& colour, QWidget* parent) {
    QLabel* label = PageKit::label(text, px, bold, colour, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

ShareScreen::Colours ShareScreen::Colours::of(bool light) {
    Colours c;
    c.background = light ? rgb(0.992, 0.984, 0.957) : rgb(0.102, 0.094, 0.078);
    c.card = light ? rgb(1.0, 0.996, 0.976) : rgb(0.129, 0.153, 0.137);
    c.text = light ? rgb(0.176, 0.176, 0.176) : rgb(0.925, 0.91, 0.863);
    c.muted = light ? rgb(0.42, 0.4, 0.35) : rgb(0.7, 0.66, 0.58);
    c.accent = rgb(0.486, 0.36, 1.0);
    c.amber = rgb(0.88, 0.66, 0.1);
    return c;
}

ShareScreen::ShareScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("ShareScreen")); }

// A name of nothing but spaces counts as missing and gives the fallback word.
QString ShareScreen::who() const { return _name.trimmed().isEmpty() ? QStringLiteral("أنا") : _name.trimmed(); }

// Tests the same condition as caption(), and the two must stay in step: 50 points today give "+50
// XP" with the caption for today, while 0 today and 1200 in total give "1200 XP" with the caption
// for the total.
QString ShareScreen::headline() const {
    return _xp_today > 0 ? QStringLiteral("+%1 XP").arg(_xp_today) : QStringLiteral("%1 XP").arg(_xp_total);
}

QString ShareScreen::caption() const {
    return _xp_today > 0 ? QStringLiteral("نقطة ربحتُها اليوم!") : QStringLiteral("مجموع نقاطي على Qalamiro Mobile");
}

// Null until ready() has created the capture.
QWidget* ShareScreen::exported() const { return _capture ? _capture->view() : nullptr; }

void ShareScreen::ready() {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    if (profile) {
        // A negative count is shown as 0, which makes the card fall back to the total. Without a
        // profile the numbers keep their zero defaults and the name stays empty.
        _xp_today = std::max<qint64>(0, MetaCall::value(profile, "xp_today", {}, 0).toLongLong());
        _streak = profile->property("current_streak").toLongLong();
        _xp_total = profile->property("student_xp").toLongLong();
        _name = profile->property("student_name").toString();
    }
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Light colours are also the choice when no palette service is found.
    _colours = Colours::of(!palette || palette->is_light());
    const double unit = StudyUiMetrics::scale_for(this);
    // Scales a design size to this screen and rounds it: with a unit of 1.5, px(10) is 15. The
    // exported card doesn't use it, as its picture has the same size on every device.
    const auto px = [unit](double v) { return int(std::round(v * unit)); };

    setAutoFillBackground(true);
    // The local variable palette hides QWidget::palette(), hence the explicit this->.
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, _colours.background);
    setPalette(colours);
    if (palette) Themes::set_theme(this, palette->current_theme());
    setLayoutDirection(Qt::RightToLeft);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, px(10));
    outer->addWidget(frame.scroll);
    // Narrow sides: a 412-wide phone still holds the 400-wide preview.
    frame.column->setContentsMargins(6, px(16), 6, px(16));

    auto* header = new QHBoxLayout;
    QLabel* title = PageKit::label(QStringLiteral("شارك إنجازك"), px(26), true, _colours.text, frame.body);
    title->setObjectName(QStringLiteral("ShareTitle"));
    header->addWidget(title, 1);
    auto* back = new KitButton(QStringLiteral("رجوع"), frame.body);
    back->setObjectName(QStringLiteral("ShareBack"));
    PremiumUI::button(back, unit, false);
    back->set_autowrap(false);
    back->setMinimumHeight(px(44));
    connect(back, &QPushButton::clicked, this, [this] { _go_back(); });
    header->addWidget(back);
    frame.column->addLayout(header);
    frame.column->addWidget(PageKit::label(QStringLiteral("أنشأنا لك بطاقة جاهزة للمشاركة على واتساب وإنستغرام!"), px(16),
                                           false, _colours.muted, frame.body));

    // The off-screen card that is captured, then the smaller copy shown here.
    _capture = new ShareCapture(this, FILE_NAME, _colours.background);
    SharePanel::Frame panel_frame{_colours.card, rgb(0.486, 0.36, 1.0, 0.55), 4, 48};
    auto* panel = new SharePanel(panel_frame, _capture->view());
    // 70 + 940 + 70 is the 1080 of the capture view, so an equal band of background shows on all
    // four sides.
    panel->setGeometry(70, 70, 940, 940);
    build_card(panel, true);

    auto* holder = new SquareHolder(400, frame.body);
    holder->setObjectName(QStringLiteral("SharePreview"));
    // Mouse events over the preview pass to the widget beneath it, as the card itself has nothing
    // to press.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Created without a parent; set_child() hands it to the holder, which then owns it.
    auto* preview = new SharePanel({_colours.card, rgb(0.486, 0.36, 1.0, 0.55), 3, 24});
    holder->set_child(preview);
    build_card(preview, false);
    frame.column->addWidget(holder, 1);

    _status = add_share_buttons(frame.body, frame.column, unit, QStringLiteral("Share"), _colours.muted,
                                {[this] { _share_whatsapp(); }, [this] { _share_image(); }, [this] { _on_save(); }});

    // Must come after build_card() has filled the view, since the capture reads that view's
    // picture. No callback is passed, so the status line stays empty whatever comes of these
    // tries.
    _capture_with_retry(ShareCapture::START_TRIES);
}

// Both cards get the same lines in the same order; only sizes and a few widgets differ. The
// exported sizes are plain pixels of the 1080 picture. It reads the profile fields and colours, so
// ready() has to set those first.
void ShareScreen::build_card(QWidget* panel, bool exported) {
    // Sizes of the six lines, the gaps and the column, for the exported card and the preview.
    const int title = exported ? 46 : 26, who_px = exported ? 36 : 20, head = exported ? HEADLINE_MAX : 36,
              cap = exported ? 32 : 18, streak = exported ? 30 : 16, last = exported ? 30 : 15;
    const int margin = exported ? 70 : 20;
    // A factor for the extra gaps: int(12 * gap) is 12 on the exported card and 0 on the preview,
    // where just the layout's spacing of 6 remains.
    const double gap = exported ? 1.0 : 0.0;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(6);
    column->addStretch(1);
    column->addWidget(centred(QStringLiteral("Qalamiro Mobile"), title, true, _colours.accent, panel));
    column->addSpacing(int(12 * gap));
    column->addWidget(centred(who() + QStringLiteral(" ربح"), who_px, false, _colours.muted, panel));
    column->addSpacing(int(12 * gap));
    auto* circle = new ShareCircle(_colours.accent, rgb(1, 1, 1, 0.4), exported ? 9 : 4, panel);
    circle->setText(headline());
    circle->setFont(PageKit::font(head, true));
    PageKit::set_colour(circle, Qt::white);
    if (exported) {
        circle->setFixedSize(340, 340);
        // Kept for the exported card alone, so _fit_export_xp() never touches the preview's
        // circle.
        _export_headline = circle;
        // The hook holds a guarded pointer because the circle lives in the capture's view, not in
        // the screen's own layout; once the screen is destroyed the pointer is null and the hook
        // does nothing.
        QPointer<ShareScreen> self(this);
        circle->on_resize = [self] {
            if (self) self->_fit_export_xp();
        };
        column->addWidget(circle, 0, Qt::AlignHCenter);
    } else {
        circle->setMinimumSize(60, 60);
        circle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The preview's circle is as small as the phone makes it: "+50 XP" shrinks to stay inside.
        QPointer<ShareCircle> held(circle);
        circle->on_resize = [held, head] {
            if (!held) return;
            // One measure at the full size, then the size in proportion: each size tried would load a font.
            const double room = 0.7 * std::min(held->width(), held->height());
            QFont f = held->font();
            f.setPixelSize(head);
            const double wide = QFontMetricsF(f).horizontalAdvance(held->text());
            f.setPixelSize(wide <= room ? head : std::max(8, int(head * room / wide)));
            // Setting a font can make the layout run again and so bring another resize; skipping
            // an unchanged size lets that settle and saves a repaint.
            if (f.pixelSize() != held->font().pixelSize()) held->setFont(f);
        };
        column->addWidget(circle, 3);
    }
    column->addSpacing(int(16 * gap));
    column->addWidget(centred(caption(), cap, false, _colours.text, panel));
    // A streak of 0 or 1 gets no line; _share_text() uses the same limit for its streak sentence.
    if (_streak > 1) {
        column->addSpacing(int(10 * gap));
        const QString text = QStringLiteral("سلسلة %1 يوم متتالٍ").arg(_streak);
        // The exported card writes the emoji as a glyph in the label's text, while the preview,
        // which is repainted on screen, uses the picture from emoji_line().
        QWidget* line = exported ? centred(QStringLiteral("🔥 ") + text, streak, true, _colours.amber, panel)
                                 : emoji_line(QStringLiteral("🔥"), text, streak, true, _colours.amber, panel);
        line->setObjectName(QStringLiteral("ShareStreak"));
        column->addWidget(line);
    }
    column->addSpacing(int(20 * gap));
    const QString challenge = QStringLiteral("تحدّاني على Qalamiro Mobile");
    column->addWidget(exported ? centred(QStringLiteral("🎯 ") + challenge, last, false, _colours.muted, panel)
                               : emoji_line(QStringLiteral("🎯"), challenge, last, false, _colours.muted, panel));
    column->addStretch(1);
    // Fits the headline once directly, so that the first size doesn't wait for a resize event.
    if (exported) _fit_export_xp();
}

// Steps down a pixel at a time and stops at the first size that fits. Width 340 leaves 316, so a
// text measuring 4 pixels per pixel of size ends at 79. HEADLINE_MIN is returned without being
// measured, so at 22 the text may still be wider than the room; a width below 25 counts as a room
// of 1.
int ShareScreen::fitted_headline_size(const QString& text, const QFont& font, int width) {
    const int room = std::max(1, width - 24);
    int size = HEADLINE_MAX;
    QFont f = font;
    while (size > HEADLINE_MIN) {
        f.setPixelSize(size);
        if (QFontMetrics(f).horizontalAdvance(text) <= room) break;
        --size;
    }
    return size;
}

void ShareScreen::_fit_export_xp() {
    if (!_export_headline) return;
    const int size = fitted_headline_size(_export_headline->text(), _export_headline->font(), _export_headline->width());
    // An unchanged size ends here, so repeated resize events don't set the same font again.
    if (size == _export_headline->font().pixelSize()) return;
    QFont f = _export_headline->font();
    f.setPixelSize(size);
    _export_headline->setFont(f);
}

void ShareScreen::_capture_with_retry(int tries) {
    if (_capture) _capture->capture(tries);
}

bool ShareScreen::_is_blank_capture(const QImage& picture) { return ShareCapture::is_blank(picture); }

// A custom line replaces the whole built sentence, name, points and streak included; the
// invitation and the app link follow on a second line in both cases. The built sentence uses
// today's points even when the card shows the total.
QString ShareScreen::_share_text() const {
    QString sentence = custom_line.trimmed();
    if (sentence.isEmpty()) {
        sentence = QStringLiteral("%1 ربحت %2 نقطة XP اليوم في Qalamiro Mobile!").arg(who()).arg(_xp_today);
        if (_streak > 1) sentence += QStringLiteral(" سلسلة %1 يوم.").arg(_streak);
    }
    return sentence + QLatin1Char('\n') + QStringLiteral("تحدّاني وحمّل التطبيق: ") + CommunityLinks::load().app_link;
}

bool ShareScreen::_try_native_image_share(const QString& package) {
    return _capture && _capture->native_share(_share_text(), package);
}

void ShareScreen::set_status(const QString& text) {
    if (_status) _status->setText(text);
}

// The capture may call back at a later frame, so both callbacks check a guarded pointer: with the
// screen gone the text is empty and the status is dropped. _capture is used unchecked here and in
// the next two methods, so ready() must have run; the buttons that call them are created after it.
void ShareScreen::_share_whatsapp() {
    QPointer<ShareScreen> self(this);
    _capture->share_whatsapp(texts(), [self] { return self ? self->_share_text() : QString(); },
                             [self](const QString& t) { if (self) self->set_status(t); });
}

void ShareScreen::_share_image() {
    QPointer<ShareScreen> self(this);
    _capture->share_image(texts(), [self] { return self ? self->_share_text() : QString(); },
                          [self](const QString& t) { if (self) self->set_status(t); });
}

void ShareScreen::_on_save() {
    QPointer<ShareScreen> self(this);
    _capture->save(texts(), [self](const QString& t) { if (self) self->set_status(t); });
}

// The static strings are cleared before navigating, or the next share screen to open would take
// over this one's sentence.
void ShareScreen::_go_back() {
    PageKit::play_click();
    custom_line.clear();
    return_scene.clear();
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}

bool ShareScreen::consume_system_back() {
    // The system back key leaves like the back button; the navigation service does the leaving.
    custom_line.clear();
    return_scene.clear();
    // False leaves the key unconsumed. No click sound is played here and go_back() isn't called,
    // unlike in _go_back().
    return false;
}
