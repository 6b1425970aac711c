/*
 * Picks a small daily set of school questions that fit a stream and the point its school calendar
 * has reached. Calendars are read once and cached on the application object, and the lists_for()
 * result keeps one alive while its rows are in use. eligible_in() filters the pool and holds the
 * boundary within range, then select() ranks what is left by a hash tied to the day and fills the
 * set through _take(). Cards are handled as pointers into the caller's pool until the result is
 * copied out.
 */
#include "missions/SchoolMissionPlanner.h"

#include "missions/TextHash.h"

#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>

using nlohmann::json;

namespace {
struct Calendar {
    json document;
};
using CalendarPtr = std::shared_ptr<const Calendar>;
}  // namespace

// The macro has to stand at global scope, ahead of the first QVariant use of the type, so the
// anonymous namespace is closed and reopened around it.
Q_DECLARE_METATYPE(CalendarPtr)

namespace {
const QString BEM = QStringLiteral("bem");
const QString MATHEMATICS = QStringLiteral("mathematics");
const QString EXPERIMENTAL_SCIENCES = QStringLiteral("experimental_sciences");
// Stands in for a missing list, so row pointers are never null.
const json NO_ROWS = json::array();

// A missing key and a value that is not a string both read as empty text.
std::string text_of(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A whole number under key; nothing when the key is missing or holds no number.
std::optional<qint64> number_of(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    return Numbers::whole(*it, Numbers::SIGNED);
}

// Accepts a parent that is no object and answers null, so broken documents need no separate check.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing or malformed list holds nothing, which makes a card without streams ineligible.
bool holds(const json* list, const std::string& value) {
    if (!list || !list->is_array()) return false;
    for (const json& entry : *list)
        if (entry.is_string() && entry.get_ref<const std::string&>() == value) return true;
    return false;
}

// The calendar under key, read from file while it is not cached; a file that is missing, broken
// or holds no object (or an empty one) stays uncached, so the next call reads it again.
CalendarPtr calendar(const char* key, const char* file) {
    QObject* loop = QCoreApplication::instance();
    if (loop) {
        // A caller shares ownership of the document, so it stays valid even if the cached value is
        // replaced meanwhile.
        CalendarPtr held = Node::get_meta(loop, key).value<CalendarPtr>();
        if (held) return held;
    }
    json document = SchoolMissionPlanner::read_json(QString::fromLatin1(file), json::object());
    if (!document.is_object() || document.empty()) return {};
    auto made = std::make_shared<const Calendar>(Calendar{std::move(document)});
    if (loop) Node::set_meta(loop, key, QVariant::fromValue(made));
    return made;
}

// The phase lists a stream needs, looked up once per operation: its own rows and, for the 3AS
// streams, the `mathematics` rows that card placements index.
struct Lists {
    // Both row pointers may point into this document, so it has to live as long as they are used.
    CalendarPtr holder;
    const json* rows = &NO_ROWS;
    const json* math_rows = &NO_ROWS;
};

const json* rows_in(const json* phases) { return phases && phases->is_array() ? phases : &NO_ROWS; }

const json* phases_of(const json* stream_entry) { return rows_in(stream_entry ? member(*stream_entry, "phases") : nullptr); }

// The bem stream has a calendar of its own with a single phase list and leaves math_rows empty;
// the other streams share one document keyed by stream.
Lists lists_for(const QString& stream) {
    Lists out;
    if (stream == BEM) {
        out.holder = calendar(SchoolMissionPlanner::MIDDLE_CACHE, SchoolMissionPlanner::MIDDLE_CALENDAR);
        if (out.holder) out.rows = rows_in(member(out.holder->document, "phases"));
        return out;
    }
    out.holder = calendar(SchoolMissionPlanner::CONFIG_CACHE, SchoolMissionPlanner::CONFIG);
    if (!out.holder) return out;
    const json* streams = member(out.holder->document, "streams");
    if (!streams || !streams->is_object()) return out;
    // The UTF-8 bytes live until the end of this statement, which is long enough for the lookup.
    out.rows = phases_of(member(*streams, stream.toUtf8().constData()));
    out.math_rows = phases_of(member(*streams, "mathematics"));
    return out;
}

int index_of(const json& rows, const std::string& id) {
    // Without this test an empty id would match the first row that has no id.
    if (id.empty()) return -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].is_object() && text_of(rows[i], "id") == id) return int(i);
    return -1;
}

