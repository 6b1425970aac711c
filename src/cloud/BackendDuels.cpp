// Online duels by code: the host inserts the row, the join procedure adds the guest, and each
// player patches only its own side (the server refuses any other).
#include "cloud/BackendService.h"

#include "engine/Numbers.h"
#include "learner/progress/PlayerProfileManager.h"
#include "cloud/BackendRows.h"
#include "cloud/RestResult.h"

#include <QPointer>
#include <nlohmann/json.hpp>
#include <QRandomGenerator>

using nlohmann::json;

namespace {
// Without a session an operation ends before any table request, so it reports this fixed text and
// not one chosen by _friendly_error.
const QString NO_SESSION = QStringLiteral("تعذّر توثيق الجلسة");
// The insert needs only its status, so it asks for no body; the PATCH below asks for the changed
// row, because its answer is read from that.
const QStringList MINIMAL = {QStringLiteral("Prefer: return=minimal")};
const QStringList REPRESENTATION = {QStringLiteral("Prefer: return=representation")};
// The full range of an unsigned 32-bit number, which is what create_duel draws with generate(), so
// no seed a host can store falls outside it.
constexpr Numbers::Range SEED{0, 4294967295LL};

// Codes are drawn in capitals, so typed input is folded to match: " ab3k9z " becomes "AB3K9Z".
// Blank input becomes an empty string, which join_duel refuses.
QString duel_code(const QString& code) { return code.trimmed().toUpper(); }

QString read_path(const QString& code) {
    return QStringLiteral("duels?code=eq.") + BackendService::_query_value(code) + QStringLiteral("&select=*");
}

qint64 whole_of(const QVariantMap& row, const char* key, qint64 fallback) {
    return Numbers::whole(row.value(QLatin1String(key)), Numbers::SIGNED, fallback);
}
}  // namespace

void BackendService::create_duel(const QString& topic) { create_duel(topic, Record{}); }

// Draws the code and the seed once a session is there, then leaves the insert to _create_duel_row.
// An outcome is told twice: by duel_updated to every listener, and by reply to the one caller.
void BackendService::create_duel(const QString& topic, Record reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, topic, reply](bool ok) {
        if (!self) return;
        if (!ok) {
            emit self->duel_updated(false, NO_SESSION, {});
            return reply(false, NO_SESSION, {});
        }
        const QString code = _gen_token(6);
        const quint32 seed = self->_rng->generate();
        // No retry on a taken code: the insert fails and says so.
        self->_create_duel_row(code, seed, topic, true, reply);
    });
}

// Calls itself at most once more: the retry passes with_topic as false, which its own condition
// then turns away. Code and seed are carried over unchanged, so both attempts describe the same
// duel.
void BackendService::_create_duel_row(const QString& code, quint32 seed, const QString& topic, bool with_topic,
                                      Record reply) {
    PlayerProfileManager* profile = _profile();
    // A missing profile does not stop the duel; name and year are then stored empty.
    const QString name = profile ? profile->student_name() : QString();
    json row = {
        {"code", BackendRows::text(code)},
        {"seed", seed},
        {"year", BackendRows::text(profile ? profile->selected_year() : QString())},
        {"topic", BackendRows::text(topic)},
        {"host_id", BackendRows::text(cloud_student_id())},
        {"host_name", BackendRows::text(name)},
        {"status", "open"},
        {"created_at", BackendRows::text(_now_iso())},
    };
    // Only the stored row loses the topic; the host's own answer further down still carries it.
    if (!with_topic) row.erase("topic");
    QPointer<BackendService> self(this);
    _rest(QStringLiteral("POST"), QStringLiteral("duels"), BackendRows::one_row(row), MINIMAL,
          [self, code, seed, topic, with_topic, name, reply](const RestResult& result) {
              if (!self) return;
              // 400: a table without the `topic` column, from before topics.
              if (!result.ok && result.code == 400 && with_topic)
                  return self->_create_duel_row(code, seed, topic, false, reply);
              if (!result.ok) {
                  const QString message = _friendly_error(result);
                  emit self->duel_updated(false, message, {});
                  return reply(false, message, {});
              }
              // Built from local values, as the insert asked for no body. The keys are those
              // join_duel delivers too, so one handler can read both and tell them apart by role.
              const QVariantMap data = {{"code", code},
                                        {"seed", qint64(seed)},
                                        {"topic", topic},
                                        {"role", QStringLiteral("host")},
                                        {"host_name", name}};
              emit self->duel_updated(true, code, data);
              reply(true, code, data);
          });
}

void BackendService::join_duel(const QString& code) { join_duel(code, Record{}); }

