#pragma once
#include "engine/Layer.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The chapter self-assessment prompt: a modal layer over a study screen that asks, once per
// learner, year and chapter, how the learner rates their own level there, says plainly that the
// answer is an opinion and not a result, then shows next-step guidance. Whatever the learner does
// is kept by ChapterConfidenceStore, which is what keeps the question from coming back. It also
// puts the topic-plan shortcut into the host screen.
//
// Hosts are told apart by class name or operation, never by header: the lesson reader
// (`LessonScreen`), the exercise series (`ExerciseSeriesScreen`), the guided-steps screen
// (`GuidedStepsScreen`, `_render_step`), the round quizzes (`RoundQuizGame`) and the adaptive
// session screens (`AdaptiveSkillScreen`, `AdaptiveChainScreen`, which run their own questions
// through `_show_next`); any other screen gets the general page and no shortcut. A host's list
// (`_content`, `box`, `_body_root`, `content`), the lesson reader's presenter (`_guided`) and the
// adaptive engine's settings (`model`) are read as a property of that name, else as a child
// object so named.
class ChapterConfidence : public Layer {
    Q_OBJECT
public:
    static constexpr int LAYER = 300;
    static inline const QString NAME = QStringLiteral("ChapterConfidence");
    static inline const QString SHORTCUT = QStringLiteral("TopicStudyPlan");
    static inline const QString LESSON_GATE = QStringLiteral("ui/LessonGate");

    struct Choice {
        const char* text;
        int rating;
    };
    static const Choice CHOICES[4];  // in page order; button i is named ConfidenceChoice<i>

    // Installs the shortcut, then opens the prompt unless a valid row exists. The prompt, or null
    // when nothing opened (no host on screen, empty level or chapter, already answered).
    static ChapterConfidence* ask(QObject* owner, const QString& level, const QString& chapter, const QString& title);
    // Opens (or reuses) the prompt of that chapter and shows the topic study plan.
    static ChapterConfidence* open_plan(QObject* owner, const QString& level, const QString& chapter,
                                        const QString& title);
    // Puts the plan shortcut into the host's list or bar, replacing an earlier one there.
    static void install_shortcut(QObject* owner, const QString& level, const QString& chapter, const QString& title);

    const QString& level() const { return _level; }
    const QString& chapter() const { return _chapter; }
    bool closing() const { return _closing; }
    bool acknowledged() const { return _acknowledged; }
    int rating() const { return _rating; }
    bool guidance_shown() const { return _guidance_shown; }
    QScrollArea* scroll_view() const { return _scroll; }
    QWidget* panel() const { return _panel; }
    QLabel* status_line() const { return _status; }

    // Records a skip when nothing was answered for the same learner, then hides and frees the
    // prompt and gives focus back. Also what the back key does.
    void close_prompt();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Host { Lesson, Series, Guided, RoundQuiz, Skill, Chain, Other };
    static Host kind_of(const QObject* host);
    static QWidget* shortcut_container(QWidget* host);
    static ChapterConfidence* open(QWidget* host, const QString& level, const QString& chapter, const QString& title,
                                   bool plan);

    ChapterConfidence(QWidget* host, const QString& level, const QString& chapter, const QString& title);
    void build_frame();
    void place_panel();

    // Pages.
    void clear_page();
    void finish_page();
    void build_first_page();
    void build_guidance();
    // The adaptive hosts' guidance: skill steps, the written-module link and the practice button.
    void skill_guidance(std::vector<QWidget*>& ring);
    void add_formula(const QString& tex);
    QString skill() const;
    QString written_module() const;
    bool beginner_skill() const;
    void build_plan();
    QLabel* add_label(const QString& text, int size, bool muted = false);
    QAbstractButton* add_button(const QString& name, const QString& text, std::function<void()> action,
                                int role = 0);
    void add_status();
    void set_status(const QString& text);
    void set_ring(std::vector<QWidget*> ring, bool scroll_leads);
    void focus_at_frame_end(QWidget* target);

    // Actions; each is ignored while closing, after a learner change or once its page is gone.
    bool may_act() const;
    void choose(int rating);
    void start_check();
    void start_own_questions();
    void open_written(const QString& module);
    bool record(const QString& decision);
    void record_and_close(const QString& decision);
    void lesson_guidance();
    void open_lesson(const QString& lesson_file);

    QPointer<QWidget> _host;
    Host _kind;
    QString _level, _chapter, _title, _owner;
    QPointer<QWidget> _previous_focus;
    double _unit = 1.0;
    QWidget* _shade = nullptr;
    QWidget* _panel = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _list = nullptr;
    QVBoxLayout* _column = nullptr;
    QLabel* _status = nullptr;
    std::vector<QPointer<QWidget>> _ring;
    bool _scroll_leads = false;
    int _page = 0;  // raised by every page build, so a press on a page already gone does nothing
    bool _closing = false;
    bool _guidance_shown = false;
    bool _acknowledged = false;
    int _rating = -1;
};