// The card's placement record in mapping, when there is one.
const json* placement_of(const json& card, const json& mapping) {
    if (!mapping.is_object() || mapping.empty()) return nullptr;
    auto id = card.find("id");
    if (id == card.end() || !id->is_string()) return nullptr;
    auto it = mapping.find(id->get_ref<const std::string&>());
    return it != mapping.end() && it->is_object() ? &*it : nullptr;
}

// Answers the card's row in the stream's own calendar, or -1 when it has no place there. Outside
// bem the numeric phase counts positions in the mathematics list, so it is turned into a phase id
// first and that id is then looked up in the stream's rows.
int phase_in(const json& card, const json* placement, const QString& stream, const Lists& lists) {
    if (!card.is_object()) return -1;
    if (stream == BEM) {
        if (text_of(card, "level") != "4AM") return -1;
        return index_of(*lists.rows, text_of(card, "school_phase_id"));
    }
    // The card's own number wins over the placement's. One of them must be a valid mathematics row
    // even when the card also names a phase id.
    std::optional<qint64> base = number_of(card, "school_phase");
    if (!base && placement) base = number_of(*placement, "phase");
    if (!base || *base < 0 || *base >= qint64(lists.math_rows->size())) return -1;
    // The id comes from the card, then from the placement, then from the mathematics row the
    // number points at.
    std::string id = text_of(card, "school_phase_id");
    if (id.empty() && placement) id = text_of(*placement, "phase_id");
    if (id.empty()) id = text_of((*lists.math_rows)[size_t(*base)], "id");
    // Geometric transformations are taught inside the complex numbers chapter except in the
    // experimental sciences stream.
    if (id == "transformations" && stream != EXPERIMENTAL_SCIENCES) id = "complex";
    return index_of(*lists.rows, id);
}

// Exactly four options, exactly one of them a record flagged `is_correct`.
bool four_options_one_right(const json& card) {
    const json* options = member(card, "options");
    if (!options || !options->is_array() || options->size() != 4) return false;
    // A missing flag reads as null, which does not equal true, so only a literal true is counted.
    int right = 0;
    for (const json& option : *options)
        if (option.is_object() && option.value("is_correct", json()) == true) ++right;
    return right == 1;
}

// Borrows from the pool and the mapping, so both must outlive it and stay unchanged.
struct Placed {
    const json* card;
    const json* placement;
    int phase;
};

// The eligible cards in pool order, and the boundary they were held to (-1 when nothing can be).
std::vector<Placed> eligible_in(const json& pool, const QString& stream, int& boundary, const json& mapping,
                                const Lists& lists) {
    std::vector<Placed> out;
    const qint64 phase_count = qint64(lists.rows->size());
    if (!SchoolMissionPlanner::supported(stream) || phase_count == 0 || !pool.is_array()) {
        boundary = -1;
        return out;
    }
    // The caller gets the clamped value back: with 12 phases, 20 becomes 11 and -3 becomes 0.
    boundary = int(std::clamp<qint64>(boundary, 0, phase_count - 1));
    const std::string id = stream.toStdString();
    const char* level = stream == BEM ? "4AM" : "3AS";
    for (const json& card : pool) {
        if (!card.is_object()) continue;
        const json* own_streams = member(card, "streams");
        if (!holds(own_streams, id)) continue;
        const json* placement = placement_of(card, mapping);
        const json* placed_streams = placement ? member(*placement, "streams") : nullptr;
        // A placement can narrow the card's streams but not widen them, and without a list of its
        // own it has no say.
        if (placed_streams && placed_streams->is_array() && !holds(placed_streams, id)) continue;
        if (text_of(card, "level") != level) continue;
        const int phase = phase_in(card, placement, stream, lists);
        // Earlier phases stay eligible; only those beyond the boundary drop out.
        if (phase < 0 || phase > boundary) continue;
        if (!four_options_one_right(card)) continue;
        out.push_back({&card, placement, phase});
    }
    return out;
}

// The month and day of a day text, field by field: a missing month counts as September, a
// missing day as the 1st.
std::pair<int, int> month_and_day(const QString& day) {
    const QStringList fields = day.split(QLatin1Char('-'));
    bool ok = false;
    int month = fields.size() > 1 ? fields[1].toInt(&ok) : 0;
    if (!ok || month < 1 || month > 12) month = 9;
    // With no third field, ok still holds the month's result; it is the 0 failing the range test
    // that gives the 1st.
    int date = fields.size() > 2 ? fields[2].toInt(&ok) : 0;
    if (!ok || date < 1 || date > 31) date = 1;
    return {month, date};
}

// September to December stay, January to August follow them (13 to 20): the school year's order.
qint64 school_month(qint64 month) { return month < 9 ? month + 12 : month; }
}  // namespace