void BackendService::join_duel(const QString& code, Record reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, code, reply](bool ok) {
        if (!self) return;
        // Captures by reference, so it may be called only while this callback runs. The reply to
        // the join arrives after that, which is why the inner lambda repeats the signal and the
        // reply and does not use fail.
        auto fail = [&](const QString& message) {
            emit self->duel_updated(false, message, {});
            reply(false, message, {});
        };
        if (!ok) return fail(NO_SESSION);
        const QString c = duel_code(code);
        if (c.isEmpty()) return fail(QStringLiteral("أدخل رمز المبارزة"));
        PlayerProfileManager* profile = _profile();
        const json args = {{"p_code", BackendRows::text(c)},
                           {"p_name", BackendRows::text(profile ? profile->student_name() : QString())},
                           {"p_year", BackendRows::text(profile ? profile->selected_year() : QString())}};
        self->_rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_join_duel"), BackendRows::object(args), {},
                    [self, c, reply](const RestResult& result) {
                        if (!self) return;
                        if (!result.ok) {
                            const QString message = _friendly_error(result);
                            emit self->duel_updated(false, message, {});
                            return reply(false, message, {});
                        }
                        const QVariantMap joined = BackendRows::object_of(result);
                        // The name is tested trimmed but passed on as received; a blank one gives
                        // way to a general word for the host.
                        const QString host = BackendRows::text_of(joined, "host_name");
                        const QVariantMap data = {
                            {"code", c},
                            {"seed", Numbers::whole(joined.value(QStringLiteral("seed")), SEED, 0)},
                            {"topic", BackendRows::text_of(joined, "topic")},
                            {"role", QStringLiteral("guest")},
                            {"host_name", host.trimmed().isEmpty() ? QStringLiteral("المضيف") : host},
                        };
                        emit self->duel_updated(true, c, data);
                        reply(true, c, data);
                    });
    });
}

void BackendService::push_duel_live(const QString& code, int score, int idx, bool finished) {
    push_duel_live(code, score, idx, finished, State{});
}

// Reads the row before writing, because the patch depends on it: host_id decides which side's
// columns are this player's, and the other side's stored progress decides whether the duel is
// over. A code that finds no row is answered with false and writes nothing.
void BackendService::push_duel_live(const QString& code, int score, int idx, bool finished, State reply) {
    QPointer<BackendService> self(this);
    _ensure_session([self, code, score, idx, finished, reply](bool ok) {
        if (!self || !ok) return;
        const QString c = duel_code(code);
        self->_rest(QStringLiteral("GET"), read_path(c), [self, c, score, idx, finished, reply](const RestResult& read) {
            if (!self) return;
            const QVariantMap row = BackendRows::first_row(read);
            if (row.isEmpty()) {
                emit self->duel_state_loaded(false, {});
                return reply(false, {});
            }
            self->_patch_duel(c, row, score, idx, finished, reply);
        });
    });
}

void BackendService::_patch_duel(const QString& code, const QVariantMap& row, int score, int idx, bool finished,
                                 State reply) {
    // Whoever is not the stored host is taken for the guest. A host with score 7 at index 5 sends
    // host_score 7 and host_idx 5, and is compared with guest_idx.
    const bool host = BackendRows::text_of(row, "host_id") == cloud_student_id();
    const char* own = host ? "host" : "guest";
    const char* other = host ? "guest" : "host";
    const std::string own_score = std::string(own) + "_score";
    json patch = {{own_score, score}, {std::string(own) + "_idx", idx}};
    // The second to finish ends the duel, from the first one's stored index.
    const qint64 other_idx = whole_of(row, (std::string(other) + "_idx").c_str(), 0);
    // If the host finishes at index 10 while the guest's stored index is 7, status is left out;
    // when the guest then finishes at 10, it finds 10 >= 10 and writes "done". The test for more
    // than 0 keeps an opponent without progress from ending the duel.
    if (finished && other_idx > 0 && other_idx >= idx) patch["status"] = "done";
    json score_only = {{own_score, score}};
    // The fallback body has no index to compare, so a stored score stands in for it. The default
    // of -1 fails the test, while a real score of 0 passes.
    if (finished && whole_of(row, (std::string(other) + "_score").c_str(), -1) >= 0) score_only["status"] = "done";

    const QString path = QStringLiteral("duels?code=eq.") + _query_value(code);
    QPointer<BackendService> self(this);
    // Serves the first PATCH and the fallback alike, so just one of them answers. Success means a
    // row came back: a request that went through but changed no row still reports false.
    auto answer = [self, reply](const RestResult& result) {
        if (!self) return;
        const QVariantMap updated = BackendRows::first_row(result);
        emit self->duel_state_loaded(!updated.isEmpty(), updated);
        reply(!updated.isEmpty(), updated);
    };
    _rest(QStringLiteral("PATCH"), path, BackendRows::object(patch), REPRESENTATION,
          [self, path, score_only, answer](const RestResult& result) {
              if (!self) return;
              // 400: a table without the index columns, from before them.
              if (!result.ok && result.code == 400)
                  return self->_rest(QStringLiteral("PATCH"), path, BackendRows::object(score_only), REPRESENTATION,
                                     answer);
              answer(result);
          });
}

void BackendService::fetch_duel(const QString& code) { fetch_duel(code, State{}); }

// Opens no session itself, since _rest does so before sending. A service that is not configured
// returns here with neither signal nor reply, so a caller must not wait on one.
void BackendService::fetch_duel(const QString& code, State reply) {
    if (!is_configured()) return;
    QPointer<BackendService> self(this);
    _rest(QStringLiteral("GET"), read_path(duel_code(code)), [self, reply](const RestResult& result) {
        if (!self) return;
        const QVariantMap row = BackendRows::first_row(result);
        emit self->duel_state_loaded(!row.isEmpty(), row);
        reply(!row.isEmpty(), row);
    });
}
