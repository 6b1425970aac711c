#pragma once
// A math label drawn black on white at a given width and the height its text needs, for the
// golden images of typeset maths.
#include "math/MathTeXLabel.h"

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <functional>

inline QImage math_label_image(const QString& source, int width, const std::function<void(MathTeXLabel&)>& setup = {}) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette colours = page.palette();
    colours.setColor(QPalette::Window, Qt::white);
    page.setPalette(colours);
    auto* label = new MathTeXLabel(&page);
    label->set_color(Qt::black);
    if (setup) setup(*label);
    label->resize(width, 10);
    label->set_source(source);
    label->resize(width, label->minimumHeight());
    page.resize(width, label->minimumHeight());
    return page.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
