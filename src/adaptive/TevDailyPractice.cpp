/*
 * Keeps one small JSON record per learner with the chosen skill, a day and hashes of that day's
 * completed missions. Changes go through load_data(), an edit in memory and save(), and both ends
 * apply the same validation, so a record that fails it is neither used nor written. open_daily()
 * saves the goal, leaves a request on the application object and opens the skill;
 * consume_request() takes that request once. complete() counts a mission only after matching its
 * events with the saved skill progress.
 */
#include "adaptive/TevDailyPractice.h"

#include "adaptive/AdaptiveChainEngine.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/LearningEvidence.h"
#include "adaptive/LearningJourneyStore.h"
#include "engine/Numbers.h"
#include "engine/Clock.h"
#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "learner/review/AdaptiveChainStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariantMap>
#include <nlohmann/json.hpp>

#include <set>

using nlohmann::json;

const QString TevDailyPractice::DIRECTORY = QStringLiteral("tev_daily_v1");

namespace {
qint64 whole_of(const json& v) { return Numbers::whole(v, Numbers::SIGNED); }

// Types are checked before values are extracted, because nlohmann's get<std::string>() throws on
// another type. complete() relies on this when it reads the day and the hashes without checks of
// its own.
bool valid(const json& data, const QString& owner) {
    if (!data.is_object()) return false;
    auto schema = data.find("schema"), who = data.find("owner"), skill = data.find("skill"), day = data.find("day"),
         sessions = data.find("sessions");
    if (schema == data.end() || !LearningJourneyStore::whole(*schema) || whole_of(*schema) != 1) return false;
    if (who == data.end() || !who->is_string() || who->get<std::string>() != owner.toStdString()) return false;
    if (skill == data.end() || !skill->is_string() ||
        QString::fromStdString(skill->get<std::string>()).size() > TevDailyPractice::MAX_SKILL)
        return false;
    if (day == data.end() || !AdaptiveRead::day_text(*day)) return false;
    if (sessions == data.end() || !sessions->is_array() || sessions->size() > std::size_t(TevDailyPractice::MAX_SESSIONS))
        return false;
    // insert().second is false for a repeat, so a duplicated hash makes the whole record invalid.
    std::set<std::string> distinct;
    for (const json& h : *sessions)
        if (!AdaptiveRead::hex64(h) || !distinct.insert(h.get<std::string>()).second) return false;
    return true;
}

bool save(const QObject* root, const json& data) {
    // The owner is looked up again at write time: a record loaded for one learner is refused if
    // the context has changed since.
    const QString owner = AdaptiveChainStore::context(root);
    if (owner.isEmpty() || AdaptiveRead::text(data, "owner") != owner.toStdString() || !valid(data, owner)) return false;
    // A text the next read would refuse is not written: the record would be lost for good.
    const QByteArray text = JsonFile::dump_compact(data);
    if (text.isEmpty() || text.size() > TevDailyPractice::MAX_BYTES) return false;
    return Files::atomic_write(TevDailyPractice::file_path(owner), text);
}

void drop_request() {
    if (QObject* loop = QCoreApplication::instance()) Node::remove_meta(loop, TevDailyPractice::REQUEST_KEY);
}

bool same_text(const json& a, const json& b, const char* key) {
    return AdaptiveRead::text(a, key) == AdaptiveRead::text(b, key);
}

// Both sides must hold real booleans; a flag absent from both counts as a mismatch.
bool same_flag(const json& event, const json& stored, const char* key) {
    auto e = event.find(key), s = stored.find(key);
    return e != event.end() && s != stored.end() && e->is_boolean() && s->is_boolean() && *e == *s;
}

bool same_time(const json& event, const json& stored) {
    auto e = event.find("timestamp"), s = stored.find("timestamp");
    return e != event.end() && s != stored.end() && LearningJourneyStore::whole(*e) && LearningJourneyStore::whole(*s) &&
           whole_of(*e) == whole_of(*s);
}
}  // namespace

QString TevDailyPractice::file_path(const QString& owner) {
    return QDir(Paths::data_dir()).filePath(DIRECTORY + QLatin1Char('/') + owner + QStringLiteral(".json"));
}

