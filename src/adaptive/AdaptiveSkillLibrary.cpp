/*
 * Answers which adaptive skills the current learner may use, and loads, saves and opens them. The
 * packaged catalog is parsed into an index held on the application object; a skill id is looked up
 * there, matched to the learner's year and stream, then checked against the curriculum. Loading,
 * saving and opening repeat that eligibility test, and saving and opening also compare the
 * caller's key with a freshly computed one. Question banks come from packaged files, with teacher
 * notes laid over rows whose content signature still matches. The chain-rule skill takes its own
 * key, folder and screen.
 */
#include "adaptive/AdaptiveSkillLibrary.h"

#include "adaptive/AdaptiveRead.h"
#include "engine/Crypto.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QVariantMap>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

using nlohmann::json;

const QString AdaptiveSkillLibrary::CATALOG_PATH = QStringLiteral("curriculum/adaptive_v2/catalog.json");
const QString AdaptiveSkillLibrary::DIRECTORY = QStringLiteral("adaptive_skills_v2");

namespace {
// Immutable once shared through CatalogPtr. The index copies the entries for lookup by id, while
// the document keeps the full list in file order.
struct Catalog {
    json document = json::object();
    json index = json::object();  // id -> entry
    QStringList modules;          // the ids of the `modules` map in the file's order
};
using CatalogPtr = std::shared_ptr<const Catalog>;
}  // namespace

Q_DECLARE_METATYPE(CatalogPtr)

namespace {
constexpr const char* SELECTED_KEY = "adaptive_skill_selected_id";
// Lets lookups return a reference when nothing matches, and stands for "no scope" where an empty
// object means not eligible.
const json EMPTY = json::object();

// A null value stands for both an unreadable and an unparsable file, so callers test for the shape
// they need before use.
json parse_packaged(const QString& relative) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok);
    json doc;
    if (!ok || !JsonFile::parse(bytes, doc)) return json();
    return doc;
}

// Parsed once; an unreadable file is read again by the next call.
CatalogPtr loaded() {
    // The cache hangs on the application object, so with no application the file is parsed at each
    // call.
    QObject* loop = QCoreApplication::instance();
    if (loop) {
        CatalogPtr held = Node::get_meta(loop, AdaptiveSkillLibrary::CACHE_KEY).value<CatalogPtr>();
        if (held) return held;
    }
    json doc = parse_packaged(AdaptiveSkillLibrary::CATALOG_PATH);
    if (!doc.is_object()) return std::make_shared<const Catalog>();
    auto made = std::make_shared<Catalog>();
    if (doc.contains("entries") && doc["entries"].is_array())
        for (const json& item : doc["entries"]) {
            if (!item.is_object() || !item.contains("id")) continue;
            const json& id = item["id"];
            // A non-string id is indexed by its JSON text, so 7 is found as "7"; of two entries
            // with one id the later wins.
            const std::string text = id.is_string() ? id.get<std::string>() : id.dump();
            made->index[text] = item;
        }
    // The document keeps keys sorted; the screens list modules in the order the file gives them.
    if (doc.contains("modules") && doc["modules"].is_object()) {
        // The file is parsed a second time with a type that preserves key order. If that fails,
        // modules stays empty but the rest of the catalog is still used and cached.
        bool ok = false;
        nlohmann::ordered_json ordered;
        if (JsonFile::parse(Paths::read_packaged(AdaptiveSkillLibrary::CATALOG_PATH, &ok), ordered) && ordered.is_object() &&
            ordered.contains("modules") && ordered["modules"].is_object())
            for (const auto& [id, module] : ordered["modules"].items()) made->modules << QString::fromStdString(id);
    }
    made->document = std::move(doc);
    CatalogPtr result = made;
    if (loop) Node::set_meta(loop, AdaptiveSkillLibrary::CACHE_KEY, QVariant::fromValue(result));
    return result;
}

// The result refers into the catalog or to EMPTY, so an unknown id reads as an entry with no
// fields.
const json& indexed(const Catalog& catalog, const QString& skill_id) {
    auto it = catalog.index.find(skill_id.toStdString());
    return it == catalog.index.end() ? EMPTY : *it;
}

