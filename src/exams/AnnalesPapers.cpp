/*
 * Turns an index of exam papers into the list a pupil may choose from, and a chosen paper into
 * single questions with their points. The index passes through entries and listed, and may_open
 * then accepts only a file named in the list it is given. flatten yields items that point into the
 * paper's JSON, so the paper must outlive them and stay unchanged while they are used. Cards,
 * totals and the mark out of 20 are derived from those items.
 */
#include "exams/AnnalesPapers.h"

#include "engine/JsonFile.h"

#include <QVariantMap>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace AnnalesPapers {

namespace {
// value() throws on anything but an object, so other types are replaced by null first.
QString text(const json& object, const char* key) { return JsonFile::to_qstring(object.is_object() ? object.value(key, json()) : json()); }

// What the content filter reads of an entry, as text or a list of texts.
QVariant tag(const json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_array()) {
        QVariantList list;
        for (const json& v : value)
            if (v.is_string()) list << QString::fromStdString(v.get<std::string>());
        return list;
    }
    // Other types give an invalid QVariant; listed still inserts the key with it.
    return {};
}

int whole(const json& entry, const char* key, double fallback) {
    const double v = JsonFile::number_or(entry, key, fallback);
    // Clamped before the conversion, since a double beyond int's range has no defined result. 19.9
    // becomes 19, and a non-finite number gives the fallback.
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e6, 1e6)) : int(fallback);
}
}  // namespace

json entries(const json& index) {
    json out = json::array();
    if (!index.is_object()) return out;
    const auto list = index.find("exams");
    if (list == index.end() || !list->is_array()) return out;
    for (const json& entry : *list) {
        if (!entry.is_object()) continue;
        json copy = entry;
        // The filter is handed only streams, so an entry with just stream would otherwise reach it
        // without that tag. An existing streams wins.
        if (!copy.contains("streams") && copy.contains("stream")) copy["streams"] = copy["stream"];
        out.push_back(std::move(copy));
    }
    return out;
}

// Any year but 4AM, an empty one included, gives bac.
QString wanted_type(const QString& year) { return year == QLatin1String("4AM") ? QStringLiteral("bem") : QStringLiteral("bac"); }

// The filter sees light copies tagged with their position, and its answer only marks which entries
// stay. It may reorder or repeat items without changing the order or number of entries returned.
json listed(const json& all, const QString& year, const Filter& filter) {
    std::vector<bool> kept(all.size(), true);
    if (filter) {
        QVariantList items;
        for (size_t i = 0; i < all.size(); ++i) {
            QVariantMap map;
            map.insert(QStringLiteral("_position"), qlonglong(i));
            for (const char* key : {"level", "streams", "module"})
                if (all[i].contains(key)) map.insert(QString::fromLatin1(key), tag(all[i][key]));
            items << map;
        }
        // Without a filter all entries stay kept; with one, only those it returns are marked
        // again.
        kept.assign(all.size(), false);
        for (const QVariant& item : filter(items)) {
            bool ok = false;
            const qlonglong at = item.toMap().value(QStringLiteral("_position")).toLongLong(&ok);
            // A position lost or out of range is ignored rather than used as an index.
            if (ok && at >= 0 && size_t(at) < kept.size()) kept[size_t(at)] = true;
        }
    }
    const QString type = wanted_type(year);
    json out = json::array();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!kept[i] || text(all[i], "type") != type) continue;
        // Applies to bac alone; a bem entry is listed whatever its content_kind.
        if (type == QLatin1String("bac") && text(all[i], "content_kind") != MOCK_KIND) continue;
        out.push_back(all[i]);
    }
    return out;
}

QString meta_line(const json& entry) {
    const QString kind = text(entry, "content_kind");
    QString year;
    // The kind is tested before the year, so training papers show this label even when they carry
    // a year.
    if (kind == QLatin1String("bank_training") || kind == MOCK_KIND) year = QStringLiteral("تدريب غير رسمي");
    else if (entry.value("year", json()).is_number()) year = QString::number(whole(entry, "year", 0));
    else year = text(entry, "year");
    return QStringLiteral("%1 · %2 نقطة · %3 د مقترحة").arg(year).arg(whole(entry, "total_points", 20)).arg(whole(entry, "duration_min", 0));
}

// Two conditions must hold: a relative path with no ".." in it, and an exact match with the file
// of a listed entry. An empty list therefore opens nothing.
bool may_open(const QString& file, const json& list) {
    if (file.isEmpty() || file.contains(QLatin1String("..")) || file.startsWith(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) ||
        file.contains(QLatin1Char(':')))
        return false;
    for (const json& entry : list)
        if (text(entry, "file") == file) return true;
    return false;
}

// The title and statement are copied into each question's item, but the question itself is only
// pointed to. The inner loop must keep its reference: a copy would leave the pointer dangling.
std::vector<Item> flatten(const json& paper) {
    std::vector<Item> items;
    const auto exercises = paper.find("exercises");
    if (!paper.is_object() || exercises == paper.end() || !exercises->is_array()) return items;
    for (const json& ex : *exercises) {
        if (!ex.is_object()) continue;
        const auto questions = ex.find("questions");
        if (questions == ex.end() || !questions->is_array()) continue;
        for (const json& q : *questions)
            if (q.is_object()) items.push_back({text(ex, "title"), text(ex, "statement"), &q});
    }
    return items;
}

double question_points(const json& q) {
    // A missing points counts as 1.
    const double p = JsonFile::number_or(q, "points", 1.0);
    // A negative point would take marks away; an endless one would leave no mark to show.
    return std::isfinite(p) ? std::clamp(p, 0.0, MAX_QUESTION_POINTS) : 1.0;
}

// Sums the same clamped points that card_for uses. No items give 0, which mark handles.
double total_points(const std::vector<Item>& items) {
    double sum = 0.0;
    for (const Item& item : items) sum += question_points(*item.q);
    return sum;
}

// Repeats the exercise's statement for each of its questions, so one can be shown alone.
QString full_statement(const Item& item) {
    const QString prompt = text(*item.q, "prompt");
    return item.ex_state.isEmpty() ? prompt : item.ex_state + QLatin1Char('\n') + prompt;
}

json card_for(const Item& item) {
    const json& q = *item.q;
    json card = json::object();
    card["id"] = text(q, "q_id").toStdString();
    card["validation"] = "input";
    card["question"] = full_statement(item).toStdString();
    // contains must come first, because [] on a const object requires the key to exist. A value of
    // the wrong type becomes an empty object, and solution_steps an empty array.
    card["answer_spec"] = q.contains("answer_spec") && q["answer_spec"].is_object() ? q["answer_spec"] : json::object();
    card["solution_steps"] = q.contains("solution_steps") && q["solution_steps"].is_array() ? q["solution_steps"] : json::array();
    card["hint"] = text(q, "hint").toStdString();
    // Ten per point with the fraction dropped: 1.25 points give 12.
    card["base_xp"] = qint64(std::trunc(question_points(q) * 10.0));
    return card;
}

// Steps without text leave no bare bullet, and anything but an array gives an empty text.
QString reference(const json& steps) {
    QStringList lines;
    if (steps.is_array())
        for (const json& step : steps) {
            const QString t = text(step, "text");
            if (!t.isEmpty()) lines << QStringLiteral("• ") + t;
        }
    return lines.join(QLatin1Char('\n')).trimmed();
}

// Scales to 20: 15 of 25 gives 12. A paper worth 0 points gives 0 instead of a division by zero.
double mark(double score, double total) { return total > 0.0 ? score / total * 20.0 : 0.0; }

}  // namespace AnnalesPapers
