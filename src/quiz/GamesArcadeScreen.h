#pragma once
#include "engine/Layer.h"
#include "quiz/HubQuestions.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class GameSessionGuard;
class MathTeXLabel;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The games hub ("ساحة التحدّي"): one overlay over the home hub gathering the learner's
// favourite, unfinished and most played games, the six quick modes and the catalog games of the
// year. The quick modes run inside it, each replacing the list until it ends through one road
// (XP, game record, flawless count, result screen). Nothing of it is stored: the adaptive level
// and the served flashcards last as long as the overlay.
class GamesArcadeScreen : public Layer {
    Q_OBJECT
public:
    static constexpr int LAYER = 150;
    static inline const QString PATH = QStringLiteral("ui/GamesArcadeScreen");
    static inline const QString DECK = QStringLiteral("ported/ALL");
    static constexpr int SRS_LIMIT = 14;
    static constexpr int USED_LIMIT = 400;
    static constexpr int QZ_POINTS[8] = {10, 10, 20, 20, 30, 40, 50, 60};
    static constexpr int MK_ROUNDS = 5;
    static constexpr int MT_PAIRS = 5;
    // The catalog ids a 2AS or 3AS learner is shown among the level games.
    static const QStringList SECONDARY_KEEP;

    struct Shortcut {
        QString title;
        std::function<void()> cb;
    };

    explicit GamesArcadeScreen(QWidget* parent = nullptr);
    ~GamesArcadeScreen() override;

    // Builds the overlay and shows the hub (or the no-games notice). A quick mode's id starts that
    // mode at once (the snapshot tool uses it). Only the first call builds.
    Q_INVOKABLE void open(const QString& start_mode = QString());
    void seed_random(quint32 seed) { _random.seed(seed); }
    HubQuestions::Random& random() { return _random; }

    // Hub.
    Q_INVOKABLE void _close();
    Q_INVOKABLE void _show_hub();
    void _clear();
    bool _level_has_games() const;
    QHash<QString, Shortcut> _game_lookup();
    void _launch_catalog_game(const QString& path);
    void _award_xp(int amount);
    bool _record_hub_result(const QString& game_id, int correct, int total, qint64 score);
    void _result_screen(const QString& title, const QString& detail, int xp, std::function<void()> retry, bool new_record);
    // A quick mode's end: its XP, its record, then its result screen.
    void _end_mode(const QString& game_id, int correct, int total, qint64 score, int xp, const QString& title,
                   const QString& detail, std::function<void()> retry);

    // Question source.
    void _load_srs_questions();
    bool _is_weak_card(const QString& id) const;
    HubQuestion _smart_mcq(int diff);
    HubQuestion _new_mcq_lvl(int diff);
    void _adapt_note(bool correct) { _adapt.note(correct); }
    void _note_card_result(const HubQuestion& q, bool correct);
    void _reveal(int picked);

    // Modes.
    Q_INVOKABLE void _speed_start();
    void _speed_next();
    void _speed_answer(int i);
    void _speed_frame(double dt);
    Q_INVOKABLE void _speed_end();
    Q_INVOKABLE void _daily_start();
    void _daily_show();
    void _daily_answer(int i);
    void _daily_advance();
    Q_INVOKABLE void _ladder_start();
    void _ladder_show();
    void _ladder_answer(int i);
    Q_INVOKABLE void _quiz_start();
    void _quiz_show();
    void _quiz_answer(int i);
    void _quiz_5050();
    void _quiz_skip();
    void _quiz_next();
    void _quiz_bank();
    Q_INVOKABLE void _mistake_start();
    void _mistake_show();
    void _mistake_answer(int i);
    void _mistake_advance();
    Q_INVOKABLE void _match_start();
    void _match_show();
    void _match_pick_left(int id);
    void _match_pick_right(int id);

