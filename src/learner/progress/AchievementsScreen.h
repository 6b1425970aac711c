#pragma once
#include "engine/Screen.h"

#include <QVariantMap>

// The badges with their progress and how many are unlocked, read once from the badge service
// when the screen opens.
class AchievementsScreen : public Screen {
    Q_OBJECT
public:
    explicit AchievementsScreen(QWidget* parent = nullptr);

protected:
    void ready() override;

private:
    void build();
    QWidget* badge_card(const QVariantMap& badge, QWidget* page);
    double _unit = 1.0;
};
