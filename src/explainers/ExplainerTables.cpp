// The explainer topic tables and their lookups.
#include "explainers/ExplainerPlayer.h"

#include <nlohmann/json.hpp>

#include <vector>

using json = nlohmann::json;

namespace {
// One row of the per-topic tables, in catalogue order.
struct TopicRow {
    // The same id keys the titles and durations in TOPICS and the entries of TOPIC_KEYWORDS, so a
    // new topic needs its id spelled alike in each table.
    QString id;
    // Year codes the topic is offered to; visible_topics and year_offered compare them exactly.
    QStringList levels;
    // One of the ids listed in CHAPTERS.
    QString chapter;
    QList<std::pair<QString, QString>> decks;  // "default" or a year code, bank
};

// The single source for TOPIC_LEVELS, TOPIC_CHAPTER and TOPIC_DECKS, so a change to a row reaches
// all three. As a function-local static it is built on first use, which lets other statics call it
// without depending on initialisation order across files.
const std::vector<TopicRow>& topic_rows_table() {
    static const std::vector<TopicRow> rows = {
        {"pythagore", {"4AM"}, "geometry", {{"default", "ported/4AM_M9"}}},
        {"thales", {"4AM"}, "geometry", {{"default", "ported/4AM_M2"}}},
        {"derivative", {"2AS", "3AS"}, "analysis", {{"default", "ported/2AS_M2"}, {"3AS", "ported/3AS_M3"}}},
        {"vectors", {"1AS", "2AS"}, "geometry", {{"default", "ported/1AS_M6"}, {"2AS", "ported/2AS_M5"}}},
        {"sign", {"1AS", "2AS"}, "analysis", {{"default", "ported/1AS_M3"}, {"2AS", "ported/2AS_M1"}}},
        {"identity", {"4AM", "1AS"}, "algebra", {{"default", "ported/4AM_M5"}, {"1AS", "ported/1AS_M3"}}},
        {"limits", {"2AS", "3AS"}, "analysis", {{"default", "ported/2AS_M4"}, {"3AS", "ported/3AS_M2"}}},
        {"integral", {"3AS"}, "analysis", {{"default", "ported/3AS_M4"}}},
        {"sequences", {"2AS", "3AS"}, "analysis", {{"default", "ported/2AS_M9"}, {"3AS", "ported/3AS_M1"}}},
        {"trig_circle", {"1AS", "2AS", "3AS"}, "trig", {{"default", "ported/1AS_M5"}, {"2AS", "ported/2AS_M8"}}},
        {"exp_log", {"3AS"}, "analysis", {{"default", "ported/3AS_M5"}}},
        {"stats", {"4AM", "1AS"}, "prob_stats", {{"default", "ported/4AM_M8"}, {"1AS", "ported/1AS_M8"}}},
        {"affine", {"4AM", "1AS"}, "analysis", {{"default", "ported/4AM_M7"}, {"1AS", "ported/1AS_M7"}}},
        {"systems", {"4AM", "1AS"}, "algebra", {{"default", "ported/4AM_M4"}, {"1AS", "ported/1AS_M7"}}},
        {"sets", {"1AS"}, "algebra", {{"default", "ported/1AS_M1"}}},
        {"scalar_product", {"2AS", "3AS"}, "geometry", {{"default", "ported/2AS_M7"}}},
        {"homothety", {"1AS", "2AS"}, "geometry", {{"default", "ported/2AS_M5"}, {"1AS", "ported/1AS_M6"}}},
        {"barycenter", {"2AS", "3AS"}, "geometry", {{"default", "ported/2AS_M6"}}},
        {"complex", {"3AS"}, "algebra", {{"default", "ported/3AS_M6"}}},
        {"probability", {"1AS", "2AS", "3AS"}, "prob_stats", {{"default", "ported/2AS_M3"}, {"3AS", "ported/3AS_M8"}}},
        {"space_geo", {"1AS", "2AS", "3AS"}, "geometry", {{"default", "ported/3AS_M7"}, {"4AM", "ported/4AM_M12"}}},
        {"trig_right", {"4AM"}, "trig", {{"default", "ported/4AM_M9"}}},
        {"diff_squares", {"4AM"}, "algebra", {{"default", "ported/4AM_M5"}}},
        {"inscribed_angle", {"4AM"}, "geometry", {{"default", "ported/4AM_M11"}}},
        {"central_symmetry", {"4AM"}, "geometry", {{"default", "ported/4AM_M10"}}},
        {"linear", {"4AM"}, "analysis", {{"default", "ported/4AM_M7"}}},
        {"second_degree", {"1AS", "2AS"}, "analysis", {{"default", "ported/1AS_M2"}, {"2AS", "ported/2AS_M1"}}},
        {"prob_tree", {"2AS", "3AS"}, "prob_stats", {{"default", "ported/2AS_M3"}, {"3AS", "ported/3AS_M8"}}},
        {"func_comp", {"2AS"}, "analysis", {{"default", "ported/2AS_M1"}}},
        {"quadratic", {"2AS"}, "algebra", {{"default", "ported/2AS_M1"}}},
        {"oriented_angles", {"2AS"}, "trig", {{"default", "ported/2AS_M8"}}},
        {"graphical_discussion", {"3AS"}, "analysis", {{"default", "ported/3AS_M3"}}},
    };
    return rows;
}

// Gives an empty string for a missing key or a value of another type, so card_matches can join
// fields without checking them.
QString text(const json& card, const char* key) {
    const auto it = card.find(key);
    return it != card.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

// The order here is the order callers get: visible_topics and topic_rows walk this list and keep
// it. Each entry holds id, title and duration, and the ids follow the same sequence as
// topic_rows_table.
const QList<ExplainerPlayer::Topic>& ExplainerPlayer::TOPICS() {
    static const QList<Topic> topics = {
        {QStringLiteral("pythagore"), QStringLiteral("📐 فيثاغورس"), 12.0},
        {QStringLiteral("thales"), QStringLiteral("📐 طالس"), 12.0},
        {QStringLiteral("derivative"), QStringLiteral("↗ المشتقّة والمماس"), 15.0},
        {QStringLiteral("vectors"), QStringLiteral("➡\uFE0F الأشعّة"), 10.0},
        {QStringLiteral("sign"), QStringLiteral("± إشارة ثلاثي الحدود"), 12.0},
        {QStringLiteral("identity"), QStringLiteral("+ (a+b)²"), 12.0},
        {QStringLiteral("limits"), QStringLiteral("→ النهايات والمقارب"), 14.0},
        {QStringLiteral("integral"), QStringLiteral("∫ التكامل والمساحة"), 16.0},
        {QStringLiteral("sequences"), QStringLiteral("المتتاليات"), 18.0},
        {QStringLiteral("trig_circle"), QStringLiteral("○ الدائرة المثلثية"), 12.0},
        {QStringLiteral("exp_log"), QStringLiteral("ₚ exp و ln"), 10.0},
        {QStringLiteral("stats"), QStringLiteral("المتوسط الحسابي"), 9.0},
        {QStringLiteral("affine"), QStringLiteral("↘ الدالة التآلفية"), 10.0},
        {QStringLiteral("systems"), QStringLiteral("↻ جملة معادلتين"), 10.0},
        {QStringLiteral("sets"), QStringLiteral("⊂ المجموعات (فِن)"), 9.0},
        {QStringLiteral("scalar_product"), QStringLiteral("• الجداء السلّمي"), 12.0},
        {QStringLiteral("homothety"), QStringLiteral("التحاكي"), 10.0},
        {QStringLiteral("barycenter"), QStringLiteral("⚖\uFE0F المرجّح"), 10.0},
        {QStringLiteral("complex"), QStringLiteral("ℂ الأعداد المركّبة"), 13.0},
        {QStringLiteral("probability"), QStringLiteral("الاحتمالات"), 12.0},
        {QStringLiteral("space_geo"), QStringLiteral("الهندسة في الفضاء"), 10.0},
        {QStringLiteral("trig_right"), QStringLiteral("📐 النسب المثلثية"), 12.0},
        {QStringLiteral("diff_squares"), QStringLiteral("✂\uFE0F التعميل: a²−b²"), 12.0},
        {QStringLiteral("inscribed_angle"), QStringLiteral("الزاوية المحيطية"), 10.0},
        {QStringLiteral("central_symmetry"), QStringLiteral("⟳ التماثل المركزي"), 9.0},
        {QStringLiteral("linear"), QStringLiteral("↗ الدالة الخطية"), 10.0},
        {QStringLiteral("second_degree"), QStringLiteral("الدالة من الدرجة الثانية"), 12.0},
        {QStringLiteral("prob_tree"), QStringLiteral("شجرة الاحتمالات"), 12.0},
        {QStringLiteral("func_comp"), QStringLiteral("∘ الترابط (تركيب الدوال)"), 10.0},
        {QStringLiteral("quadratic"), QStringLiteral("Δ معادلة الدرجة الثانية"), 12.0},
        {QStringLiteral("oriented_angles"), QStringLiteral("∠ الزوايا الموجهة"), 10.0},
        {QStringLiteral("graphical_discussion"), QStringLiteral("المناقشة البيانية"), 15.0},
    };
    return topics;
}

// The ids are the ones the topic rows name as their chapter. A list and not a hash, so the
// chapters keep a fixed order.
const QList<ExplainerPlayer::Chapter>& ExplainerPlayer::CHAPTERS() {
    static const QList<Chapter> chapters = {
        {QStringLiteral("algebra"), QStringLiteral("🧮 الجبر والحساب")},
        {QStringLiteral("analysis"), QStringLiteral("📈 الدوال والتحليل")},
        {QStringLiteral("trig"), QStringLiteral("○ حساب المثلثات")},
        {QStringLiteral("geometry"), QStringLiteral("📐 الهندسة")},
        {QStringLiteral("prob_stats"), QStringLiteral("🎲 الاحتمالات والإحصاء")},
    };
    return chapters;
}

// Derived from the rows once, on first call, by a lambda run in place; later calls return the same
// hash. A hash has no useful order, so code that needs catalogue order walks TOPICS and looks the
// levels up here.
const QHash<QString, QStringList>& ExplainerPlayer::TOPIC_LEVELS() {
    static const QHash<QString, QStringList> levels = [] {
        QHash<QString, QStringList> out;
        for (const TopicRow& row : topic_rows_table()) out.insert(row.id, row.levels);
        return out;
    }();
    return levels;
}

// Built the same way as TOPIC_LEVELS, with one chapter per topic.
const QHash<QString, QString>& ExplainerPlayer::TOPIC_CHAPTER() {
    static const QHash<QString, QString> chapters = [] {
        QHash<QString, QString> out;
        for (const TopicRow& row : topic_rows_table()) out.insert(row.id, row.chapter);
        return out;
    }();
    return chapters;
}

// Maps a topic to its banks by year code, with "default" for the rest. For "derivative" the inner
// hash is default -> ported/2AS_M2 and 3AS -> ported/3AS_M3.
const QHash<QString, QHash<QString, QString>>& ExplainerPlayer::TOPIC_DECKS() {
    static const QHash<QString, QHash<QString, QString>> decks = [] {
        QHash<QString, QHash<QString, QString>> out;
        // out[row.id] creates the inner hash on the first deck of a topic. If a row listed the
        // same key twice, the later bank would replace the earlier one.
        for (const TopicRow& row : topic_rows_table())
            for (const auto& [key, bank] : row.decks) out[row.id].insert(key, bank);
        return out;
    }();
    return decks;
}

// Words that tie a flashcard to a topic; one hit is enough for card_matches. Some words are listed
// both with and without a diacritic because the match is literal. "graphical_discussion" has no
// entry, which card_matches takes as "accept every card". Topics may share a word, so one card can
// fit several of them.
const QHash<QString, QStringList>& ExplainerPlayer::TOPIC_KEYWORDS() {
    // Used exactly as written: diacritics and symbols are part of each keyword.
    static const QHash<QString, QStringList> keywords = {
        {"pythagore", {"الوتر", "فيثاغورس"}},
        {"trig_right", {"جتا", "جيب", "ظا", "جا(", "النسب المثلثية", "cos", "sin", "tan"}},
        {"thales", {"طالس", "//", "مواز", "النسب", "متقايسة"}},
        {"identity", {"انشُر", "انشر", "متطابق", "²"}},
        {"diff_squares", {"عمّل", "عمِّل", "فرق مربعين", "a²−b²", "a²-b²", "(x −", "(x -"}},
        {"systems", {"جملة", "مجهولين", "معادلتين"}},
        {"stats", {"المتوسط", "الوسيط", "المدى", "التواتر", "إحصاء"}},
        {"linear", {"خطية"}},
        {"affine", {"تآلفية"}},
        {"inscribed_angle", {"محيطية", "مركزية", "قوس", "الدائرة"}},
        {"central_symmetry", {"التماثل المركزي", "تناظر", "منتصف"}},
        {"space_geo", {"الفضاء", "مكعب", "هرم", "مستقيمات", "مستوٍ"}},
        {"vectors", {"شعاع", "الأشعة", "متجهة"}},
        {"sets", {"مجموعة", "فن", "تقاطع", "اتحاد", "⊂", "∈"}},
        {"second_degree", {"الدرجة الثانية", "الترتيبة", "x²", "المطابقة"}},
        {"sign", {"إشارة", "ثلاثي الحدود", "الجداء", "الكسر"}},
        {"homothety", {"التحاكي", "تكبير", "تصغير"}},
        {"quadratic", {"المميز", "Δ", "الدرجة الثانية", "جذر"}},
        {"func_comp", {"تركيب", "الترابط", "∘"}},
        {"derivative", {"المشتقة", "المماس", "الاشتقاق"}},
        {"limits", {"النهاية", "نهاية", "مقارب", "∞"}},
        {"sequences", {"متتالية", "الحد العام", "حسابية", "هندسية"}},
        {"scalar_product", {"الجداء السلمي", "السلمي", "السّلمي"}},
        {"barycenter", {"المرجّح", "المرجح"}},
        {"integral", {"التكامل", "المساحة", "الأصلية", "∫"}},
        {"exp_log", {"ln", "اللوغاريتم", "exp", "الأسية", "الأُسية"}},
        {"complex", {"المركبة", "المركّبة", "العقدية", "ℂ", "اللاحقة"}},
        {"probability", {"احتمال", "حادثة", "الحوادث"}},
        {"prob_tree", {"شجرة", "احتمال"}},
        {"trig_circle", {"الدائرة المثلثية", "الراديان", "الطويلة", "الموجهة"}},
        {"oriented_angles", {"الموجهة", "الزاوية الموجهة", "الزوايا"}},
    };
    return keywords;
}

// An id that is not in the catalogue gets DEFAULT_DURATION, so the caller has a usable length in
// every case; "sequences" gives 18.0.
double ExplainerPlayer::duration_of(const QString& id) {
    for (const Topic& topic : TOPICS())
        if (topic.id == id) return topic.duration;
    return DEFAULT_DURATION;
}

// An unknown id comes back as its own title, so the gap shows up as the raw id and not as a blank
// label.
QString ExplainerPlayer::title_of(const QString& id) {
    for (const Topic& topic : TOPICS())
        if (topic.id == id) return topic.title;
    return id;
}

// Looks for the year's own bank, then the topic's default. "derivative" with 3AS gives
// ported/3AS_M3; with 2AS, which has no entry of its own, it gives ported/2AS_M2. An unknown topic
// gives an empty string, which _pick_quiz_card reads as having no bank.
QString ExplainerPlayer::bank_for(const QString& id, const QString& year) {
    const auto entry = TOPIC_DECKS().constFind(id);
    // The iterator and the end compared with it come from separate calls, which is valid because
    // TOPIC_DECKS returns the same static hash each time.
    if (entry == TOPIC_DECKS().constEnd()) return {};
    // The year's own bank wins whatever years the topic is offered to.
    if (const auto own = entry->constFind(year); !year.isEmpty() && own != entry->constEnd()) return *own;
    // Also the way out for an empty year. A topic without a default bank would give an empty
    // string here.
    return entry->value(QStringLiteral("default"));
}

// Tells whether a card belongs to a topic by looking for any of the topic's keywords in its
// question and hint. Other fields, such as the options, are not searched.
bool ExplainerPlayer::card_matches(const json& card, const QString& id) {
    // Lower-cased once per keyword: the table is constant.
    static const QHash<QString, QStringList> lowered = [] {
        // The keywords are lowered because the card text is lowered too; both sides need the same
        // treatment. "Δ" becomes "δ" in the keyword and in the text, so it still matches.
        QHash<QString, QStringList> out;
        for (auto it = TOPIC_KEYWORDS().constBegin(); it != TOPIC_KEYWORDS().constEnd(); ++it)
            for (const QString& keyword : it.value()) out[it.key()] << keyword.toLower();
        return out;
    }();
    const auto keywords = lowered.constFind(id);
    // Comes before the object test, so a topic without keywords accepts whatever it is given, even
    // a value that is not an object.
    if (keywords == lowered.constEnd() || keywords->isEmpty()) return true;
    if (!card.is_object()) return false;
    // No other normalisation: a keyword with a diacritic matches only text that has it.
    const QString haystack = (text(card, "question") + QLatin1Char(' ') + text(card, "hint")).toLower();
    // A plain substring test with no word boundaries: "exp" is also found in "expression". The
    // first hit settles it, so the order of the keywords affects speed and not the result.
    for (const QString& keyword : *keywords)
        if (haystack.contains(keyword)) return true;
    return false;
}

// An unknown topic has an empty level list here and counts as not offered, whereas visible_topics
// treats an empty list as open to every year.
bool ExplainerPlayer::year_offered(const QString& id, const QString& year) {
    return TOPIC_LEVELS().value(id).contains(year);
}

// Narrows the catalogue in steps: a restriction that names known topics wins, then the year, then
// the full list. Since each step falls back when it finds nothing, the result is not empty as long
// as TOPICS has entries.
QList<ExplainerPlayer::Topic> ExplainerPlayer::visible_topics(const QStringList& restriction, const QString& year) {
    QList<Topic> out;
    if (!restriction.isEmpty()) {
        // Walks the catalogue and not the restriction, so {"thales", "pythagore"} comes back as
        // pythagore, thales, without duplicates, and unknown ids drop out.
        for (const Topic& topic : TOPICS())
            if (restriction.contains(topic.id)) out << topic;
        // The year is ignored once the restriction has matched. If it matched nothing, say
        // {"nope"} with year 4AM, the code goes on and returns the 4AM topics.
        if (!out.isEmpty()) return out;
    }
    // An empty year means no filter, not a year without topics.
    if (year.isEmpty()) return TOPICS();
    for (const Topic& topic : TOPICS()) {
        // A topic with no levels is kept for every year, so a catalogue entry that lacks a row
        // stays visible.
        const QStringList levels = TOPIC_LEVELS().value(topic.id);
        if (levels.isEmpty() || levels.contains(year)) out << topic;
    }
    // A year code that matches no topic shows the whole catalogue instead of an empty list.
    return out.isEmpty() ? TOPICS() : out;
}

// The catalogue as plain variants, for callers that do not use the Topic type. The three map keys
// are what such callers read, so renaming one breaks them without a compile error.
QVariantList ExplainerPlayer::topic_rows() {
    QVariantList out;
    out.reserve(TOPICS().size());
    for (const Topic& topic : TOPICS())
        out << QVariantMap{{QStringLiteral("id"), topic.id},
                           {QStringLiteral("title"), topic.title},
                           {QStringLiteral("duration"), topic.duration}};
    return out;
}

// QVariantMap sorts by key, so the topics come out in alphabetical order of their ids and not in
// catalogue order. Each value holds a QStringList.
QVariantMap ExplainerPlayer::topic_levels_map() {
    QVariantMap out;
    for (auto it = TOPIC_LEVELS().constBegin(); it != TOPIC_LEVELS().constEnd(); ++it) out.insert(it.key(), it.value());
    return out;
}
