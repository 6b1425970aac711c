/*
 * Tests how MathTeXLabel splits, lays out and colours its text, and how MathLabel passes its own
 * text, font, width and colour on to such a label. A shown host widget holds the labels, so that
 * resizing one lays it out at once and its minimum height can be read without running the event
 * loop. Several tests look at the label's atoms: an unchanged node means that the layout was kept,
 * a new one that it was rebuilt. Signal spies tell whether a change of minimum size was announced.
 */
#include "TeXCases.h"

#include "engine/Services.h"
#include "math/TeXEngine.h"
#include "math/MathLabel.h"
#include "math/MathTeXLabel.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

TEST(MathSegments, SplitsProseAndMaths) {
    struct Case {
        const char* name;
        const char* text;
        const char* segments;
    } const cases[] = {
        {"empty", "", ""},
        {"prose_only", "a b", "p:a b"},
        {"inline", "a $x$ b", "p:a |m:x|p: b"},
        {"double_same_as_single", "$$x$$", "m:x"},
        {"touching_pair_is_one_delimiter", "$x$$y$", "m:x|p:y"},
        {"escaped_dollar_prose", "a \\$ b", "p:a $ b"},
        {"escaped_dollar_maths", "$a \\$ b$", "m:a $ b"},
        {"unclosed_rest_is_maths", "a $x", "p:a |m:x"},
        {"keeps_whitespace", " a\t\n$x$", "p: a\t\n|m:x"},
    };
    // In $x$$y$ the middle $$ is one delimiter that closes the maths; y is then prose, and the
    // last dollar opens a segment that stays empty and gives no entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList parts;
        // Writes the kind before the text, so one joined string shows kinds, order and borders; no
        // segments give an empty string.
        for (const MathSegment& s : MathTeXLabel::_split_segments(c.text)) parts << (s.math ? "m:" : "p:") + s.text;
        EXPECT_EQ(parts.join('|'), c.segments);
    }
}

class MathLabelTest : public TeXFixture {
protected:
    void SetUp() override {
        TeXFixture::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(400, 800);
        host->show();  // hidden widgets get their resize events only when shown
    }
    MathTeXLabel* label_in_host(int width) {
        // The host owns the label, so the tests need not delete it.
        auto* l = new MathTeXLabel(host.get());
        l->resize(width, 10);
        l->show();
        return l;
    }
    std::unique_ptr<QWidget> host;
};

TEST_F(MathLabelTest, EmptyTextDrawsNothingAndIsOneFontSizeHigh) {
    MathTeXLabel* l = label_in_host(300);
    l->set_source("");
    EXPECT_TRUE(l->_atoms.empty());
    // No size was set, so 22 is the label's starting font size.
    EXPECT_EQ(l->minimumHeight(), 22);
}

TEST_F(MathLabelTest, SameTextAgainChangesNothing) {
    MathTeXLabel* l = label_in_host(300);
    l->set_source("a $x^2$");
    const MathNodePtr first = l->_atoms.at(0).node;
    QSignalSpy spy(l, &MathTeXLabel::minimum_size_changed);
    l->set_source("a $x^2$");
    EXPECT_EQ(l->_atoms.at(0).node, first);  // not rebuilt
    EXPECT_EQ(spy.count(), 0);
    l->set_source("a $x^3$");
    EXPECT_NE(l->_atoms.at(0).node, first);
}

TEST_F(MathLabelTest, ArabicAnywhereMakesTheLabelRightToLeft) {
    // Arabic inside a formula's \text counts as well, while a Greek letter command does not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"x + 1", false}, {u"$\\text{س}$", true}, {u"مرحبا $x$", true}, {u"$\\alpha$", false}};
    MathTeXLabel* l = label_in_host(300);
    for (auto [text, rtl] : cases) {
        l->set_source(QString::fromUtf16(text));
        EXPECT_EQ(l->_is_rtl, rtl) << QString::fromUtf16(text).toStdString();
    }
}

TEST_F(MathLabelTest, FontSizeHasAFloorAndSkipsNoChange) {
    MathTeXLabel* l = label_in_host(300);
    l->set_source("x");
    // 3 is raised to 6, so asking for 6 next is no change and keeps the node.
    l->set_font_size(3);
    EXPECT_EQ(l->font_size, 6);
    const MathNodePtr node = l->_atoms.at(0).node;
    l->set_font_size(6);
    EXPECT_EQ(l->_atoms.at(0).node, node);
    l->set_font_size(40);
    EXPECT_NE(l->_atoms.at(0).node, node);
    EXPECT_GE(l->minimumHeight(), 40);
}

TEST_F(MathLabelTest, SizeAssignedBeforeEntryIsMeasuredOnEntry) {
    MathTeXLabel l;
    l.set_source("x");
    const double small = l.content_height();
    l.font_size = 44;  // assigned, not set: nothing happens yet
    EXPECT_EQ(l.content_height(), small);
    // Joining the host triggers the measuring. 44 is twice the starting size of 22, so a factor of
    // 1.5 leaves room for parts of the height that do not grow.
    l.setParent(host.get());
    EXPECT_GT(l.content_height(), small * 1.5);
}

