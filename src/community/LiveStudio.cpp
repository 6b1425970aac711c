/*
 * Builds a one-column form and drives the broadcast plugin through calls by method name. _refresh
 * is where the plugin's state becomes texts and enabled controls; it runs once the form is built,
 * on a repeating timer, after a stop and after an accepted start. on_start checks the link,
 * empties the field and only then hands the link over. A refusal goes through _say, which notes
 * the state it was given in so that _refresh can tell when to drop it.
 */
#include "community/LiveStudio.h"

#include "community/LiveStreamConfig.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// One state the plugin can report: its name, the line shown for it, and whether the form is locked
// and Stop enabled while it lasts.
struct StateRow {
    const char* state;
    const char* status;
    bool active;
};
// The names are compared exactly with what getState returns, so a state renamed or added in the
// plugin needs its row here. A name without a row gets the UNKNOWN_STATE text and counts as
// inactive.
const StateRow STATES[] = {
    {"idle", "جاهز للاتصال بعد إدخال الرابط.", false},
    {"permission", "في انتظار موافقة Android على المشاركة.", true},
    {"preparing", "جارٍ تجهيز مشاركة الشاشة.", true},
    {"connecting", "جارٍ الاتصال بخادم البث.", true},
    {"connected", "متصل بخادم البث. تحقّق من المنصة للتأكد من ظهور الفيديو.", true},
    {"stopped", "تم إيقاف المشاركة.", false},
    {"error_permission", "لم تُمنح الأذونات أو أُلغيت المشاركة.", false},
    {"error_encoder", "تعذّر تشغيل مرمّز الصوت أو الفيديو على هذا الجهاز.", false},
    {"error_auth", "رفض خادم البث التفويض.", false},
    {"error_network", "فشل اتصال البث أو انقطع. اطلب مشاركة الشاشة مجددًا للمحاولة.", false},
    {"error_start", "تعذّر بدء خدمة البث.", false},
    {"error_stop", "تعذّر إيقاف الخدمة من التطبيق؛ استخدم إشعار Android.", false},
};
const char* UNKNOWN_STATE = "حالة غير معروفة؛ أوقف البث وحاول مجددًا.";

const StateRow* row_of(const QString& state) {
    for (const StateRow& row : STATES)
        if (state == QLatin1String(row.state)) return &row;
    return nullptr;
}

struct Quality {
    const char* label;
    int height, bitrate_kbps;
};
// The picker's index is an index into this table. The bitrate goes only to the check in on_start;
// the plugin is handed the height. Both rows lie within the limits LiveStreamConfig accepts, so a
// refusal there comes from the link.
const Quality QUALITIES[] = {{"720p · 30fps", 720, 2500}, {"1080p · 30fps", 1080, 4500}};
constexpr int CHECK_FPS = 30;
}  // namespace

LiveStudio::LiveStudio(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("LiveStudio")); }

QString LiveStudio::status_text(const QString& state) {
    const StateRow* row = row_of(state);
    return QString::fromUtf8(row ? row->status : UNKNOWN_STATE);
}

bool LiveStudio::is_active(const QString& state) {
    const StateRow* row = row_of(state);
    return row && row->active;
}

// Minutes are not carried into hours: 3725 seconds read 62:05. Negative input counts as 0, and the
// rate is cut to whole kilobits, so 2499999 bits per second show as 2499.
QString LiveStudio::connected_detail(qint64 seconds, qint64 bits_per_second) {
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("مدة الاتصال: %1:%2  •  الإرسال المقاس: %3 كيلوبت/ث")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(std::max<qint64>(0, bits_per_second) / 1000);
}

// The plugin is looked up once, here; without it the form is still built and _refresh shows it as
// unavailable. build() has to come before _refresh, which fills the widgets made there.
void LiveStudio::ready() {
    _plugin = Plugins::find(PLUGIN_NAME);
    build();
    _refresh();
    FrameTimer::repeat(this, REFRESH_SECONDS, [this] { _refresh(); });
}