bool is_chain(const QString& skill_id) { return skill_id == QLatin1String(AdaptiveSkillLibrary::CHAIN_RULE); }

bool has_stream(const json& item, const std::string& stream) {
    if (!AdaptiveRead::is_list(item, "streams")) return false;
    for (const json& s : item["streams"])
        if (s.is_string() && s.get<std::string>() == stream) return true;
    return false;
}

// Two gates: the entry must match the learner's year and stream, then the curriculum must allow
// its module there. With no Curriculum service the first gate decides alone.
bool scope_eligible(const QObject* root, const json& item) {
    const json scope = AdaptiveSkillLibrary::_scope(root, item);
    if (scope.empty()) return false;
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    if (!curriculum) return true;
    const QString level = QString::fromStdString(AdaptiveRead::text(scope, "level"));
    const QVariantMap asked{{QStringLiteral("module"), QString::fromStdString(AdaptiveRead::text(scope, "module"))},
                            {QStringLiteral("level"), level}};
    return curriculum->module_allowed(asked, level, LearnerScope::effective_stream());
}

// Sorting by id, then latex, makes the result independent of the order the options are listed in:
// b:2, a:1 gives ["a:1", "b:2"].
json option_sorted(const json& row) {
    std::vector<std::pair<std::string, std::string>> options;
    if (AdaptiveRead::is_list(row, "options"))
        for (const json& o : row["options"])
            options.emplace_back(AdaptiveRead::text(o, "id"), AdaptiveRead::text(o, "latex"));
    std::sort(options.begin(), options.end());
    json out = json::array();
    for (auto& [id, latex] : options) out.push_back(id + ":" + latex);
    return out;
}
}  // namespace

json AdaptiveSkillLibrary::catalog() { return loaded()->document; }

QStringList AdaptiveSkillLibrary::module_ids() { return loaded()->modules; }

json AdaptiveSkillLibrary::entry(const QString& skill_id) { return indexed(*loaded(), skill_id); }

json AdaptiveSkillLibrary::_scope(const QObject* root, const json& item) {
    Q_UNUSED(root);
    if (!Services::find(QStringLiteral("Profile")) || !item.is_object() || item.empty()) return EMPTY;
    const std::string year = LearnerScope::year().toStdString();
    const std::string stream = LearnerScope::effective_stream().toStdString();
    // A contexts field, even one that is not a list, overrides the top-level level and streams:
    // the first pair equal to the learner's year and stream supplies the module, and no match
    // means no scope.
    if (item.contains("contexts")) {
        if (item["contexts"].is_array())
            for (const json& c : item["contexts"])
                if (AdaptiveRead::text(c, "level") == year && AdaptiveRead::text(c, "stream") == stream)
                    return json{{"module", AdaptiveRead::text(c, "module")}, {"level", year}};
        return EMPTY;
    }
    // An entry without a level counts as 3AS.
    if (AdaptiveRead::text(item, "level", "3AS") != year || !has_stream(item, stream)) return EMPTY;
    return json{{"module", AdaptiveRead::text(item, "module")}, {"level", year}};
}

bool AdaptiveSkillLibrary::eligible(const QObject* root, const QString& skill_id) {
    return scope_eligible(root, indexed(*loaded(), skill_id));
}

json AdaptiveSkillLibrary::entries(const QObject* root) {
    const CatalogPtr held = loaded();
    json out = json::array();
    const json& doc = held->document;
    if (!AdaptiveRead::is_list(doc, "entries")) return out;
    for (const json& item : doc["entries"]) {
        if (!item.is_object() || !scope_eligible(root, item)) continue;
        json copy = item;
        const json scope = _scope(root, item);
        // The copy carries the module and level that apply to this learner, since an entry with
        // contexts can belong to a different module for each stream.
        copy["module"] = scope["module"];
        copy["level"] = scope["level"];
        out.push_back(std::move(copy));
    }
    return out;
}

