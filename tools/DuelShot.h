// The duel screen in one of its views, prepared by hand (no backend, no waiting). Only the
// snapshot tool uses this.
#pragma once
#include "community/DuelGame.h"
#include "engine/FrameClock.h"

#include <QCoreApplication>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace DuelShot {

// show() compares the view with these names; a name added here without a branch there ends in its
// false return.
inline const QStringList VIEWS = {"start", "match", "lobby", "waiting", "result", "online-result"};

// Each branch fills the duel's fields first and then calls the method that draws them, so the
// order inside a branch matters. False means an unknown view, or fewer than two entries in the
// pool for a view other than "start".
inline bool show(DuelGame* duel, const QString& view) {
    // Events posted during the first round are delivered by the second at the latest, before the
    // pool is read.
    for (int i = 0; i < 2; ++i) {
        FrameClock::instance().step();
        QCoreApplication::processEvents();
    }
    if (view == QLatin1String("start")) return true;
    if (duel->_pool.size() < 2) return false;
    const QVariantMap online = {{"code", "K7M2QP"}, {"seed", 12345}, {"topic", ""}, {"role", "host"}, {"host_name", "سارة"}};
    if (view == QLatin1String("match")) {
        duel->_on_start();
        // Written after _on_start(), so that starting a game cannot replace the sample scores and
        // index.
        duel->_scores[0] = 3;
        duel->_scores[1] = 2;
        duel->_idx = 5;
        duel->_show_turn();
    } else if (view == QLatin1String("lobby")) {
        duel->_online = online;
        duel->_show_lobby();
    } else if (view == QLatin1String("waiting")) {
        duel->_online = online;
        // The same seed as in online, 12345, with the topic empty in both.
        duel->_qs = duel->_seeded_questions(12345, {});
        duel->_oscore = 9;
        duel->_opp_score = 6;
        duel->_opp_idx = 11;
        duel->_opp_name_str = QStringLiteral("بلال");
        duel->_phase = QStringLiteral("waiting");
        duel->_show_waiting();
    } else if (view == QLatin1String("result")) {
        duel->_on_start();
        duel->_scores[0] = 8;
        duel->_scores[1] = 5;
        duel->_show_result();
    } else if (view == QLatin1String("online-result")) {
        duel->_online = online;
        duel->_show_online_result({{"code", "K7M2QP"}, {"status", "done"}, {"guest_name", "سارة"}, {"host_name", "بلال"},
                                   {"host_score", 7}, {"guest_score", 10}, {"host_idx", 14}, {"guest_idx", 14}});
    } else {
        return false;
    }
    // "start" has returned long before this line, so its view keeps whatever polling state it had.
    duel->_stop_live_poll();  // nothing to poll in a snapshot
    return true;
}

}  // namespace DuelShot
