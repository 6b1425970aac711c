/*
 * Condenses a learner's stored records into the figures and the one piece of advice shown to a
 * parent. build makes three passes: it sums the XP of the last seven days, reduces the catalog to
 * one entry per id, then joins those entries with the records to get totals and a row per module.
 * The sorted rows decide the recommendation, so sorting has to come first. Input of the wrong type
 * is skipped or read as zero or as empty text.
 */
#include "community/ParentProgressSummary.h"

#include "engine/Numbers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {
// A whole number from a record field; anything else (text, NaN, missing) is 0.
qint64 count_of(const json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    // An unsigned value above the signed maximum is capped there; converted directly it could turn
    // negative.
    if (it->is_number_integer()) return it->is_number_unsigned() ? qint64(std::min<quint64>(it->get<quint64>(), quint64(std::numeric_limits<qint64>::max())))
                                                                  : it->get<qint64>();
    const double v = it->get<double>();
    if (!std::isfinite(v)) return 0;
    // The bounds lie just inside the qint64 range of about 9.22e18, because converting a double
    // outside that range is undefined. Fractions are cut: 2.9 becomes 2.
    if (v >= 9.0e18) return std::numeric_limits<qint64>::max();
    if (v <= -9.0e18) return std::numeric_limits<qint64>::min();
    return qint64(v);
}

QString text_of(const json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// A numeric id 12 becomes "12", so it matches the text keys of the records and counts as the same
// card as the id "12". Any other type gives an empty id, which build skips.
std::string id_of(const json& card) {
    const auto it = card.find("id");
    if (it == card.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return {};
}

// QString's own comparison goes by UTF-16 units, where U+1F600 is stored starting with D83D and
// would sort before U+FB50. Whole code points put it after.
bool before_by_code_point(const QString& a, const QString& b) { return a.toUcs4() < b.toUcs4(); }
}  // namespace

// -1 means too few attempts to judge, and build tests for it with >= 0. Given a large enough
// sample, 125 of 200 is 62.5 and gives 63.
int ParentProgressSummary::accuracy(qint64 correct, qint64 attempts) {
    if (attempts < MIN_SAMPLE) return -1;
    return int(std::lround(100.0 * double(correct) / double(attempts)));  // halves away from zero
}

ParentProgressSummary::Summary ParentProgressSummary::build(const QVariantMap& xp_by_day, const json& records,
                                                            const json& catalog, qint64 now_unix,
                                                            const QString& local_day) {
    Summary out;
    // Stays as the advice when no catalog card has been practised.
    out.recommendation = QStringLiteral("ابدؤوا بتمرين قصير في وحدة يختارها المتعلّم.");

    // Noon of today, stepped back a day at a time, all in UTC: the keys are today and the six
    // calendar days before it whatever the zone's daylight-saving shifts.
    const QDate today = QDate::fromString(local_day, Qt::ISODate);
    // An unreadable day leaves the week's XP at zero; the rest of the summary is still built.
    if (today.isValid()) {
        const qint64 noon = QDateTime(today, QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
        for (int i = 0; i < 7; ++i) {
            const QString key = QDateTime::fromSecsSinceEpoch(noon - qint64(i) * 86400, QTimeZone::utc())
                                    .date()
                                    .toString(Qt::ISODate);
            bool ok = false;
            const qint64 xp = std::max<qint64>(0, xp_by_day.value(key).toLongLong(&ok));
            // A missing day or a value that isn't a number leaves ok false. Only days with
            // positive XP count as active.
            if (!ok || xp <= 0) continue;
            out.xp_week = Numbers::add(out.xp_week, xp);
            ++out.xp_days;
        }
    }

    // The first catalog entry of each id, in catalog order.
    std::vector<std::pair<std::string, const json*>> cards;
    QHash<QString, bool> known;
    if (catalog.is_array()) {
        for (const json& card : catalog) {
            if (!card.is_object()) continue;
            const std::string id = id_of(card);
            if (id.empty()) continue;
            const QString key = QString::fromStdString(id);
            if (known.contains(key)) continue;
            known.insert(key, true);
            // Points into `catalog`, which must stay unchanged until the loop below is done with
            // the cards.
            cards.emplace_back(id, &card);
        }
    }

    std::vector<Row> rows;
    // Maps a title to its index in `rows`, not to its address, because push_back can move the
    // rows.
    QHash<QString, size_t> row_of;
    for (const auto& [id, card] : cards) {
        if (!records.is_object()) break;
        // The join starts from the catalog, so records of cards no longer in it add nothing.
        const auto rec = records.find(id);
        if (rec == records.end() || !rec->is_object()) continue;
        const qint64 seen = std::max<qint64>(0, count_of(*rec, "seen"));
        if (seen == 0) continue;
        // Capping correct at seen keeps each accuracy within 0 to 100 even when a record
        // contradicts itself.
        const qint64 correct = std::clamp<qint64>(count_of(*rec, "correct"), 0, seen);
        out.attempts = Numbers::add(out.attempts, seen);
        out.correct = Numbers::add(out.correct, correct);
        const qint64 due = count_of(*rec, "due");
        // Zero or less means no due time. A card due exactly now counts.
        if (due > 0 && due <= now_unix) ++out.due;

        // The first key present wins even if its value isn't text: a module_title of 5 ends as
        // UNCLASSIFIED and doesn't fall back to module.
        QString title = card->contains("module_title") ? text_of((*card)["module_title"])
                        : card->contains("module")     ? text_of((*card)["module"])
                                                       : UNCLASSIFIED;
        title = title.trimmed();
        if (title.isEmpty()) title = UNCLASSIFIED;
        auto at = row_of.find(title);
        if (at == row_of.end()) {
            at = row_of.insert(title, rows.size());
            rows.push_back(Row{title});
        }
        rows[*at].seen = Numbers::add(rows[*at].seen, seen);
        rows[*at].correct = Numbers::add(rows[*at].correct, correct);
    }

    out.accuracy = accuracy(out.correct, out.attempts);
    for (Row& row : rows) row.accuracy = accuracy(row.correct, row.seen);
    // Modules with a judged accuracy come first, weakest at the top, then the unjudged ones by
    // title: 80, -1 and 55 become 55, 80, -1. Titles are unique here, so the order is the same on
    // every run.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const bool ha = a.accuracy >= 0, hb = b.accuracy >= 0;
        if (ha != hb) return ha;
        if (ha && a.accuracy != b.accuracy) return a.accuracy < b.accuracy;
        return before_by_code_point(a.title, b.title);
    });
    out.modules = std::move(rows);

    if (!out.modules.empty()) {
        // The front row is the weakest judged module, or an unjudged one if none has enough
        // attempts. 69 still asks for a review of that module; 70 moves on to the due cards.
        const Row& first = out.modules.front();
        if (first.accuracy >= 0 && first.accuracy <= 69)
            out.recommendation = QStringLiteral("راجعوا وحدة «%1» بهدوء، ثم جرّبوا 3 تمارين قصيرة. هذه توصية وليست حكماً على مستوى الطفل.")
                                     .arg(first.title);
        else if (out.due > 0)
            out.recommendation = QStringLiteral("ابدؤوا بمراجعة البطاقات المستحقة، ثم دعوا المتعلّم يختار تمريناً جديداً.");
        else
            out.recommendation = QStringLiteral("واصلوا التدريب المنتظم، ودعوا المتعلّم يختار الوحدة التالية.");
    }
    return out;
}
