#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Node.h"

class Stage;
class QWidget;
class ConfirmationDialog;

// The animated form of a screen change, offered by the transition service: it runs the action in
// the middle of its fade and calls done once the transition has ended.
class NavigationTransition {
public:
    virtual ~NavigationTransition() = default;
    virtual void transition_navigation(std::function<void()> action, bool is_return, std::function<void()> done) = 0;
};

enum class NavStatus { Success, Busy, NotFound, CannotCreate, NotConfigured };

// Every change of screen goes through here: a history of suspended screens, the debounced back key
// (overlays first, then the screen itself, then return or the exit question), busy guards.
class BackButtonManager : public QObject {
    Q_OBJECT
public:
    static inline const QString HOME = QStringLiteral("ui/MainMenu");
    static inline const QStringList ENTRY{QStringLiteral("ui/Boot"), QStringLiteral("ui/Intro"),
                                          QStringLiteral("ui/LoginScreen")};
    static constexpr qint64 DEBOUNCE_MS = 180;
    static inline const QString OVERLAY_GROUP = QStringLiteral("navigation_overlay");
    static inline const QString CLOSE_META = QStringLiteral("navigation_close");

    explicit BackButtonManager(Stage* stage);
    ~BackButtonManager() override;

    NavStatus change_scene(const QString& path, bool animated = false);
    // Like change_scene, but a Busy refusal is asked again each frame while `owner` lives.
    void change_scene_when_free(QObject* owner, const QString& path, bool animated = false);
    NavStatus reload_scene();
    Q_INVOKABLE void go_back();
    Q_INVOKABLE void _nav_back() { go_back(); }
    void register_overlay(QObject* node, std::function<void()> close = {});
    Q_INVOKABLE bool is_navigating() const { return _busy; }

    // For tests and tools.
    int history_size() const { return int(_history.size()); }
    QWidget* history_scene(int index) const;
    ConfirmationDialog* exit_dialog() const;
    bool back_pending() const { return _back_pending; }

signals:
    void navigation_finished();

private:
    struct HistoryRecord {
        QPointer<QWidget> scene;
        std::vector<std::pair<QPointer<QObject>, Node::ProcessMode>> modes;
        std::vector<std::pair<QPointer<QWidget>, bool>> visuals;  // widget, was hidden
        QPointer<QWidget> focus;
    };

    void run_transition(std::function<void()> action, bool animated, bool is_return);
    void finish_transition(int transition);
    NavStatus start_change(const QString& requested, bool animated);
    void push_action(const QString& path);
    void replace_action(const QString& path);
    void return_action();
    void install(QWidget* screen);
    HistoryRecord suspend(QWidget* screen);
    void restore(HistoryRecord& record);
    void retire(QWidget* screen);
    void clear_history();
    void drop_freed_records();
    void handle_back();
    bool close_topmost_overlay();
    void show_exit_question();
    void on_exit_confirmed();
    QWidget* current() const;

    Stage* _stage;
    std::vector<HistoryRecord> _history;
    bool _busy = false;
    bool _back_pending = false;
    bool _installing = false;  // a change without animation is putting its screen in place
    bool _settling = false;    // it is in place, and ends with this frame
    int _transition = 0;
    qint64 _last_back_ms = -1000;
    QPointer<ConfirmationDialog> _exit_dialog;
};
