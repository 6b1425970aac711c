#include "support/AppFixture.h"

#include "look/NavIcon.h"

#include <QImage>

namespace {

using NavIconTest = AppFixture;

// The icon drawn into a transparent image of its own size.
QImage render(NavIcon& icon) {
    QImage image(icon.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QRect painted_box(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(NavIconTest, DrawsOnItsGridCentredInTheControl) {
    NavIcon icon;
    icon.resize(28, 40);  // unit 1, six spare pixels above and below
    icon.set_icon("book", Qt::black);
    const QRect box = painted_box(render(icon));
    // The book spans x 2..26 and y 3..26 on the grid, plus half the 2-unit stroke.
    EXPECT_NEAR(box.left(), 1, 1);
    EXPECT_NEAR(box.right(), 26, 1);
    EXPECT_NEAR(box.top(), 6 + 2, 1);
    EXPECT_NEAR(box.bottom(), 6 + 26, 1);

    icon.resize(56, 56);  // unit 2
    const QRect twice = painted_box(render(icon));
    EXPECT_NEAR(twice.left(), 2, 2);
    EXPECT_NEAR(twice.bottom(), 54, 2);
}

TEST_F(NavIconTest, KindsDrawTheirOwnShapes) {
    NavIcon icon;
    icon.resize(28, 28);
    struct Case {
        const char* kind;
        QPoint painted;  // a pixel the shape covers (unit 1: pixel centres sit half a unit in)
        QPoint empty;    // one it leaves clear
    };
    const Case cases[] = {
        {"book", {14, 15}, {7, 17}},
        {"pencil", {11, 11}, {20, 20}},
        {"play", {11, 14}, {7, 14}},
        {"person", {14, 4}, {14, 22}},
        {"calendar", {14, 2}, {11, 14}},  // an unknown kind: the circle alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        icon.set_icon(c.kind, Qt::black);
        const QImage image = render(icon);
        EXPECT_GT(qAlpha(image.pixel(c.painted)), 64);
        EXPECT_EQ(qAlpha(image.pixel(c.empty)), 0);
    }
    EXPECT_EQ(icon.kind(), "calendar");
}

TEST_F(NavIconTest, ColourCanBeAnimatedAndAnEmptyControlDrawsNothing) {
    NavIcon icon;
    icon.resize(28, 28);
    EXPECT_EQ(icon.property("color").value<QColor>(), QColor(Qt::white));
    ASSERT_TRUE(icon.setProperty("color", QColor(255, 0, 0)));
    const QImage red = render(icon);
    EXPECT_EQ(qRed(red.pixel(14, 25)), qAlpha(red.pixel(14, 25)));  // the book's spine, premultiplied red
    EXPECT_EQ(qGreen(red.pixel(14, 25)), 0);

    icon.resize(0, 28);
    QImage none(1, 28, QImage::Format_ARGB32_Premultiplied);
    none.fill(Qt::transparent);
    QPainter painter(&none);
    icon.render(&painter);
    painter.end();
    EXPECT_TRUE(painted_box(none).isEmpty());
}

}  // namespace
