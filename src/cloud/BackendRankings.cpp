// The four rankings, answered by the server's procedures already ordered, best first.
#include "cloud/BackendService.h"

#include "cloud/BackendRows.h"
#include "cloud/RestResult.h"

#include <QPointer>
#include <nlohmann/json.hpp>

using nlohmann::json;

// The one path the rankings share. The signal goes out before the caller's own reply, and a failed
// request gives both an empty list with false, so an empty ranking and a failure differ only in
// the flag. The callers' lambdas hold a plain this, so self must be tested before emit_rows is
// called.
void BackendService::_rows(const QString& method, const QString& path, const QByteArray& body,
                           std::function<void(bool, const QVariantList&)> emit_rows, Rows reply) {
    QPointer<BackendService> self(this);
    _rest(method, path, body, {}, [self, emit_rows, reply](const RestResult& result) {
        if (!self) return;
        const QVariantList rows = BackendRows::rows(result);
        emit_rows(result.ok, rows);
        reply(result.ok, rows);
    });
}

void BackendService::fetch_global_leaderboard(const QString& year, const QString& stream) {
    fetch_global_leaderboard(year, stream, Rows{});
}

// Takes year first and stream second, the reverse of fetch_leaderboard. Both are QString, so
// swapped arguments would compile and quietly ask for the wrong ranking.
void BackendService::fetch_global_leaderboard(const QString& year, const QString& stream, Rows reply) {
    const json args = {{"p_year", BackendRows::text(year)}, {"p_stream", BackendRows::text(stream)}};
    _rows(QStringLiteral("POST"), QStringLiteral("rpc/ql_global_leaderboard"), BackendRows::object(args),
          [this](bool ok, const QVariantList& rows) { emit global_leaderboard_loaded(ok, rows); }, reply);
}

void BackendService::fetch_leaderboard(const QString& stream, const QString& year) {
    fetch_leaderboard(stream, year, Rows{});
}

void BackendService::fetch_leaderboard(const QString& stream, const QString& year, Rows reply) {
    // The week is worked out when the request is made, by the same current_week_id that
    // submit_score stores, so both name a week alike.
    const json args = {{"p_week", BackendRows::text(current_week_id())},
                       {"p_stream", BackendRows::text(stream)},
                       {"p_year", BackendRows::text(year)}};
    _rows(QStringLiteral("POST"), QStringLiteral("rpc/ql_weekly_leaderboard"), BackendRows::object(args),
          [this](bool ok, const QVariantList& rows) { emit leaderboard_loaded(ok, rows); }, reply);
}

void BackendService::fetch_game_leaderboard(const QString& game_id, const QString& year) {
    fetch_game_leaderboard(game_id, year, Rows{});
}

// The reply names the game it was asked for, so a listener can drop one for a game no longer shown.
void BackendService::fetch_game_leaderboard(const QString& game_id, const QString& year, Rows reply) {
    const json args = {{"p_game", BackendRows::text(game_id)},
                       {"p_week", BackendRows::text(current_week_id())},
                       {"p_year", BackendRows::text(year)}};
    // game_id is copied into the lambda because the caller's string may be gone when the reply
    // arrives.
    _rows(QStringLiteral("POST"), QStringLiteral("rpc/ql_game_leaderboard"), BackendRows::object(args),
          [this, game_id](bool ok, const QVariantList& rows) { emit game_leaderboard_loaded(ok, rows, game_id); },
          reply);
}

void BackendService::fetch_class_challenge() { fetch_class_challenge(Rows{}); }

void BackendService::fetch_class_challenge(Rows reply) {
    // The procedure takes no arguments, but the call still sends a JSON object as its body, here
    // an empty one.
    _rows(QStringLiteral("POST"), QStringLiteral("rpc/ql_class_challenge"), QByteArrayLiteral("{}"),
          [this](bool ok, const QVariantList& rows) { emit class_challenge_loaded(ok, rows); }, reply);
}
