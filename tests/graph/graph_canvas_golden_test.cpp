#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include "../../tools/PlotShot.h"
#include "engine/Services.h"
#include "look/Palette.h"

#include <gtest/gtest.h>

namespace {

using GoldenPlots = StageFixture;

// The plot's scenes drawn whole (grid, numbers, curves and every overlay) against their images.
TEST_F(GoldenPlots, EverySceneDrawsAsItsImage) {
    auto* palette = new Palette(stage);
    Services::add(QStringLiteral("Palette"), palette);
    for (const bool light : {true, false}) {
        palette->set_light(light);
        for (const QString& scene : PlotShot::SCENES) {
            SCOPED_TRACE(scene.toStdString() + (light ? " light" : " dark"));
            GraphCanvas canvas;  // colours are picked when it is made
            canvas.resize(412, 915);
            canvas.show();
            ASSERT_TRUE(PlotShot::show(&canvas, scene));
            const QImage image = canvas.grab().toImage();
            const QString file = QStringLiteral("tests/fixtures/graph/%1_%2.png").arg(scene, light ? "light" : "dark");
            EXPECT_LT(GoldenImage::against(image, source_path(file)), 0.002) << file.toStdString();
        }
        // A large phone: the same drawing at 1080x2400, once per mode.
        GraphCanvas canvas;
        canvas.resize(1080, 2400);
        canvas.show();
        ASSERT_TRUE(PlotShot::show(&canvas, QStringLiteral("fit-trace")));
        const QString file = QStringLiteral("tests/fixtures/graph/fit-trace_%1_1080.png").arg(light ? "light" : "dark");
        EXPECT_LT(GoldenImage::against(canvas.grab().toImage(), source_path(file)), 0.002) << file.toStdString();
    }
}

}  // namespace
