// The graph calculator as a pupil leaves it: formulas typed and plotted, the keypad open, the
// full-screen graph, a study modal with its bounds and page zoom. Used by the snapshot tool.
#pragma once
#include "engine/Layer.h"
#include "graph/GraphCalculatorGame.h"
#include "graph/integral_lab/IntegralStudio.h"

#include <QComboBox>

#include <QLineEdit>
#include <QString>
#include <QStringList>

namespace GraphShot {

struct Request {
    QString f, g;
    bool has_f = false, has_g = false, keypad = false, fullscreen = false;
    QString modal;   // "solve", "area", "integral", "lab", "theorems" or "study"
    int lab_mode = 0, lab_task = 1;  // the lab's mode and challenge (1 to 8)
    QString bounds;  // "A,B" typed into the modal's two bound fields
    double page_zoom = 1.0;
    QString study_interval;  // "A,B" typed as the study's interval
    QString study_inf;       // "left", "right" or "both": the study's sides open to infinity
    bool any() const { return has_f || has_g || keypad || fullscreen || !modal.isEmpty(); }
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
    if (request.modal == QLatin1String("solve")) calculator->_open_solve();
    else if (request.modal == QLatin1String("area")) calculator->_open_area_between();
    else if (request.modal == QLatin1String("integral")) calculator->_open_integral(calculator->f_input(), QStringLiteral("f"));
    else if (request.modal == QLatin1String("theorems")) calculator->_open_theorems();
    else if (request.modal == QLatin1String("study")) {
        calculator->_open_study(calculator->f_input(), QStringLiteral("f"));
        if (!calculator->_st_layer) return false;
        const int comma = int(request.study_interval.indexOf(QLatin1Char(',')));
        if (comma > 0 && calculator->_st_in_a && calculator->_st_in_b) {
            calculator->_st_in_a->setText(request.study_interval.left(comma));
            calculator->_st_in_b->setText(request.study_interval.mid(comma + 1));
            calculator->_refresh_study2();
        }
        const QString& inf = request.study_inf;
        if (inf == QLatin1String("left") || inf == QLatin1String("both")) calculator->_on_st_neg_inf(true);
        if (inf == QLatin1String("right") || inf == QLatin1String("both")) calculator->_on_st_pos_inf(true);
        if (!inf.isEmpty() && inf != QLatin1String("left") && inf != QLatin1String("right") && inf != QLatin1String("both"))
            return false;
    }
    else if (request.modal == QLatin1String("lab")) {
        calculator->_open_integral_lab();
        Layer* layer = calculator->_integral_lab_layer;
        auto* studio = layer ? layer->findChild<IntegralStudio*>() : nullptr;
        if (!studio) return false;
        if (request.lab_mode == 1) {
            studio->selected_task = std::clamp(request.lab_task - 1, 0, int(IntegralStudio::TASKS.size()) - 1);
            studio->on_mode(1);
        }
        return true;
    } else if (!request.modal.isEmpty()) return false;
    // The first comma parts the bounds: "0,1", "-1,pi/2".
    const int comma = int(request.bounds.indexOf(QLatin1Char(',')));
    if (comma > 0) {
        const bool theorems = calculator->_th_layer;
        QLineEdit* a = theorems ? calculator->_th_a.data() : calculator->_area_layer ? calculator->_area_a.data() : calculator->_int_a.data();
        QLineEdit* b = theorems ? calculator->_th_b.data() : calculator->_area_layer ? calculator->_area_b.data() : calculator->_int_b.data();
        if (!a || !b) return false;
        a->setText(request.bounds.left(comma));
        b->setText(request.bounds.mid(comma + 1));
        if (theorems) calculator->_th_apply_all();
        else if (calculator->_area_layer) calculator->_refresh_area();
        else calculator->_refresh_integral();
    }
    if (request.page_zoom != 1.0) calculator->_page_zoom_step(request.page_zoom);
    return true;
}

}  // namespace GraphShot