json TevDailyPractice::load_data(const QObject* root) {
    const QString owner = AdaptiveChainStore::context(root);
    if (owner.isEmpty()) return json{{"ok", false}};
    QByteArray bytes;
    switch (Files::read_capped(file_path(owner), MAX_BYTES, &bytes)) {
    // A missing file is a normal first use and gives an empty record. Other read or parse failures
    // return not-ok, which makes choose_goal() and complete() stop before saving, so an unreadable
    // file is not replaced by a blank one.
    case Files::ReadStatus::Missing:
        return json{{"ok", true},
                    {"data",
                     {{"schema", 1}, {"owner", owner.toStdString()}, {"skill", ""},
                      {"day", LearningJourneyStore::today().toStdString()}, {"sessions", json::array()}}}};
    case Files::ReadStatus::Ok: break;
    default: return json{{"ok", false}};
    }
    json data;
    if (!JsonFile::parse(bytes, data) || !valid(data, owner)) return json{{"ok", false}};
    return json{{"ok", true}, {"data", std::move(data)}};
}

bool TevDailyPractice::choose_goal(const QObject* root, const QString& skill_id) {
    if (!AdaptiveSkillLibrary::eligible(root, skill_id)) return false;
    json loaded = load_data(root);
    if (loaded.value("ok", false) != true) return false;
    json data = std::move(loaded["data"]);
    // Only the skill changes; the day and its completions stay, so switching goals does not reset
    // the daily count.
    data["skill"] = skill_id.toStdString();
    return save(root, data);
}

QString TevDailyPractice::selected(const QObject* root) {
    const json loaded = load_data(root);
    if (loaded.value("ok", false) != true) return {};
    const QString skill = QString::fromStdString(AdaptiveRead::text(loaded["data"], "skill"));
    // Eligibility is checked again because it may have ended since the goal was saved.
    return !skill.isEmpty() && AdaptiveSkillLibrary::eligible(root, skill) ? skill : QString();
}

SkillOpen TevDailyPractice::open_daily(const QObject* root, const QString& skill_id) {
    if (!AdaptiveSkillLibrary::eligible(root, skill_id)) return SkillOpen::Unauthorized;
    if (!choose_goal(root, skill_id)) return SkillOpen::CannotWrite;
    QObject* loop = QCoreApplication::instance();
    // The request is placed before opening, so it is already there if the opened screen asks for
    // it at once. A failed open removes it, or a later ordinary session on that skill could start
    // as a mission.
    if (loop)
        Node::set_meta(loop, REQUEST_KEY,
                       QVariantMap{{QStringLiteral("owner"), AdaptiveChainStore::context(root)},
                                   {QStringLiteral("skill"), skill_id}});
    const SkillOpen result = AdaptiveSkillLibrary::open_skill(root, skill_id, AdaptiveSkillLibrary::key(root, skill_id));
    if (result != SkillOpen::Success) drop_request();
    return result;
}

bool TevDailyPractice::consume_request(const QObject* root, const QString& skill_id) {
    QObject* loop = QCoreApplication::instance();
    if (!loop || !Node::has_meta(loop, REQUEST_KEY)) return false;
    const QVariantMap request = Node::get_meta(loop, REQUEST_KEY).toMap();
    // Removed before the checks, so a request for another learner or skill is used up too and
    // cannot apply later.
    drop_request();
    const QString owner = AdaptiveChainStore::context(root);
    return !owner.isEmpty() && request.value(QStringLiteral("owner")).toString() == owner &&
           request.value(QStringLiteral("skill")).toString() == skill_id &&
           AdaptiveSkillLibrary::eligible(root, skill_id);
}

