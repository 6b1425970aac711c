#pragma once
#include "engine/Screen.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>  // the session in memory is the JSON object the save holds

#include "escape/EscapeModel.h"    // the puzzle cache
#include "escape/RouteLabModel.h"  // the route lab's completion map

class EscapeDial;
class EscapeRoomView;
class KitButton;
class MathTeXLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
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

    // The clue views and the door.
    void _inspect(int topic);
    void _brief(int topic);
    void _puzzle(int topic);
    void _answer(int position, int token);
    void _hint(int token);
    void _next(int token);
    void _clue(int topic);
    void _review(int topic);
    void _notebook();
    void _extension(int topic);
    void _extension_answer(int position, int token);
    void _door();
    void _unlock();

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
    int topic() const { return _topic; }
    int hint_count() const { return _hint_count; }
    QList<KitButton*> options() const;
    KitButton* hint_button() const;
    QLabel* hint_label() const;
    QWidget* feedback() const;
    QLabel* feedback_text() const;
    KitButton* next_button() const;
    QLabel* note() const;
    EscapeDial* dial(int index) const;
    QLineEdit* code_field() const;
    QLabel* door_message() const;
    bool burst_shown() const { return _burst_shown; }

    // When set, takes every view a station press, the notebook or a hand-off asks for (with the
    // topic, -1 for none) instead of the screen's own: what the tests of the room observe.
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
    MathTeXLabel* _tex(const QString& tex, int size);  // TeX without delimiters
    KitButton* _option(const QString& tex, int size, std::function<void()> action);
    const CluePuzzle& _puzzle_of(int topic);
    bool _step_pressable(int token) const;
    void _on_typed(const QString& text);
    void _on_turned();
    void _forget_extensions_of_old_seed();
    qint64 _seed() const;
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

    // The clue views' state, and the controls of the current view only.
    std::map<std::pair<qint64, int>, CluePuzzle> _puzzle_cache;
    QSet<QString> _bursts;  // "seed/topic" of the clues whose burst has played
    qint64 _burst_seed = -1;
    qint64 _extension_seed = -1;
    QSet<int> _extensions_done;  // topics whose extension was answered for _extension_seed
    bool _extension_solved = false;
    bool _burst_shown = false;
    int _hint_count = 0;
    QList<QPointer<KitButton>> _options;
    QPointer<KitButton> _hint_button;
    QPointer<QLabel> _hint_label;
    QPointer<QWidget> _feedback;
    QPointer<QLabel> _feedback_title;
    QPointer<QLabel> _feedback_text;
    QPointer<MathTeXLabel> _feedback_maths;
    QPointer<KitButton> _next_button;
    QPointer<QLabel> _note;
    std::array<QPointer<EscapeDial>, 4> _dials;
    QPointer<QLineEdit> _code;
    QPointer<QLabel> _door_message;
    bool _typing = false;  // the field sets the dials, which must not write the field back
};
