#include "learner/review/AdaptiveChainStore.h"

#include "learner/progress/LearnerScope.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"

#include <QCryptographicHash>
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

bool whole_number_within_0_14(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return false;
    const double whole = std::trunc(it->get<double>());
    return whole >= 0.0 && whole <= 14.0;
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
        if (!whole_number_within_0_14(ev, key)) return false;
    return true;
}

QString absolute_state_path(const QString& key, const QString& directory) {
    return QFileInfo(AdaptiveChainStore::state_path(key, directory)).absoluteFilePath();
}

QByteArray sha256_hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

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
    if (due == value.end() || !due->is_number() || due->get<double>() < 0.0) return false;
    return valid_text_list(value, "exposed_assessment", false) && valid_text_list(value, "exposed_questions", false) &&
           valid_text_list(value, "exposed_fingerprints", true) && valid_evidence(value);
}

QString AdaptiveChainStore::state_path(const QString& key, const QString& directory) {
    return Paths::user_file(directory) + QLatin1Char('/') + key + QStringLiteral(".json");
}

json AdaptiveChainStore::load_state(const QString& key, const QString& directory) {
    if (!valid_key(key)) return failure("invalid_context");
    QByteArray bytes;
    switch (Files::read_capped(state_path(key, directory), MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Missing: return success(json::object());
    case Files::ReadStatus::Unreadable: return failure("read_failed");
    case Files::ReadStatus::TooLarge: return failure("file_too_large");
    case Files::ReadStatus::Ok: break;
    }
    json state;
    if (!JsonFile::parse(bytes, state) || !valid_state(state)) return failure("invalid_saved_state");
    return success(std::move(state));
}

json AdaptiveChainStore::summary_of(const json& state) {
    auto whole = [&](const char* key) -> json {
        auto it = state.find(key);
        if (it == state.end() || !it->is_number()) return 0;
        if (it->is_number_integer()) return *it;
        return static_cast<qint64>(std::trunc(it->get<double>()));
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
    switch (Files::read_capped(path, MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Missing: summaries.drop(path); return success(json::object());
    case Files::ReadStatus::Unreadable: summaries.drop(path); return failure("read_failed");
    case Files::ReadStatus::TooLarge: summaries.drop(path); return failure("file_too_large");
    case Files::ReadStatus::Ok: break;
    }
    // Unchanged bytes cost a hash, never a parse.
    const QByteArray fingerprint = sha256_hex(bytes);
    auto hit = summaries.entries.constFind(path);
    if (hit != summaries.entries.cend() && hit->fingerprint == fingerprint) return success(hit->summary);
    json state;
    if (!JsonFile::parse(bytes, state) || !valid_state(state)) {
        summaries.drop(path);
        return failure("invalid_saved_state");
    }
    json summary = summary_of(state);
    summaries.store(path, fingerprint, summary);
    return success(std::move(summary));
}

bool AdaptiveChainStore::save_state(const QString& key, const json& value, const QString& directory) {
    if (!valid_key(key) || !valid_state(value)) return false;
    // nlohmann::json objects keep their keys sorted, so the file's order is stable.
    const QByteArray text = JsonFile::dump_tabs(value);
    if (text.size() > MAX_BYTES) return false;
    const QString path = absolute_state_path(key, directory);
    if (!Files::atomic_write(path, text)) return false;
    cache().drop(path);
    return true;
}

bool AdaptiveChainStore::summary_cached(const QString& absolute_path) {
    return cache().entries.contains(absolute_path);
}
