/*
 * Validates a session record and derives from it the progress, score, texts and door code.
 * Operations that take a session pass it through clean first, which yields either a complete
 * record or an empty object, so the code after it can index fields without further checks. The
 * marking functions change a copy and return it without storing it. Puzzle numbers are not part of
 * the session: parameters derives them from the seed, and code must agree with the digits that the
 * puzzle builders compute from the same values.
 */
#include "escape/EscapeModel.h"

#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"

#include <algorithm>
#include <cmath>
#include <optional>

using json = nlohmann::json;

// Indexed by topic, 0 to 3, in the same order as LESSONS; EscapeModel::puzzle copies both entries
// into the clue.
const QStringList EscapeModel::NAMES{
    QStringLiteral("سبورة النهايات"),
    QStringLiteral("شاشة المشتقات"),
    QStringLiteral("مكتب التكامل"),
    QStringLiteral("خزانة الاحتمالات"),
};
const QStringList EscapeModel::LESSONS{
    QStringLiteral("النهايات والاستمرارية"),
    QStringLiteral("الاشتقاق والقيمة الصغرى"),
    QStringLiteral("التكامل وحساب المساحة"),
    QStringLiteral("الاحتمالات الشرطية"),
};
const QStringList EscapeModel::COLORS{QStringLiteral("83d9cb"), QStringLiteral("a9b9ff"), QStringLiteral("f1cc86"),
                                      QStringLiteral("f0a2b3")};
const QStringList EscapeModel::STREAMS{QStringLiteral("mathematics"), QStringLiteral("technical_math"),
                                       QStringLiteral("experimental_sciences")};

namespace {

// Step flags lie in flat lists of TOPICS * STEPS = 12 entries, at STEPS * topic + step, so step 1
// of topic 2 is entry 7. Changing either number also means changing the literal arrays in fresh
// and the literal 3s in EscapeModel::answer.
constexpr int TOPICS = 4;
constexpr int STEPS = 3;

// A whole number, whether written as an integer or as a finite real with no fraction (the save's
// readers may give integers back as reals); nothing for texts, booleans and fractions.
std::optional<qint64> whole(const json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto n = value.get<quint64>();
        return n > quint64(1) << 62 ? std::optional<qint64>{} : std::optional<qint64>{qint64(n)};
    }
    if (!value.is_number_float()) return {};
    // 3.0 gives 3, while 2.5, NaN and the infinities give nothing. The limit of 1e15 lies below
    // 2^53, where a double still holds whole numbers exactly, so the cast loses nothing.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 1e15) return {};
    return qint64(d);
}

std::optional<qint64> whole_in(const json& object, const char* key, qint64 low, qint64 high) {
    const auto it = object.find(key);
    // A missing key counts as 0, so a seed, whose lowest value is 1, is still refused when absent.
    const std::optional<qint64> n = it == object.end() ? std::optional<qint64>{0} : whole(*it);
    if (!n || *n < low || *n > high) return {};
    return n;
}

bool is_true(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

bool valid_topic(int topic) { return topic >= 0 && topic < TOPICS; }

// Like flag below, this reads without checks: the session must have come through clean and the
// index must be in range.
int steps_of(const json& session, int topic) { return session["steps"][topic].get<int>(); }

bool flag(const json& session, const char* list, int index) { return session[list][index].get<bool>(); }

// Marks the current step of a clue not yet found in one list (and the topic's assist for a hint).
json mark(const json& session, int topic, bool hint) {
    json out = EscapeModel::clean(session);
    if (out.empty() || !valid_topic(topic) || (!hint && out["escaped"].get<bool>())) return out;
    // The number of completed steps is also the index of the current one: topic 1 with two steps
    // done marks entry 3 * 1 + 2 = 5. A finished topic would reach into the next topic's entries,
    // hence the early return.
    const int done = steps_of(out, topic);
    if (done >= STEPS) return out;
    if (hint) out["assists"][topic] = true;
    out[hint ? "hinted" : "wrong"][STEPS * topic + done] = true;
    return out;
}

}  // namespace

bool EscapeModel::available() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    return filter && filter->current_year() == QLatin1String("3AS") && STREAMS.contains(filter->current_filiere());
}

QString EscapeModel::context() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    // Without the service the key is the same as for an empty year and an empty stream.
    if (!filter) return QStringLiteral("/");
    return filter->current_year() + QLatin1Char('/') + filter->current_filiere();
}

