/*
 * Keeps self-assessment marks in one JSON file per owner and works out progress from them. record
 * and progress both go through load_state, which checks the key, the size, the stored owner and
 * the shape of the marks before handing anything on. record then changes one mark and rewrites the
 * whole file. Card ids must be made with card_id on the writing side too, because progress looks
 * marks up by that text.
 */
#include "lessons/SeriesCompletionStore.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

using nlohmann::json;

const QString SeriesCompletionStore::DIRECTORY = QStringLiteral("series_completion_v1");

namespace {
json refused() { return json{{"ok", false}}; }

// Checks both levels, module to card id to boolean; a single mark of another type makes the whole
// file invalid.
bool valid_modules(const json& modules) {
    if (!modules.is_object()) return false;
    for (const auto& [module, marks] : modules.items()) {
        if (!marks.is_object()) return false;
        for (const auto& [id, mark] : marks.items())
            if (!mark.is_boolean()) return false;
    }
    return true;
}
}  // namespace

// Exactly 64 hex digits in either letter case, which also keeps separators and dots out of the
// file name.
bool SeriesCompletionStore::valid_owner(const QString& owner) {
    if (owner.size() != 64) return false;
    for (QChar c : owner) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) return false;
    }
    return true;
}

QString SeriesCompletionStore::file_path(const QString& owner) {
    return Paths::user_file(DIRECTORY) + QLatin1Char('/') + owner + QStringLiteral(".json");
}

// Numbers and text share one id space: 5, 5.0 and "5" all give "5". Floats use 17 significant
// digits so that different values keep different ids.
QString SeriesCompletionStore::card_id(const json& card) {
    if (!card.is_object()) return {};
    auto it = card.find("id");
    if (it == card.end() || it->is_null()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer() || it->is_number_unsigned() || it->is_boolean()) return QString::fromStdString(it->dump());
    if (it->is_number_float()) return QString::number(it->get<double>(), 'g', 17);
    return {};
}

json SeriesCompletionStore::load_state(const QString& owner) {
    // The owner names the file: only a key of hex digits can, so nothing else reaches a path.
    if (!valid_owner(owner)) return refused();
    QByteArray bytes;
    switch (Files::read_capped(file_path(owner), MAX_BYTES, &bytes)) {
    // No file yet means no marks, which is a success; record relies on this to create the first
    // file.
    case Files::ReadStatus::Missing: return json{{"ok", true}, {"modules", json::object()}};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return refused();
    case Files::ReadStatus::Ok: break;
    }
    json value;
    if (!JsonFile::parse(bytes, value, MAX_BYTES) || !value.is_object()) return refused();
    auto own = value.find("owner");
    // The stored owner must match the requested key exactly, including letter case, so a file
    // copied under another name is refused.
    if (own == value.end() || !own->is_string() || *own != owner.toStdString()) return refused();
    auto modules = value.find("modules");
    if (modules == value.end() || !valid_modules(*modules)) return refused();
    return json{{"ok", true}, {"modules", std::move(*modules)}};
}

bool SeriesCompletionStore::record(const QString& owner, const QString& module, const QString& id, bool mastered) {
    if (module.isEmpty() || module.size() > MAX_MODULE_CHARS || id.isEmpty() || id.size() > MAX_CARD_CHARS) return false;
    json state = load_state(owner);
    // Stops before any write when the existing file was refused, so its contents stay as they are.
    if (!state.value("ok", false)) return false;
    json& modules = state["modules"];
    // Creates the module and card entries when absent; a later mark for the same card replaces the
    // earlier one.
    modules[module.toStdString()][id.toStdString()] = mastered;
    const QByteArray text = JsonFile::dump_compact(json{{"owner", owner.toStdString()}, {"modules", std::move(modules)}});
    // The same cap applies to reading, so a larger file written here could not be loaded again.
    if (text.isEmpty() || text.size() > MAX_BYTES) return false;
    // Files makes the folder, syncs the temporary file and the folder around the rename.
    return Files::atomic_write(file_path(owner), text);
}

// Counts only marks of the cards passed in. With 3 cards of which 2 are marked true, done is 2,
// total is 3 and complete is false. A failure still reports the total, and an empty list counts as
// a failure.
json SeriesCompletionStore::progress(const QString& owner, const QString& module, const json& cards) {
    const qint64 count = cards.is_array() ? qint64(cards.size()) : 0;
    const json failed{{"ok", false}, {"done", 0}, {"total", count}, {"complete", false}};
    if (count == 0) return failed;
    const json state = load_state(owner);
    if (!state.value("ok", false)) return failed;
    std::set<std::string> ids;
    for (const json& card : cards) {
        const QString id = card_id(card);
        // A card without an id, or two cards sharing one, would make the count ambiguous, so the
        // whole result fails.
        if (id.isEmpty() || !ids.insert(id.toStdString()).second) return failed;
    }
    qint64 done = 0;
    const json& modules = state["modules"];
    auto marks = modules.find(module.toStdString());
    if (marks != modules.end())
        for (const std::string& id : ids) {
            auto mark = marks->find(id);
            if (mark != marks->end() && mark->is_boolean() && mark->get<bool>()) ++done;
        }
    return json{{"ok", true}, {"done", done}, {"total", count}, {"complete", done == count}};
}
