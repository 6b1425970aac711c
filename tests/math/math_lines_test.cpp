/*
 * Checks how text and formula atoms are put in order, measured, split and wrapped into lines. The
 * plain tests call static functions with atoms built from letter strings or with bare numbers, so
 * they measure no text. The fixture tests turn prose and TeX into atoms at one font size, pass
 * them to _responsive_atoms or _wrap, and compare short dumps of the result. Where a break must
 * fall at an exact place, the room is summed from measured widths, so the expected pieces don't
 * hang on the font in use.
 */
#include "TeXCases.h"

#include "math/TeXEngine.h"
#include "math/label/MathBoxes.h"
#include "math/label/MathLines.h"
#include "math/label/MathParser.h"

#include <QApplication>

namespace {

// Atoms described by letters: R Arabic word, L Latin word, M formula, S space, N neutral word.
std::vector<MathAtom> atoms_of(const char* kinds) {
    // The number in each name is the atom's place in reading order, since blanks in the string are
    // skipped and S stands for a real one. "R S R" gives R0, S1, R2, so a visual order of "R2 S1
    // R0" shows where each atom went.
    std::vector<MathAtom> out;
    for (const char* k = kinds; *k; ++k) {
        if (*k == ' ') continue;
        MathAtom a;
        a.node = MathNode::text(QString(QChar(*k)) + QString::number(out.size()));
        // S falls through to Neutral like N, and is_space tells the two apart. M shares Ltr with
        // L, so is_math is what separates a formula from a Latin word.
        a.dir = *k == 'R' ? MathDir::Rtl : (*k == 'L' || *k == 'M') ? MathDir::Ltr : MathDir::Neutral;
        a.is_math = *k == 'M';
        a.is_space = *k == 'S';
        out.push_back(a);
    }
    return out;
}

// Names left to right; a "*" marks a word shaped right to left, whose brackets mirror.
QString order_of(const std::vector<MathAtom>& atoms) {
    QStringList names;
    for (const MathAtom& a : atoms) names << a.node->s + (a.shape_rtl ? "*" : "");
    return names.join(' ');
}

TEST(MathLinesOrder, RightToLeftVisualOrder) {
    struct Case {
        const char* line;
        const char* visual;  // left to right
    } const cases[] = {
        {"R S R", "R2 S1 R0"},
        {"R S M S M", "M2 S3 M4 S1 R0"},   // formulas with a blank between keep reading order
        {"M S L", "L2 S1 M0"},             // a formula and a Latin word are two runs
        {"L S L", "L0 S1 L2"},             // Latin words joined by blanks read as one run
        {"R L S L R", "R4 L1 S2 L3 R0"},
        {"N M", "M1 N0*"},                 // a neutral run at the line's end reads right to left
        {"M N", "N1* M0"},
        {"M", "M0"},
        {"N", "N0*"},
        {"", ""},
        // المعادلة $ax+b=0$ ($a\ne 0$) حلها: the bracket between the formulas is prose.
        {"R S M S N M N S R", "R8 S7 N6* M5 N4* S3 M2 S1 R0"},
        {"R S N M N S R", "R6 S5 N4* M3 N2* S1 R0"},           // انظر ($x$) ثم
        {"R S M S M S R", "R6 S5 M2 S3 M4 S1 R0"},             // only blanks join two formulas
        {"R S M N S M S R", "R7 S6 M5 S4 N3* M2 S1 R0"},       // $a$, $b$
        {"R S M N M S R", "R6 S5 M4 N3* M2 S1 R0"},            // $a$,$b$
        {"R S M N", "N3* M2 S1 R0"},                           // a full stop after the last formula
        {"N M N S R", "R4 S3 N2* M1 N0*"},                     // a line that opens with a bracket
        {"R S N M S M N S R", "R8 S7 N6* M3 S4 M5 N2* S1 R0"}, // (a b): blanks join inside brackets
        {"M S N S L", "L4 S3 N2* S1 M0"},                      // a sign between a formula and a word
        {"R S L S N S L S R", "R8 S7 L2 S3 N4 S5 L6 S1 R0"},   // Latin words keep their punctuation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<MathAtom> line = atoms_of(c.line);
        // Works in place: the vector goes in as reading order and comes out as drawing order. "M
        // N" turns from M0 N1 into N1 M0, with shape_rtl set on N1.
        MathLines::_reorder_rtl(line);
        EXPECT_EQ(order_of(line), c.visual);
    }
}

TEST(MathLinesOrder, AlignmentStart) {
    struct Case {
        const char* halign;
        bool rtl;
        double start;
    } const cases[] = {
        {"auto", false, 0}, {"auto", true, 60}, {"left", true, 0}, {"right", false, 60},
        {"center", false, 30}, {"bogus", true, 60}, {"bogus", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halign);
        EXPECT_DOUBLE_EQ(MathLines::_line_start(c.halign, c.rtl, 100, 40), c.start);
    }
    EXPECT_DOUBLE_EQ(MathLines::_line_start("right", false, 100, 140), 0);  // never negative
}

// Greek letters are Neutral here, just like a word made of signs or an empty one, so they take
// their direction from the line and not from themselves.
TEST(MathLinesOrder, DirectionClassOfWords) {
    EXPECT_EQ(MathLines::_text_dir(QString::fromUtf16(u"مرحبا")), MathDir::Rtl);
    EXPECT_EQ(MathLines::_text_dir("x1"), MathDir::Ltr);
    EXPECT_EQ(MathLines::_text_dir("(=)"), MathDir::Neutral);
    EXPECT_EQ(MathLines::_text_dir(QString::fromUtf16(u"αβ")), MathDir::Neutral);
    EXPECT_EQ(MathLines::_text_dir(""), MathDir::Neutral);
}

// The margin taken off is 20 at a width of 400 but 8 at 100. A tiny width yields 100000, in effect
// no limit, so nothing wraps. In between, available_width stays at 1 or more: 6 is less than the
// margin of 8, yet gives 1.
TEST(MathLinesOrder, Widths) {
    EXPECT_DOUBLE_EQ(MathLines::wrap_width(400), 380);
    EXPECT_DOUBLE_EQ(MathLines::wrap_width(100), 92);
    EXPECT_DOUBLE_EQ(MathLines::wrap_width(24), 100000);
    EXPECT_DOUBLE_EQ(MathLines::available_width(100), 92);
    EXPECT_DOUBLE_EQ(MathLines::available_width(6), 1);
    EXPECT_DOUBLE_EQ(MathLines::available_width(4), 100000);
}

class MathLinesTest : public TeXFixture {
protected:
    // Each call builds a fresh MathLines over the fixture's boxes, so no test can depend on what
    // an earlier call left in the object.
    MathLines lines() const { return MathLines(*boxes, fs); }
    std::vector<MathAtom> prose(const QString& t) const {
        std::vector<MathAtom> atoms;
        lines()._append_text_atoms(atoms, t);
        return atoms;
    }
    std::vector<MathAtom> formula(const char16_t* tex) const {
        std::vector<MathAtom> atoms;
        lines()._append_formula_atoms(atoms, MathParser::_parse_string(QString::fromUtf16(tex)));
        return atoms;
    }
    // Measures at the same fs that lines() uses; with another size the result could not be
    // compared with the w of an atom.
    double width_of(const char16_t* tex) const {
        return boxes->_measure(*MathParser::_parse_string(QString::fromUtf16(tex)), fs).w;
    }
    // Dump notation: "|" a forced break, "_" a blank, "{...}" a formula's tree, "<...>" a word.
    // The break is tested first, so an atom flagged as both break and blank shows as "|".
    static QString kinds(const std::vector<MathAtom>& atoms) {
        QString out;
        for (const MathAtom& a : atoms) {
            if (a.is_break) out += '|';
            else if (a.is_space) out += '_';
            else if (a.is_math) out += "{" + math_dump(a.node) + "}";
            else out += "<" + a.node->s + ">";
        }
        return out;
    }
    int fs = 22;
};

// A run of blanks becomes one atom, and blanks around a newline vanish into the break, while two
// newlines keep both breaks and so an empty line. A tab between letters does not split the word.
TEST_F(MathLinesTest, ProseAtoms) {
    struct Case {
        const char* text;
        const char* atoms;
    } const cases[] = {
        {"a b", "<a>_<b>"},
        {"  a   b  ", "_<a>_<b>_"},
        {"a \n b", "<a>|<b>"},
        {"a\n\nb", "<a>||<b>"},
        {"\ta", "_<\ta>"},
        {" ", "_"},
        {"a\tb", "<a\tb>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kinds(prose(c.text)), c.atoms);
    }
}

TEST_F(MathLinesTest, LongArabicInstructionsStandAsProse) {
    const QString instruction = QString::fromUtf16(u"احسب مشتقة الدالة التالية ثم ادرس تغيراتها");
    // Keeps the sample above 30 characters, so that shortening it fails here with a clear cause
    // and not in the dump checks below.
    ASSERT_GT(instruction.size(), 30);
    auto atoms = formula((u"x+\\text{" + instruction.toStdU16String() + u"}+1").c_str());
    const QString k = kinds(atoms);
    EXPECT_TRUE(k.startsWith("{[\"x\" \"+\"]}|<")) << k.toStdString();
    EXPECT_TRUE(k.endsWith(">|{[\"+\" \"1\"]}")) << k.toStdString();
    // Short Arabic stays inside the formula.
    EXPECT_EQ(kinds(formula(u"x+\\text{ثم}")), QString::fromUtf16(u"{[\"x\" \"+\" \"ثم\"]}"));
}

// Only an operator outside brackets and brace groups is a place to split, and it opens the next
// piece: a+b+c gives "a+b" and "+c". In (a+b)^2+c the closing bracket is the base of a script and
// must still end the bracket, or the last plus would count as inside it.
TEST_F(MathLinesTest, WideFormulaSplitsBeforeTopLevelOperators) {
    struct Case {
        const char* name;
        const char16_t* tex;
        const char16_t* fits;  // the width is just enough for this
        const char16_t* pieces;
    } const cases[] = {
        {"operators", u"a+b+c", u"a+b", u"{[\"a\" \"+\" \"b\"]}{[\"+\" \"c\"]}"},
        {"parentheses_hold", u"(a+b+c)", u"a+b", u"{[\"(\" \"a\" \"+\" \"b\" \"+\" \"c\" \")\"]}"},
        {"brace_group_holds", u"{a+b}+{c+d}", u"a+b", u"{[[\"a\" \"+\" \"b\"]]}{[\"+\" [\"c\" \"+\" \"d\"]]}"},
        {"script_bracket_counts", u"(a+b)^2+c", u"c", u"{[\"(\" \"a\" \"+\" \"b\" script(\")\", ^\"2\")]}{[\"+\" \"c\"]}"},
        {"not_a_row", u"\\frac{a+b+c+d}{2}", u"a", u"{frac([\"a\" \"+\" \"b\" \"+\" \"c\" \"+\" \"d\"], \"2\")}"},
        {"wide_unit_alone", u"abcdef=x", u"a", u"{[\"a\" \"b\" \"c\" \"d\" \"e\" \"f\"]}{[\"=\" \"x\"]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra 0.01 absorbs rounding when widths are summed, and is far too small to let
        // another glyph in.
        const double width = width_of(c.fits) + 0.01;
        const QString got = kinds(lines()._responsive_atoms(formula(c.tex), width));
        EXPECT_TRUE(got.endsWith(QString::fromUtf16(c.pieces))) << got.toStdString();
    }
    // A formula that fits is never split.
    const auto whole = formula(u"a+b+c");
    // The room equals the formula's own width, so an exact fit counts as fitting.
    EXPECT_EQ(lines()._responsive_atoms(whole, whole[0].w).size(), 1u);
}

TEST_F(MathLinesTest, WrapNeverStartsOrEndsWithASpace) {
    auto atoms = prose("aa aa aa aa");
    // The sample alternates words and blanks, so atoms 0 and 1 give the two widths that all the
    // sums below need.
    const double word = atoms[0].w, space = atoms[1].w;
    const auto wrapped = lines()._wrap(atoms, 2 * word + space + 0.01);
    ASSERT_EQ(wrapped.size(), 2u);
    for (const MathLine& line : wrapped) {
        EXPECT_EQ(kinds(line.items).count('_'), 1);
        EXPECT_FALSE(line.items.front().is_space);
        EXPECT_FALSE(line.items.back().is_space);
        // The blank at the break belongs to neither line, so its width must not be counted: each
        // line is two words and one blank.
        EXPECT_DOUBLE_EQ(line.w, 2 * word + space);
    }
    // An atom wider than the line stands alone.
    EXPECT_EQ(lines()._wrap(prose("aa bb"), 1).size(), 2u);
}

TEST_F(MathLinesTest, PunctuationTouchingAFormulaWrapsWithIt) {
    struct Case {
        const char* name;
        const char16_t* before;  // prose, then the formula x, then `after`
        const char16_t* after;
        const char16_t* lines;
    } const cases[] = {
        {"full_stop", u"كلمة ", u".", u"<كلمة>|{\"x\"}<.>"},
        {"comma_then_prose", u"كلمة ", u", ثم", u"<كلمة>|{\"x\"}<,>_<ثم>"},
        {"brackets", u"كلمة (", u").", u"<كلمة>|<(>{\"x\"}<).>"},
        {"blank_before_the_mark", u"كلمة ", u" .", u"<كلمة>_{\"x\"}|<.>"},  // not touching
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MathAtom> atoms = prose(QString::fromUtf16(c.before));
        // The room holds the word, the blank and x, but not the mark. Breaking by width alone
        // would leave x on the first line and put the mark on the second; here x moves down with
        // it. With a blank before the mark, x stays.
        const double room = atoms[0].w + atoms[1].w + width_of(u"x") + 0.01;  // no room for the mark
        for (const MathAtom& a : formula(u"x")) atoms.push_back(a);
        for (const MathAtom& a : prose(QString::fromUtf16(c.after))) atoms.push_back(a);
        QStringList shown;
        for (const MathLine& line : lines()._wrap(atoms, room)) shown << kinds(line.items);
        EXPECT_EQ(shown.join('|'), QString::fromUtf16(c.lines));
    }
}

TEST_F(MathLinesTest, MarksSplitOffALatinWordStayWithIt) {
    auto atoms = prose(QString::fromUtf16(u"كلمة 25:"));
    ASSERT_EQ(kinds(atoms), QStringLiteral("<كلمة>_<25><:>"));
    // "25:" yields two atoms, and the room ends just after 25. The number has to move down too, or
    // the colon would open a line by itself.
    const double room = atoms[0].w + atoms[1].w + atoms[2].w + 0.01;  // no room for the colon
    QStringList shown;
    for (const MathLine& line : lines()._wrap(atoms, room)) shown << kinds(line.items);
    EXPECT_EQ(shown.join('|'), QStringLiteral("<كلمة>|<25><:>"));
}

TEST_F(MathLinesTest, EmptyLinesAndMinimumLineBox) {
    const auto wrapped = lines()._wrap(prose("a\n\nb"), 1000);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_TRUE(wrapped[1].items.empty());
    // A line without atoms takes its box from the font size: 0.7 * 22 = 15.4 above the baseline
    // and 6.6 below. Adding the 0.35 * 22 = 7.7 between lines gives the 29.7 expected of
    // content_height.
    EXPECT_DOUBLE_EQ(wrapped[1].asc, 0.7 * fs);
    EXPECT_DOUBLE_EQ(wrapped[1].desc, 0.3 * fs);
    EXPECT_DOUBLE_EQ(lines().content_height({wrapped[1]}, 1000), std::max(1.35 * fs, double(fs)));
    EXPECT_DOUBLE_EQ(lines().content_height({}, 1000), fs);
}

TEST_F(MathLinesTest, TooWideLineScalesItsHeight) {
    auto atoms = formula(u"\\frac{aaaaaaaa}{b}");
    const auto wrapped = lines()._wrap(atoms, 100000);
    ASSERT_EQ(wrapped.size(), 1u);
    const MathLine& line = wrapped[0];
    // Half the line's width forces a scale of 0.5, which applies to the spacing of 0.35 * fs as
    // well as to ascent and descent.
    const double available = line.w / 2;
    EXPECT_DOUBLE_EQ(MathLines::line_scale(line, available), 0.5);
    EXPECT_DOUBLE_EQ(lines().content_height(wrapped, available), (line.asc + line.desc + 0.35 * fs) * 0.5);
    // A room of 4 leaves the scale at 1 instead of shrinking the line to almost nothing.
    EXPECT_DOUBLE_EQ(MathLines::line_scale(line, 4), 1.0);
}

}  // namespace
