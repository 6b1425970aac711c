// The analysis, algebra, probability and statistics drawings against their images, at the start,
// each caption boundary, each checkpoint and the end, in both modes.
#include "support/ExplainerDrawing.h"
#include "support/GoldenImage.h"

#include "math/TeXEngine.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;

// The positions a pupil lands on with the step button, a checkpoint or the ends.
QList<double> key_times(const QString& topic) {
    QList<double> times{0.0, 1.0};
    times << ExplainerPlayer::thresholds_of(topic);
    for (const ExplainerPlayer::Checkpoint& cp : ExplainerPlayer::CHECKPOINTS().value(topic)) times << cp.t;
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// Drawn with the app-wide font the maths-text service installs at start, as in the app.
class DrawingsGolden : public ExplainerDrawingTest {
protected:
    void SetUp() override {
        ExplainerDrawingTest::SetUp();
        ASSERT_TRUE(TeXEngine::install_font());
    }
};

TEST_F(DrawingsGolden, EachDrawingAtItsKeyTimesInBothModes) {
    for (const bool light : {true, false}) {
        palette->set_light(light);
        for (const QString& topic : ANALYSIS_ALGEBRA_TOPICS) {
            ASSERT_TRUE(Canvas::draws(topic)) << topic.toStdString();
            for (const double t : key_times(topic)) {
                const QString file = QStringLiteral("tests/fixtures/explainers/drawing_%1_t%2_%3.png")
                                         .arg(topic)
                                         .arg(qRound(t * 1000), 4, 10, QLatin1Char('0'))
                                         .arg(light ? QStringLiteral("light") : QStringLiteral("dark"));
                SCOPED_TRACE(file.toStdString());
                Canvas canvas;
                canvas.topic = topic;
                canvas.t = t;
                canvas.resize(360, 280);
                EXPECT_LT(GoldenImage::against(canvas.grab().toImage(), source_path(file)), 0.002);
            }
        }
    }
}

// A canvas without a size yet, a sliver or one narrower than the margins: every drawing records
// only finite shapes, and exp_log's window, with no room, is not drawn mirrored.
TEST_F(DrawingsGolden, CanvasesWithoutRoomDrawOnlyFiniteShapes) {
    const auto finite = [](QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    for (const QString& topic : ANALYSIS_ALGEBRA_TOPICS)
        for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(40, 300), QSize(2000, 30)})
            for (const double t : {0.0, 0.5, 1.0}) {
                SCOPED_TRACE(testing::Message() << topic.toStdString() << " " << size.width() << "x" << size.height() << " " << t);
                const DrawnFrame frame = draw(topic, t, size);
                for (const PaintedShapes::Shape& s : frame.shapes) {
                    for (const QPointF& p : s.points) EXPECT_TRUE(finite(p));
                    EXPECT_TRUE(finite(s.box.topLeft()) && finite(s.box.bottomRight()));
                    EXPECT_TRUE(finite(s.at));
                }
            }
    EXPECT_EQ(draw(QStringLiteral("exp_log"), 1, {40, 300}).shapes.size(), 1);
}

}  // namespace
