#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class GameSessionGuard;
class KitButton;
class QLabel;
class QAbstractButton;
class QWidget;

// The base screen of the arcade mini-games. Its start-up attaches the session guard, paints the
// background and runs the game's two hooks; it lends the games one kit of effects and widgets and
// one result road, finish_with_score, which a game calls once at its end: XP, stars, the per-game
// record, the weekly score, the badge counters and the end panel with replay and home.
class ArcadeGameBase : public Screen {
    Q_OBJECT
public:
    explicit ArcadeGameBase(QWidget* parent = nullptr);
    ~ArcadeGameBase() override;

    // Identity, set in _configure.
    QString game_id;  // its id in the game catalog
    QString chapter_id;
    QString academic_year = QStringLiteral("4AM");
    QStringList stream_tags{QStringLiteral("bem"), QStringLiteral("mathematics")};
    int base_xp = 120;  // XP for a perfect score

    // The palette, chosen for the mode when the screen is created.
    QColor COL_BG, COL_CARD, COL_TEXT, COL_MUTE;
    static inline const QColor COL_GREEN = QColor::fromRgbF(0.13f, 0.66f, 0.44f);
    static inline const QColor COL_RED = QColor::fromRgbF(0.85f, 0.28f, 0.3f);
    static inline const QColor COL_GOLD = QColor::fromRgbF(0.98f, 0.75f, 0.18f);
    static inline const QColor COL_BLUE = QColor::fromRgbF(0.23f, 0.51f, 0.965f);
    static inline const QColor COL_AMBER = QColor::fromRgbF(0.88f, 0.66f, 0.1f);

    static constexpr int MIN_FIELD = 160;
    static constexpr int END_CONFETTI = 22;
    static constexpr double DIM_OPACITY = 0.55;
    static constexpr int END_LAYER = 100;
    static constexpr int TOAST_LAYER = 110;
    static constexpr double FLOAT_RISE = 70;
    static constexpr double FLOAT_TIME = 0.7;

    // The result road; every game passes its longest run of correct answers as bonus.
    void finish_with_score(int correct, int total, int bonus = 0);

    // What a finish counts: total at least 1, correct held to 0..total, XP of the correct share
    // (halves away from zero) plus a bonus that is not negative.
    struct Score {
        int correct, total, earned, stars;
    };
    static Score score_of(int base_xp, int correct, int total, int bonus);

    // Shared operations for the games.
    bool session_active() const;
    void play_sfx(const QString& sound_name);
    void note_answer(bool correct, const QVariantMap& info = {});
    static QWidget* force_ltr(QWidget* ctrl);
    QSize _play_field_size(QWidget* field) const;
    int clamp_spawn_x(QWidget* widget, QWidget* field, double ratio) const;
    QLabel* _big_label(const QString& text, int font_size, const QColor& color, bool center = false);
    KitButton* _menu_button(const QString& text, std::function<void()> callback);
    QWidget* make_top_bar(const QString& title);
    void confetti(const QPointF& pos, int amount = 14);
    void float_text(const QPointF& pos, const QString& text, const QColor& color, int font_size = 30);
    void flash_screen(const QColor& color);
    virtual void _replay();
    virtual void _go_home();

    // Per-frame updates of the game: _process runs each frame while on, until the game ends.
    void set_process(bool on);
    bool is_processing() const { return _frame_id != 0; }

    // Answers the game's current question through its own handler, rightly or with its first wrong
    // option, when it can be answered now; for the snapshot tool. False in the base.
    virtual bool answer_current(bool) { return false; }

    bool ended() const { return _ended; }
    GameSessionGuard* session() const;
    QWidget* end_panel() const { return _end_layer; }
    virtual void seed_random(quint32 seed);

signals:
    void exercise_completed(const QString& game_id, int xp_awarded);

protected:
    void ready() override;  // the template; an override runs this itself
    virtual void _configure() {}
    virtual void _start_game() {}
    virtual void _process(double) {}
    virtual void _show_end_panel(int c, int t, int earned, int stars, bool new_record);
    virtual void _show_achievement_toast(const QVariantMap& badge);

    // The game's own generator (quiz/ArcadeGameRandom.h): seeded from the device when the screen is
    // made and by seed_random in tests and tools, so a game never draws from the app's.
    struct Random;
    Random& random() const { return *_random; }

private slots:
    void _on_achievement_unlocked(const QVariantMap& badge);

private:
    void _connect_badge_toast();
    QColor _readable(const QColor& color) const;

    bool _ended = false;
    QPointer<GameSessionGuard> _session;
    QPointer<QObject> _toast_source;
    QPointer<QWidget> _end_layer;
    int _frame_id = 0;
    bool _light = true;
    std::unique_ptr<Random> _random;
};
