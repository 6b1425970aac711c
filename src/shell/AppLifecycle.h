#pragma once
#include <QObject>

class Stage;

// Turns the platform's pause, resume and close notices into app_paused and app_resumed, saving the
// learner's profile on the way; sets the window up once.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    explicit AppLifecycle(Stage* stage);

    Q_INVOKABLE bool is_backgrounded() const { return _is_backgrounded; }
    Q_INVOKABLE void _save_all();

    void on_background();     // paused, or the window lost focus
    void on_foreground();     // resumed, or the window got focus back
    void on_close_request();  // saves, then quits

signals:
    void app_paused();
    void app_resumed();

private:
    bool _is_backgrounded = false;
};
