#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>

// What the learner should do next: one row per eligible skill and written guided module (plus a
// foundation row where a repeated error pattern points at an untouched basic rule, and follow-ups
// of a recent focus diagnostic), ranked by a fixed priority table. Class-level and stateless;
// every call reads the current files again (summaries come from the store's cache).
class AdaptiveStudyBridge {
public:
    static constexpr qint64 DIAGNOSTIC_MAX_AGE = 30 * 86400;

    // The row of one skill from its catalog entry and its state (or state summary).
    static nlohmann::json snapshot(const nlohmann::json& definition, const nlohmann::json& state, qint64 now);
    // Every row of the current learner, sorted; a negative now is the clock's time.
    static nlohmann::json live(const QObject* root, qint64 now = -1);
    static nlohmann::json featured(const QObject* root, qint64 now = -1);
    // Of a revision recommendation and an adaptive row, the one to show.
    static nlohmann::json choose(const nlohmann::json& legacy, const nlohmann::json& adaptive);
    // Equal for two rows exactly when what opening them would do is the same.
    static QString signature(const nlohmann::json& row);
    // The ranking order: a total order, so any sort stays well defined.
    static bool before(const nlohmann::json& a, const nlohmann::json& b);
};

// The bridge as the service "AdaptiveStudyBridge", for the study recommendation, which cannot
// include this folder.
class StudyBridgeService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE nlohmann::json featured(QObject* root, qint64 now) const;
    Q_INVOKABLE nlohmann::json choose(const nlohmann::json& legacy, const nlohmann::json& adaptive) const;
};