void LiveStudio::build() {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Without a Palette service the page takes the light colours, and the two buttons keep their
    // own look.
    const bool light = !palette || palette->is_light();
    if (palette) Themes::set_theme(this, palette->current_theme());
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    // The local `palette` hides QWidget::palette(), hence the explicit this->.
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, light ? QColor("#F5F7FD") : QColor("#0B1025"));
    setPalette(colours);
    const QColor text = light ? Palette::C_TEXT_L : Palette::C_TEXT;
    const QColor mute = light ? Palette::C_MUTE_L : Palette::C_MUTE;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody frame = PageKit::scroll_body(this, 12);
    outer->addWidget(frame.scroll);
    frame.column->setContentsMargins(24, 24, 24, 24);
    auto add_label = [&](const QString& line, int px, bool bold, const QColor& colour, const char* name) {
        QLabel* label = PageKit::label(line, px, bold, colour, frame.body);
        label->setObjectName(QString::fromLatin1(name));
        frame.column->addWidget(label);
        return label;
    };

    add_label(QStringLiteral("Qalamiro Live — بث الشاشة"), 24, true, text, "Title");
    add_label(QStringLiteral("متاح لكل مستخدم، طالبًا أو معلّمًا. هذه نسخة تجريبية؛ يتطلب البث حسابًا مؤهلًا ورابط بث آمنًا من المنصة."),
              16, false, text, "Intro");
    add_label(QStringLiteral("قد تظهر المعلومات الخاصة على الشاشة للمشاهدين. لا تشارك أشخاصًا أو بياناتهم دون موافقة مناسبة."),
              16, false, text, "PrivacyNote");
    add_label(QStringLiteral("الوجهة يحددها الرابط الآمن الذي توفّره TikTok أو Facebook؛ لا يوجد ربط حساب تلقائي بعد."),
              16, false, text, "DestinationNote");
    add_label(QStringLiteral("رابط البث الآمن الكامل RTMPS"), 16, true, text, "LinkLabel");

    // The link holds the stream key: hidden as typed, never kept once it has been handed on.
    _link = new QLineEdit(frame.body);
    _link->setObjectName(QStringLiteral("LinkField"));
    _link->setEchoMode(QLineEdit::Password);
    _link->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute stops Qt from mirroring the left alignment in a right-to-left setting; a link
    // reads from the left.
    _link->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    _link->setClearButtonEnabled(true);
    _link->setPlaceholderText(QStringLiteral("rtmps://…"));
    const QString hint = QStringLiteral("الرابط سري؛ أدخل رابط المنصة الكامل بما فيه مفتاح البث إن لزم.");
    _link->setToolTip(hint);
    _link->setAccessibleDescription(hint);
    _link->setFont(PageKit::font(16));
    // textEdited fires for the user's typing but not for setText, so emptying the field in
    // on_start doesn't count as an edit. Only the notice is dropped here; the status line follows
    // at the next _refresh.
    connect(_link, &QLineEdit::textEdited, this, [this] { _notice.clear(); });
    _link->setMinimumHeight(44);
    frame.column->addWidget(_link);

    add_label(QStringLiteral("الرابط قد يتضمن مفتاح البث. لا تشاركه مع أحد؛ لن يُحفظ في التطبيق. البث يعمل لوجهة واحدة فقط في هذه النسخة."),
              13, false, mute, "KeyNote");

    _mic = new QCheckBox(QStringLiteral("استخدام الميكروفون (اختياري)"), frame.body);
    _mic->setObjectName(QStringLiteral("MicBox"));
    _mic->setFont(PageKit::font(16));
    _mic->setMinimumHeight(40);
    _mic->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(text.name()));
    frame.column->addWidget(_mic);

    _quality = new RTLOptionButton(frame.body);
    _quality->setObjectName(QStringLiteral("QualityChoice"));
    // Items are added in table order because on_start reads QUALITIES by the chosen index. The
    // height stored with each item is not what it uses.
    for (const Quality& q : QUALITIES) _quality->addItem(QString::fromUtf8(q.label), q.height);
    _quality->setCurrentIndex(0);
    _quality->setFont(PageKit::font(16));
    _quality->setMinimumHeight(44);
    frame.column->addWidget(_quality);

    auto* start = new KitButton(QStringLiteral("طلب مشاركة الشاشة والاتصال"), frame.body);
    start->setObjectName(QStringLiteral("StartButton"));
    start->setMinimumHeight(52);
    _start = start;
    auto* stop = new KitButton(QStringLiteral("إيقاف البث"), frame.body);
    stop->setObjectName(QStringLiteral("StopButton"));
    stop->setMinimumHeight(48);
    _stop = stop;
    if (palette) {
        palette->apply_cta(_start);
        palette->apply_ghost(_stop);
    }
    frame.column->addWidget(_start);
    frame.column->addWidget(_stop);

    // Null until this point, which is how _refresh knows that the form doesn't exist yet.
    _status = add_label(QString(), 16, true, text, "StatusLine");
    _detail = add_label(QString(), 13, false, mute, "DetailLine");
    frame.column->addStretch(1);

    connect(_start, &QPushButton::clicked, this, &LiveStudio::on_start);
    connect(_stop, &QPushButton::clicked, this, &LiveStudio::on_stop);
}

