#include "quiz/StudyAdviceStore.h"

#include "engine/Numbers.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QCoreApplication>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

using nlohmann::json;
using nlohmann::ordered_json;

const QString StudyAdviceStore::DIRECTORY = QStringLiteral("study_advice_v1");

namespace {
constexpr qint64 MERGE_WINDOW = 30 * 86400;  // a weak run this soon after strong evidence does not replace it
constexpr std::size_t MAX_MODULE = 128, MAX_TOPIC = 512;
constexpr int MAX_TOTAL = 200;
// No real count or time comes near 2^53, and every whole number up to it converts exactly; a
// larger value (1e300) could not become an integer at all.
constexpr double MAX_WHOLE = 9007199254740992.0;

// The eleven counters after module and topic, in the order a row is written.
const char* const COUNTERS[] = {"total", "independent", "correct", "fresh", "fresh_correct", "wrong",
                                "basic_wrong", "assisted", "skipped", "limited", "updated_at"};

// A file's rows and seen fingerprints, both JSON lists, as read and checked.
struct Stored {
    bool ok = false;
    json rows = json::array();
    json seen = json::array();
};

std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

bool text_within(const json& row, const char* key, std::size_t limit) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_string()) return false;
    const auto& text = it->get_ref<const std::string&>();
    return !text.empty() && characters(text) <= limit;
}

bool whole_counter(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return false;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() <= std::uint64_t(MAX_WHOLE);
    if (it->is_number_integer()) return it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= qint64(MAX_WHOLE);
    const double v = it->get<double>();
    return std::isfinite(v) && v >= 0.0 && v <= MAX_WHOLE && v == std::floor(v);
}

// Only for counters already checked by whole_counter.
qint64 counter(const json& row, const char* key) {
    const json& v = row.at(key);
    return Numbers::whole(v, Numbers::COUNT);
}

bool hex64(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

std::string row_key(const json& row) {
    return row.at("module").get<std::string>() + '\0' + row.at("topic").get<std::string>();
}

Stored refused() { return {}; }

// The last file read or written and what it holds. Every call still reads the file, but bytes
// that have not changed are not parsed and checked again: the chapter check saves once for
// every question it shows, and the round quiz loads before it saves.
struct LastFile {
    QString path;
    QByteArray bytes;
    Stored stored;
};

LastFile& last_file() {
    static LastFile file;
    return file;
}

Stored read_file(const QString& key) {
    if (!AdaptiveChainStore::valid_key(key)) return refused();
    const QString path = StudyAdviceStore::file_path(key);
    QByteArray bytes;
    switch (Files::read_capped(path, StudyAdviceStore::MAX_BYTES, &bytes)) {
    case Files::ReadStatus::Missing: return Stored{true};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return refused();
    case Files::ReadStatus::Ok: break;
    }
    LastFile& last = last_file();
    if (last.path == path && last.bytes == bytes) return last.stored;
    json file;
    if (!JsonFile::parse(bytes, file) || !file.is_object()) return refused();
    auto schema = file.find("schema");
    auto owner = file.find("owner");
    auto rows = file.find("rows");
    if (schema == file.end() || !schema->is_number() || schema->get<double>() != StudyAdviceStore::SCHEMA)
        return refused();
    if (owner == file.end() || *owner != key.toStdString()) return refused();
    if (rows == file.end() || !rows->is_array() || rows->size() > std::size_t(StudyAdviceStore::MAX_ROWS))
        return refused();
    Stored stored{true};
    auto seen = file.find("seen");
    if (seen != file.end()) {
        if (!seen->is_array() || seen->size() > std::size_t(StudyAdviceStore::MAX_SEEN)) return refused();
        for (const json& fingerprint : *seen)
            if (!fingerprint.is_string() || !hex64(fingerprint.get_ref<const std::string&>())) return refused();
        stored.seen = std::move(*seen);
    }
    std::unordered_map<std::string, int> keys;
    for (const json& row : *rows)
        if (!StudyAdviceStore::valid(row) || !keys.emplace(row_key(row), 0).second) return refused();
    stored.rows = std::move(*rows);
    last = {path, std::move(bytes), stored};
    return stored;
}

// The thirteen row keys and nothing else, the counters as integers.
ordered_json reduced(const json& row) {
    ordered_json out;
    out["module"] = row.at("module").get<std::string>();
    out["topic"] = row.at("topic").get<std::string>();
    for (const char* key : COUNTERS) out[key] = counter(row, key);
    return out;
}

// The stored row stays when it holds strong evidence and the new run is weak and comes soon after.
bool keeps_stored(const ordered_json& stored, const ordered_json& incoming) {
    const auto n = [](const ordered_json& row, const char* key) { return row.at(key).get<qint64>(); };
    const bool weak_run = n(incoming, "fresh") < 3 && n(incoming, "wrong") < 2;
    const bool strong_stored = n(stored, "fresh") >= 3 || n(stored, "wrong") >= 2;
    return weak_run && strong_stored && n(incoming, "updated_at") <= n(stored, "updated_at") + MERGE_WINDOW;
}

// The file as nlohmann's compact dump writes it. The fingerprints, up to 4,096 of them, are
// checked hexadecimal text that needs no escaping, so they are joined directly.
QByteArray compact_file(const QString& owner, const std::vector<ordered_json>& rows, const json& seen) {
    ordered_json head;
    head["schema"] = StudyAdviceStore::SCHEMA;
    head["owner"] = owner.toStdString();
    head["rows"] = rows;
    QByteArray text = JsonFile::dump_compact(head);
    text.chop(1);  // the closing brace
    text.reserve(text.size() + qsizetype(seen.size()) * 67 + 12);
    text += ",\"seen\":[";
    bool first = true;
    for (const json& fingerprint : seen) {
        const auto& hex = fingerprint.get_ref<const std::string&>();
        if (!first) text += ',';
        first = false;
        text += '"';
        text.append(hex.data(), qsizetype(hex.size()));
        text += '"';
    }
    text += "]}";
    return text;
}

void raise_revision() {
    if (QCoreApplication* loop = QCoreApplication::instance())
        Node::set_meta(loop, StudyAdviceStore::REVISION_KEY, StudyAdviceStore::revision() + 1);
}
}  // namespace

