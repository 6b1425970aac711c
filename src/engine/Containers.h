#pragma once
#include <QWidget>

class QGridLayout;

// A container whose children all fill its rectangle less four margins.
class MarginContainer : public QWidget {
    Q_OBJECT
public:
    explicit MarginContainer(QWidget* parent = nullptr);
    void add(QWidget* child);
    void set_margins(int left, int top, int right, int bottom);
    int margin_left() const { return _m[0]; }
    int margin_top() const { return _m[1]; }
    int margin_right() const { return _m[2]; }
    int margin_bottom() const { return _m[3]; }

private:
    QGridLayout* _grid;
    int _m[4] = {0, 0, 0, 0};
};

// A container that paints its "panel" style box (its own override, else the theme's
// "PanelContainer" item) and gives its children the box's inner rectangle.
class PanelContainer : public QWidget {
    Q_OBJECT
public:
    explicit PanelContainer(QWidget* parent = nullptr);
    void add(QWidget* child);
    // Re-reads the margins of the panel style; call after changing it.
    void refresh_style();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    virtual QString theme_type() const { return QStringLiteral("PanelContainer"); }

private:
    QGridLayout* _grid;
};
