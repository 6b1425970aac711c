// The wording rules over what a pupil reads: equal options, lost TeX commands, notation, mistakes
// shown as false that are true, and counted nouns; each rule on small cases, then on a tree of files
// written for the purpose, where every finding names its file and item.
#include "ContentCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

using ContentCheck::Report;
using nlohmann::json;

TEST(WordingRules, OptionsEqualInValue) {
    struct Case { const char* a; const char* b; bool equal; };
    // Equality is one of value, not of writing. Both sides of the e^{1} case come to e - 3, and 5
    // \times -2^{2} is -20 because the power is taken before the minus sign. Order is ignored in a
    // set but counts in a pair, and an open end of an interval differs from a closed one. False is
    // also the answer for text that cannot be read as maths.
    const Case cases[] = {
        {"AB = \\sqrt{9}", "AB = 3", true},
        {"AB = 9", "AB = 3", false},
        {"3(x + 1)(x - 1)", "3(x - 1)(x + 1)", true},
        {"(x+3)^{2}", "x^{2}+6x+9", true},
        {"3(x^{2}-6x)", "3x(x-6)", true},
        {"3x(x-2)", "3x(x-6)", false},
        {"x = \\frac{e^{1}}{1} - 3", "x = \\frac{e^{1} - 3}{1}", true},
        {"x = e - 3", "x = e + 3", false},
        {"4^{3}", "2^{6}", true},
        {"5^{18}", "25^{9}", true},
        {"5 \\times -2^{2}", "5 \\times 2 \\times (-2)", true},
        {"\\frac{1}{2}\\left(e^{x^{2}}-1\\right)", "\\frac{1}{2}e^{x^{2}}", false},
        {"$4{,}5\\times 10^{-4}$", "$45\\times 10^{-5}$", true},
        {"S = \\{-9; 9\\}", "S = \\{9; -9\\}", true},
        {"S = \\{-9; 9\\}", "S = \\{9\\}", false},
        {"]-\\infty; 2]", "]-\\infty; 2[", false},
        {"[1; 3]", "[1; \\sqrt{9}]", true},
        {"(3; 4)", "(4; 3)", false},
        {"x = 2", "y = 2", false},                 // other unknowns
        {"F(5)", "F(5) - F(0)", false},            // values of a function, not products
        {"A ، B ، C في استقامية", "AB=AC", false},  // prose is not read
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentCheck::options_equal(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal) << c.a << " / " << c.b;
}

TEST(WordingRules, NotationAPupilWouldNotWrite) {
    struct Case { const char* text; const char* fault; };  // fault empty: the text reads right
    // Most faults stand beside a close neighbour that must pass: 1x against 11x, or a power 1 in
    // an expression against the same 1 in a chain of congruences, as the bound of an integral or
    // in C_{3}^{1}. A fraction over 1 passes while its numerator is still to be worked out, as in
    // 2-3, and 0/0 passes as an indeterminate form.
    const Case cases[] = {
        {"$f(x) = 5x^{2} + 1x + 3$", "coefficient 1"},
        {"$\\dfrac{1}{1x^{1}}$", "coefficient 1"},
        {"$f(x) = 5x^{2} + x + 3$ و $11x$", ""},
        {"$f(x) = (3x - 1)^{1}$", "power 1"},
        {"$f'(x)=2u'(x)u(x)^{1}$", "power 1"},
        {"$x = e^{1} - 3$", "power 1"},
        {"$2^{100} \\equiv 2^{1} \\equiv 2\\ [7]$ و $\\int_{0}^{1} 3x^{2}\\,dx$ و $C_{3}^{1}$", ""},
        {"$x = e^{1}/1 - 3$", "division by 1"},
        {"$x = \\frac{-2}{1}$", "fraction over 1"},
        {"$x_{G}=\\frac{2-3}{1}=-1$", ""},
        {"$x = \\frac{0}{2}$", "numerator 0"},
        {"$\\frac{0}{0}$ حالة عدم تعيين", ""},
        {"$v_n = u_n - (-1)$", "minus before a bracketed negative"},
        {"$d = |3 - (-5)| = 8$", ""},
        {"$x = \\frac{8}{3} = \\frac{8}{3}$", "repeats its side"},
        {"$\\lim = \\frac{3}{8} = \\frac{3}{8}$", "repeats its side"},
        {"نتحقق: $625=625$", ""},
        {"المسار ported/1AS_M1", ""},  // prose: no rule
    };
    for (const Case& c : cases) {
        const QStringList problems = ContentCheck::notation_problems(QString::fromUtf8(c.text));
        // An empty fault is strict, as no problem of any kind may be reported. Otherwise the
        // expected words must appear in one of the problems, and others may come with them.
        if (QByteArray(c.fault).isEmpty())
            EXPECT_TRUE(problems.isEmpty()) << c.text << ": " << problems.join("; ").toStdString();
        else
            EXPECT_TRUE(problems.join('\n').contains(QString::fromUtf8(c.fault))) << c.text << " gave: " << problems.join("; ").toStdString();
    }
}

TEST(WordingRules, AMistakeShownMustBeFalse) {
    struct Case { const char* text; bool holds; };
    // True means that the statement holds and so cannot be shown as a mistake. Since 2^{3} leaves
    // 1 on division by 7 and 100 = 3 \times 33 + 1, 2^{100} leaves 2, and so does 100: the first
    // chain holds. A chain needs every link: in the one of averages, 75/6 = 12.5 is not 36/3 = 12.
    // False also covers what cannot be decided.
    const Case cases[] = {
        {"2^{100} \\equiv 100 \\equiv 2\\ [7]", true},
        {"2^{100} \\equiv 2^{2} = 4\\ [7]", false},
        {"2x + 5 \\equiv 2x - 2\\ [7]", true},       // for every x
        {"2x + 5 \\equiv 11\\ [7]", false},
        {"\\frac{84}{126} = \\frac{42}{63}", true},
        {"\\frac{12 + 15 + 9}{3} = 12", true},
        {"\\frac{12 \\times 3 + 15 \\times 2 + 9 \\times 1}{3 + 2 + 1} = \\frac{12 + 15 + 9}{3} = 12", false},
        {"(x + 1)^{2} = x^{2} + 2x + 1", true},
        {"(x + 1)^{2} = x^{2} + 1", false},
        {"x + y = 7,\\ x - y = 1 \\Rightarrow (x; y) = (8; -1)", false},  // not checkable: left alone
        {"خطأ شائع. مثال خاطئ: $\\ln 3 + \\ln 5 = \\ln 8$", false},
        {"مثال خاطئ: $6 \\times 2 - 0 = 12$", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentCheck::mistake_is_true(QString::fromUtf8(c.text)), c.holds) << c.text;
}

TEST(WordingRules, CountedNouns) {
    struct Case { const char* text; bool fault; };
    // The noun follows the number: plural after 3 to 10, singular after 11 to 99, and for two the
    // dual form without the figure. So 12 takes سنة and not سنوات. A decimal such as 16{,}2 and a
    // figure that counts nothing, like the 6 in "the digit 6, once", are left alone. Numbers are
    // read outside the dollar signs too, as with the 16 bottles.
    const Case cases[] = {
        {"يضم النادي $3$ تلميذًا", true},
        {"في قسم $30$ تلميذًا", false},
        {"في قسم $7$ تلاميذ", false},
        {"$15$ (2 تلميذان)", true},
        {"يحتوي كيس على $2$ كريات حمراء", true},
        {"يحتوي كيس على كريتين حمراوين و $5$ كريات", false},
        {"العمر المتوسط $16{,}2$ سنة", false},
        {"ظهور الرقم $6$ مرة واحدة", false},
        {"كم يصبح رصيده بعد $12$ سنوات؟", true},
        {"كم يصبح رصيده بعد $12$ سنة؟", false},
        {"ما ثمن 16 قارورات ماء؟", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!ContentCheck::counted_noun_problems(QString::fromUtf8(c.text)).isEmpty(), c.fault) << c.text;
}

// A small tree with one fault of each kind; the checker names the file and the item of each, and
// passes the sound item beside them.
TEST(WordingRules, EachFaultIsNamedWithItsFileAndItem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes one file of the tree and creates its directories. The file is closed when the lambda
    // returns, so the checker finds it complete. A failed ASSERT leaves only the lambda, not the
    // test.
    const auto put = [&](const QString& relative, const json& value) {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        QFile f(QDir(dir.path()).filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(value.dump()));
    };
    const auto option = [](const char* id, const char* latex) { return json{{"id", id}, {"latex", latex}}; };
    json bank = {{"skill_id", "s"}, {"questions", json::array()}};
    // Adds to the bank captured by reference, so the bank must be written with put() after the
    // last question. The default explanation is sound, which keeps the findings of a question down
    // to its statement and options.
    const auto question = [&](const char* id, const char* statement, json options, const char* right) {
        bank["questions"].push_back({{"id", id}, {"question", statement}, {"options", options}, {"correct_option_id", right},
                                     {"explanation", json::array({"$x = 2$"})}});
    };
    // Options a and b both come to e - 3, while c is e + 3. The writing of a and b gives two more
    // findings: the power 1, and the fraction over 1.
    question("s_01", "حلّ: $\\ln(x + 3) = 1$",
             {option("a", "x = \\frac{e^{1} - 3}{1}"), option("b", "x = \\frac{e^{1}}{1} - 3"), option("c", "x = e + 3")}, "a");
    // Only the order of the factors differs between a and b; c lacks the factor 3 and is truly
    // wrong.
    question("s_02", "الشكل المحلّل لـ $3x^{2} - 3$ هو:",
             {option("a", "3(x - 1)(x + 1)"), option("b", "3(x + 1)(x - 1)"), option("c", "(x - 1)(x + 1)")}, "a");
    question("s_03", "اكتب الكسر $\\frac{84}{126}$ على شكل كسر غير قابل للاختزال.",  // a form: 42/63 may stay
             {option("a", "\\frac{2}{3}"), option("b", "\\frac{42}{63}"), option("c", "\\frac{3}{2}")}, "a");
    // The right answer 5^{9} equals neither of the others, but 25^{9} is 5^{18}, so the two wrong
    // options are one answer given twice.
    question("s_04", "اكتب على شكل قوة واحدة: $5^{3} \\times 5^{6}$",
             {option("a", "5^{9}"), option("b", "5^{18}"), option("c", "25^{9}")}, "a");
    // Index 3 is s_04, the fourth question added; a question inserted before it would move this
    // fault to another one.
    bank["questions"][3]["explanation"] = json::array({"$5^{3} \\times 5^{6} = 5^{9} = 5^{9}$"});
    put("curriculum/adaptive_v2/banks/s.json", bank);
    // Entry s shows a true chain as a mistake, and t a false one: the second must pass, to prove
    // that the check does not refuse every entry.
    put("curriculum/adaptive_v2/catalog.json",
        {{"entries", json::array({{{"id", "s"}, {"common_error", "2^{100} \\equiv 100 \\equiv 2\\ [7]"}},
                                  {{"id", "t"}, {"common_error", "2^{100} \\equiv 2^{2} = 4\\ [7]"}}})}});
    put("curriculum/teacher/s.json",
        {{"skill_id", "s"}, {"questions", {{"s_01", {{"common_error", "خطأ. مثال خاطئ: $\\frac{84}{126} = \\frac{42}{63}$"}}}}}});
    // In the second card the single backslash before "frac" is intended: C++ reads \f as a form
    // feed, U+000C, and the command is lost. Doubling it would remove the fault that this card is
    // there to show.
    put("flashcards/ported/X_M1.json",
        json::array({{{"id", "X_M1_001"}, {"question", "نشر $(x+3)^{2}$:"},
                      {"options", json::array({{{"text", "$x^{2}+6x+9$"}, {"is_correct", true}},
                                               {{"text", "$(x+3)(x+3)$"}, {"is_correct", false}},
                                               {{"text", "$x^{2}+9$"}, {"is_correct", false}}})}},
                     {{"id", "X_M1_002"}, {"question", "احتمال عدم ظهور أي وجه $\frac{1}{8}$"}},
                     {{"id", "X_M1_003"}, {"question", "يضم النادي $3$ تلميذًا."}}}));

    Report report;
    // Takes the root of the tree as an argument, so the packaged override is not touched and there
    // is nothing to restore.
    ContentCheck::check_wording(report, dir.path());
    const QString b = "curriculum/adaptive_v2/banks/s.json", cards = "flashcards/ported/X_M1.json";
    EXPECT_TRUE(report.has(b, "s_01", "a wrong option equals the right one")) << report.text().toStdString();
    EXPECT_TRUE(report.has(b, "s_01", "a power 1 written out"));
    EXPECT_TRUE(report.has(b, "s_01", "an option written as a fraction over 1"));
    EXPECT_TRUE(report.has(b, "s_02", "a wrong option equals the right one"));
    // The negative checks look for one word of the finding's text, so they also catch a variant of
    // the message. Here 42/63 does equal 2/3, but the question asks for the irreducible form,
    // which makes it a fair wrong option.
    EXPECT_FALSE(report.has(b, "s_03", "equals"));
    EXPECT_TRUE(report.has(b, "s_04", "two wrong options are equal"));
    EXPECT_TRUE(report.has(b, "s_04", "repeats its side"));
    EXPECT_TRUE(report.has("curriculum/adaptive_v2/catalog.json", "s", "the mistake shown is true"));
    EXPECT_FALSE(report.has("curriculum/adaptive_v2/catalog.json", "t", "true"));
    EXPECT_TRUE(report.has("curriculum/teacher/s.json", "s_01", "the mistake shown is true"));
    EXPECT_TRUE(report.has(cards, "X_M1_001", "a wrong option equals the right one"));
    EXPECT_TRUE(report.has(cards, "X_M1_002", "control character U+000c"));
    EXPECT_TRUE(report.has(cards, "X_M1_003", "counted noun"));
}
