#pragma once
#include "engine/Layer.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <vector>

class QLabel;
class Tween;

// The in-game HUD layer of the level screens: the learner's total XP, a floating "+N XP" for XP
// that arrives, short tinted feedback messages, and the hand-over of mini-game XP to gamification.
class SharedUIManager : public Layer {
    Q_OBJECT
public:
    static constexpr int POOL_SIZE = 10;
    explicit SharedUIManager(QWidget* parent, int layer_number = 1);

    // XP won in the mini game. The first award of this HUD counts the game as played; later ones
    // of the same game pay their XP without counting it again.
    Q_INVOKABLE void update_xp(int amount, const QPointF& spawn_position = {});
    Q_INVOKABLE void show_feedback(const QString& message, const QColor& colour, double duration = 1.5);

    QLabel* score_label() const { return _score; }
    QWidget* feedback_overlay() const { return _overlay; }
    int floating_count() const;  // pooled labels in flight

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void build_top_bar();
    void build_feedback();
    void build_pool();
    void connect_profile();
    Q_SLOT void on_xp_changed(qint64 total, qint64 delta);
    void float_text(const QString& text, const QPoint& from);

    QWidget* _top_bar = nullptr;
    QWidget* _pool_host = nullptr;
    QLabel* _score = nullptr;
    QWidget* _overlay = nullptr;
    QLabel* _message = nullptr;
    std::vector<QLabel*> _pool;
    QPointer<Tween> _feedback_fade;
    bool _game_counted = false;
};
