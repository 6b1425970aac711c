#include "learner/signin/LevelLockManager.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"

#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
QString text_of(const json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString trimmed_property(const char* service, const char* name) {
    QObject* s = Services::find(QString::fromLatin1(service));
    return s ? s->property(name).toString().trimmed() : QString();
}
}  // namespace

LevelLockManager::LevelLockManager(QObject* parent, bool enabled)
    : QObject(parent), _enabled(enabled), _locks(std::make_unique<json>(json::object())) {
    json doc;
    if (JsonFile::load(Paths::user_file(SAVE_PATH), doc) && doc.is_object()) {
        auto it = doc.find("locks");
        if (it != doc.end() && it->is_object()) *_locks = *it;
    }
}

LevelLockManager::~LevelLockManager() = default;

QString LevelLockManager::account_key() const {
    const QString google_mail = trimmed_property("GoogleAuth", "email").toLower();
    if (!google_mail.isEmpty()) return google_mail;
    const QString google_id = trimmed_property("GoogleAuth", "account_id");
    if (!google_id.isEmpty()) return QStringLiteral("acct:") + google_id;
    const QString facebook_mail = trimmed_property("FacebookAuth", "email").toLower();
    if (!facebook_mail.isEmpty()) return facebook_mail;
    return QStringLiteral("local_device");
}

const json* LevelLockManager::entry() const {
    auto it = _locks->find(account_key().toStdString());
    return it != _locks->end() && it->is_object() ? &*it : nullptr;
}

bool LevelLockManager::has_lock() const { return _enabled && !locked_year().isEmpty(); }

QString LevelLockManager::locked_year() const {
    const json* e = entry();
    return e ? text_of(*e, "year") : QString();
}

QString LevelLockManager::locked_stream() const {
    const json* e = entry();
    return e ? text_of(*e, "stream") : QString();
}

double LevelLockManager::hours_since_first() const {
    const json* e = entry();
    if (!e) return 0.0;
    auto it = e->find("first_unix");
    if (it == e->end() || !it->is_number()) return 0.0;
    return double(Clock::instance().unix_seconds() - it->get<qint64>()) / 3600.0;
}

double LevelLockManager::hours_left_in_window() const {
    return std::max(0.0, CORRECTION_WINDOW_HOURS - hours_since_first());
}

bool LevelLockManager::window_open() const {
    const json* e = entry();
    if (!e || text_of(*e, "year").isEmpty()) return false;
    auto used = e->find("correction_used");
    if (used != e->end() && used->is_boolean() && used->get<bool>()) return false;
    return hours_since_first() <= CORRECTION_WINDOW_HOURS;
}

bool LevelLockManager::is_june() const { return Clock::instance().now_local().date().month() == CHANGE_MONTH; }

QVariantMap LevelLockManager::can_change_now() const {
    auto result = [](bool changeable, const char* mode) {
        return QVariantMap{{QStringLiteral("changeable"), changeable}, {QStringLiteral("mode"), QString::fromLatin1(mode)}};
    };
    if (!_enabled) return result(true, "disabled");
    if (!has_lock()) return result(true, "first");
    if (window_open()) {
        QVariantMap r = result(true, "correction");
        r.insert(QStringLiteral("hours_left"), hours_left_in_window());
        return r;
    }
    if (is_june()) return result(true, "june");
    return result(false, "blocked");
}

QVariantMap LevelLockManager::evaluate(const QString& new_year, const QString& new_stream) const {
    auto result = [](bool allowed, const char* mode, const QString& message = {}) {
        return QVariantMap{{QStringLiteral("allowed"), allowed},
                           {QStringLiteral("mode"), QString::fromLatin1(mode)},
                           {QStringLiteral("message"), message}};
    };
    if (!_enabled) return result(true, "disabled");
    if (!has_lock()) return result(true, "first");
    if (new_year == locked_year() && new_stream == locked_stream()) return result(true, "same");
    if (window_open()) return result(true, "correction");
    if (is_june()) return result(true, "june");
    const auto [year, stream] = labels();
    return result(false, "blocked",
                  QStringLiteral("🔒 لا يمكنك تغيير المستوى.\n\nحسابك مقفل على: %1%2.\n\nكل بريد إلكتروني يفتح مستوىً "
                                 "واحداً فقط، وقد انتهت مهلة التصحيح (12 ساعة).\n\nيمكنك تغيير المستوى فقط في شهر جوان.")
                      .arg(year, stream));
}