// The hint banner sets the width, then the text, and reads the height at once.
TEST_F(MathLabelTest, MinimumHeightFollowsTheWidthSynchronously) {
    const QString text = QString::fromUtf16(u"احسب $x^2 + 1$ ثم ادرس تغيرات الدالة على المجال و ارسم منحناها البياني");
    MathTeXLabel* narrow = label_in_host(120);
    narrow->set_source(text);
    MathTeXLabel* wide = label_in_host(2000);
    wide->set_source(text);
    EXPECT_GT(narrow->minimumHeight(), 2 * wide->minimumHeight());
    // The spy starts after the first layout, so it counts just the one signal from the resize.
    QSignalSpy spy(narrow, &MathTeXLabel::minimum_size_changed);
    narrow->resize(2000, narrow->height());
    EXPECT_EQ(narrow->minimumHeight(), wide->minimumHeight());
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MathLabelTest, NarrowLabelsScaleInsteadOfWrapping) {
    MathTeXLabel* l = label_in_host(20);
    l->set_source("a b c d e f g h");
    MathTeXLabel* wide = label_in_host(2000);
    wide->set_source("a b c d e f g h");
    // One hard line, scaled to 12 px of width: lower than the unscaled line.
    EXPECT_LT(l->minimumHeight(), wide->minimumHeight());
}

TEST_F(MathLabelTest, OverlongTextIsCut) {
    MathTeXLabel* l = label_in_host(300);
    // Two characters repeated MAX_SOURCE times make a text twice the limit.
    l->set_source(QString("x ").repeated(MathTeXLabel::MAX_SOURCE));
    EXPECT_LE(l->_source.size(), MathTeXLabel::MAX_SOURCE);
    EXPECT_FALSE(l->_atoms.empty());
}

TEST_F(MathLabelTest, LongArabicInstructionFirstGivesAnEmptyFirstLine) {
    const QString instruction = QString::fromUtf16(u"$\\text{احسب مشتقة الدالة التالية ثم ادرس تغيراتها}$");
    MathTeXLabel* l = label_in_host(2000);
    l->set_source(instruction);
    ASSERT_FALSE(l->_atoms.empty());
    EXPECT_TRUE(l->_atoms.front().is_break);
}

// Colours come from the palette service when it runs, read at every drawing.
class FakePalette : public QObject {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, whose code the .moc
    // include at the end brings in.
    Q_INVOKABLE QColor text_primary() const { return colour; }
    QColor colour = Qt::red;
};

TEST_F(MathLabelTest, ColourFromPaletteUntilAssigned) {
    MathTeXLabel* l = label_in_host(100);
    EXPECT_EQ(l->color(), QColor(0x18, 0x23, 0x3F));
    FakePalette palette;
    Services::add("Palette", &palette);
    EXPECT_EQ(l->color(), QColor(Qt::red));
    // Changed without any signal, so the new colour can only show if the label asks again.
    palette.colour = Qt::green;
    EXPECT_EQ(l->color(), QColor(Qt::green));
    l->set_color(Qt::blue);
    EXPECT_EQ(l->color(), QColor(Qt::blue));
    // The service was registered by the address of a local object, so the entry must go before the
    // object does. The checks above use EXPECT, which carries on after a failure, so this line is
    // still reached.
    Services::remove("Palette");
}

TEST_F(MathLabelTest, RichTextHostFollowsItsLabel) {
    MathLabel host_label(host.get());
    QFont f = host_label.font();
    f.setPixelSize(15);
    host_label.setFont(f);
    host_label.resize(120, 10);
    host_label.show();
    const QString text = QString::fromUtf16(u"احسب $x^2 + 1$ ثم ادرس تغيرات الدالة على المجال");
    host_label.set_tex(text);
    MathTeXLabel* m = host_label.findChild<MathTeXLabel*>("__math");
    ASSERT_EQ(m, host_label.math());
    EXPECT_EQ(m->font_size, 15);
    EXPECT_EQ(host_label.minimumHeight(), m->minimumHeight());
    EXPECT_EQ(m->color(), QColor(0x18, 0x23, 0x3F));  // Qt's stock text colour is not a choice
    const int narrow_height = host_label.minimumHeight();

    const MathNodePtr node = m->_atoms.at(0).node;
    host_label.set_tex(text);
    EXPECT_EQ(m->_atoms.at(0).node, node);

    host_label.resize(1200, 10);
    EXPECT_LT(host_label.minimumHeight(), narrow_height);
    EXPECT_EQ(host_label.minimumHeight(), m->minimumHeight());
    EXPECT_EQ(m->width(), 1200);

    QPalette p = host_label.palette();
    p.setColor(QPalette::WindowText, QColor(1, 2, 3));
    host_label.setPalette(p);
    // The text is unchanged here, yet the new colour must arrive: an equal text skips the rebuild,
    // not the colour.
    host_label.set_tex(text);
    EXPECT_EQ(m->color(), QColor(1, 2, 3));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0, 0));
    host_label.setPalette(p);
    m->set_color(QColor(9, 9, 9));
    host_label.set_tex(text);
    EXPECT_EQ(m->color(), QColor(9, 9, 9));  // transparent leaves the label's own
}

}  // namespace

#include "math_label_test.moc"
