/*
 * Keeps the pupil's dream plan in one JSON file and draws practice cards from the flashcard decks.
 * The interest and the dismissed flag are shared by all years, while the topic and the last
 * finished day sit in a record under "contexts", one for each year and stream. The setters go
 * through update(), which reads, edits and writes the whole plan; the getters go through read(),
 * which drops malformed records. Cards flow from pool() to topics() and select_cards(), which
 * agree on what belongs together because both ask topic_id().
 */
#include "missions/DreamStudyPlan.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/ContentTags.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/FlashcardManager.h"
#include "missions/PlainStore.h"
#include "missions/TextHash.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include <string>
#include <unordered_set>

using nlohmann::json;

namespace {
// A missing key and a value of another type both give an empty string, which callers treat as
// absent.
std::string text_field(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A card shows its `question`, or its `prompt` when it has none.
std::string question_of(const json& card) {
    std::string question = text_field(card, "question");
    return question.empty() ? text_field(card, "prompt") : question;
}

// Makes "2 + 3" and "2+3" count as the same question. Working on bytes does not harm UTF-8, whose
// multi-byte characters contain no byte equal to a space. Tabs and other blanks stay.
std::string without_spaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

// Any visible ASCII character settles the answer at once. Text made of ASCII blanks, or empty, is
// blank without a conversion; the slower QString test runs only when bytes above 0x7F were met.
bool blank(const std::string& text) {
    bool ascii = true;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        else if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    // Only spaces of other scripts are left to tell apart.
    return ascii || QString::fromStdString(text).trimmed().isEmpty();
}

// Rules 2 to 4: four options, one marked correct, four distinct texts that are not blank.
bool four_good_options(const json& card) {
    auto options = card.find("options");
    if (options == card.end() || !options->is_array() || options->size() != 4) return false;
    int correct = 0;
    std::unordered_set<std::string> texts;
    for (const json& option : *options) {
        if (!option.is_object()) return false;  // a plain option has no text to tell apart
        auto flag = option.find("is_correct");
        // Only the JSON value true counts; a number 1 or the string "true" does not mark an option
        // as correct.
        if (flag != option.end() && *flag == true) ++correct;
        const std::string text = text_field(option, "text");
        // Texts are compared exactly, so "2" and " 2" are distinct. An option without a text is
        // blank and fails the card.
        if (blank(text) || !texts.insert(text).second) return false;
    }
    return correct == 1;
}
}  // namespace

namespace {
// The validity rule over one card, given the questions kept so far; filter is null for cards the
// content filter has passed already.
bool valid(const json& card, const ContentFilter* filter, std::unordered_set<std::string>& questions) {
    if (!card.is_object() || !four_good_options(card)) return false;
    std::string question = without_spaces(question_of(card));
    if (question.empty() || questions.count(question)) return false;
    if (filter && !filter->passes(ContentTags::of(card))) return false;
    // Recorded only after the other tests have passed, so a card the filter refuses does not block
    // a later one with the same question.
    questions.insert(std::move(question));
    return true;
}
}  // namespace

// Takes the pool by value so the kept cards can be moved out of it. Of two cards with the same
// question the first valid one stays, and a pool that is not an array gives an empty one.
json DreamStudyPlan::valid_cards(json pool) {
    json kept = json::array();
    if (!pool.is_array()) return kept;
    // Without this service the filter is null and valid() skips that test, leaving the other rules
    // in force.
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    std::unordered_set<std::string> questions;
    for (json& card : pool)
        if (valid(card, filter, questions)) kept.push_back(std::move(card));
    return kept;
}

// Only the id is stored in the plan, so labels and bridge texts can be reworded freely. Renaming
// or removing an id makes plans that hold it read as having no interest. The order here is the
// order in the picker.
const DreamStudyPlan::Goal DreamStudyPlan::GOALS[11] = {
    {"engineering", "الهندسة والعمارة", "القياس والهندسة وحل المشكلات أدوات مفيدة في الهندسة والعمارة."},
    {"health", "الطب والصحة", "فهم النسب وقراءة البيانات والتفكير الدقيق مهارات مفيدة في مجالات الصحة."},
    {"coding", "البرمجة والتكنولوجيا", "تقسيم المشكلة إلى خطوات واختبار الحل مهارتان مفيدتان في البرمجة."},
    {"science", "البحث والعلوم", "ملاحظة الأنماط وتفسير البيانات والتحقق من النتائج مهارات مفيدة في البحث العلمي."},
    {"business", "التجارة وريادة الأعمال", "حساب النسب ومقارنة الكميات وقراءة الجداول تساعد في اتخاذ قرارات مدروسة."},
    {"teaching", "التعليم ومساعدة الآخرين", "شرح فكرة رياضية بوضوح والتحقق من فهمها تدريب مفيد لمن يحب التعليم."},
    {"design", "التصميم والفنون", "الأشكال والتناظر والتناسب أدوات مفيدة في التصميم، إلى جانب الإبداع."},
    {"sport", "الرياضة", "قراءة الأوقات والنسب والبيانات تساعدك على فهم الأداء الرياضي، دون أن تختزل الموهبة فيه."},
    {"aviation", "الطيران والفضاء", "القياس والهندسة والتفكير المنظم من الأدوات المفيدة في دراسة الطيران والفضاء."},
    {"other", "لدي حلم آخر", "مهما كان اتجاهك، التدرّب على التفكير وحل المشكلات مهارتان يمكنك الاستفادة منهما."},
    {"exploring", "لم أقرر بعد", "لا تحتاج إلى اختيار مهنة الآن. تعلّم فكرة وجرب ما يثير فضولك؛ يمكنك تغيير اتجاهك لاحقاً."},
};

namespace {
constexpr const char* COMPONENT = "missions";

// Returns a pointer into the static table, valid for the whole run, or null for an unknown id.
const DreamStudyPlan::Goal* find_goal(const std::string& id) {
    for (const auto& goal : DreamStudyPlan::GOALS)
        if (id == goal.id) return &goal;
    return nullptr;
}

// Reads, lets change edit the plan, and writes it back, setting aside a file that could not be used.
template <class Change>
bool update(Change change) {
    PlainStore::Read status;
    // The whole plan is loaded, so keys that change() does not touch are written back as they
    // were.
    json plan = PlainStore::read(QString::fromLatin1(DreamStudyPlan::SAVE), &status);
    change(plan);
    return PlainStore::write(COMPONENT, QString::fromLatin1(DreamStudyPlan::SAVE), status, JsonFile::dump_compact(plan));
}

// Creates the levels that are missing and replaces one of the wrong type by an empty object. The
// reference points into plan, so it is good only while that part of the plan is left in place.
json& context_record(json& plan) {
    json& contexts = plan["contexts"];
    if (!contexts.is_object()) contexts = json::object();
    json& record = contexts[DreamStudyPlan::context_key().toStdString()];
    if (!record.is_object()) record = json::object();
    return record;
}
}  // namespace

json DreamStudyPlan::read() {
    json plan = PlainStore::read(QString::fromLatin1(SAVE));
    // The contexts are rebuilt from the entries that are objects, so state() can rely on finding
    // an object here even if the file held something else.
    json contexts = json::object();
    if (const auto it = plan.find("contexts"); it != plan.end() && it->is_object())
        for (const auto& [key, value] : it->items())
            if (value.is_object()) contexts[key] = value;
    plan["contexts"] = std::move(contexts);
    return plan;
}

// Replaces the whole plan instead of editing it; data that is not an object is stored as an empty
// one.
bool DreamStudyPlan::write(const json& data) {
    const QByteArray bytes = JsonFile::dump_compact(data.is_object() ? data : json::object());
    PlainStore::Read status;
    // Read only for its status, which the write needs to know whether the present file was usable;
    // the content is discarded.
    PlainStore::read(QString::fromLatin1(SAVE), &status);
    return PlainStore::write(COMPONENT, QString::fromLatin1(SAVE), status, bytes);
}

// Joins year and stream with a slash, so a pupil who changes either gets a separate topic and
// finished day, and finds the old ones on returning.
QString DreamStudyPlan::context_key() { return LearnerScope::year() + QLatin1Char('/') + LearnerScope::effective_stream(); }

json DreamStudyPlan::goal(const QString& id) {
    // An empty id asks for the stored interest, any other id is looked up directly.
    const std::string wanted = id.isEmpty() ? text_field(read(), "goal") : id.toStdString();
    const Goal* found = wanted.empty() ? nullptr : find_goal(wanted);
    if (!found) return json::object();
    return {{"id", found->id}, {"label", found->label}, {"bridge", found->bridge}};
}

bool DreamStudyPlan::set_goal(const QString& id) {
    // An unknown id is refused before the file is touched; an empty one passes, as it means
    // removal.
    if (!id.isEmpty() && !find_goal(id.toStdString())) return false;
    return update([&id](json& plan) {
        plan["goal"] = id.toStdString();
        // Cleared on removal as well, so the question is open again once the interest is gone.
        plan["dismissed"] = false;
    });
}

void DreamStudyPlan::dismiss_prompt() {
    update([](json& plan) { plan["dismissed"] = true; });
}

// The interest's own text is followed by the common note on a new line; with no interest a fixed
// text takes the place of both.
QString DreamStudyPlan::bridge() {
    const json chosen = goal();
    if (chosen.empty()) return NO_GOAL_BRIDGE;
    return QString::fromStdString(chosen.value("bridge", std::string())) + QLatin1Char('\n') + BRIDGE_NOTE;
}

// Returns a copy of the record for the present year and stream, or an empty object before anything
// has been saved there.
json DreamStudyPlan::state() {
    json plan = read();
    const json& contexts = plan["contexts"];
    const auto it = contexts.find(context_key().toStdString());
    return it != contexts.end() ? *it : json::object();
}

// An empty id is stored as it is, and selected_topic() reads it as no topic.
bool DreamStudyPlan::save_topic(const QString& id) {
    return update([&id](json& plan) { context_record(plan)["topic"] = id.toStdString(); });
}

// The day is kept as text and compared for equality with the clock's day, so both must come in the
// same form.
void DreamStudyPlan::finish(const QString& day) {
    update([&day](json& plan) { context_record(plan)["last_completed"] = day.toStdString(); });
}

json DreamStudyPlan::pool() {
    json cards = json::array();
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return cards;
    // The decks come filtered for the learner: the rest of the rule is applied as they are read,
    // so only the cards kept are copied.
    std::unordered_set<std::string> questions;
    // The decks share one set of questions, so when two hold the same question the deck added
    // first keeps it. The order of the calls below is therefore a priority.
    auto add = [&](const QString& deck, bool modules_only) {
        const auto deck_cards = banks->get_filtered_mcq(deck);
        // A deck that is missing or not a list is passed over without affecting the others.
        if (!deck_cards || !deck_cards->is_array()) return;
        for (const json& card : *deck_cards) {
            if (modules_only) {
                const std::string module = card.is_object() ? text_field(card, "module") : std::string();
                static const std::unordered_set<std::string> wanted{"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"};
                // The match is exact, so a card with another module, or none, is left out before
                // the costlier checks.
                if (!wanted.count(module)) continue;
            }
            if (valid(card, nullptr, questions)) cards.push_back(card);
        }
    };
    // Added for every year and ahead of the year's own decks. A year not named below practises
    // from this deck alone.
    add(QStringLiteral("DREAM_FOUNDATIONS"), false);
    const QString year = LearnerScope::year();
    if (year == QLatin1String("4AM")) {
        add(QStringLiteral("4AM_SCHOOL_VARIANTS"), false);
    } else if (year == QLatin1String("3AS")) {
        add(QStringLiteral("3AS_FOCUS_ALL"), false);
        add(QStringLiteral("3AS_SCHOOL_VARIANTS"), false);
    } else if (year == QLatin1String("1AS")) {
        add(QStringLiteral("1AS_FOCUS_ALL"), false);
    } else if (year == QLatin1String("2AS")) {
        add(QStringLiteral("ported/ALL"), true);
    }
    return cards;
}

QString DreamStudyPlan::topic_id(const json& card) {
    if (!card.is_object()) return {};
    // The key's presence decides, not its content: a card that has it with an empty value gets an
    // empty id, and topics() leaves it out.
    if (card.contains("dream_topic")) return QString::fromStdString(text_field(card, "dream_topic"));
    // The prefix keeps phase ids apart from module ids: phase "M1" gives "4AM/M1", not "M1".
    if (text_field(card, "level") == "4AM") return QStringLiteral("4AM/") + QString::fromStdString(text_field(card, "school_phase_id"));
    // Tested before the module, so review cards from different modules gather in one topic.
    if (text_field(card, "module_title") == "مراجعة المكتسبات") return QStringLiteral("REVIEW");
    return QString::fromStdString(text_field(card, "module"));
}

// Orders digit runs by value and the rest by case-folded characters, so "M2" comes before "M10":
// the M is equal, then "2" is shorter than "10".
bool DreamStudyPlan::natural_less(const QString& a, const QString& b) {
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            int ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            // Compared as numbers of any length: leading zeros off, then length, then digits.
            QStringView na = QStringView(a).mid(i, ei - i), nb = QStringView(b).mid(j, ej - j);
            while (na.size() > 1 && na[0] == QLatin1Char('0')) na = na.mid(1);
            while (nb.size() > 1 && nb[0] == QLatin1Char('0')) nb = nb.mid(1);
            // With the leading zeros gone, the longer run is the larger number, so nothing is
            // converted and no run can overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (const int c = na.compare(nb); c != 0) return c < 0;
            // Equal numbers may have runs of different lengths, as in "M02" and "M2", so each side
            // skips its own run.
            i = ei, j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i, ++j;
    }
    // When one text runs out first, the one with less left comes first: "M1" before "M1a". "M02"
    // and "M2" are still tied here and are parted by the plain comparison below.
    if ((a.size() - i) != (b.size() - j)) return (a.size() - i) < (b.size() - j);
    return a < b;  // a total order for texts equal but for case
}

