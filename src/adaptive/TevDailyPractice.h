#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include "adaptive/AdaptiveSkillLibrary.h"

class AdaptiveChainEngine;
class QObject;

// The daily short mission: three questions on a goal skill the pupil picks, no timer, no penalty.
// Static operations over `tev_daily_v1/<learner context key>.json` (the chosen skill and today's
// completions) and the one-shot hand-off that starts the next session screen in mission mode.
class TevDailyPractice {
public:
    static const QString DIRECTORY;  // "tev_daily_v1"
    static constexpr int QUESTIONS = 3;
    static constexpr qint64 MAX_BYTES = 8192;
    static constexpr int MAX_SESSIONS = 20;
    static constexpr int MAX_SKILL = 128;
    static constexpr const char* REQUEST_KEY = "tev_daily_request";

    // {"ok": true, "data": {...}} or {"ok": false}.
    static nlohmann::json load_data(const QObject* root);
    static bool choose_goal(const QObject* root, const QString& skill_id);
    static QString selected(const QObject* root);
    static SkillOpen open_daily(const QObject* root, const QString& skill_id);
    static bool consume_request(const QObject* root, const QString& skill_id);
    static bool complete(const QObject* root, const QString& skill_id, const QString& key, const nlohmann::json& events);
    static bool avoid_last_mistake(AdaptiveChainEngine& model);

    static QString file_path(const QString& owner);
    static QString completion_hash(const QString& skill_id, const nlohmann::json& events);
};
