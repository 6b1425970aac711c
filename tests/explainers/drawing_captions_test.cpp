// The captions of the drawn analysis, algebra, probability and statistics topics name the hues of
// what their drawing shows by the end of each stage.
#include "support/ExplainerDrawing.h"

namespace {

using Canvas = ExplainerPlayer::ExplainerCanvas;

// A hue is shown when some shape is stroked or filled in it, at any opacity.
bool shows_hue(const DrawnFrame& frame, const QColor& hue) {
    for (const PaintedShapes::Shape& s : frame.shapes) {
        if (s.kind == PaintedShapes::Shape::Text) continue;
        for (const QColor& c : {s.pen, s.brush})
            if (c.isValid() && c.rgb() == hue.rgb()) return true;
    }
    return false;
}

class DrawingCaptions : public ExplainerDrawingTest {};

TEST_F(DrawingCaptions, EveryHueACaptionNamesIsDrawnInItsStage) {
    const struct {
        const char* word;
        QColor hue;
    } hues[] = {{"بنفسج", Canvas::C_A}, {"زرق", Canvas::C_B}, {"أخضر", Canvas::C_C}, {"خضراء", Canvas::C_C},
                {"ذهب", Canvas::C_GOLD}, {"أصفر", Canvas::C_GOLD}};
    int named = 0;
    for (const QString& topic : ANALYSIS_ALGEBRA_TOPICS) {
        const QStringList captions = ExplainerPlayer::captions_of(topic);
        const QList<double> thresholds = ExplainerPlayer::thresholds_of(topic);
        ASSERT_EQ(captions.size(), thresholds.size() + 1) << topic.toStdString();
        for (int k = 0; k < captions.size(); ++k) {
            // The stage's last frame: just before the next caption, or the end.
            const double t = k < thresholds.size() ? thresholds[k] - 0.0025 : 1.0;
            ASSERT_EQ(ExplainerPlayer::_caption_for(topic, t), captions[k]);
            const DrawnFrame frame = draw(topic, t);
            for (const auto& h : hues) {
                if (!captions[k].contains(QString::fromUtf8(h.word))) continue;
                ++named;
                EXPECT_TRUE(shows_hue(frame, h.hue)) << topic.toStdString() << " stage " << k << ": " << h.word;
            }
        }
    }
    EXPECT_GT(named, 0);
}

}  // namespace
