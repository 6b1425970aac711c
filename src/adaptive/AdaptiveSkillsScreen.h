#pragma once
#include "engine/Screen.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <deque>

class PremiumColumns;
class QComboBox;
class QVBoxLayout;

// `ui/AdaptiveSkillsScreen`: the skills the learner's year and stream allow, by module, each on a
// card with its status, start and set-as-goal. The list is built a few cards per frame under a
// time budget, and everything stops as soon as the learner context changes.
class AdaptiveSkillsScreen : public Screen {
    Q_OBJECT
    // Read by the next-step card, which scrolls it into view.
    Q_PROPERTY(QObject* filter READ filter_object)
public:
    static inline const QString PATH = QStringLiteral("ui/AdaptiveSkillsScreen");
    static inline const QString FOCUS_QUIZ = QStringLiteral("core/FocusQuizGame");
    static constexpr qint64 BUILD_BUDGET_USEC = 3500;
    static constexpr int MAX_CARDS_PER_BATCH = 2;
    static inline const QString CHANGED = QStringLiteral(
        "تغير الحساب أو المستوى أو الشعبة. أوقفنا تحميل القائمة السابقة؛ ارجع وافتح مهارات مستواك من جديد.");

    // The focus quiz's hand-off fields, main-loop slots until that screen exists to own them.
    static constexpr const char* FOCUS_LEVEL = "FocusQuizGame.selected_level";
    static constexpr const char* FOCUS_MODULE = "FocusQuizGame.selected_module";
    static constexpr const char* FOCUS_TITLE = "FocusQuizGame.selected_title";

    explicit AdaptiveSkillsScreen(QWidget* parent = nullptr);

    void _render();
    void _pump_rows();
    void _open(const QString& skill_id, const QString& expected_key);
    void _set_goal(const QString& skill_id, const QString& owner);
    void _module(const QString& module_id, const QString& title);
    void _context_changed();
    void _basics();
    void frame();  // the per-frame check, by hand in benchmarks

    QComboBox* filter() const { return _filter; }
    QObject* filter_object() const;
    PremiumColumns* list() const { return _list; }
    size_t pending() const { return _pending_rows.size(); }
    bool stopped() const { return _stopped; }
    qint64 _batch_max_usec = 0;

protected:
    void ready() override;

private:
    struct Row {
        enum Kind { Heading, Card, Footer } kind;
        QString module;
        nlohmann::json data;  // the module record, or the scoped entry
    };
    QWidget* _skill_card(const nlohmann::json& entry);
    void _footer(const QString& module_id, const nlohmann::json& module);
    void _clear_list();

    double _unit = 1.0;
    QString _context;
    QString _year;
    QComboBox* _filter = nullptr;
    PremiumColumns* _list = nullptr;
    std::deque<Row> _pending_rows;
    bool _stopped = false;
    int _generation = 0;
};
