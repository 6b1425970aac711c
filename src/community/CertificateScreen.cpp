/*
 * Draws the certificate twice from one table of text lines: large in the capture view that becomes
 * the picture, and small in the scrolling page as a preview. open() checks the host and asks it
 * whether the module is complete, and the overlay closes itself when a check fails, before
 * anything is built. After build() it sets up the frame watch and the back handler, and starts the
 * capture last. The share and save buttons hand ShareCapture their texts and callbacks, and the
 * outcome comes back through set_status().
 */
#include "community/CertificateScreen.h"

#include "community/CommunityLinks.h"
#include "community/ShareCapture.h"
#include "community/ShareCardParts.h"
#include "engine/Clock.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/review/AdaptiveChainStore.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Channels are fractions from 0 to 1: a red of 0.88 is about 224 on the 255 scale.
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
const QColor BACKGROUND = rgb(0.07, 0.08, 0.12);
const QColor FRAME_FILL = rgb(0.1, 0.12, 0.17);
const QColor GOLD = rgb(0.88, 0.66, 0.1);
const QColor TEXT = rgb(0.95, 0.94, 0.9);
const QColor MUTED = rgb(0.7, 0.66, 0.58);

// Filled by position, so the strings must stay in the order of the fields of ShareCapture::Texts.
// Built on the first call and kept, so the returned reference stays valid.
const ShareCapture::Texts& texts() {
    static const ShareCapture::Texts t{
        QStringLiteral("✔ تم فتح واتساب مع الصورة."),
        QStringLiteral("✔ تم فتح واتساب (نص + رابط). الصورة محفوظة — أرفقها من المعرض."),
        QStringLiteral("ℹ\uFE0F انسخ النص وشاركه يدوياً."),
        QStringLiteral("✔ تم فتح قائمة المشاركة."),
        QStringLiteral("الصورة محفوظة. أضفها من المعرض إلى إنستغرام."),
        QStringLiteral("⏳ جارٍ تجهيز الشهادة..."),
        QStringLiteral("✔ حُفظت الشهادة:"),
        QStringLiteral("ℹ\uFE0F لم تجهز الشهادة بعد."),
    };
    return t;
}
}  // namespace

CertificateScreen::CertificateScreen(QWidget* parent) : Layer(LAYER, parent) {
    setObjectName(QStringLiteral("CertificateScreen"));
}

// May run inside the close button's own signal or the frame callback, so the widget is hidden now
// and its deletion only queued. The flag makes repeated calls harmless and tells a newer overlay
// that this one no longer counts.
void CertificateScreen::close() {
    if (_closing) return;
    _closing = true;
    hide();
    Node::queue_free(this);
}

// Every refusal goes through close(), so a caller may be left with an overlay that is already
// hidden and waiting for deletion.
void CertificateScreen::open(const QString& module, const QString& deck) {
    QWidget* host = parentWidget();
    if (!host || ScreenRegistry::path_of(host) != HOST_PATH) {
        close();
        return;
    }
    // Two presses in one frame make two overlays: the first one stays.
    for (auto* other : host->findChildren<CertificateScreen*>(Qt::FindDirectChildrenOnly))
        if (other != this && !other->_closing && !Node::is_queued_for_deletion(other)) {
            // The newcomer gives way. An overlay already closing was skipped above, so the
            // certificate can be opened again in the frame in which the last one closes.
            close();
            return;
        }
    // The host answers through a call by name. An absent reply becomes an empty map whose missing
    // keys read as false, so it closes the overlay just as an unfinished module does.
    const QVariantMap info = MetaCall::value(host, "certificate_info", {module, deck}).toMap();
    if (!info.value(QStringLiteral("ok")).toBool() || !info.value(QStringLiteral("complete")).toBool()) {
        close();
        return;
    }
    _owner_context = AdaptiveChainStore::context(host);
    _module_title = info.value(QStringLiteral("title")).toString();
    // Without the profile service both strings stay empty: the name then gets a fallback and the
    // level line prints no level.
    if (QObject* profile = Services::find(QStringLiteral("Profile"))) {
        _level = profile->property("selected_year").toString();
        _name = profile->property("student_name").toString();
    }
    // Creates _capture, which the last line of this method uses unchecked.
    build();

    QPointer<CertificateScreen> self(this);
    // Compares the context on each frame with the one stored at opening. An empty stored context
    // switches this watch off, since there is nothing to compare with.
    FrameClock::instance().on_frame(this, [self](double) {
        if (!self || self->_closing || self->_owner_context.isEmpty()) return;
        if (AdaptiveChainStore::context(self) != self->_owner_context) self->close();
    });
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(this, [self] {
            if (self) self->close();
        });
    _capture->capture(ShareCapture::START_TRIES);
}

