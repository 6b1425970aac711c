/*
 * Keeps a table of locks, one entry per account key, and decides from it whether a choice of year
 * and stream may be changed. load() reads and mends the table at construction; entry() then finds
 * the current account's entry through account_key(), and the queries build on it. A caller asks
 * evaluate() for a mode and, once the change is settled, hands that mode to commit(), which
 * updates the entry and saves the whole table. Since the key is worked out afresh at each call,
 * signing in or out changes which entry the answers speak of.
 */
#include "learner/signin/LevelLockManager.h"

#include "learner/progress/Curriculum.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"

#include <QFileInfo>

#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {
constexpr const char* COMPONENT = "LevelLock";
constexpr qint64 MAX_FILE_BYTES = 1024 * 1024;  // thousands of accounts
constexpr int MAX_NESTING = 64;                 // a lock table is three levels deep

// A missing key and a value that is not text both give an empty string, so a caller need not tell
// them apart.
QString text_of(const json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? JsonFile::to_qstring(*it) : QString();
}

// The service's text field, when the service reports itself signed in: a sign-in service's
// fields count only once it has verified them.
QString verified_field(const char* service, const char* name) {
    QObject* s = Services::find(QString::fromLatin1(service));
    if (!s || !MetaCall::value(s, "is_signed_in", {}, false).toBool()) return {};
    return s->property(name).toString().trimmed();
}

QString trimmed_property(const char* service, const char* name) {
    QObject* s = Services::find(QString::fromLatin1(service));
    return s ? s->property(name).toString().trimmed() : QString();
}

// A Unix time of the file within [0, now]; false when it is no finite number at all.
bool clamped_time(const json& value, qint64 now, qint64* out) {
    // Non-finite numbers are turned away first, since they have no place in a whole-number range.
    if (!value.is_number() || (value.is_number_float() && !std::isfinite(value.get<double>()))) return false;
    *out = Numbers::whole(value, Numbers::Range{0, now});
    return true;
}

// Checks one entry of the file, mending what it can: a field of the wrong kind is dropped (as
// if missing), a time outside [0, now] is brought inside. False when the entry is no object.
bool mend_entry(json& e, qint64 now, QStringList* bad, const QString& key) {
    if (!e.is_object()) {
        *bad << key;
        return false;
    }
    for (const char* field : {"year", "stream"}) {
        auto it = e.find(field);
        if (it != e.end() && !it->is_string()) {
            // Erasing ends the use of the iterator; the loop looks up the next field afresh.
            e.erase(it);
            *bad << key + QLatin1Char('.') + QLatin1String(field);
        }
    }
    auto used = e.find("correction_used");
    if (used != e.end() && !used->is_boolean()) {
        e.erase(used);
        *bad << key + QStringLiteral(".correction_used");
    }
    for (const char* field : {"first_unix", "last_change_unix"}) {
        auto it = e.find(field);
        if (it == e.end()) continue;
        qint64 t = 0;
        // A time that is no usable number is dropped, while one out of range is kept at the
        // nearest bound. With now at 1000, a stored 1500 becomes 1000 and -5 becomes 0.
        if (!clamped_time(*it, now, &t)) {
            e.erase(it);
            *bad << key + QLatin1Char('.') + QLatin1String(field);
        } else {
            // The comparison spots a value that was changed, by clamping or by losing a fraction,
            // so the file is reported as bad although the entry lives on.
            if (it->get<double>() != double(t)) *bad << key + QLatin1Char('.') + QLatin1String(field);
            *it = t;
        }
    }
    return true;
}
}  // namespace

LevelLockManager::LevelLockManager(QObject* parent, bool enabled)
    : QObject(parent), _enabled(enabled), _locks(std::make_unique<json>(json::object())) {
    load();
}

LevelLockManager::~LevelLockManager() = default;