json DreamStudyPlan::topics(const json& cards) {
    struct Group {
        QString title;
        int count = 0;
    };
    // Cards of a topic need not stand together in the pool; the map gathers them by id.
    std::map<QString, Group> groups;
    if (cards.is_array())
        for (const json& card : cards) {
            const QString id = topic_id(card);
            if (id.isEmpty()) continue;
            Group& group = groups[id];
            // The first card of a topic gives its title, falling back from the dream title to the
            // module title and then to the id. Later cards only raise the count.
            if (group.count++ == 0) {
                QString title = QString::fromStdString(text_field(card, "dream_topic_title"));
                if (title.isEmpty()) title = QString::fromStdString(text_field(card, "module_title"));
                group.title = title.isEmpty() ? id : title;
            }
        }
    std::vector<std::pair<QString, Group>> kept;
    for (auto& [id, group] : groups)
        if (group.count >= TOPIC_SIZE) kept.emplace_back(id, group);
    // The map is in plain text order, which would put "M10" before "M2"; this sort restores the
    // natural one.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return natural_less(x.first, y.first); });
    json rows = json::array();
    for (const auto& [id, group] : kept) rows.push_back({{"id", id.toStdString()}, {"title", group.title.toStdString()}, {"count", group.count}});
    return rows;
}

