// The graph calculator as a pupil leaves it: formulas typed and plotted, the keypad open, the
// full-screen graph. Used by the snapshot tool.
#pragma once
#include "graph/GraphCalculatorGame.h"

#include <QLineEdit>
#include <QString>

namespace GraphShot {

struct Request {
    QString f, g;
    bool has_f = false, has_g = false, keypad = false, fullscreen = false;
    bool any() const { return has_f || has_g || keypad || fullscreen; }
};

// Types the formulas, plots them and opens what was asked; false when the screen is not the calculator.
inline bool play(QWidget* root, const Request& request) {
    auto* calculator = qobject_cast<GraphCalculatorGame*>(root);
    if (!calculator) return !request.any();
    if (request.has_f) calculator->f_input()->setText(request.f);
    if (request.has_g) calculator->g_input()->setText(request.g);
    if (request.has_f || request.has_g) calculator->_plot();
    if (request.keypad && !calculator->keypad_shown()) calculator->_toggle_keypad();
    if (request.fullscreen) calculator->_open_graph_fullscreen();
    return true;
}

}  // namespace GraphShot
