// The packaged lessons and flashcard banks pass the content checker, and the checker catches each
// kind of fault on a small tree of files written for the purpose.
#include "ContentCheck.h"
#include "PackagedTree.h"

#include "engine/Paths.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/LessonManager.h"
#include "missions/DreamStudyPlan.h"
#include "lessons/answers/GlobalMathValidator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <QRegularExpression>

using ContentCheck::Report;

// The empty override comes first so that the check reads the app's own packaged data and not a
// tree that another test has put in its place. Both checkers add to the same report, so one look
// at its findings covers the files and the programme.
TEST(PackagedContent, PassesEveryCheck) {
    Paths::set_packaged_override(QString());
    Report report = ContentCheck::check_files();
    ContentCheck::check_programme(report);
    std::cout << report.counts().toStdString() << std::endl;
    // The report text is printed on failure, so a broken lesson or card is named in the test log
    // without a debugger. The year counts below come from the same report; a year with no entry
    // reads as 0 and so fails the test.
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // Every served year has lessons, so the hub never shows an empty year.
    for (const char* year : {"4AM", "1AS", "2AS", "3AS"}) EXPECT_GT(report.lessons_per_year.value(year), 0) << year;
}

TEST(MathsText, FaultsAreNamed) {
    // The fault is a fragment of the problem's wording, so rewording a message in the checker
    // means changing the fragment here too. Backslashes are doubled for C++: the four in the cases
    // row stand for the two that end a row in TeX.
    struct Case { const char* text; const char* fault; };  // fault empty: the text reads right
    const Case cases[] = {
        {"احسب $\\frac{1}{2}+x^{2}$ ثم بسّط.", ""},
        {"$\\begin{cases} x+y=3\\\\ x-y=1 \\end{cases}$", ""},
        {"$\\left(\\frac{2}{3}\\right)^{2}$ و $\\mathbb{R}$", ""},
        {"$x^10$", "several digits"},
        {"$\\frac{1}{2$", "opening brace without"},
        {"$a}+b$", "closing brace without"},
        {"$\\fraq{1}{2}$", "unknown command \\fraq"},
        {"النتيجة $x+1", "unclosed $"},
        {"x^2 خارج الصيغة", "script outside $"},
        {"\\sqrt{2} خارج الصيغة", "TeX command outside $"},
        {"$\\mathbb{W}$", "blackboard letter"},
        {"$\\left (x\\right)$", "not followed at once"},
        {"$\\left(x$", "do not pair"},
        {"$\\begin{cases} a \\end{array}$", "without its \\begin"},
        {"$\\begin{bcases} a \\end{bcases}$", "unknown environment"},
        {"$a$$b$", "double dollar"},
        {"$x^{}$", "empty script"},
    };
    // A text that reads right must give no problem at all. For a faulty one it is enough that one
    // of the problems holds the fragment, since a single slip can lead to more than one: the list
    // is joined and searched as a whole.
    for (const Case& c : cases) {
        const QStringList problems = ContentCheck::tex_problems(QString::fromUtf8(c.text));
        if (QByteArray(c.fault).isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << c.text << ": " << problems.join("; ").toStdString();
        } else {
            EXPECT_TRUE(problems.join('\n').contains(QString::fromUtf8(c.fault)))
                << c.text << " gave: " << problems.join("; ").toStdString();
        }
    }
}

