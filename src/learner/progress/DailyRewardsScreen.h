#pragma once
#include "engine/Screen.h"

#include <QVector>

class QLabel;
class QPushButton;
class PlayerProfileManager;

// The seven-day daily reward cycle of the profile as a grid of day tiles, and the claim of
// today's XP. Everything shown comes from the profile; the claim goes through it.
class DailyRewardsScreen : public Screen {
    Q_OBJECT
public:
    // A day tile's state: "done" (claimed), "today" or "future".
    static QString tile_state(int index, int today_index, bool can_claim);

    explicit DailyRewardsScreen(QWidget* parent = nullptr);
    void _on_claim();

protected:
    void ready() override;

private:
    void build();
    void show_tiles();
    void show_claim_state(bool just_claimed, int amount);
    PlayerProfileManager* profile() const;
    QVector<int> cycle() const;

    double _unit = 1.0;
    QWidget* _grid = nullptr;
    QVector<QWidget*> _tiles;
    QLabel* _status = nullptr;
    QPushButton* _claim = nullptr;
};
