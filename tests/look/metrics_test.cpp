/*
 * Checks the sizing rules of StudyUiMetrics: a layout unit found from window width and density,
 * font sizes gathered into buckets, and a pass that multiplies the sizes of an existing widget
 * tree by the unit. The pass marks what it has handled, so running it again changes nothing, and
 * widgets added later have to be passed in by themselves. It leaves an AdaptiveStudyCard and its
 * contents alone.
 */
#include "support/AppFixture.h"
#include "adaptive/AdaptiveStudyCard.h"

#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/Node.h"
#include "engine/Theme.h"
#include "look/kit/KitButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>

namespace {

class UiMetricsTest : public AppFixture {};

TEST_F(UiMetricsTest, UnitFromWindowAndDensity) {
    struct Case {
        const char* name;
        // px counts device pixels, while viewport counts the layout pixels Qt works in.
        double px, dpi;
        bool android;
        double viewport, unit;
        double ratio = 1.0;  // device pixels per layout pixel
    } cases[] = {
        {"phone 1080 at 420 dpi", 1080, 420, true, 1080, 2.625},
        {"desktop 1920", 1920, 96, false, 1920, 1.5},
        {"desktop 1000", 1000, 96, false, 1000, 1.0},
        {"desktop 200", 200, 96, false, 200, 0.625},
        {"desktop 100 at the floor", 100, 96, false, 100, 0.5},
        {"low-density phone counts as 1", 720, 120, true, 720, 1.0},
        {"scaled viewport", 1080, 420, true, 540, 1.3125},
        // Qt's layout pixels already count the ratio: the same layout gets the same unit.
        {"desktop 412 wide at ratio 2", 824, 192, false, 412, 1.0, 2.0},
        {"desktop 1920 wide at ratio 2", 3840, 192, false, 1920, 1.5, 2.0},
        {"phone whose ratio is its density", 1080, 420, true, 1080 / 2.625, 1.0, 2.625},
        {"phone whose ratio is below its density", 1080, 420, true, 540, 1.3125, 2.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StudyUiMetrics::scale_for_values(c.px, c.dpi, c.android, c.viewport, c.ratio), c.unit, 1e-3) << c.name;
}

TEST_F(UiMetricsTest, UnitOfAShownWidget) {
    QWidget window;
    window.resize(1000, 600);
    auto* child = new QWidget(&window);
    // The child is never given a size; its unit follows the width of the window it sits in.
    EXPECT_NEAR(StudyUiMetrics::scale_for(child), 1.0, 1e-9);
    window.resize(1920, 600);
    EXPECT_NEAR(StudyUiMetrics::scale_for(child), 1.5, 1e-9);
}

// The steps are uneven: 15 and 25 keep their size, 16 to 18 become 16, 19 to 24 become 20, 26 to
// 31 become 26, and 32 and 40 become 30. A button gets 16 whatever size it asks for.
TEST_F(UiMetricsTest, FontBuckets) {
    struct Case {
        int size;
        bool button;
        int bucket;
    } cases[] = {{12, false, 14}, {15, false, 15}, {16, false, 16}, {17, false, 16}, {18, false, 16},
                 {19, false, 20}, {22, false, 20}, {24, false, 20}, {25, false, 25}, {26, false, 26},
                 {28, false, 26}, {31, false, 26}, {32, false, 30}, {40, false, 30}, {30, true, 16},
                 {12, true, 16}};
    for (const Case& c : cases)
        EXPECT_EQ(StudyUiMetrics::font_bucket(c.size, c.button), c.bucket) << c.size << (c.button ? " button" : "");
}

TEST_F(UiMetricsTest, LegacyPassRescalesOnceAndSkipsTheStudyCard) {
    QWidget root;
    auto* row = new QHBoxLayout(&root);
    row->setSpacing(10);
    auto* label = new QLabel("عنوان", &root);
    Themes::set_font_size_override(label, "font_size", 22);
    label->setMinimumSize(100, 20);
    // Same minimum height as the text button below, but without text, which the pass treats
    // differently.
    auto* icon_button = new KitButton({}, &root);
    icon_button->setMinimumHeight(60);
    auto* text_button = new KitButton("ابدأ", &root);
    text_button->setMinimumHeight(60);
    auto* rich = new QTextBrowser(&root);
    Themes::set_font_size_override(rich, "normal_font_size", 40);
    auto* margin = new MarginContainer(&root);
    margin->set_margins(10, 4, 10, 4);
    StyleBox own;
    own.set_content_margin_all(8);
    own.set_corner_radius_all(10);
    Themes::set_stylebox_override(text_button, "normal", own);
    auto* card = new AdaptiveStudyCard;
    card->setParent(&root);
    auto* inside = new QLabel("داخل البطاقة", card);
    Themes::set_font_size_override(inside, "font_size", 22);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);  // the second pass changes nothing
        StudyUiMetrics::apply_legacy_tree(&root, 1.5);
        EXPECT_EQ(Themes::font_size_override(label, "font_size"), 30);  // 22 → 20 × 1.5
        EXPECT_EQ(label->minimumSize(), QSize(150, 30));
        EXPECT_EQ(icon_button->minimumHeight(), 90);
        // The icon button grows by the full unit, 60 × 1.5 = 90, but a button with text ends at
        // 78, which is 52 × 1.5. Its font is the button bucket, 16 × 1.5 = 24.
        EXPECT_EQ(text_button->minimumHeight(), 78);
        EXPECT_EQ(Themes::font_size_override(text_button, "font_size"), 24);
        EXPECT_TRUE(text_button->autowrap());
        EXPECT_EQ(Themes::font_size_override(rich, "normal_font_size"), 45);
        // Only the normal size was set; the pass gives the other text styles the same 30 × 1.5 =
        // 45.
        EXPECT_EQ(Themes::font_size_override(rich, "mono_font_size"), 45);
        EXPECT_EQ(row->spacing(), 15);
        EXPECT_EQ(margin->margin_left(), 15);
        EXPECT_EQ(margin->margin_top(), 6);
        EXPECT_DOUBLE_EQ(Themes::stylebox_override(text_button, "normal")->content_margin[StyleBox::Left], 12.0);
        EXPECT_EQ(Themes::stylebox_override(text_button, "normal")->corner_radius[0], 15);
        // Inside the card the 22 stays as it was, and the card itself carries no mark.
        EXPECT_EQ(Themes::font_size_override(inside, "font_size"), 22);
        EXPECT_FALSE(Node::has_meta(card, StudyUiMetrics::MARK));
    }
}

TEST_F(UiMetricsTest, ANewSubtreeIsRescaledThroughItsOwnRoot) {
    QWidget root;
    StudyUiMetrics::apply_legacy_tree(&root, 2.0);
    auto* added = new QWidget(&root);
    added->setMinimumSize(10, 10);
    // The root was marked by the first call, so the pass goes no further and the new child keeps
    // its 10 by 10. Code that adds widgets later must pass the new subtree itself.
    StudyUiMetrics::apply_legacy_tree(&root, 2.0);  // stops at the marked root
    EXPECT_EQ(added->minimumSize(), QSize(10, 10));
    StudyUiMetrics::apply_legacy_tree(added, 2.0);
    EXPECT_EQ(added->minimumSize(), QSize(20, 20));
}

}  // namespace
