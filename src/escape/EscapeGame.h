#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>  // the session in memory is the JSON object the save holds

#include "escape/RouteLabModel.h"  // the route lab's completion map

class EscapeRoomView;
class KitButton;
class MathTeXLabel;
class QCheckBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// `games/escape_classroom/EscapeGame`: the escape room's screen. One view at a time inside a fixed
// shell (title, status line, art area, scrolling body, footer), rebuilt whole at every change. Every
// control acts only under the view token it was built with, in the foreground and while the
// screen stays; every action that touches the session first checks that the learner's year and
// stream are still the ones it was loaded for. Progress is stored after every change.
class EscapeGame : public Screen, public BackConsumer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/escape_classroom/EscapeGame");
    static inline const QString HOME = QStringLiteral("ui/MainMenu");
    static void register_screen();

    explicit EscapeGame(QWidget* parent = nullptr);

    bool consume_system_back() override;
    Q_INVOKABLE void _back();  // a back control: the back key, and leaving when it is not taken

    // The views and actions.
    void _lobby();
    void _room();
    void _restart();
    void _confirm_restart();
    void _enter(int goal, bool challenge);
    void _raise_goal();
    void _select(int topic);
    void _journey_to(int index);
    void _retry_save();
    void _exit();
    bool _valid_context();
    void _persist();
    void _set_reduced(bool on);
    // Two frames on, once the feedback is laid out, scrolls the body just enough to show target,
    // unless the view has been replaced or the target is gone.
    void _reveal(QWidget* target);

    // The view a station press opens: "door", "clue", "inspect", or empty for no station.
    QString _station_view(int topic) const;

    // What the tests and the snapshot tool read.
    const QString& view() const { return _screen; }
    const nlohmann::json& session() const { return _session; }
    int token() const { return _nonce; }
    bool save_ok() const { return _save_ok; }
    bool suspended() const { return _suspended; }
    bool reduced() const { return _reduced_motion; }
    QString title() const;
    QString status() const;
    QWidget* body() const { return _body; }
    QWidget* footer() const { return _footer; }
    QScrollArea* scroll() const { return _scroll; }
    EscapeRoomView* room_view() const;
    double unit() const { return _u; }

    // Where the clue views and the door come in: a station, the door or the notebook asked for
    // by a press or a hand-off, with the topic (-1 for none). The views are built apart.
    static inline std::function<void(EscapeGame*, const QString& view, int topic)> open_view;

protected:
    void ready() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Building blocks.
    int _px(double size) const;
    QLabel* _label(const QString& text, int size = 16, bool muted = false);
    KitButton* _button(const QString& text, bool primary, std::function<void()> action);
    QWidget* _panel(QVBoxLayout** column);
    MathTeXLabel* _maths(const QString& tex, int size = 23);
    QWidget* _progress(int maximum, int value);
    QCheckBox* _reduced_switch();
    EscapeRoomView* _make_room_view(bool interactive);
    bool _can_press(int token, const QWidget* control) const;

    void _build_shell();
    void _clear(const QString& view);
    void _set_title(const QString& title, const QString& status);
    void _add(QWidget* w);         // to the body
    void _add_footer(QWidget* w);  // to the footer
    void _save_notice();
    void _story_panel();
    void _reload();
    void _follow_handoff();
    void _show(const QString& view, int topic);
    bool _route_lab_exists() const;
    bool _door_open() const;
    int _clues() const;

    QString _screen;
    nlohmann::json _session = nlohmann::json::object();
    QString _context;
    int _topic = -1;
    bool _confirmed = false;
    int _nonce = 0;
    bool _save_ok = true;
    bool _suspended = false;
    bool _reduced_motion = false;
    RouteCompletions _journey_routes;
    bool _journey_leaving = false;
    bool _leaving = false;
    bool _hidden = false;  // suspended on the history, to be reloaded when shown again

    double _u = 1.0;
    QLabel* _title = nullptr;
    QLabel* _status = nullptr;
    QWidget* _art = nullptr;
    QVBoxLayout* _art_column = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _body_column = nullptr;
    QWidget* _footer = nullptr;
    QVBoxLayout* _footer_column = nullptr;
    QPointer<EscapeRoomView> _room_view;
};
