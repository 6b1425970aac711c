/*
 * Checks that a school year of daily missions can be drawn from the packaged calendars and card
 * decks, adding what is wrong to a Report instead of stopping. check_school loads the calendars,
 * checks their rows, tallies the school cards under the lesson the planner gives them, then runs
 * the planner's own selection day by day. Tallies and simulation find a lesson by its row
 * position, so they rely on the planner reading the same rows. check_chapter_titles stands apart
 * and measures chapter titles against the study plan's limit.
 */
#include "ContentCheck.h"

#include "engine/Node.h"
#include "exams/StudyPlanStore.h"
#include "missions/SchoolMissionPlanner.h"

#include <QCoreApplication>
#include <QDate>
#include <QSet>
#include <deque>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace ContentCheck {
namespace {

const QStringList OBJECTIVES = {"recall", "apply", "error_check"};
const QDate FIRST_DAY(2026, 9, 1);
const QDate LAST_DAY(2027, 6, 30);

// One stream's calendar as packaged: the file, the year its cards carry, and its rows.
struct Calendar {
    QString file;
    QString year;
    QString stream;
    json rows;
};

// September to December stay, January to August follow them: the school year's order.
int school_month(int month) { return month < 9 ? month + 12 : month; }

// A missing key, a text and a number written as 3.0 all give nullopt, so callers test one
// condition for "absent or not an integer".
std::optional<qint64> whole(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<qint64>();
}

// Removes the two entries held on the application object, so that the planner calls that follow do
// not answer from calendars left by an earlier check. A QCoreApplication must exist by then.
void forget_calendars() {
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
}

// Holds the caller's report by reference, so it must not outlive it. The findings go straight into
// that report, in the order the checks run.
struct Checker {
    Report& r;

    void fault(const QString& file, const QString& card, const QString& message) { r.findings.append({file, card, message}); }

    // Terms, months and weeks of the school year, unique ids, rows in the order they are taught.
    void rows(const Calendar& c) {
        const QString where = c.stream + ": ";
        if (!c.rows.is_array() || c.rows.empty()) {
            fault(c.file, "", where + "\"phases\" must be a non-empty list of lessons");
            return;
        }
        QSet<QString> ids, terms;
        // These start at or below the lowest legal values, so the first row cannot be out of
        // order: the earliest start, September week 1, is 91.
        qint64 last_term = 1, last_start = 0;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const json& row = c.rows[i];
            // text_of gives an empty text for a row that is not an object, so the name can be
            // built before the type is tested. The third row without an id is reported as "#3".
            QString id = text_of(row, "id");
            const QString name = id.isEmpty() ? QString("#%1").arg(i + 1) : id;
            if (!row.is_object()) { fault(c.file, name, where + "a phase that is not an object"); continue; }
            if (id.isEmpty()) fault(c.file, name, where + "a phase needs an \"id\"");
            else if (ids.contains(id)) fault(c.file, name, where + "the id is another phase's");
            ids.insert(id);
            if (text_of(row, "title").trimmed().isEmpty()) fault(c.file, name, where + "a phase needs a \"title\"");
            else if (text_of(row, "title").contains('$')) fault(c.file, name, where + "the title is shown as plain text, without maths");
            // The three numbers are tested in turn and the first bad one ends the row. Such a row
            // neither counts for its term nor moves last_term and last_start, so the next row is
            // compared with the last row that had good numbers.
            const auto term = whole(row, "term"), month = whole(row, "month"), week = whole(row, "week");
            if (!term || *term < 1 || *term > 3) { fault(c.file, name, where + "\"term\" must be 1, 2 or 3"); continue; }
            if (!month || *month < 1 || *month > 12) { fault(c.file, name, where + "\"month\" must be a month from 1 to 12"); continue; }
            if (!week || *week < 1 || *week > 5) { fault(c.file, name, where + "\"week\" must be a week from 1 to 5"); continue; }
            terms.insert(QString::number(*term));
            const int start_month = school_month(int(*month));
            // January becomes 13 and June 18, so July (19) and August (20) are the months refused
            // here.
            if (start_month > 18) fault(c.file, name, where + "the phase starts in the summer holidays, after June");
            // Week 5 starts on the 29th, which February 2027 does not have.
            const QDate first(*month >= 9 ? 2026 : 2027, int(*month), 1);
            if (*week == 5 && first.daysInMonth() < 29) fault(c.file, name, where + "week 5 never comes in this month");
            // Month and week fold into one number that sorts by time, as a week stays below 10:
            // September week 5 is 95, October week 2 is 102, January week 1 is 131. Two rows with
            // the same start are accepted.
            const qint64 start = start_month * 10 + *week;
            if (*term < last_term) fault(c.file, name, where + "the phase's term comes before the previous phase's: rows go in teaching order");
            if (start < last_start) fault(c.file, name, where + "the phase starts before the previous one: rows go in teaching order");
            // Updated even after an order fault, so one misplaced row does not make the rows after
            // it faulty too: terms 1, 3, 2, 3 give a single fault, on the 2.
            last_term = *term;
            last_start = start;
        }
        for (const char* t : {"1", "2", "3"})
            if (!terms.contains(t)) fault(c.file, "", where + QString("term %1 has no lesson to choose").arg(t));
        // The planner must read the calendar afresh here, or its count could come from an earlier
        // reading and the comparison below would prove nothing.
        forget_calendars();
        const size_t read = SchoolMissionPlanner::phases(c.stream).size();
        if (read != c.rows.size())
            fault(c.file, "", where + QString("the planner reads %1 phases of %2").arg(read).arg(c.rows.size()));
    }

