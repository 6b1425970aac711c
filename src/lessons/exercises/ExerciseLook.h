#pragma once
#include "engine/StyleBox.h"

#include <QColor>
#include <QString>
#include <QWidget>

class KitButton;
class MathTeXLabel;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The look the typed exercises and the solution panel share: page colours of the current mode,
// rounded cards, formula labels, the answer field and the buttons. Sizes are given unscaled and
// multiplied by the unit passed in.
namespace ExerciseLook {

struct Colours {
    QColor page, text, muted, success, error, divider;
    static Colours current();
};

// A vertical box that paints a rounded surface behind its children (the kit's pane).
class Card : public QWidget {
    Q_OBJECT
public:
    explicit Card(double unit, QWidget* parent = nullptr, bool highlight = false);
    QVBoxLayout* column() const { return _column; }
    void set_box(const StyleBox& box);
    void set_unit(double unit);
    // A finished step: the border in the success colour.
    void mark_done();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    StyleBox _box;
    QVBoxLayout* _column;
    bool _highlight;
    bool _done = false;
    double _unit = 1.0;
};

// The screen's page colour and the shared theme of the mode.
void paint_page(QWidget* screen);
MathTeXLabel* math(const QString& name, int font_size, double unit, QWidget* parent = nullptr);
QLabel* text(const QString& name, const QString& value, int font_size, double unit, const QColor& colour,
             QWidget* parent = nullptr);
// A single-line field for maths: typed left to right, centred, no predictive text or capitals.
QLineEdit* answer_field(const QString& name, double unit, QWidget* parent = nullptr);
KitButton* button(const QString& name, const QString& label, double unit, bool primary, int font_px = 16,
                  QWidget* parent = nullptr);
// A one-pixel rule in the divider colour.
QWidget* divider(double unit, QWidget* parent = nullptr);

// A frame filling an overlay layer, and its column inside margins of 14 plus the safe-area
// insets at the top and the bottom.
struct Frame {
    QWidget* frame;
    QVBoxLayout* column;
};
Frame overlay_frame(QWidget* layer, const QString& name, double unit, int spacing);

// The hint banner over a screen: its panel (kept out of the layouts) and the banner layer.
// Returns the banner's object name, for the exercise's popup_hint_manager setting.
QString hint_banner(QWidget* screen);

// Layouts made before their screen knows its unit are built at 1 and scaled here once: the
// fonts, least sizes, spacings and cards of everything the builders above made under root.
void rescale(QWidget* root, double unit);

}  // namespace ExerciseLook