// What ranking and picking need from a card, worked out once so that sorting and the walks in
// _take() do not parse JSON again.
struct SchoolMissionPlanner::Candidate {
    const json* card;
    std::string signature;
    std::string skill;
    std::string objective;
    qint64 stage;
    int phase;
    // True when the card itself carries a numeric school_phase instead of relying on a placement;
    // such cards sort first.
    bool own_phase;
    bool recent;
    quint64 key;
};

struct SchoolMissionPlanner::Selection {
    // Points into the candidate vector, which must not grow while a selection is in use.
    std::vector<const Candidate*> chosen;
    Signatures used_signatures;
    std::unordered_set<std::string> used_skills;
};

// Absolute paths are read from disk and all others from the packaged files. A document that is
// just null also gives the fallback.
json SchoolMissionPlanner::read_json(const QString& path, const json& fallback) {
    json value;
    if (QDir::isAbsolutePath(path)) {
        if (!JsonFile::load(path, value)) return fallback;
    } else {
        bool read = false;
        const QByteArray bytes = Paths::read_packaged(path, &read, JsonFile::MAX_BYTES);
        if (!read || !JsonFile::parse(bytes, value)) return fallback;
    }
    return value.is_null() ? fallback : value;
}

bool SchoolMissionPlanner::supported(const QString& stream) {
    return stream == BEM || stream == MATHEMATICS || stream == QLatin1String("technical_math") ||
           stream == EXPERIMENTAL_SCIENCES;
}

// The rows are copied while the temporary still holds the calendar they belong to.
json SchoolMissionPlanner::phases(const QString& stream) { return *lists_for(stream).rows; }

// The answer is the last listed row whose month and week have been reached. On 10 February, month
// 14 and week 2, a November row counts as reached while a February row of week 3 does not.
int SchoolMissionPlanner::suggested_phase(const QString& stream, const QString& day) {
    const auto [month, date] = month_and_day(day);
    const qint64 today_month = school_month(month);
    // Days 1 to 7 are week 1 and days 29 to 31 week 5; the 20th gives 19 / 7 + 1 = 3.
    const qint64 today_week = std::min((date - 1) / 7 + 1, 5);
    const Lists calendar = lists_for(stream);
    // Also the answer when no row has been reached or the calendar is empty.
    int reached = 0;
    for (size_t i = 0; i < calendar.rows->size(); ++i) {
        const json& row = (*calendar.rows)[i];
        if (!row.is_object()) continue;
        // A row without month or week counts as the first week of September, the start of the
        // year.
        const qint64 row_month = school_month(number_of(row, "month").value_or(9));
        const qint64 row_week = number_of(row, "week").value_or(1);
        if (row_month < today_month || (row_month == today_month && row_week <= today_week)) reached = int(i);
    }
    return reached;
}

// Looks the calendar up on each call; for a whole pool, eligible() does it once.
int SchoolMissionPlanner::phase_for(const json& card, const json& mapping, const QString& stream) {
    return card.is_object() ? phase_in(card, placement_of(card, mapping), stream, lists_for(stream)) : -1;
}

