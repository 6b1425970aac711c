/*
 * Draws one still of the world without the game screen: run() launches a model, sets it at the
 * asked distance, hands it to the world once and paints the scene into an image file. False means
 * a bad spec or a failed save.
 */
#pragma once
// The runner's 3D world alone: an adventure and style, a first-stage run at a distance.
#include <QImage>
#include <QPainter>
#include <QString>

#include "runner/MathRunnerModel.h"
#include "runner/RunnerWorld.h"

namespace RunnerWorldShot {

// "ADVENTURE:STYLE", e.g. "2:islands".
inline bool parse(const QString& spec, int* adventure, QString* style) {
    const QStringList parts = spec.split(':');
    bool ok = false;
    *adventure = parts.value(0).toInt(&ok);
    *style = parts.value(1);
    // Accepts "2:islands" but not "2:", "x:islands" or "2:a:b"; the outputs are written even then.
    return parts.size() == 2 && ok && !style->isEmpty();
}

inline bool run(const QString& spec, double distance, const QSize& size, const QString& out) {
    int adventure = 1;
    QString style;
    if (!parse(spec, &adventure, &style)) return false;
    MathRunnerWorld world;
    world.set_adventure(adventure);
    world.set_cosmetic(style);
    MathRunnerModel model;
    model.start_stage(QStringLiteral("4AM"), 7, 1);
    model.enable_gamefeel();
    model.launch();
    // Both distances are set by hand, with no step() after launch, and must be in place before the
    // single update_world call.
    model.distance = distance;
    model.total_distance = distance;
    world.update_world(&model);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    world.scene.render(painter, size);
    painter.end();
    return image.save(out);
}

}  // namespace RunnerWorldShot
