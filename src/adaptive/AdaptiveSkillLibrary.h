#pragma once
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

class QObject;

// What opening a skill's session gave: the navigation's answer, or a refusal of ours.
enum class SkillOpen { Success, Busy, NotFound, CannotCreate, NotConfigured, Unauthorized, CannotWrite };

// The one door to the adaptive skill catalog and to the learner's per-skill states: which skills
// the learner may practise, where each state lives, the banks with the teacher notes, and the
// opening of a skill's session. Class-level; the parsed catalog is kept for the whole process.
class AdaptiveSkillLibrary {
public:
    static const QString CATALOG_PATH;  // "curriculum/adaptive_v2/catalog.json"
    static const QString DIRECTORY;     // "adaptive_skills_v2"
    static constexpr const char* CACHE_KEY = "qalamiro_skill_catalog";
    static constexpr const char* CHAIN_RULE = "chain_rule";

    static nlohmann::json catalog();
    // The ids of the catalog's `modules` map in the file's order (the parsed catalog sorts them).
    static QStringList module_ids();
    static nlohmann::json entry(const QString& skill_id);
    // {"module", "level"} of the entry for the current learner, or an empty record.
    static nlohmann::json _scope(const QObject* root, const nlohmann::json& item);
    static bool eligible(const QObject* root, const QString& skill_id);
    static nlohmann::json entries(const QObject* root);

    static QString key(const QObject* root, const QString& skill_id);
    static QString directory(const QString& skill_id);
    static nlohmann::json load_progress(const QObject* root, const QString& skill_id);
    static nlohmann::json load_summary(const QObject* root, const QString& skill_id);
    static bool save_progress(const QObject* root, const QString& skill_id, const QString& expected_key,
                              const nlohmann::json& state);

    static nlohmann::json questions(const QString& skill_id);
    static QString review_signature(const nlohmann::json& row);
    static nlohmann::json with_teacher_review(const QString& skill_id, nlohmann::json rows);
    static nlohmann::json support_questions(const QObject* root, const QString& skill_id);

    // The skill session screen's hand-off field: which catalog skill it opens next.
    static QString selected_skill_id();
    static void set_selected_skill_id(const QString& skill_id);
    static SkillOpen open_skill(const QObject* root, const QString& skill_id, const QString& expected_key);
};