    // What tests and the snapshot tool read.
    int ui_epoch() const { return _ui_epoch; }
    QWidget* root() const { return _root; }
    GameSessionGuard* session() const;
    HubAdaptive& adaptive() { return _adapt; }
    std::vector<HubQuestion>& srs_queue() { return _srs_queue; }
    QSet<QString>& srs_used() { return _srs_used; }
    QList<QAbstractButton*> option_buttons() const;
    int current_correct() const { return _cur_correct; }
    bool question_locked() const { return _question_locked; }
    bool question_resolved() const { return _question_resolved; }
    bool speed_active() const { return _sp_active; }
    double speed_time_left() const { return _sp_time_left; }
    int speed_score() const { return _sp_score; }
    const std::vector<HubQuestion>& daily_items() const { return _dc_items; }
    int ladder_rung() const { return _ld_rung; }
    int ladder_lives() const { return _ld_lives; }
    const HubQuestion& ladder_question() const { return _ld_q; }
    int quiz_index() const { return _qz_idx; }
    int quiz_points() const { return _qz_points; }
    const std::vector<HubQuestion>& quiz_items() const { return _qz_items; }
    int mistake_bad() const { return _mk_bad; }
    const std::vector<HubPair>& match_pairs() const { return _mt_pairs; }
    int match_moves() const { return _mt_moves; }
    QString ladder_title() const;
    QString ladder_goal() const;
    static int match_stars(int moves) { return moves <= 7 ? 3 : (moves <= 10 ? 2 : 1); }

private:
    QLabel* _label(const QString& text, int size, const QColor& colour, bool centred = false);
    QAbstractButton* _button(const QString& text, std::function<void()> action);
    QAbstractButton* _math_button(const QString& source, std::function<void()> action);
    QWidget* _header_row(const QString& title);
    void _guard_press(QAbstractButton* button, std::function<void()> action);
    void _set_math_source(QAbstractButton* button, const QString& source);
    void _tint(QAbstractButton* button, const QColor& colour);
    void _mark(QAbstractButton* button, const QString& mark);
    MathTeXLabel* _prompt(const QString& source, int size);
    void _build_options(QVBoxLayout* column, const HubQuestion& q, std::function<void(int)> action);
    // The shared first steps of an option answer; false when the press is refused.
    bool _take_answer(int i, const HubQuestion& q, bool* correct);
    void _show_no_games();
    void _add_smart_sections(QVBoxLayout* list, const QHash<QString, Shortcut>& lookup);
    void _add_mode_cards(QVBoxLayout* list, const QHash<QString, Shortcut>& lookup);
    void _add_difficulty_row(QVBoxLayout* list);
    void _add_level_games(QVBoxLayout* list);
    QWidget* _game_card(const QString& icon, const QString& title, const QString& description,
                        std::function<void()> action, const QString& game_id);
    QVariantList _launchable_entries() const;
    QVBoxLayout* _column() const;
    QString _year() const;
    bool _can_act() const;
    void _set_frame(bool on);

    QPointer<GameSessionGuard> _session;
    int _ui_epoch = 0;
    bool _opened = false;
    QPointer<QWidget> _root;
    QPointer<QScrollArea> _scroll;
    QVBoxLayout* _content = nullptr;
    HubQuestions::Random _random;
    int _frame = 0;

    HubAdaptive _adapt;
    std::vector<HubQuestion> _srs_queue;
    QSet<QString> _srs_used;
    QList<QPointer<QAbstractButton>> _opt_btns;
    int _cur_correct = -1;
    bool _question_locked = false, _question_resolved = false;

    bool _sp_active = false;
    double _sp_time_left = 0.0;
    int _sp_score = 0, _sp_correct = -1;
    HubQuestion _sp_q;
    QPointer<QLabel> _sp_time_label, _sp_score_label;
    QPointer<MathTeXLabel> _sp_prompt;

    std::vector<HubQuestion> _dc_items;
    int _dc_idx = 0, _dc_score = 0;

    int _ld_rung = 0, _ld_lives = 3;
    HubQuestion _ld_q;

    std::vector<HubQuestion> _qz_items;
    int _qz_idx = 0, _qz_points = 0;
    bool _qz_5050_used = false, _qz_skip_used = false;

    int _mk_round = 0, _mk_solved = 0, _mk_bad = 1;

    std::vector<HubPair> _mt_pairs;
    int _mt_matched = 0, _mt_moves = 0, _mt_sel_id = -1;
    QPointer<QAbstractButton> _mt_sel_btn;
    QPointer<QLabel> _mt_status;
};
