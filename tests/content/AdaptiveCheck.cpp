// The adaptive catalog, its banks and the chain-rule bank: the shapes the library and engines read,
// and the depth the engine needs to reach its checks.
#include "ContentCheck.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/ProgressionPath.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <QDirIterator>
#include <QFileInfo>

#include <cctype>
#include <map>
#include <set>
#include <vector>

using nlohmann::json;

namespace ContentCheck {
namespace {

// Checks the adaptive catalog and the question banks it names, and appends what it finds to the
// shared Report. The catalog is first indexed by id, because routes and tables may name an entry
// listed anywhere in it. Each entry then has its own fields, its bank and its optional teacher
// notes checked, with the causes collected from the bank compared to the entry's labels. Last come
// the tables of the planner and the path resources, matched against the index and the packaged
// lessons. A fault does not end the run; only a catalog without an entries list does.
const QString CATALOG = QStringLiteral("curriculum/adaptive_v2/catalog.json");
const QString CHAIN_BANK = QStringLiteral("curriculum/adaptive/chain_rule_v1.json");
// The same six names are the keys of DEPTH, so a phase added here needs a minimum there too, or
// its count goes unchecked.
const std::set<std::string> PHASES{"diagnostic", "confirm", "support", "practice", "transfer", "delayed"};
const std::set<std::string> INTENTS{"application", "method", "error_analysis"};
// Fewest questions per phase for a struggling learner's full session (support and practice two at a
// time, three independent answers for a check).
const std::map<std::string, int> DEPTH{{"diagnostic", 4}, {"confirm", 2}, {"support", 6},
                                       {"practice", 6}, {"transfer", 5}, {"delayed", 5}};

// The planner's and the path resources' own tables, read where they are defined so the check
// follows them.
std::vector<std::string> strings_of(const json& list) {
    std::vector<std::string> out;
    // Members that are not strings are skipped without a finding. A lone string iterates as a list
    // of one, and null as an empty list.
    for (const json& v : list)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// Goal -> foundations: a goal that is packaged must find each of its foundations packaged as a
// foundation wherever the goal is open, or the session ends unserved.
std::map<std::string, std::vector<std::string>> path_foundations() {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& [goal, list] : ProgressionPath::FOUNDATIONS.items()) out[goal] = strings_of(list);
    return out;
}

// Cause routes the planner falls back on when the entry names none.
std::map<std::string, std::vector<std::string>> cause_foundations() {
    std::map<std::string, std::vector<std::string>> out;
    // Only the targets are kept, not the cause names. Two causes of a goal that lead to the same
    // foundation put it in the list twice, and a problem with it is then reported twice.
    for (const auto& [goal, causes] : ProgressionPath::CAUSE_FOUNDATIONS.items())
        for (const auto& [cause, to] : causes.items())
            if (to.is_string()) out[goal].push_back(to.get<std::string>());
    return out;
}

// Goals the path resources look up (explainer topics, graph tasks, lesson overrides): each must be
// a packaged skill, or its resource row can never show. The overrides are private to the resources.
std::set<std::string> resource_goals() {
    // These three stand for the lesson overrides, which cannot be read from here, so a change to
    // the overrides has to be repeated by hand. The other goals come from the tables themselves.
    std::set<std::string> out{"p_linear", "p_inequality", "p_derivative"};
    for (const json* table : {&PathLearningResources::TOPICS, &PathLearningResources::GRAPH})
        for (const auto& [goal, value] : table->items()) out.insert(goal);
    return out;
}

// Year -> catalog module -> the lesson modules of that year whose lessons relate to it.
std::map<std::string, std::map<std::string, std::vector<std::string>>> module_lessons() {
    std::map<std::string, std::map<std::string, std::vector<std::string>>> out;
    // Indexed by year first, since the same catalog module may lead to different lesson modules in
    // different years.
    for (const auto& [year, modules] : PathLearningResources::MODULE_LESSONS.items())
        for (const auto& [module, list] : modules.items()) out[year][module] = strings_of(list);
    return out;
}
// Foundation modules lead to no lessons of their own.
const std::set<std::string> FOUNDATION_MODULES{"PBASE", "BASE"};
const std::set<std::string> YEARS{"1AM", "2AM", "3AM", "4AM", "1AS", "2AS", "3AS"};

QString q(const std::string& s) { return QString::fromStdString(s); }

// Accepts 3 and 3.0 but not 3.5: the cast to long long drops the fraction, and the comparison then
// fails.
bool whole(const json& v) { return v.is_number_integer() || (v.is_number() && v.get<double>() == double(v.get<long long>())); }
// Both ends count as inside, and a value that is not a number gives false instead of throwing.
bool within(const json& v, double lo, double hi) { return v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi; }

// What the diagram widget needs of each kind; an empty text means the record draws.
QString diagram_problem(const json& d) {
    if (!d.is_object()) return "the diagram is not a record";
    // A missing type, or one that is not a string, becomes the empty text and ends in the "unknown
    // diagram type" answer at the bottom.
    const std::string type = d.value("type", json()).is_string() ? d["type"].get<std::string>() : "";
    if (type == "right_triangle") {
        // The triangle may be left out and then counts as 3, 4, 5; the factor a has no default and
        // must be present.
        const json t = d.value("triangle", json::array({3, 4, 5}));
        if (!t.is_array() || t.size() != 3) return "a right triangle needs three side numbers";
        for (const json& side : t)
            if (!whole(side) || side.get<double>() <= 0) return "the triangle's sides must be positive whole numbers";
        if (!d.contains("a") || !whole(d["a"]) || d["a"].get<double>() <= 0) return "a right triangle needs its whole factor a";
        return {};
    }
    if (type == "thales") {
        for (const char* key : {"a", "c"})
            if (!d.contains(key) || !d[key].is_number() || d[key].get<double>() <= 0)
                return QString("a Thales figure needs a positive %1").arg(key);
        return {};
    }
    if (type == "bars") {
        const json v = d.value("values", json());
        // Zero is allowed as a bar's value, but an empty list is not.
        if (!v.is_array() || v.empty() || v.size() > 4) return "a bar chart needs one to four values";
        for (const json& x : v)
            if (!x.is_number() || x.get<double>() < 0) return "bar values must be non-negative numbers";
        return {};
    }
    if (type == "graph") {
        // The limits themselves pass: 4 is accepted, 4.5 is not. The first key that fails decides
        // the message.
        for (const char* key : {"a", "b", "at"})
            if (!d.contains(key) || !within(d[key], -4, 4)) return QString("a graph needs %1 within -4 ... 4").arg(key);
        return {};
    }
    return q("unknown diagram type \"" + type + "\"");
}

bool hex64(const json& v) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() != 64) return false;
    // The cast is needed because isxdigit is undefined for negative char values, which bytes
    // outside ASCII can have. Upper and lower case digits both pass.
    for (char ch : v.get_ref<const std::string&>())
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

std::string text(const json& o, const char* key) {
    // A missing key, a value of another type and a parent that is not a record all read as empty
    // text, so callers need a single test for empty and can pass any json.
    if (!o.is_object()) return {};
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

json read(const QString& path, bool* ok) {
    const QByteArray bytes = Paths::read_packaged(path, ok);
    if (!*ok) return json();
    // With exceptions turned off, a text that does not parse comes back as a discarded value,
    // which is turned into ok = false. Callers must look at ok before they use the result.
    json doc = json::parse(bytes.toStdString(), nullptr, false);
    *ok = !doc.is_discarded();
    return doc;
}

// Where a catalog entry is open. The pairs decide whether a foundation can be reached, modules is
// checked against the catalog's module records, and year_modules leads to lessons.
struct Places {
    std::set<std::pair<std::string, std::string>> pairs;  // (year, stream)
    std::set<std::string> modules;
    std::set<std::pair<std::string, std::string>> year_modules;  // (year, module)
};

Places places(const json& entry) {
    Places out;
    // An entry describes its places in one of two ways, and contexts wins when both are present. A
    // contexts value that is not a list leaves the result empty, which the caller reports as
    // having no year and stream.
    if (entry.contains("contexts")) {
        if (entry["contexts"].is_array())
            for (const json& c : entry["contexts"]) {
                out.pairs.insert({text(c, "level"), text(c, "stream")});
                out.modules.insert(text(c, "module"));
                out.year_modules.insert({text(c, "level"), text(c, "module")});
            }
        return out;
    }
    // Only an absent level means 3AS; one that is present but not a string stays empty. For
    // example, level 2AS with two streams gives two pairs but a single (year, module).
    const std::string level = entry.contains("level") ? text(entry, "level") : "3AS";
    if (entry.contains("streams") && entry["streams"].is_array())
        for (const json& s : entry["streams"]) out.pairs.insert({level, s.is_string() ? s.get<std::string>() : ""});
    out.modules.insert(text(entry, "module"));
    out.year_modules.insert({level, text(entry, "module")});
    return out;
}

// (year, module) of every packaged lesson.
std::set<std::pair<std::string, std::string>> lesson_modules() {
    std::set<std::pair<std::string, std::string>> out;
    // Without the subdirectory flag the iterator stays in the lessons folder itself, which is why
    // the bare file name is enough to read each file again.
    QDirIterator it(Paths::packaged("lessons"), QDir::Files);
    while (it.hasNext()) {
        bool ok = false;
        const json lesson = read("lessons/" + QFileInfo(it.next()).fileName(), &ok);
        if (ok) out.insert({text(lesson, "level"), text(lesson, "module")});
    }
    return out;
}

// Keeps a reference to the caller's report, which must outlive the checker. Findings are added in
// the order the checks run.
struct Checker {
    Report& report;
    void fault(const QString& file, const std::string& item, const QString& message) {
        // An empty item means the finding concerns the file as a whole and not one question or
        // entry.
        report.findings.append({file, q(item), message});
    }
    void tex(const QString& file, const std::string& item, const QString& where, const std::string& value,
             bool whole_maths) {
        // Options and rule fields hold bare maths and get their dollar signs here; statements and
        // hints mix text with maths and bring their own.
        const QString shown = whole_maths ? QLatin1Char('$') + q(value) + QLatin1Char('$') : q(value);
        for (const QString& p : tex_problems(shown)) fault(file, item, where + ": " + p);
    }

    // One bank: `targets` are the skill ids its questions may train, `main` the one assessed.
    std::set<std::string> bank(const QString& file, const json& doc, const std::set<std::string>& targets,
                               const std::string& main) {
        std::set<std::string> causes;
        if (!doc.is_object() || !doc.contains("questions") || !doc["questions"].is_array()) {
            fault(file, {}, "the bank is not a record with a \"questions\" list");
            return causes;
        }
        // These sets live for one bank, so an id or a statement shared by two banks is not
        // reported.
        std::set<std::string> ids, statements;
        std::map<std::string, int> per_phase;
        std::map<std::string, std::set<std::string>> families, assessed_statements;
        for (const json& row : doc["questions"]) {
            // A row that is not a record also gives an empty id and is skipped below. That makes
            // the later row.value calls possible, as they throw on anything but an object.
            const std::string id = text(row, "id");
            if (id.empty()) {
                fault(file, {}, "a question without an id");
                continue;
            }
            // A repeated id is reported, but the question is still checked and counted towards the
            // depth.
            if (!ids.insert(id).second) fault(file, id, "the id is used twice in the bank");
            const std::string kind = text(row, "kind");
            if (!PHASES.count(kind)) fault(file, id, q("unknown kind \"" + kind + "\""));
            const std::string skill = text(row, "skill_id");
            if (!targets.count(skill)) fault(file, id, q("skill_id \"" + skill + "\" does not belong to this bank"));
            // Leaving the intent out means application; a present value that is not a string reads
            // as empty and is reported as unknown.
            const std::string intent = row.contains("pedagogy_intent") ? text(row, "pedagogy_intent") : "application";
            if (!INTENTS.count(intent)) fault(file, id, q("unknown pedagogy_intent \"" + intent + "\""));
            const json rank = row.value("pedagogy_rank", json(2));
            // The type is tested first, so get<int> runs only on an integer. A missing rank counts
            // as 2 and passes.
            if (!rank.is_number_integer() || rank.get<int>() < 1 || rank.get<int>() > 3)
                fault(file, id, "pedagogy_rank must be 1, 2 or 3");
            const std::string statement = text(row, "question");
            if (statement.empty()) fault(file, id, "the statement is empty");
            else tex(file, id, "question", statement, false);
            if (!statement.empty() && !statements.insert(statement).second)
                fault(file, id, "the statement repeats another question's");
            for (const char* key : {"hint", "domain_note"})
                if (row.contains(key)) tex(file, id, key, text(row, key), false);
            if (row.contains("explanation") && row["explanation"].is_array())
                for (const json& line : row["explanation"])
                    tex(file, id, "explanation", line.is_string() ? line.get<std::string>() : "", false);
            // Options: 3 or 4, one right, every rendering distinct, every wrong one naming its cause.
            const json options = row.value("options", json());
            // Leaving the question here also keeps it out of the phase counts, so one bad option
            // list can bring a second finding about depth.
            if (!options.is_array() || options.size() < 3 || options.size() > 4) {
                fault(file, id, "a question needs 3 or 4 options");
                continue;
            }
            std::set<std::string> option_ids, renderings;
            int right = 0;
            for (const json& option : options) {
                const std::string oid = text(option, "id"), latex = text(option, "latex");
                if (oid.empty() || !option_ids.insert(oid).second) fault(file, id, "an option id is empty or repeated");
                // The comparison is of the raw LaTeX text, so \frac12 and \frac{1}{2} count as two
                // different renderings.
                if (latex.empty() || !renderings.insert(latex).second)
                    fault(file, id, q("two options read the same: " + latex));
                tex(file, id, "option " + q(oid), latex, true);
                // Matches are counted, not just noted: a correct id carried by two options gives 2
                // and fails the test after the loop, just as 0 does.
                if (oid == text(row, "correct_option_id")) {
                    ++right;
                } else if (text(option, "misconception_id").empty()) {
                    fault(file, id, q("wrong option " + oid + " names no misconception_id"));
                } else {
                    // Collected for the caller, which demands a label for each cause in the
                    // catalog entry.
                    causes.insert(text(option, "misconception_id"));
                }
            }
            if (right != 1) fault(file, id, "correct_option_id names no option");
            if (row.contains("diagram")) {
                const QString problem = diagram_problem(row["diagram"]);
                if (!problem.isEmpty()) fault(file, id, "diagram: " + problem);
            }
            // The engine takes a precomputed fingerprint only in this form and otherwise silently
            // computes one, which would no longer name what learners saw.
            for (const char* key : {"evidence_source_fingerprint", "evidence_fingerprint"})
                if (row.contains(key) && !hex64(row[key])) fault(file, id, q(std::string(key) + " must be 64 hexadecimal digits"));
            if (row.contains("beginner_only")) {
                if (!row["beginner_only"].is_boolean()) fault(file, id, "beginner_only must be true or false");
                else if (row["beginner_only"].get<bool>() && (kind == "transfer" || kind == "delayed"))
                    fault(file, id, "a beginner_only question is never served in " + q(kind));
            }
            // The two revision tests form one chain, so a revision of the wrong type gives one
            // finding. For a skill starting with "as1_" a missing revision reads as 0 and is
            // reported like any other number than 5.
            if (row.contains("content_revision") && !row["content_revision"].is_number_integer())
                fault(file, id, "content_revision must be a whole number");
            // The session screen draws 1AS radicals clearly only at this revision.
            else if (skill.rfind("as1_", 0) == 0 && row.value("content_revision", json(0)) != json(5))
                fault(file, id, "a 1AS question must be at content_revision 5");
            if (row.contains("beginner_levels")) {
                const json& levels = row["beginner_levels"];
                bool fine = levels.is_array();
                // The members are looked at only when the value is a list. An empty list passes,
                // and a single unknown code makes the whole list fail.
                if (fine)
                    for (const json& level : levels) fine = fine && level.is_string() && YEARS.count(level.get<std::string>());
                if (!fine) fault(file, id, "beginner_levels must list school year codes");
            }
            // Questions for another skill or for beginners only are checked like the rest but do
            // not count below, because the depth concerns the assessed skill in a full session.
            if (skill != main || row.value("beginner_only", json(false)) == json(true)) continue;
            ++per_phase[kind];
            if ((kind == "transfer" || kind == "delayed") && intent == "application") {
                // Only application questions add to the variety of a check. Questions without a
                // family all share the empty one and so count as a single family.
                families[kind].insert(text(row, "family"));
                assessed_statements[kind].insert(statement);
            }
        }
        for (const auto& [phase, least] : DEPTH) {
            if (phase == "support" && targets.size() > 1) continue;  // the chain bank supports on its rules
            // Indexing adds a zero for a phase that has no question, so an absent phase is
            // reported too. With 4 transfer questions the finding says 4 where 5 are needed.
            if (per_phase[phase] < least)
                fault(file, {}, QString("%1 %2 questions; the engine needs at least %3")
                                    .arg(per_phase[phase]).arg(q(phase)).arg(least));
        }
        for (const char* phase : {"transfer", "delayed"})
            if (families[phase].size() < 2 || assessed_statements[phase].size() < 3)
                fault(file, {}, QString("%1 needs application questions of 2 families and 3 statements").arg(phase));
        return causes;
    }

    // A teacher note applies only while its signature matches the row; a stale one is reported so
    // it is renewed rather than silently dropped.
    void teacher(const std::string& skill, const json& bank) {
        const QString file = q("curriculum/teacher/" + skill + ".json");
        bool ok = false;
        const json notes = read(file, &ok);
        // Teacher notes are optional, so a skill with no file to read ends here without a finding.
        if (!ok) return;
        if (text(notes, "skill_id") != skill || !notes.contains("questions") || !notes["questions"].is_object()) {
            fault(file, {}, "a teacher file needs its skill_id and a \"questions\" record");
            return;
        }
        std::map<std::string, json> rows;
        // The shape is tested again because the method bank reports a malformed bank but does not
        // stop the caller from passing it on.
        if (bank.is_object() && bank.contains("questions") && bank["questions"].is_array())
            for (const json& row : bank["questions"]) rows[text(row, "id")] = row;
        for (const auto& [id, note] : notes["questions"].items()) {
            auto row = rows.find(id);
            if (row == rows.end()) {
                fault(file, id, "the note names no question of the bank");
                continue;
            }
            // The signature is computed from the row as it stands now, by the library's own
            // function, so the two cannot drift apart in how they sign a question.
            if (text(note, "source_signature") != AdaptiveSkillLibrary::review_signature(row->second).toStdString())
                fault(file, id, "stale note: the question changed since it was reviewed");
            if (!note.contains("worked_steps") || !note["worked_steps"].is_array() || note["worked_steps"].empty())
                fault(file, id, "no worked_steps");
            else
                for (const json& line : note["worked_steps"])
                    tex(file, id, "worked_steps", line.is_string() ? line.get<std::string>() : "", false);
            for (const char* key : {"common_error", "self_check"}) tex(file, id, key, text(note, key), false);
        }
    }
};

}  // namespace

void check_adaptive(Report& report) {
    Checker c{report};
    bool ok = false;
    const json catalog = read(CATALOG, &ok);
    if (!ok || !catalog.is_object() || !catalog.contains("entries") || !catalog["entries"].is_array()) {
        c.fault(CATALOG, {}, "the catalog is not a record with an \"entries\" list");
        return;
    }
    const json modules = catalog.value("modules", json::object());
    // The map is filled completely before any entry is checked, so a route can name an entry
    // further down the catalog. It also makes the findings come in order of id.
    std::map<std::string, json> by_id;
    for (const json& entry : catalog["entries"]) {
        const std::string id = text(entry, "id");
        if (id.empty()) {
            c.fault(CATALOG, {}, "an entry without an id");
            continue;
        }
        if (by_id.count(id)) c.fault(CATALOG, id, "the id is listed twice (the last one would hide the first)");
        by_id[id] = entry;
    }
    for (const auto& [id, entry] : by_id) {
        if (text(entry, "title").empty()) c.fault(CATALOG, id, "no title");
        const Places where = places(entry);
        if (where.pairs.empty()) c.fault(CATALOG, id, "no year and stream the skill belongs to");
        for (const std::string& m : where.modules) {
            // An unknown module becomes null, which has neither title nor checklist, so one test
            // covers a missing record and an incomplete one.
            const json mod = modules.is_object() ? modules.value(m, json()) : json();
            if (text(mod, "title").empty() || !mod.contains("checklist") || !mod["checklist"].is_array() ||
                mod["checklist"].empty())
                c.fault(CATALOG, id, q("module \"" + m + "\" has no title and checklist"));
        }
        for (const char* key : {"rule", "correct_example", "common_error"}) {
            if (text(entry, key).empty()) c.fault(CATALOG, id, q(std::string("no ") + key));
            else c.tex(CATALOG, id, key, text(entry, key), true);
        }
        if (text(entry, "scope").empty()) c.fault(CATALOG, id, "no scope");
        const json labels = entry.value("misconceptions", json::object());
        // Routes lead to foundations the learner can reach wherever the skill sits.
        if (entry.contains("foundation_routes"))
            for (const auto& [cause, target] : entry["foundation_routes"].items()) {
                const std::string to = target.is_string() ? target.get<std::string>() : "";
                auto found = by_id.find(to);
                // The target must exist and have the mode "foundation"; an ordinary skill is
                // refused. The loop goes on to the next cause, as there are no places to compare
                // without a valid target.
                if (found == by_id.end() || text(found->second, "mode") != "foundation") {
                    c.fault(CATALOG, id, q("cause " + cause + " routes to \"" + to + "\", which is no foundation"));
                    continue;
                }
                const Places there = places(found->second);
                // The foundation may be open in more places than the skill but not in fewer: a
                // skill open in two streams whose foundation covers one of them gives one finding,
                // naming the other stream.
                for (const auto& pair : where.pairs)
                    if (!there.pairs.count(pair))
                        c.fault(CATALOG, id, q("foundation " + to + " is not open in " + pair.first + " " + pair.second));
            }
        const std::string bank_file = text(entry, "bank_file");
        if (bank_file.empty()) {
            c.fault(CATALOG, id, "no bank_file");
            // Only the bank checks are skipped; the entry stays in by_id and still takes part in
            // the table checks below.
            continue;
        }
        bool read_ok = false;
        const QString file = q(bank_file);
        const json bank = read(file, &read_ok);
        if (!read_ok) {
            c.fault(file, {}, "the bank cannot be read");
            continue;
        }
        // The chain-rule bank is the one that mixes skills: its questions carry one of three skill
        // ids, none of them the entry's own, and the depth is measured on chain_power. Elsewhere
        // the single target is the entry's id.
        const bool chain = id == "chain_rule";
        const std::set<std::string> targets =
            chain ? std::set<std::string>{"chain_power", "power_rule", "inner_derivative"} : std::set<std::string>{id};
        const std::set<std::string> causes = c.bank(file, bank, targets, chain ? "chain_power" : id);
        c.teacher(id, bank);
        // The check runs from bank to catalog only, so a label that no question uses is not
        // reported.
        for (const std::string& cause : causes)
            if (!labels.is_object() || text(labels, cause.c_str()).empty())
                c.fault(CATALOG, id, q("cause " + cause + " of the bank has no label"));
        // This is the length of the list as written, including questions that were reported or
        // left out of the depth counts.
        if (bank.is_object() && bank.contains("questions"))
            report.adaptive_per_skill[q(id)] = int(bank["questions"].size());
    }
    // The planner's tables: every foundation of a packaged goal is a packaged foundation open
    // wherever the goal is.
    const auto reachable = [&](const std::string& goal, const std::string& to, const char* table) {
        auto found = by_id.find(to);
        if (found == by_id.end() || text(found->second, "mode") != "foundation") {
            c.fault(CATALOG, goal, q(std::string(table) + " names " + to + ", which is no packaged foundation"));
            return;
        }
        const Places there = places(found->second);
        // Indexing by_id with an unknown goal would add an empty entry to the catalog index, so
        // the loops that call this test count(goal) first.
        for (const auto& pair : places(by_id[goal]).pairs)
            if (!there.pairs.count(pair))
                c.fault(CATALOG, goal, q(std::string(table) + " foundation " + to + " is not open in " + pair.first + " " + pair.second));
    };
    // Goals that are not packaged are passed over: the planner's tables may list more than the
    // catalog holds.
    for (const auto& [goal, list] : path_foundations())
        if (by_id.count(goal))
            for (const std::string& to : list) reachable(goal, to, "the path table");
    for (const auto& [goal, list] : cause_foundations())
        if (by_id.count(goal))
            for (const std::string& to : list) reachable(goal, to, "the cause table");
    // Stricter than the two loops above: here a goal missing from the catalog is itself the fault.
    for (const std::string& goal : resource_goals())
        if (!by_id.count(goal)) c.fault(CATALOG, goal, q("the path resources name " + goal + ", which is no packaged skill"));
    // A skill's module leads the resources to a lesson of its year.
    const auto lessons = lesson_modules();
    const auto module_lesson_rows = module_lessons();
    // The 2AS preferred-lesson table: each goal is a packaged skill open in 2AS, and its preferred
    // module has 2AS lessons to put first.
    for (const auto& [goal, preferred] : PathLearningResources::PREFERRED_2AS.items()) {
        // A value that is not a string becomes an empty module, which then fails the lesson lookup
        // unless some 2AS lesson has no module either.
        const std::string module = preferred.is_string() ? preferred.get<std::string>() : "";
        auto found = by_id.find(goal);
        if (found == by_id.end()) {
            c.fault(CATALOG, goal, q("the 2AS preferred-lesson table names " + goal + ", which is no packaged skill"));
            continue;
        }
        bool open = false;
        // One stream of 2AS is enough; the table names no streams.
        for (const auto& pair : places(found->second).pairs) open = open || pair.first == "2AS";
        if (!open) c.fault(CATALOG, goal, q("the 2AS preferred-lesson table names " + goal + ", which is not open in 2AS"));
        if (!lessons.count({"2AS", module}))
            c.fault(CATALOG, goal, q("the 2AS preferred module \"" + module + "\" has no packaged 2AS lesson"));
    }
    for (const auto& [id, entry] : by_id)
        for (const auto& [year, module] : places(entry).year_modules) {
            // Tested before the lookup, as foundation modules need no row in the lesson table.
            if (FOUNDATION_MODULES.count(module)) continue;
            // Null means that the year or the module has no row; a row with an empty list is found
            // and fails in the later test instead. The pointer refers into module_lesson_rows,
            // which must not change during the loop.
            const std::vector<std::string>* named = nullptr;
            if (auto row = module_lesson_rows.find(year); row != module_lesson_rows.end())
                if (auto m = row->second.find(module); m != row->second.end()) named = &m->second;
            if (!named) {
                c.fault(CATALOG, id, q("module " + module + " of " + year + " has no lesson modules"));
                continue;
            }
            // Some rows name modules whose lessons come later; one packaged lesson gives the row its resource.
            bool any = false;
            // A row that names three modules passes as soon as one of them has a packaged lesson
            // in the same year; a lesson of another year does not count.
            for (const std::string& lesson : *named) any = any || lessons.count({year, lesson});
            if (!any) c.fault(CATALOG, id, q("module " + module + " of " + year + " leads to no packaged lesson"));
        }
    // The count comes first so that the indexing runs only for an entry that exists and does not
    // add one.
    if (!by_id.count("chain_rule") || text(by_id["chain_rule"], "bank_file") != CHAIN_BANK.toStdString())
        c.fault(CATALOG, "chain_rule", "the chain-rule skill must name " + CHAIN_BANK);
    if (!by_id.count("limit_rational")) c.fault(CATALOG, "limit_rational", "the default skill is missing");
}

}  // namespace ContentCheck
