/*
 * Tests the text and the page of the complex numbers lesson. The text tests need no window: raw
 * strings, and then each line of the lesson table, go through the static functions of Lesson and
 * on to the maths label's splitter. The page tests open the lesson through the fixture, which
 * keeps it in lesson, and find the labels by object name. A test that opens the page twice goes
 * back and waits in between.
 */
#include "LessonFixture.h"
#include "support/LayoutCheck.h"

#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using Lesson = ComplexNumbersLesson;
using Kind = Lesson::LineKind;

// The order matters: _bidi marks the runs that are not Arabic, and _lesson_math gets text that
// already carries the marks and returns it with none left.
QString lm(const QString& text) { return Lesson::_lesson_math(Lesson::_bidi(text)); }

// Runs are cut by script alone, so a bracket goes with the Latin side: in the last row " i ("
// becomes $i ($ and " 4)" becomes $4)$. Each formula comes out with one space on either side, even
// at the start or end of the line.
TEST(ComplexLessonText, MixedLinesBecomeProseAndFormulas) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it; both are invisible in an editor,
    // hence the named strings.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    const struct {
        const char* name;
        QString in, out;
    } rows[] = {
        {"Arabic words and spaces stay as they are", "الأعداد المركّبة  والتحويلات", "الأعداد المركّبة  والتحويلات"},
        {"a leading formula starts with its space", "z = x + iy حيث", " $z = x + iy$ حيث"},
        {"a colon between Arabic words stays prose", "مدخل: المجموعة", "مدخل: المجموعة"},
        {"superscript digits become scripts", "لدينا i⁰ = 1", "لدينا $i^{0} = 1$ "},
        {"subscript digits become scripts", "حاصل z₁/z₂ هنا", "حاصل $z_{1}/z_{2}$ هنا"},
        {"ℂ alone is a formula", "المجموعة ℂ", "المجموعة $ℂ$ "},
        {"θ, π and √ are maths", "الزاوية θ و π و √", "الزاوية $θ$ و $π$ و $√$ "},
        {"the Arabic comma splits formulas", "x ، y", " $x$ ، $y$ "},
        {"the bracket after i and after 4", "قوى العدد i (دورها 4)", "قوى العدد $i ($ دورها $4)$ "},
    };
    for (const auto& row : rows) EXPECT_EQ(lm(row.in), row.out) << row.name;
    // Isolation alone: a run with its edge spaces in one isolate, blank runs kept.
    EXPECT_EQ(Lesson::_bidi("أ : ب"), "أ" + lri + " : " + pdi + "ب");
    EXPECT_EQ(Lesson::_bidi("أ  ب"), "أ  ب");
    EXPECT_EQ(Lesson::_bidi("x"), lri + "x" + pdi);
    EXPECT_EQ(Lesson::_bidi("ﻻ،ݐ"), "ﻻ،ݐ");  // presentation forms, the comma and the supplement are Arabic
    EXPECT_EQ(Lesson::_bidi(""), "");
    // The feedback's form keeps the spaces beside the Arabic words, outside the isolates.
    EXPECT_EQ(Lesson::_feedback_bidi("لأن i² = −1 بالتعريف"), "لأن " + lri + "i² = −1" + pdi + " بالتعريف");
    // The run ends the text here, so the closing mark is the last character and only the space
    // before A stays outside.
    EXPECT_EQ(Lesson::_feedback_bidi("قائم في A"), "قائم في " + lri + "A" + pdi);
    EXPECT_EQ(Lesson::_feedback_bidi("أ  ب"), "أ  ب");
}

