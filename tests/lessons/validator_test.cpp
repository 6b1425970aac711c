/*
 * Checks how a typed answer is graded against a JSON spec, from the clean-up of the text through
 * its evaluation to the status and reason. A large table runs as one parameterised test and fixes
 * the verdict for each kind of answer. The remaining tests take the parts alone: the text
 * clean-up, the length and nesting caps, the expression reader and the numeric comparison. The
 * reader is stricter than the validator, which first inserts product signs and replaces symbols,
 * so a text the reader refuses may still be graded.
 */
#include "lessons/answers/AnswerExpression.h"
#include "lessons/answers/GlobalMathValidator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// A listed spelling can rescue an answer that evaluation would not: the Arabic digit ٣ is unknown
// as a number but correct when accepted holds it, and the list works even for a type the validator
// does not handle. A fraction that must be reduced is the exception. Its form is checked before
// the list, so a plain 1 stays wrong there although the list names it.
struct GradeCase {
    const char* name;
    // Kept as text and parsed in the test, so a row shows the spec just as a card would store it.
    // A value may be a number or text to evaluate: "2^10" accepts 1024. A value that cannot be
    // read gives unknown and never wrong, since the learner is not at fault.
    const char* spec;  // JSON
    // Graded after clean-up, which explains some surprising rows. 6.02e23 becomes 6.02*e23 and no
    // longer reads as a number, while 6.02×10^23 does. An infinity inside the calculation also
    // stops the reading: 1/(1/0) would otherwise come out as 0 and match the value 0.
    const char* text;
    // One of correct, wrong and unknown. Unknown means that no verdict was possible, and in this
    // table its reason ends in "-> IA".
    const char* status;
    // For expressions the reason counts matches over usable samples. 2x-1 against 2x+1 differs by
    // 2 everywhere and gives 0/7, while sqrt(x) cannot be evaluated at the two negative samples
    // and gives 5/5. If only two samples are usable, as with sqrt(x-3), the result is unknown even
    // when both agree.
    const char* reason;
};

const json EXPR_2X1 = json::parse(R"j({"type":"expression","value":"2x+1"})j");