// Lets cards with different ids but the same wording count as one question. Spaces and line breaks
// go and letters are lowered, so "What is 2 + 3" becomes "whatis2+3". Cards without question text
// all share the empty signature.
std::string SchoolMissionPlanner::signature(const json& card) {
    const std::string question = card.is_object() ? text_of(card, "question") : std::string();
    std::string out;
    out.reserve(question.size());
    bool ascii = true;
    for (char c : question) {
        if (c == ' ' || c == '\n' || c == '\r') continue;
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    // Letters beyond ASCII (Latin with accents, Greek) have their own lower case.
    if (!ascii) out = QString::fromStdString(out).toLower().toStdString();
    return out;
}

json SchoolMissionPlanner::eligible(const json& pool, const QString& stream, int boundary, const json& mapping) {
    const Lists calendar = lists_for(stream);
    json out = json::array();
    for (const Placed& placed : eligible_in(pool, stream, boundary, mapping, calendar)) out.push_back(*placed.card);
    return out;
}

// Adds at most one card, loosening the rules walk by walk. Walk 1 wants a card not shown lately,
// with the objective, an unused skill and stage 2 or lower; walk 2 drops the objective; walk 3
// also allows used skills and higher stages. Walk 4 lets recent cards in but asks for an unused
// skill again, and walk 5 drops that too.
bool SchoolMissionPlanner::_take(const std::vector<const Candidate*>& source, const char* objective,
                                 Selection& selection) {
    for (int walk = 1; walk <= 5; ++walk) {
        for (const Candidate* c : source) {
            // Holds in every walk, so a question cannot appear twice in one set.
            if (selection.used_signatures.count(c->signature)) continue;
            if (walk <= 3 && c->recent) continue;
            if (walk == 1 && objective && c->objective != objective) continue;
            // Cards without a skill never block one another.
            const bool skill_used = !c->skill.empty() && selection.used_skills.count(c->skill);
            if ((walk <= 2 || walk == 4) && skill_used) continue;
            if (walk <= 2 && c->stage > 2) continue;
            selection.chosen.push_back(c);
            selection.used_signatures.insert(c->signature);
            if (!c->skill.empty()) selection.used_skills.insert(c->skill);
            return true;
        }
    }
    return false;
}

json SchoolMissionPlanner::select(const json& pool, const QString& stream, int boundary, const QString& day,
                                  const json& records, const Signatures& recent, const json& mapping) {
    const Lists calendar = lists_for(stream);
    // This call also clamps boundary, so it has to come before the seed and the phase comparison
    // below.
    const std::vector<Placed> placed = eligible_in(pool, stream, boundary, mapping, calendar);
    json out = json::array();
    if (placed.empty()) return out;

    // The same day, stream and boundary give the same seed, so the order can be repeated within a
    // day.
    const std::string seed = (day + stream + QString::number(boundary)).toStdString();
    std::vector<Candidate> candidates;
    candidates.reserve(placed.size());
    for (const Placed& p : placed) {
        const json& card = *p.card;
        Candidate c{p.card, signature(card), text_of(card, "school_skill"), text_of(card, "school_objective"),
                    number_of(card, "focus_stage").value_or(1), p.phase, number_of(card, "school_phase").has_value(),
                    false, TextHash::of(text_of(card, "id"), seed)};
        // The skill falls back from the card to its placement and then to the module name, so
        // cards of one module still count as sharing a skill.
        if (c.skill.empty() && p.placement) c.skill = text_of(*p.placement, "skill");
        if (c.skill.empty()) c.skill = text_of(card, "module");
        c.recent = recent.count(c.signature) > 0;
        candidates.push_back(std::move(c));
    }

    // With four different questions not shown lately, the recent ones are left out altogether.
    Signatures fresh;
    for (const Candidate& c : candidates)
        if (!c.recent) fresh.insert(c.signature);
    // Signatures are counted, not cards: two cards with the same wording add one.
    const bool leave_recent_out = fresh.size() >= size_t(MISSION_SIZE);

    // Pointers are taken only now that candidates has stopped growing.
    std::vector<const Candidate*> valid;
    for (const Candidate& c : candidates)
        if (!leave_recent_out || !c.recent) valid.push_back(&c);
    // Stable sorts over keys computed once: equal keys keep pool order.
    std::stable_sort(valid.begin(), valid.end(), [](const Candidate* a, const Candidate* b) { return a->key < b->key; });

    std::vector<const Candidate*> current;
    for (const Candidate* c : valid)
        if (c->phase == boundary) current.push_back(c);
    // When no card belongs to the boundary phase itself, cards of the earlier phases take its
    // place.
    if (current.empty()) current = valid;
    std::stable_sort(current.begin(), current.end(), [](const Candidate* a, const Candidate* b) {
        return a->own_phase != b->own_phase ? a->own_phase : a->key < b->key;
    });

    std::vector<const Candidate*> review;
    for (const Candidate* c : valid) {
        const json* record = member(records, text_of(*c->card, "id").c_str());
        if (!record || !record->is_object()) continue;
        // Review means missed at least once: seen 5 and correct 3 qualifies, while a card never
        // seen compares 0 with 0 and does not.
        if (number_of(*record, "seen").value_or(0) > number_of(*record, "correct").value_or(0)) review.push_back(c);
    }

    Selection selection;
    // The order of these calls is the order of the set, and each one narrows the next through the
    // used questions and skills. A call that finds nothing, such as one on an empty review list,
    // leaves its place to the loop below.
    _take(current, "recall", selection);
    _take(current, "apply", selection);
    _take(review, nullptr, selection);
    _take(current, "error_check", selection);
    while (selection.chosen.size() < size_t(MISSION_SIZE)) {
        if (_take(current, nullptr, selection)) continue;
        // The boundary phase is used up before older phases help out. Once no unused question
        // remains the loop ends, so a small pool gives a shorter set.
        if (!_take(valid, nullptr, selection)) break;
    }
    for (const Candidate* c : selection.chosen) out.push_back(*c->card);
    return out;
}
