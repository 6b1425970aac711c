#pragma once
#include "quiz/ArcadeGameBase.h"

#include <QPointer>
#include <vector>

class KitButton;
class MathTeXLabel;
class QLabel;
class QProgressBar;
class QVBoxLayout;

// Up to ten statements of the learner's year, three seconds each: true or false, then the
// explanation, then the next. The statements come from the packaged bank, one list per year,
// each entry in a true and a false form.
class TrueFalseSprintGame : public ArcadeGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/true_false_sprint/TrueFalseSprintGame");
    static inline const QString BANK_PATH = QStringLiteral("games/true_false_sprint/questions.json");
    static constexpr double TIME_PER_STMT = 3.0;
    static constexpr int ROUND_SIZE = 10;
    static constexpr double END_PAUSE = 0.3;
    // A bank larger than this is not read.
    static constexpr qint64 MAX_BANK_BYTES = 2 * 1024 * 1024;

    struct Statement {
        QString t;        // as shown
        bool ok = false;  // t is the true form
        QString why;
    };

    explicit TrueFalseSprintGame(QWidget* parent = nullptr);
    ~TrueFalseSprintGame() override;

    // The entries of a year's list (of "1AS" when the year has none), each in a form drawn from
    // the generator; the bank read afresh.
    static std::vector<Statement> pool(const QString& year, std::mt19937& random);
    // The points of a right answer with `time_left` seconds on the clock.
    static int points_for(double time_left) { return 10 + int(std::max(0.0, time_left) * 3.0); }

    // 1 true, 0 false, -1 time-out.
    void _answer(int value);
    void _next();
    bool answer_current(bool right) override;

    const std::vector<Statement>& statements() const { return _items; }
    int index() const { return _index; }
    int correct_count() const { return _correct; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int score() const { return _score; }
    double time_left() const { return _time_left; }
    bool busy() const { return _busy; }

protected:
    void _configure() override;
    void _start_game() override;
    void _process(double delta) override;

private:
    void _build_screen();
    void _show_statement();
    void _end_game();
    void _refresh_hud();
    void _drop_next_button();

    std::vector<Statement> _items;
    int _index = 0;
    int _correct = 0;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    double _time_left = TIME_PER_STMT;
    bool _active = false;
    bool _busy = false;
    bool _ending = false;

    QVBoxLayout* _column = nullptr;
    QLabel* _progress = nullptr;
    QLabel* _score_label = nullptr;
    QProgressBar* _bar = nullptr;
    MathTeXLabel* _statement = nullptr;
    MathTeXLabel* _explanation = nullptr;
    KitButton* _true_button = nullptr;
    KitButton* _false_button = nullptr;
    QPointer<KitButton> _next_button;
};
