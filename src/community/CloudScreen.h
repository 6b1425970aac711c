#pragma once
#include "engine/Screen.h"

#include <QPointer>

class QLabel;

// The learner's door to the online features: says the app works offline, whether sync is
// available, and then offers a sync now and the leaderboards and classes. The status line shows
// every profile sync's outcome while the screen exists, also one started elsewhere.
class CloudScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/CloudScreen");
    static inline const QString LEADERBOARD = QStringLiteral("ui/LeaderboardScreen");
    static inline const QString CLASSES = QStringLiteral("ui/ClassScreen");

    explicit CloudScreen(QWidget* parent = nullptr);

    void _on_profile_synced(bool success, const QString& message);
    void _go_back();

protected:
    void ready() override;

private:
    QPointer<QLabel> _status;
};
