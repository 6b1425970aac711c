/*
 * Credits correct answers as daily wins in a small JSON ledger per learner. The two public record
 * calls take the last event of the saved progress, build an item key and a win type, and pass them
 * to _record, which loads, checks, extends and saves the ledger. Callers must therefore save an
 * answer before recording it. A ledger that fails validation is reported and left as it is, and
 * each successful save raises a revision number on the application object. Reading a snapshot
 * never writes.
 */
#include "adaptive/LearningJourneyStore.h"

#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "engine/Numbers.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

using nlohmann::json;

const QString LearningJourneyStore::DIRECTORY = QStringLiteral("learning_journey_v1");

namespace {
const QStringList YEARS{QStringLiteral("1AM"), QStringLiteral("2AM"), QStringLiteral("3AM"), QStringLiteral("4AM"),
                        QStringLiteral("1AS"), QStringLiteral("2AS"), QStringLiteral("3AS")};
// The complete list that valid accepts. A new win type must be added here as well, or _save
// refuses every ledger that contains it.
const std::set<std::string> TYPES{"practice", "independent", "review", "guided_proof"};

qint64 whole_value(const json& v) { return Numbers::whole(v, Numbers::SIGNED); }

// Hashing gives keys of one length, whatever the ids contain, in the hex form that valid demands
// of each entry in seen.
QString item_key(const QString& text) { return Crypto::sha256_hex(text.toUtf8()); }

// The answer earns no win and nothing went wrong with the ledger; refused is for an answer held
// back by a ledger or clock problem.
json nothing() { return json{{"added", false}}; }
json refused(const char* error) { return json{{"added", false}, {"error", error}}; }

// Guided proof is tested first because _record marks it as assisted every time. Other assisted
// wins keep the general training line, whatever their type. The second win of a day ends in
// "(2/3)".
QString praise(const QString& type, bool assisted, int count) {
    QString line = assisted ? QStringLiteral("خطوة صحيحة في التدريب. أحسنت المراجعة والمحاولة.")
                            : QStringLiteral("حللت سؤالًا صحيحًا بنفسك؛ خطوة طيبة في التعلم.");
    if (type == QLatin1String("guided_proof"))
        line = QStringLiteral("بنيت خطوة صحيحة في الحجة الموجّهة.");
    else if (!assisted && type == QLatin1String("review"))
        line = QStringLiteral("نجحت في سؤال مراجعة مؤجلة جديد.");
    else if (!assisted && type == QLatin1String("independent"))
        line = QStringLiteral("نجحت في سؤال تحقق مستقل.");
    return line + QStringLiteral(" (%1/%2)").arg(count).arg(LearningJourneyStore::GOAL);
}

// A step index always gives the same text: whole numbers without a decimal part.
QString step_text(const json& step) {
    // An event without a step arrives here as null and becomes "-1", so such events of one task
    // share a single item key.
    if (!step.is_number()) return QStringLiteral("-1");
    // Both 2 and 2.0 give "2"; 2.5 gives "2.5". Otherwise one step could count twice under two
    // keys.
    if (LearningJourneyStore::whole(step)) return QString::number(whole_value(step));
    return QString::number(step.get<double>(), 'g', 17);
}
}  // namespace

bool LearningJourneyStore::whole(const json& value) {
    if (value.is_number_integer()) return true;
    if (!value.is_number_float()) return false;
    const double d = value.get<double>();
    // The limit is 2^53, from which a double can no longer represent every integer. So 2.0 passes,
    // while 2.5, infinity and 1e16 do not. Values stored as JSON integers are accepted above
    // without this limit.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.007199254740992e15;
}

// The context text tested here also serves as the ledger's owner and file name, so an empty one
// must stop every operation.
bool LearningJourneyStore::available(const QObject* root) {
    return Services::find(QStringLiteral("Profile")) && YEARS.contains(LearnerScope::year()) &&
           !AdaptiveChainStore::context(root).isEmpty();
}

QString LearningJourneyStore::today() { return Clock::instance().today(); }

