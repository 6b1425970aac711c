// The learner's cloud profile row, this week's leaderboard row and the week's best per game.
#include "cloud/BackendService.h"

#include "engine/JsonVariant.h"
#include "engine/Numbers.h"
#include "learner/progress/PlayerProfileManager.h"
#include "cloud/BackendRows.h"
#include "cloud/RestResult.h"

#include <QPointer>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
const QString NO_SESSION = QStringLiteral("تعذّر توثيق جلسة المزامنة");
const QString SYNCED = QStringLiteral("تمت المزامنة ✔");
// Turns the POST into an update when a row with the same on_conflict columns exists. Without the
// merge, a learner's second push would be refused as a duplicate key.
const QStringList UPSERT = {QStringLiteral("Prefer: resolution=merge-duplicates,return=minimal")};

// Keeps the stored column a JSON object: a null or a list from the snapshot becomes {}.
json day_map(const QVariant& days) {
    json map = JsonVariant::from_variant(days);
    return map.is_object() ? map : json::object();
}
}  // namespace

// A BackendReply without an owner does nothing when called, so here the profile_synced signal is
// the only answer.
void BackendService::push_profile() { push_profile(BackendReply<bool>{}); }

// Sends the local totals as they stand, without looking at the cloud's row first. Where the cloud
// may hold newer progress, sync_now is the way in, since it merges before it calls this.
void BackendService::push_profile(BackendReply<bool> reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, reply](bool ok) {
        if (!self) return;
        PlayerProfileManager* profile = _profile();
        if (!ok || !profile) {
            // Without the profile there is nothing true to send, and a row of zeros would
            // lower the cloud's totals.
            emit self->profile_synced(false, ok ? _friendly_error({}) : NO_SESSION);
            return reply(false);
        }
        const QVariantMap snapshot = profile->profile_snapshot();
        const json row = {
            {"student_id", BackendRows::text(self->cloud_student_id())},
            {"name", BackendRows::text(snapshot.value(QStringLiteral("student_name")).toString())},
            {"year", BackendRows::text(snapshot.value(QStringLiteral("selected_year")).toString())},
            {"stream", BackendRows::text(_effective_stream())},
            {"xp", snapshot.value(QStringLiteral("xp")).toLongLong()},
            {"streak", snapshot.value(QStringLiteral("streak")).toLongLong()},
            {"xp_by_day", day_map(snapshot.value(QStringLiteral("xp_by_day")))},
            {"updated_at", BackendRows::text(_now_iso())},
        };
        // One row per learner: the first push creates it and later ones overwrite the columns
        // named above.
        self->_rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                    BackendRows::one_row(row), UPSERT, [self, reply](const RestResult& result) {
                        if (!self) return;
                        emit self->profile_synced(result.ok, result.ok ? SYNCED : _friendly_error(result));
                        reply(result.ok);
                    });
    });
}

void BackendService::sync_now() { sync_now(BackendReply<bool>{}); }

// Runs pull, merge and push in that order, so what goes up already includes what came down. A
// failed pull stops before the push, since the local totals would then overwrite a row nobody has
// read. Failures here emit profile_synced themselves; after a good pull that is left to
// push_profile, so a sync gives one signal.
void BackendService::sync_now(BackendReply<bool> reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, reply](bool ok) {
        if (!self) return;
        if (!ok) {
            emit self->profile_synced(false, NO_SESSION);
            return reply(false);
        }
        // Both ids are noted before the request, to be compared when the reply arrives. If learner
        // A starts the sync and learner B is active by then, the ids differ and A's row is not
        // merged into B.
        const QString me = self->cloud_student_id();
        PlayerProfileManager* profile = _profile();
        const QString local_id = profile ? profile->student_id() : QString();
        self->_rest(QStringLiteral("GET"),
                    QStringLiteral("profiles?student_id=eq.") + _query_value(me) + QStringLiteral("&select=*"),
                    [self, reply, me, local_id](const RestResult& pulled) {
                        if (!self) return;
                        if (!pulled.ok) {
                            emit self->profile_synced(false, _friendly_error(pulled));
                            return reply(false);
                        }
                        // The row is merged only into the learner it was pulled for: another
                        // sign-in or another local learner meanwhile drops it.
                        PlayerProfileManager* profile = _profile();
                        if (!profile || profile->student_id() != local_id || self->cloud_student_id() != me) {
                            emit self->profile_synced(false, _friendly_error({}));
                            return reply(false);
                        }
                        const QVariantMap row = BackendRows::first_row(pulled);
                        // No row means a learner the cloud does not know yet: there is nothing to
                        // merge, and the push below creates the row.
                        if (!row.isEmpty()) profile->apply_snapshot(row);
                        // The caller's reply is handed on, so it runs once, with the outcome of
                        // the push.
                        self->push_profile(reply);
                    });
    });
}

