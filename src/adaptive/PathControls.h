#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <functional>

class KitButton;
class PanelContainer;
class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

// The controls of the path, resource-host and catalog screens, each sized by the caller's UI unit
// and added to its parent's layout when it has one.
namespace PathControls {

QLabel* label(QWidget* parent, const QString& text, int size, double unit, const QString& name = {});
KitButton* button(QWidget* parent, const QString& text, std::function<void()> action, double unit, const QString& name = {},
                  bool primary = false);
// A check box whose text wraps on a narrow phone (a check box's own text never does); a press on
// the text toggles it too. The box keeps the text as its accessible name.
QCheckBox* check(QWidget* parent, const QString& text, int size, double unit, const QString& name);
// A right-to-left drop-down in the kit's button look.
QComboBox* selector(QWidget* parent, double unit, const QString& name);
// One item per catalog module, in the catalog's order, that holds one of the entries: its title,
// with the module id as the value.
void add_modules(QComboBox* box, const nlohmann::json& entries);
// A panel in the shared pane style; its lines go into the returned body.
QWidget* card(QWidget* parent, double unit, const QString& name, PanelContainer** panel = nullptr);
// The animated change of screen (through UIFX when there is one), and back.
void go(const QString& path);
void back();

}  // namespace PathControls
