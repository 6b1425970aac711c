/*
 * Reads and writes the JSON row that holds a learner's answer for one chapter. Both save calls
 * check their own value, then share one write path, which first reads the stored row through the
 * loader, so reading and writing agree on what a valid row is. The file path is derived from the
 * learner key, level and chapter, and the row repeats all three so that a read can confirm them.
 * Nothing is cached: each call works out the current learner again from the root object.
 */
#include "lessons/ChapterConfidenceStore.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;
using nlohmann::ordered_json;

const QString ChapterConfidenceStore::DIRECTORY = QStringLiteral("chapter_confidence");

namespace {
const char* const DECISIONS[] = {"skip", "practice", "test"};

bool is_decision(const std::string& text) {
    for (const char* d : DECISIONS)
        if (text == d) return true;
    return false;
}

// Without a second argument the data is an empty object, so a caller can tell "never answered"
// (ok, empty) from a stored row (ok, filled).
json result(bool ok, json data = json::object()) { return json{{"ok", ok}, {"data", std::move(data)}}; }

// A missing key or a value that is not a string counts as a mismatch instead of throwing.
bool text_is(const json& row, const char* key, const QString& wanted) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() && *it == wanted.toStdString();
}

bool valid_rating(const json& row) {
    auto it = row.find("rating");
    if (it == row.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    return v == std::floor(v) && v >= 0.0 && v <= 3.0;  // 2.0 is a rating, 2.5 is not
}

// Steps 1 to 6 of a write; `field` and `value` are the kind's own key.
bool write_row(const QObject* root, const QString& expected_owner, const QString& level, const QString& chapter,
               const char* kind, const char* field, const json& value) {
    // The caller passes the key it got earlier; if the learner has changed since, the keys differ
    // and the answer is not filed under the new learner. The empty test comes first because two
    // empty keys would compare equal.
    if (expected_owner.isEmpty() || expected_owner != ChapterConfidenceStore::owner_key(root)) return false;
    if (level.isEmpty() || chapter.isEmpty() || !Services::find(QStringLiteral("Profile"))) return false;
    if (LearnerScope::year() != level) return false;
    const QString path = ChapterConfidenceStore::path_for(expected_owner, level, chapter);
    // A damaged or foreign row is left as it is; an answer is never written over it.
    const json stored = ChapterConfidenceStore::load_rating(root, level, chapter);
    // Both a missing row and a valid earlier one pass here. A stored "skip" can therefore be
    // replaced by a rating of 2, and as the row is built afresh, no old "decision" key stays
    // behind.
    if (stored.at("ok") != true) return false;
    ordered_json row;
    row["schema"] = ChapterConfidenceStore::SCHEMA;
    row["owner"] = expected_owner.toStdString();
    row["level"] = level.toStdString();
    row["chapter"] = chapter.toStdString();
    row["updated_at"] = Clock::instance().unix_seconds();
    row["kind"] = kind;
    row[field] = value;
    const QByteArray text = JsonFile::dump_compact(row);
    // A row the reader would refuse would block every later answer for the chapter.
    if (text.size() > ChapterConfidenceStore::MAX_BYTES) return false;
    return Files::atomic_write(path, text);
}
}  // namespace

QString ChapterConfidenceStore::owner_key(const QObject* root) { return AdaptiveChainStore::context(root); }

QString ChapterConfidenceStore::path_for(const QString& owner, const QString& level, const QString& chapter) {
    // Hashing gives a file name of fixed length and plain hex digits, whatever characters the
    // chapter holds.
    const QString text = owner + QLatin1Char('|') + level + QLatin1Char('|') + chapter;
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
    return Paths::user_file(DIRECTORY) + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".json");
}

bool ChapterConfidenceStore::save(const QObject* root, const QString& expected_owner, const QString& level,
                                  const QString& chapter, int rating) {
    // Refuses -1, the prompt's value for "not rated yet", before anything is read or written.
    if (rating < 0 || rating > 3) return false;
    return write_row(root, expected_owner, level, chapter, "self_report", "rating", rating);
}

bool ChapterConfidenceStore::save_decision(const QObject* root, const QString& expected_owner, const QString& level,
                                           const QString& chapter, const QString& decision) {
    const std::string text = decision.toStdString();
    if (!is_decision(text)) return false;
    return write_row(root, expected_owner, level, chapter, "choice", "decision", text);
}

json ChapterConfidenceStore::load_rating(const QObject* root, const QString& level, const QString& chapter) {
    const QString owner = owner_key(root);
    if (owner.isEmpty()) return result(false);
    QByteArray bytes;
    switch (Files::read_capped(path_for(owner, level, chapter), MAX_BYTES, &bytes)) {
    // No file is a normal state, and must be ok or the first answer could never be written.
    case Files::ReadStatus::Missing: return result(true);
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return result(false);
    case Files::ReadStatus::Ok: break;
    }
    json row;
    if (!JsonFile::parse(bytes, row) || !row.is_object()) return result(false);
    auto schema = row.find("schema");
    // Compared as a number, so 1 and 1.0 both match; a row with any other schema is refused and,
    // through the write check, also kept from being overwritten.
    if (schema == row.end() || !schema->is_number() || schema->get<double>() != double(SCHEMA)) return result(false);
    if (!text_is(row, "owner", owner) || !text_is(row, "level", level) || !text_is(row, "chapter", chapter))
        return result(false);
    auto kind = row.find("kind");
    if (kind == row.end() || !kind->is_string()) return result(false);
    if (*kind == "self_report") {
        if (!valid_rating(row)) return result(false);
    } else if (*kind == "choice") {
        auto decision = row.find("decision");
        if (decision == row.end() || !decision->is_string() || !is_decision(decision->get<std::string>()))
            return result(false);
    } else {
        return result(false);
    }
    return result(true, std::move(row));
}
