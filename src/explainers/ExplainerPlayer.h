#pragma once
#include "engine/Screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <vector>

class GameSessionGuard;
class Layer;
class MathTeXLabel;
class PanelContainer;
class QAbstractButton;
class QBoxLayout;
class QLabel;
class QLineEdit;

// `games/explainers/ExplainerPlayer`: the one entry to the explainers. At start it takes the
// caller's request from its static fields, reads the device's progress file and decides once, by
// the learner's year, who owns its area: the 3AS guided lab, the school-year guided lab, or its own
// classic player. A hosted lab holds this screen untyped and calls it by member name.
class ExplainerPlayer : public Screen, public BackConsumer {
    Q_OBJECT
    Q_PROPERTY(QString _topic MEMBER _topic)
    Q_PROPERTY(QObject* _session READ session_object)
    Q_PROPERTY(QVariantMap TOPIC_LEVELS READ topic_levels_map CONSTANT)
public:
    static inline const QString PATH = QStringLiteral("games/explainers/ExplainerPlayer");
    static inline const QString LAB_3AS_PATH = QStringLiteral("games/explainers/GuidedExplainer3AS");
    static inline const QString LAB_SCHOOL_PATH = QStringLiteral("games/explainers/GuidedExplainerSchool");

    // --- the topic tables -----------------------------------------------------------------------
    struct Topic {
        QString id;
        QString title;
        double duration;
    };
    struct Chapter {
        QString id;
        QString title;
    };
    struct Checkpoint {
        double t;  // play position 0..1 at which play stops for the question
        QString q;
        QStringList opts;
        int correct;
        QString why;
    };
    static const QList<Topic>& TOPICS();
    static constexpr double DEFAULT_DURATION = 10.0;
    static const QList<Chapter>& CHAPTERS();
    static const QHash<QString, QStringList>& TOPIC_LEVELS();
    static const QHash<QString, QString>& TOPIC_CHAPTER();
    // topic id -> {"default" or a year code -> bank name}
    static const QHash<QString, QHash<QString, QString>>& TOPIC_DECKS();
    static const QHash<QString, QStringList>& TOPIC_KEYWORDS();
    // topic id -> cards in the form of a flashcard bank's (question, options, hint, summary)
    static const nlohmann::json& TOPIC_QUIZ_FALLBACK();
    static const QHash<QString, QList<Checkpoint>>& CHECKPOINTS();
    static constexpr std::array<double, 4> SPEEDS{1.0, 1.5, 2.0, 0.5};
    static constexpr int QUIZ_XP_DEFAULT = 20;
    static constexpr int CHECKPOINT_XP = 10;
    static constexpr double AUTOPLAY_DELAY = 2.0;
    static inline const QString SAVE_PATH = QStringLiteral("explainer_progress.json");  // in the data folder
    // A larger file is no progress record of this screen.
    static constexpr qint64 MAX_SAVE_BYTES = 64 * 1024;

    // Set by the opening screen just before it opens this one; taken and cleared at start.
    static inline QString requested_topic;
    static inline QStringList lesson_topics;

    // --- lookups --------------------------------------------------------------------------------
    static double duration_of(const QString& id);
    static QString title_of(const QString& id);
    // The bank under the year's key, else under "default"; empty when there is none.
    static QString bank_for(const QString& id, const QString& year);
    // Whether a flashcard card belongs to the topic by its question and hint.
    static bool card_matches(const nlohmann::json& card, const QString& id);
    static bool year_offered(const QString& id, const QString& year);
    // The restriction's topics when any match, else the year's (all for an empty year or when none
    // is offered); never empty, always in catalogue order.
    static QList<Topic> visible_topics(const QStringList& restriction, const QString& year);
    // {id, title, duration} in catalogue order, and topic id -> year codes, for other screens.
    static QVariantList topic_rows();
    static QVariantMap topic_levels_map();

    explicit ExplainerPlayer(QWidget* parent = nullptr);
    ~ExplainerPlayer() override;

    QList<Topic> _visible_topics() const;
    Q_INVOKABLE void _on_topic(const QString& id);
    Q_INVOKABLE void _on_back();
    Q_INVOKABLE void _save_progress();
    // The compact record a save writes: topic, t, watched, speed_idx, in this order.
    QByteArray _progress_bytes() const;
    bool consume_system_back() override;