// An empty key means no learner context or an unknown skill, and save_progress() and open_skill()
// refuse it. The chain rule uses the bare context; other skills hash "context|skill_id", which
// gives one learner a separate key per skill.
QString AdaptiveSkillLibrary::key(const QObject* root, const QString& skill_id) {
    const QString context = AdaptiveChainStore::context(root);
    if (context.isEmpty() || indexed(*loaded(), skill_id).empty()) return {};
    if (is_chain(skill_id)) return context;
    return Crypto::sha256_hex((context + QLatin1Char('|') + skill_id).toUtf8());
}

QString AdaptiveSkillLibrary::directory(const QString& skill_id) {
    return is_chain(skill_id) ? AdaptiveChainStore::DIRECTORY : DIRECTORY;
}

namespace {
json load_with(const QObject* root, const QString& skill_id, bool summary) {
    if (!AdaptiveSkillLibrary::eligible(root, skill_id))
        return json{{"ok", false}, {"eligible", false}, {"error", "not_eligible"}};
    const QString key = AdaptiveSkillLibrary::key(root, skill_id);
    const QString folder = AdaptiveSkillLibrary::directory(skill_id);
    json result = summary ? AdaptiveChainStore::load_summary(key, folder) : AdaptiveChainStore::load_state(key, folder);
    result["eligible"] = true;
    if (result.value("ok", false) == true) {
        // A state that names another skill is withheld from the caller; one with no skill_id
        // passes, because the default is the requested id.
        const json& state = result["state"];
        if (state.is_object() && !state.empty() &&
            AdaptiveRead::text(state, "skill_id", skill_id.toStdString()) != skill_id.toStdString())
            return json{{"ok", false}, {"eligible", true}, {"error", "skill_mismatch"}};
    }
    return result;
}
}  // namespace

json AdaptiveSkillLibrary::load_progress(const QObject* root, const QString& skill_id) {
    return load_with(root, skill_id, false);
}

json AdaptiveSkillLibrary::load_summary(const QObject* root, const QString& skill_id) {
    return load_with(root, skill_id, true);
}

bool AdaptiveSkillLibrary::save_progress(const QObject* root, const QString& skill_id, const QString& expected_key,
                                         const json& state) {
    // The key is computed again at save time, so if the learner context changed after the caller
    // took expected_key, nothing is written under either key.
    if (!eligible(root, skill_id) || expected_key.isEmpty() || key(root, skill_id) != expected_key) return false;
    // Stricter than loading: the state must name this skill, which AdaptiveSkillEngine::setup()
    // arranges by writing skill_id.
    if (!is_chain(skill_id) && AdaptiveRead::text(state, "skill_id") != skill_id.toStdString()) return false;
    return AdaptiveChainStore::save_state(expected_key, state, directory(skill_id));
}

json AdaptiveSkillLibrary::questions(const QString& skill_id) {
    const json& item = indexed(*loaded(), skill_id);
    const std::string bank = AdaptiveRead::text(item, "bank_file");
    if (bank.empty()) return json::array();
    json doc = parse_packaged(QString::fromStdString(bank));
    if (!AdaptiveRead::is_list(doc, "questions")) return json::array();
    return with_teacher_review(skill_id, std::move(doc["questions"]));
}

// Fingerprint of the question text, maths lines, right answer and options, joined by the byte
// 0x1F: question Q, line m, answer a, options b:2 and a:1 hash as Q, m, a, a:1, b:2. Rewording any
// of these changes it; reordering the options does not.
QString AdaptiveSkillLibrary::review_signature(const json& row) {
    std::string text = AdaptiveRead::text(row, "question");
    const auto part = [&text](const std::string& p) {
        text += '\x1f';
        text += p;
    };
    if (AdaptiveRead::is_list(row, "display_math"))
        for (const json& line : row["display_math"]) part(line.is_string() ? line.get<std::string>() : std::string());
    part(AdaptiveRead::text(row, "correct_option_id"));
    for (const json& option : option_sorted(row)) part(option.get<std::string>());
    return Crypto::sha256_hex(QByteArray::fromStdString(text));
}

