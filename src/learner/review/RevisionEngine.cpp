/*
 * Joins the cards of the general deck with the learner's review records and turns the result into
 * JSON rows. Each operation builds a Scope, which filters the deck by year and stream and indexes
 * it by card id; the helpers then work on that one reading, so results combined in a single call
 * agree with each other. Scope and the weak list hold pointers into the deck and the record store,
 * while the returned JSON holds copies. The next recommendation also consults a bridge service,
 * called by name, and falls back to the locally computed one.
 */
#include "learner/review/RevisionEngine.h"

#include "learner/progress/ContentTags.h"
#include "learner/progress/Curriculum.h"

#include "learner/progress/LearnerScope.h"
#include "engine/Clock.h"
#include "engine/Numbers.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "math/TeXEngine.h"

#include <QMetaMethod>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

using nlohmann::json;

const QString RevisionEngine::CATALOG = QStringLiteral("ported/ALL");

namespace {
// An operation of a service, resolved once per use: pools call it for every card.
struct Operation {
    QObject* service = nullptr;
    QMetaMethod method;
    Operation(const char* name, const char* signature) {
        service = Services::find(QString::fromLatin1(name));
        if (!service) return;
        const QMetaObject* meta = service->metaObject();
        const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
        if (index >= 0) method = meta->method(index);
        else service = nullptr;
    }
    explicit operator bool() const { return service != nullptr; }
};

// Numbers come back as their JSON text, so a level stored as 3 equals the year "3". Null,
// booleans, lists and objects read as empty, the same as a missing key.
std::string text_of(const json& card, const char* key) {
    auto it = card.find(key);
    if (it == card.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

constexpr auto number = JsonFile::number_or;

// The deck as the learner sees it, read once per operation.
struct Scope {
    // Has to stay a member: catalogue and pool point at the cards reached through it.
    FlashcardManager::Cards deck;
    std::unordered_map<std::string, const json*> catalogue;  // by id; the later card wins
    std::vector<const json*> pool;                           // multiple-choice cards, deck order
    const SpacedRepetitionManager* srs = nullptr;

    Scope() {
        srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
        auto* cards = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
        // With no deck the catalogue stays empty, so each_practised visits nothing even when srs
        // is set.
        if (!cards) return;
        deck = cards->get_all_flashcards(RevisionEngine::CATALOG);
        const std::string year = LearnerScope::year().toStdString();
        const QString stream = LearnerScope::effective_stream();
        auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
        for (const json& card : *deck) {
            if (!card.is_object()) continue;
            // An empty year switches the level filter off; with a year set, a card without a level
            // is left out.
            if (!year.empty() && text_of(card, "level") != year) continue;
            if (curriculum && !curriculum->card_matches(ContentTags::value(card, "streams"), stream)) continue;
            // A repeated id takes one place here but keeps every copy in pool, so users of pool
            // must drop duplicates themselves.
            catalogue[FlashcardManager::card_id(card)] = &card;
            if (FlashcardManager::is_mcq(card)) pool.push_back(&card);
        }
    }

    // Records answered at least once whose card is in the catalogue.
    template <class Visit>
    void each_practised(Visit visit) const {
        if (!srs) return;
        for (const auto& [id, record] : srs->all_records().items()) {
            // Visitors may divide by "seen", because only values above zero get past this test.
            if (!record.is_object() || number(record, "seen", 0.0) <= 0.0) continue;
            auto card = catalogue.find(id);
            if (card != catalogue.end()) visit(id, record, *card->second);
        }
    }
};

// The service is looked up once, at construction, so one instance is meant to serve a whole batch
// of rows. Without it the source text is kept, with line feeds still turned into spaces and the
// ends trimmed.
struct Plain {
    bool render = Services::get<TeXEngine>(QStringLiteral("TeX")) != nullptr;
    std::string operator()(const std::string& maths) const {
        QString text = QString::fromStdString(maths);
        if (render) text = TeXEngine::render_plain(text);
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text.trimmed().toStdString();
    }
};

// The order of keys is the order of preference, and an empty text counts as absent.
std::string first_present(const json& card, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        std::string value = text_of(card, key);
        if (!value.empty()) return value;
    }
    return {};
}

// The first option marked correct decides, even if its text is empty; the summary fields are used
// only when no option is marked. Reading the mark as json means a value of another type compares
// unequal to true instead of throwing.
std::string answer_of(const json& card) {
    auto options = card.find("options");
    if (options != card.end() && options->is_array())
        for (const json& option : *options)
            if (option.is_object() && option.value("is_correct", json(false)) == true) return text_of(option, "text");
    return first_present(card, {"flashcard_summary", "answer"});
}

json revision_row(const std::string& id, const json& card, const json* record, const Plain& plain) {
    std::string question = text_of(card, "question");
    if (question.empty()) question = id;
    const std::string answer = answer_of(card);
    const double seen = record ? number(*record, "seen", 0.0) : 0.0;
    // The record is dereferenced only when seen is above zero, which a null record never gives.
    // With 6 correct out of 8 the accuracy is 0.75; an unpractised card gets 0.
    const double acc = seen > 0.0 ? number(*record, "correct", 0.0) / seen : 0.0;
    return json{
        {"id", id},
        {"q_math", question},
        {"a_math", answer},
        {"q", plain(question)},
        {"a", plain(answer)},
        {"hint", plain(text_of(card, "hint"))},
        {"title", first_present(card, {"module_title", "module"})},
        {"acc", acc},
        {"seen", Numbers::whole(seen, Numbers::COUNT)},
    };
}

// Lower means weaker. Ease from 1.3 to 3.0 is mapped to 0 to 1 and weighs less than accuracy:
// accuracy 0.4 with ease 2.15 gives 0.28 + 0.15 = 0.43.
double weakness(double acc, double ease) {
    const double position = std::clamp((ease - 1.3) / 1.7, 0.0, 1.0);
    return 0.7 * acc + 0.3 * position;
}

json weak_from(const Scope& scope, int limit) {
    json rows = json::array();
    // Must come before the casts to size_t below, where a negative limit would become a huge one.
    if (limit <= 0) return rows;
    struct Weak {
        double score;
        const std::string* id;
        const json* record;
        const json* card;
    };
    std::vector<Weak> weak;
    scope.each_practised([&](const std::string& id, const json& record, const json& card) {
        const double acc = number(record, "correct", 0.0) / number(record, "seen", 1.0);
        const double ease = number(record, "ease", SpacedRepetitionManager::START_EASE);
        // Both conditions are needed to leave the list: a card at accuracy 0.9 but ease 2.0 still
        // counts as weak.
        if (acc >= 0.8 && ease >= 2.4) return;
        // Stores pointers into the records and the deck, so neither may change until the rows are
        // built.
        weak.push_back({weakness(acc, ease), &id, &record, &card});
    });
    // Equal scores keep the order in which the records were visited.
    std::stable_sort(weak.begin(), weak.end(), [](const Weak& a, const Weak& b) { return a.score < b.score; });
    // Cutting the list here limits text rendering and error lookups to the cards that are
    // returned.
    if (weak.size() > std::size_t(limit)) weak.resize(std::size_t(limit));
    const Plain plain;
    for (const Weak& w : weak) {
        json row = revision_row(*w.id, *w.card, w.record, plain);
        // srs cannot be null here, since without it no card would have entered the list.
        row["error_type"] = scope.srs->dominant_error_type(QString::fromStdString(*w.id)).toStdString();
        row["score"] = w.score;
        rows.push_back(std::move(row));
    }
    return rows;
}

json pool_of(const Scope& scope) {
    json pool = json::array();
    for (const json* card : scope.pool) pool.push_back(*card);
    return pool;
}

struct Chapter {
    std::int64_t total = 0, practiced = 0;
    double seen = 0.0, correct = 0.0;
};

// Cards with no module share one placeholder chapter, whereas revision_row leaves their title
// empty.
std::string chapter_title(const json& card) {
    std::string title = first_present(card, {"module_title", "module"});
    return title.empty() ? std::string("؟") : title;
}

json progress_of(const Scope& scope) {
    std::map<std::string, Chapter> chapters;  // sorted by title
    // Counts distinct ids of every card kind, not just multiple-choice ones.
    for (const auto& [id, card] : scope.catalogue) ++chapters[chapter_title(*card)].total;
    scope.each_practised([&](const std::string&, const json& record, const json& card) {
        Chapter& c = chapters[chapter_title(card)];
        c.seen += number(record, "seen", 0.0);
        c.correct += number(record, "correct", 0.0);
        // Each visited card was counted in total above, so practiced cannot exceed it and coverage
        // stays within 0 to 1.
        ++c.practiced;
    });
    json rows = json::array();
    for (const auto& [title, c] : chapters) {
        // Answers are pooled, not averaged per card: 9 of 10 and 0 of 2 give 9/12 = 0.75. If those
        // are 2 of the chapter's 4 cards, coverage is 0.5 and mastery 0.525 + 0.15 = 0.675.
        const double acc = c.seen > 0.0 ? c.correct / c.seen : 0.0;
        const double coverage = c.total > 0 ? double(c.practiced) / double(c.total) : 0.0;
        rows.push_back({{"title", title},
                        {"acc", acc},
                        {"coverage", coverage},
                        {"mastery", 0.7 * acc + 0.3 * coverage},
                        {"seen", Numbers::whole(c.seen, Numbers::COUNT)},
                        {"total", c.total},
                        {"practiced", c.practiced}});
    }
    return rows;
}

std::string percent_text(const char* pattern, double fraction) {
    const long long percent = std::llround(fraction * 100.0);  // halves away from zero
    return QString::fromUtf8(pattern).arg(percent).toStdString();
}

// All five keys are set, with empty text where nothing applies, so readers need not test for them.
json recommendation(const char* kind, const char* title, std::string reason, std::string module = {},
                    std::string card_id = {}) {
    return json{{"kind", kind},
                {"module", std::move(module)},
                {"title", title},
                {"reason", std::move(reason)},
                {"card_id", std::move(card_id)}};
}

// The first rule that matches wins: a weak card, an unfinished chapter, a new exercise, then the
// empty case.
json legacy_of(const Scope& scope) {
    const json weak = weak_from(scope, 1);
    if (!weak.empty()) {
        const json& row = weak[0];
        return recommendation("weak_card", "راجع مهارة تحتاج تثبيتًا",
                              percent_text("دقتك الحالية في هذا المحور %1%؛ مراجعة مثال واحد قد تساعدك.",
                                           row["acc"].get<double>()),
                              row["title"].get<std::string>(), row["id"].get<std::string>());
    }
    // Takes the first such chapter by title, not the lowest. No practised card is weak at this
    // point, so low mastery comes from small coverage: accuracy 0.8 with 1 of 10 cards gives 0.56
    // + 0.03 = 0.59.
    for (const json& chapter : progress_of(scope)) {
        const double mastery = chapter["mastery"].get<double>();
        // Untouched chapters have mastery 0 and would match without the test on seen.
        if (chapter["seen"].get<std::int64_t>() > 0 && mastery < 0.6)
            return recommendation("chapter", "ثبّت مهارة لم تكتمل بعد",
                                  percent_text("مؤشر متابعتك الحالي في هذا المحور %1%؛ لا يكفي وحده لإثبات الإتقان.",
                                               mastery),
                                  chapter["title"].get<std::string>());
    }
    if (!scope.pool.empty())
        return recommendation("new", "ابدأ بتمرين جديد", "لم نسجل أخطاء كافية بعد؛ اختر أنت المحور الذي تريد دراسته.");
    return recommendation("empty", "اختر موضوع دراستك", "اختر المحور والتمارين التي تناسب هدفك اليوم.");
}
}  // namespace

// The temporary Scope lives until the full expression ends, and pool_of has copied the cards by
// then.
json RevisionEngine::student_pool() { return pool_of(Scope()); }

json RevisionEngine::weak_cards(int limit) { return weak_from(Scope(), limit); }

json RevisionEngine::revision_cards(int limit) {
    const Scope scope;
    json rows = weak_from(scope, limit);
    if (limit <= 0 || rows.size() >= std::size_t(limit)) return rows;
    std::unordered_set<std::string> listed;
    for (const json& row : rows) listed.insert(row["id"].get<std::string>());
    // Without review records the top-up simply follows deck order.
    const std::vector<const json*> pool = scope.srs ? scope.srs->get_due_first(scope.pool) : scope.pool;
    const Plain plain;
    // Static, so that records can refer to it after this line without copying the real store in
    // the other case.
    static const json no_records = json::object();
    const json& records = scope.srs ? scope.srs->all_records() : no_records;
    for (const json* entry : pool) {
        const json& card = *entry;
        if (rows.size() >= std::size_t(limit)) break;
        const std::string id = FlashcardManager::card_id(card);
        // One insert both tests and marks the id, which skips the weak cards already listed as
        // well as repeated ids in the pool.
        if (!listed.insert(id).second) continue;
        auto record = records.find(id);
        json row = revision_row(id, card, record == records.end() ? nullptr : &*record, plain);
        // Top-up rows carry plain accuracy as their score and have no error_type. They stay behind
        // the weak rows and are not sorted in with them, so scores need not rise along the list.
        row["score"] = row["acc"];
        rows.push_back(std::move(row));
    }
    return rows;
}

json RevisionEngine::chapter_progress() { return progress_of(Scope()); }

json RevisionEngine::legacy_recommendation() { return legacy_of(Scope()); }

json RevisionEngine::next_recommendation(QObject* root) {
    if (!root) return legacy_recommendation();
    QObject* bridge = Services::find(QStringLiteral("AdaptiveStudyBridge"));
    if (!Services::has_method(bridge, "featured(QObject*,qint64)")) return legacy_recommendation();
    // Stays null if the call below does not go through, and the is_object test then leads on to
    // the legacy path.
    json row;
    // A direct connection runs the method in this thread, so row is filled before it is examined.
    QMetaObject::invokeMethod(bridge, "featured", Qt::DirectConnection, Q_RETURN_ARG(nlohmann::json, row),
                              Q_ARG(QObject*, root), Q_ARG(qint64, Clock::instance().unix_seconds()));
    // A due retention check, a foundation rule or support practice goes first.
    if (row.is_object() && row.value("actionable", json(false)) == true && number(row, "priority", 0.0) >= 80.0)
        return row;
    // Computed only once the early return is ruled out, as it reads the whole deck again.
    json legacy = legacy_recommendation();
    if (!Services::has_method(bridge, "choose(nlohmann::json,nlohmann::json)")) return legacy;
    json chosen;
    // The bridge gets both candidates, even when row is null or not actionable; a failed call or a
    // result that is not an object leaves the legacy one in force.
    if (!QMetaObject::invokeMethod(bridge, "choose", Qt::DirectConnection, Q_RETURN_ARG(nlohmann::json, chosen),
                                   Q_ARG(nlohmann::json, legacy), Q_ARG(nlohmann::json, row)) ||
        !chosen.is_object())
        return legacy;
    return chosen;
}
