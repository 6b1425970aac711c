#include "learner/review/AdaptiveChainStore.h"

#include "learner/progress/LearnerScope.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "engine/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

using nlohmann::json;

const QString AdaptiveChainStore::DIRECTORY = QStringLiteral("adaptive_chain");

namespace {
constexpr std::size_t MAX_LIST = 2000;

// Summaries by absolute path, first in first out; refreshing an entry keeps its place.
struct SummaryCache {
    struct Entry {
        QByteArray fingerprint;
        json summary;
    };
    QHash<QString, Entry> entries;
    QList<QString> order;

    void drop(const QString& path) {
        if (entries.remove(path)) order.removeOne(path);
    }
    void store(const QString& path, const QByteArray& fingerprint, const json& summary) {
        auto it = entries.find(path);
        if (it != entries.end()) {
            it->fingerprint = fingerprint;
            it->summary = summary;
            return;
        }
        while (order.size() >= AdaptiveChainStore::SUMMARY_CACHE_LIMIT) entries.remove(order.takeFirst());
        entries.insert(path, Entry{fingerprint, summary});
        order.append(path);
    }
};

SummaryCache& cache() {
    static SummaryCache summaries;
    return summaries;
}

// What this process found at each state path it read or wrote: empty for a file it can use, else
// the load error. A save keeps an unusable file aside before writing over it.
QHash<QString, QString>& usable_files() {
    static QHash<QString, QString> known;
    return known;
}

json failure(const char* error) { return json{{"ok", false}, {"error", error}}; }
json success(json state) { return json{{"ok", true}, {"state", std::move(state)}}; }

bool whole_one(const json& v) { return v.is_number() && v.get<double>() == 1.0; }

bool is_bool(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_boolean();
}

bool present_not_empty(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    if (it->is_string()) return !it->get_ref<const std::string&>().empty();
    if (it->is_array() || it->is_object()) return !it->empty();
    return true;
}

bool is_hex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool valid_event(const json& e) {
    return e.is_object() && is_bool(e, "correct") && is_bool(e, "assisted") && present_not_empty(e, "question_id") &&
           present_not_empty(e, "session_id");
}

// Optional list of at most 2000 non-empty texts.
bool valid_text_list(const json& state, const char* key, bool fingerprints) {
    auto it = state.find(key);
    if (it == state.end()) return true;
    if (!it->is_array() || it->size() > MAX_LIST) return false;
    for (const json& entry : *it) {
        if (!entry.is_string()) return false;
        const auto& s = entry.get_ref<const std::string&>();
        if (s.empty() || (fingerprints && !is_hex64(s))) return false;
    }
    return true;
}

// A count of one session's answers: a number from 0 to 14, nothing cut off first.
bool number_within_0_14(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    const double value = it->get<double>();
    return value >= 0.0 && value <= 14.0;
}

bool valid_evidence(const json& state) {
    auto it = state.find("last_evidence");
    if (it == state.end()) return true;
    const json& ev = *it;
    if (!ev.is_object()) return false;
    auto version = ev.find("policy_version");
    if (version == ev.end() || !whole_one(*version)) return false;
    auto scope = ev.find("scope");
    if (scope == ev.end() || !(*scope == "varied_bank_sample" || *scope == "limited_bank_sample")) return false;
    for (const char* key : {"sufficient", "varied", "free_proof_assessed"})
        if (!is_bool(ev, key)) return false;
    for (const char* key : {"independent_correct", "distinct_items", "family_count"})
        if (!number_within_0_14(ev, key)) return false;
    return true;
}

QString absolute_state_path(const QString& key, const QString& directory) {
    return QFileInfo(AdaptiveChainStore::state_path(key, directory)).absoluteFilePath();
}

QByteArray sha256_hex(const QByteArray& bytes) { return Crypto::sha256_hex(bytes).toLatin1(); }

QString account_id(const char* service) {
    return Services::read_text(Services::find(QString::fromLatin1(service)), "account_id");
}
}  // namespace

QString AdaptiveChainStore::identity() {
    // An account id that qualifies goes in as held, untrimmed.
    for (const char* service : {"GoogleAuth", "FacebookAuth"}) {
        const QString id = account_id(service);
        if (!id.trimmed().isEmpty()) return QString::fromLatin1(service) + QLatin1Char(':') + id;
    }
    const QString local = LearnerScope::student_id();
    if (local.trimmed().isEmpty()) return {};
    return QStringLiteral("local:") + local;
}

QString AdaptiveChainStore::context(const QObject*) {
    if (!Services::find(QStringLiteral("Profile"))) return {};
    const QString who = identity();
    if (who.isEmpty()) return {};
    const QString text = who + QLatin1Char('|') + LearnerScope::year() + QLatin1Char('|') +
                         LearnerScope::effective_stream() + QStringLiteral("|chain_v1");
    return QString::fromLatin1(sha256_hex(text.toUtf8()));
}

bool AdaptiveChainStore::valid_key(const QString& key) {
    // Only what context() makes: 64 lowercase hex digits, so one learner has one file name.
    if (key.size() != 64) return false;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f'))) return false;
    }
    return true;
}

bool AdaptiveChainStore::valid_state(const json& value) {
    if (!value.is_object()) return false;
    auto version = value.find("schema_version");
    if (version == value.end() || !whole_one(*version)) return false;
    auto status = value.find("status");
    if (status == value.end() ||
        !(*status == "not_assessed" || *status == "needs_support" || *status == "improving" ||
          *status == "stable_initial"))
        return false;
    auto history = value.find("history");
    if (history == value.end() || !history->is_array() || history->size() > MAX_LIST) return false;
    for (const json& e : *history)
        if (!valid_event(e)) return false;
    auto due = value.find("review_due");
    if (due == value.end() || !due->is_number() || !std::isfinite(due->get<double>()) || due->get<double>() < 0.0)
        return false;
    // A state nested deeper than the reader takes could be written but never read back.
    return valid_text_list(value, "exposed_assessment", false) && valid_text_list(value, "exposed_questions", false) &&
           valid_text_list(value, "exposed_fingerprints", true) && valid_evidence(value) &&
           JsonFile::nesting_within(value);
}

