#pragma once
#include "engine/Screen.h"

#include <QString>
#include <nlohmann/json.hpp>

class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

// `ui/ProgressionPathScreen`: the pupil picks one goal skill (and may ask for a related foundation
// first) and sees the next step with what the saved evidence says, study advice, questions for
// self-explanation and the goal's resources. Bound to the learner who opened it: once the
// account, year or stream changes it locks and does nothing more.
class ProgressionPathScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/ProgressionPathScreen");
    static inline const QString GUARD_MESSAGE = QStringLiteral(
        "تغير الحساب أو المستوى أو صلاحية الوصول. أوقفنا المسار السابق دون تغيير بياناتك. ارجع وافتح مسار حسابك من جديد.");
    static inline const QString STALE = QStringLiteral("تغيرت الخطوة بحسب النتائج أو موعد المراجعة؛ راجع الاقتراح المحدّث.");

    explicit ProgressionPathScreen(QWidget* parent = nullptr);

    void render();
    void save();
    void open_next();
    void open_goal();
    void open_written();
    void open_resource(const QString& kind);
    void tick();  // the once-a-second check, by hand in benchmarks

    bool locked() const { return _locked; }
    const QString& goal() const { return _goal; }
    const nlohmann::json& plan() const { return _plan; }
    QWidget* body() const { return _body; }
    QWidget* panel() const { return _panel; }
    QLabel* message() const { return _message; }

protected:
    void ready() override;

private:
    bool _guard();
    bool _may_leave();
    void _lock_with(const QString& text);
    void _fill_goals();
    void _open_skill(const QString& id);
    void _say(const QString& text);
    std::function<void()> _current(std::function<void()> action);
    void _next_card(QWidget* columns);
    void _evidence_card(QWidget* columns);
    void _advice_card(QWidget* columns);
    void _reflection_card(QWidget* columns);
    void _resources();

    double _unit = 1.0;
    QString _owner;
    QString _goal;
    bool _foundation_first = false;
    bool _locked = false;
    int _generation = 0;
    nlohmann::json _plan = nlohmann::json::object();
    nlohmann::json _entries = nlohmann::json::array();
    QWidget* _box = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _panel = nullptr;
    QComboBox* _module = nullptr;
    QComboBox* _goal_box = nullptr;
    QCheckBox* _foundation = nullptr;
    QLabel* _message = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _body_column = nullptr;
};