    // The calendars packaged: the BEM's, and each stream of the 3AS one.
    QList<Calendar> calendars() {
        QList<Calendar> out;
        bool present = false;
        const QString middle = SchoolMissionPlanner::MIDDLE_CALENDAR;
        const json bem = packaged_json(middle, &present);
        if (present) {
            if (!bem.is_object()) fault(middle, "", "not a JSON object");
            // A file that is present but broken still yields a calendar, with null rows. rows()
            // then reports the missing phases, and later loops skip it because its rows are not an
            // array.
            out.append({middle, "4AM", "bem", bem.is_object() && bem.contains("phases") ? bem["phases"] : json()});
        }
        const QString config = SchoolMissionPlanner::CONFIG;
        const json tech = packaged_json(config, &present);
        // An absent file is not a fault here: the calendars found so far are returned and the rest
        // of the check works with those.
        if (!present) return out;
        // The key is tested before it is read, because operator[] on a const json must not be
        // given a key that is absent.
        const json* streams = tech.is_object() && tech.contains("streams") ? &tech["streams"] : nullptr;
        if (!streams || !streams->is_object() || streams->empty()) {
            fault(config, "", "\"streams\" must map each stream to its phases");
            return out;
        }
        if (!streams->contains("mathematics")) fault(config, "", "the mathematics phases are missing; card placements count in them");
        for (const auto& [id, entry] : streams->items()) {
            const QString stream = QString::fromStdString(id);
            // "bem" is refused by name because it is the stream of the 4AM calendar above. Tallies
            // are keyed by stream and row, so a second calendar called "bem" would share its
            // counts.
            if (stream == "bem" || !SchoolMissionPlanner::supported(stream)) {
                fault(config, "", QString("\"%1\" is not a stream the mission plans").arg(stream));
                continue;
            }
            out.append({config, "3AS", stream, entry.is_object() && entry.contains("phases") ? entry["phases"] : json()});
        }
        return out;
    }
};

// Cards of a packaged deck, empty when it is missing or broken.
json deck(const QString& name) {
    const json cards = packaged_json("flashcards/" + name + ".json");
    return cards.is_array() ? cards : json::array();
}

bool four_options_one_right(const json& card) {
    const auto it = card.find("options");
    if (it == card.end() || !it->is_array() || it->size() != 4) return false;
    int right = 0;
    // The object test comes first because value() throws on other types. A missing "is_correct",
    // the text "true" or the number 1 does not equal the boolean true and does not count as right.
    for (const json& o : *it) right += o.is_object() && o.value("is_correct", json()) == true;
    return right == 1;
}

// The match is exact. A card without a list of streams belongs to none, which check_school reports
// when its year has a calendar.
bool lists(const json& card, const QString& stream) {
    const auto it = card.find("streams");
    if (it == card.end() || !it->is_array()) return false;
    for (const json& s : *it)
        if (s.is_string() && QString::fromStdString(s.get<std::string>()) == stream) return true;
    return false;
}

// The number of cards and the number of different skills are kept apart, since three recall cards
// of one skill still fail the two-skill rule.
struct PhaseCount {
    QMap<QString, int> cards;               // objective -> cards
    QMap<QString, QSet<QString>> skills;    // objective -> skills
};

