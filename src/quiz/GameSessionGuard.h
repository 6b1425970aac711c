#pragma once
#include "engine/Node.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The helper every game, quiz and tool attaches to its screen: it freezes the screen while the app
// is in the background or has lost focus, refuses every further step once the learner's year or
// stream differs from when the screen opened (so a game never writes under another learner), and
// carries the reduced-motion preference. It keeps running while its host is frozen.
class GameSessionGuard : public QObject {
    Q_OBJECT
public:
    static inline const QString NAME = QStringLiteral("GameSessionGuard");

    // Where the app-wide reduce-motion switch is read; set by the feature that keeps it. Empty
    // means the switch is absent and reduced motion is off.
    static inline std::function<bool()> reduced_motion_source;

    // A new guard as a child of host, named "GameSessionGuard".
    static GameSessionGuard* install(QWidget* host);

    // False while suspended, once the host is gone, has left the stage or is queued for deletion,
    // and once the profile's year or stream differs from the snapshot taken at install.
    bool can_act() const;
    // Calls done(can_act()) once the guard is not suspended, waiting one frame at a time; at once
    // when it is running. Stops waiting (and answers false) when the host goes away meanwhile; a
    // wait whose guard is freed is dropped.
    void wait_active(std::function<void(bool)> done);

    void suspend();
    void resume();
    bool suspended() const { return _suspended; }

    bool reduced_motion = false;  // read once, at install

    QWidget* host() const { return _host; }
    QString year() const { return _year; }
    QString stream() const { return _stream; }

private:
    explicit GameSessionGuard(QWidget* host);
    bool host_present() const;
    void on_focus(bool focused);

    QPointer<QWidget> _host;
    QString _year, _stream;
    bool _suspended = false;
    Node::ProcessMode _saved_mode = Node::ProcessMode::Inherit;
};
