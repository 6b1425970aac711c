// The exercise series files, read as the series screen reads them: the module manifest and the
// long-exercise index beside the banks of flashcards/ported.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "lessons/ExerciseSeriesScreen.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

using nlohmann::json;

// Short name for text_of, defined further down. A missing key or a value that is not text reads as
// an empty text, so comparisons through it also catch absent fields.
const auto str = &text_of;

// Compares by value and not by JSON type, so 3.0 passes as 3. Both bounds are included, and a
// range whose high is below its low refuses everything.
bool whole(const json& v, qint64 low, qint64 high) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d) && d >= double(low) && d <= double(high);
}

bool finite(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() && std::isfinite(it->get<double>());
}

// Long exercises per module once a module has any: the exam years carry more.
int wanted_per_module(const QString& year) { return year == "4AM" || year == "3AS" ? 6 : 4; }

// file and card are the place that the next faults are filed under. The caller sets card before
// checking an exercise or entry and clears it for faults about a whole module or file; a stale
// value would blame the wrong card.
struct SeriesWalker {
    Report& r;
    QString file;
    QString card;

    void fault(const QString& message) { r.findings.append({file, card, message}); }
    void maths(const QString& where, const QString& text) {
        for (const QString& p : tex_problems(text)) fault(where + ": " + p);
    }
    // Returns false only for a missing or blank text. Maths problems are reported but still return
    // true, so the caller goes on with its further checks of that text.
    bool text(const json& o, const char* key) {
        const QString t = str(o, key);
        if (t.trimmed().isEmpty()) { fault(QString("\"%1\" must be a non-empty text").arg(key)); return false; }
        maths(key, t);
        return true;
    }

    void argand(const json& a) {
        if (!a.is_object()) { fault("\"argand\" must be an object"); return; }
        // An absent list counts as an empty one, while a key that is present with another type,
        // null included, is a fault. value() throws on anything but an object, hence the test
        // before it.
        const json points = a.value("points", json::array());
        const json circles = a.value("circles", json::array());
        if (!points.is_array() || !circles.is_array()) { fault("argand points and circles must be lists"); return; }
        if (points.empty() && circles.empty()) fault("an argand figure without a point or a circle is not shown");
        for (const json& p : points)
            if (!p.is_object() || !finite(p, "re") || !finite(p, "im")) fault("an argand point needs finite \"re\" and \"im\"");
        // The radius is read last, once finite() has shown that "r" is a number; the order of the
        // conditions keeps get from throwing.
        for (const json& c : circles)
            if (!c.is_object() || !finite(c, "re") || !finite(c, "im") || !finite(c, "r") || c["r"].get<double>() <= 0)
                fault("an argand circle needs a finite centre and a positive radius");
        const json segments = a.value("segments", json::array());
        if (!segments.is_array()) { fault("argand segments must be a list"); return; }
        for (const json& s : segments) {
            // Segments name points by position from 0, so three points allow 0 to 2. Without
            // points this is -1, and each segment is refused.
            const qint64 last = qint64(points.size()) - 1;
            if (!s.is_array() || s.size() != 2 || !whole(s[0], 0, last) || !whole(s[1], 0, last))
                fault(QString("an argand segment %1 does not join two of the %2 points")
                          .arg(QString::fromStdString(s.dump())).arg(points.size()));
        }
    }

