#pragma once
#include "quiz/RoundQuizGame.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QComboBox;

// The daily mission: four multiple-choice questions a day with a hint for each, a worked
// correction and a supportive line after each answer. On the school calendar (4AM and three 3AS
// streams) the questions come from the planner up to the lesson the class has reached, which the
// pupil sets in a settings dialog; every other stream gets a day-seeded choice of the 3AS focus
// deck. Its layout is a compact phone column scaled by one unit u (see unit_for).
class DailyFocusMissionGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/DailyFocusMissionGame");
    static constexpr const char* SAVE_PATH = "daily_focus_mission.json";
    static constexpr const char* SAVE_PATH_4AM = "daily_focus_mission_4am.json";
    static constexpr const char* SCHOOL_SAVE = "school_mission_settings.json";
    static constexpr int BASE_XP = 45;
    static constexpr int FIRST_MISSION_BONUS = 20;
    static constexpr int HISTORY_LENGTH = 14;
    static constexpr int RECENT_DAYS = 7;
    static inline const QString SCHOOL_YEAR = QStringLiteral("2026-2027");
    static inline const QString EMPTY_TEXT = QStringLiteral("لا تتوفر أسئلة مناسبة لهذا الاختيار حاليًا.");
    static inline const QString REMINDERS_SCREEN = QStringLiteral("ui/RemindersScreen");

    // The mission record of a year, in the data folder: its own file for 4AM, one for the others.
    static QString save_name(const QString& year = QStringLiteral("3AS"));
    static QString save_path(const QString& year = QStringLiteral("3AS"));
    // Whether the record of year holds today's finished mission.
    static bool is_done_today(const QString& year = QStringLiteral("3AS"));
    // The compact unit: the visible width over the window width held to 280 … 390, at least 1.
    static double unit_for(double visible_width, double window_width);

    explicit DailyFocusMissionGame(QWidget* parent = nullptr);

    // Mission state.
    int _school_phase = -1;
    Cards _school_mapping;
    QStringList _school_last_keys;
    QSet<QString> _mistake_ids;
    int _corrected_old_mistakes = 0;
    bool _was_done_today = false;
    qint64 _session_started_unix = 0;
    double _u = 1.0;

    QPointer<QAbstractButton> _school_scope;
    QPointer<QLabel> _motivation;
    QPointer<QWidget> _hint_box;
    QPointer<QAbstractButton> _reminder_entry;
    QPointer<QWidget> _prompt_block;
    QPointer<QWidget> _reveal_box;
    QPointer<QWidget> _settings_layer;
    QPointer<QComboBox> _term_picker;
    QPointer<QComboBox> _lesson_picker;

    // The engine's hooks.
    MathTeXLabel* _make_math(const QString& src, int fsize = 18) override;
    void _render_prompt(const QString& src) override;
    void _set_button_math(QAbstractButton* btn, const QString& src) override;
    void ready() override;
    QScrollArea* _setup_body_scroll() override;
    void _setup_hud() override;
    void _configure() override;
    Rounds _build_rounds() override;
    Rounds _cards_to_rounds(const nlohmann::json& cards) override;
    void _show_round() override;
    void _reveal(const QVariantMap& round, bool correct) override;
    void _after_answer(const QVariantMap& round, bool correct) override;
    int _bonus_xp(int base_earned) override;
    void _on_finished() override;
    void _setup_navigation() override;

    // The mission's own hooks.
    virtual QString _school_stream();
    virtual void _append_mission_message();

    bool school_mode();
    QString settings_key();
    Rounds _school_rounds();
    Rounds _legacy_rounds();
    void _open_school_settings();
    void _apply_school_settings(int phase);

    // Layout.
    void _prepare_school_layout();
    int _spx(double value) const;
    QWidget* _school_formatted(const QString& src);
    void _school_button_style(QWidget* btn);  // buttons and pickers
    QWidget* body() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Removes the question's hint box and correction.
    void _clear_round_extras();
    // Puts w into the body just after (or before) the given body widget, or at its end.
    void _body_insert(QWidget* w, QWidget* next_to, bool before = false);
    // The end of a mission without a question: no result road, a note and the back button.
    void _show_empty();
    void _build_hint_box(const QVariantMap& round);
    void _fill_lessons(int term, int selected);
    QString _today() const;
    void _defer_closing_texts();
    // card id -> review record of the pool's cards that have one.
    static nlohmann::json _records_of(const nlohmann::json& pool);
};