QString CertificateScreen::display_name() const {
    return _name.trimmed().isEmpty() ? QStringLiteral("تلميذ مجتهد") : _name.trimmed();
}

// Both values go into one arg() call, so a "%2" inside the level would be printed as it is and not
// replaced by the date.
QString CertificateScreen::level_line() const {
    return QStringLiteral("المستوى: %1   •   %2")
        .arg(_level, Clock::instance().today().replace(QLatin1Char('-'), QLatin1Char('/')));
}

// Has its own fallback for a blank name, a plain "the pupil" that suits the sentence, where
// display_name() uses a more flattering one. The link is added after arg(), so percent signs in it
// are left alone.
QString CertificateScreen::share_text() const {
    const QString who = _name.trimmed().isEmpty() ? QStringLiteral("التلميذ") : _name.trimmed();
    return QStringLiteral("🏆 %1 سجّل إتمام تمارين محور «%2» بالتقييم الذاتي على Qalamiro Mobile!").arg(who, _module_title) +
           QLatin1Char('\n') + QStringLiteral("حمّل التطبيق وتحدَّه: ") + CommunityLinks::load().app_link;
}

void CertificateScreen::build() {
    const double unit = StudyUiMetrics::scale_for(this);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, BACKGROUND);
    setPalette(colours);
    setLayoutDirection(Qt::RightToLeft);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageKit::ScrollBody frame = PageKit::scroll_body(this, 10);
    outer->addWidget(frame.scroll);
    frame.column->setContentsMargins(16, 16, 16, 16);

    auto* header = new QHBoxLayout;
    QLabel* title = PageKit::label(QStringLiteral("🏆 شهادة المحور"), 24, true, GOLD, frame.body);
    header->addWidget(title, 1);
    auto* close_button = new KitButton(QStringLiteral("إغلاق"), frame.body);
    close_button->setObjectName(QStringLiteral("CertificateClose"));
    PremiumUI::button(close_button, 1.0, false);
    close_button->set_autowrap(false);
    close_button->setMinimumHeight(44);
    close_button->setFocusPolicy(Qt::NoFocus);
    connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    header->addWidget(close_button);
    frame.column->addLayout(header);

    _capture = new ShareCapture(this, FILE_NAME, BACKGROUND);
    auto* outer_frame = new SharePanel({FRAME_FILL, GOLD, 6, 46}, _capture->view());
    // 48 + 984 = 1032, so the margin is 48 on all four sides of a 1080 pixel square.
    outer_frame->setGeometry(48, 48, 984, 984);
    // The inner frame lies at (76, 76), 28 inside the outer one.
    outer_frame->set_inner({QColor(0, 0, 0, 0), rgb(0.88, 0.66, 0.1, 0.45), 2, 34}, 28);
    build_content(outer_frame, true);

    auto* holder = new SquareHolder(220, frame.body);
    holder->setObjectName(QStringLiteral("CertificatePreview"));
    // Covers the panel and labels inside too, so a drag that starts on the preview reaches the
    // scroll area behind it.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* preview = new SharePanel({FRAME_FILL, GOLD, 4, 20});
    holder->set_child(preview);
    build_content(preview, false);
    frame.column->addWidget(holder, 1);

    _status = add_share_buttons(frame.body, frame.column, 1.0, QStringLiteral("Certificate"), MUTED,
                                {[this] { _share_whatsapp(); }, [this] { _share_image(); }, [this] { _on_save(); }});

    // The preview at 0.68 of the unit first, so the whole-tree pass below leaves it as it is.
    StudyUiMetrics::apply_legacy_tree(preview, 0.68 * unit);
    // Both passes come last because they work on widgets that already exist. Neither is run on
    // outer_frame, whose sizes are pixels of the picture and not of the screen.
    StudyUiMetrics::apply_legacy_tree(frame.body, unit);
}

