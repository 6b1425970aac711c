/*
 * Declares the screen that ties a MockExamModel to its widgets. Buttons, slider and clock call the
 * methods here, which change the model and then refresh the labels from it. The public part also
 * offers calls and accessors for driving the exam from outside, while the private slots receive
 * the AI service's answers. ready() must run before the widget accessors return anything but null.
 */
#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <memory>

class GameSessionGuard;
class KitButton;
class Layer;
class MathTeXLabel;
class MockExamModel;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QVBoxLayout;

// The timed written mock exam: the year's exam bank marked out of 20, two hours on the clock, a
// maths keypad for the typed solutions, marks set by hand on a slider or by the AI teacher, and a
// mention and XP at the end. Nothing is stored; leaving the screen drops the exam.
class MockExamGame : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/mock_exam/MockExamGame");
    static constexpr int SMART_TEACHER_LAYER = 120;
    static constexpr int RESULTS_LAYER = 60;

    // Both strings are UTF-8 literals and are decoded with QString::fromUtf8 when used, so the
    // table needs no QString objects of its own.
    struct MathKey {
        const char* label;
        const char* text;
        int back;  // characters the caret moves back, into the braces
    };
    static const MathKey _MATH_KEYS[12];

    static inline const QString NO_KEY = QStringLiteral("لا يوجد مفتاح Gemini — اضبط العلامة يدوياً بالمنزلق.");
    static inline const QString BUSY = QStringLiteral("التصحيح قيد التنفيذ...");
    static inline const QString TOO_SHORT = QStringLiteral("اكتب حلّك أولاً.");
    static inline const QString GRADING = QStringLiteral("جارٍ التصحيح...");
    static inline const QString DEFAULT_STATUS = QStringLiteral("☀ صحّح مع الأستاذ الذكي، أو اضبط العلامة يدوياً بالمنزلق.");
    static inline const QString FAILED = QStringLiteral("⚠\uFE0F تعذّر تصحيح الأستاذ الذكي — اضبط العلامة يدوياً.");
    static inline const QString DAILY_LIMIT_MESSAGE =
        QStringLiteral("أحسنت المحاولة اليوم. راجع التصحيح على مهلك، وعد غدًا لمحاولة جديدة.");
    static inline const QString TIME_UP = QStringLiteral("انتهى الوقت!");
    static inline const QString EMPTY = QStringLiteral("لا توجد تمارين امتحان متاحة.");

    explicit MockExamGame(QWidget* parent = nullptr);
    ~MockExamGame() override;

    // Read-only access: changes have to go through the screen's methods, which keep the widgets in
    // step with the model.
    const MockExamModel& model() const { return *_model; }
    int index() const { return _index; }

    void _show_exercise(int index);
    Q_INVOKABLE void previous_exercise();
    Q_INVOKABLE void next_exercise();
    Q_INVOKABLE void grade_current();
    Q_INVOKABLE void open_smart_teacher();
    Q_INVOKABLE void ask_finish();
    // Ends the exam without the confirmation dialog that ask_finish shows.
    Q_INVOKABLE void finish_now() { _finish_exam(false); }
    void _finish_exam(bool timed_out);
    void _press_key(int key);

    // The timer label is created for an empty bank too; the status label, slider and solution
    // field are not, so those accessors can return null even after ready().
    QLabel* timer_label() const { return _timer; }
    QLabel* status_label() const { return _status; }
    QSlider* slider() const { return _slider; }
    QPlainTextEdit* solution_field() const { return _solution; }
    Layer* results() const;

protected:
    void ready() override;

private slots:
    // These have to remain slots, because they are connected by name through the meta-object
    // system.
    void _on_correction_started();
    void _on_grading_completed(bool success, double score, const QString& feedback);

private:
    void build_view();
    void build_exam_body(QVBoxLayout* body);
    void build_empty();
    void connect_teacher();
    void frame(double dt);
    void show_time();
    void refresh_total();
    void refresh_mark_line();
    // The argument counts slider steps of POINT_STEP, not points.
    void on_slider(int quarters);
    void show_results(bool timed_out, double mark, qint64 xp);
    void award(qint64 xp);
    QObject* ai() const;

    std::unique_ptr<MockExamModel> _model;
    // Counts from 0 and names the exercise whose text is in the solution field; _show_exercise
    // stores that text before changing it.
    int _index = 0;
    // Handle of the frame callback; 0 means that none is registered.
    int _frame = 0;
    double _unit = 1.0;
    QPointer<GameSessionGuard> _session;
    // The plain pointers from here on refer to objects owned by Qt's parent tree, so this class
    // does not delete them.
    QVBoxLayout* _page = nullptr;
    QLabel* _timer = nullptr;
    QLabel* _progress = nullptr;
    QScrollArea* _scroll = nullptr;
    QLabel* _points_line = nullptr;
    MathTeXLabel* _statement = nullptr;
    QPlainTextEdit* _solution = nullptr;
    QLabel* _status = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _mark_line = nullptr;
    MathTeXLabel* _feedback = nullptr;
    KitButton* _previous = nullptr;
    KitButton* _next = nullptr;
    // Set while the finish question exists and cleared by QPointer when it is destroyed, which
    // lets ask_finish open a new one.
    QPointer<QWidget> _dialog;
    QPointer<Layer> _results;
};