// What the mission can draw at each lesson of a calendar: the pool's cards the planner places
// there, by role ("other" for a card without one, such as a placed focus card).
void lessons(Report& report, const Calendar& c, const json& pool, const json& mapping) {
    // The caller skips calendars without rows, so this is a valid index. Asking for the last
    // lesson makes the pool cover the whole year.
    const int last = int(c.rows.size()) - 1;
    std::vector<QMap<QString, int>> roles(c.rows.size());
    for (const json& card : SchoolMissionPlanner::eligible(pool, c.stream, last, mapping)) {
        const int phase = SchoolMissionPlanner::phase_for(card, mapping, c.stream);
        const QString objective = text_of(card, "school_objective");
        if (phase >= 0 && phase <= last) roles[size_t(phase)][OBJECTIVES.contains(objective) ? objective : "other"] += 1;
    }
    QStringList lines;
    for (size_t i = 0; i < c.rows.size(); ++i) {
        QStringList parts;
        int total = 0;
        // The three roles are printed even at zero, so a gap is visible, while "other" appears
        // only when it has cards, as in "recall 2, apply 0, error_check 1, other 4".
        for (const QString& o : OBJECTIVES + QStringList{"other"}) {
            total += roles[i].value(o);
            if (o != "other" || roles[i].value(o)) parts << QString("%1 %2").arg(o).arg(roles[i].value(o));
        }
        lines << QString("%1 (term %2): %3 cards, %4").arg(text_of(c.rows[i], "id")).arg(whole(c.rows[i], "term").value_or(0)).arg(total).arg(parts.join(", "));
    }
    report.school_lessons[c.year + " " + c.stream] = lines;
}

}  // namespace