json AdaptiveSkillLibrary::with_teacher_review(const QString& skill_id, json rows) {
    // Only catalog ids name a file, so an id cannot walk out of the teacher folder.
    if (!rows.is_array() || indexed(*loaded(), skill_id).empty()) return rows;
    const json review = parse_packaged(QStringLiteral("curriculum/teacher/") + skill_id + QStringLiteral(".json"));
    if (AdaptiveRead::text(review, "skill_id") != skill_id.toStdString() || !review.contains("questions") ||
        !review["questions"].is_object())
        return rows;
    const json& notes = review["questions"];
    for (json& row : rows) {
        if (!row.is_object()) continue;
        auto it = notes.find(AdaptiveRead::text(row, "id"));
        if (it == notes.end() || !it->is_object()) continue;
        const json& note = *it;
        // A note is tied to one wording of the question; once the row changes, the signatures
        // differ and the row keeps its own explanation.
        if (AdaptiveRead::text(note, "source_signature") != review_signature(row).toStdString()) continue;
        // Without worked steps the note is skipped whole, its common error and self check
        // included.
        if (!AdaptiveRead::is_list(note, "worked_steps") || note["worked_steps"].empty()) continue;
        row["explanation"] = note["worked_steps"];
        row["teacher_common_error"] = AdaptiveRead::text(note, "common_error");
        row["teacher_self_check"] = AdaptiveRead::text(note, "self_check");
    }
    return rows;
}

json AdaptiveSkillLibrary::support_questions(const QObject* root, const QString& skill_id) {
    json out = json::array();
    // Rows are given out for entries in foundation mode alone; any other skill yields an empty
    // array.
    if (AdaptiveRead::text(entry(skill_id), "mode") != "foundation" || !eligible(root, skill_id)) return out;
    for (json& q : questions(skill_id))
        if (AdaptiveRead::text(q, "kind") == "support") out.push_back(std::move(q));
    return out;
}

QString AdaptiveSkillLibrary::selected_skill_id() {
    QObject* loop = QCoreApplication::instance();
    return loop ? Node::get_meta(loop, SELECTED_KEY).toString() : QString();
}

void AdaptiveSkillLibrary::set_selected_skill_id(const QString& skill_id) {
    if (QObject* loop = QCoreApplication::instance()) Node::set_meta(loop, SELECTED_KEY, skill_id);
}

SkillOpen AdaptiveSkillLibrary::open_skill(const QObject* root, const QString& skill_id, const QString& expected_key) {
    if (!eligible(root, skill_id) || expected_key.isEmpty() || key(root, skill_id) != expected_key)
        return SkillOpen::Unauthorized;
    const bool chain = is_chain(skill_id);
    const QString target = chain ? QStringLiteral("ui/AdaptiveChainScreen") : QStringLiteral("ui/AdaptiveSkillScreen");
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav) return SkillOpen::NotConfigured;
    const QString before = selected_skill_id();
    // Filled before navigating because the skill screen learns its id from this slot; a failed
    // navigation puts the old id back. The chain rule leaves it untouched.
    if (!chain) set_selected_skill_id(skill_id);
    const auto* current = qobject_cast<const Screen*>(Stage::instance() ? Stage::instance()->current_screen() : nullptr);
    // Skills other than the chain rule share one screen path, so moving from one to another is a
    // reload of the current scene.
    const NavStatus status =
        current && current->scene_path() == target ? nav->reload_scene() : nav->change_scene(target);
    if (status != NavStatus::Success && !chain) set_selected_skill_id(before);
    switch (status) {
    case NavStatus::Success: return SkillOpen::Success;
    case NavStatus::Busy: return SkillOpen::Busy;
    case NavStatus::NotFound: return SkillOpen::NotFound;
    case NavStatus::CannotCreate: return SkillOpen::CannotCreate;
    case NavStatus::NotConfigured: break;
    }
    return SkillOpen::NotConfigured;
}
