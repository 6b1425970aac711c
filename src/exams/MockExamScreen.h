#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class GameSessionGuard;
class KitButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The timed multiple-choice mock exam over the learner's revision cards: the pupil picks a number
// of questions and minutes, answers without feedback while the clock runs, hands in (or the time
// runs out), and gets the score, the review of every question, XP and a line in the history.
// Leaving during an exam drops it: nothing is recorded.
class MockExamScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/MockExamScreen");
    static inline const QString HISTORY_SCREEN = QStringLiteral("ui/MockExamHistoryScreen");
    static constexpr std::array<int, 3> Q_CHOICES{10, 20, 30};
    static constexpr std::array<int, 4> MIN_CHOICES{10, 20, 30, 45};
    static const QString HISTORY_PATH;  // the history file's name in the data folder
    static constexpr int MIN_POOL = 5;
    static constexpr int XP_PER_RIGHT = 5;
    static inline const QString NOT_ENOUGH = QStringLiteral("لا توجد أسئلة كافية لمستواك بعد. تدرّب قليلاً ثمّ عُد.");
    static inline const QString UNANSWERED = QStringLiteral("لم تُجب");

    enum class View { Setup, Question, Results };

    explicit MockExamScreen(QWidget* parent = nullptr);
    ~MockExamScreen() override;

    // The exam target of a school year: "محاكاة BEM", "محاكاة BAC" or "امتحان تجريبي".
    static QString target_for(const QString& year);
    // The cards of the learner's revision pool with two options or more.
    static nlohmann::json question_pool();

    void seed_random(quint32 seed);
    View view() const { return _view; }

    // The pupil's actions, by name for the snapshot tool too.
    Q_INVOKABLE void start_exam();
    Q_INVOKABLE void hand_in();
    Q_INVOKABLE void previous_question();
    Q_INVOKABLE void next_question();
    Q_INVOKABLE void choose_right();  // the current question's first right option
    Q_INVOKABLE void choose_wrong();  // its first wrong one
    Q_INVOKABLE void answer_all();    // every question: right, then wrong every third, the last left open
    void choose(int option);
    void show_setup();

    int _count = 20;
    int _minutes = 20;
    std::unique_ptr<nlohmann::json> _questions;  // array of cards, in the order asked
    std::unique_ptr<nlohmann::json> _opts;       // per question, its shuffled option records
    std::vector<int> _answers;
    int _idx = 0;
    double _remaining = 0.0;
    bool _running = false;
    int _last_sec = -1;
    QString _target_label;
    QString _year;

    QLabel* timer_label() const { return _timer; }

protected:
    void ready() override;

private:
    struct Random;
    void show_question(int index);
    void show_results(int right);
    void frame(double dt);
    void refresh_timer();
    void stop_countdown();
    bool right_answer(int question) const;
    QLabel* centred(const QString& text, int px, const QColor& colour, const char* name, bool bold = true);
    KitButton* history_button();
    int size(int px) const;

    std::unique_ptr<Random> _random;
    View _view = View::Setup;
    double _unit = 1.0;
    int _frame = 0;
    QPointer<GameSessionGuard> _session;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _column = nullptr;
    QLabel* _timer = nullptr;
};