// These cases pin down how a typed answer is read. A number before a root or a bracket multiplies,
// so (1+2)(4) is 12, and the power binds before the minus sign, so -2^2 is -4 and not 4. A decimal
// comma, a division by zero and an unfinished product are refused, not given a value.
TEST(AnswerEvaluation, ReadsTypedAnswersAsTheValidatorDoes) {
    struct Case { const char* typed; bool with_x; double x; bool ok; double value; };
    const Case cases[] = {
        {"3/4", false, 0, true, 0.75},
        {"2sqrt(3)", false, 0, true, 2 * std::sqrt(3.0)},
        {"x^2+1", true, 2, true, 5},
        {"2x-3", true, 4, true, 5},
        {"(1+2)(4)", false, 0, true, 12},
        {"-2^2", false, 0, true, -4},
        {"7,5", false, 0, false, 0},
        {"x+1", false, 0, false, 0},
        {"1/0", false, 0, false, 0},
        {"3*", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        // A null pointer tells the evaluator that x has no value, which is why "x+1" must be
        // refused while "x^2+1" with x at 2 gives 5. The with_x flag is needed because an x of 0
        // is itself a usable value.
        const bool ok = ContentCheck::evaluate(c.typed, &v, c.with_x ? &c.x : nullptr);
        EXPECT_EQ(ok, c.ok) << c.typed;
        // Values are compared only when the answer was meant to be read and was read. The 0 in the
        // refused rows is a filler and is never checked.
        if (ok && c.ok) EXPECT_NEAR(v, c.value, 1e-9) << c.typed;
    }
}

namespace {

// These values have to agree with each other: the lesson built in Tree names its practice bank as
// "ported/4AM_M1", which is BANK without the leading folder and the ending. Changing one path
// alone breaks the link between lesson and bank, and the valid tree then has a finding.
const QString TITLE = QStringLiteral("الأعداد الناطقة والحساب عليها");
const QString BANK = "flashcards/ported/4AM_M1.json";
const QString ALL = "flashcards/ported/ALL.json";
const QString LESSON = "lessons/4AM_MATH_M1_LESSON.json";

// Holds the fields shared by multiple-choice and typed cards, so a new field that every card must
// carry is added here once. The focus and dream cards further down start from it as well and then
// replace or remove what does not fit them.
QJsonObject tagged(const QString& id) {
    return {{"id", id}, {"level", "4AM"}, {"streams", QJsonArray{"common_core"}}, {"module", "M1"},
            {"module_title", TITLE}, {"tier", 2}, {"hint", QStringLiteral("اجمع العددين.")},
            {"flashcard_summary", QStringLiteral("الناتج صحيح.")},
            {"visual_reveal_steps", QJsonArray{"$1+1=2$"}}};
}

QJsonObject option(const QString& text, bool correct) { return {{"text", text}, {"is_correct", correct}}; }

QJsonObject mcq_card(int n) {
    // The number is padded to three digits, so card 1 gets the id 4AM_M1_001. The expected ids in
    // the fault tables rely on this form.
    QJsonObject c = tagged(QString("4AM_M1_%1").arg(n, 3, 10, QChar('0')));
    c["question"] = QString::fromUtf8("كم يساوي $%1+1$؟").arg(n);
    c["validation"] = "mcq";
    // The remainder keeps the stage between 1 and 4, the range a module bank allows: card 3 gets
    // stage 4 and card 4 gets stage 1. Stage 5 can't come out of this, so the focus decks set
    // their own.
    c["focus_stage"] = 1 + n % 4;
    // The right answer n+1 comes first, followed by n+2 and n. For card 3 the options are 4, 5 and
    // 3, so they differ for every n and exactly one is marked correct.
    c["options"] = QJsonArray{option(QString("$%1$").arg(n + 1), true), option(QString("$%1$").arg(n + 2), false),
                              option(QString("$%1$").arg(n), false)};
    return c;
}

// Typed cards are numbered from 100 so that their ids can't meet those of the multiple-choice
// cards, which run from 001 to 012 in the tree. The spec, the model answer and the last solution
// step all say 4, while the typical mistake 22 must stay a wrong answer; the fault cases break
// these one at a time.
QJsonObject input_card(int n = 100) {
    QJsonObject c = tagged(QString("4AM_M1_%1").arg(n));
    c["question"] = QString::fromUtf8("احسب $2+2$.");
    c["validation"] = "input";
    c["answer_spec"] = QJsonObject{{"type", "number"}, {"value", 4}};
    c["answer"] = "$4$";
    c["typical_mistake"] = "22";
    c["solution_steps"] = QJsonArray{"$2+2=4$"};
    return c;
}

// An example step is an object with a "text" and a "rule". The rule may be empty, as it is here,
// but a bare string in place of the object is a fault that has its own case below.
QJsonObject section() {
    return {{"heading", QStringLiteral("الجمع")}, {"body", QStringLiteral("نجمع $a$ و $b$.")},
            {"key_points", QJsonArray{"$a+b=b+a$"}},
            {"examples", QJsonArray{QJsonObject{{"prompt", "$2+3$"},
                                                {"solution_steps", QJsonArray{QJsonObject{{"text", "$=5$"}, {"rule", ""}}}}}}}};
}

// A small packaged tree that passes every file check: one lesson, its bank and the general deck.
struct Tree {
    // Three sections is the fewest a lesson may have, so a case that drops one crosses the limit.
    // The practice entry has to name a packaged bank that holds typed cards of the module it
    // gives.
    QJsonObject lesson{{"title", QStringLiteral("الجمع")}, {"module_title", TITLE}, {"est_minutes", 20},
                       {"level", "4AM"}, {"module", "M1"}, {"streams", QJsonArray{"common_core"}},
                       {"objectives", QJsonArray{QStringLiteral("جمع عددين.")}},
                       {"sections", QJsonArray{section(), section(), section()}},
                       {"summary", QStringLiteral("نجمع.")},
                       {"practice", QJsonObject{{"file", "ported/4AM_M1"}, {"module", "M1"}, {"label", QStringLiteral("تدرّب")}}}};
    QJsonArray bank;
    QJsonArray all;
    QByteArray bank_text;  // when set, written as the bank instead of `bank`
    // The bank holds 12 multiple-choice cards at indexes 0 to 11 and 8 typed cards at 12 to 19,
    // exactly the least that the checker accepts. Removing a single card of either kind is
    // therefore enough to raise a finding. The general deck begins as an equal copy, and later
    // changes to one do not reach the other.
    Tree() {
        for (int n = 1; n <= 12; ++n) bank.append(mcq_card(n));
        for (int n = 100; n < 108; ++n) bank.append(input_card(n));
        all = bank;
    }
    static QJsonObject card(QJsonArray& a, int i) { return a[i].toObject(); }
    // Changes card i the same way in its bank and in the general deck.
    void edit(int i, const std::function<void(QJsonObject&)>& f) {
        // toObject gives a copy, so the changed card has to be written back. Both arrays must
        // still hold the same card at index i, so call this before removing anything. Changing the
        // bank alone would add a second fault, a general deck copy that differs.
        QJsonObject c = bank[i].toObject();
        f(c);
        bank[i] = c;
        all[i] = c;
    }
};

// Each call writes the lesson, the bank and the general deck afresh, puts the tree in use and then
// runs the file checks. A test may write more files before calling it, such as a quiz deck, and
// they are checked along with these three.
class ContentFixture : public PackagedTree {
protected:
    Report check(const Tree& t) {
        write(LESSON, QJsonDocument(t.lesson).toJson());
        // The raw text takes the place of the bank only when it is not empty. It lets a case write
        // what a QJsonArray can't hold, such as a single object or JSON that breaks off in the
        // middle.
        write(BANK, t.bank_text.isEmpty() ? QJsonDocument(t.bank).toJson() : t.bank_text);
        write(ALL, QJsonDocument(t.all).toJson());
        use();
        return ContentCheck::check_files();
    }
};

}  // namespace

// This is the ground the fault cases stand on: a finding there can be put down to the fault only
// because the unchanged tree has none. The counts are keyed by the bank's path below flashcards/
// without its ending.
TEST_F(ContentFixture, ValidTreeHasNoFinding) {
    const Report r = check(Tree());
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    EXPECT_EQ(r.mcq_per_bank.value("ported/4AM_M1"), 12);
    EXPECT_EQ(r.input_per_bank.value("ported/4AM_M1"), 8);
    EXPECT_EQ(r.lessons_per_year.value("4AM"), 1);
}

TEST_F(ContentFixture, EachKindOfFaultIsReportedWithItsFileAndCard) {
    // An empty card means that the finding belongs to the file as a whole. Otherwise it is the id
    // the card has after the fault: the case that gives card 4 the id of card 1 expects the
    // finding under 4AM_M1_001.
    struct Case {
        const char* name;
        std::function<void(Tree&)> fault;
        QString file;
        QString card;
        QString message;
    };
    auto options = [](std::initializer_list<QJsonObject> list) {
        QJsonArray a;
        for (const QJsonObject& o : list) a.append(o);
        return a;
    };
    // The index given to edit decides the id to expect: 0 is 4AM_M1_001, 12 is the first typed
    // card, 4AM_M1_100, and 13 is 4AM_M1_101. To add a case, pick a card of the right kind and
    // change no more than the fault needs.
    const QList<Case> cases = {
        {"two correct options", [&](Tree& t) { t.edit(0, [&](QJsonObject& c) { c["options"] = options({option("$1$", true), option("$2$", true)}); }); },
         BANK, "4AM_M1_001", "2 options are marked correct"},
        {"no correct option", [&](Tree& t) { t.edit(1, [&](QJsonObject& c) { c["options"] = options({option("$1$", false), option("$2$", false)}); }); },
         BANK, "4AM_M1_002", "0 options are marked correct"},
        {"options alike", [&](Tree& t) { t.edit(2, [&](QJsonObject& c) { c["options"] = options({option("$1$", true), option(" $1$ ", false)}); }); },
         BANK, "4AM_M1_003", "two options read alike"},
        {"plain-text options", [&](Tree& t) { t.edit(2, [](QJsonObject& c) { c["options"] = QJsonArray{"$1$", "$2$"}; }); },
         BANK, "4AM_M1_003", "an option must be an object"},
        {"repeated id", [](Tree& t) { t.edit(3, [](QJsonObject& c) { c["id"] = "4AM_M1_001"; }); },
         BANK, "4AM_M1_001", "used by another card"},
        {"stream of another year", [](Tree& t) { t.edit(4, [](QJsonObject& c) { c["streams"] = QJsonArray{"mathematics"}; }); },
         BANK, "4AM_M1_005", "not a stream of 4AM"},
        {"unknown module", [](Tree& t) { t.edit(4, [](QJsonObject& c) { c["module"] = "M13"; }); },
         BANK, "4AM_M1_005", "not a module of 4AM"},
        {"card in the wrong bank", [](Tree& t) { t.edit(4, [](QJsonObject& c) { c["module"] = "M2"; c["module_title"] = QStringLiteral("مبرهنة طالس وتطبيقاتها"); }); },
         BANK, "4AM_M1_005", "not those of its bank"},
        {"module title the badges cannot match", [](Tree& t) { t.edit(5, [](QJsonObject& c) { c["module_title"] = QStringLiteral("الكسور"); }); },
         BANK, "4AM_M1_006", "\"module_title\""},
        {"tier out of range", [](Tree& t) { t.edit(6, [](QJsonObject& c) { c["tier"] = 7; }); },
         BANK, "4AM_M1_007", "\"tier\""},
        {"broken maths in a question", [](Tree& t) { t.edit(7, [](QJsonObject& c) { c["question"] = "$\\frac{1}{2$"; }); },
         BANK, "4AM_M1_008", "question: an opening brace"},
        {"question that is a bare formula", [](Tree& t) { t.edit(7, [](QJsonObject& c) { c["question"] = "$\\int_{0}^{1}x\\,dx$:"; }); },
         BANK, "4AM_M1_008", "no Arabic words"},
        {"broken maths in an option", [&](Tree& t) { t.edit(7, [&](QJsonObject& c) { c["options"] = options({option("$\\sqrtt{2}$", true), option("$2$", false)}); }); },
         BANK, "4AM_M1_008", "option: an unknown command"},
        {"no hint", [](Tree& t) { t.edit(8, [](QJsonObject& c) { c.remove("hint"); }); },
         BANK, "4AM_M1_009", "\"hint\""},
        {"3AS stream that cannot see the module", [](Tree& t) { t.edit(9, [](QJsonObject& c) {
             // Id, level, module and title all move to 3AS M9 together, so that the card is
             // consistent in itself and the stream is what can't see the module. The card still
             // lies in the 4AM bank, which may raise findings of its own.
             c["id"] = "3AS_M9_001"; c["level"] = "3AS"; c["module"] = "M9"; c["module_title"] = QStringLiteral("الحساب في Z — رياضيات وتقني رياضي");
             c["streams"] = QJsonArray{"experimental_sciences"}; }); },
         BANK, "3AS_M9_001", "cannot see module M9 of 3AS"},
        {"model answer against its spec", [](Tree& t) { t.edit(12, [](QJsonObject& c) { c["answer"] = "$5$"; }); },
         BANK, "4AM_M1_100", "model answer does not show"},
        {"accepted form against the value", [](Tree& t) { t.edit(12, [](QJsonObject& c) { c["answer_spec"] = QJsonObject{{"type", "number"}, {"value", 4}, {"accepted", QJsonArray{"8/2", "5"}}}; }); },
         BANK, "4AM_M1_100", "accepted answer \"5\" differs"},
        {"expression accepted form", [](Tree& t) { t.edit(12, [](QJsonObject& c) {
             // The first form multiplies out to x^2-1 and agrees with the value. The second does
             // not: at x = 2 it gives 5 where the value gives 3. The case shows that forms are
             // compared by what they are worth and not by spelling.
             c["answer_spec"] = QJsonObject{{"type", "expression"}, {"value", "x^2-1"}, {"accepted", QJsonArray{"(x-1)(x+1)", "x^2+1"}}}; }); },
         BANK, "4AM_M1_100", "accepted answer \"x^2+1\" differs"},
        {"unreduced accepted fraction", [](Tree& t) { t.edit(12, [](QJsonObject& c) {
             // The accepted form equals the value, so the finding can come only from the rule for
             // reduced fractions and not from a difference in value.
             c["answer_spec"] = QJsonObject{{"type", "fraction"}, {"value", "4"}, {"require_reduced", true}, {"accepted", QJsonArray{"4"}}}; }); },
         BANK, "4AM_M1_100", "can never pass the reduced-fraction rule"},
        {"typical mistake the validator grades correct", [](Tree& t) { t.edit(12, [](QJsonObject& c) { c["typical_mistake"] = "8/2"; }); },
         BANK, "4AM_M1_100", "the typical mistake \"8/2\" correct"},
        {"typed card without a typical mistake", [](Tree& t) { t.edit(13, [](QJsonObject& c) { c.remove("typical_mistake"); }); },
         BANK, "4AM_M1_101", "keeps a typical mistake"},
        {"typical mistake the validator cannot read", [](Tree& t) { t.edit(12, [](QJsonObject& c) { c["typical_mistake"] = QStringLiteral("أربعة"); }); },
         BANK, "4AM_M1_100", "unknown"},
        {"true or false whose model is not graded", [](Tree& t) { t.edit(12, [](QJsonObject& c) {
             // The value is the string "yes" and not a JSON true or false, so even a model answer
             // that is the Arabic word for true does not pass.
             c["answer_spec"] = QJsonObject{{"type", "boolean"}, {"value", "yes"}}; c["answer"] = QStringLiteral("صحيح"); }); },
         BANK, "4AM_M1_100", "the model answer"},
        {"type the validator does not grade", [](Tree& t) { t.edit(12, [](QJsonObject& c) { c["answer_spec"] = QJsonObject{{"type", "text"}, {"value", "4"}}; }); },
         BANK, "4AM_M1_100", "not one the validator grades"},
        {"point answer against its spec", [](Tree& t) { t.edit(12, [](QJsonObject& c) {
             // The answer has the right two coordinates in the wrong order, so the case fails if
             // the checker merely looks for both numbers somewhere in the text.
             c["answer_spec"] = QJsonObject{{"type", "point"}, {"value", QJsonArray{1, 2}}}; c["answer"] = "$(2;1)$"; }); },
         BANK, "4AM_M1_100", "model answer does not show"},
        {"card missing from the general deck", [](Tree& t) { t.all.removeAt(10); }, ALL, "4AM_M1_011", "missing from the general deck"},
        {"general deck copy differs", [](Tree& t) { QJsonObject c = t.all[10].toObject(); c["tier"] = 3; t.all[10] = c; },
         ALL, "4AM_M1_011", "differs from its module bank's copy"},
        {"multiple-choice card without focus_stage", [](Tree& t) { t.edit(2, [](QJsonObject& c) { c.remove("focus_stage"); }); },
         BANK, "4AM_M1_003", "focus_stage from 1 to 4"},
        {"unknown explainer topic", [](Tree& t) { t.lesson["explainers"] = QJsonArray{"thales", "tales"}; }, LESSON, "", "\"tales\" is not in the explainer catalogue"},
        {"too few typed cards to practise", [](Tree& t) { t.bank.removeLast(); t.all.removeLast(); }, BANK, "", "at least 8 typed-answer cards"},
        {"too few cards to study", [](Tree& t) { t.bank.removeAt(0); t.all.removeAt(0); }, BANK, "", "at least 12 multiple-choice cards"},
        {"bank that is not a list", [](Tree& t) { t.bank_text = "{\"id\": 1}"; }, BANK, "", "not a JSON array"},
        {"truncated bank", [](Tree& t) { t.bank_text = "[{\"id\": "; }, BANK, "", "not a JSON array"},
        {"lesson of a coming-soon year", [](Tree& t) { t.lesson["level"] = "2AM"; }, LESSON, "", "not a year the app serves"},
        {"lesson with two sections", [](Tree& t) { t.lesson["sections"] = QJsonArray{section(), section()}; }, LESSON, "", "three to six sections"},
        {"lesson example step without rule", [](Tree& t) {
             // The step is a bare string in place of an object. The faulty section is put back
             // with two good ones, which keeps the count at three and leaves the rule on the
             // number of sections out of it.
             QJsonObject s = section();
             s["examples"] = QJsonArray{QJsonObject{{"prompt", "$1$"}, {"solution_steps", QJsonArray{"$=1$"}}}};
             t.lesson["sections"] = QJsonArray{s, section(), section()}; },
         LESSON, "", "needs a \"text\" and a \"rule\""},
        {"lesson practising a missing bank", [](Tree& t) {
             t.lesson["practice"] = QJsonObject{{"file", "ported/4AM_M9"}, {"module", "M9"}, {"label", "x"}}; },
         LESSON, "", "practice bank \"ported/4AM_M9\" is not packaged"},
        {"lesson practising a bank without typed cards of its module", [](Tree& t) {
             // The bank exists and has typed cards, but all of them belong to M1. The case before
             // this one names a bank that is not there at all.
             t.lesson["practice"] = QJsonObject{{"file", "ported/4AM_M1"}, {"module", "M2"}, {"label", "x"}}; },
         LESSON, "", "has no typed-answer card of module \"M2\""},
        {"lesson minutes not whole", [](Tree& t) { t.lesson["est_minutes"] = 12.5; }, LESSON, "", "\"est_minutes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh Tree, and check writes all three files again, so a fault
        // left on disk by the case before is overwritten. The trace gives the name of the case
        // when an expectation fails.
        Tree t;
        c.fault(t);
        const Report r = check(t);
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << r.text().toStdString();
    }
}

TEST_F(ContentFixture, ProgrammeNamesTheMissingHubLessonAndModules) {
    Tree t;
    // The result is dropped on purpose: the call is here to write the small tree and put it in
    // use. The programme check then fills a report of its own.
    check(t);
    Report r;
    ContentCheck::check_programme(r);
    EXPECT_TRUE(r.has("lessons/4AM_DZX_L01_LESSON.json", "", "the home hub opens this lesson")) << r.text().toStdString();
    EXPECT_TRUE(r.has("flashcards/ported/4AM_M2.json", "", "has no flashcard bank")) << r.text().toStdString();
    EXPECT_TRUE(r.has("lessons/", "", "4AM M2 has no lesson")) << r.text().toStdString();
    // The tree has a single module, whose title is expected to match none of the badge keywords,
    // so each keyword must turn up in a finding.
    for (const QString& word : ContentCheck::badge_keywords())
        EXPECT_TRUE(r.has("flashcards/", "", word)) << word.toStdString();
    // M1 has both a bank and a lesson. These two lines make sure that the checker reports what is
    // missing and does not simply list every module.
    EXPECT_FALSE(r.has("flashcards/ported/4AM_M1.json", "", "has no flashcard bank"));
    EXPECT_FALSE(r.has("lessons/", "", "4AM M1 has no lesson"));

    // A hub lesson packaged under the wrong year is as lost to the hub as a missing one.
    QJsonObject wrong = t.lesson;
    // The file name says 1AS while the level inside says 3AS, and the finding must name the year
    // the hub wanted. A second report is used so that findings from the first run can't satisfy
    // the expectation.
    wrong["level"] = "3AS";
    write("lessons/1AS_MATH_M1_LESSON.json", QJsonDocument(wrong).toJson());
    Report r2;
    ContentCheck::check_programme(r2);
    EXPECT_TRUE(r2.has("lessons/1AS_MATH_M1_LESSON.json", "", "opens this lesson for 1AS")) << r2.text().toStdString();
}

// The app's own loaders read every packaged bank and lesson as the checker sees them.

namespace {
TEST(PackagedContentLoads, EveryBankAndLessonOpensThroughTheLoaders) {
    FlashcardManager cards;
    const QStringList banks = QDir(Paths::packaged("flashcards/ported")).entryList({"*.json"}, QDir::Files);
    // Without this stop an empty folder would let the loop below run zero times and the test would
    // pass having opened nothing. The lesson names get the same guard.
    ASSERT_FALSE(banks.isEmpty());
    for (QString bank : banks) {
        if (bank.startsWith('_')) continue;  // the series' manifest and index, no banks of cards
        // The loaders take a bank's name without its ending: chopping the five characters of
        // ".json" turns 4AM_M1.json into 4AM_M1, and the folder is put in front again at each
        // call. The loop variable is a copy, so the list itself stays as it was.
        bank.chop(5);
        SCOPED_TRACE(bank.toStdString());
        EXPECT_FALSE(cards.get_all_flashcards("ported/" + bank)->empty());
        // An exam bank holds open problems only.
        if (ContentCheck::is_exam_bank("ported/" + bank))
            EXPECT_FALSE(cards.get_open_problems("ported/" + bank)->empty());
        else
            EXPECT_FALSE(cards.get_mcq_flashcards("ported/" + bank)->empty());
    }
    LessonManager lessons;
    const QStringList names = lessons.list_lessons();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(lessons.get_sections(name).empty());
    }
}
}  // namespace

TEST_F(ContentFixture, ALessonQuizDeckIsCheckedForSizeOptionsAndPlaces) {
    // Nine cards, the right option always first, one with three options.
    QJsonArray deck;
    for (int n = 1; n <= 9; ++n) {
        // The cards get new ids because those of mcq_card are already taken by the bank in the
        // tree.
        QJsonObject c = mcq_card(n);
        c["id"] = QString("4AM_MATH_M1_Q_%1").arg(n, 3, 10, QChar('0'));
        QJsonArray options = c["options"].toArray();
        // Adding n+3 gives four different options, for card 1 the numbers 2, 3, 1 and 4. Card 4 is
        // left with three and is the one the checker must name. The right option stays first
        // throughout, which is the fault of place tested below.
        if (n != 4) options.append(option(QString("$%1$").arg(n + 3), false));
        c["options"] = options;
        deck.append(c);
    }
    Tree t;
    for (const QJsonValue& c : deck) t.all.append(c);
    write("flashcards/4AM_MATH_M1.json", QJsonDocument(deck).toJson());
    // This deck has no lesson to go with it, as the tree packages only the M1 lesson. The M1 deck
    // above shares its name with that lesson, so its own findings are about size, options and
    // places.
    write("flashcards/4AM_MATH_M7.json", QJsonDocument(QJsonArray()).toJson());
    const Report r = check(t);
    const QString file = "flashcards/4AM_MATH_M1.json";
    EXPECT_TRUE(r.has(file, "", "9 cards; a lesson quiz deck holds 10 to 12")) << r.text().toStdString();
    EXPECT_TRUE(r.has(file, "", "always at the same place")) << r.text().toStdString();
    EXPECT_TRUE(r.has(file, "4AM_MATH_M1_Q_004", "four options")) << r.text().toStdString();
    EXPECT_TRUE(r.has("flashcards/4AM_MATH_M7.json", "", "names no packaged lesson")) << r.text().toStdString();
    // A deck directly under flashcards/ is counted under its bare name, without "ported/". Its
    // cards are counted although the deck has findings.
    EXPECT_EQ(r.mcq_per_bank.value("4AM_MATH_M1"), 9);
}

namespace {
// A four-option focus card of 3AS M1 at `stage`.
QJsonObject focus_card(int n, int stage, int tier = 2) {
    QJsonObject c = mcq_card(n);
    c["id"] = QString("3AS_FOCUS_M1_%1").arg(n, 3, 10, QChar('0'));
    c["level"] = "3AS";
    c["module"] = "M1";
    c["module_title"] = QStringLiteral("المتتاليات العددية");
    c["streams"] = QJsonArray{"mathematics"};
    // The stage replaces the one mcq_card worked out from the number, which never reaches 5.
    // Level, module, title and stream are replaced as a set, because they have to agree with each
    // other.
    c["focus_stage"] = stage;
    c["tier"] = tier;
    QJsonArray options = c["options"].toArray();
    options.append(option(QString("$%1$").arg(n + 3), false));
    c["options"] = options;
    return c;
}

// Six cards at each of stages 1 to 4 and two at stage 5, the first a tier 1 support card.
QJsonArray focus_deck() {
    QJsonArray deck;
    // The number runs on from stage to stage, so ids are unique and the index is the number less
    // one. Stage 3 is cards 013 to 018 at indexes 12 to 17, and stage 5 is 025 and 026. The cases
    // below depend on this layout.
    int n = 1;
    for (int stage = 1; stage <= 5; ++stage)
        for (int k = 0; k < (stage == 5 ? 2 : 6); ++k, ++n) deck.append(focus_card(n, stage, n == 1 ? 1 : 2));
    return deck;
}

// A dream card belongs to no year, so level, module and title are taken out and a topic with its
// title is put in. Its number is not padded: the id reads DREAM_FRACTIONS_1. It keeps the three
// options of mcq_card, which is enough outside the focus and quiz decks.
QJsonObject dream_card(int n) {
    QJsonObject c = mcq_card(n);
    c.remove("level");
    c.remove("module");
    c.remove("module_title");
    c["id"] = QString("DREAM_FRACTIONS_%1").arg(n);
    c["streams"] = QJsonArray{"all"};
    c["dream_topic"] = "fractions";
    c["dream_topic_title"] = QStringLiteral("الكسور");
    return c;
}
}  // namespace

TEST_F(ContentFixture, FocusUnionDreamAndOtherBanksFollowTheirOwnRules) {
    const QString deck_file = "flashcards/3AS_FOCUS_M1.json";
    const QString union_file = "flashcards/3AS_FOCUS_ALL.json";
    const QString dream_file = "flashcards/DREAM_FOUNDATIONS.json";
    struct Files {
        // The deck and the union start out equal. A case that changes a card of the deck copies
        // the whole deck into the union afterwards, so that a differing copy is not reported as
        // well; the cases about the union leave the deck alone.
        QJsonArray deck = focus_deck();
        QJsonArray all_focus = focus_deck();
        QJsonArray dream{dream_card(1), dream_card(2)};
        // A bank of its own rules under ported/: few cards, none in the general deck.
        QJsonArray other{QJsonObject(mcq_card(1))};
    };
    auto edit = [](QJsonArray& a, int i, const std::function<void(QJsonObject&)>& f) {
        QJsonObject c = a[i].toObject();
        f(c);
        a[i] = c;
    };
    auto run = [&](const Files& f) {
        // The files are passed as const, so the extra bank is copied before its card gets its 3AS
        // identity. Every run writes the same four paths and then the valid tree, so nothing is
        // left over from the case before.
        QJsonArray other = f.other;
        edit(other, 0, [](QJsonObject& c) { c["id"] = "3AS_TM_M1_001"; c["level"] = "3AS"; c["module"] = "M1";
                                           c["module_title"] = QStringLiteral("المتتاليات العددية"); c["streams"] = QJsonArray{"technical_math"}; });
        write(deck_file, QJsonDocument(f.deck).toJson());
        write(union_file, QJsonDocument(f.all_focus).toJson());
        write(dream_file, QJsonDocument(f.dream).toJson());
        write("flashcards/ported/3AS_TM_M1.json", QJsonDocument(other).toJson());
        return check(Tree());
    };
    {
        // The unchanged files must pass before any fault is tried. Stage 5 passes with two cards,
        // although four cards at stage 3 are reported below, so the five that the quiz takes are
        // not asked of the last stage.
        const Report r = run(Files());
        EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
        // The list gives the number of cards per stage, starting with stage 1. The round brackets
        // around it are needed: the preprocessor would otherwise split the macro's arguments at
        // the commas between the braces.
        EXPECT_EQ(r.focus_stages.value("3AS_FOCUS_M1"), (QList<int>{6, 6, 6, 6, 2}));
    }
    struct Case {
        const char* name;
        std::function<void(Files&)> fault;
        QString file;
        QString card;
        QString message;
    };
    // Ids follow from the deck's layout: index 24 is card 025, the first of stage 5. Where two
    // cards are removed, the higher index goes first so that the lower one still points at the
    // card meant; six cards at stage 3 less two leaves the 4 in the message.
    const QList<Case> cases = {
        {"focus stage above five", [&](Files& f) { edit(f.deck, 24, [](QJsonObject& c) { c["focus_stage"] = 6; }); f.all_focus = f.deck; },
         deck_file, "3AS_FOCUS_M1_025", "focus_stage from 1 to 5"},
        {"focus card of another module", [&](Files& f) { edit(f.deck, 3, [](QJsonObject& c) { c["module"] = "M2"; c["module_title"] = QStringLiteral("النهايات والاستمرارية"); }); f.all_focus = f.deck; },
         deck_file, "3AS_FOCUS_M1_004", "not those of its bank"},
        {"typed card in a focus deck", [&](Files& f) { edit(f.deck, 2, [](QJsonObject& c) { c["validation"] = "ai"; c["answer"] = "$1$"; }); f.all_focus = f.deck; },
         deck_file, "3AS_FOCUS_M1_003", "multiple-choice cards only"},
        {"stage short of the quiz's five", [&](Files& f) { f.deck.removeAt(13); f.deck.removeAt(12); f.all_focus = f.deck; },
         deck_file, "", "stage 3 holds 4 cards; the quiz takes 5"},
        {"no support card", [&](Files& f) { edit(f.deck, 0, [](QJsonObject& c) { c["tier"] = 2; }); f.all_focus = f.deck; },
         deck_file, "", "no tier 1 card"},
        {"union copy changed", [&](Files& f) { edit(f.all_focus, 5, [](QJsonObject& c) { c["tier"] = 3; }); },
         union_file, "3AS_FOCUS_M1_006", "differs from its focus deck's copy"},
        {"union missing a card", [&](Files& f) { f.all_focus.removeAt(7); }, union_file, "3AS_FOCUS_M1_008", "missing from the union"},
        {"union card twice", [&](Files& f) { f.all_focus.append(f.all_focus[0]); }, union_file, "3AS_FOCUS_M1_001", "in the union twice"},
        {"dream card with a level", [&](Files& f) { edit(f.dream, 0, [](QJsonObject& c) { c["level"] = "4AM"; }); },
         dream_file, "DREAM_FRACTIONS_1", "carries no \"level\""},
        {"dream card without a topic", [&](Files& f) { edit(f.dream, 1, [](QJsonObject& c) { c.remove("dream_topic"); }); },
         dream_file, "DREAM_FRACTIONS_2", "\"dream_topic\""},
        {"dream card of one stream", [&](Files& f) { edit(f.dream, 1, [](QJsonObject& c) { c["streams"] = QJsonArray{"common_core"}; }); },
         dream_file, "DREAM_FRACTIONS_2", "universal tags"},
        {"id shared by two kinds of deck", [&](Files& f) { edit(f.dream, 1, [](QJsonObject& c) { c["id"] = "DREAM_FRACTIONS_1"; }); },
         dream_file, "DREAM_FRACTIONS_1", "used by another card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files f;
        c.fault(f);
        const Report r = run(f);
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << r.text().toStdString();
    }
}

// The dream plan offers a topic once it keeps four valid cards: each of the six packaged topics
// must, read by the plan's own rules.
TEST(PackagedDreamDeck, EveryTopicKeepsFourValidCards) {
    Paths::set_packaged_override(QString());
    bool ok = false;
    // With exceptions switched off, broken JSON gives a discarded value that is not an array. The
    // assertion below then stops the test with a plain failure, as it does when the file can't be
    // read.
    const nlohmann::json deck = nlohmann::json::parse(Paths::read_packaged("flashcards/DREAM_FOUNDATIONS.json", &ok).toStdString(),
                                                      nullptr, false);
    ASSERT_TRUE(ok && deck.is_array());
    const nlohmann::json valid = DreamStudyPlan::valid_cards(deck);
    // The sizes must be equal, because a topic with cards to spare would still reach its minimum
    // after losing one, and the refused card would go unnoticed.
    EXPECT_EQ(valid.size(), deck.size()) << "a dream card the plan refuses";
    const nlohmann::json topics = DreamStudyPlan::topics(valid);
    QStringList seen;
    for (const auto& t : topics) {
        seen << QString::fromStdString(t.value("id", std::string()));
        EXPECT_GE(t.value("count", 0), DreamStudyPlan::TOPIC_SIZE) << t.dump();
        std::cout << "dream topic " << t.value("id", std::string()) << ": " << t.value("count", 0) << " cards" << std::endl;
    }
    // Sorting makes the order in which the plan lists its topics irrelevant, so the expected names
    // must be kept in alphabetical order. The comparison also fails on a topic that is new,
    // missing or listed twice.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"equations", "fractions", "graphs", "percentages", "powers", "proportion"}));
}

TEST(PackagedWording, EveryTextPassesTheWordingRules) {
    Report report;
    ContentCheck::check_wording(report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.findings.size() << " findings\n" << report.text().toStdString();
}

// Typed cards take the answer as pupils write it: the Arabic words for true and false on the side
// they mean, the degree sign after an angle, "x=4" where the answer is the value of x, and an
// interval with a comma or the sign of infinity. Each spelling is graded by the app's validator.
TEST(PackagedTypedCards, TakeTheSpellingsPupilsWrite) {
    // The lists cover the forms pupils mix up: masculine and feminine, and the word for false with
    // or without its hamza. Each word is tried on the cards of its own side, where it must pass,
    // and on those of the other side, where it must not.
    const QStringList true_words{QString::fromUtf8("صح"), QString::fromUtf8("صحيحة"), QString::fromUtf8("صحيح")};
    const QStringList false_words{QString::fromUtf8("خطا"), QString::fromUtf8("خاطئ"), QString::fromUtf8("خاطئة"),
                                  QString::fromUtf8("خطأ")};
    // The question mark applies to the doubling sign alone, so the phrase for "solve the equation"
    // is found whether or not the question writes that sign.
    const QRegularExpression solve(QString::fromUtf8("حلّ? المعادلة"));
    QMap<QString, int> seen;
    // The banks are read straight from the resources built into the program and not through Paths,
    // so a tree put in use by another test has no effect here.
    QDirIterator it(QStringLiteral(":/data/flashcards"), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Files that begin with an underscore hold no banks, and the decks ending in ALL.json
        // repeat cards from other files, which would only be graded twice.
        if (QFileInfo(path).fileName().startsWith('_') || path.endsWith("ALL.json")) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const nlohmann::json cards = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        for (const nlohmann::json& card : cards) {
            // Cards without an answer spec, such as the multiple-choice ones, have nothing to type
            // and are passed over.
            if (!card.is_object() || !card.contains("answer_spec")) continue;
            const nlohmann::json& spec = card["answer_spec"];
            const QString id = QString::fromStdString(card.value("id", "")), question = QString::fromStdString(card.value("question", ""));
            const QString answer = QString::fromStdString(card.value("answer", ""));
            const std::string type = spec.value("type", "");
            QStringList spellings;
            if (type == "boolean") {
                // The value must be a real JSON true or false. The default is used only when the
                // key is missing; a value of another type, such as a string, makes this call
                // throw.
                spellings = spec.value("value", false) ? true_words : false_words;
                // the other side's words never pass
                for (const QString& other : spec.value("value", false) ? false_words : true_words)
                    EXPECT_NE(GlobalMathValidator::grade(spec, other).status, "correct") << id.toStdString() << ": " << other.toStdString();
            } else if (type == "number" && spec["value"].is_number()) {
                // Twelve significant digits write 4.0 as "4" and 0.1 as "0.1", without the tail of
                // digits that a double can carry.
                const QString v = QString::number(spec["value"].get<double>(), 'g', 12);
                // The degree sign is tried when the model answer shows one or the question asks
                // for degrees. The "x=" form needs both the phrase for solving an equation and the
                // letter x in the question. A card may get both spellings, or neither.
                if (answer.contains("^{\\circ}") || question.contains(QString::fromUtf8("بالدرجات"))) spellings << v + QString::fromUtf8("°");
                if (solve.match(question).hasMatch() && question.contains('x')) spellings << "x=" + v;
            } else if (type == "interval" && spec["value"].is_string()) {
                const QString v = QString::fromStdString(spec["value"].get<std::string>());
                // Each replacement works on a copy, because replace changes the string it is
                // called on. A value of "[2;+inf[" would give "[2,+inf[" and "[2;+∞[", so each
                // spelling departs from the stored one in a single way.
                spellings << QString(v).replace(';', ',');
                if (v.contains("inf")) spellings << QString(v).replace("inf", QString::fromUtf8("∞"));
            }
            for (const QString& typed : spellings) {
                // This counts spellings tried, not cards. Answers of other types leave the list
                // empty and add nothing.
                ++seen[QString::fromStdString(type)];
                EXPECT_EQ(GlobalMathValidator::grade(spec, typed).status, "correct") << id.toStdString() << ": " << typed.toStdString();
            }
        }
    }
    // The loop would pass without a sound if the cards of one type disappeared or its conditions
    // stopped matching, so each type must have had at least one spelling graded.
    for (const char* type : {"boolean", "number", "interval"}) EXPECT_GT(seen.value(type), 0) << type;
}
