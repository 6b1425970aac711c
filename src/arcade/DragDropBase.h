#pragma once
#include "quiz/ArcadeGameBase.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class Layer;
class QLabel;
class QVBoxLayout;

// A rounded panel of one colour: its fill at a given strength with an optional border; tinted light
// yellow while a dragged chip hovers over it.
class DropPanel : public QWidget {
    Q_OBJECT
public:
    explicit DropPanel(const QColor& colour, double fill_alpha, int border, QWidget* parent = nullptr);
    void set_tinted(bool on);
    bool tinted() const { return _tinted; }
    QColor colour() const { return _colour; }
    void set_colour(const QColor& colour);
    void set_opacity(double opacity);
    double opacity() const { return _opacity; }
    void set_border(int width, const QColor& colour);
    // The colour as the tint draws it: red, green and blue times 1.0, 0.95 and 0.6.
    static QColor tint_of(const QColor& colour);

protected:
    void paintEvent(QPaintEvent*) override;
    QColor _colour;
    double _fill_alpha;
    int _border;
    QColor _border_colour;  // invalid: the panel's colour
    bool _tinted = false;
    double _opacity = 1.0;
};

// A chip: a coloured tile with a white text that carries the game's drop data.
class DragChip : public DropPanel {
    Q_OBJECT
public:
    DragChip(const QString& text, const QVariant& data, const QColor& colour, int font_size, QWidget* parent = nullptr);
    QString text() const;
    QVariant drag_data;
    QLabel* label() const { return _label; }
    void set_opacity(double opacity);

signals:
    // A touch press or a left-button press, at its position on the screen.
    void pressed(DragChip* chip, bool touch, const QPointF& global);

protected:
    bool event(QEvent* e) override;

private:
    QLabel* _label;
};

// The engine of the drag-and-drop games: chips, drop zones, and the pointer machine that turns a
// press, a move past DRAG_START_PX and a release into one drop. The game decides each drop in
// _on_chip_drop; the engine gives the sound and the flash.
class DragDropBase : public ArcadeGameBase {
    Q_OBJECT
public:
    static constexpr double DRAG_START_PX = 12.0;
    static constexpr int CHIP_W = 88;
    static constexpr int CHIP_H = 54;
    static constexpr int DRAG_LAYER = 20;
    static constexpr double DIMMED = 0.35;

    explicit DragDropBase(QWidget* parent = nullptr);
    ~DragDropBase() override;

    DragChip* make_chip(const QString& text, const QVariant& data, const QColor& colour, int font_size = 22);
    DropPanel* make_zone(const QString& title, const QString& zone_id, const QColor& colour, const QSize& min_size);
    void register_zone(QWidget* ctrl, const QString& zone_id);
    QWidget* zone_chips_box(QWidget* zone) const;
    void lock_chip(DragChip* chip, QWidget* container);

    // The machine's state, for tests and tools.
    bool press_pending() const { return _pressed; }
    bool dragging() const { return _dragging; }
    bool watching() const { return _watching; }
    QWidget* ghost() const { return _ghost; }
    QWidget* zone(const QString& zone_id) const;
    bool zone_tinted(const QString& zone_id) const;
    // Presses a chip and moves it to a point of the screen without letting go, as a finger does;
    // for the snapshot tool.
    void hold_chip_over(DragChip* chip, QWidget* target);
    // The end of a drag that let go over the zone: the game's verdict with its sound and flash.
    bool drop_on(DragChip* chip, const QString& zone_id);
    // The tray's chip showing that text, or null.
    DragChip* tray_chip(const QString& text) const;

    QLabel* progress_label() const { return _progress; }
    QLabel* status_label() const { return _status; }
    int combo() const { return _combo; }
    int best_combo() const { return _best_combo; }
    int score() const { return _score; }
    // The chips still in the tray, in their order.
    std::vector<DragChip*> tray_chips() const;

protected:
    virtual bool _on_chip_drop(DragChip* chip, const QVariant& data, const QString& zone_id);

    // The page every drag game shows: the top bar, the progress and the score, the status; the
    // game adds its play area to the column returned, then the tray under its caption.
    QVBoxLayout* build_page(const QString& title, const QString& progress, const QString& status);
    void add_tray(QVBoxLayout* column, const QString& caption);
    void tray_add(DragChip* chip);
    void tray_remove(DragChip* chip);  // the chip is deleted
    void tray_clear();
    void set_status(const QString& text);
    void set_progress(int done, int total);
    // A right drop: the run grows, points of base + per_combo × run; a wrong one ends the run.
    void count_success(int base, int per_combo);
    void count_failure();
    QPointF burst_point(double height_share) const;
    // Runs fn after `seconds` of the game's frames, while the game is shown and not ended; with
    // `finish` it then first awaits the session guard's wait_active.
    void after(double seconds, std::function<void(DragDropBase&)> fn, bool finish = false);
    bool eventFilter(QObject* watched, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;  // leaving the screen drops what the pointer holds

private:
    struct Zone {
        QPointer<QWidget> ctrl;
        QString id;
    };
    void _press(DragChip* chip, bool touch, const QPointF& global);
    void _move(const QPointF& global);
    void _release(const QPointF& global);
    void _start_drag(const QPointF& global);
    void _follow(const QPointF& global);
    void _finish_drag(const QPointF& global);
    void _cancel();
    void _drop_ghost();
    bool _verdict(DragChip* chip, const QVariant& data, const QString& zone_id);
    void _clear_press();
    void _watch(bool on);
    void _set_tint(const QPointF* global);
    static bool _contains(QWidget* ctrl, const QPointF& global);

    std::vector<Zone> _zones;
    QPointer<DragChip> _press_chip;
    bool _pressed = false;
    QPointF _press_pos;
    bool _pointer_touch = false;
    bool _dragging = false;
    QPointer<QWidget> _ghost;
    QVariant _ghost_data;
    QPointer<Layer> _drag_layer;
    bool _watching = false;

    QLabel* _progress = nullptr;
    QLabel* _score_label = nullptr;
    QLabel* _status = nullptr;
    QWidget* _tray = nullptr;
    std::vector<QPointer<DragChip>> _tray_chips;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    void _tray_layout();
};