// Fills either panel from the same rows, so picture and preview cannot differ in wording;
// `exported` only picks sizes, gaps, margins and the way emoji rows are made.
void CertificateScreen::build_content(QWidget* panel, bool exported) {
    struct Line {
        QString text;
        QColor colour;
        bool bold;
        int exported_px, preview_px, exported_gap, preview_gap;
    };
    // The heading row, for example, is 49 px with a gap of 12 below it in the picture, and 30 px
    // with a gap of 6 in the preview. These gaps come on top of the column's own spacing.
    const Line lines[] = {
        {QStringLiteral("Qalamiro Mobile"), GOLD, true, 30, 20, 2, 0},
        {QStringLiteral("🏆"), GOLD, false, 78, 44, 4, 0},
        {QStringLiteral("شهادة إتمام"), TEXT, true, 49, 30, 12, 6},
        {QStringLiteral("تُمنح هذه الشهادة بكل فخر إلى"), MUTED, false, 23, 15, 4, 0},
        {display_name(), GOLD, true, 42, 26, 8, 4},
        {QStringLiteral("لإتمام تمارين المحور بالتقييم الذاتي"), MUTED, false, 23, 15, 2, 0},
        {QStringLiteral("«%1»").arg(_module_title), TEXT, true, 31, 20, 12, 6},
        {level_line(), MUTED, false, 21, 14, 6, 4},
        {QStringLiteral("🎯 تحدَّ أصدقاءك على Qalamiro Mobile"), GOLD, false, 24, 15, 0, 0},
    };
    auto* column = new QVBoxLayout(panel);
    const int margin = exported ? 64 : 18;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(exported ? 4 : 2);
    // This stretch and the equal one after the rows keep the text block centred vertically.
    column->addStretch(1);
    for (const Line& line : lines) {
        const int px = exported ? line.exported_px : line.preview_px;
        const bool emoji = line.text.startsWith(QStringLiteral("🏆")) || line.text.startsWith(QStringLiteral("🎯"));
        if (!exported && emoji) {
            const QString mark = line.text.left(2);  // one emoji, a surrogate pair
            // The trophy row passes an empty text here; the target row passes its sentence without
            // the space after the emoji.
            column->addWidget(emoji_line(mark, line.text.mid(2).trimmed(), px, line.bold, line.colour, panel));
        } else {
            QLabel* label = PageKit::label(line.text, px, line.bold, line.colour, panel);
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
        }
        const int gap = exported ? line.exported_gap : line.preview_gap;
        if (gap > 0) column->addSpacing(gap);
    }
    column->addStretch(1);
}

void CertificateScreen::set_status(const QString& text) {
    if (_status) _status->setText(text);
}

// The callbacks hold a QPointer because they may run after the overlay has closed; the text is
// then empty and the status is dropped.
void CertificateScreen::_share_whatsapp() {
    if (!_capture) return;
    QPointer<CertificateScreen> self(this);
    _capture->share_whatsapp(texts(), [self] { return self ? self->share_text() : QString(); },
                             [self](const QString& t) { if (self) self->set_status(t); });
}

void CertificateScreen::_share_image() {
    if (!_capture) return;
    QPointer<CertificateScreen> self(this);
    _capture->share_image(texts(), [self] { return self ? self->share_text() : QString(); },
                          [self](const QString& t) { if (self) self->set_status(t); });
}

// Takes no share text, as a saved picture is not sent with a message; only the status callback is
// handed over.
void CertificateScreen::_on_save() {
    if (!_capture) return;
    QPointer<CertificateScreen> self(this);
    _capture->save(texts(), [self](const QString& t) { if (self) self->set_status(t); });
}
