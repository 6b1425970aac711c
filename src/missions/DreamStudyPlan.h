#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

// The dream plan's rules: the career interests the pupil may name (optional), the plan file of
// the device (`dream_study_plan.json`: {goal, dismissed, contexts: {"<year>/<stream>": {topic,
// last_completed}}}), the card pool of the learner's year with its validity rule, the topics and
// the day's four cards of one topic, an earlier mistake first. No instances.
class DreamStudyPlan {
public:
    static constexpr const char* SAVE = "dream_study_plan.json";
    static constexpr int TOPIC_SIZE = 4;
    struct Goal {
        const char* id;
        const char* label;
        const char* bridge;
    };
    static const Goal GOALS[11];
    static inline const QString NO_GOAL_BRIDGE = QStringLiteral("هدف اليوم هو الفهم. يمكنك اختيار حلم للمستقبل الآن أو لاحقاً.");
    static inline const QString BRIDGE_NOTE = QStringLiteral(
        "QalaMiro يساعدك على التدريب والمراجعة؛ تحقيق حلمك رحلة تشمل الدراسة والممارسة وفرصاً أخرى أيضاً.");

    // The plan; an empty object when the file is missing or cannot be used. `contexts` is always
    // an object of objects.
    static nlohmann::json read();
    // Writes the plan whole, at once; whether it is on disk.
    static bool write(const nlohmann::json& data);
    // "<year>/<effective stream>" of the current learner.
    static QString context_key();
    // {id, label, bridge} of the interest id, or of the stored one when id is empty; empty when none.
    static nlohmann::json goal(const QString& id = {});
    static bool set_goal(const QString& id);
    static void dismiss_prompt();
    static QString bridge();
    // The current context's record, or an empty object.
    static nlohmann::json state();
    static bool save_topic(const QString& id);
    static void finish(const QString& day);

    // The cards of pool, in pool order, that suit the learner's year and stream, have exactly four
    // options of which exactly one is a record marked `is_correct`, carry four distinct non-blank
    // option texts and a question; of several cards whose questions differ only in spaces the
    // first is kept.
    static nlohmann::json valid_cards(nlohmann::json pool);
    // The valid cards of the dream deck and of the learner's year.
    static nlohmann::json pool();
    static QString topic_id(const nlohmann::json& card);
    // {id, title, count} of every topic with four cards or more, in natural order ignoring case.
    static nlohmann::json topics(const nlohmann::json& cards);
    static nlohmann::json selected_topic(const nlohmann::json& cards);
    // At most four cards of the topic, the same for one day: by the day's hash order, the first
    // earlier mistake (records: card id -> review record) moved to the front.
    static nlohmann::json select_cards(const nlohmann::json& cards, const QString& id, const QString& day,
                                       const nlohmann::json& records);
    // Natural order ignoring case: "M2" before "M10".
    static bool natural_less(const QString& a, const QString& b);
};
