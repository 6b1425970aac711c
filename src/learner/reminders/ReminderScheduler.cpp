/*
 * Keeps the reminder's on/off state and time in a small JSON file and has the Android plugin hold
 * one matching daily notification. The constructor loads the file; after that each setter changes
 * the members, saves, then calls reschedule(), which brings the plugin in line and emits
 * settings_changed. The plugin is looked up anew at each use, so off Android its calls are skipped
 * while the settings still change and are saved.
 */
#include "learner/reminders/ReminderScheduler.h"

#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Plugins.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"
#include "shell/AppLifecycle.h"

#include <nlohmann/json.hpp>

// The first pass is deferred because a settings_changed emitted inside the constructor would reach
// nobody: no one can have connected yet. Without an AppLifecycle service, resuming the app
// triggers no pass.
ReminderScheduler::ReminderScheduler(QObject* parent, bool android) : QObject(parent), _android(android) {
    load();
    FrameClock::instance().call_deferred(this, [this] { reschedule(); });
    if (auto* lifecycle = Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))) {
        connect(lifecycle, &AppLifecycle::app_resumed, this,
                [this] { FrameClock::instance().call_deferred(this, [this] { reschedule(); }); });
    }
}

bool ReminderScheduler::is_android_build() {
#ifdef Q_OS_ANDROID
    return true;
#else
    return false;
#endif
}

QString ReminderScheduler::reminder_text() {
    return QStringLiteral("4 أسئلة قصيرة من الدروس التي وصلت إليها. خطوة صغيرة لفهم أقوى.");
}

QObject* ReminderScheduler::plugin() const { return _android ? Plugins::find(ANDROID_PLUGIN) : nullptr; }

void ReminderScheduler::load() {
    const QString path = Paths::user_file(SAVE_PATH);
    nlohmann::ordered_json doc;
    if (StoreFile::load_store("Reminders", path, doc, MAX_BYTES, &_set_aside_path) != StoreFile::Load::Ok) return;
    StoreFile::Fields f(doc);
    // Read into locals because f.bad() is consulted only after all four keys; the members are
    // touched once that check has passed.
    bool enabled = _enabled;
    int hour = _hour, minute = _minute;
    QString last_fired_day;
    f.boolean("enabled", enabled);
    f.integer("hour", hour, Numbers::SIGNED);
    f.integer("minute", minute, Numbers::SIGNED);
    f.text("last_fired_day", last_fired_day);
    // A key of the wrong type leaves every setting at its default, and the file is kept aside.
    if (StoreFile::set_aside_if_bad("Reminders", path, f.bad(), &_set_aside_path)) return;
    _enabled = enabled;
    // A stored hour of 27 becomes 23 and a minute of -5 becomes 0, so the screen's pickers can use
    // both as list indexes.
    _hour = std::clamp(hour, 0, 23);
    _minute = std::clamp(minute, 0, 59);
    _last_fired_day = last_fired_day;
}

void ReminderScheduler::save() const {
    nlohmann::ordered_json doc;
    doc["enabled"] = _enabled;
    doc["hour"] = _hour;
    doc["minute"] = _minute;
    doc["last_fired_day"] = _last_fired_day.toStdString();
    JsonFile::save_tabs(Paths::user_file(SAVE_PATH), doc);  // a failed write keeps the settings for this run
}

// The choice is saved before the plugin is asked anything. The answer to the permission request is
// not read here; a permission granted later is picked up by RemindersScreen::_refresh, which then
// runs reschedule() again.
void ReminderScheduler::set_enabled(bool value) {
    _enabled = value;
    save();
    if (value && plugin() && !notification_permission()) MetaCall::call(plugin(), "requestPermission");
    reschedule();
}

void ReminderScheduler::set_time(int h, int m) {
    _hour = std::clamp(h, 0, 23);
    _minute = std::clamp(m, 0, 59);
    save();
    reschedule();
}

void ReminderScheduler::reschedule() {
    // Cleared first, so a missing plugin, a disabled reminder or a failed call leaves it false;
    // only a true reply from scheduleDaily sets it.
    _scheduled = false;
    if (QObject* p = plugin()) {
        if (_enabled) {
            _scheduled = MetaCall::value(p, "scheduleDaily", {NOTIFICATION_ID, _hour, _minute, TITLE, reminder_text()}, false)
                             .toBool();
        } else {
            MetaCall::call(p, "cancelAll");
        }
    }
    // Emitted on every pass, even when nothing changed, so a listener that calls reschedule()
    // itself needs a guard against endless recursion.
    emit settings_changed();
}

bool ReminderScheduler::notification_permission() const {
    QObject* p = plugin();
    return p && MetaCall::value(p, "hasPermission", {}, false).toBool();
}

void ReminderScheduler::request_permission() {
    if (QObject* p = plugin()) MetaCall::call(p, "requestPermission");
}

void ReminderScheduler::open_system_settings() {
    if (QObject* p = plugin()) MetaCall::call(p, "openSettings");
}

bool ReminderScheduler::send_test() {
    QObject* p = plugin();
    return p && notification_permission() && MetaCall::value(p, "sendTest", {}, false).toBool();
}

bool ReminderScheduler::record_retry_tomorrow() {
    QObject* p = plugin();
    // A plugin without this method gives false rather than a failed call.
    if (!_enabled || !p || !MetaCall::has_method(p, "recordRetryTomorrow") || !notification_permission()) return false;
    return MetaCall::value(p, "recordRetryTomorrow", {}, false).toBool();
}

// Pads both parts to two digits: 7 and 5 give 07:05.
QString ReminderScheduler::time_label() const {
    return QStringLiteral("%1:%2").arg(_hour, 2, 10, QLatin1Char('0')).arg(_minute, 2, 10, QLatin1Char('0'));
}

// The first obstacle found picks the text. Permission is asked afresh, while _scheduled is the
// outcome of the last reschedule().
QString ReminderScheduler::status_text() const {
    if (!plugin())
        return QStringLiteral("على الحاسوب: معاينة الإعدادات فقط. إشعار الهاتف يحتاج نسخة Android المصدّرة بالإضافة المرفقة.");
    if (!_enabled) return QStringLiteral("التذكير متوقف. فعّله إذا أحببت، ويمكنك إيقافه في أي وقت.");
    if (!notification_permission())
        return QStringLiteral("التذكير محفوظ، لكن إذن إشعارات الهاتف غير متاح. اسمح به من إعدادات الهاتف.");
    if (!_scheduled)
        return QStringLiteral("تعذّرت جدولة التذكير حالياً. جرّب إعادة فتح التطبيق وراجع إعدادات إشعارات الهاتف.");
    return QStringLiteral("تمت جدولة تذكير يومي قرب %1. قد يؤخّره الهاتف لتوفير البطارية؛ ليس موعداً دقيقاً مضموناً.")
        .arg(time_label());
}