QString AdaptiveChainStore::state_path(const QString& key, const QString& directory) {
    return Paths::user_file(directory) + QLatin1Char('/') + key + QStringLiteral(".json");
}

namespace {
const char* read_error(Files::ReadStatus status) {
    switch (status) {
    case Files::ReadStatus::Unreadable: return "read_failed";
    case Files::ReadStatus::TooLarge: return "file_too_large";
    default: return nullptr;
    }
}

// Reads the file at path; a file that cannot be read is remembered as unusable for the next save.
Files::ReadStatus read_state(const QString& path, QByteArray* bytes) {
    const Files::ReadStatus status = Files::read_capped(path, AdaptiveChainStore::MAX_BYTES, bytes);
    if (status == Files::ReadStatus::Missing) usable_files().remove(path);
    else if (status != Files::ReadStatus::Ok) usable_files().insert(path, QString::fromLatin1(read_error(status)));
    return status;
}

// Parses and checks a state, remembering whether the file at path is usable.
bool parse_state(const QString& path, const QByteArray& bytes, json& state) {
    const bool usable =
        JsonFile::parse(bytes, state, AdaptiveChainStore::MAX_BYTES) && AdaptiveChainStore::valid_state(state);
    usable_files().insert(path, usable ? QString() : QStringLiteral("invalid_saved_state"));
    return usable;
}
}  // namespace

json AdaptiveChainStore::load_state(const QString& key, const QString& directory) {
    if (!valid_key(key)) return failure("invalid_context");
    const QString path = absolute_state_path(key, directory);
    QByteArray bytes;
    const Files::ReadStatus status = read_state(path, &bytes);
    if (status == Files::ReadStatus::Missing) return success(json::object());
    if (const char* error = read_error(status)) return failure(error);
    json state;
    if (!parse_state(path, bytes, state)) return failure("invalid_saved_state");
    return success(std::move(state));
}

json AdaptiveChainStore::summary_of(const json& state) {
    // Instants held to what a time can be, so a damaged number reads as a sane one.
    auto whole = [&](const char* key) -> json {
        auto it = state.find(key);
        return it == state.end() ? 0 : Numbers::whole(*it, Numbers::UNIX);
    };
    json summary = {
        {"status", state.value("status", json())},
        {"review_due", whole("review_due")},
        {"updated_at", whole("updated_at")},
        {"cause", state.contains("cause") ? state["cause"] : json("unknown")},
        {"has_history", state.contains("history") && !state["history"].empty()},
        {"cause_confidence", state.contains("cause_confidence") ? state["cause_confidence"] : json("none")},
        {"last_evidence", state.contains("last_evidence") ? state["last_evidence"] : json::object()},
    };
    if (state.contains("skill_id")) summary["skill_id"] = state["skill_id"];
    return summary;
}

json AdaptiveChainStore::load_summary(const QString& key, const QString& directory) {
    if (!valid_key(key)) return failure("invalid_context");
    const QString path = absolute_state_path(key, directory);
    auto& summaries = cache();
    QByteArray bytes;
    const Files::ReadStatus status = read_state(path, &bytes);
    if (status != Files::ReadStatus::Ok) {
        summaries.drop(path);
        const char* error = read_error(status);
        return error ? failure(error) : success(json::object());
    }
    // Unchanged bytes cost a hash, never a parse.
    const QByteArray fingerprint = sha256_hex(bytes);
    auto hit = summaries.entries.constFind(path);
    if (hit != summaries.entries.cend() && hit->fingerprint == fingerprint) return success(hit->summary);
    json state;
    if (!parse_state(path, bytes, state)) {
        summaries.drop(path);
        return failure("invalid_saved_state");
    }
    json summary = summary_of(state);
    summaries.store(path, fingerprint, summary);
    return success(std::move(summary));
}

namespace {
// Reading never renames, but writing over a file that could not be read would lose it: such a
// file is kept aside first. A file this process has not read yet is checked now.
bool keep_unusable_aside(const QString& path) {
    if (!QFileInfo(path).isFile()) return true;  // nothing to keep; a folder there fails the write
    if (!usable_files().contains(path)) {
        QByteArray bytes;
        json state;
        if (read_state(path, &bytes) == Files::ReadStatus::Ok) parse_state(path, bytes, state);
    }
    const QString error = usable_files().take(path);
    if (error.isEmpty()) return true;
    return !StoreFile::keep_aside("AdaptiveChainStore", path, error).isEmpty();
}
}  // namespace

bool AdaptiveChainStore::save_state(const QString& key, const json& value, const QString& directory) {
    if (!valid_key(key) || !valid_state(value)) return false;
    // nlohmann::json objects keep their keys sorted, so the file's order is stable.
    const QByteArray text = JsonFile::dump_tabs(value);
    if (text.size() > MAX_BYTES) return false;
    const QString path = absolute_state_path(key, directory);
    if (!keep_unusable_aside(path)) return false;
    if (!Files::atomic_write(path, text)) return false;
    usable_files().insert(path, QString());
    cache().drop(path);
    return true;
}

bool AdaptiveChainStore::summary_cached(const QString& absolute_path) {
    return cache().entries.contains(absolute_path);
}