    // --- the classic player --------------------------------------------------------------------
    class ExplainerCanvas;
    static constexpr int CHECKPOINT_LAYER = 155;
    static constexpr int QUIZ_LAYER = 160;
    static inline const QString PLAY_TEXT = QStringLiteral("▶ تشغيل");
    static inline const QString PAUSE_TEXT = QStringLiteral("‖ إيقاف");
    static inline const QString REPLAY_TEXT = QStringLiteral("↻ إعادة");
    static inline const QString NO_CARD_TEXT = QStringLiteral("لا يتوفّر سؤال مرتبط بهذا الموضوع بعد.");
    static inline const QString CONTINUE_TEXT = QStringLiteral("▶ أكمل الشرح");
    static inline const QString CLOSE_TEXT = QStringLiteral("إغلاق");

    // The caption of a topic at a play position; empty for a topic without captions.
    static QString _caption_for(const QString& id, double t);
    static QStringList captions_of(const QString& id);
    static QList<double> thresholds_of(const QString& id);
    // The captions' Unicode maths as the math label's source (powers, indices, primes, roots,
    // integrals, decimal exponents).
    static QString _mathify(const QString& text);
    static QString speed_text(int speed_idx);

    void _seek(double p);
    void _restart_internal();
    void _on_play();
    void _on_step();
    void _on_speed();
    void _on_replay_stage();
    void _compute_steps();
    void _relayout();
    void _process(double dt);  // the per-frame update
    int stage_index(double p) const;

    // A checkpoint passed by one frame of play, with its index in its topic's list.
    std::optional<std::pair<Checkpoint, int>> _checkpoint_between(double prev, double now);
    void _show_checkpoint(const Checkpoint& cp, int index);
    void _on_checkpoint_answer(int option);
    void _on_checkpoint_continue();
    void _close_checkpoint();
    void _on_quiz_pressed();
    void _maybe_auto_quiz();
    void _close_quiz();
    void _on_quiz_option(int index);
    void _mark_watched();
    // A copy of the card shown: a bank's matching card, else a built-in one; none without either.
    std::optional<nlohmann::json> _pick_quiz_card();
    void seed_random(quint32 seed) { _rng.seed(seed); }
    static quint32 visit_seed();

    // --- the topic browser, autoplay, full screen and share --------------------------------------
    static constexpr int FULLSCREEN_LAYER = 60;
    static inline const QString SEARCH_PLACEHOLDER = QStringLiteral("🔍 ابحث عن موضوع… (مثال: طالس)");
    static inline const QString AUTOPLAY_OFF_TEXT = QStringLiteral("▶▶ مراجعة متواصلة");
    static inline const QString AUTOPLAY_ON_TEXT = QStringLiteral("⏸ إيقاف التتابع");
    static inline const QString FULLSCREEN_TEXT = QStringLiteral("⛶ ملء الشاشة");
    static inline const QString FULLSCREEN_CLOSE_TEXT = QStringLiteral("✕ إغلاق الملء");
    static inline const QString SHARE_SCREEN = QStringLiteral("ui/ShareScreen");
    // The share card's two hand-off fields belong to another subsystem: Startup fills this with a
    // swap that sets the line and the return path and gives back the values they had.
    static inline std::function<std::pair<QString, QString>(const QString& line, const QString& scene)> swap_share_fields;

    // Lower case, bare alefs, teh marbuta as heh, alef maksura as yeh, no marks or tatweel, trimmed.
    static QString _norm(const QString& text);
    void _refresh_topic_list();
    void _toggle_chapter(const QString& id);
    void _expand_chapter_of(const QString& id);
    void _set_autoplay(bool on);
    void _update_auto_note();
    // The visible topics by chapter in chapter order, then those without a chapter.
    QStringList _ordered_visible_ids() const;
    QString _next_topic_id() const;  // empty after the last
    void _on_fullscreen();
    void _apply_fullscreen();
    void _on_share();

    bool autoplay() const { return _autoplay; }
    std::optional<double> autoplay_left() const { return _autoplay_left; }
    bool fullscreen() const { return _fullscreen_on; }
    QWidget* browser() const { return _browser; }
    QLineEdit* search_field() const;
    QWidget* chapter_list() const { return _chapter_list; }
    const QHash<QString, QPointer<QAbstractButton>>& topic_buttons() const { return _topic_buttons; }
    QAbstractButton* autoplay_button() const;
    QAbstractButton* fullscreen_button() const;
    QAbstractButton* share_button() const;
    QLabel* autoplay_note() const;
    Layer* fullscreen_layer() const;
    QAbstractButton* mirror_play_button() const;
    QWidget* head() const { return _head; }
    QWidget* caption_panel() const { return _caption_panel; }
    QWidget* controls() const { return _controls; }