void LevelLockManager::load() {
    // A file that cannot be used is set aside whole, never saved over: it holds the locks of
    // every account of the device. What could be read of it goes on.
    const QString path = Paths::user_file(SAVE_PATH);
    QByteArray bytes;
    QString aside;
    // Nesting is measured on the raw bytes before load_store() parses them. A file that could not
    // be read within the cap skips this branch and is left to load_store().
    if (Files::read_capped(path, MAX_FILE_BYTES, &bytes) == Files::ReadStatus::Ok &&
        !JsonFile::nesting_within(bytes, MAX_NESTING)) {
        qCritical("%s: Corrupted save file!", COMPONENT);
        aside = StoreFile::set_aside(path);
        qCritical("%s: %s is nested too deeply; kept as %s", COMPONENT, qPrintable(path),
                  qPrintable(aside.isEmpty() ? QStringLiteral("(could not rename it)") : aside));
        // An empty name means the rename failed and the file is still in place, so save() must not
        // write over it.
        _keep_off_disk = aside.isEmpty();
        return;
    }
    json doc;
    if (StoreFile::load_store(COMPONENT, path, doc, MAX_FILE_BYTES, &aside) != StoreFile::Load::Ok) {
        // When no file exists the flag stays false, so a first run can create one.
        _keep_off_disk = QFileInfo::exists(path);  // bad, and still in place
        return;
    }
    QStringList bad;
    auto locks = doc.find("locks");
    // A missing table is normal and gives no locks; one of the wrong kind marks the file as bad.
    if (locks != doc.end() && !locks->is_object()) bad << QStringLiteral("locks");
    const qint64 now = Clock::instance().unix_seconds();
    if (locks != doc.end() && locks->is_object()) {
        for (auto& [key, value] : locks->items()) {
            // Mended as a copy, and added only if it is an object; a refused entry is listed in
            // bad and left out of the table.
            json e = value;
            if (mend_entry(e, now, &bad, QString::fromStdString(key))) StoreFile::append(*_locks, key, std::move(e));
        }
    }
    // The original is moved away before save() writes the mended table under the same name, so the
    // damaged file is kept beside the new one.
    if (StoreFile::set_aside_if_bad(COMPONENT, path, bad, &aside)) {
        if (aside.isEmpty()) _keep_off_disk = true;
        else if (!_locks->empty()) save();  // the other accounts' locks stay on disk
    }
}

// Google's identity wins when both services are signed in. The prefixes keep the two kinds of id
// apart: the id 12345 gives acct:12345 from Google and fb:12345 from Facebook. With neither signed
// in, the key is the shared local_device.
QString LevelLockManager::account_key() const {
    const QString google_subject = verified_field("GoogleAuth", "account_id");
    if (!google_subject.isEmpty()) return QStringLiteral("acct:") + google_subject;
    const QString facebook_id = verified_field("FacebookAuth", "verified_id");
    if (!facebook_id.isEmpty()) return QStringLiteral("fb:") + facebook_id;
    return QStringLiteral("local_device");
}

QString LevelLockManager::legacy_key() const {
    // Older versions keyed an account by its e-mail: Google's first, else Facebook's.
    if (!verified_field("GoogleAuth", "account_id").isEmpty()) return trimmed_property("GoogleAuth", "email").toLower();
    if (!verified_field("FacebookAuth", "verified_id").isEmpty())
        return trimmed_property("FacebookAuth", "email").toLower();
    return {};
}

// Finds the entry under the verified key, or moves one over from the legacy key and saves. The
// pointer leads into the table itself, so it must not be held across a change to the table.
const json* LevelLockManager::entry() const {
    const std::string key = account_key().toStdString();
    auto it = _locks->find(key);
    if (it != _locks->end()) return it->is_object() ? &*it : nullptr;
    // Without a verified account there is no key to move an old entry to; a disabled lock moves
    // nothing either.
    if (!_enabled || key == "local_device") return nullptr;
    const std::string legacy = legacy_key().toStdString();
    auto old = legacy.empty() ? _locks->end() : _locks->find(legacy);
    if (old == _locks->end() || !old->is_object()) return nullptr;
    // The value is taken out before the erase, which would otherwise destroy it.
    json moved = std::move(*old);
    _locks->erase(old);
    StoreFile::append(*_locks, key, std::move(moved));
    save();
    // The entry was just appended, so it is the last one.
    return &_locks->back();
}

// A lock means a non-empty year: an entry whose year was dropped while loading counts as no lock,
// and the next choice is treated as the first.
bool LevelLockManager::has_lock() const { return _enabled && !locked_year().isEmpty(); }

QString LevelLockManager::locked_year() const {
    const json* e = entry();
    return e ? text_of(*e, "year") : QString();
}

QString LevelLockManager::locked_stream() const {
    const json* e = entry();
    return e ? text_of(*e, "stream") : QString();
}

// Hours since the choice that opened the current window. A first_unix 9000 seconds ago gives 2.5,
// which leaves 9.5 of the 12; no entry gives 0.0.
double LevelLockManager::hours_since_first() const {
    const json* e = entry();
    if (!e) return 0.0;
    auto it = e->find("first_unix");
    if (it == e->end() || !it->is_number_integer()) return 0.0;  // mended to [0, then] at load
    return double(Clock::instance().unix_seconds() - it->get<qint64>()) / 3600.0;
}

