/*
 * Draws every board mode in a page of its own and compares each picture with a stored image. The
 * list of shots is built once and run through for light and then dark, with the image's file name
 * put together from mode, held state and colour mode.
 */
#include "support/AppFixture.h"
#include "support/GoldenImage.h"

#include "../../tools/BoardShot.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using BoardGolden = StageFixture;

// Every mode's figure after its reset, in both colour modes, and two with a point held (the
// bubble), against their images at 380x300.
TEST_F(BoardGolden, EveryModeDrawsAsItsImage) {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    ASSERT_TRUE(palette);
    struct Shot {
        QString mode, held;
    };
    QList<Shot> shots;
    for (const QString& mode : BoardShot::MODES) shots << Shot{mode, {}};
    // Both modes are already in the list at rest; the "_held" suffix keeps their images apart, as
    // in pythagore_held_light.png beside pythagore_light.png.
    shots << Shot{QStringLiteral("pythagore"), QStringLiteral("A")} << Shot{QStringLiteral("complex"), QStringLiteral("M")};
    for (const bool light : {true, false}) {
        // Has to precede the page, which takes its colours on entering.
        palette->set_light(light);
        for (const Shot& shot : shots) {
            const QString name = shot.mode + (shot.held.isEmpty() ? QString() : QStringLiteral("_held"));
            SCOPED_TRACE(name.toStdString() + (light ? " light" : " dark"));
            BoardShot::BoardPage page(shot.mode, shot.held);  // colours are picked as it enters
            page.resize(380, 300);
            page.show();
            QCoreApplication::processEvents();
            // A wrong size stops the test here, before a comparison that would mean nothing.
            ASSERT_EQ(page.canvas->size(), QSize(380, 300));
            ASSERT_TRUE(page.shown());
            const QString file = QStringLiteral("tests/fixtures/geometry/%1_%2.png").arg(name, light ? "light" : "dark");
            EXPECT_LT(GoldenImage::against(page.grab().toImage(), source_path(file)), 0.002) << file.toStdString();
        }
    }
}

}  // namespace