// One row per behaviour of the validator, named so a failure says which.
const GradeCase GRADES[] = {
    // expressions, sampled at seven values of x
    {"implicit product", R"j({"type":"expression","value":"2x+1"})j", "2x+1", "correct", "sampling(7/7)"},
    {"reordered", R"j({"type":"expression","value":"2x+1"})j", "1+x*2", "correct", "sampling(7/7)"},
    {"caret power", R"j({"type":"expression","value":"x**2-1"})j", "(x+1)(x-1)", "correct", "sampling(7/7)"},
    {"wrong expression", R"j({"type":"expression","value":"2x+1"})j", "2x-1", "wrong", "sampling(0/7)"},
    {"negative samples skipped", R"j({"type":"expression","value":"sqrt(x)"})j", "sqrt(x)", "correct", "sampling(5/5)"},
    {"root sign", R"j({"type":"expression","value":"sqrt(x)"})j", "√(x)", "correct", "sampling(5/5)"},
    {"two samples only", R"j({"type":"expression","value":"x"})j", "sqrt(x-3)+x-sqrt(x-3)", "unknown", "insufficient-samples -> IA"},
    {"x(x+1) does not read", R"j({"type":"expression","value":"x*(x+1)"})j", "x(x+1)", "unknown", "insufficient-samples -> IA"},
    {"x2 does not read", R"j({"type":"expression","value":"2*x"})j", "x2", "unknown", "insufficient-samples -> IA"},
    {"sign below power", R"j({"type":"expression","value":"-(x**2)"})j", "-x^2", "correct", "sampling(7/7)"},
    {"power to the right", R"j({"type":"expression","value":"2**(x**2)"})j", "2^x^2", "correct", "sampling(7/7)"},
    {"functions", R"j({"type":"expression","value":"exp(ln(abs(x)))"})j", "abs(x)", "correct", "sampling(7/7)"},
    {"trigonometry", R"j({"type":"expression","value":"1"})j", "sin(x)^2+cos(x)^2", "correct", "sampling(7/7)"},
    {"numeric expression value", R"j({"type":"expression","value":4})j", "2+2+0x", "correct", "sampling(7/7)"},
    {"comparison is no value", R"j({"type":"expression","value":"x"})j", "x<=3", "unknown", "insufficient-samples -> IA"},
    {"reference unreadable", R"j({"type":"expression","value":"x((("})j", "x", "unknown", "insufficient-samples -> IA"},
    // numbers
    {"x in a number", R"j({"type":"number","value":3})j", "x+1", "unknown", "parse-fail -> IA"},
    {"spaced division", R"j({"type":"number","value":0.5})j", "1 / 2", "correct", "numeric"},
    {"three quarters", R"j({"type":"number","value":0.75})j", "3/4", "correct", "numeric"},
    {"six eighths", R"j({"type":"number","value":0.75})j", "6/8", "correct", "numeric"},
    {"integer division is real", R"j({"type":"number","value":0.5})j", "1/2", "correct", "numeric"},
    {"wrong number", R"j({"type":"number","value":8})j", "7", "wrong", "numeric"},
    {"within tolerance", R"j({"type":"number","value":3.14,"tolerance":0.01})j", "pi", "correct", "numeric"},
    {"outside tolerance", R"j({"type":"number","value":3.14})j", "pi", "wrong", "numeric"},
    {"text reference", R"j({"type":"number","value":"2^10"})j", "1024", "correct", "numeric"},
    {"unreadable reference", R"j({"type":"number","value":"abc"})j", "3", "unknown", "parse-fail -> IA"},
    {"no value", R"j({"type":"number"})j", "3", "unknown", "parse-fail -> IA"},
    {"Arabic-Indic digits", R"j({"type":"number","value":3})j", "٣", "unknown", "parse-fail -> IA"},
    {"Arabic-Indic digits listed", R"j({"type":"number","value":3,"accepted":["٣"]})j", "٣", "correct", "accepted-list"},
    {"Unicode minus", R"j({"type":"number","value":-2})j", "−2", "unknown", "parse-fail -> IA"},
    {"scientific notation", R"j({"type":"number","value":6.02e23})j", "6.02×10^23", "correct", "numeric"},
    {"scientific wrong", R"j({"type":"number","value":6.02e23})j", "6.03×10^23", "wrong", "numeric"},
    {"tiny values keep the absolute bound", R"j({"type":"number","value":0.0000001})j", "0", "correct", "numeric"},
    {"division by zero", R"j({"type":"number","value":1})j", "1/0", "unknown", "parse-fail -> IA"},
    {"hidden infinity", R"j({"type":"number","value":0})j", "1/(1/0)", "unknown", "parse-fail -> IA"},
    {"overflow", R"j({"type":"number","value":1})j", "10^400", "unknown", "parse-fail -> IA"},
    {"root of a negative", R"j({"type":"number","value":1})j", "sqrt(-1)", "unknown", "parse-fail -> IA"},
    {"exponent letter is a product", R"j({"type":"number","value":6.02e23})j", "6.02e23", "unknown", "parse-fail -> IA"},
    {"blank answer", R"j({"type":"number","value":1})j", "   ", "unknown", "parse-fail -> IA"},
    {"dollars removed", R"j({"type":"number","value":8})j", "$8$", "correct", "numeric"},
    // fractions
    {"reduced: not lowest", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "6/8", "wrong", "non-irreductible"},
    {"reduced: right", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "3/4", "correct", "fraction-reduite"},
    {"reduced: decimal", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "0.75", "wrong", "forme-non-fractionnaire"},
    {"reduced: zero denominator", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "3/0", "wrong", "denominator-zero"},
    {"reduced: negative denominator", R"j({"type":"fraction","value":-0.75,"require_reduced":true})j", "3/-4", "correct", "fraction-reduite"},
    {"reduced: wrong value", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "2/3", "wrong", "fraction-reduite"},
    {"reduced: zero over one", R"j({"type":"fraction","value":0,"require_reduced":true})j", "0/1", "correct", "fraction-reduite"},
    {"reduced: zero over five", R"j({"type":"fraction","value":0,"require_reduced":true})j", "0/5", "wrong", "non-irreductible"},
    {"reduced: before the list", R"j({"type":"fraction","value":1,"require_reduced":true,"accepted":["1"]})j", "1", "wrong", "forme-non-fractionnaire"},
    {"reduced: form before reference", R"j({"type":"fraction","value":"zz","require_reduced":true})j", "6/8", "wrong", "non-irreductible"},
    {"reduced: reference unreadable", R"j({"type":"fraction","value":"zz","require_reduced":true})j", "3/4", "unknown", "parse-fail -> IA"},
    {"reduced: text value", R"j({"type":"fraction","value":"5/6","require_reduced":true})j", "5/6", "correct", "fraction-reduite"},
    {"reduced: slash at the end", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "3/", "wrong", "forme-non-fractionnaire"},
    {"reduced: two slashes", R"j({"type":"fraction","value":0.75,"require_reduced":true})j", "3/4/1", "wrong", "forme-non-fractionnaire"},
    {"reduced: beyond 64 bits", R"j({"type":"fraction","value":0.5,"require_reduced":true})j", "1/99999999999999999999", "unknown", "parse-fail -> IA"},
    {"not reduced: decimal", R"j({"type":"fraction","value":"3/4"})j", "0.75", "correct", "numeric"},
    {"not reduced: unreadable", R"j({"type":"fraction","value":"3/4"})j", "3/4x", "unknown", "parse-fail -> IA"},
    // sets
    {"set in any order", R"j({"type":"set","value":[1,3]})j", "{3;1}", "correct", "set"},
    {"set too small", R"j({"type":"set","value":[1,3]})j", "{1}", "wrong", "set-size"},
    {"repeated items count", R"j({"type":"set","value":[2]})j", "{2,2}", "wrong", "set-size"},
    {"empty set", R"j({"type":"set","value":[]})j", "{}", "correct", "set"},
    {"Arabic comma", R"j({"type":"set","value":[1,2]})j", "{1،2}", "correct", "set"},
    {"set wrong element", R"j({"type":"set","value":[1,3]})j", "{1;4}", "wrong", "set"},
    {"set item unreadable", R"j({"type":"set","value":[1,3]})j", "{1;a}", "unknown", "parse-fail -> IA"},
    {"set reference unreadable", R"j({"type":"set","value":[1,"a"]})j", "{1;3}", "unknown", "invalid-reference -> IA"},
    {"set reference not a list", R"j({"type":"set","value":"1,3"})j", "{1;3}", "unknown", "invalid-reference -> IA"},
    {"set text elements", R"j({"type":"set","value":["1/2","sqrt(2)"]})j", "{√(2);0.5}", "correct", "set"},
    // intervals
    {"interval infinity sign", R"j({"type":"interval","value":"]-inf,2]"})j", "]-∞,2]", "correct", "interval"},
    {"interval other separator", R"j({"type":"interval","value":"[1,2]"})j", "[1;2]", "wrong", "interval"},
    {"interval listed spelling", R"j({"type":"interval","value":"[3;5]","accepted":["[3,5]"]})j", "[3,5]", "correct", "accepted-list"},
    // points and vectors
    {"point with semicolon", R"j({"type":"point","value":[1,2]})j", "(1;2)", "correct", "components"},
    {"point order matters", R"j({"type":"point","value":[1,2]})j", "(2,1)", "wrong", "components"},
    {"point dimension", R"j({"type":"point","value":[1,2]})j", "(1,2,3)", "wrong", "dim"},
    {"vector brackets", R"j({"type":"vector","value":[5,-6]})j", "[5;-6]", "correct", "components"},
    // booleans
    {"Vrai", R"j({"type":"boolean","value":true})j", "Vrai", "correct", "boolean"},
    {"نعم", R"j({"type":"boolean","value":true})j", "نعم", "correct", "boolean"},
    {"one", R"j({"type":"boolean","value":true})j", "1", "correct", "boolean"},
    {"خطأ for true", R"j({"type":"boolean","value":true})j", "خطأ", "wrong", "boolean"},
    {"faux", R"j({"type":"boolean","value":false})j", "FAUX", "correct", "boolean"},
    {"other word", R"j({"type":"boolean","value":true})j", "oui", "unknown", "unrecognized-bool -> IA"},
    // unhandled types and specs
    {"missing type", R"j({"value":3})j", "3", "unknown", "type non géré -> IA"},
    {"empty type", R"j({"type":"","value":3})j", "3", "unknown", "type non géré -> IA"},
    {"other type", R"j({"type":"matrix","value":3})j", "3", "unknown", "type non géré -> IA"},
    {"list applies to any type", R"j({"type":"matrix","accepted":["I"]})j", "I", "correct", "accepted-list"},
    {"numbers in the list", R"j({"type":"matrix","accepted":[3, 0.75, 2.0]})j", "2", "correct", "accepted-list"},
    {"not a spec", R"j([1,2])j", "1", "unknown", "type non géré -> IA"},
};

// Sets compare their size first and count repeats, so {2,2} is too large for [2]; after that the
// order is free and elements compare by value, so 0.5 meets "1/2". Points and vectors also compare
// by value but keep their order. Intervals are compared as cleaned text, which is why [1;2] does
// not match [1,2] unless the spelling is listed.
class ValidatorGrade : public ::testing::TestWithParam<GradeCase> {};

// In the reduced-fraction rows the form decides before the value. 6/8 equals 0.75 but its terms
// share the factor 2, so it is wrong, and it is wrong even when the reference cannot be read. 0/5
// fails likewise, since 0 and 5 share the factor 5, while 0/1 passes. With a sound form the value
// is compared, so 2/3 is wrong for 0.75 under the reason fraction-reduite.
TEST_P(ValidatorGrade, GivesStatusAndReason) {
    const GradeCase& c = GetParam();
    // Table texts hold Arabic letters and signs such as √, so they have to be decoded as UTF-8.
    const auto result = GlobalMathValidator::grade(json::parse(c.spec), QString::fromUtf8(c.text));
    EXPECT_EQ(result.status, QString::fromUtf8(c.status)) << c.text;
    // The reason separates routes that end in the same status, such as a number that matched by
    // value and one found in the accepted list.
    EXPECT_EQ(result.reason, QString::fromUtf8(c.reason)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidatorGrade, ::testing::ValuesIn(GRADES), [](const auto& info) {
    // GoogleTest allows only letters, digits and underscores in these names and wants them unique.
    // "x(x+1) does not read" becomes x_x_1__does_not_read_7.
    std::string name;
    // The cast matters: bytes of Arabic names can be negative as plain char, and std::isalnum is
    // undefined for those.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum((unsigned char)*p) ? *p : '_';
    // Names made only of Arabic letters turn into bare underscores, so the index is what keeps
    // them apart and tells which row failed.
    return name + "_" + std::to_string(info.index);
});

TEST(ValidatorClean, NormalisesInOrder) {
    // A product sign goes in after a digit or a closing bracket but not between a letter and an
    // opening bracket, because x(x+1) has the same shape as a call like sqrt(3). For the same
    // reason of form x2 stays as it is, and the expression reader later refuses both. Letters and
    // symbols outside the replaced ones pass through unchanged.
    const struct {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"  2 x + 1 \n", "2*x+1"},
        {"$3(x+1)$", "3*(x+1)"},
        {"(x+1)(x-1)", "(x+1)*(x-1)"},
        {"2√(3)", "2*sqrt(3)"},
        {"x2", "x2"},
        {"x(x+1)", "x(x+1)"},
        {"{1،2}", "{1,2}"},
        {"3×4·5÷6", "3*4*5/6"},
        {"x∈ℝ", "x∈R"},
        {"]-∞;2]", "]-inf;2]"},
        {"x≤3≥y", "x<=3>=y"},
        {"x^2^3", "x**2**3"},
        {"6.02e23", "6.02*e23"},
        {"x\t+1", "x\t+1"},  // only the space character goes inside
        {"٣٫٥", "٣٫٥"},        // Arabic-Indic digits and separator stay
        {"2", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(GlobalMathValidator::clean(QString::fromUtf8(c.raw)), QString::fromUtf8(c.clean)) << c.raw;
}

// Over the caps an expression does not read, whatever it holds, and says so at once.
TEST(ValidatorCaps, LongOrDeepTextsAreUnknown) {
    // The length is 3 + 126*2 + 1 = 256. The added terms are all zero, so the value is still x+1
    // and only the length can change the verdict.
    const QString at_cap = QStringLiteral("x+1") + QStringLiteral("+0").repeated(126) + QStringLiteral("0");
    // One more zero in the last term makes 257 characters of the same value.
    const QString over_cap = at_cap + QStringLiteral("0");
    // Guards the construction: if the text were shorter, the two checks below would not sit on the
    // border.
    ASSERT_EQ(at_cap.size(), 256);
    const json spec = json::parse(R"j({"type":"expression","value":"x+1"})j");
    EXPECT_EQ(GlobalMathValidator::grade(spec, at_cap).status, "correct");
    // Reported like an expression that cannot be read, with no separate reason for the length.
    EXPECT_EQ(GlobalMathValidator::grade(spec, over_cap).reason, "insufficient-samples -> IA");

    // With 67 and 83 characters, both texts are far below the length cap, so depth alone separates
    // them.
    const QString deep32 = QString(32, u'(') + QStringLiteral("x+1") + QString(32, u')');
    const QString deep40 = QString(40, u'(') + QStringLiteral("x+1") + QString(40, u')');
    EXPECT_EQ(GlobalMathValidator::grade(spec, deep32).status, "correct");
    const auto deep = GlobalMathValidator::grade(spec, deep40);
    EXPECT_EQ(deep.status, "unknown");
    EXPECT_EQ(deep.reason, "insufficient-samples -> IA");
    // Function calls nest too.
    QString calls = QStringLiteral("x");
    // Each turn adds 5 characters, which makes 166 in the end, again well under the length cap.
    // The 33 calls go one level beyond the 32 brackets that passed above.
    for (int i = 0; i < 33; ++i) calls = QStringLiteral("abs(") + calls + QStringLiteral(")");
    EXPECT_EQ(GlobalMathValidator::grade(spec, calls).status, "unknown");
    // A long run of signs reads without recursion.
    EXPECT_EQ(GlobalMathValidator::grade(json::parse(R"j({"type":"number","value":-1})j"),
                                         QString(201, u'-') + QStringLiteral("1")).status,
              "correct");
    // A reader that recursed once per bracket could exhaust the stack here, so the caps have to
    // stop it early.
    EXPECT_EQ(GlobalMathValidator::grade(spec, QString(100'000, u'(')).status, "unknown");
}

TEST(AnswerExpressionTest, ReadsLiteralsAndRejectsTheRest) {
    // These texts go to the reader without clean-up, so powers are written ** and a product needs
    // its sign: 2x is refused here although the validator accepts it. The power binds tighter than
    // the sign before it, which gives -4 for -2**2 and 4 for (-2)**2.
    const struct {
        const char* text;
        bool reads;
        double value;
    } cases[] = {
        {"3.", true, 3}, {".5", true, 0.5}, {"1.5e2", true, 150}, {"2E-1", true, 0.2}, {"pi", true, 3.141592653589793},
        {"2**-1", true, 0.5}, {"-2**2", true, -4}, {"(-2)**2", true, 4}, {"2*-3", true, -6}, {"--3", true, 3},
        {"1.2.3", false, 0}, {"3e", false, 0}, {"2x", false, 0}, {"x", false, 0}, {"pi2", false, 0}, {"sqrt", false, 0},
        {"sqrt 4", false, 0}, {"sin(1,2)", false, 0}, {"()", false, 0}, {"1+", false, 0}, {"(1", false, 0}, {"1)", false, 0},
        {"1***2", false, 0}, {"", false, 0}, {"1e999", false, 0}, {"ln(0)", false, 0}, {"(-8)**(1/3)", false, 0},
    };
    for (const auto& c : cases) {
        // The flag false forbids x, so the bare "x" must not read. The optional is empty both for
        // a text that does not parse and for a result that is no finite number, such as 1e999,
        // ln(0) or (-8)**(1/3).
        const auto v = AnswerExpression::parse(QString::fromUtf8(c.text), false).evaluate();
        EXPECT_EQ(v.has_value(), c.reads) << c.text;
        // Tests the optional again, since dereferencing an empty one is undefined and the check
        // above does not stop the loop.
        if (v && c.reads) EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    const AnswerExpression e = AnswerExpression::parse(u"3*x**2-5*x+2", true);
    // Fatal, because the next lines dereference the results without asking.
    ASSERT_TRUE(e.ok());
    // 3*4 - 5*2 + 2 = 4, and at -1 the terms are 3 + 5 + 2 = 10. The same parsed expression serves
    // both values.
    EXPECT_DOUBLE_EQ(*e.evaluate(2.0), 4.0);
    EXPECT_DOUBLE_EQ(*e.evaluate(-1.0), 10.0);
}

// Two values agree when they are close absolutely or relative to their size. Near 1 the absolute
// bound decides: 5e-7 passes and 2e-6 does not. At 6.02e23 a relative error of 5e-10 is about 3e14
// in absolute terms, so only the relative bound can let it pass, and 5e-9 is already too much.
TEST(ValidatorAgree, AbsoluteOrRelative) {
    EXPECT_TRUE(GlobalMathValidator::agree(1.0, 1.0 + 5e-7, GlobalMathValidator::EPS));
    EXPECT_FALSE(GlobalMathValidator::agree(1.0, 1.0 + 2e-6, GlobalMathValidator::EPS));
    EXPECT_TRUE(GlobalMathValidator::agree(6.02e23, 6.02e23 * (1 + 5e-10), GlobalMathValidator::EPS));
    EXPECT_FALSE(GlobalMathValidator::agree(6.02e23, 6.02e23 * (1 + 5e-9), GlobalMathValidator::EPS));
    // A card's own tolerance stays: a tight one still admits only rounding.
    EXPECT_FALSE(GlobalMathValidator::agree(100.0, 100.5, 0.1));
}

}  // namespace
