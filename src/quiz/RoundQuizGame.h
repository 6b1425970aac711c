#pragma once
#include "engine/Screen.h"
#include "quiz/QuizRound.h"

#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>
#include <nlohmann/json_fwd.hpp>

class GameSessionGuard;
class MathTeXLabel;
class QAbstractButton;
class QLabel;
class QProgressBar;
class QScrollArea;
class QWidget;

// The base screen of every flashcard multiple-choice quiz: rounds shown one at a time, one tap
// answers, the options show right and wrong, and after a short pause a worked reveal ends with a
// next button. Two one-time lifelines (50:50 and skip), a run counter with bonus XP and a progress
// bar go with every quiz. Subclasses set the identity and choose the rounds through the
// overridable operations below, in the order the engine calls them, and change nothing else unless
// they mean to. The layout comes in controls found by name (see build_layout), so a subclass may
// build its own before the start-up.
class RoundQuizGame : public Screen {
    Q_OBJECT
    // The column the quiz's body lives in, for helpers of other subsystems that add to it.
    Q_PROPERTY(QWidget* _body_root READ body_root_widget)
public:
    using Rounds = QuizRound::Rounds;
    using Cards = std::shared_ptr<const nlohmann::json>;  // an array of cards, never null

    static inline const QString GENERAL_DECK = QStringLiteral("ported/ALL");
    static constexpr double REVEAL_PAUSE = 0.55;  // between an answer and its reveal
    static constexpr int OPTION_MIN_HEIGHT = 52;
    static constexpr int BADGE_ROOM = 28;  // side insets of an option face once it carries a mark
    static constexpr double POP_SCALE = 1.08;
    static constexpr int POP_ROOM = 14;  // side margins of OptionsBox, as far as a popped option grows
    static constexpr double FIFTY_GREY = 0.45;
    static constexpr const char* OPTION_INDEX = "quiz_option_index";  // property of each option button
    static constexpr double TOAST_STAY = 2.5;  // the badge notice, before it fades
    static constexpr double TOAST_FADE = 0.6;
    static constexpr double STEP_PAUSE = 0.45;  // between the reveal's steps
    static constexpr double STEP_FADE = 0.25;

    explicit RoundQuizGame(QWidget* parent = nullptr);
    ~RoundQuizGame() override;

    // The screen layout a quiz screen comes with: `Root` directly under the screen holding the
    // body column with `ProgressLabel`, `PromptLabel`, `OptionsBox` and `ResultLabel`.
    void build_layout();

    // Identity, set in _configure.
    QString game_id;
    QString chapter_id;
    QStringList linked_exercise_ids;  // kept as metadata
    QString academic_year;
    QStringList stream_tags;
    int base_xp = 100;  // XP for a perfect run

    // Progress.
    Rounds _rounds;
    int _index = 0;
    int _correct_count = 0;
    bool _locked = false;  // from an answer until the next round shows, and after the finish
    bool _finished = false;

    // Run.
    int _combo = 0;
    int _best_combo = 0;
    int _combo_bonus = 0;

    // Lifelines.
    bool _fifty_used = false;
    bool _skip_used = false;

    // Study capture, for the study advice of the quiz's answers.
    QVariantList _study_answers;
    QSet<QString> _study_assisted;  // card ids helped by 50:50
    QString _study_owner;           // the learner context key at start
    QSet<QString> _study_prior_seen;
    bool _study_evidence_safe = true;

    QPointer<GameSessionGuard> _session;

    // Controls found in the screen layout (any may be missing).
    QPointer<QLabel> _progress;
    QPointer<QLabel> _prompt;
    QPointer<QWidget> _options;
    QPointer<QLabel> _result;
    QPointer<QWidget> _body_root;
    QWidget* body_root_widget() const { return _body_root; }
    QPointer<QLabel> _header_label;
    QPointer<QAbstractButton> _back_button;

    // Controls the engine builds; the HUD's stay empty when a subclass builds its own or none.
    QPointer<QScrollArea> _scroll;
    QPointer<MathTeXLabel> _prompt_math;
    QPointer<QAbstractButton> _navigation_back;
    QPointer<QLabel> _hud_label;
    QPointer<QProgressBar> _progress_bar;
    QPointer<QAbstractButton> _btn_fifty;
    QPointer<QAbstractButton> _btn_skip;