// Goes through topics(), so a stored topic that has too few cards gives an empty object. The
// stored id is left alone and counts again once enough cards are there.
json DreamStudyPlan::selected_topic(const json& cards) {
    const std::string wanted = text_field(state(), "topic");
    if (wanted.empty()) return json::object();
    for (const json& row : topics(cards))
        if (row.value("id", std::string()) == wanted) return row;
    return json::object();
}

json DreamStudyPlan::select_cards(const json& cards, const QString& id, const QString& day, const json& records) {
    json chosen = json::array();
    if (id.isEmpty() || !cards.is_array()) return chosen;
    const std::string seed = day.toStdString();
    // Holds pointers into cards, so nothing is copied until the choice is made, and cards must not
    // change meanwhile.
    std::vector<std::pair<quint64, const json*>> ordered;
    for (const json& card : cards)
        if (topic_id(card) == id) ordered.emplace_back(TextHash::of(FlashcardManager::card_id(card), seed), &card);
    // The hash mixes the card's id with the day, which gives a new order each day and the same one
    // within a day. Stable sorting leaves cards with equal hashes in pool order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Finds the first card in the day's order that was answered wrongly at least once, for example
    // seen 5 and correct 4. Without usable records nothing matches and the order stands.
    const auto mistake = std::find_if(ordered.begin(), ordered.end(), [&records](const auto& entry) {
        if (!records.is_object()) return false;
        const auto r = records.find(FlashcardManager::card_id(*entry.second));
        return r != records.end() && r->is_object() && r->value("seen", 0.0) > r->value("correct", 0.0);
    });
    // Brings that card to the front and moves those before it back by one: A, B, C, D with C
    // missed becomes C, A, B, D. A missed card far down the order is thus still among those taken.
    if (mistake != ordered.end()) std::rotate(ordered.begin(), mistake, mistake + 1);
    // A topic with fewer cards than TOPIC_SIZE yields what it has, so the caller must check the
    // count, as the practice screen does.
    for (std::size_t i = 0; i < ordered.size() && i < std::size_t(TOPIC_SIZE); ++i) chosen.push_back(*ordered[i].second);
    return chosen;
}
