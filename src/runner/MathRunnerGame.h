#pragma once
#include "engine/Screen.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerChallenge.h"
#include "runner/RunnerCollection.h"
#include "runner/RunnerQuest.h"

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <functional>
#include <vector>

class KitButton;
class MathRunnerFeedback;
class MathRunnerWorld;
class MathTeXLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RunnerView;
class QHideEvent;
class QShowEvent;

// `games/math_runner/MathRunnerGame`, the math runner's one screen. Every view (the notice, the
// lobby, the wardrobe, the play view, the result views) is built in code by the shell, which frees
// the previous one and raises `_nonce`, so a press that reaches a replaced view does nothing.
class MathRunnerGame : public Screen, public BackConsumer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/math_runner/MathRunnerGame");
    static inline const QString FONT = QStringLiteral("fonts/NotoSansArabic-Regular.ttf");
    static inline const QString BANNER = QStringLiteral("games/math_runner/assets/coastal_banner.jpg");
    static constexpr int SURPRISE = 999;
    static constexpr int CUSTOM_MIX = 900;
    static constexpr double SWIPE = 28.0;  // units
    static void register_screen();

    explicit MathRunnerGame(QWidget* parent = nullptr);
    ~MathRunnerGame() override;

    MathRunnerModel model;
    MathRunnerCollection collection;
    MathRunnerChallenge challenge;
    MathRunnerQuest quest;
    QString _year, _stream, _context;
    double _u = 1.0;
    int _nonce = 0;
    bool _closing = false;
    bool _competitive = false;
    bool _wardrobe_open = false;
    int _selected_stage = 1;
    int _run_topic = -1;
    std::vector<int> _run_topics;
    int _run_mission = 0;
    int _run_companion = 0;
    bool _run_normal = false;
    bool _run_reflex = true;
    bool _calm_motion = false;
    bool _show_ghost = true;
    int _xp = 0;
    QVariantMap _result;
    std::vector<int> _missed_topics;
    int _collection_serial = 0;
    bool _collection_applied = false;
    QVariantMap _collection_result;
    int _last_hits = 0, _last_coins = 0, _last_dodges = 0, _last_skill_coins = 0, _last_shields = 0, _last_magnet = 0;

    // --- builders ---------------------------------------------------------------------------
    int px(double units) const;
    QLabel* _label(const QString& text, double size = 16);
    // Acts only while the view it was built for is shown, the screen stays and the app is in front.
    KitButton* _button(const QString& text, std::function<void()> action, bool primary = false);
    MathTeXLabel* _formula(const QString& source, double size = 21);
    QWidget* _panel(QVBoxLayout** column);
    QWidget* _banner();  // the coastal picture at the top of the lobby and the adventure results
    // A bare widget named `name` holding a vertical list, `spacing` units apart.
    QWidget* _list(const QString& name, double spacing, QVBoxLayout** column = nullptr);
    QComboBox* _selector(double height);
    QCheckBox* _switch(const QString& text, bool on, double height = 48);
    bool _can_act() const;
    // The shell of every view: the header, then a scrolling body when asked (its list returned in
    // body); the main column is returned.
    QVBoxLayout* _shell(bool scrolling, QVBoxLayout** body = nullptr, double spacing = 8);

    // --- views and the lobby ----------------------------------------------------------------
    void _unavailable();
    void _lobby();
    void _play_mode_changed(int mode);
    void _question_mode_set(int mode);
    void _topic_changed();
    void _fill_stages(bool reflex);
    void _start_pressed();
    void _begin_stage(int number);
    void _begin_challenge();
    void _leave_home();
    QComboBox* _play_mode = nullptr;
    QComboBox* _question_mode = nullptr;
    QComboBox* _topic = nullptr;
    QComboBox* _stage_list = nullptr;
    QComboBox* _mission = nullptr;
    QComboBox* _companion = nullptr;
    QWidget* _custom_box = nullptr;
    std::vector<QCheckBox*> _custom_switches;
    QLabel* _hint = nullptr;
    KitButton* _start = nullptr;
    QCheckBox* _speed_switch = nullptr;
    QCheckBox* _ghost_switch = nullptr;
    QCheckBox* _calm_switch = nullptr;
    QWidget* _challenge_note = nullptr;
    std::vector<QWidget*> _adventure_items;

    // --- the play view ----------------------------------------------------------------------
    void _build_play();
    void _refresh_question();
    QString _answer_text(const RunnerQuestion& question, int value) const;
    void _build_recovery();
    void _choose_recovery(int choice);
    void _style_lanes();
    void _continue_correct();
    void _next();
    void _update_stats();
    void _show_stats(const QString& text);
    QString _stats_text;  // the standings as plain lines
    void _sync_ghost();
    void _select_lane(int lane);
    void _shift(int direction);
    void _jump();
    void _slide();
    void _launch(bool play_sound);
    // The seed of a question's recovery gate: FNV-1a of its formula, its position, a constant.
    static quint32 recovery_seed(const QString& formula, int index);

    // --- the run loop, pausing and the back key (MathRunnerLoop.cpp) ---------------------------
    bool consume_system_back() override;
    void _update(double delta);
    void _react();
    void _pause();
    void _resume();
    // The app sent to the background or the screen hidden: the run waits behind its overlay.
    void _suspend_run();
    void _set_redraw_mode();
    QWidget* pause_layer = nullptr;
    double _resume_remaining = 0.0;

    // --- results and the wardrobe (MathRunnerResults.cpp) -------------------------------------
    void _finish();
    // Once per run: the profile and gamification, or the challenge's store, then the collection.
    void _record_run();
    void _adventure_results();
    void _challenge_results();
    void _next_goal(QVBoxLayout* body);
    // Both result views end alike: the lobby and the games in the body, the primary button below.
    void _result_exits(QVBoxLayout* column, QVBoxLayout* body, const QString& lobby_text, KitButton* primary);
    void _practice_missed();
    void _collect_once();
    void _wardrobe();
    void _wardrobe_preview(int index);
    void _wardrobe_equip();
    QString _wardrobe_button_text(bool lobby) const;
    QComboBox* _wardrobe_select = nullptr;
    MathRunnerWorld* _wardrobe_world = nullptr;  // owned by the preview's view
    RunnerView* _wardrobe_viewport = nullptr;
    QLabel* _wardrobe_title = nullptr;
    QLabel* _wardrobe_rule = nullptr;
    QLabel* _wardrobe_notice = nullptr;
    KitButton* _wardrobe_use = nullptr;
    // Differs between two openings of the screen: the collection's tokens are "instance:serial".
    const int _instance;

    QLabel* stats = nullptr;
    QWidget* stage = nullptr;
    RunnerView* viewport_3d = nullptr;
    MathRunnerWorld* world = nullptr;  // owned by the view it is drawn in
    QLabel* toast = nullptr;
    QScrollArea* _question_scroll = nullptr;
    QWidget* question_box = nullptr;
    QWidget* _advance = nullptr;
    QWidget* actions = nullptr;
    KitButton* _pause_button = nullptr;
    std::vector<KitButton*> lane_buttons;
    KitButton* _launch_button = nullptr;
    MathRunnerFeedback* _hud = nullptr;
    int _styled_lane = -1;
    bool _styled_light = false;
    RunnerQuestion _recovery;
    std::vector<KitButton*> _recovery_buttons;
    QLabel* _recovery_note = nullptr;
    QPointF _gesture;
    bool _dragging = false;
    int _drag_index = -2;
    int _last_meter = -1;

    // Pointer input on the stage, in the stage's pixels: a finger's index, or -1 for the mouse.
    void _pointer_press(int index, const QPointF& at);
    void _pointer_move(int index, const QPointF& at);
    void _pointer_release(int index, const QPointF& at);
    void _pointer_cancel(int index);

protected:
    void ready() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool _takes_input() const;
    void _end_swipe(const QPointF& at);
    void _clear(QWidget* box);
    static void _clear_scroll(QScrollArea* scroll);
    QWidget* _frame = nullptr;
};