    // Overridable operations, in their declaration order.
    virtual MathTeXLabel* _make_math(const QString& src, int fsize = 18);
    virtual void _render_prompt(const QString& src);
    virtual void _set_button_math(QAbstractButton* btn, const QString& src);
    void ready() override;  // the start-up; an override runs this template itself
    virtual QScrollArea* _setup_body_scroll();
    virtual void _setup_hud();
    virtual void _on_fifty();
    virtual void _on_skip();
    virtual void _confetti(const QPointF& pos);
    virtual void _show_combo_popup();
    virtual void _configure();
    virtual Rounds _build_rounds();
    virtual Rounds _cards_to_rounds(const nlohmann::json& cards);
    virtual Cards _student_pool();
    virtual void _show_round();
    virtual void _on_answer(int choice);
    virtual void _reveal(const QVariantMap& round, bool correct);
    virtual void _finish();
    virtual void _after_answer(const QVariantMap& round, bool correct);
    virtual int _bonus_xp(int base_earned);
    virtual void _on_finished();
    virtual void _setup_navigation();
    virtual void _go_back();
    virtual bool _records_learning_result();
    // What an answer writes and the badge notice; the result road fills them in.
    virtual void _study_capture(const QVariantMap& round, bool correct, bool skipped = false);
    virtual void _learning_writes(const QVariantMap& round, bool correct);
    virtual void _show_achievement_toast(const QVariantMap& badge);

    // Helpers for subclasses. year_prefix is accepted and has no effect.
    Rounds _rounds_from_files(const QStringList& files, int limit = 10, const QString& year_prefix = {});
    Rounds _rounds_due_today(int limit = 15);
    // The due cards among these (all of them when none is due), most urgent first; shuffled
    // without the review service. The cards must outlive the call.
    Rounds _rounds_due_first(std::vector<const nlohmann::json*> cards, int limit);
    void _continue_round(int expected_index);
    // Hands this quiz's study advice to the store and puts its card under the result, once.
    void _study_publish();

    // The finish's rules: stars of a score (3 from 90 %, 2 from 60 %), the XP of the correct
    // answers (halves away from zero) and the result text, one item per line.
    static int stars_for(int correct, int total);
    static int earned_xp(int base, int correct, int total);
    static QString result_text(int stars, int correct, int rounds, int best_combo, int xp, bool new_record);

    // The score line ("✔ 3 / 10", with the run from 2 on) and the navigation title of a game id.
    QString _score_text() const;
    void _refresh_score();
    static QString _title_for(const QString& game_id);

    // The option buttons of the round on show, in order.
    QList<QAbstractButton*> option_buttons() const;
    QWidget* body_column() const;  // the parent of ProgressLabel
    bool can_act() const;          // the guard's answer; true before it is installed

    // The generator behind option orders, deck shuffles and confetti; tests seed it.
    void seed_random(quint32 seed);

protected:
    struct Random;  // RoundQuizRandom.h
    Random& _random_source() { return *_random; }
    // A heading (`HeaderLabel`, plain text) and optionally a layout back button (`BackButton`) at
    // the top of Root, for a screen whose layout has them; before the start-up.
    void _add_header(bool with_back_button);
    // Takes the question off the screen once the quiz is over: prompt, typeset prompt, options.
    void _clear_question();

public:

signals:
    void exercise_completed(const QString& game_id, int xp_awarded);

private slots:
    void _on_achievement_unlocked(const QVariantMap& badge);

private:
    void _connect_badge_toast();
    // The reveal after its encouragement is on screen: the answer, the idea, the steps one by one.
    void _reveal_rest(const QVariantMap& round, bool correct, int step, int showing);
    MathTeXLabel* _reveal_line(const QString& src);
    void _add_next_button();
    bool _corrected_here(const QString& id) const;
    QPointer<QObject> _toast_source;  // the badge service the notice is connected to
    void _find_layout_controls();
    void _load_study_advice();
    void _clear_options();
    void _mark_options(int chosen, int right);
    void _pop(QWidget* button);
    static void _make_room_for_badge(QWidget* button);
    static void _style_option(QAbstractButton* button);
    void _pause_then_reveal(const QVariantMap& round, bool correct);
    void _insert_in_body(QWidget* after, QWidget* widget);
    QAbstractButton* _lifeline_button(const QString& text);
    static void _badge(QWidget* button, const QString& symbol);
    static void _grey_out(QAbstractButton* button);

    std::unique_ptr<Random> _random;
    int _showing = 0;  // counts showings and answers; a late continuation finds it changed
};