    // One exercise of the index, under its year and module.
    void exercise(const json& c, const QString& year, const QString& module, const QString& title,
                  const QSet<QString>& module_streams) {
        if (str(c, "validation") != "ai") fault("a series exercise is marked by the pupil: \"validation\" must be \"ai\"");
        const QString difficulty = str(c, "difficulty");
        if (difficulty != "easy" && difficulty != "hard") fault("\"difficulty\" must be easy or hard");
        // The range test guards the branch after it, which reads the tier as a number. Tiers 1 and
        // 2 go with easy and 3 to 5 with hard, so a tier 3 marked easy is a fault.
        if (!whole(c.value("tier", json()), 1, 5)) fault("\"tier\" must be a whole number from 1 to 5");
        // The badges count by tier, the screen groups by difficulty: both must tell the same.
        else if ((difficulty == "hard") != (c["tier"].get<double>() >= 3)) fault("the tier and the difficulty disagree");
        if (!whole(c.value("base_xp", json()), 1, 1000)) fault("\"base_xp\" must be a positive whole number");
        // The index files an exercise under a year and a module, and the exercise repeats both.
        // The two must agree, since the keys and the fields are read separately.
        if (str(c, "level") != year || str(c, "module") != module)
            fault(QString("the exercise's year and module are not %1 %2, where it is filed").arg(year, module));
        if (str(c, "module_title") != title) fault(QString("\"module_title\" is not the module's title \"%1\"").arg(title));
        const json streams = c.value("streams", json());
        if (!streams.is_array() || streams.empty() || !std::all_of(streams.begin(), streams.end(), [](const json& s) { return s.is_string(); }))
            fault("\"streams\" must be a non-empty list of stream ids");
        else {
            // The learners who see the module's bank see its exercises, and no one else.
            QSet<QString> tags;
            // Compared as sets, so order and repeated tags do not matter. When the bank is missing
            // or its cards carry no stream tags, there is nothing to compare with and the test is
            // skipped.
            for (const json& t : streams) tags.insert(QString::fromStdString(t.get<std::string>()));
            if (!module_streams.isEmpty() && tags != module_streams) fault("the streams are not those of the module's bank");
        }
        // The formatting and sub-question checks run only when there is a statement, so a blank
        // question gives one fault and not several.
        if (text(c, "question")) {
            const QString q = str(c, "question");
            // The card reformats the statement before typesetting: that text must still read right.
            for (const QString& p : tex_problems(ExerciseSeriesScreen::_format_statement(q)))
                fault("the formatted question: " + p);
            if (!ExerciseSeriesScreen::_is_linked_statement(q)) fault("a long exercise needs numbered sub-questions");
        }
        text(c, "hint");
        text(c, "answer");
        // An absent list reads as null and fails the array test. Within the list, a step without
        // text or rule is reported and passed over, and the other steps still have their maths
        // checked.
        const json steps = c.value("solution_steps", json());
        if (!steps.is_array() || steps.empty()) fault("\"solution_steps\" must be a non-empty list of steps");
        else
            for (const json& s : steps) {
                if (!s.is_object() || str(s, "text").trimmed().isEmpty() || str(s, "rule").trimmed().isEmpty()) {
                    fault("every solution step needs a text and the rule it applies");
                    continue;
                }
                maths("solution_steps", str(s, "text"));
                maths("solution_steps rule", str(s, "rule"));
            }
        if (c.contains("answer_spec")) {
            const json& spec = c["answer_spec"];
            // Null stands in for a spec that is not an object and for one without a value; it is
            // neither a number nor a text, so both cases end in the same fault.
            const json value = spec.is_object() ? spec.value("value", json()) : json();
            const bool number = value.is_number() && std::isfinite(value.get<double>());
            // Takes whole numbers around a slash with an optional leading minus: "-3/4" matches,
            // "3 / 4", "3/-4" and "0.5" as a text do not. Built once and shared by later calls.
            static const QRegularExpression fraction("^-?\\d+/\\d+$");
            const bool ratio = value.is_string() && fraction.match(QString::fromStdString(value.get<std::string>())).hasMatch();
            if (!number && !ratio) fault("the answer spec's value must be a finite number or a fraction a/b");
        }
        if (c.contains("argand")) argand(c["argand"]);
    }
};

}  // namespace

// Tells apart three outcomes. An absent file gives null with present false. A file that does not
// parse gives a discarded value with present true, as exceptions are switched off by the last
// argument. A good file gives its content. Callers test the type they need, which the discarded
// value fails.
json packaged_json(const QString& file, bool* present) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(file, &ok);
    if (present) *present = ok;
    return ok ? json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false) : json();
}