    bool playing() const { return _playing; }
    const std::vector<double>& steps() const { return _steps; }
    ExplainerCanvas* canvas() const;
    MathTeXLabel* caption_label() const;
    QAbstractButton* play_button() const;
    QAbstractButton* speed_button() const;
    Layer* checkpoint_layer() const;
    Layer* quiz_layer() const;
    QList<QAbstractButton*> quiz_options() const;
    MathTeXLabel* quiz_feedback() const;
    QLabel* checkpoint_feedback() const;
    const QSet<QString>& quiz_shown() const { return _quiz_shown; }
    bool content_vertical() const;

    GameSessionGuard* session() const;
    QObject* session_object() const;  // the guard, for the labs that hold it untyped
    QWidget* hosted_lab() const { return _lab; }
    QString topic() const { return _topic; }
    QStringList restriction() const { return _restriction; }
    const QVariantMap& watched() const { return _watched; }
    int speed_idx() const { return _speed_idx; }
    double position() const { return _t; }
    std::optional<double> resume_position() const { return _resume; }

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    nlohmann::ordered_json _read_progress();
    void _apply_progress(const nlohmann::ordered_json& record);
    void _hand_over(const QString& lab_path);
    void _build_classic();
    void _build_layout();
    void _set_play_text(const QString& text);
    void _sync_stage_state();
    void _show_frame();  // canvas at the position, redrawn, and the caption
    void _natural_end();
    void _build_browser();
    void _build_listing();
    void _build_fullscreen_layer();
    void _fullscreen_layer_gone();
    void _show_quiz(const std::optional<nlohmann::json>& card);
    // A panel in the mode's surface colour at that opacity, with rounded corners and an inner margin.
    static PanelContainer* rounded_panel(int radius, int margin, int alpha);
    Layer* _open_overlay(int number, const std::function<void()>& close, QBoxLayout** column);
    // XP through gamification once per source and day, else the profile; returns what was given.
    qint64 _grant(qint64 amount, const QString& source);

    QPointer<GameSessionGuard> _session;
    QString _topic;
    QStringList _restriction;
    QVariantMap _watched;
    int _speed_idx = 0;
    double _t = 0.0;
    std::optional<double> _resume;
    QPointer<QWidget> _lab;
    bool _unsaved_aside = false;  // a damaged file that could not be set aside yet

    // The classic player's state; none of it exists while a lab is hosted.
    bool _classic = false;
    bool _playing = false;
    std::vector<double> _steps;
    int _last_stage_idx = 0;
    double _save_acc = 0.0;
    std::optional<double> _autoplay_left;  // the countdown between topics while it runs
    bool _autoplay = false;
    QPointer<QWidget> _background, _canvas_widget;
    QPointer<MathTeXLabel> _caption;
    QPointer<QAbstractButton> _play, _play_mirror, _speed;
    QPointer<QBoxLayout> _content;
    QPointer<QWidget> _browser, _chapter_list, _autoplay_note, _head, _caption_panel, _controls;
    QPointer<QLineEdit> _search;
    QPointer<QAbstractButton> _autoplay_button, _fullscreen_button, _share_button;
    QPointer<Layer> _fullscreen_layer;
    bool _fullscreen_on = false;
    QHash<QString, bool> _chapter_collapsed;  // a chapter without an entry is collapsed
    QHash<QString, QPointer<QAbstractButton>> _topic_buttons;  // the browser's listed ones, by topic id
    QHash<QString, QPointer<QAbstractButton>> _all_topic_buttons, _chapter_headers;
    QHash<QString, QPointer<QWidget>> _chapter_rows;

    QSet<QString> _cp_fired, _cp_rewarded, _quiz_shown, _quiz_rewarded;
    QPointer<Layer> _cp_layer, _quiz_layer;
    QList<QPointer<QAbstractButton>> _cp_options, _quiz_buttons;
    QPointer<QLabel> _cp_feedback;
    QPointer<MathTeXLabel> _quiz_feedback;
    QString _cp_key;
    int _cp_correct = 0;
    bool _cp_answered = false;
    QString _cp_why;
    QList<bool> _quiz_right;  // per shown option, in the shuffled order
    qint64 _quiz_amount = 0;
    QString _quiz_hint, _quiz_summary;
    std::mt19937 _rng;
};
