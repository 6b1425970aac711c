// The exam banks, exam papers and sprint statements: the packaged ones pass, and each kind of fault
// is named with its file and card on a small tree written for the purpose.
#include "ContentCheck.h"
#include "PackagedTree.h"

#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

using ContentCheck::Report;

namespace {

// These paths are relative to the packaged root. The same strings serve twice, to place a file
// through write() and as the file name a finding is expected to carry, so a change here moves both
// together.
const QString BEM_BANK = "flashcards/ported/4AM_BEM.json";
const QString SPRINT = "games/true_false_sprint/questions.json";
const QString INDEX = "flashcards/annales/_INDEX.json";
const QString BEM_PAPER = "flashcards/annales/bem_t.json";
const QString BAC_PAPER = "flashcards/annales/bac_t.json";
const QString FIGURE = "flashcards/annales/figures/t.svg";

// The number ends up in the id, so exam_card(2, 50) is the card a finding names as 4AM_BEM_2. The
// weight goes in as base_xp, and the "ai" validation makes it an open problem, the kind an exam
// bank accepts; the multiple-choice case below swaps it for "mcq".
QJsonObject exam_card(int n, double weight) {
    return {{"id", QString("4AM_BEM_%1").arg(n)}, {"level", "4AM"}, {"streams", QJsonArray{"bem"}},
            {"module", "M1"}, {"module_title", QStringLiteral("الأعداد الناطقة والحساب عليها")}, {"tier", 4},
            {"question", QStringLiteral("احسب $1+1$.")}, {"validation", "ai"}, {"hint", QStringLiteral("اجمع.")},
            {"flashcard_summary", "$2$"}, {"visual_reveal_steps", QJsonArray{"$1+1=2$"}}, {"answer", "$2$"},
            {"base_xp", weight}};
}

QJsonObject statement() {
    return {{"true", "$1+1=2$"}, {"false", "$1+1=3$"}, {"why", QStringLiteral("نجمع الواحدين.")}};
}

// The spec accepts the number 4 while the typical mistake is "22", so the mistake is graded wrong,
// as a valid question needs. The points are left to the caller because they must add up to 20 over
// the whole paper.
QJsonObject question(const QString& id, double points) {
    return {{"q_id", id}, {"prompt", QStringLiteral("احسب $2+2$.")}, {"points", points},
            {"answer_spec", QJsonObject{{"type", "number"}, {"value", 4}}}, {"typical_mistake", "22"},
            {"hint", QStringLiteral("اجمع.")}, {"solution_steps", QJsonArray{QJsonObject{{"text", "$2+2=4$"}}}}};
}

// Unlike a BEM question, an exercise here carries its own statement and plain-string solution
// steps, and has no answer spec or typical mistake.
QJsonObject bac_exercise(const QString& id, double points) {
    return {{"id", id}, {"title", QStringLiteral("التمرين")}, {"points", points},
            {"statement", QStringLiteral("احسب $2+2$.")}, {"solution_steps", QJsonArray{"$2+2=4$"}}};
}

// A tree that passes: an exam bank, the sprint's years, an index of one BEM and one Bac paper.
struct Tree {
    // Equal weights of 50 split the 20 points of the exam evenly, which is where the "10 + 10"
    // expected of the valid tree comes from.
    QJsonArray bank{exam_card(1, 50), exam_card(2, 50)};
    // One statement a year is enough for check_exams. The minimum of 30 is asserted by the
    // packaged test alone, so this small tree still passes.
    QJsonObject sprint{{"1AS", QJsonArray{statement()}}, {"2AS", QJsonArray{statement()}},
                       {"3AS", QJsonArray{statement()}}, {"4AM", QJsonArray{statement()}}};
    // The order matters: the fault cases reach the BEM entry as entries[0] and the Bac entry as
    // entries[1]. Each "file" is a name inside the annales folder and has to match BEM_PAPER or
    // BAC_PAPER, where check() writes the papers.
    QJsonArray entries{
        QJsonObject{{"type", "bem"}, {"content_kind", "bank_training"}, {"title", QStringLiteral("موضوع")},
                    {"total_points", 20}, {"duration_min", 120}, {"file", "bem_t.json"}, {"level", "4AM"}},
        QJsonObject{{"type", "bac"}, {"content_kind", "bac_mock_paper"}, {"title", QStringLiteral("موضوع")},
                    {"total_points", 20}, {"duration_min", 240}, {"file", "bac_t.json"}, {"level", "3AS"}}};
    // The two questions are worth 12 + 8 = 20, the total the index entry declares. The exercise's
    // own statement may be empty here, since the valid tree gives no finding.
    QJsonObject bem{{"content_kind", "bank_training"},
                    {"exercises", QJsonArray{QJsonObject{{"title", QStringLiteral("التمرين")}, {"statement", ""},
                                                         {"questions", QJsonArray{question("q1", 12), question("q2", 8)}}}}}};
    // The exercises again make 12 + 8 = 20. The exam id and the exercise ids hold no colon or
    // blank, which the fault cases below show to be refused.
    QJsonObject bac{{"content_kind", "bac_mock_paper"}, {"exam_id", "bac_t_01"}, {"instructions", QStringLiteral("أجب.")},
                    {"exercises", QJsonArray{bac_exercise("ex1", 12), bac_exercise("ex2", 8)}}};
    // Kept as raw bytes rather than JSON so that a case can replace it with text that is no image.
    QByteArray figure = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20'/></svg>";
    // Hangs the figure on ex2, so a figure that cannot be read is reported against that exercise.
    // toArray() and toObject() hand back copies, so the changed exercise must be put into a new
    // array and assigned back; editing x alone would leave the paper without a figure.
    Tree() {
        QJsonObject x = bac["exercises"].toArray()[1].toObject();
        x["solution_figure"] = FIGURE;
        x["figure_caption"] = QStringLiteral("الشكل");
        bac["exercises"] = QJsonArray{bac["exercises"].toArray()[0], x};
    }
};

class ExamFixture : public PackagedTree {
protected:
    // Writes the whole tree, switches to it with use(), and only then runs the checker. All six
    // files are rewritten on each call, so a fault from one case does not linger into the next.
    // Files a test wrote beforehand under other names stay in place, which is how the later tests
    // add a paper or a bank.
    Report check(const Tree& t) {
        write(BEM_BANK, QJsonDocument(t.bank).toJson());
        write(SPRINT, QJsonDocument(t.sprint).toJson());
        write(INDEX, QJsonDocument(QJsonObject{{"exams", t.entries}}).toJson());
        write(BEM_PAPER, QJsonDocument(t.bem).toJson());
        write(BAC_PAPER, QJsonDocument(t.bac).toJson());
        write(FIGURE, t.figure);
        use();
        Report r;
        ContentCheck::check_exams(r);
        return r;
    }
};

// Takes the object by value and returns the changed copy. The caller has to store the result, as
// in t.bank[0] = with(t.bank[0].toObject(), ...), because toObject() does not give access to the
// array's own element.
QJsonObject with(QJsonObject o, const QString& key, const QJsonValue& v) {
    o[key] = v;
    return o;
}

}  // namespace