void check_school(Report& report) {
    Checker ck{report};
    forget_calendars();
    const QList<Calendar> calendars = ck.calendars();
    for (const Calendar& c : calendars) ck.rows(c);
    // A missing or malformed card map becomes an empty object, so the planner calls below are
    // handed an object in either case.
    const json mapping = [] {
        const json m = packaged_json(SchoolMissionPlanner::CARD_MAP);
        return m.is_object() ? m : json::object();
    }();

    // The school decks: every card placed on a lesson of each stream it lists, in a role the mission
    // knows, on the basic stages the planner's first walks take.
    QMap<QString, PhaseCount> counts;  // "stream phase-index" -> roles
    for (const QString& year : QStringList{"4AM", "3AS"}) {
        const QString name = year + "_SCHOOL_VARIANTS";
        const QString file = "flashcards/" + name + ".json";
        QStringList streams;
        for (const Calendar& c : calendars)
            if (c.year == year) streams << c.stream;
        const json cards = deck(name);
        if (!cards.empty() && streams.isEmpty()) ck.fault(file, "", "the deck's year has no school calendar");
        for (const json& card : cards) {
            const QString id = text_of(card, "id");
            if (!card.is_object()) continue;  // the card rules name it
            // Streams that the card lists and that also have a calendar for this year. The
            // placement checks below run on these alone.
            QStringList served;
            for (const QString& s : streams)
                if (lists(card, s)) served << s;
            if (!streams.isEmpty() && served.isEmpty())
                ck.fault(file, id, QString("the card lists no stream with a calendar (%1)").arg(streams.join(", ")));
            const QString objective = text_of(card, "school_objective");
            if (!OBJECTIVES.contains(objective))
                ck.fault(file, id, QString("\"school_objective\" \"%1\" is not recall, apply or error_check").arg(objective));
            const QString skill = text_of(card, "school_skill");
            if (skill.trimmed().isEmpty()) ck.fault(file, id, "a school card names the skill it trains (\"school_skill\")");
            const auto stage = whole(card, "focus_stage");
            // "focus_stage" may be left out. contains() tells that case from a key whose value is
            // not an integer, which is a fault although whole() gives nullopt for both.
            if (card.contains("focus_stage") && (!stage || *stage < 1 || *stage > 2))
                ck.fault(file, id, "a school card is at focus_stage 1 or 2; the planner holds higher stages back");
            if (!four_options_one_right(card)) ck.fault(file, id, "the planner takes only cards of four options, one right");
            if (card.contains("school_diagram") && text_of(card, "school_diagram").trimmed().isEmpty())
                ck.fault(file, id, "\"school_diagram\" names the figure to draw");
            for (const QString& s : served) {
                const int phase = SchoolMissionPlanner::phase_for(card, mapping, s);
                if (phase < 0) {
                    ck.fault(file, id, QString("the card has no lesson in the %1 calendar").arg(s));
                    continue;
                }
                // The key joins stream and lesson index, such as "mathematics 3". A card serving
                // two streams is counted once in each.
                PhaseCount& pc = counts[s + " " + QString::number(phase)];
                pc.cards[objective] += 1;
                pc.skills[objective].insert(skill);
            }
        }
        // Each lesson gives the mission's recall, applied and error-spotting takes two cards of
        // different skills each, so a skill already used does not leave a role empty.
        if (cards.empty()) continue;
        for (const Calendar& c : calendars) {
            if (c.year != year || !c.rows.is_array()) continue;
            for (size_t i = 0; i < c.rows.size(); ++i) {
                // A lesson that received no card has no entry, and value() then gives an empty
                // tally, so the lesson is reported once for each of the three roles.
                const PhaseCount pc = counts.value(c.stream + " " + QString::number(i));
                for (const QString& o : OBJECTIVES)
                    if (pc.cards.value(o) < 2 || pc.skills.value(o).size() < 2)
                        ck.fault(file, "", QString("%1 lesson %2 holds %3 %4 cards of %5 skills; a mission needs two of different skills")
                                               .arg(c.stream, text_of(c.rows[i], "id")).arg(pc.cards.value(o)).arg(o).arg(pc.skills.value(o).size()));
            }
        }
    }

    // The real selection over the school year, the class following the calendar: four questions
    // every day, the questions of the previous seven days held back as the mission does, with no
    // review record and with every card once wrong.
    for (const Calendar& c : calendars) {
        if (!c.rows.is_array() || c.rows.empty()) continue;
        json pool = json::array();
        const QStringList decks = c.year == "4AM" ? QStringList{"4AM_SCHOOL_VARIANTS"} : QStringList{"3AS_FOCUS_ALL", "3AS_SCHOOL_VARIANTS"};
        for (const QString& d : decks)
            for (const json& card : deck(d)) pool.push_back(card);
        // One record per id, seen once and never answered correctly. The nested braces build a
        // json object, because each inner pair begins with a text.
        json wrong_once = json::object();
        for (const json& card : pool)
            if (card.is_object() && card.contains("id") && card["id"].is_string())
                wrong_once[card["id"].get<std::string>()] = {{"seen", 1}, {"correct", 0}};
        const json placing = c.year == "4AM" ? json::object() : mapping;
        lessons(report, c, pool, placing);
        const json none = json::object();
        // Each calendar is walked twice from the first day, once per set of records. The signature
        // history starts empty each time, so one walk does not influence the other.
        for (const json* records : std::initializer_list<const json*>{&none, &wrong_once}) {
            const QString mode = records->empty() ? "with no record" : "with every card once wrong";
            std::deque<std::vector<std::string>> week;  // the previous days' signatures, newest last
            for (QDate day = FIRST_DAY; day <= LAST_DAY; day = day.addDays(1)) {
                const QString text = day.toString(Qt::ISODate);
                SchoolMissionPlanner::Signatures recent;
                // Joins the signatures of up to seven earlier days. On 8 September this covers the
                // 1st to the 7th, and on the 9th it covers the 2nd to the 8th.
                for (const auto& keys : week) recent.insert(keys.begin(), keys.end());
                const int phase = SchoolMissionPlanner::suggested_phase(c.stream, text);
                const json chosen = SchoolMissionPlanner::select(pool, c.stream, phase, text, *records, recent, placing);
                std::vector<std::string> keys;
                for (const json& card : chosen) keys.push_back(SchoolMissionPlanner::signature(card));
                // Today's signatures are added after the selection, so a day does not hold back
                // its own questions. The eighth entry pushes out the oldest.
                week.push_back(keys);
                if (week.size() > 7) week.pop_front();
                if (chosen.size() != size_t(SchoolMissionPlanner::MISSION_SIZE)) {
                    ck.fault(c.file, "", QString("%1: on %2 at lesson %3 the mission %4 has %5 questions, not 4")
                                             .arg(c.stream, text, text_of(c.rows[size_t(phase)], "id"), mode).arg(chosen.size()));
                    break;  // one day tells the lack; the next ones would repeat it
                }
            }
        }
    }
    // Leaves no calendar read by this check behind for whatever uses the planner next in the same
    // process.
    forget_calendars();
}

void check_chapter_titles(Report& report) {
    // A study plan row refuses a longer chapter title, and stops the plan for good.
    const QString file = "flashcards/ported/ALL.json";
    // A missing or broken deck comes back as an empty list, so nothing is reported here in that
    // case.
    for (const json& card : deck("ported/ALL")) {
        // The length is counted in Unicode code points through toUcs4, not in UTF-16 units, so a
        // character outside the basic plane counts as one instead of two.
        const QString title = text_of(card, "module_title");
        if (title.trimmed().isEmpty()) report.findings.append({file, text_of(card, "id"), "\"module_title\" must be a non-blank chapter title"});
        else if (title.toUcs4().size() > StudyPlanStore::MAX_MODULE_LENGTH)
            report.findings.append({file, text_of(card, "id"), QString("\"module_title\" has %1 characters; a study plan row holds %2")
                                                                   .arg(title.toUcs4().size()).arg(StudyPlanStore::MAX_MODULE_LENGTH)});
    }
}

}  // namespace ContentCheck
