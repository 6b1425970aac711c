#pragma once
#include <QPointF>
#include <QWidget>

// A state node of a level screen: shown by enter(), hidden by exit(). It reports XP to show (and
// where on screen it was won) and the end of its game; the screen decides what follows.
class MiniGameState : public QWidget {
    Q_OBJECT
public:
    explicit MiniGameState(QWidget* parent = nullptr);
    virtual void enter();
    virtual void exit();

signals:
    void xp_earned(int amount, const QPointF& spawn_pos);
    void game_completed();
};
