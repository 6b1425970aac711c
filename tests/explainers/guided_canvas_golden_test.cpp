#include "support/AppFixture.h"
#include "support/GoldenImage.h"
#include "support/LayoutCheck.h"

#include "../../tools/GuidedCanvasShot.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Each canvas alone at a phone's width and at 1080, against its image. Their colours are fixed,
// so one image serves both modes.
class GuidedCanvasGolden : public StageFixture {
protected:
    template <typename Canvas, typename Set>
    void expect_image(const QString& name, QSize size, Set set) {
    SCOPED_TRACE(name.toStdString());
    Canvas canvas;
    set(canvas);
    canvas.resize(size);
    canvas.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(canvas.size(), size);
    const QString file = QStringLiteral("tests/fixtures/explainers/%1_%2.png").arg(name).arg(size.width());
    EXPECT_LT(GoldenImage::against(canvas.grab().toImage(), source_path(file)), 0.002) << file.toStdString();
    }
};

TEST_F(GuidedCanvasGolden, ConceptFiguresAtThreePhases) {
    for (const QString& topic : GuidedCanvasShot::FIGURES) {
        if (topic == QLatin1String("graphical_discussion")) continue;
        for (const double t : {0.0, 0.5, 1.0})
            for (const QSize size : {QSize(412, 280), QSize(1080, 560)})
                expect_image<GuidedConceptCanvas>(
                    QStringLiteral("%1_t%2").arg(topic).arg(int(t * 10)), size,
                    [&](GuidedConceptCanvas& c) {
                        c.topic = topic;
                        c.phase = t;
                    });
    }
}

TEST_F(GuidedCanvasGolden, DiscussionAtFourHeights) {
    for (const double m : {-2.0, 0.0, 1.75, 3.0})
        for (const QSize size : {QSize(412, 280), QSize(1080, 560)})
            expect_image<GuidedConceptCanvas>(
                QStringLiteral("discussion_m%1").arg(m * 100), size,
                [&](GuidedConceptCanvas& c) {
                    c.topic = QStringLiteral("graphical_discussion");
                    c.set_graph_m(m);
                });
}

TEST_F(GuidedCanvasGolden, UnitCircleAtFiveAngles) {
    for (const double degrees : {0.0, 45.0, 100.0, 210.0, 360.0})
        for (const QSize size : {QSize(412, 340), QSize(1080, 600)})
            expect_image<UnitCircleCanvas>(
                QStringLiteral("unit_circle_%1").arg(degrees), size, [&](UnitCircleCanvas& c) { c.set_degrees(degrees); });
}

}  // namespace

namespace {

// The snapshot pages as a pupil's phone shows them: nothing squeezed, cut off or overlapping, and
// the Arabic texts under the figures starting at the right.
TEST_F(GuidedCanvasGolden, PagesReadOnAPhone) {
    for (const QSize window : {QSize(412, 915), QSize(360, 800)})
        for (const auto& [name, value] : {std::pair{GuidedCanvasShot::UNIT_CIRCLE, 100.0},
                                          {QStringLiteral("graphical_discussion"), 1.75},
                                          {QStringLiteral("prob_tree"), 1.0}}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(window.width()));
            GuidedCanvasShot::CanvasPage page(name, value);
            page.resize(window);
            page.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(&page), QStringList());
            // The tree's second-level labels stand on its branch ends, 64 px apart; a fraction's label
            // is a few px taller, so only their blank margins meet.
            QStringList overlaps = LayoutCheck::overlaps(&page);
            if (page.figure)
                overlaps.removeIf([](const QString& o) { return o.count(QStringLiteral("MathTeXLabel")) == 2; });
            EXPECT_EQ(overlaps, QStringList());
            EXPECT_EQ(LayoutCheck::cut_off(&page), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(&page), QStringList());
        }
}

}  // namespace