// Each field is checked for presence and type before its value is read, so a damaged file yields
// false instead of an exception. The same check guards loading and saving, which keeps both sides
// to one format.
bool LearningJourneyStore::valid(const json& value, const QString& owner) {
    if (!value.is_object() || owner.isEmpty()) return false;
    const auto field = [&value](const char* key) -> const json* {
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    };
    const json* schema = field("schema");
    if (!schema || !whole(*schema) || whole_value(*schema) != 1) return false;
    const json* who = field("owner");
    // The owner inside the file must match the learner it is loaded for, so a ledger copied under
    // another learner's name is refused.
    if (!who || !who->is_string() || who->get<std::string>() != owner.toStdString()) return false;
    const json* day = field("day");
    if (!day || !AdaptiveRead::day_text(*day)) return false;
    const json* updated = field("updated_at");
    if (!updated || !whole(*updated) || updated->get<double>() < 0) return false;
    const json* seen = field("seen");
    if (!seen || !seen->is_array() || seen->size() > std::size_t(MAX_SEEN)) return false;
    std::set<std::string> keys;
    // A repeated key makes the whole ledger invalid; keys is also needed below to check the wins.
    for (const json& k : *seen)
        if (!AdaptiveRead::hex64(k) || !keys.insert(k.get<std::string>()).second) return false;
    const json* wins = field("wins");
    if (!wins || !wins->is_array() || wins->size() > std::size_t(GOAL)) return false;
    std::set<std::string> won;
    // Every win must point to a key in seen and no key may win twice. This is why _record adds
    // each key to both lists.
    for (const json& w : *wins) {
        if (!w.is_object()) return false;
        auto k = w.find("key"), t = w.find("type"), a = w.find("assisted");
        if (k == w.end() || !k->is_string() || !keys.count(k->get<std::string>()) ||
            !won.insert(k->get<std::string>()).second)
            return false;
        if (t == w.end() || !t->is_string() || !TYPES.count(t->get<std::string>())) return false;
        if (a == w.end() || !a->is_boolean()) return false;
    }
    return true;
}

QString LearningJourneyStore::file_path(const QString& owner) {
    return QDir(Paths::data_dir()).filePath(DIRECTORY + QLatin1Char('/') + owner + QStringLiteral(".json"));
}

json LearningJourneyStore::_load(const QObject* root) {
    if (!available(root)) return json{{"ok", false}, {"error", "context"}};
    const QString owner = AdaptiveChainStore::context(root);
    QByteArray bytes;
    switch (Files::read_capped(file_path(owner), MAX_BYTES, &bytes)) {
    // No file is the normal start: the ledger begins empty in memory and is first written when a
    // win is saved.
    case Files::ReadStatus::Missing:
        return json{{"ok", true},
                    {"state",
                     {{"schema", 1}, {"owner", owner.toStdString()}, {"day", today().toStdString()},
                      {"wins", json::array()}, {"seen", json::array()}, {"updated_at", 0}}}};
    case Files::ReadStatus::TooLarge:
    case Files::ReadStatus::Unreadable: return json{{"ok", false}, {"error", "read"}};
    case Files::ReadStatus::Ok: break;
    }
    json state;
    // The file is not repaired or replaced here, and _record stops on the error, so its content
    // stays available.
    if (!JsonFile::parse(bytes, state) || !valid(state, owner)) return json{{"ok", false}, {"error", "corrupt"}};
    return json{{"ok", true}, {"state", std::move(state)}};
}

// The context is checked again so that a ledger loaded for one learner is not written after a
// switch to another.
bool LearningJourneyStore::_save(const QObject* root, const QString& owner, const json& data) {
    if (!available(root) || AdaptiveChainStore::context(root) != owner || !valid(data, owner)) return false;
    const QByteArray text = JsonFile::dump_compact(data);
    // This is the same size limit _load reads with, so a saved ledger cannot become too large to
    // open.
    if (text.isEmpty() || text.size() > MAX_BYTES) return false;
    if (!Files::atomic_write(file_path(owner), text)) return false;
    // Raised only after the write succeeded, so a changed number means new content. Without an
    // application object the save still succeeds and revision() stays 0.
    if (QObject* loop = QCoreApplication::instance()) Node::set_meta(loop, REVISION_KEY, revision() + 1);
    return true;
}