// A seed outside 1 to MAX_SEED is clamped, so 0 becomes 1. clean starts from this record, so a
// field added here appears in cleaned sessions with its default value.
json EscapeModel::fresh(qint64 seed) {
    return json{
        {"version", 1},
        {"seed", std::clamp<qint64>(seed, 1, MAX_SEED)},
        {"steps", json::array({0, 0, 0, 0})},
        {"assists", json::array({false, false, false, false})},
        {"escaped", false},
        {"goal", 4},
        {"challenge", false},
        {"tracked", true},
        {"wrong", json(std::vector<bool>(TOPICS * STEPS, false))},
        {"hinted", json(std::vector<bool>(TOPICS * STEPS, false))},
    };
}

// Strict on what the puzzles need and lenient on the rest: a bad seed, steps or assists refuses
// the whole record, while the other fields fall back to a default. Unknown keys are dropped
// because the result is built on fresh.
json EscapeModel::clean(const json& value) {
    if (!value.is_object()) return json::object();
    const std::optional<qint64> seed = whole_in(value, "seed", 1, MAX_SEED);
    if (!seed) return json::object();
    const auto steps = value.find("steps");
    const auto assists = value.find("assists");
    if (steps == value.end() || assists == value.end() || !steps->is_array() || !assists->is_array() ||
        steps->size() != TOPICS || assists->size() != TOPICS)
        return json::object();
    json out = fresh(*seed);
    bool all_found = true;
    for (int t = 0; t < TOPICS; ++t) {
        const std::optional<qint64> done = whole((*steps)[t]);
        if (!done || *done < 0 || *done > STEPS || !(*assists)[t].is_boolean()) return json::object();
        out["steps"][t] = int(*done);
        out["assists"][t] = (*assists)[t].get<bool>();
        all_found = all_found && *done == STEPS;
    }
    // An escape counts only while all four clues are complete, so a record claiming it with a step
    // missing is reopened.
    out["escaped"] = is_true(value, "escaped") && all_found;
    const auto goal = value.find("goal");
    // whole gives nothing for a text or a fraction, which does not equal 2, so whatever is not 2
    // becomes 4.
    out["goal"] = goal != value.end() && whole(*goal) == 2 ? 2 : 4;
    out["challenge"] = is_true(value, "challenge");
    const auto wrong = value.find("wrong");
    const auto hinted = value.find("hinted");
    // Missing or malformed flag lists keep the progress but clear tracked. challenge_score and
    // clue_medal test tracked before they read flags, so entries copied ahead of a bad one are not
    // counted.
    bool tracked = is_true(value, "tracked") && wrong != value.end() && hinted != value.end() && wrong->is_array() &&
                   hinted->is_array() &&
                   wrong->size() == TOPICS * STEPS && hinted->size() == TOPICS * STEPS;
    for (int i = 0; tracked && i < TOPICS * STEPS; ++i) {
        const json& w = (*wrong)[i];
        const json& h = (*hinted)[i];
        if (!w.is_boolean() || !h.is_boolean()) {
            tracked = false;
            break;
        }
        out["wrong"][i] = w.get<bool>();
        out["hinted"][i] = h.get<bool>();
    }
    out["tracked"] = tracked;
    return out;
}

int EscapeModel::solved(const json& session) {
    const json s = clean(session);
    if (s.empty()) return 0;
    int found = 0;
    for (int t = 0; t < TOPICS; ++t) found += steps_of(s, t) == STEPS;
    return found;
}

json EscapeModel::mark_mistake(const json& session, int topic) { return mark(session, topic, false); }

json EscapeModel::mark_hint(const json& session, int topic) { return mark(session, topic, true); }

int EscapeModel::challenge_score(const json& session) {
    const json s = clean(session);
    if (s.empty() || !s["tracked"].get<bool>() || !s["challenge"].get<bool>()) return 0;
    int score = 0;
    for (int t = 0; t < TOPICS; ++t) {
        // Only completed steps earn points: 125 when clean, 100 after a mistake or a hint. Two
        // completed steps, one of them hinted, give 225; a faultless room gives 12 * 125 = 1500.
        for (int k = 0; k < steps_of(s, t); ++k) {
            const int i = STEPS * t + k;
            score += 100 + (flag(s, "wrong", i) || flag(s, "hinted", i) ? 0 : 25);
        }
    }
    return score;
}

