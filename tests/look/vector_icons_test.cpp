/*
 * Checks what PremiumUI, SvgPicture and RTLOptionButton draw against pictures that Qt makes from
 * the same SVG files. The references come from three places: a QIcon loaded from the file, a
 * QSvgRenderer painting into an image, and a style sheet's image rule on a real widget. Picture
 * comparisons turn both sides into a QImage and ask for exact equality, so a one-pixel shift or a
 * change of shade fails. No reference image is stored; it is drawn afresh in the same run.
 */
#include "support/AppFixture.h"

#include "engine/Paths.h"
#include "look/RTLOptionButton.h"
#include "look/SvgPicture.h"
#include "look/kit/PremiumUI.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

QString chevron_file() { return Paths::packaged(QStringLiteral("ui/premium/chevron_down.svg")); }

// QImage equality also compares the pixel format, so both sides are brought to one format first.
QImage argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

using VectorIconsTest = AppFixture;

// The pickers' arrow must stay the picture Qt's SVG icon engine drew from the file, at every size a
// unit or a device pixel ratio can ask (16 px at ratio 2.6 asks 42).
TEST_F(VectorIconsTest, ChevronIsTheSvgFilesPictureAtEverySize) {
    const QIcon svg(chevron_file());
    const QIcon drawn = PremiumUI::chevron_down();
    for (int side : {8, 13, 14, 16, 17, 19, 21, 24, 32, 42, 48, 64}) {
        // Ratio 1.0 makes the side count real pixels: 16 px at ratio 2.6 is 41.6, which the 42 in
        // the list covers.
        const QImage expected = argb(svg.pixmap(QSize(side, side), 1.0));
        // Two null images would compare equal, so a missing reference has to stop the test here.
        ASSERT_FALSE(expected.isNull()) << "Qt's SVG icon plugin is missing";
        EXPECT_EQ(argb(drawn.pixmap(QSize(side, side), 1.0)), expected) << side;
    }
    // A wide request gets a square picture, as from the square file.
    EXPECT_EQ(drawn.actualSize(QSize(40, 20)), QSize(20, 20));
    EXPECT_TRUE(drawn.pixmap(QSize(0, 0), 1.0).isNull());
}

TEST_F(VectorIconsTest, SvgPictureIsWhatTheRendererDrawsIntoTheWholeImage) {
    for (const char* file : {"ui/icons/reminder_checked.svg", "ui/premium/book.svg", "ui/premium/chevron.svg"}) {
        for (int side : {24, 44, 48, 97}) {
            QSvgRenderer renderer(Paths::packaged(QString::fromLatin1(file)));
            ASSERT_TRUE(renderer.isValid()) << file;
            QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, and the renderer paints over what is there,
            // so the ground must be cleared first.
            expected.fill(Qt::transparent);
            QPainter p(&expected);
            renderer.render(&p, QRectF(expected.rect()));
            p.end();
            EXPECT_EQ(SvgPicture::render(Paths::packaged(QString::fromLatin1(file)), side), expected) << file << side;
        }
    }
}

TEST_F(VectorIconsTest, SvgPictureOfNoPictureIsNull) {
    QTemporaryDir dir;
    const QString not_svg = dir.filePath(QStringLiteral("broken.svg"));
    QFile f(not_svg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg this is not");
    // Closing flushes the text to disk; before that the file could still be read as empty.
    f.close();
    EXPECT_TRUE(SvgPicture::render(dir.filePath(QStringLiteral("missing.svg")), 24).isNull());
    EXPECT_TRUE(SvgPicture::render(not_svg, 24).isNull());
    EXPECT_TRUE(SvgPicture::render(chevron_file(), 0).isNull());
}

// A picker given its own arrow looks exactly like one whose style sheet draws the same picture.
TEST_F(VectorIconsTest, OwnArrowIsDrawnWhereTheStyleSheetDrewItsImage) {
    // In the last case 30 - 13 leaves 17 px beside the arrow, so it cannot be centred on whole
    // pixels; the other cases leave an even 12 or 16.
    struct Case {
        int side, drop_width, height;
        bool enabled;
    } cases[] = {{16, 28, 52, true}, {16, 28, 52, false}, {17, 29, 55, true}, {21, 37, 68, true}, {13, 30, 41, true}};
    for (const Case& c : cases) {
        const QString sheet = QStringLiteral(
                                  "QComboBox { background-color: #FFFFFF; border: 1px solid #D5DCEB; border-radius: 12px;"
                                  " padding: 0 10px; color: #18213A; }"
                                  "QComboBox:disabled { background-color: #EEF1F7; }"
                                  "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                                  " width: %1px; border: none; }")
                                  .arg(c.drop_width);
        const QString image_rule = QStringLiteral("QComboBox::down-arrow { image: url(%1); width: %2px; height: %2px; }")
                                       .arg(chevron_file())
                                       .arg(c.side);
        enum Arrow { None, FromSheet, Own };
        auto picker = [&](Arrow arrow) {
            auto box = std::make_unique<RTLOptionButton>();
            box->addItems({QStringLiteral("الأولى"), QStringLiteral("الثانية")});
            if (arrow != Own) RTLOptionButton::apply_rtl(box.get());  // set_arrow turns it right to left itself
            box->setStyleSheet(arrow == FromSheet ? sheet + image_rule : sheet);
            if (arrow == Own) RTLOptionButton::set_arrow(box.get(), PremiumUI::chevron_down(), c.side);
            box->setEnabled(c.enabled);
            box->resize(320, c.height);
            return box;
        };
        const QImage from_sheet = picker(FromSheet)->grab().toImage();
        EXPECT_EQ(picker(Own)->grab().toImage(), from_sheet) << c.side << " " << c.drop_width << " " << c.enabled;
        // Without this check the equality above would also hold if neither picker drew an arrow.
        EXPECT_NE(picker(None)->grab().toImage(), from_sheet);
    }
}

}  // namespace