qint64 LearningJourneyStore::revision() {
    QObject* loop = QCoreApplication::instance();
    return loop ? Node::get_meta(loop, REVISION_KEY, 0).toLongLong() : 0;
}

json LearningJourneyStore::_record(const QObject* root, const json& event, const QString& key, const QString& type) {
    if (!available(root) || !AdaptiveRead::is(event, "correct", true)) return nothing();
    const json* at = nullptr;
    // "timestamp" takes precedence over "time"; an event with neither earns nothing.
    if (event.contains("timestamp")) at = &event["timestamp"];
    else if (event.contains("time")) at = &event["time"];
    const qint64 now = Clock::instance().unix_seconds();
    if (!at || !whole(*at)) return nothing();
    const qint64 when = whole_value(*at);
    // Only a fresh answer counts: with now at 1000000, times from 999700 to 1000060 pass. This
    // keeps an old last event from earning a win when it is recorded again later.
    if (when <= 0 || when > now + 60 || when < now - 300) return nothing();

    const QString owner = AdaptiveChainStore::context(root);
    json loaded = _load(root);
    if (loaded.value("ok", false) != true) return refused("ledger_read");
    json state = std::move(loaded["state"]);
    const std::string day = today().toStdString();
    // A ledger dated after today, or updated more than 300 seconds ahead, is refused rather than
    // reset, so a clock set back does not erase wins. The days are compared as text, so their
    // format must sort by date.
    if (state["day"].get<std::string>() > day || whole_value(state["updated_at"]) > now + 300) return refused("clock");
    // After the check above a different day can only be an earlier one. The wins start again but
    // seen is kept, so yesterday's question does not count again today.
    if (state["day"].get<std::string>() != day) {
        state["day"] = day;
        state["wins"] = json::array();
    }
    json& seen = state["seen"];
    json& wins = state["wins"];
    const std::string k = key.toStdString();
    // Past the goal the key is not added to seen either, so the item can still earn a win on
    // another day.
    if (wins.size() >= std::size_t(GOAL)) return nothing();
    for (const json& s : seen)
        if (s.get<std::string>() == k) return nothing();
    const std::string phase = AdaptiveRead::text(event, "phase");
    // Support, practice and guided phases count as assisted even if the event does not say so. The
    // phase decides here, not the win type: a diagnostic answer has type "practice" but can still
    // be unassisted.
    const bool assisted = AdaptiveRead::is(event, "assisted", true) || phase == "support" || phase == "practice" ||
                          phase == "guided" || type == QLatin1String("guided_proof");
    wins.push_back({{"key", k}, {"type", type.toStdString()}, {"assisted", assisted}});
    seen.push_back(k);
    // The oldest key leaves first, and its item may then count again. With at most three wins a
    // day, today's keys sit at the end of seen, so none is removed while a win still refers to it.
    if (seen.size() > std::size_t(MAX_SEEN)) seen.erase(seen.begin());
    state["updated_at"] = now;
    if (!_save(root, owner, state)) return refused("ledger_save");
    const int count = int(wins.size());
    return json{{"added", true},
                {"count", count},
                {"complete", count >= GOAL},
                {"message", praise(type, assisted, count).toStdString()}};
}

