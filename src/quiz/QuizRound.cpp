/*
 * Converts flashcard JSON into the plain dictionaries a round quiz plays, and reads those
 * dictionaries back with defaults. from_cards passes the array's cards in order to from_card,
 * which reports through a flag whether the card had options, and cards without them are dropped.
 * The helpers in the unnamed namespace settle what a missing, null or mistyped value becomes, so a
 * card with odd fields can still give a round. Nothing is kept between calls.
 */
#include "quiz/QuizRound.h"

#include "engine/Numbers.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace QuizRound {

namespace {
// A missing key and a key holding null both come back as nullptr, so callers test one condition.
// The pointer leads into the card and lasts only as long as the card does.
const json* field(const json& card, const char* key) {
    auto it = card.find(key);
    return it == card.end() || it->is_null() ? nullptr : &*it;
}

// A value's plain text form: a string as it is, anything else as JSON writes it.
QString as_text(const json* value) {
    if (!value || value->is_null()) return {};
    if (value->is_string()) return QString::fromStdString(value->get_ref<const std::string&>());
    return QString::fromStdString(value->dump());
}

QString text_of(const json& card, const char* key) { return as_text(field(card, key)); }

constexpr Numbers::Range INT_RANGE{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

// Whole numbers as stages are stored: numbers truncate, numeric texts parse, anything else (also a
// number no int holds) is 0.
int as_int(const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number()) return int(Numbers::checked(value, INT_RANGE).value_or(0));
    if (value.is_string()) {
        const QString s = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
        bool whole = false;
        const int n = s.toInt(&whole);
        return whole ? n : int(Numbers::checked(s.toDouble(), INT_RANGE).value_or(0));
    }
    return 0;
}

// The tier as the card stores it: a number stays a number, a text stays a text.
QVariant as_stored(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    // Integers come before the general number test, which is true for them too and would turn them
    // into doubles.
    if (value.is_number_integer()) return qint64(value.get<qint64>());
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromStdString(value.dump());
}
}  // namespace

QString text(const QVariantMap& round, const char* key) { return round.value(QString::fromLatin1(key)).toString(); }

int correct(const QVariantMap& round) {
    bool ok = false;
    // The flag separates a stored 0, the first option, from a missing or non-numeric value, which
    // toInt also reads as 0. The -1 returned then equals no option index.
    const int index = round.value(QStringLiteral("correct")).toInt(&ok);
    return ok ? index : -1;
}

QStringList options(const QVariantMap& round) { return round.value(QStringLiteral("options")).toStringList(); }

QStringList steps(const QVariantMap& round) { return round.value(QStringLiteral("steps")).toStringList(); }

QString statement(const QVariantMap& round) {
    const QVariant question = round.value(QStringLiteral("question"));
    // Validity is tested, not emptiness: a `question` key holding empty text still wins over the
    // prompt.
    return question.isValid() ? question.toString() : text(round, "prompt");
}

QVariantMap make(const QString& prompt, const QStringList& options, int correct, const QString& hint, const QString& id) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("prompt"), prompt},
            {QStringLiteral("options"), options},
            {QStringLiteral("correct"), correct},
            {QStringLiteral("hint"), hint}};
}

QVariantMap from_card(const json& card, bool* kept) {
    // Cleared up front so that both early returns report a card that gives no round.
    if (kept) *kept = false;
    if (!card.is_object()) return {};
    const json* listed = field(card, "options");
    if (!listed || !listed->is_array() || listed->empty()) return {};

    QStringList texts;
    int right = 0;  // with none marked, the first option is the right one
    for (const json& option : *listed) {
        if (option.is_object()) {
            // Only a boolean true marks an option. The index is taken before the text is appended,
            // so with the second of three options marked, texts holds one entry and right becomes
            // 1.
            if (const json* marked = field(option, "is_correct"); marked && marked->is_boolean() && marked->get<bool>())
                right = int(texts.size());  // the last marked option counts
            texts << text_of(option, "text");
        } else {
            // A bare value, even null, still adds an entry, which keeps the indexes in step with
            // the card's list.
            texts << as_text(&option);
        }
    }

    QStringList reveal;
    if (const json* s = field(card, "visual_reveal_steps"); s && s->is_array())
        for (const json& step : *s) reveal << as_text(&step);

    const json* tier = field(card, "tier");
    const json* focus = field(card, "focus_stage");
    const json* title = field(card, "module_title");
    if (kept) *kept = true;
    // The two stages differ in their fallback: a card with tier 3 and no focus_stage gets
    // focus_stage 3 but advice_stage 0, and one with neither gets 1 and 0.
    return {
        {QStringLiteral("id"), text_of(card, "id")},
        {QStringLiteral("prompt"), field(card, "question") ? text_of(card, "question") : text_of(card, "prompt")},
        {QStringLiteral("options"), texts},
        {QStringLiteral("correct"), right},
        {QStringLiteral("hint"), text_of(card, "hint")},
        {QStringLiteral("steps"), reveal},
        {QStringLiteral("summary"), text_of(card, "flashcard_summary")},
        {QStringLiteral("module"), text_of(card, "module")},
        {QStringLiteral("module_title"), title ? as_text(title) : text_of(card, "module")},
        {QStringLiteral("tier"), tier ? as_stored(*tier) : QVariant(0)},
        {QStringLiteral("focus_stage"), focus ? as_int(*focus) : tier ? as_int(*tier) : 1},
        {QStringLiteral("advice_stage"), focus ? as_int(*focus) : 0},
        {QStringLiteral("level"), text_of(card, "level")},
    };
}

Rounds from_cards(const json& cards) {
    Rounds rounds;
    if (!cards.is_array()) return rounds;
    rounds.reserve(qsizetype(cards.size()));
    for (const json& card : cards) {
        bool kept = false;
        QVariantMap round = from_card(card, &kept);
        if (kept) rounds << std::move(round);
    }
    return rounds;
}

}  // namespace QuizRound
