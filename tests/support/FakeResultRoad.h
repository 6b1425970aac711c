/*
 * Turns calls into text lines with fields split by "|", so a test compares plain strings to see
 * what a finished game reported. Each object keeps its own lists, so order can be checked within a
 * list but not between two services. Return values come from fields the test sets, from constants
 * or from the arguments themselves; no totals or records are worked out.
 */
#pragma once
#include "support/FakeServices.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The services a finished game writes to, under their names and operations, each logging what it
// was asked as one line of text.

class FakeGamification : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int award_learning_xp(int amount, const QString& event_type, const QString& skill = QString(),
                                      const QString& source_id = QString(), bool once = false, int quantity = 1) {
        // An award of 10 for "quiz" with the defaults reads "10|quiz|||0|1": skill and source stay
        // as empty fields, and the bool prints as 0 or 1.
        awards << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(amount).arg(event_type, skill, source_id).arg(once).arg(quantity);
        return amount;
    }
    Q_INVOKABLE void record_event(const QString& event_type, const QString& skill = QString(),
                                  const QString& source_id = QString(), int quantity = 1) {
        events << QStringLiteral("%1|%2|%3|%4").arg(event_type, skill, source_id).arg(quantity);
    }
    QStringList awards, events;
};

// XP and game results share one log, which shows which of the two was written first.
class FakeResultProfile : public FakeProfile {
    Q_OBJECT
public:
    using FakeProfile::FakeProfile;
    Q_INVOKABLE void add_xp(int amount) { log << QStringLiteral("add_xp|%1").arg(amount); }
    Q_INVOKABLE QVariantMap record_game_result(const QString& game_id, int correct, int total, int score) {
        log << QStringLiteral("record|%1|%2|%3|%4").arg(game_id).arg(correct).arg(total).arg(score);
        // Nothing is compared with earlier results: best_score echoes the score just passed, even
        // after a higher one, and new_record is whatever the test set.
        return {{QStringLiteral("stars"), 0}, {QStringLiteral("new_record"), new_record}, {QStringLiteral("best_score"), score}};
    }
    bool new_record = false;
    QStringList log;
};

// The profile's login streak and daily-challenge mark, as a test sets them.
class FakeStreakProfile : public FakeResultProfile {
    Q_OBJECT
    Q_PROPERTY(qint64 current_streak MEMBER current_streak)
public:
    using FakeResultProfile::FakeResultProfile;
    Q_INVOKABLE bool is_streak_active() const { return streak_active; }
    Q_INVOKABLE bool daily_challenge_done_today() const { return done_today; }
    // Changes what daily_challenge_done_today answers from then on. The entry goes into the
    // inherited log, among the XP and result lines, and a repeated call adds another.
    Q_INVOKABLE void mark_daily_done() {
        done_today = true;
        log << QStringLiteral("mark_daily_done");
    }
    qint64 current_streak = 0;
    bool streak_active = true;
    bool done_today = false;
};

class FakeBadges : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void record_answer(const QVariantMap& info, bool correct) {
        // The line holds only the id, so "q3" answered correctly gives "answer|q3|1"; the whole
        // map goes to infos. Since log also takes combos and other notes, the two lists' positions
        // need not match.
        log << QStringLiteral("answer|%1|%2").arg(info.value(QStringLiteral("id")).toString()).arg(correct);
        infos << info;
    }
    Q_INVOKABLE void note_combo(int combo) { log << QStringLiteral("combo|%1").arg(combo); }
    Q_INVOKABLE void note_flawless() { log << QStringLiteral("flawless"); }
    Q_INVOKABLE void note_game_played(const QString& game_id, const QString& chapter_id) {
        log << QStringLiteral("played|%1|%2").arg(game_id, chapter_id);
    }
    Q_INVOKABLE void note_daily_challenge() { log << QStringLiteral("daily"); }
    QStringList log;
    QList<QVariantMap> infos;  // what each answer came with
signals:
    void achievement_unlocked(const QVariantMap& badge);
};

// Assignment results and game scores are kept apart. The configured flag only answers
// is_configured: a submission is recorded even while it is false.
class FakeBackend : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap active_assignment MEMBER active_assignment)
public:
    Q_INVOKABLE void submit_assignment_result(const QString& id, int score, int total) {
        results << QStringLiteral("%1|%2|%3").arg(id).arg(score).arg(total);
    }
    QVariantMap active_assignment;
    QStringList results;
    Q_INVOKABLE bool is_configured() const { return configured; }
    Q_INVOKABLE void submit_game_score(const QString& game_id, int score) {
        scores << QStringLiteral("%1|%2").arg(game_id).arg(score);
    }
    bool configured = true;
    QStringList scores;
};

// Today's small wins of the progression path, as fixed as a test sets them.
class FakeJourney : public QObject {
    Q_OBJECT
public:
    // The object passed in is ignored; the map is empty until a test fills it.
    Q_INVOKABLE QVariantMap snapshot(QObject*) { return today; }
    QVariantMap today;
};
