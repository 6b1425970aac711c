#pragma once
#include <QObject>

class QString;
class QWidget;

// A plain node of the login screen's layout: once the screen has built its own controls it themes
// the screen, rescales it by the UI unit, styles the form with the kit and keeps the form centred,
// at most 560 units wide, inside the safe area.
class PremiumLoginLayout : public QObject {
    Q_OBJECT
public:
    static constexpr double MAX_FORM_WIDTH = 560.0;

    explicit PremiumLoginLayout(QWidget* screen);
    // The sheet of the screen's scroll area: its see-through backgrounds and the form's pickers at
    // this unit and the mode in force. One sheet for both pickers, parsed once when the scroll area
    // is made, before anything is polished: a sheet set later repolishes what it covers.
    static QString scroll_sheet(double unit);
    // The screen is ready: the styling runs at the end of this frame.
    void ready();
    bool applied() const { return _applied; }
    double unit() const { return _unit; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void apply();
    void style_form_children();
    void style_picker(QWidget* picker);
    void place_scroll();

    QWidget* _screen;
    double _unit = 1.0;
    bool _applied = false;
};