TEST(ComplexLessonText, TheLessonHasItsSectionsAndFixedLines) {
    // Indexed by the kind's integer value, so there is room for kinds 0 to 7 and a larger value
    // must not occur. The four counts below add up to 71; the other 4 of the 75 lines are of other
    // kinds.
    int counts[8] = {};
    for (const auto& line : Lesson::lesson()) ++counts[int(line.kind)];
    EXPECT_EQ(counts[int(Kind::Heading)], 8);
    EXPECT_EQ(counts[int(Kind::SubHeading)], 13);
    EXPECT_EQ(counts[int(Kind::Formula)], 47);
    EXPECT_EQ(counts[int(Kind::Prose)], 3);
    const auto& lines = Lesson::lesson();
    // Stops the test on a wrong size, because fixed positions are read below.
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_EQ(Lesson::line_source(lines[0]), "📘 درس الأستاذ الذكي");
    EXPECT_EQ(Lesson::line_source(lines[1]), "الأعداد المركّبة والتحويلات النقطية");
    // The year's digit is not turned into a formula.
    EXPECT_EQ(Lesson::line_source(lines[2]), "ملخّص شامل ومكثّف · 3 ثانوي · علوم تجريبية · تقني رياضي · رياضيات");
    EXPECT_EQ(Lesson::line_source(lines.back()), "— انتهى الدرس، والآن دور التدرّب —");
    EXPECT_EQ(Lesson::line_source(lines[3]), " $0)$ مدخل: مجموعة الأعداد المركّبة $ℂ$ ");
    // Headings are numbered from zero in reading order, so the eight of them run from $0)$ to
    // $7)$.
    int heading = 0;
    for (const auto& line : lines) {
        const QString source = Lesson::line_source(line);
        EXPECT_FALSE(source.contains(QChar(0x2066)) || source.contains(QChar(0x2069))) << qPrintable(source);
        if (line.kind == Kind::Heading) EXPECT_TRUE(source.startsWith(QStringLiteral(" $%1)$ ").arg(heading++))) << qPrintable(source);
        if (line.kind == Kind::Formula) EXPECT_TRUE(source.startsWith("  ▸ ")) << qPrintable(source);
        EXPECT_TRUE(MathTeXLabel::_has_arabic(source)) << "reads left to right: " << qPrintable(source);
    }
}

TEST(ComplexLessonText, EveryLineTypesetsWithKnownCommandsOnly) {
    // Captures the letters after the backslash, so \dfrac gives dfrac; a backslash before a sign
    // that is not a letter is not matched.
    static const QRegularExpression command(QStringLiteral("\\\\([A-Za-z]+)"));
    int formulas = 0;
    for (const auto& line : Lesson::lesson()) {
        const QString source = TeXEngine::to_math_source(Lesson::line_source(line));
        // An odd count would leave a formula open, and the split below could take prose for maths.
        EXPECT_EQ(source.count('$') % 2, 0) << qPrintable(source);
        for (const MathSegment& segment : MathTeXLabel::_split_segments(source)) {
            if (!segment.math) {
                EXPECT_FALSE(segment.text.contains('\\')) << "TeX left in prose: " << qPrintable(source);
                continue;
            }
            ++formulas;
            auto it = command.globalMatch(segment.text);
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                EXPECT_TRUE(known_command(name)) << qPrintable(name) << " in " << qPrintable(source);
            }
        }
    }
    // Keeps the loop from passing on nothing: if the split found no maths, no command would be
    // looked up.
    EXPECT_GT(formulas, 100);
}

class ComplexLessonScreen : public LessonFixture {};