// The order matters: check, empty the field, call the plugin, wipe the local copy, then report. A
// link refused by the check stays in the field for correction, while one handed to the plugin is
// gone from it whatever the plugin answers.
void LiveStudio::on_start() {
    if (!_plugin) return;
    QString url = _link->text().trimmed();
    // currentIndex is -1 when nothing is chosen; the clamp turns that into the first quality.
    const int index = std::clamp(_quality->currentIndex(), 0, int(std::size(QUALITIES)) - 1);
    const Quality& quality = QUALITIES[index];
    if (!LiveStreamConfig::validate_full_ingest_url(url, quality.height, CHECK_FPS, quality.bitrate_kbps).ok) {
        _say(REFUSED_TEXT);
        return;
    }
    // setText, not clear(): clearing is undoable, and an undo would bring the key back.
    _link->setText(QString());
    _link->clearFocus();
    const bool accepted =
        MetaCall::value(_plugin, "start", {url, _mic->isChecked(), quality.height}, false).toBool();
    // clear() alone would let go of the buffer without overwriting it, so the characters are
    // replaced by spaces first.
    url.fill(QLatin1Char(' '));
    url.clear();
    if (!accepted) {
        _say(START_FAILED_TEXT);
        return;
    }
    // Shows the new state and locks the form now rather than at the next timer tick.
    _refresh();
}

// Shows a refusal at once and keeps it across refreshes. If it is given in "idle", it stays while
// getState answers "idle" and goes when the answer becomes, say, "permission".
void LiveStudio::_say(const QString& notice) {
    _notice = notice;
    _notice_state = MetaCall::value(_plugin, "getState", {}, QString()).toString();
    _status->setText(notice);
}

void LiveStudio::on_stop() {
    if (_plugin) MetaCall::call(_plugin, "stop");
    // Shows whatever the plugin reports right after the call; a state that changes later is picked
    // up by the timer.
    _refresh();
}

void LiveStudio::_refresh() {
    if (!_status) return;
    // The pointer is a QPointer, so this also covers a plugin object destroyed after ready().
    if (!_plugin) {
        _status->setText(QStringLiteral("البث غير متاح على هذا الجهاز أو في نسخة التطبيق الحالية."));
        _detail->setText(QStringLiteral("يتطلب إضافة Android الأصلية."));
        _start->setEnabled(false);
        _stop->setEnabled(false);
        return;
    }
    // Read once per pass, so the notice, the buttons and the detail line all follow the same
    // state.
    const QString state = MetaCall::value(_plugin, "getState", {}, QString()).toString();
    // A refusal stays until the broadcast's state moves on or the link is edited.
    if (!_notice.isEmpty() && state != _notice_state) _notice.clear();
    // A notice replaces only the text; the controls below still follow the real state.
    _status->setText(_notice.isEmpty() ? status_text(state) : _notice);
    const bool active = is_active(state);
    _start->setEnabled(!active);
    _mic->setEnabled(!active);
    _quality->setEnabled(!active);
    // Read-only rather than disabled, unlike the other inputs.
    _link->setReadOnly(active);
    _stop->setEnabled(active);
    // Time and rate are asked for in this one state. The other active states, such as
    // "connecting", leave the detail line blank.
    if (state == QLatin1String("connected")) {
        const qint64 seconds = MetaCall::value(_plugin, "getConnectedSeconds", {}, 0).toLongLong();
        const qint64 bitrate = MetaCall::value(_plugin, "getBitrate", {}, 0).toLongLong();
        _detail->setText(connected_detail(seconds, bitrate));
    } else {
        _detail->setText(QString());
    }
}