QString EscapeModel::mission_text(const json& session) {
    const json s = clean(session);
    if (s.empty()) return QStringLiteral("أنقذ أرشيف القسم: اجمع الأدلة ثم افتح باب الأرشيف.");
    const int goal = s["goal"].get<int>();
    const QString mission = goal == 2 ? QStringLiteral("مهمة استطلاع قصيرة") : QStringLiteral("إنقاذ الأرشيف وفتح الباب");
    // Clues found beyond the goal are not shown: three found with a goal of 2 reads as 2 of 2.
    return QStringLiteral("هدفك: %1 · %2 من %3 أدلة").arg(mission).arg(std::min(solved(s), goal)).arg(goal);
}

int EscapeModel::next_topic(const json& session) {
    const json s = clean(session);
    if (s.empty() || s["escaped"].get<bool>()) return -1;
    // A clue already begun comes before an untouched one, the lowest topic first. Steps 3, 0, 1, 0
    // give topic 2; once that is finished, topic 1.
    for (int t = 0; t < TOPICS; ++t)
        if (steps_of(s, t) > 0 && steps_of(s, t) < STEPS) return t;
    for (int t = 0; t < TOPICS; ++t)
        if (steps_of(s, t) < STEPS) return t;
    return -1;
}

QString EscapeModel::clue_medal(const json& session, int topic) {
    const json s = clean(session);
    if (s.empty() || !valid_topic(topic) || steps_of(s, topic) != STEPS) return {};
    if (!s["tracked"].get<bool>()) return QStringLiteral("دليل مكتمل · تقدّمك السابق محفوظ");
    int clean_steps = 0;
    for (int k = 0; k < STEPS; ++k) {
        const int i = STEPS * topic + k;
        clean_steps += !flag(s, "wrong", i) && !flag(s, "hinted", i);
    }
    return clean_steps == STEPS ? QStringLiteral("وسام الدقة · 3 خطوات من أول محاولة دون تلميح")
                                : QStringLiteral("وسام المثابرة · أكملت سلسلة الدليل");
}

qint64 EscapeModel::gcd(qint64 a, qint64 b) {
    // Euclid's algorithm; gcd(a, 0) is a and gcd(0, 0) is 0. A negative operand can make the
    // result negative, so fraction passes absolute values.
    while (b != 0) {
        const qint64 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

EscapeParameters EscapeModel::parameters(qint64 seed) {
    // Seed 14 gives s = 13 and q = 3, hence limit 7, minimum 4, vertex 2, a = 2, b = 2, r = 3 and
    // n = 9. The ranges matter to the puzzle builders, whose four options stay distinct because of
    // them.
    const int s = int(std::clamp<qint64>(seed, 1, MAX_SEED) - 1);
    const int q = s / 4;
    EscapeParameters p;
    p.limit = 2 + s % 8;
    p.minimum = 1 + q % 5;
    p.vertex = 1 + s % 4;
    p.a = 1 + s % 3;
    p.b = 1 + (s / 3) % 3;
    p.r = 2 + s % 4;
    p.n = p.r + 6 + q % 3;
    return p;
}

QString EscapeModel::code(const json& session) {
    const json s = clean(session);
    if (s.empty()) return {};
    const EscapeParameters p = parameters(s["seed"].get<qint64>());
    // The fourth digit is the reduced numerator of the chance of two reds: 6/72 reduces to 1/12
    // for r = 3 and n = 9, so seed 14 gives 7461. Over the ranges of r and n it stays between 1
    // and 6, and 2a + b between 3 and 9, which keeps the code at four digits.
    const qint64 favourable = qint64(p.r) * (p.r - 1);
    const qint64 possible = qint64(p.n) * (p.n - 1);
    const qint64 last = favourable / gcd(favourable, possible);
    return QString::number(p.limit) + QString::number(p.minimum) + QString::number(2 * p.a + p.b) +
           QString::number(last);
}

QString EscapeModel::normalize_code(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // Accepts ASCII, Arabic-Indic and extended Arabic-Indic digits and skips spaces. Any other
        // character empties the whole result, which can then never equal a four-digit code.
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') out += c;
        else if (u >= 0x0660 && u <= 0x0669) out += QChar(u'0' + (u - 0x0660));
        else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u'0' + (u - 0x06F0));
        else if (u != u' ') return {};
    }
    return out;
}

bool EscapeModel::unlock(const json& session, const QString& text) {
    const json s = clean(session);
    // All four clues are required even when the session's goal is 2. This is a test alone: it does
    // not set escaped.
    return !s.empty() && solved(s) == TOPICS && normalize_code(text) == code(s);
}
