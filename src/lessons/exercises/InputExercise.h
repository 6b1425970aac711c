#pragma once
#include "lessons/exercises/BaseExercise.h"

#include <QMetaObject>
#include <QPointer>
#include <nlohmann/json_fwd.hpp>

#include <memory>

class KitButton;
class MarginContainer;
class MathTeXLabel;
class QLabel;
class QLineEdit;
class QVBoxLayout;
namespace ExerciseLook {
class Card;
}

// The exercise of one typed-answer card: its statement, the answer field graded by the answer
// validator, the AI teacher for answers the validator cannot decide (within the daily AI budget),
// the step-by-step solution and the smart teacher. Hosted by the lesson practice and the exam
// papers, which may supply their own action buttons (host_provides_actions, set before it shows).
class InputExercise : public BaseExercise {
    Q_OBJECT
    Q_PROPERTY(bool host_provides_actions MEMBER host_provides_actions)
public:
    static constexpr double AI_MAX_POINTS = 1.0;
    static constexpr double PASS_MARK = 0.5;
    static constexpr int SMART_TEACHER_LAYER = 120;
    // The smart-teacher panel by its screen path; its button appears once it is registered.
    static inline const QString SMART_TEACHER_PATH = QStringLiteral("ui/SmartTeacher");
    static inline const QString SMART_TEACHER_OVERLAY = QStringLiteral("SmartTeacherOverlay");

    static inline const QString BLANK = QStringLiteral("اكتب إجابتك أولاً.");
    static inline const QString RIGHT = QStringLiteral("إجابة صحيحة ✔");
    static inline const QString NOT_RIGHT = QStringLiteral("إجابة غير صحيحة. ");
    static inline const QString OFFLINE =
        QStringLiteral("تعذّر التحقق تلقائياً. تحقّق من صياغتك، أو استعمل الأستاذ الذكي عند توفّر الاتصال.");
    static inline const QString PREPARING = QStringLiteral("جارٍ تجهيز التصحيح…");
    static inline const QString GRADING = QStringLiteral("جارٍ التصحيح بواسطة الأستاذ الذكي…");
    static inline const QString CHANGED = QStringLiteral("تغيّرت الإجابة؛ أعد إرسالها عندما تكون جاهزًا.");
    static inline const QString NOT_STARTED = QStringLiteral("لم يبدأ التصحيح. يمكنك المحاولة لاحقًا.");
    static inline const QString NO_STEPS = QStringLiteral("لا يوجد حل مفصّل لهذا التمرين.");
    // The AI teacher's text for a spent day; the service's own when it offers one.
    static inline const QString DAILY_LIMIT_MESSAGE =
        QStringLiteral("أحسنت المحاولة اليوم. راجع التصحيح على مهلك، وعد غدًا لمحاولة جديدة.");

    explicit InputExercise(QWidget* parent = nullptr);
    ~InputExercise() override;

    bool host_provides_actions = false;

    void setup(const nlohmann::json& card);
    Q_INVOKABLE void set_progress(int n, int total);
    Q_INVOKABLE void submit_current_input();
    Q_INVOKABLE void open_step_by_step();
    Q_INVOKABLE void open_smart_teacher();

    const nlohmann::json& card() const { return *_card; }
    const nlohmann::json& answer_spec() const { return *_answer_spec; }
    QString statement() const { return _statement; }
    bool solved() const { return _solved; }
    bool waiting_for_ai() const { return _waiting_ai; }
    QLabel* progress_label() const { return _progress_label; }
    QLineEdit* answer_input() const { return _answer_input; }
    MathTeXLabel* feedback_label() const { return _feedback_label; }
    // The card's steps as bullet lines (a step's rule in brackets), else its hint.
    QString reference_solution() const;

protected:
    void _on_ready() override;
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void _on_grading_completed(bool success, double score, const QString& feedback);

private:
    enum class Tone { Neutral, Success, Error };
    void build_layout();
    void restyle();
    void add_actions();
    void move_into_scroll();
    void fit_buttons();
    void show_feedback(const QString& text, Tone tone = Tone::Neutral);
    void grade(const QString& text);
    void ask_ai(const QString& text);
    void after_budget(const QString& owner, const QString& text, quint64 generation);
    bool in_tree() const;
    QObject* budget() const;
    QString budget_owner() const;
    QString daily_limit_message() const;

    std::unique_ptr<nlohmann::json> _card;
    std::unique_ptr<nlohmann::json> _answer_spec;
    QString _statement;
    bool _waiting_ai = false;
    bool _solved = false;
    quint64 _generation = 0;   // moves on with every card set up and every request sent
    quint64 _request = 0;      // the generation a grading request belongs to
    QString _request_owner;    // and the budget owner it was sent for
    QMetaObject::Connection _grading;
    double _unit = 1.0;
    bool _fit_pending = false;
    bool _progress_shown_once = false;

    MarginContainer* _bottom_panel = nullptr;
    ExerciseLook::Card* _ui = nullptr;
    QLabel* _progress_label = nullptr;
    MathTeXLabel* _question_label = nullptr;
    QLineEdit* _answer_input = nullptr;
    MathTeXLabel* _feedback_label = nullptr;
    KitButton* _submit = nullptr;
    KitButton* _hint = nullptr;
};
