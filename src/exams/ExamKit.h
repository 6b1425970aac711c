#pragma once
#include <QColor>
#include <QString>
#include <functional>

class KitButton;
class Layer;
class MathTeXLabel;
class QLabel;
class QVBoxLayout;
class QWidget;
namespace PageKit {
struct ScrollBody;
}

// Builders the exam screens share: the mode's colours, wrapping right-to-left labels, buttons that
// act only while they are enabled, typeset statements, cards, the page frame inside the safe area
// and the smart-teacher overlay.
namespace ExamKit {

bool light();
QColor background();
QColor text();
QColor muted();
QColor success();
QColor error();

// A fraction as a whole percentage, halves away from zero; 0 for a value that is no number.
int percent(double fraction);

// The safe-area insets, top and bottom, in pixels.
double top_inset();
double bottom_inset();

QLabel* label(const QString& text, int px, const QColor& colour, QWidget* parent, bool bold = false);
// halign as the label takes it: "auto" follows the text, "right" holds a formula-only line to the right.
MathTeXLabel* math(const QString& source, int px, QWidget* parent, const QString& halign = QStringLiteral("auto"));
KitButton* button(const QString& text, double unit, QWidget* parent, bool primary = false);
void set_colour(QWidget* widget, const QColor& colour);

struct Card {
    QWidget* panel;
    QVBoxLayout* column;
};
// margin: the inner margin on every side, in units.
Card card(QWidget* parent, double unit, bool highlight = false, double margin = 18.0);

// Fills a widget with the mode's background and the theme in force.
void paint_page(QWidget* page);

// A page's vertical scroll view inside the safe area, named name, its column `margin` pixels in
// from every side.
PageKit::ScrollBody scroll_page(QWidget* page, int spacing, int margin, const QString& name);

// A layer shows only where it has children: this child fills it with the page, and the layer's
// content goes into it.
QWidget* layer_page(Layer* layer);

// Moves a finished layout's widgets out of the tree at once and frees them at the end of the frame.
void clear(QVBoxLayout* column);

// Opens a screen with the animated change (the plain one without the effects service).
void open_screen(const QString& path);
// XP through gamification as a practice event, else straight to the profile; nothing for 0 or less.
void award_xp(qint64 xp, const QString& event_type, const QString& skill);
// Background music by name, when the sound service has it.
void play_music(const QString& name);

// Shows an overlay layer over its parent, registered with the back key, which runs close.
void show_overlay(Layer* layer, std::function<void()> close);

// A full-screen layer over host, named "SmartTeacherOverlay", with "إغلاق ✕" and the smart-teacher
// panel set up with the statement and reference. Nothing when one is open or the panel is not
// registered; the overlay otherwise.
Layer* open_smart_teacher(QWidget* host, int layer, const QString& statement, const QString& reference, double unit);

}  // namespace ExamKit
