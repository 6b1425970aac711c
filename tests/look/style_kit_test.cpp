/*
 * Tests the style kit: the boxes, colours and themes it computes, and the widgets that apply them.
 * The fixture registers a mode holder as the palette, and a test switches between light and dark
 * through it before asking the kit for a style. Built themes are kept per mode, so they are
 * dropped around every test. Later tests compare the geometry, the height for a given width and
 * the painted pixels of buttons, columns and gradient surfaces with values worked out by hand or
 * measured separately.
 */
#include "support/AppFixture.h"

#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/SafeArea.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumColumns.h"
#include "look/kit/PremiumSurface.h"
#include "look/kit/PremiumUI.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <functional>

namespace {

// The kit reads the mode from the palette's is_light; a plain object with that property stands in.
class ModeHolder : public QObject {
public:
    // The property is not declared, so setProperty creates it as a dynamic one. A lookup by name
    // finds it all the same, and the class needs no Q_OBJECT.
    void set(bool light) { setProperty("is_light", light); }
};

class StyleKitTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A theme kept from an earlier test would be handed out again whatever base this test
        // passes.
        PremiumUI::forget_themes();
        Services::add("Palette", &mode);
        mode.set(true);
    }
    void TearDown() override {
        PremiumUI::forget_themes();
        AppFixture::TearDown();
    }
    ModeHolder mode;
};

TEST_F(StyleKitTest, PaneMetricsFollowTheUnit) {
    struct Case {
        double unit;
        int border, radius;
        double margin;
        int shadow;
        double offset;
    } cases[] = {
        {1.0, 1, 16, 18.0, 5, 3.0},
        {2.5, 2, 40, 45.0, 12, 7.5},
        {0.5, 1, 8, 9.0, 2, 1.5},  // the border never goes below one pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const StyleBox pane = PremiumUI::pane(c.unit);
        EXPECT_EQ(pane.border_width[StyleBox::Left], c.border);
        EXPECT_EQ(pane.border_width[StyleBox::Bottom], c.border);
        EXPECT_EQ(pane.corner_radius[StyleBox::TopLeft], c.radius);
        EXPECT_DOUBLE_EQ(pane.content_margin[StyleBox::Top], c.margin);
        EXPECT_EQ(pane.shadow_size, c.shadow);
        EXPECT_DOUBLE_EQ(pane.shadow_offset.y(), c.offset);
    }
}

TEST_F(StyleKitTest, PaneColoursPerMode) {
    const StyleBox light = PremiumUI::pane();
    // rgb() leaves the alpha out, so the colour and the transparency are checked apart. The
    // tolerance of 0.005 is a little more than one step of an 8-bit alpha, 1/255.
    EXPECT_EQ(light.bg_color.rgb(), QColor("#FFFFFF").rgb());
    EXPECT_NEAR(light.bg_color.alphaF(), 0.97, 0.005);
    EXPECT_NEAR(light.shadow_color.alphaF(), 0.055, 0.005);
    EXPECT_EQ(PremiumUI::pane(1.0, true).bg_color, QColor("#F0F1FF"));
    mode.set(false);
    EXPECT_EQ(PremiumUI::pane().border_color, QColor("#394466"));
    EXPECT_NEAR(PremiumUI::pane().shadow_color.alphaF(), 0.15, 0.005);
    EXPECT_EQ(PremiumUI::pane(1.0, true).bg_color, QColor("#232B4E"));
}