double LevelLockManager::hours_left_in_window() const {
    return std::max(0.0, CORRECTION_WINDOW_HOURS - hours_since_first());
}

// Open while a year is locked, the correction is unspent and at most 12 hours have passed, the
// twelfth included.
bool LevelLockManager::window_open() const {
    const json* e = entry();
    if (!e || text_of(*e, "year").isEmpty()) return false;
    auto used = e->find("correction_used");
    if (used != e->end() && used->is_boolean() && used->get<bool>()) return false;
    return hours_since_first() <= CORRECTION_WINDOW_HOURS;
}

// Uses the local date, unlike the window, which is counted in Unix seconds.
bool LevelLockManager::is_june() const { return Clock::instance().now_local().date().month() == CHANGE_MONTH; }

QVariantMap LevelLockManager::can_change_now() const {
    auto result = [](bool changeable, const char* mode) {
        return QVariantMap{{QStringLiteral("changeable"), changeable}, {QStringLiteral("mode"), QString::fromLatin1(mode)}};
    };
    if (!_enabled) return result(true, "disabled");
    if (!has_lock()) return result(true, "first");
    // The window is tested before the month: in June an unspent correction is used first, and only
    // after it does the mode become june.
    if (window_open()) {
        QVariantMap r = result(true, "correction");
        r.insert(QStringLiteral("hours_left"), hours_left_in_window());
        return r;
    }
    if (is_june()) return result(true, "june");
    return result(false, "blocked");
}

// Gives a verdict and changes no choice; the returned mode is what commit() expects.
QVariantMap LevelLockManager::evaluate(const QString& new_year, const QString& new_stream) const {
    auto result = [](bool allowed, const char* mode, const QString& message = {}) {
        return QVariantMap{{QStringLiteral("allowed"), allowed},
                           {QStringLiteral("mode"), QString::fromLatin1(mode)},
                           {QStringLiteral("message"), message}};
    };
    if (!_enabled) return result(true, "disabled");
    if (!has_lock()) return result(true, "first");
    // Tested before the window, so confirming the present choice does not spend the correction.
    if (new_year == locked_year() && new_stream == locked_stream()) return result(true, "same");
    if (window_open()) return result(true, "correction");
    if (is_june()) return result(true, "june");
    const auto [year, stream] = labels();
    return result(false, "blocked",
                  QStringLiteral("🔒 لا يمكنك تغيير المستوى.\n\nحسابك مقفل على: %1%2.\n\nكل بريد إلكتروني يفتح مستوىً "
                                 "واحداً فقط، وقد انتهت مهلة التصحيح (12 ساعة).\n\nيمكنك تغيير المستوى فقط في شهر جوان.")
                      .arg(year, stream));
}

// Applies a mode that evaluate() gave for the same choice; the rules are not evaluated again here.
// Modes that change nothing, and unknown ones such as blocked, leave the table as it was.
void LevelLockManager::commit(const QString& new_year, const QString& new_stream, const QString& mode) {
    if (!_enabled || mode == QLatin1String("same") || mode == QLatin1String("disabled")) return;
    const qint64 now = Clock::instance().unix_seconds();
    const std::string key = account_key().toStdString();
    // Works on a copy, so an unknown mode can return below without having touched the table.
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
        // first_unix is left alone: the correction is spent, and the window still counts from the
        // first choice.
        e["correction_used"] = true;
        e["last_change_unix"] = now;
    } else if (mode == QLatin1String("june")) {
        e["year"] = new_year.toStdString();
        e["stream"] = new_stream.toStdString();
        // A June change restarts the clock, and the next line restores the correction, so twelve
        // new hours begin.
        e["first_unix"] = now;
        e["correction_used"] = false;
        e["last_change_unix"] = now;
    } else {
        return;
    }
    (*_locks)[key] = std::move(e);
    save();
}

// The stream part carries its own dash and is empty when there is no stream to show, so texts can
// join both parts as %1%2 in either case.
std::pair<QString, QString> LevelLockManager::labels() const {
    const QString year = locked_year();
    const QString stream = locked_stream();
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    // Without the curriculum the bare year code stands in for its label.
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
    // The cases follow the order of can_change_now(), so the notice agrees with what the learner
    // may do. Both read the clock at the moment they are called.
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
    // Set when a damaged file could not be moved away; writing now would destroy the locks still
    // in it.
    if (_keep_off_disk) return;  // the lock holds in memory for this run
    json doc = json::object();
    doc["locks"] = *_locks;
    JsonFile::save_tabs(Paths::user_file(SAVE_PATH), doc);  // a failed write keeps the lock for this run
}
