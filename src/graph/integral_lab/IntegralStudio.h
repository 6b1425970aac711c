#pragma once
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class GameSessionGuard;
class IntegralCanvas;
class KitButton;
class MathTeXLabel;
class QBoxLayout;
class QComboBox;
class QLabel;
class QSlider;

// `games/integral_lab/IntegralStudio`: the 3AS integral lab the graph calculator opens over
// itself. Explore: pick an integrand, move a and b, read the oriented integral and the area and
// the calculation steps. Challenges: eight three-choice questions with a hint and a solution. No
// score, no XP, no sound, nothing written; it acts only while the calculator may act and the
// learner is still the 3AS pupil of the stream it opened for.
class IntegralStudio : public QWidget {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/integral_lab/IntegralStudio");

    struct Task {
        int id;
        double a, b;
        const char* q;
        std::array<const char*, 3> choices;
        int answer;
        const char* hint;
        const char* solution;
    };
    static const std::array<Task, 8> TASKS;

    explicit IntegralStudio(QWidget* parent = nullptr);
    ~IntegralStudio() override;

    void setup(GameSessionGuard* s, std::function<void()> close_cb);
    bool active() const;

    // Actions; each does nothing while not active.
    void on_mode(int n);
    void on_function(int n);
    void on_slider(int which, double v);
    void on_bounds(double x, double y);
    void on_task(int n);
    void on_hint();
    void on_answer(int i);
    void on_step();

    void refresh();
    void relayout();
    void relayout_for(const QSizeF& layout_size);  // (X, Y) in layout units

    QPointer<GameSessionGuard> session;
    std::function<void()> close_action;
    double unit = 1.0;
    QString stream;
    int id = 0;
    double a = 0.0, b = 2.0;
    int mode = 0;
    int selected_task = 0;
    int step = 0;
    bool syncing = false;

    IntegralCanvas* plot = nullptr;
    QComboBox *picker = nullptr, *tabs = nullptr, *task_picker = nullptr;
    std::array<QSlider*, 2> sliders{};
    std::array<QLabel*, 2> values{};
    QLabel *graph_help = nullptr, *explainer = nullptr;
    MathTeXLabel *read_formula = nullptr, *read_result = nullptr, *steps = nullptr, *task_question = nullptr,
                 *feedback = nullptr;
    KitButton* step_button = nullptr;
    std::array<KitButton*, 3> answer_buttons{};
    QWidget *controls = nullptr, *results = nullptr, *task_box = nullptr, *choices = nullptr, *root = nullptr,
            *hero_panel = nullptr, *graph_card = nullptr, *side = nullptr;
    QBoxLayout *layout_box = nullptr, *choices_box = nullptr;

    // The steps label's text for the current state.
    QString steps_text() const;
    QString step_button_text() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    void build();
    QLabel* label(const QString& text, QWidget* parent, int sz = 16);
    MathTeXLabel* math(const QString& text, QWidget* parent, int sz = 19);
    KitButton* button(const QString& text, QWidget* parent, std::function<void()> action, bool primary = false);
    QWidget* card(QWidget* parent);
    QComboBox* choose(QWidget* parent, const QStringList& options);
    int px(double v) const;
    bool _light = true;
};
