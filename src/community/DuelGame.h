#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <deque>
#include <random>
#include <vector>
#include <nlohmann/json_fwd.hpp>

class FrameTimer;
class GameSessionGuard;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The one-to-one quiz duel on the learner's multiple-choice flashcards: two players taking turns on
// this device (three scoring modes), or an online duel against a learner on another device by a
// 6-character code, both devices answering the same seeded questions and reading each other's
// progress from the duel row every 3 seconds.
class DuelGame : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/duel/DuelGame");
    static inline const QString SHARE_SCREEN = QStringLiteral("ui/ShareScreen");

    static constexpr int QUESTION_COUNT = 14;
    static constexpr int TURNS_PER_PLAYER = 7;
    static constexpr int ANSWER_SECONDS = 40;
    static constexpr double TIMEOUT_PAUSE = 1.4;
    static constexpr double POLL_SECONDS = 3.0;
    static constexpr int SOLO_XP = 20;
    static constexpr qint64 PUSH_GIVE_UP_MS = 25000;

    static inline const QColor PLAYER1 = QColor::fromRgbF(0.486f, 0.36f, 1.0f);
    static inline const QColor PLAYER2 = QColor::fromRgbF(0.086f, 0.662f, 0.443f);
    static inline const QColor RIGHT = QColor::fromRgbF(0.13f, 0.66f, 0.44f);
    static inline const QColor WRONG = QColor::fromRgbF(0.86f, 0.27f, 0.27f);

    struct Topic {
        QString key;
        QString title;
        std::vector<nlohmann::json> cards;
    };

    explicit DuelGame(QWidget* parent = nullptr);
    ~DuelGame() override;

    // Topic key and title of a card; the card is an object.
    static QString topic_key_of(const nlohmann::json& card);
    static QString title_of(const nlohmann::json& card);
    // Entries of at least 2 cards, walked in pool order, sorted by title by code point.
    static std::vector<Topic> build_topics(const std::vector<nlohmann::json>& pool);
    // The online duel's question list: the same on every device for the same pool, seed and topic.
    static std::vector<nlohmann::json> seeded_questions(const std::vector<nlohmann::json>& pool, qint64 seed,
                                                        const QString& topic_key);

    // The generator behind the pool's and options' orders; tests seed it.
    void seed_random(quint32 seed) { _rng.seed(seed); }

    // Screen state.
    QStringList _names;
    QString _topic_key;
    QString _duel_mode = QStringLiteral("safe");
    std::vector<nlohmann::json> _pool;
    std::vector<Topic> _topics;
    std::vector<nlohmann::json> _qs;
    int _idx = 0;
    int _scores[2] = {0, 0};
    bool _answered = false;
    bool _advancing = false;
    int _time_left = 0;
    int _screen_epoch = 0;
    QPointer<GameSessionGuard> _session;

    // Online duel.
    QVariantMap _online;
    QString _phase;
    int _oscore = 0;
    int _opp_score = 0;
    int _opp_idx = 0;
    bool _opp_done = false;
    QString _opp_name_str = QStringLiteral("الخصم");
    bool _live_poll_on = false;
    int _poll_loops = 0;   // loops started, for the one-loop rule's checks
    int _polls_sent = 0;   // fetches sent by the loop
    int _rows_heard = 0;   // rows of the open duel taken in
    bool _push_in_flight = false;

    // Controls of the view on show (any may be gone).
    QPointer<QLabel> _status_lbl;
    QPointer<QLineEdit> _code_edit;
    QPointer<QLabel> _score_lbl;
    QPointer<QLabel> _turn_lbl;
    QPointer<QLabel> _timer_lbl;
    QPointer<QWidget> _question_panel;
    QPointer<QWidget> _options_box;
    QPointer<QLabel> _feedback_lbl;
    QPointer<QAbstractButton> _next_btn;
    QPointer<QLabel> _waiting_lbl;
    QList<QPointer<QAbstractButton>> _option_buttons;

    // Views and steps.
    void _clear_stack();
    void _show_start();
    void _on_start();
    void _build_game();
    void _show_turn();
    void _on_answer(QAbstractButton* button);
    void _reveal_correct();
    void _start_qtimer();
    void _stop_qtimer();
    void _on_tick();
    void _on_timeout();
    void _advance_after_timeout();
    void _on_next();
    void _show_result();
    void _on_back();
    QAbstractButton* _make_share_btn(const QString& sentence);
    void _share_duel(const QString& sentence);
    std::vector<nlohmann::json> _pool_for_topic() const;
    void _shuffle_pool();

    // Online (DuelOnline.cpp).
    void _add_online_controls(QVBoxLayout* column);
    void _on_create_duel();
    void _on_join_duel();
    void _on_duel_updated(bool success, const QString& message, const QVariantMap& data);
    void _show_lobby();
    QAbstractButton* _make_copy_btn();
    void _copy_code(QAbstractButton* button);
    void _start_online_game(const QString& opponent_name);
    std::vector<nlohmann::json> _seeded_questions(qint64 seed, const QString& topic_key) const;
    void _show_online_turn();
    void _on_answer_online(QAbstractButton* button);
    void _finish_online();
    void _show_waiting();
    void _refresh_score_lbl();
    void _refresh_waiting_lbl();
    void _start_live_poll();
    void _stop_live_poll();
    void _on_duel_state(bool success, const QVariantMap& row);
    void _show_online_result(const QVariantMap& row);
    QString _online_code() const;
    QString _opp_part() const;

protected:
    void ready() override;

private:
    QWidget* _add_label(const QString& text, int px, bool bold, const QColor& colour, const QString& name);
    QAbstractButton* _add_button(const QString& text, const QString& name, bool primary);
    QWidget* _top_row(const QString& back_text, QWidget* beside);
    void _polish_later();
    void _show_options(bool online);
    // The common part of an answer: guard, record, disabling and marks; whether it was right.
    bool _take_answer(QAbstractButton* button, bool& accepted);
    void _set_feedback(const QString& text, const QColor& colour);
    void _set_timer_text();
    void _award_xp(int xp);
    void _live_wait(int loop);
    // Own progress goes out one push at a time, newest last: each push reads the row and then
    // patches it, so two under way at once could land in the wrong order and put back an older score.
    void _push_live(int score, int idx, bool finished);
    void _flush_push();

    std::mt19937 _rng;
    QVBoxLayout* _stack = nullptr;
    FrameTimer* _tick = nullptr;
    // The poll's waits live outside the screen's tree: the navigation freezes that tree while the
    // share screen is on top, and the duel must go on behind it.
    std::unique_ptr<QObject> _poll_owner;
    int _poll_loop = 0;       // the loop allowed to go on
    bool _request_pending = false;  // a create or join of this screen awaits its reply
    int _request_epoch = -1;
    bool _result_shown = false;  // of the open online duel
    bool _solo_awarded = false;  // of the running match
    struct Push {
        QString code;
        int score = 0, idx = 0;
        bool finished = false;
    };
    // Waiting for the push under way, at most one per duel (the newest); kept when the view is
    // left, so the opponent still learns that this side finished.
    std::deque<Push> _push_queue;
    qint64 _push_sent_ms = 0;
};