// The border keeps its resting colour through hover and press, and only the disabled box takes its
// fill colour for the border too. A state the kit does not know gets the normal look instead of an
// empty box.
TEST_F(StyleKitTest, ButtonStylesForEveryState) {
    struct Case {
        bool light, primary;
        const char* state;
        const char* bg;
        const char* border;
    } cases[] = {
        {true, true, "normal", "#3948B5", "#3948B5"},
        {true, true, "hover", "#4A59C6", "#3948B5"},
        {true, true, "pressed", "#2C388E", "#3948B5"},
        {true, true, "disabled", "#E8EEF7", "#E8EEF7"},
        {true, false, "normal", "#FFFFFF", "#DDE4F2"},
        {true, false, "hover", "#F2F2FE", "#DDE4F2"},
        {true, false, "pressed", "#E5E7FC", "#DDE4F2"},
        {false, false, "normal", "#171E39", "#394466"},
        {false, false, "hover", "#252F51", "#394466"},
        {false, false, "pressed", "#313B60", "#394466"},
        {false, true, "disabled", "#23344D", "#23344D"},
        {true, false, "no such state", "#FFFFFF", "#DDE4F2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light << c.primary << c.state);
        mode.set(c.light);
        const StyleBox box = PremiumUI::button_style(c.primary, 1.0, c.state);
        EXPECT_EQ(box.bg_color, QColor(c.bg));
        EXPECT_EQ(box.border_color, QColor(c.border));
        EXPECT_EQ(box.corner_radius[0], 12);
        EXPECT_DOUBLE_EQ(box.content_margin[StyleBox::Left], 16.0);
        EXPECT_DOUBLE_EQ(box.content_margin[StyleBox::Top], 10.0);
        EXPECT_EQ(box.shadow_size, 0);
    }
}

TEST_F(StyleKitTest, FocusStyleIsATransparentRing) {
    for (double unit : {1.0, 0.6, 1.7}) {
        const StyleBox focus = PremiumUI::button_style(false, unit, "focus");
        EXPECT_EQ(focus.bg_color.alpha(), 0);
        EXPECT_EQ(focus.border_color, QColor("#6D78EC"));
        // The ring never gets thinner than two pixels: at 0.6 the product 1.2 is cut to 1 and
        // raised to 2, while at 1.7 it is 3.4 and cut to 3.
        EXPECT_EQ(focus.border_width[StyleBox::Top], std::max(2, int(2 * unit)));
    }
}

TEST_F(StyleKitTest, ButtonStylesAKitButtonWholly) {
    KitButton b("ابدأ");
    // One call sets boxes, text colours, height, font size and wrapping. At unit 1.5 the height is
    // 52 x 1.5 = 78 and the font 16 x 1.5 = 24.
    PremiumUI::button(&b, 1.5, true);
    EXPECT_EQ(Themes::stylebox_override(&b, "hover")->bg_color, QColor("#4A59C6"));
    EXPECT_EQ(Themes::color_override(&b, "font_color"), QColor(Qt::white));
    EXPECT_EQ(Themes::color_override(&b, "font_disabled_color"), QColor("#667792"));
    EXPECT_EQ(b.minimumHeight(), 78);
    EXPECT_EQ(Themes::font_size_override(&b, "font_size"), 24);
    EXPECT_TRUE(b.autowrap());
}

TEST_F(StyleKitTest, ThemeIsBuiltOncePerMode) {
    auto base = std::make_shared<Theme>();
    auto other = std::make_shared<Theme>();
    // The odd font size marks this base, so a theme shows by its default size which base it was
    // built from.
    other->set_default_font_size(30);
    const auto light = PremiumUI::make_theme(base, true);
    EXPECT_EQ(PremiumUI::make_theme(other, true), light);  // a different base changes nothing
    // The kit reads the mode from the palette, so the holder is switched along with the argument
    // of make_theme.
    mode.set(false);
    const auto dark = PremiumUI::make_theme(other, false);
    EXPECT_NE(dark, light);
    EXPECT_EQ(dark->default_font_size(), 30);
    EXPECT_EQ(light->color("font_color", "Label"), QColor("#172044"));
    EXPECT_EQ(dark->color("font_color", "Label"), QColor("#F4F6FF"));
    // Screens' main buttons pick the primary styles through their variation.
    EXPECT_EQ(light->stylebox("normal", "PrimaryButton")->bg_color, QColor("#3948B5"));
    EXPECT_EQ(light->stylebox("panel", "PanelContainer")->corner_radius[0], 16);
    EXPECT_EQ(dark->stylebox("background", "ProgressBar")->bg_color, QColor("#293D5A"));
    // Building must work on a copy: a style written into the base would show up here as a value.
    EXPECT_EQ(base->stylebox("normal", "Button"), std::nullopt);  // the base is left as it was
}

// A disabled button's text reads on its pale box in either mode, whatever look the button takes
// from the theme: the claimed reward button (a gold one) was white on pale grey.
TEST_F(StyleKitTest, DisabledButtonsOfEveryLookKeepReadableText) {
    for (const bool light : {true, false}) {
        // Each mode starts with a fresh theme, which the three variations then share.
        PremiumUI::forget_themes();
        mode.set(light);
        for (const char* variation : {"", "GoldButton", "PrimaryButton"}) {
            SCOPED_TRACE(std::string(light ? "light " : "dark ") + variation);
            QWidget window;
            Themes::set_theme(&window, PremiumUI::make_theme(std::make_shared<Theme>(), light));
            auto* b = new KitButton(QStringLiteral("ــــــــــــ"), &window);  // a bar of ink
            b->set_theme_type_variation(QString::fromLatin1(variation));
            Themes::set_font_size_override(b, "font_size", 40);
            b->setGeometry(0, 0, 300, 90);
            b->setEnabled(false);
            const QImage shot = window.grab(b->geometry()).toImage();
            // The plain disabled box is the reference for all three variations, so a variation
            // with a box of its own would also move the measured distance.
            const QColor box = PremiumUI::button_style(false, 1, "disabled").bg_color;
            int farthest = 0;
            // The sampled area stays 20 pixels from the top and bottom and 40 from the sides of
            // the 300 x 90 button, so that the border and the rounded corners cannot pass for
            // text.
            for (int y = 20; y < 70; ++y)
                for (int x = 40; x < 260; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Keeps the largest grey distance from the box. Without any visible ink it
                    // stays near 0 and the check below fails.
                    farthest = std::max(farthest, std::abs(qGray(c.rgb()) - qGray(box.rgb())));
                }
            EXPECT_GT(farthest, 60) << "text on the disabled box";
        }
    }
}

TEST_F(StyleKitTest, ResponsiveMarginsCentreTheContent) {
    struct Case {
        int width;
        double unit;
        int side;
    } cases[] = {{1000, 1.0, 140}, {600, 1.0, 16}, {2000, 2.0, 280}, {412, 2.625, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        MarginContainer m;
        m.resize(c.width, 800);
        PremiumUI::responsive_margin(&m, c.unit);
        EXPECT_EQ(m.margin_left(), c.side);
        EXPECT_EQ(m.margin_right(), c.side);
        EXPECT_EQ(m.margin_top(), int(20 * c.unit));
        EXPECT_EQ(m.margin_bottom(), int(24 * c.unit));
    }
}

TEST_F(StyleKitTest, ResponsiveMarginsFollowResizesAndTheSafeArea) {
    SafeArea area(nullptr);
    area.set_source([] {
        SafeArea::Metrics m;
        m.mobile = true;
        m.window_height = 2000;
        m.visible_height = 1000;  // half a unit per pixel
        // The safe area starts 60 pixels down and ends at 60 + 1860 = 1920, which leaves 80 pixels
        // at the bottom of the 2000. At half a unit per pixel these add 30 and 40 to the margins.
        m.safe_area = QRectF(0, 60, 1000, 1860);
        return m;
    });
    Services::add("SafeArea", &area);
    MarginContainer m;
    m.resize(600, 800);
    // Qt holds back the resize events of a hidden widget, so the container has to be visible for
    // the later resize to reach the margins.
    m.show();
    PremiumUI::responsive_margin(&m, 1.0);
    EXPECT_EQ(m.margin_top(), 20 + 30);
    EXPECT_EQ(m.margin_bottom(), 24 + 40);
    // No second call to responsive_margin: the margins follow the resize by themselves, to (1200 -
    // 720) / 2 = 240.
    m.resize(1200, 800);
    EXPECT_EQ(m.margin_left(), 240);
    // The area is a local object and must not stay registered after the test.
    Services::remove("SafeArea");
}

// Spaces are trimmed at the ends only: removing the arrow between two words leaves both of its
// spaces. The emoji's variation selector goes with it, and ordinary signs such as = and brackets
// stay.
TEST_F(StyleKitTest, CleanTitleDropsEmojiAndDecorations) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"🎯\uFE0F  خطة المراجعة", "خطة المراجعة"},
        {"الدوال → المشتقة", "الدوال  المشتقة"},
        {"∫ التكامل", "التكامل"},
        {"☀ الوضع ✅", "الوضع"},
        {"• ○ ◎ ↺ ↻ ↗ عنوان", "عنوان"},
        {"  f(x) = 2x  ", "f(x) = 2x"},
    };
    for (const Case& c : cases) EXPECT_EQ(PremiumUI::clean_title(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The order of the rules matters: the first title speaks of an exam as well, yet it gets the
// review icon, while the trial exam further down gets the clock.
TEST_F(StyleKitTest, IconForTakesTheFirstMatchingRule) {
    struct Case {
        const char* text;
        const char* icon;
    } cases[] = {
        {"مراجعة قبل الامتحان", "review"},
        {"الموسيقى: مفعّلة", "sound"},
        {"🚪  تسجيل الخروج", "user"},
        {"الحاسبة البيانية", "chart"},
        {"امتحان تجريبي", "clock"},
        {"رحلة اليوم", "target"},
        {"المظهر الداكن", "moon"},
        {"لوحة المتصدّرين", "award"},
        {"شروح متحركة", "play"},
        {"الدروس", "book"},
    };
    for (const Case& c : cases) {
        const QString icon = PremiumUI::icon_for(QString::fromUtf8(c.text));
        EXPECT_EQ(icon, c.icon) << c.text;
        // A rule that names an icon without a file would otherwise show only as a blank place on a
        // screen.
        EXPECT_TRUE(QFile::exists(PremiumUI::icon_path(icon))) << c.icon;
    }
}

// Two columns need 680 units, the limit included: 680 pixels are enough at unit 1 and 679 are not.
// At 1.1 the limit is 748 pixels, so 700 gives one column.
TEST_F(StyleKitTest, ColumnsSwitchAtTheThreshold) {
    struct Case {
        int width;
        double unit;
        int columns;
    } cases[] = {{700, 1.0, 2}, {700, 1.1, 1}, {680, 1.0, 2}, {679, 1.0, 1}, {1400, 2.0, 2}};
    for (const Case& c : cases) {
        PremiumColumns columns;
        columns.resize(c.width, 400);
        columns.set_unit(c.unit);
        EXPECT_EQ(columns.columns(), c.columns) << c.width << " at " << c.unit;
    }
}

TEST_F(StyleKitTest, ColumnsGiveTextsFullRowsAndFillRightToLeft) {
    PremiumColumns columns;
    columns.setLayoutDirection(Qt::RightToLeft);
    // Children fill the cells in the order they are created, so the calls below fix the expected
    // rows.
    auto card = [&](int h) {
        auto* w = new QWidget(&columns);
        w->setMinimumHeight(h);
        return w;
    };
    QWidget* a = card(50);
    QWidget* b = card(70);
    QWidget* c = card(40);
    auto* label = new QLabel("نص", &columns);
    label->setMinimumHeight(20);
    QWidget* d = card(30);
    columns.resize(716, 10);
    columns.show();
    // Lays out at once, so that the geometry can be read without waiting for events.
    columns.relayout();
    // Rows: [a b] [c] [label] [d]; gap 16; cells (716 - 16) / 2 = 350.
    EXPECT_EQ(a->geometry(), QRect(366, 0, 350, 70));
    // Both cells of a row take the height of the taller one, here 70 for a card that asks for 50
    // as well. The first card is on the right, at 350 + 16 = 366.
    EXPECT_EQ(b->geometry(), QRect(0, 0, 350, 70));
    EXPECT_EQ(c->geometry(), QRect(366, 86, 350, 40));
    EXPECT_EQ(label->geometry().width(), 716);
    // The rows above end at 86 + 40 = 126, and the gap makes it 142. The third card stays alone in
    // its row because a label never shares one.
    EXPECT_EQ(label->geometry().y(), 142);
    // QRect::bottom() is the last row inside the rectangle, one less than y plus height, so 17
    // stands for the gap of 16 and that one pixel.
    EXPECT_EQ(d->geometry(), QRect(366, label->geometry().bottom() + 17, 350, 30));
    EXPECT_EQ(columns.minimumSizeHint().height(), 70 + 40 + label->height() + 30 + 3 * 16);
}

TEST_F(StyleKitTest, WrappedButtonsTakeTheirHeightAtTheCellWidth) {
    PremiumColumns columns;
    columns.setLayoutDirection(Qt::RightToLeft);
    auto* b = new KitButton(QStringLiteral("مهارات حسب برنامج مستواك وشعبتك في كل المحاور"), &columns);
    PremiumUI::button(b);
    // At 400 pixels there is one column, so the cell is as wide as the container.
    columns.resize(400, 10);
    columns.show();
    columns.relayout();
    // One line fits in 400: the button is as tall as at that width, not as at its narrowest.
    EXPECT_EQ(b->height(), b->heightForWidth(400));
    EXPECT_LT(b->height(), b->minimumSizeHint().height());
    // Its remembered height follows a new text.
    const int one_line = b->heightForWidth(200);
    // The height at 200 was asked just before, so it is already remembered when the text changes.
    // A stale value would give the same height again.
    b->setText(b->text().repeated(3));
    EXPECT_GT(b->heightForWidth(200), one_line);
}

// Lays the text out independently with QTextLayout and demands that the button leaves at least
// that much height. Every width from 120 to 420 is tried, because an error may show only at the
// few widths where a word moves to the next line.
TEST_F(StyleKitTest, AWrappedButtonIsAsTallAsItsPaintedTextAtEveryWidth) {
    KitButton b(QStringLiteral("أفهم بعض الأفكار وأحتاج إلى تدريب"));
    b.setLayoutDirection(Qt::RightToLeft);
    StyleBox plain;
    // Fixed margins make the sums below exact: 2 x 16 = 32 is taken from the width, and the needed
    // height starts at 2 x 10 = 20.
    plain.content_margin[StyleBox::Left] = plain.content_margin[StyleBox::Right] = 16;
    plain.content_margin[StyleBox::Top] = plain.content_margin[StyleBox::Bottom] = 10;
    Themes::set_stylebox_override(&b, "normal", plain);
    Themes::set_font_size_override(&b, "font_size", 18);
    b.set_autowrap(true);
    QFont font = b.font();
    // The same pixel size as the override on the button, or the two would break their lines at
    // different words.
    font.setPixelSize(18);
    for (int width = 120; width <= 420; ++width) {
        // The text is painted inside the box, which is drawn 1.5 % and one pixel inside the button.
        const double inner = width - 2 * (width * 0.015 + 1) - 32;
        QTextLayout text(b.text(), font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        text.setTextOption(wrap);
        text.beginLayout();
        double needed = 20;
        for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine()) {
            // A line gets its text and its height only once its width is set, so this comes before
            // the height is added.
            line.setLineWidth(inner);
            needed += line.height();
        }
        text.endLayout();
        EXPECT_GE(b.heightForWidth(width), needed) << "at width " << width;
    }
}

TEST_F(StyleKitTest, SurfaceOutlineAndGradient) {
    const QPolygonF outline = PremiumSurface::outline(200, 100, 16);
    // Four corner arcs of 13 points each. Points 0 to 12 are the top-left arc, and 13 to 25 the
    // top-right one, which ends on the right edge.
    ASSERT_EQ(outline.size(), 52);
    EXPECT_NEAR(outline[0].x(), 0.0, 1e-9);   // top-left arc starts on the left edge
    EXPECT_NEAR(outline[0].y(), 16.0, 1e-9);
    EXPECT_NEAR(outline[12].x(), 16.0, 1e-9);  // and ends on the top edge
    EXPECT_NEAR(outline[12].y(), 0.0, 1e-9);
    EXPECT_NEAR(outline[25].x(), 200.0, 1e-9);
    EXPECT_NEAR(PremiumSurface::outline(40, 10, 16)[0].y(), 5.0, 1e-9);  // radius capped at half the side
    const QColor s(Qt::black), e(Qt::white);
    EXPECT_EQ(PremiumSurface::color_at(s, e, 0, 0, 200, 100), s);
    EXPECT_EQ(PremiumSurface::color_at(s, e, 200, 100, 200, 100), e);
    // Both axes count equally whatever the proportions: at the top right the position is (200/200
    // + 0/100) / 2 = 0.5.
    EXPECT_NEAR(PremiumSurface::color_at(s, e, 200, 0, 200, 100).redF(), 0.5, 0.01);
}

TEST_F(StyleKitTest, SurfacePaintsItsGradientOnlyWithAVisibleStart) {
    PremiumSurface surface;
    surface.resize(120, 60);
    // Only the end colour is set so far. The default start is not visible, and that alone keeps
    // the gradient from being drawn.
    surface.gradient_end = QColor(Qt::red);
    QImage plain = surface.grab().toImage();
    EXPECT_EQ(plain.pixelColor(60, 30), surface.palette().window().color());  // only the background
    surface.gradient_start = QColor(Qt::blue);
    QImage painted = surface.grab().toImage();
    const QColor middle = painted.pixelColor(60, 30);
    EXPECT_EQ(middle.alpha(), 255);
    // Halfway between blue and red each channel is near 127, so 90 leaves room for how the blend
    // is drawn.
    EXPECT_GT(middle.red(), 90);
    EXPECT_GT(middle.blue(), 90);
    EXPECT_GT(painted.pixelColor(110, 55).red(), painted.pixelColor(10, 5).red());
}

}  // namespace

// A layout asks the height at the width it is about to give, before the columns have been laid
// out at that width: the answer must follow that width, not the last one.
TEST_F(StyleKitTest, ColumnsAnswerTheHeightForAnyWidth) {
    PremiumColumns columns;
    auto card = [&](int h) {
        auto* w = new QWidget(&columns);
        w->setMinimumHeight(h);
    };
    card(50);
    card(70);
    auto* label = new QLabel(QStringLiteral("نص يلتفّ على عدة أسطر ").repeated(8), &columns);
    label->setWordWrap(true);
    columns.resize(716, 10);
    // Lays out at 716 first, so an answer taken from the last layout would be wrong for the
    // narrower widths asked below.
    columns.relayout();
    ASSERT_TRUE(columns.hasHeightForWidth());
    struct Case {
        int width;
        int cards;  // height of the card rows: side by side at two columns, stacked at one
    } cases[] = {{716, 70}, {400, 50 + 16 + 70}, {700, 70}, {320, 50 + 16 + 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The label has a full row in either arrangement, so its own height is always asked at the
        // whole width. The widths jump between one and two columns, which would expose an answer
        // kept from the previous question.
        EXPECT_EQ(columns.heightForWidth(c.width), c.cards + 16 + label->heightForWidth(c.width));
    }
    EXPECT_GT(label->heightForWidth(320), label->heightForWidth(716));  // the text wraps more when narrow
}

// The columns keep their measured heights for a while; a child that changes must still be
// measured again, whether or not the columns are on screen when it changes.
TEST_F(StyleKitTest, ColumnsMeasureAgainAfterAChildChanges) {
    struct Case {
        const char* name;
        bool shown;
        std::function<void(QLabel*, QWidget*, PremiumColumns*)> change;
        bool taller;
    } cases[] = {
        {"longer text while hidden", false, [](QLabel* l, QWidget*, PremiumColumns*) { l->setText(l->text().repeated(4)); }, true},
        {"longer text on screen", true, [](QLabel* l, QWidget*, PremiumColumns*) { l->setText(l->text().repeated(4)); }, true},
        {"card hidden on screen", true, [](QLabel*, QWidget* card, PremiumColumns*) { card->hide(); }, false},
        {"card added while hidden", false,
         [](QLabel*, QWidget*, PremiumColumns* c) { (new QWidget(c))->setMinimumHeight(90); }, true},
    };
    // Events posted while posted events are sent wait for the next round, as in the event loop.
    auto settle = [] {
        // Three rounds let a request that a child posts to the columns, and whatever the columns
        // post in turn, arrive before the height is read.
        for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PremiumColumns columns;
        auto* card = new QWidget(&columns);
        card->setMinimumHeight(60);
        auto* label = new QLabel(QStringLiteral("نص يلتفّ على عدة أسطر "), &columns);
        label->setWordWrap(true);
        columns.resize(400, 10);
        if (c.shown) columns.show();
        settle();
        // This question also fills the remembered heights. Without it the second one would measure
        // afresh anyway and prove nothing.
        const int before = columns.heightForWidth(400);
        c.change(label, card, &columns);
        settle();
        const int after = columns.heightForWidth(400);
        if (c.taller)
            EXPECT_GT(after, before);
        else
            EXPECT_LT(after, before);
        // At 400 pixels there is one column, so hiding the card takes away its 60 pixels and a gap
        // of 16. On screen the minimum height has to follow without a call to relayout.
        if (c.shown) EXPECT_EQ(columns.minimumSizeHint().height(), after);  // and the relayout took it
    }
}
