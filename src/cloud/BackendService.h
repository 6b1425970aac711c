#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "cloud/BackendReply.h"
#include "cloud/SharedSolutionsBridge.h"
#include "learner/signin/FacebookTokenBridge.h"
#include "learner/signin/GoogleSessionBridge.h"

class PlayerProfileManager;
class QRandomGenerator;
class SupabaseSession;
struct RestResult;

// The global service `Backend`: the app's only client of its hosted Supabase project. It is
// configured from the packaged backend_default.json, and only when that names the project this
// build was made for; unconfigured, every operation reports that it is not available and no
// request of any kind is made.
//
// The table operations (profile sync and scores, rankings, duels, classes and assignments,
// shared solutions) live in files of their own. Each emits its global signal and, in its overload
// with a `BackendReply`, also answers the one caller that asked. None changes local data on a
// failure.
class BackendService : public QObject,
                       public GoogleSessionBridge,
                       public FacebookTokenBridge,
                       public SharedSolutionsBridge {
    Q_OBJECT
    // The assignment the class screen chose, {id, title, source_file, card_ids}, read by the
    // assignment game when it starts; replaced on each choice, never cleared.
    Q_PROPERTY(QVariantMap active_assignment MEMBER active_assignment)
public:
    using RestDone = std::function<void(const RestResult&)>;
    using Done = std::function<void(bool)>;
    using Rows = BackendReply<bool, const QVariantList&>;
    using Message = BackendReply<bool, const QString&>;
    using Record = BackendReply<bool, const QString&, const QVariantMap&>;
    using State = BackendReply<bool, const QVariantMap&>;

    explicit BackendService(QObject* parent = nullptr);
    ~BackendService() override;

    Q_INVOKABLE bool is_configured() const;
    Q_INVOKABLE QString current_week_id() const;
    Q_INVOKABLE QString cloud_student_id() const;

    // The bridge through which `GoogleAuth` opens, checks and drops the backend session.
    void test_google_sign_in(const QString& token, const QString& nonce, const QString& sub, Done done) override;
    Q_INVOKABLE void test_google_sign_out() override;
    Q_INVOKABLE bool test_session_matches_google() const override;
    // The check through which `FacebookAuth` verifies a Limited Login token.
    bool can_check_facebook_token() const override { return _session && is_configured(); }
    void test_facebook_sign_in(const QString& token, const QString& nonce, const QString& expected_id,
                               std::function<void(const QString&)> done) override;

    // Profile sync and scores (BackendProfileSync.cpp).
    Q_INVOKABLE void push_profile();
    void push_profile(BackendReply<bool> reply);
    Q_INVOKABLE void sync_now();
    void sync_now(BackendReply<bool> reply);
    Q_INVOKABLE void submit_score();
    void submit_score(BackendReply<bool> reply);
    Q_INVOKABLE void submit_game_score(const QString& game_id, qint64 score);
    void submit_game_score(const QString& game_id, qint64 score, BackendReply<bool> reply);

    // Rankings (BackendRankings.cpp); each signal comes in every case, also unconfigured.
    Q_INVOKABLE void fetch_global_leaderboard(const QString& year = {}, const QString& stream = {});
    void fetch_global_leaderboard(const QString& year, const QString& stream, Rows reply);
    Q_INVOKABLE void fetch_leaderboard(const QString& stream, const QString& year = {});
    void fetch_leaderboard(const QString& stream, const QString& year, Rows reply);
    Q_INVOKABLE void fetch_game_leaderboard(const QString& game_id, const QString& year = {});
    void fetch_game_leaderboard(const QString& game_id, const QString& year, Rows reply);
    Q_INVOKABLE void fetch_class_challenge();
    void fetch_class_challenge(Rows reply);

    // Duels (BackendDuels.cpp).
    Q_INVOKABLE void create_duel(const QString& topic = {});
    void create_duel(const QString& topic, Record reply);
    Q_INVOKABLE void join_duel(const QString& code);
    void join_duel(const QString& code, Record reply);
    Q_INVOKABLE void push_duel_live(const QString& code, int score, int idx, bool finished = false);
    void push_duel_live(const QString& code, int score, int idx, bool finished, State reply);
    Q_INVOKABLE void fetch_duel(const QString& code);
    void fetch_duel(const QString& code, State reply);

    // Classes and assignments (BackendClasses.cpp).
    Q_INVOKABLE void create_class(const QString& class_title);
    void create_class(const QString& class_title, Record reply);
    Q_INVOKABLE void join_class(const QString& code);
    void join_class(const QString& code, Record reply);
    Q_INVOKABLE void update_class_xp();
    void update_class_xp(BackendReply<> reply);
    Q_INVOKABLE void fetch_class_members(const QString& code);
    void fetch_class_members(const QString& code, Rows reply);
    Q_INVOKABLE void create_assignment(const QString& class_code, const QString& title, const QString& source_file,
                                       const QVariantList& card_ids);
    void create_assignment(const QString& class_code, const QString& title, const QString& source_file,
                           const QVariantList& card_ids, Message reply);
    Q_INVOKABLE void fetch_assignments(const QString& class_code);
    void fetch_assignments(const QString& class_code, Rows reply);
    Q_INVOKABLE void submit_assignment_result(const QString& assignment_id, int score, int total);
    void submit_assignment_result(const QString& assignment_id, int score, int total, BackendReply<bool> reply);
    // The rows {name, score, total}, best first; empty on any failure.
    void fetch_assignment_results(const QString& assignment_id, BackendReply<const QVariantList&> reply);

    // Shared solutions (BackendSolutions.cpp): read only; the app never writes them.
    void fetch_solution(const QString& exercise_id,
                        std::function<void(const QString& solution, const QString& qhash)> done) override;
    Q_INVOKABLE bool push_solution(const QString& exercise_id, const QString& qhash, const QString& solution) override;

    QVariantMap active_assignment;

    void _ensure_session(Done done);
    QStringList _headers(const QStringList& extra = {}) const;
    void _rest(const QString& method, const QString& path, const QByteArray& body, const QStringList& extra_headers,
               RestDone done);
    void _rest(const QString& method, const QString& path, RestDone done) {
        _rest(method, path, {}, {}, std::move(done));
    }
    static QString _friendly_error(const RestResult& result);

    static QString week_id_at(qint64 unix_seconds);
    static QString _now_iso();
    static QString _effective_stream();
    static QString _gen_token(int n);
    static QString _gen_code() { return _gen_token(6); }
    static QString _query_value(const QString& value);  // percent-encoded for a REST query
    static QString _deobfuscate(const QString& encoded);

    const QString& url() const { return _url; }
    const QString& anon_key() const { return _anon_key; }
    const QString& last_error() const { return _last_error; }
    SupabaseSession* session() const { return _session; }

signals:
    void profile_synced(bool success, const QString& message);
    void global_leaderboard_loaded(bool success, const QVariantList& rows);
    void leaderboard_loaded(bool success, const QVariantList& rows);
    void game_leaderboard_loaded(bool success, const QVariantList& rows, const QString& game_id);
    void class_challenge_loaded(bool success, const QVariantList& rows);
    void duel_updated(bool success, const QString& message, const QVariantMap& data);
    void duel_state_loaded(bool success, const QVariantMap& data);
    void class_updated(bool success, const QString& message, const QVariantMap& data);
    void class_members_loaded(bool success, const QVariantList& rows);
    void assignment_saved(bool success, const QString& message);
    void assignments_loaded(bool success, const QVariantList& rows);

private:
    void _load_config();
    static PlayerProfileManager* _profile();
    // The list operations: one GET or rpc call whose reply list goes to the signal and the reply.
    void _rows(const QString& method, const QString& path, const QByteArray& body,
               std::function<void(bool, const QVariantList&)> emit_rows, Rows reply);
    void _create_duel_row(const QString& code, quint32 seed, const QString& topic, bool with_topic, Record reply);
    void _patch_duel(const QString& code, const QVariantMap& row, int score, int idx, bool finished, State reply);

    QString _url;
    QString _anon_key;
    QString _last_error;
    SupabaseSession* _session = nullptr;
    std::unique_ptr<QRandomGenerator> _rng;  // duel seeds
};