// Hashes the skill and the first three events only. A session continued from three to five
// questions keeps its hash, which lets complete() recognise it as already counted.
QString TevDailyPractice::completion_hash(const QString& skill_id, const json& events) {
    json firsts = json::array();
    for (std::size_t i = 0; i < events.size() && i < std::size_t(QUESTIONS); ++i) {
        const json& e = events[i];
        firsts.push_back(json::array({AdaptiveRead::text(e, "session_id"), AdaptiveRead::text(e, "question_id"),
                                      AdaptiveRead::text(e, "fingerprint"),
                                      e.contains("timestamp") && LearningJourneyStore::whole(e["timestamp"])
                                          ? whole_of(e["timestamp"])
                                          : qint64(0)}));
    }
    return Crypto::sha256_hex(JsonFile::dump_compact(json::array({skill_id.toStdString(), firsts})));
}

bool TevDailyPractice::complete(const QObject* root, const QString& skill_id, const QString& key, const json& events) {
    if (!AdaptiveSkillLibrary::eligible(root, skill_id) || key.isEmpty() ||
        AdaptiveSkillLibrary::key(root, skill_id) != key || !events.is_array() || events.size() < std::size_t(QUESTIONS) ||
        events.size() > std::size_t(AdaptiveChainEngine::MAX_QUESTIONS))
        return false;
    const json loaded = AdaptiveSkillLibrary::load_progress(root, skill_id);
    if (loaded.value("ok", false) != true || !AdaptiveRead::is_list(loaded["state"], "history")) return false;
    const json& history = loaded["state"]["history"];
    if (history.size() < events.size()) return false;
    // The events must be the tail of the saved history, so progress has to be saved before
    // complete() is called. With 10 stored and 3 given, offset is 7 and entries 7 to 9 are
    // compared in order.
    const std::size_t offset = history.size() - events.size();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const json& s = history[offset + i];
        if (!e.is_object() || !s.is_object()) return false;
        for (const char* field : {"question_id", "session_id", "fingerprint", "phase", "option_id"})
            if (!same_text(e, s, field)) return false;
        if (!same_flag(e, s, "correct") || !same_flag(e, s, "assisted") || !same_time(e, s)) return false;
    }
    const json& last = events.back();
    const json* at = last.contains("timestamp") ? &last["timestamp"] : last.contains("time") ? &last["time"] : nullptr;
    const qint64 when = at && LearningJourneyStore::whole(*at) ? whole_of(*at) : 0;
    const qint64 now = Clock::instance().unix_seconds();
    // The last answer may be at most 300 seconds old or 60 seconds ahead of the clock: with now =
    // 1000, times from 700 to 1060 pass.
    if (when <= 0 || when > now + 60 || when < now - 300) return false;

    const std::string hash = completion_hash(skill_id, events).toStdString();
    json record = load_data(root);
    if (record.value("ok", false) != true) return false;
    json data = std::move(record["data"]);
    const std::string today = LearningJourneyStore::today().toStdString();
    // Days are compared as text, so their format has to sort in date order. A record dated after
    // today, as when the clock was set back, is left untouched; an older one starts today with no
    // completions.
    if (data["day"].get<std::string>() > today) return false;
    if (data["day"].get<std::string>() != today) {
        data["day"] = today;
        data["sessions"] = json::array();
    }
    // Checked before the limit, so reporting a counted mission again succeeds without a write even
    // when the day already holds 20.
    for (const json& h : data["sessions"])
        if (h.get<std::string>() == hash) return true;
    if (data["sessions"].size() >= std::size_t(MAX_SESSIONS)) return false;
    data["sessions"].push_back(hash);
    return save(root, data);
}

// Takes the most recent wrong answer and drops the bank questions that share its fingerprint. If
// that answer has no fingerprint, the bank stays as it is and older mistakes are not tried. True
// means a mistake was found, even when no bank question matched it.
bool TevDailyPractice::avoid_last_mistake(AdaptiveChainEngine& model) {
    const json& state = model.state();
    if (!AdaptiveRead::is_list(state, "history")) return false;
    const json& history = state["history"];
    std::string print;
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (AdaptiveRead::is(*it, "correct", false)) {
            print = AdaptiveRead::text(*it, "fingerprint");
            break;
        }
    if (print.empty()) return false;
    json kept = json::array();
    for (const json& q : model.bank())
        if (LearningEvidence::fingerprint(q) != print) kept.push_back(q);
    model.bank() = std::move(kept);
    return true;
}
