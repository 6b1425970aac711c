#include "quiz/StudyAdvice.h"

#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/ContentTags.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/LessonManager.h"
#include "missions/DreamStudyPlan.h"
#include "quiz/ChapterCheckRequest.h"
#include "shell/BackButtonManager.h"
#include "shell/SchoolLevelAvailability.h"

#include <QStringList>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using nlohmann::json;

const QString StudyAdvice::CHECK_SCREEN = QStringLiteral("core/ChapterCheckGame");

namespace {
const QString GENERAL_DECK = QStringLiteral("ported/ALL");

struct Advice {
    const char* action;
    int priority;
    const char* heading;
    const char* reason;
    json steps;
};

// The next steps a row can lead to; proposal() picks one by the order of its rules.
const Advice VERIFY{"verify", 50, "نحتاج إلى اختبار قصير قبل تحديد خطوتك",
                    "العينة المستقلة الجديدة لا تكفي للحكم. نقترح أسئلة جديدة في هذا الفصل، دون احتساب التلميحات أو تكرار السؤال دليلًا جديدًا.",
                    {"أجب عن أسئلة جديدة دون مساعدة إن استطعت.", "بعدها سنقترح شرحًا أو تدريبًا وفق إجاباتك."}};
const Advice BASICS{"basics", 90, "ابدأ بمراجعة أساسيات هذا الفصل",
                    "ظهر تعثر في سؤالين أساسيين مختلفين على الأقل دون مساعدة. هذه إشارة للمراجعة وليست تشخيصًا يقينيًا لسبب الخطأ.",
                    {"راجع شرح القواعد والأمثلة في هذا الفصل.", "تدرّب على تطبيق القاعدة خطوة بخطوة.",
                     "أعد التحقق بأسئلة جديدة دون مساعدة."}};
const Advice REVIEW{"review", 80, "راجع فكرة الفصل ثم تدرّب عليها",
                    "ظهرت أخطاء مستقلة في مسائل مختلفة. نقترح مراجعة الفصل نفسه؛ لا نستنتج ضعفًا في مهارة فرعية بعينها دون اختبارها.",
                    {"راجع الشرح والمثال المحلول.", "تدرّب على هذا الفصل مع قراءة التصحيح.",
                     "تحقق مرة أخرى بأسئلة جديدة."}};
const Advice PRACTICE{"practice", 60, "ثبّت التطبيق بتدريب إضافي",
                      "لديك إجابات مستقلة جديدة، لكن التطبيق ما زال يحتاج إلى تثبيت. نسبة الجلسة ليست نسبة إتقان للبرنامج.",
                      {"راجع طريقة حل المسائل التي أخطأت فيها.", "حل تدريبًا إضافيًا من الفصل نفسه.",
                       "أعد الاختبار بمسائل مختلفة."}};
const char* const SUCCESS_REASON =
    "نجحت في عينة جديدة دون مساعدة. لا نعلن إتقان الفصل؛ راجع بمسائل مختلفة بعد يوم. التدريب قبل ذلك اختياري.";
const Advice RETENTION{"retention", 100, "حان التحقق من الاحتفاظ بالفهم", SUCCESS_REASON,
                       {"يمكنك أخذ استراحة أو مواصلة تدريب اختياري.", "بعد يوم، اختبر الفهم بمسائل لم تُعرض عليك."}};
const Advice CHECK_LATER{"check_later", 30, "نتيجة أولية مشجعة؛ خطوتك التالية تحقق مستقل لاحقًا", SUCCESS_REASON,
                         RETENTION.steps};

const char* const LIMITED_SAMPLE = " العينة الجديدة ما زالت محدودة؛ لا نثبت مستوى نهائيًا.";
const char* const COUNTS_LINE =
    "إجابات مستقلة صحيحة: %d من %d؛ عينة جديدة مستقلة: %d. المحاولات بمساعدة والمتخطاة لا تثبت الحل المستقل.";

// Appends the counts line filled in order; plain text work, as a ranking builds one per row.
void append_counts_line(std::string& out, qint64 correct, qint64 independent, qint64 fresh) {
    const qint64 values[] = {correct, independent, fresh};
    std::string_view rest = COUNTS_LINE;
    for (qint64 value : values) {
        const std::size_t hole = rest.find("%d");
        out.append(rest.substr(0, hole));
        out += std::to_string(value);
        rest.remove_prefix(hole + 2);
    }
    out.append(rest);
}

// Words that name a 3AS chapter, so a topic worded otherwise still finds the chapter's lesson.
struct ModuleKeywords {
    const char* module;
    std::vector<const char*> words;
};
const ModuleKeywords KEYWORDS_3AS[] = {
    {"M1", {"متتالي"}},
    {"M2", {"نهاي", "استمرار"}},
    {"M3", {"اشتق"}},
    {"M4", {"تكامل"}},
    {"M5", {"لوغاري", "أسية", "الأسية"}},
    {"M6", {"مركب", "عقد"}},
    {"M7", {"فضاء"}},
    {"M8", {"احتمال"}},
    {"M9", {"قسمة", "صحيحة"}},
};

const char* const COUNTERS[] = {"total", "skipped",     "assisted", "limited",       "independent", "correct",
                                "wrong", "basic_wrong", "fresh",    "fresh_correct", "updated_at"};

std::string text_field(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool is_true(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && *it == true;
}

// A whole counter of a row; anything else reads as 0 (rows from outside are checked by the store).
qint64 count(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    constexpr double LIMIT = 9007199254740992.0;  // 2^53: every whole number below converts exactly
    return std::isfinite(v) && std::fabs(v) <= LIMIT ? qint64(v) : 0;
}

json new_row(const std::string& module, const std::string& topic, qint64 now) {
    json row = {{"module", module}, {"topic", topic}};
    for (const char* key : COUNTERS) row[key] = 0;
    row["updated_at"] = now;
    return row;
}

void bump(json& row, const char* key) { row[key] = row[key].get<qint64>() + 1; }

// Step 4 of the summary: what one counted answer proves.
void classify(json& row, const json& event) {
    bump(row, "total");
    if (is_true(event, "skipped")) return bump(row, "skipped");
    if (is_true(event, "assisted")) return bump(row, "assisted");
    auto shown = event.find("options_count");
    if (shown != event.end() && shown->is_number() && shown->get<double>() < 3.0) return bump(row, "limited");
    bump(row, "independent");
    const bool right = is_true(event, "correct");
    if (right) {
        bump(row, "correct");
    } else {
        bump(row, "wrong");
        auto stage = event.find("stage");
        if (stage != event.end() && stage->is_number() && (*stage == 1 || *stage == 2)) bump(row, "basic_wrong");
    }
    // Only a question the learner had never met is new evidence; an unknown history counts as met.
    auto familiar = event.find("familiar");
    if (familiar != event.end() && *familiar == false) {
        bump(row, "fresh");
        if (right) bump(row, "fresh_correct");
    }
}

// The counts a proposal reads, looked up once.
struct Evidence {
    qint64 correct, independent, wrong, basic_wrong, fresh, fresh_correct, updated_at;
    explicit Evidence(const json& row)
        : correct(count(row, "correct")), independent(count(row, "independent")), wrong(count(row, "wrong")),
          basic_wrong(count(row, "basic_wrong")), fresh(count(row, "fresh")),
          fresh_correct(count(row, "fresh_correct")), updated_at(count(row, "updated_at")) {}
};

const Advice& advice_for(const Evidence& e, qint64 now) {
    if (e.basic_wrong >= 2) return BASICS;
    if (e.wrong >= 2) return REVIEW;
    if (e.fresh >= 3) {
        // fresh_correct / fresh < 0.85, in whole numbers so 17 of 20 is exactly the bound.
        if (20 * e.fresh_correct < 17 * e.fresh) return PRACTICE;
        return now >= e.updated_at + StudyAdvice::DAY ? RETENTION : CHECK_LATER;
    }
    return VERIFY;
}

// The five keys that make a row a proposal.
void add_advice(json& out, const Evidence& evidence, const Advice& advice) {
    std::string reason;
    reason.reserve(std::strlen(advice.reason) + std::strlen(LIMITED_SAMPLE) + std::strlen(COUNTS_LINE) + 64);
    reason += advice.reason;
    if (evidence.fresh < 3 && &advice != &VERIFY) reason += LIMITED_SAMPLE;
    reason += '\n';
    append_counts_line(reason, evidence.correct, evidence.independent, evidence.fresh);
    out["action"] = advice.action;
    out["priority"] = advice.priority;
    out["heading"] = advice.heading;
    out["reason"] = std::move(reason);
    out["steps"] = advice.steps;
}

std::string sort_text(const json& row) { return text_field(row, "module") + text_field(row, "topic"); }
}  // namespace

json StudyAdvice::summarize(const json& events, qint64 now) {
    json rows = json::array();
    if (!events.is_array()) return rows;
    std::unordered_map<std::string, std::size_t> row_of;  // module, NUL, topic -> index in rows
    std::unordered_set<std::string> ids, fingerprints;
    for (const json& event : events) {
        if (!event.is_object()) continue;
        const std::string id = text_field(event, "id"), module = text_field(event, "module"),
                          topic = text_field(event, "topic");
        std::string fingerprint = text_field(event, "fingerprint");
        if (fingerprint.empty()) fingerprint = id;
        if (id.empty() || module.empty() || topic.empty()) continue;
        // A second try at a card, or at the same question on another card, proves nothing new.
        if (ids.count(id) || fingerprints.count(fingerprint)) continue;
        ids.insert(id);
        fingerprints.insert(fingerprint);
        const std::string key = module + '\0' + topic;
        auto found = row_of.find(key);
        if (found == row_of.end()) {
            found = row_of.emplace(key, rows.size()).first;
            rows.push_back(new_row(module, topic, now));
        }
        classify(rows[found->second], event);
    }
    return ranked(rows, now);
}

json StudyAdvice::proposal(const json& row, qint64 now) {
    json out = row.is_object() ? row : json::object();
    const Evidence evidence(out);
    add_advice(out, evidence, advice_for(evidence, now));
    return out;
}

json StudyAdvice::ranked(const json& rows, qint64 now) {
    struct Ranked {
        const json* row;
        Evidence evidence;
        const Advice* advice;
        std::string text;  // module followed by topic
    };
    std::vector<Ranked> kept;
    if (rows.is_array()) {
        kept.reserve(rows.size());
        for (const json& row : rows) {
            if (!row.is_object()) continue;
            const Evidence evidence(row);
            if (evidence.updated_at > now || now - evidence.updated_at > WINDOW) continue;
            kept.push_back({&row, evidence, &advice_for(evidence, now), sort_text(row)});
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) {
        if (a.advice->priority != b.advice->priority) return a.advice->priority > b.advice->priority;
        if (a.evidence.updated_at != b.evidence.updated_at) return a.evidence.updated_at > b.evidence.updated_at;
        return a.text < b.text;
    });
    json out = json::array();
    for (const Ranked& r : kept) {
        json proposal = *r.row;
        add_advice(proposal, r.evidence, *r.advice);
        out.push_back(std::move(proposal));
    }
    return out;
}

json StudyAdvice::cards(const QObject* root, const QString& level, const QString& module) {
    json none = json::array();
    if (!Services::find(QStringLiteral("Profile")) || LearnerScope::year() != level || module.isEmpty() ||
        SchoolLevelAvailability::is_coming_soon(level))
        return none;
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return none;
    // Picked from the cached deck before the content filter, which the validity rule applies to
    // each card: filtering the whole deck first would copy all of it on every call. A deck without
    // a card for the learner gives way to the dream plan's pool.
    FlashcardManager::Cards deck = banks->get_mcq_flashcards(GENERAL_DECK);
    if (banks->get_filtered_mcq(GENERAL_DECK)->empty()) {
        // Kept alive as the last answer's deck: a new pool is a new deck, so it is always read anew.
        deck = std::make_shared<const json>(DreamStudyPlan::pool());
    }
    // The last answer is kept: the advice card and the check ask for the same chapter in turn.
    // A cached deck never changes, and the entry holds it, so its address names its contents.
    struct Last {
        FlashcardManager::Cards deck;
        const QObject* filter = nullptr;
        QString level, module, stream;
        json cards;
    };
    static Last last;
    const QObject* filter = Services::find(QStringLiteral("ContentFilter"));
    const QString stream = LearnerScope::effective_stream();
    if (last.deck == deck && last.filter == filter && last.level == level && last.module == module && last.stream == stream)
        return last.cards;
    const std::string wanted_level = level.toStdString(), wanted_module = module.toStdString();
    json chapter = json::array();
    for (const json& card : *deck)
        if (text_field(card, "module") == wanted_module && text_field(card, "level") == wanted_level)
            chapter.push_back(card);
    last = {deck, filter, level, module, stream, DreamStudyPlan::valid_cards(std::move(chapter))};
    return last.cards;
}

bool StudyAdvice::start_check(QObject* owner, const QString& level, const QString& module, const QString& title) {
    if (cards(owner, level, module).empty()) return false;
    auto* navigation = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!navigation) return false;
    // A change that does not happen must not leave a request for some later check to pick up.
    const ChapterCheckRequest before = ChapterCheckRequest::pending;
    ChapterCheckRequest::pending = {AdaptiveChainStore::context(owner), level, module, title};
    if (navigation->change_scene(CHECK_SCREEN) == NavStatus::Success) return true;
    ChapterCheckRequest::pending = before;
    return false;
}

QString StudyAdvice::lesson_file(const QObject* root, const QString& level, const QString& module, const QString& topic) {
    auto* lessons = Services::get<LessonManager>(QStringLiteral("Lessons"));
    if (!lessons) return {};
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    const std::string wanted_level = level.toStdString(), wanted_module = module.toStdString();
    const QString wanted_title = topic.trimmed();
    QStringList keywords;
    if (level == QLatin1String("3AS"))
        for (const ModuleKeywords& row : KEYWORDS_3AS)
            if (module == QLatin1String(row.module))
                for (const char* word : row.words)
                    if (topic.contains(QString::fromUtf8(word))) keywords << QString::fromUtf8(word);
    for (const QString& name : lessons->list_lessons()) {
        const json& lesson = lessons->load_lesson(name);
        if (text_field(lesson, "level") != wanted_level || text_field(lesson, "module") != wanted_module) continue;
        if (filter && !filter->passes(ContentTags::of(lesson))) continue;
        const QString title = QString::fromStdString(text_field(lesson, "module_title"));
        if (title.trimmed() == wanted_title) return name;
        for (const QString& word : keywords)
            if (title.contains(word)) return name;
    }
    return {};
}