TEST_F(ComplexLessonScreen, LinesTakeTheirKindsSizeAndColour) {
    for (bool light : {true, false}) {
        SCOPED_TRACE(light);
        ASSERT_NE(open(light), nullptr);
        const QColor primary = Services::get<Palette>(QStringLiteral("Palette"))->text_primary();
        const auto headings = lesson->findChildren<MathTeXLabel*>("LessonHeading");
        const auto subs = lesson->findChildren<MathTeXLabel*>("LessonSubHeading");
        const auto formulas = lesson->findChildren<MathTeXLabel*>("LessonFormula");
        ASSERT_EQ(headings.size(), 8);
        ASSERT_EQ(subs.size(), 13);
        ASSERT_EQ(formulas.size(), 47);
        for (auto* h : headings) EXPECT_EQ(h->color().name(), light ? "#205c99" : "#79b8ff");
        for (auto* s : subs) EXPECT_EQ(s->color().name(), light ? "#805017" : "#eac26b");
        for (auto* f : formulas) {
            EXPECT_EQ(f->color(), primary);
            EXPECT_EQ(f->font_size, 18);
        }
        EXPECT_EQ(headings[0]->font_size, 24);
        EXPECT_EQ(lesson->findChild<MathTeXLabel*>("LessonTitle")->font_size, 27);
        EXPECT_EQ(lesson->findChild<QLabel*>("QuizTitle")->palette().color(QPalette::WindowText).name(), light ? "#805017" : "#ffd27c");
        nav()->go_back();
        seconds(1);
    }
}

TEST_F(ComplexLessonScreen, TheBackButtonGoesHomeForwardAndTheBackKeyReturns) {
    ASSERT_NE(open(), nullptr);
    // A QPointer turns null when its object is deleted, which tells a suspended lesson from a
    // freed one.
    QPointer<Lesson> kept(lesson);
    lesson->findChild<QAbstractButton*>("BackButton")->click();
    seconds(1);
    EXPECT_EQ(path(), "ui/MainMenu");
    EXPECT_EQ(nav()->history_scene(nav()->history_size() - 1), kept.data());
    ASSERT_TRUE(kept);  // suspended on the history, not freed
}

TEST_F(ComplexLessonScreen, TheBackKeyReturnsToTheScreenThatOpenedIt) {
    ASSERT_NE(open(), nullptr);
    QPointer<Lesson> kept(lesson);
    nav()->go_back();  // the lesson takes no back key itself
    seconds(1);
    EXPECT_EQ(path(), "test/Menu");
    // Going back ends the lesson, while going forward to the menu keeps it on the history.
    EXPECT_FALSE(kept);
}

// The page on a phone, light and dark: nothing squeezed, overlapping, cut or left-hugging, with a
// question answered wrongly and on the end screen, looked at from top to bottom.
class ComplexLessonLayout : public LessonFixture, public ::testing::WithParamInterface<std::tuple<QSize, bool>> {};

TEST_P(ComplexLessonLayout, ThePageFits) {
    const auto [size, light] = GetParam();
    // Sized before opening, so the page is built at the phone's width.
    stage->resize(size);
    ASSERT_NE(open(light), nullptr);
    auto look = [this](const char* when) {
        SCOPED_TRACE(when);
        QScrollArea* scroll = lesson->scroll();
        // With a maximum of 900 the looks are at 0, 300, 600 and 900; on a page that needs no
        // scrolling all four are at 0.
        const int full = scroll->verticalScrollBar()->maximum();
        for (int at : {0, full / 3, 2 * full / 3, full}) {
            SCOPED_TRACE(at);
            scroll->verticalScrollBar()->setValue(at);
            frames(1);
            EXPECT_EQ(LayoutCheck::cut_off(lesson), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(lesson), QStringList());
            EXPECT_EQ(LayoutCheck::overlaps(lesson), QStringList());
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(lesson), QStringList());
        }
        for (auto* math : lesson->findChildren<MathTeXLabel*>())
            if (math->isVisibleTo(lesson)) EXPECT_GE(math->height(), math->minimumHeight()) << qPrintable(math->_source);
    };
    answer(false);
    frames(2);
    look("answered");
    next();
    // Starts at 1 because question 0 was answered wrongly above; the last next() leads to the end
    // screen.
    for (int i = 1; i < Lesson::QUESTION_COUNT; ++i) {
        answer(true);
        next();
    }
    frames(2);
    look("end screen");
}

INSTANTIATE_TEST_SUITE_P(Phones, ComplexLessonLayout,
                         ::testing::Combine(::testing::Values(QSize(360, 640), QSize(412, 915)), ::testing::Bool()));

}  // namespace