json LearningJourneyStore::record_mcq(const QObject* root, const QString& skill_id, const QString& expected_key) {
    // The caller's key must equal the current one, so an answer given under another learner or
    // context is not credited here.
    if (!available(root) || !AdaptiveSkillLibrary::eligible(root, skill_id) || expected_key.isEmpty() ||
        AdaptiveSkillLibrary::key(root, skill_id) != expected_key)
        return nothing();
    const json loaded = AdaptiveSkillLibrary::load_progress(root, skill_id);
    if (loaded.value("ok", false) != true) return nothing();
    const json& state = loaded["state"];
    if (!AdaptiveRead::is_list(state, "history") || state["history"].empty()) return nothing();
    const json& event = state["history"].back();
    const std::string question = AdaptiveRead::text(event, "question_id");
    if (question.empty()) return nothing();
    const std::string phase = AdaptiveRead::text(event, "phase");
    // Diagnostic, confirm, support, practice and unknown phases all end as "practice".
    const QString type = phase == AdaptivePhase::DELAYED    ? QStringLiteral("review")
                         : phase == AdaptivePhase::TRANSFER ? QStringLiteral("independent")
                                                            : QStringLiteral("practice");
    // The phase is not part of the key, so a question that won in practice earns nothing in a
    // later transfer while its key is in seen. The "mcq|" prefix keeps these keys apart from
    // written ones.
    return _record(root, event, item_key(QStringLiteral("mcq|") + skill_id + QLatin1Char('|') + QString::fromStdString(question)),
                   type);
}

json LearningJourneyStore::record_written(const QObject* root, const QString& module_id, const QString& expected_key) {
    if (!available(root) || !GuidedStepsCatalog::eligible(root, module_id) || expected_key.isEmpty() ||
        GuidedStepsStore::key(root, module_id) != expected_key)
        return nothing();
    const json loaded = GuidedStepsStore::load_state(root, module_id);
    if (loaded.value("ok", false) != true) return nothing();
    const json& state = loaded["state"];
    if (!AdaptiveRead::is_list(state, "history") || state["history"].empty()) return nothing();
    const json& event = state["history"].back();
    const std::string phase = AdaptiveRead::text(event, "phase");
    QString type = QStringLiteral("practice");
    // The module's kind outranks the phase: a retention step in a guided proof module is still a
    // "guided_proof" win.
    if (AdaptiveRead::text(GuidedStepsCatalog::metadata(module_id), "kind") == "guided_proof") type = QStringLiteral("guided_proof");
    else if (phase == "retention") type = QStringLiteral("review");
    else if (phase == "independent") type = QStringLiteral("independent");
    const json step = event.is_object() && event.contains("step") ? event["step"] : json();
    // The step is part of the key, so two steps of one task can each earn a win, while repeating
    // the same step cannot.
    const QString text = QStringLiteral("written|") + module_id + QLatin1Char('|') +
                         QString::fromStdString(AdaptiveRead::text(event, "task")) + QLatin1Char('|') + step_text(step);
    return _record(root, event, item_key(text), type);
}

json LearningJourneyStore::snapshot(const QObject* root) {
    // An empty object means the ledger does not apply to this learner; a failed read instead
    // returns ok false with a message to show.
    if (!available(root)) return json::object();
    const json loaded = _load(root);
    if (loaded.value("ok", false) != true)
        return json{{"ok", false}, {"count", 0}, {"goal", GOAL}, {"complete", false},
                    {"line", "تعذر قراءة خطواتك المحفوظة؛ لم نستبدلها. يمكنك متابعة التدريب."}};
    const json& state = loaded["state"];
    // A ledger from another day counts as 0 without being changed, so yesterday's three wins show
    // as 0 of 3 today. The stored wins are cleared by the next recorded win.
    const int count = state["day"].get<std::string>() == today().toStdString() ? int(state["wins"].size()) : 0;
    const bool complete = count >= GOAL;
    const QString line = complete ? QStringLiteral("حققت هدفك الخفيف. يمكنك الاكتفاء الآن أو المتابعة باختيارك.")
                                  : QStringLiteral("هدف خفيف: %1 من %2 خطوات صحيحة اليوم. تقدّم على مهل.").arg(count).arg(GOAL);
    return json{{"ok", true}, {"count", count}, {"goal", GOAL}, {"complete", complete}, {"line", line.toStdString()}};
}

// When the ledger cannot be read this returns the failure message, since snapshot puts it in the
// same field.
QString LearningJourneyStore::progress_line(const QObject* root) {
    const json s = snapshot(root);
    return s.empty() ? QString() : QString::fromStdString(AdaptiveRead::text(s, "line"));
}