// Missing key, wrong type and empty text all give an empty QString, and a value that is not an
// object is accepted, so callers may read an id before testing the type.
QString text_of(const json& o, const char* key) {
    auto it = o.is_object() ? o.find(key) : o.end();
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The order of the three stages matters: the banks give the ids already in use and the streams of
// each module, the index adds its own ids, and the manifest's counts are then compared with both.
void check_series(Report& report) {
    const QString manifest_file = ExerciseSeriesScreen::MANIFEST;
    const QString index_file = ExerciseSeriesScreen::INDEX;
    SeriesWalker w{report, index_file, {}};

    // Ids of every card of every bank and deck, which an exercise's id must not take: marks and
    // review records are kept by id.
    QMap<QString, QString> owner_of;  // id -> file
    QMap<QString, json> banks;        // bank name ("ported/4AM_M1") -> cards
    const QString root = Paths::packaged("flashcards");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
    // The directory iterator promises no order. Sorting makes the report repeatable, because an id
    // found in two banks is credited to the last one read.
    names.sort();
    for (const QString& rel : names) {
        if (!rel.endsWith(".json") || QFileInfo(rel).fileName().startsWith('_')) continue;
        const json cards = packaged_json("flashcards/" + rel);
        // Dropping the five characters of ".json" leaves names like "ported/4AM_M1", the form that
        // the manifest's "deck" uses. A broken bank is stored as well, and is refused later by the
        // array test.
        banks[rel.chopped(5)] = cards;
        // This file stays available as a bank but does not claim its ids, so an id found there and
        // nowhere else is not reported as taken.
        if (rel == "ported/ALL.json" || !cards.is_array()) continue;
        for (const json& c : cards)
            if (c.is_object() && !str(c, "id").isEmpty()) owner_of.insert(str(c, "id"), "flashcards/" + rel);
    }

    bool present = false;
    // When the index is missing or has the wrong shape, the walk below is skipped with index_ids
    // left empty, and the manifest is still checked against the banks alone.
    const json index = packaged_json(index_file, &present);
    if (!present) w.fault("the long-exercise index is missing");
    else if (!index.is_object()) w.fault("the long-exercise index must be an object keyed by year");
    QMap<QString, QSet<QString>> index_ids;  // "year module" -> ids of its exercises
    if (index.is_object())
        for (auto y = index.begin(); y != index.end(); ++y) {
            const QString year = QString::fromStdString(y.key());
            if (!y->is_object()) { w.card.clear(); w.fault(year + " must be an object keyed by module"); continue; }
            for (auto m = y->begin(); m != y->end(); ++m) {
                const QString module = QString::fromStdString(m.key());
                w.card.clear();
                // Stays empty when the programme does not know the module. Its exercises are still
                // walked after that fault.
                QString title;
                for (const ModuleInfo& info : programme())
                    if (info.year == year && info.module == module) title = info.title;
                if (title.isEmpty()) w.fault(QString("%1 %2 is not a module of the programme").arg(year, module));
                if (!m->is_array()) { w.fault(QString("%1 %2 must be a list of exercises").arg(year, module)); continue; }
                int easy = 0, hard = 0;
                // The union over the bank's cards: one card for stream a and another for a and b
                // give {a, b}, and each exercise of the module must then list both.
                QSet<QString> streams_of_bank;
                for (const json& b : banks.value("ported/" + year + "_" + module, json::array()))
                    if (b.is_object() && b.value("streams", json()).is_array())
                        for (const json& t : b["streams"])
                            if (t.is_string()) streams_of_bank.insert(QString::fromStdString(t.get<std::string>()));
                for (const json& c : *m) {
                    // Set before any fault of this exercise is raised. When the id is missing it
                    // is blank, so the message names the year and module instead.
                    w.card = str(c, "id");
                    if (!c.is_object() || w.card.isEmpty()) { w.fault(QString("%1 %2 holds an exercise without an id").arg(year, module)); continue; }
                    if (owner_of.contains(w.card)) w.fault("the id is used by another card, in " + owner_of[w.card]);
                    // Recorded after the lookup, so an exercise does not clash with itself, while
                    // a second one with the same id is reported as taken in the index.
                    owner_of.insert(w.card, index_file);
                    index_ids[year + " " + module].insert(w.card);
                    w.exercise(c, year, module, title, streams_of_bank);
                    (ExerciseSeriesScreen::_is_hard(c) ? hard : easy) += 1;
                }
                w.card.clear();
                // Counts the whole list, including exercises without an id or with a repeated one.
                // The easy and hard tallies leave out those without an id, so the two need not add
                // up to this number.
                const int n = int(m->size());
                report.long_per_module[year + " " + module] = n;
                if (n != wanted_per_module(year)) w.fault(QString("%1 %2 holds %3 long exercises; a module holds %4").arg(year, module).arg(n).arg(wanted_per_module(year)));
                if (easy < 2 || hard < 2) w.fault(QString("%1 %2 needs at least two easy and two hard exercises").arg(year, module));
            }
        }

    // The manifest: every module of the programme in each year, its bank packaged, and the count
    // its card announces equal to what the module view lists.
    w.file = manifest_file;
    w.card.clear();
    const json manifest = packaged_json(manifest_file, &present);
    if (!present) { w.fault("the module manifest is missing"); return; }
    if (!manifest.is_object()) { w.fault("the module manifest must be an object keyed by year"); return; }
    QSet<QString> years;
    // The years come from the programme and not from the manifest, so a year that the manifest
    // leaves out is found and reported.
    for (const ModuleInfo& info : programme()) years.insert(info.year);
    for (const QString& year : years) {
        const json entries = manifest.value(year.toStdString(), json());
        if (!entries.is_array() || entries.empty()) { w.fault(year + " has no module list"); continue; }
        QStringList listed;
        for (const json& e : entries) {
            const QString module = str(e, "module");
            // Serves both as the label of the faults and as the key into index_ids below, so its
            // form "year module" must match the one used when that map was filled.
            w.card = year + " " + module;
            if (!e.is_object() || module.isEmpty()) { w.fault("an entry without a module id"); continue; }
            if (listed.contains(module)) w.fault("the module is listed twice");
            listed << module;
            QString title;
            for (const ModuleInfo& info : programme())
                if (info.year == year && info.module == module) title = info.title;
            if (title.isEmpty()) { w.fault("not a module of the programme"); continue; }
            if (str(e, "title") != title) w.fault(QString("the title is not the module's title \"%1\"").arg(title));
            const QString deck = str(e, "deck");
            // contains() is asked first because operator[] on this map would add an empty bank
            // under an unknown name.
            if (!banks.contains(deck) || !banks[deck].is_array()) {
                w.fault(QString("deck \"%1\" is not a packaged bank").arg(deck));
                continue;
            }
            // What the module view lists: the index's exercises, then the bank's typed and open
            // cards not already taken, of this year.
            QSet<QString> taken = index_ids.value(w.card);
            int shown = taken.size();
            for (const json& c : banks[deck]) {
                if (!c.is_object()) continue;
                // A card without "validation" is taken as multiple choice and left out of the
                // count.
                const QString validation = c.contains("validation") ? str(c, "validation") : QString("mcq");
                if (validation != "ai" && validation != "input") continue;
                // A card without a level counts for this year; one that names another year is
                // passed over.
                if (c.contains("level") && str(c, "level") != year) continue;
                // Cards without an id cannot be matched and are each counted. With 6 ids from the
                // index and 10 typed or open cards in the bank, 2 of them sharing index ids, shown
                // ends at 14.
                const QString id = str(c, "id");
                if (!id.isEmpty() && taken.contains(id)) continue;
                if (!id.isEmpty()) taken.insert(id);
                ++shown;
            }
            // whole() runs first, so the conversion is reached only for a number; a missing count
            // reads as null and is refused.
            if (!whole(e.value("long_count", json()), 0, 100000) || e["long_count"].get<qint64>() != shown)
                w.fault(QString("\"long_count\" %1 is not the %2 exercises the module shows")
                            .arg(QString::fromStdString(e.value("long_count", json()).dump())).arg(shown));
        }
        w.card.clear();
        // An entry counts as listed even if its title, deck or count was at fault, so a module is
        // reported here only when it has no entry at all.
        for (const ModuleInfo& info : programme())
            if (info.year == year && !listed.contains(info.module)) w.fault(QString("%1 %2 is not listed").arg(year, info.module));
    }
}

}  // namespace ContentCheck