void BackendService::submit_score() { submit_score(BackendReply<bool>{}); }

// Emits no signal of its own; the outcome goes to reply alone. Without a session or a profile
// nothing is sent and the reply is false.
void BackendService::submit_score(BackendReply<bool> reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, reply](bool ok) {
        if (!self) return;
        PlayerProfileManager* profile = _profile();
        if (!ok || !profile) return reply(false);
        // The key is learner and week together, so repeated submissions in one week overwrite one
        // row, and a new week starts another while the old one stays.
        const json row = {
            {"student_id", BackendRows::text(self->cloud_student_id())},
            {"week_id", BackendRows::text(self->current_week_id())},
            {"stream", BackendRows::text(_effective_stream())},
            {"year", BackendRows::text(profile->selected_year())},
            {"name", BackendRows::text(profile->student_name())},
            {"xp", profile->xp_this_week()},
            {"updated_at", BackendRows::text(_now_iso())},
        };
        self->_rest(QStringLiteral("POST"), QStringLiteral("leaderboard?on_conflict=student_id,week_id"),
                    BackendRows::one_row(row), UPSERT, [self, reply](const RestResult& result) {
                        if (!self) return;
                        self->update_class_xp();  // not waited for, whatever the upsert's outcome
                        reply(result.ok);
                    });
    });
}

void BackendService::submit_game_score(const QString& game_id, qint64 score) {
    submit_game_score(game_id, score, BackendReply<bool>{});
}

// Reads the week's stored best and writes the larger. Two overlapping submissions may both read
// the old best; the server keeps the greater `best` whichever write lands last.
void BackendService::submit_game_score(const QString& game_id, qint64 score, BackendReply<bool> reply) {
    // A blank id is turned away before any session is opened, as it would name no game.
    if (game_id.trimmed().isEmpty()) return reply(false);
    QPointer<BackendService> self(this);
    _ensure_session([self, reply, game_id, score](bool ok) {
        if (!self) return;
        PlayerProfileManager* profile = _profile();
        if (!ok || !profile) return reply(false);
        // Learner and week are fixed before the read and reused for the write. Were the week
        // worked out again afterwards, a turn of the week between the two requests would carry
        // last week's best into the new one.
        const QString me = self->cloud_student_id();
        const QString week = self->current_week_id();
        const QString read = QStringLiteral("game_scores?student_id=eq.") + _query_value(me) +
                             QStringLiteral("&game_id=eq.") + _query_value(game_id) + QStringLiteral("&week_id=eq.") +
                             _query_value(week) + QStringLiteral("&select=best");
        self->_rest(QStringLiteral("GET"), read, [self, reply, game_id, score, me, week](const RestResult& stored) {
            if (!self) return;
            PlayerProfileManager* profile = _profile();
            // A failed read writes nothing, so a stored best never goes down.
            if (!stored.ok || !stored.data.is_array() || !profile || self->cloud_student_id() != me)
                return reply(false);
            // With 420 stored, a score of 300 writes 420 again and a score of 500 writes 500. An
            // empty list means no score yet this week, so the new one is written as it is.
            qint64 best = score;
            if (!stored.data.empty() && stored.data[0].is_object()) {
                best = std::max(best, Numbers::whole(stored.data[0].value("best", json()), Numbers::COUNT));
            }
            const json row = {
                {"student_id", BackendRows::text(me)},
                {"game_id", BackendRows::text(game_id)},
                {"week_id", BackendRows::text(week)},
                {"name", BackendRows::text(profile->student_name())},
                {"year", BackendRows::text(profile->selected_year())},
                {"stream", BackendRows::text(_effective_stream())},
                {"best", best},
                {"updated_at", BackendRows::text(_now_iso())},
            };
            // Written even when the best has not changed, which still refreshes the name, year,
            // stream and time stored beside it.
            self->_rest(QStringLiteral("POST"), QStringLiteral("game_scores?on_conflict=student_id,game_id,week_id"),
                        BackendRows::one_row(row), UPSERT, [self, reply](const RestResult& written) {
                            if (self) reply(written.ok);
                        });
        });
    });
}