QString StudyAdviceStore::file_path(const QString& key) {
    return Paths::user_file(DIRECTORY) + QLatin1Char('/') + key + QStringLiteral(".json");
}

qint64 StudyAdviceStore::revision() {
    const QCoreApplication* loop = QCoreApplication::instance();
    return loop ? Node::get_meta(loop, REVISION_KEY, 0).toLongLong() : 0;
}

bool StudyAdviceStore::valid(const json& row) {
    if (!row.is_object() || !text_within(row, "module", MAX_MODULE) || !text_within(row, "topic", MAX_TOPIC))
        return false;
    for (const char* key : COUNTERS)
        if (!whole_counter(row, key)) return false;
    const auto n = [&](const char* key) { return counter(row, key); };
    if (n("updated_at") <= 0 || n("total") < 1 || n("total") > MAX_TOTAL) return false;
    return n("independent") + n("assisted") + n("skipped") + n("limited") == n("total") &&
           n("correct") + n("wrong") == n("independent") && n("fresh") <= n("independent") &&
           n("fresh_correct") <= n("fresh") && n("fresh_correct") <= n("correct") && n("basic_wrong") <= n("wrong");
}

json StudyAdviceStore::load_rows(const QObject* root) {
    const QString key = AdaptiveChainStore::context(root);
    Stored stored = key.isEmpty() ? refused() : read_file(key);
    json result = json::object();
    result["ok"] = stored.ok;
    result["rows"] = std::move(stored.rows);
    result["seen"] = std::move(stored.seen);
    return result;
}

bool StudyAdviceStore::save(const QObject* root, const QString& expected_owner, const json& rows,
                            const QStringList& exposures) {
    // The learner, year or stream may have changed since the caller collected these answers.
    if (expected_owner.isEmpty() || expected_owner != AdaptiveChainStore::context(root)) return false;
    if (!rows.is_array()) return false;
    Stored stored = read_file(expected_owner);
    if (!stored.ok) return false;  // a file that cannot be trusted is never replaced

    std::vector<ordered_json> merged;
    std::unordered_map<std::string, std::size_t> place;
    for (const json& row : stored.rows) {
        place.emplace(row_key(row), merged.size());
        merged.push_back(reduced(row));
    }
    for (const json& row : rows) {
        if (!valid(row)) return false;
        ordered_json incoming = reduced(row);
        auto found = place.find(row_key(row));
        if (found == place.end()) {
            place.emplace(row_key(row), merged.size());
            merged.push_back(std::move(incoming));
        } else if (!keeps_stored(merged[found->second], incoming)) {
            merged[found->second] = std::move(incoming);  // runs are never added together
        }
    }
    // Stable, so rows of equal times keep their stored order and a re-save does not reshuffle them.
    std::stable_sort(merged.begin(), merged.end(), [](const ordered_json& a, const ordered_json& b) {
        return a.at("updated_at").get<qint64>() > b.at("updated_at").get<qint64>();
    });
    if (merged.size() > std::size_t(MAX_ROWS)) merged.resize(MAX_ROWS);

    for (const QString& exposure : exposures)
        if (!hex64(exposure.toStdString())) return false;
    auto& seen = stored.seen.get_ref<json::array_t&>();
    for (const QString& exposure : exposures) {
        const json fingerprint = exposure.toStdString();
        seen.erase(std::remove(seen.begin(), seen.end(), fingerprint), seen.end());
        seen.push_back(fingerprint);  // the last time shown decides its place
    }
    if (seen.size() > std::size_t(MAX_SEEN)) seen.erase(seen.begin(), seen.end() - MAX_SEEN);

    const QString path = file_path(expected_owner);
    QByteArray text = compact_file(expected_owner, merged, stored.seen);
    if (!Files::atomic_write(path, text)) return false;
    stored.rows = json::array();
    for (const ordered_json& row : merged) stored.rows.push_back(json(row));
    last_file() = {path, std::move(text), std::move(stored)};
    raise_revision();
    return true;
}