void LevelLockManager::commit(const QString& new_year, const QString& new_stream, const QString& mode) {
    if (!_enabled || mode == QLatin1String("same") || mode == QLatin1String("disabled")) return;
    const qint64 now = Clock::instance().unix_seconds();
    const std::string key = account_key().toStdString();
    json e = entry() ? *entry() : json::object();
    if (mode == QLatin1String("first")) {
        e = json{{"year", new_year.toStdString()},
                 {"stream", new_stream.toStdString()},
                 {"first_unix", now},
                 {"correction_used", false},
                 {"last_change_unix", now}};
    } else if (mode == QLatin1String("correction")) {
        e["year"] = new_year.toStdString();
        e["stream"] = new_stream.toStdString();
        e["correction_used"] = true;
        e["last_change_unix"] = now;
    } else if (mode == QLatin1String("june")) {
        e["year"] = new_year.toStdString();
        e["stream"] = new_stream.toStdString();
        e["first_unix"] = now;
        e["correction_used"] = false;
        e["last_change_unix"] = now;
    } else {
        return;
    }
    (*_locks)[key] = std::move(e);
    save();
}

std::pair<QString, QString> LevelLockManager::labels() const {
    const QString year = locked_year();
    const QString stream = locked_stream();
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    if (!curriculum) return {year, {}};
    const QString year_part = curriculum->year_label(year);
    if (curriculum->year_has_no_filiere(year) || stream.isEmpty() || stream == QLatin1String("common_core"))
        return {year_part, {}};
    return {year_part, QStringLiteral(" — ") + curriculum->filiere_label(stream)};
}

QVariantMap LevelLockManager::ui_notice() const {
    if (!_enabled) return {};
    auto notice = [](const QString& title, const QString& body) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("body"), body}};
    };
    if (!has_lock())
        return notice(QStringLiteral("⚠\uFE0F تنبيه مهم جداً — اقرأ بعناية"),
                      QStringLiteral("• اختر مستواك الدراسي وشعبتك بتأنٍّ.\n• كل بريد إلكتروني يفتح مستوىً واحداً فقط.\n• إذا "
                                     "أخطأت، يمكنك التصحيح مرة واحدة فقط خلال 12 ساعة من أول تسجيل.\n• بعد ذلك لا يمكن تغيير "
                                     "المستوى إلا في شهر جوان."));
    const auto [year, stream] = labels();
    if (window_open())
        return notice(QStringLiteral("✏\uFE0F لديك تعديل واحد فقط"),
                      QStringLiteral("مستواك الحالي: %1%2.\nيمكنك تصحيحه مرة واحدة فقط خلال ~%3 ساعة المتبقية.\nاختر "
                                     "بعناية — بعدها لن تستطيع التغيير إلا في شهر جوان.")
                          .arg(year, stream)
                          .arg(int(std::ceil(hours_left_in_window()))));
    if (is_june())
        return notice(QStringLiteral("🗓\uFE0F نافذة جوان مفتوحة"),
                      QStringLiteral("يمكنك تغيير مستواك لهذا الموسم.\nمستواك الحالي: %1%2.").arg(year, stream));
    return notice(QStringLiteral("🔒 مستواك مُقفل"),
                  QStringLiteral("حسابك مقفل على: %1%2.\nلا يمكنك تغيير المستوى الآن — التغيير متاح فقط في شهر جوان.")
                      .arg(year, stream));
}

void LevelLockManager::save() const {
    nlohmann::ordered_json doc;
    doc["locks"] = nlohmann::ordered_json::parse(_locks->dump());
    JsonFile::save_tabs(Paths::user_file(SAVE_PATH), doc);  // a failed write keeps the lock for this run
}