TEST(PackagedExams, PassEveryCheck) {
    // An empty override goes back to the real packaged files, so a temporary tree set by an
    // earlier test cannot stand in for them.
    Paths::set_packaged_override(QString());
    Report r;
    ContentCheck::check_exams(r);
    // The counts are printed on success too, so the size of the banks can be read from the test
    // log.
    std::cout << r.counts().toStdString() << std::endl;
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    // A year absent from the report counts as 0 and fails here as well, not just a year with too
    // few statements.
    for (const char* year : {"1AS", "2AS", "3AS", "4AM"}) EXPECT_GE(r.sprint_per_year.value(year), 30) << year;
}

TEST_F(ExamFixture, ValidTreeHasNoFinding) {
    const Report r = check(Tree());
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    // Weights 50 and 50 out of 100 give each card half of the 20 points. The key is the bank's
    // path under flashcards without its extension.
    EXPECT_EQ(r.exam_points.value("ported/4AM_BEM"), "10 + 10");
    EXPECT_EQ(r.papers_per_type.value("bem"), 1);
    EXPECT_EQ(r.papers_per_type.value("bac"), 1);
}

TEST_F(ExamFixture, EachKindOfFaultIsNamedWithItsFileAndCard) {
    struct Case {
        const char* name;
        // Receives a fresh valid Tree and spoils one thing in it before it is written to disk.
        std::function<void(Tree&)> fault;
        QString file;
        // Empty when the finding concerns the file as a whole. For the sprint it is the year, with
        // the statement's one-based position where there is one, as in "4AM #1"; for the index it
        // is the entry's "file" text.
        QString card;
        QString message;
    };
    // Each case asks only that its own finding is present, since one fault can bring others.
    // Pointing the BEM entry at missing.json, for example, also leaves bem_t.json out of the
    // index.
    const Case cases[] = {
        {"seventeen equal weights: the drift cannot mend the sum",
         [](Tree& t) {
             t.bank = {};
             // An exact share would be 20/17, about 1.18 points a card. The points actually handed
             // out total 20.25 according to the expected finding, a quarter too many.
             for (int n = 1; n <= 17; ++n) t.bank.append(exam_card(n, 10));
         },
         BEM_BANK, "", "sum to 20.25, not 20"},
        {"a multiple-choice card in an exam bank", [](Tree& t) { t.bank[0] = with(t.bank[0].toObject(), "validation", "mcq"); },
         BEM_BANK, "4AM_BEM_1", "open problem"},
        {"a weight of 0", [](Tree& t) { t.bank[1] = with(t.bank[1].toObject(), "base_xp", 0); }, BEM_BANK, "4AM_BEM_2", "weight"},
        {"a blank chapter title", [](Tree& t) { t.bank[1] = with(t.bank[1].toObject(), "module_title", " "); },
         BEM_BANK, "4AM_BEM_2", "module_title"},
        {"a year that is not a list", [](Tree& t) { t.sprint["2AS"] = QJsonObject(); }, SPRINT, "2AS", "not a list"},
        {"a statement without its explanation", [](Tree& t) { t.sprint["4AM"] = QJsonArray{with(statement(), "why", "")}; },
         SPRINT, "4AM #1", "\"why\""},
        {"a statement whose two forms read alike", [](Tree& t) { t.sprint["1AS"] = QJsonArray{with(statement(), "false", "$1+1=2$")}; },
         SPRINT, "1AS #1", "read alike"},
        {"broken maths in a statement", [](Tree& t) { t.sprint["3AS"] = QJsonArray{with(statement(), "true", "$\\frac{1}{2$")}; },
         SPRINT, "3AS #1", "brace"},
        {"an index entry that climbs a folder",
         [](Tree& t) { t.entries[0] = with(t.entries[0].toObject(), "file", "../ported/4AM_BEM.json"); },
         INDEX, "../ported/4AM_BEM.json", "climb no folder"},
        {"an index entry not worth 20", [](Tree& t) { t.entries[1] = with(t.entries[1].toObject(), "total_points", 30); },
         INDEX, "bac_t.json", "total_points"},
        {"a listed paper that is not packaged", [](Tree& t) { t.entries[0] = with(t.entries[0].toObject(), "file", "missing.json"); },
         "flashcards/annales/missing.json", "", "does not open as a JSON object"},
        {"BEM questions worth 19",
         [](Tree& t) {
             // 12 + 7 = 19, one short of the paper's 20.
             t.bem["exercises"] = QJsonArray{QJsonObject{{"title", QStringLiteral("التمرين")},
                                                         {"questions", QJsonArray{question("q1", 12), question("q2", 7)}}}};
         },
         BEM_PAPER, "", "sum to 19, not 20"},
        {"a kept mistake the validator grades right",
         [](Tree& t) {
             // The spec's value is 4, so a typical mistake of "4" would be marked correct. The
             // points still make 20, which keeps the sum out of the picture.
             t.bem["exercises"] = QJsonArray{QJsonObject{{"title", QStringLiteral("التمرين")},
                                                         {"questions", QJsonArray{question("q1", 12), with(question("q2", 8), "typical_mistake", "4")}}}};
         },
         BEM_PAPER, "q2", "typical mistake"},
        {"a repeated q_id",
         [](Tree& t) {
             // The points stay at 12 + 8, so the repeated id is the only thing changed from the
             // valid questions.
             t.bem["exercises"] = QJsonArray{QJsonObject{{"title", QStringLiteral("التمرين")},
                                                         {"questions", QJsonArray{question("q1", 12), question("q1", 8)}}}};
         },
         BEM_PAPER, "q1", "used by another question"},
        {"an exam id with a colon", [](Tree& t) { t.bac["exam_id"] = "bac:01"; }, BAC_PAPER, "", "exam_id"},
        {"an exercise id with a blank",
         [](Tree& t) { t.bac["exercises"] = QJsonArray{bac_exercise("ex 1", 12), bac_exercise("ex2", 8)}; },
         BAC_PAPER, "ex 1", "ASCII"},
        {"Bac exercises worth 21",
         [](Tree& t) { t.bac["exercises"] = QJsonArray{bac_exercise("ex1", 12), bac_exercise("ex2", 9)}; },
         BAC_PAPER, "", "sum to 21, not 20"},
        {"a figure that does not read", [](Tree& t) { t.figure = "not an image"; }, BAC_PAPER, "ex2", "figure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case, otherwise the faults would pile up and a later case could pass
        // on an earlier one's finding.
        Tree t;
        c.fault(t);
        const Report r = check(t);
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << r.text().toStdString();
    }
}

TEST_F(ExamFixture, APaperLeftOutOfTheIndexIsNamed) {
    // Written before check(), which neither overwrites nor lists it. Its empty object does not
    // matter, because the finding is about the missing index entry.
    write("flashcards/annales/bem_extra.json", "{}");
    const Report r = check(Tree());
    EXPECT_TRUE(r.has("flashcards/annales/bem_extra.json", "", "not in the index")) << r.text().toStdString();
}

// Card 1 is multiple-choice but of module M5, card 2 is of M4 but open, and card 3 is sound. Cards
// 1 and 3 make the 2 multiple-choice cards of the first message, so a card of the wrong module is
// still counted while being reported itself.
TEST_F(ExamFixture, ABacCardBankNeedsTwelveCardsOfItsModule) {
    QJsonArray cards;
    for (int n = 1; n <= 3; ++n)
        cards.append(QJsonObject{{"id", QString("3AS_TM_M4_%1").arg(n)}, {"level", "3AS"}, {"module", n == 1 ? "M5" : "M4"},
                                 {"validation", n == 2 ? "ai" : "mcq"}});
    write("flashcards/ported/3AS_TM_M4.json", QJsonDocument(cards).toJson());
    const Report r = check(Tree());
    const QString file = "flashcards/ported/3AS_TM_M4.json";
    EXPECT_TRUE(r.has(file, "", "2 multiple-choice cards; the bank holds at least 12")) << r.text().toStdString();
    EXPECT_TRUE(r.has(file, "3AS_TM_M4_1", "year and module")) << r.text().toStdString();
    EXPECT_TRUE(r.has(file, "3AS_TM_M4_2", "multiple-choice cards only")) << r.text().toStdString();
    // No M5 bank is written here although card 1 claims that module, so a finding on this path
    // would be pinned on the wrong bank.
    EXPECT_FALSE(r.has("flashcards/ported/3AS_TM_M5.json", "", "multiple-choice")) << "the packaged banks pass";
}

// Odd cards are of M1 and even ones of M6, with a single open problem of M9 at the end. The bank
// therefore meets its multiple-choice count but has 1 open problem where 6 are needed.
TEST_F(ExamFixture, TheOlympiadBankNeedsItsOpenProblems) {
    QJsonArray cards;
    for (int n = 1; n <= 20; ++n)
        cards.append(QJsonObject{{"id", QString("3AS_TM_OLYMP_%1").arg(n)}, {"level", "3AS"}, {"module", n % 2 ? "M1" : "M6"},
                                 {"validation", "mcq"}});
    cards.append(QJsonObject{{"id", "3AS_TM_OLYMP_21"}, {"level", "3AS"}, {"module", "M9"}, {"validation", "ai"}});
    write("flashcards/ported/3AS_TM_OLYMP.json", QJsonDocument(cards).toJson());
    const Report r = check(Tree());
    const QString file = "flashcards/ported/3AS_TM_OLYMP.json";
    EXPECT_TRUE(r.has(file, "", "1 open problems; the bank holds at least 6")) << r.text().toStdString();
    // The semicolon ties the search to the wording of the count message, "multiple-choice cards;
    // the bank holds at least", and not to other messages about multiple-choice cards.
    EXPECT_FALSE(r.has(file, "", "multiple-choice cards;")) << "twenty cards of several modules are enough";
}

TEST_F(ExamFixture, TwoMockPapersNeverShareAnExamId) {
    Tree t;
    // The copied entry differs only in its file name, and the second paper has the same content,
    // so both carry the exam id bac_t_01. The finding is expected on the paper listed later.
    QJsonObject copy = t.entries[1].toObject();
    copy["file"] = "bac_u.json";
    t.entries.append(copy);
    write("flashcards/annales/bac_u.json", QJsonDocument(t.bac).toJson());
    const Report r = check(t);
    EXPECT_TRUE(r.has("flashcards/annales/bac_u.json", "", "is another paper's")) << r.text().toStdString();
}
