// The packaged exercise series passes the checker and shows on the series screen the counts its
// manifest announces; each kind of fault in the manifest or the index is named with its file and card.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "lessons/ExerciseSeriesScreen.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

using ContentCheck::Report;
using nlohmann::json;

using ContentCheck::packaged_json;

// Runs the series check on the packaged files and prints the counts even when it passes, so that
// the log shows how many exercises were found.
TEST(PackagedSeries, PassesEveryCheck) {
    Paths::set_packaged_override(QString());
    Report report;
    ContentCheck::check_series(report);
    std::cout << report.counts().toStdString() << std::endl;
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // The complex-number exercises of the Bac year come with their figures.
    int figures = 0;
    // value() hands the list over as a copy, so the loop does not depend on the parsed index
    // staying alive. A year without an M6 gives an empty list, and the count then fails below
    // instead of the loop.
    for (const json& c : packaged_json(ExerciseSeriesScreen::INDEX)["3AS"].value("M6", json::array()))
        if (!ExerciseSeriesScreen::_argand_from_card(c).empty()) ++figures;
    // A lower bound, so that adding exercises with figures does not break the test.
    EXPECT_GE(figures, 2);
}

// The count on each module card is what the module view lists, for a learner of a stream that
// sees the module: every module of every year is reached by one of these learners.
class PackagedSeriesScreen : public StageFixture {};

// Works in two passes. The first opens the screen as each learner and keeps, for every module
// listed, the highest number of exercises shown; the second goes through the manifest and compares
// its long_count with that number.
TEST_F(PackagedSeriesScreen, EveryModuleCardAnnouncesWhatItsViewLists) {
    Paths::set_packaged_override(QString());
    const json manifest = packaged_json(ExerciseSeriesScreen::MANIFEST);
    ASSERT_TRUE(manifest.is_object());
    const QList<QPair<QString, QString>> learners = {
        {"4AM", "common_core"}, {"1AS", "science_core"}, {"1AS", "letters_core"},
        {"2AS", "mathematics"}, {"2AS", "lettres_philo"}, {"2AS", "economy_management"},
        {"3AS", "mathematics"}, {"3AS", "lettres_philo"}, {"3AS", "economy_management"}};
    QMap<QString, qint64> best;  // "year module" -> the most exercises a learner saw in it
    for (const auto& [year, stream] : learners) {
        // The identity is set before the screen is built, and each learner gets a new screen, so
        // that nothing of the previous learner's year or stream is carried over.
        Services::get<PlayerProfileManager>("Profile")->set_identity("Amina", year, stream);
        ExerciseSeriesScreen screen;
        for (const json& entry : screen._modules_for_level()) {
            const QString module = QString::fromStdString(entry.value("module", ""));
            const qint64 shown = qint64(screen._long_exercises(module, QString::fromStdString(entry.value("deck", ""))).size());
            // Several learners can list the same module, and the stream may narrow what each is
            // shown. The highest count is kept, so the order of the learners does not matter: 4
            // then 6 and 6 then 4 both give 6.
            best[year + " " + module] = std::max(best.value(year + " " + module, 0), shown);
        }
    }
    for (auto y = manifest.begin(); y != manifest.end(); ++y)
        for (const json& entry : *y) {
            const QString key = QString::fromStdString(y.key() + " " + entry.value("module", ""));
            // Must come before best[key] and must stop the test: on a key it does not hold, QMap
            // would insert a 0, and a module announcing 0 exercises would pass although no learner
            // ever sees it.
            ASSERT_TRUE(best.contains(key)) << key.toStdString() << " is listed to no learner";
            // The default of -1 can equal no number of exercises, so an entry without long_count
            // fails even when its module is empty.
            EXPECT_EQ(best[key], entry.value("long_count", qint64(-1))) << key.toStdString();
        }
}

namespace {

// Relative to the root of the temporary tree: write() creates the files under these paths, and the
// fault cases expect them as the file of a finding.
const char* const INDEX = "flashcards/ported/_LONG_EXERCISES.json";
const char* const MANIFEST = "flashcards/ported/_MODULES.json";

// Builds an exercise that keeps the rules the cases below break: numbered sub-questions, a step
// with its rule, a finite answer value, marking by "ai", and a tier that agrees with the
// difficulty (3 for hard, else 2). The number n must be a single digit, since a 0 is put before
// it: 1 gives "4AM_M1_LONG_01".
json exercise(int n, const char* difficulty) {
    return {{"id", "4AM_M1_LONG_0" + std::to_string(n)}, {"level", "4AM"}, {"module", "M1"},
            {"module_title", "الأعداد الناطقة والحساب عليها"}, {"streams", {"common_core"}},
            {"validation", "ai"}, {"difficulty", difficulty}, {"tier", std::string(difficulty) == "hard" ? 3 : 2},
            {"question", "تمرين: 1) احسب $\\frac{1}{2}+\\frac{1}{3}$. 2) بسّط الناتج."},
            {"hint", "وحّد المقامات."}, {"answer", "$\\frac{5}{6}$"}, {"base_xp", 30},
            {"solution_steps", {{{"text", "$\\frac{3}{6}+\\frac{2}{6}=\\frac{5}{6}$"}, {"rule", "توحيد المقامات"}}}},
            {"answer_spec", {{"type", "fraction"}, {"value", "5/6"}}}};
}

// Every module of the programme listed, each with an empty bank but 4AM M1, whose bank holds one
// typed card beside its six index exercises.
struct SeriesTree {
    json manifest = json::object();
    json index = {{"4AM", {{"M1", json::array()}}}};
    // Only the first card, validated as "input", counts as an exercise of the module; the "mcq"
    // one does not. With the six exercises of the index, that makes the 7 which the manifest must
    // announce. The second card also lends its id to the case of an id used twice.
    json bank = json::array({{{"id", "4AM_M1_100"}, {"validation", "input"}, {"level", "4AM"}, {"module", "M1"}, {"streams", {"common_core"}}},
                             {{"id", "4AM_M1_001"}, {"validation", "mcq"}, {"level", "4AM"}, {"module", "M1"}, {"streams", {"common_core"}}}});
    SeriesTree() {
        // The list comes from programme(), so a module added there is listed here too. The first
        // push_back of a year turns the null that operator[] creates into an array.
        for (const ContentCheck::ModuleInfo& m : ContentCheck::programme())
            manifest[m.year.toStdString()].push_back({{"module", m.module.toStdString()}, {"title", m.title.toStdString()},
                                                      {"deck", ("ported/" + m.year + "_" + m.module).toStdString()},
                                                      {"long_count", m.year == "4AM" && m.module == "M1" ? 7 : 0}});
        // Two easy and four hard, six in all. The easy ones and the total are both at the least a
        // module may have, so changing or removing a single exercise is enough for a fault.
        for (int n = 1; n <= 6; ++n) index["4AM"]["M1"].push_back(exercise(n, n <= 2 ? "easy" : "hard"));
    }
    // Counts from 0 while the ids count from 1: ex(0) is "4AM_M1_LONG_01".
    json& ex(int n) { return index["4AM"]["M1"][std::size_t(n)]; }
    // Relies on programme() giving M1 as the first module of 4AM, and the case that leaves a
    // module out relies on M2 being the second.
    json& entry() { return manifest["4AM"][0]; }
};

class SeriesFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The temporary directory is deleted with the fixture, so the override must not outlive it:
    // later tests would look for their files in a directory that is gone. TearDown also runs after
    // a failed assertion.
    void TearDown() override { Paths::set_packaged_override(QString()); }
    // Truncate matters because the cases of one test write to the same paths: a shorter file must
    // not keep the end of the longer one before it. A failed ASSERT leaves only this function, so
    // check() would still go on, with the failure recorded.
    void write(const QString& rel, const std::string& text) {
        const QString path = dir.filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(text));
    }
    Report check(const SeriesTree& t) {
        // Every module gets a bank file, if only an empty list, because each deck named in the
        // manifest must be a packaged bank.
        for (const ContentCheck::ModuleInfo& m : ContentCheck::programme())
            write("flashcards/ported/" + m.year + "_" + m.module + ".json", m.year == "4AM" && m.module == "M1" ? t.bank.dump() : "[]");
        write(MANIFEST, t.manifest.dump());
        write(INDEX, t.index.dump());
        // Set once the files are written and left in place until TearDown, so that a test can run
        // further checks on the same tree after check() returns.
        Paths::set_packaged_override(dir.path());
        Report r;
        ContentCheck::check_series(r);
        return r;
    }
};

}  // namespace

TEST_F(SeriesFixture, ValidTreeHasNoFindingAndCountsItsExercises) {
    const Report r = check(SeriesTree());
    EXPECT_TRUE(r.findings.isEmpty()) << r.text().toStdString();
    // Six here against 7 in the manifest: the report counts the exercises of the index, while
    // long_count also includes the typed card of the bank.
    EXPECT_EQ(r.long_per_module.value("4AM M1"), 6);
    EXPECT_TRUE(r.counts().contains("long exercises 4AM: M1 6"));
    // The series files are no banks of cards to the bank checks.
    const Report files = ContentCheck::check_files();
    // The tiny banks of this tree may well have findings of their own, which are no concern of
    // this test. Only a finding against a file whose name starts with an underscore would show
    // that a series file was taken for a bank.
    for (const auto& f : files.findings) EXPECT_FALSE(QFileInfo(f.file).fileName().startsWith('_')) << f.message.toStdString();
}

TEST_F(SeriesFixture, EachKindOfFaultIsNamedWithItsFileAndCard) {
    // The card is "4AM M1" for an entry of the manifest, an id for an exercise, and empty when the
    // fault concerns a module's list or the whole file.
    struct Case {
        const char* name;
        std::function<void(SeriesTree&)> fault;
        const char* file;
        QString card;
        QString message;
    };
    // The id of ex(0), which most cases edit. The case that repeats an id gives it to ex(1) as
    // well, so the finding carries this id there too.
    const QString first = "4AM_M1_LONG_01";
    // The rest of a tree is kept in agreement where a fault would upset it. The case with too few
    // easy exercises changes the tier along with the difficulty, and the one that removes an
    // exercise lowers long_count to 6, that is 5 from the index and 1 typed card. A count of 6, an
    // absent one and 1e300 must all lead to the same finding.
    const QList<Case> cases = {
        {"deck not packaged", [](SeriesTree& t) { t.entry()["deck"] = "ported/4AM_M99"; }, MANIFEST, "4AM M1", "is not a packaged bank"},
        {"long_count off by one", [](SeriesTree& t) { t.entry()["long_count"] = 6; }, MANIFEST, "4AM M1", "is not the 7 exercises"},
        {"long_count missing", [](SeriesTree& t) { t.entry().erase("long_count"); }, MANIFEST, "4AM M1", "is not the 7 exercises"},
        {"module left out", [](SeriesTree& t) { t.manifest["4AM"].erase(1); }, MANIFEST, "", "4AM M2 is not listed"},
        {"id of a bank card", [](SeriesTree& t) { t.ex(0)["id"] = "4AM_M1_001"; }, INDEX, "4AM_M1_001", "used by another card, in flashcards/ported/4AM_M1.json"},
        {"id twice in the index", [](SeriesTree& t) { t.ex(1)["id"] = "4AM_M1_LONG_01"; }, INDEX, first, "used by another card, in flashcards/ported/_LONG_EXERCISES.json"},
        {"argand value not a number", [](SeriesTree& t) { t.ex(0)["argand"] = {{"points", {{{"re", "1"}, {"im", 0}}}}}; }, INDEX, first, "finite \"re\" and \"im\""},
        {"argand segment past the points", [](SeriesTree& t) {
             // Segments name points by index from 0. With two points the valid indices are 0 and
             // 1, so 2 is just past the end.
             t.ex(0)["argand"] = {{"points", {{{"re", 1}, {"im", 0}}, {{"re", 0}, {"im", 1}}}}, {"segments", {{0, 2}}}};
         }, INDEX, first, "does not join two of the 2 points"},
        {"argand circle of no radius", [](SeriesTree& t) { t.ex(0)["argand"] = {{"circles", {{{"re", 0}, {"im", 0}, {"r", 0}}}}}; }, INDEX, first, "positive radius"},
        {"statement broken once formatted", [](SeriesTree& t) {
             // As written, this statement has one \left and one \right that pair. The finding
             // concerns the text after formatting, so it appears only if the check formats the
             // statement before reading it.
             t.ex(0)["question"] = "تمرين: 1) رتّب $\\left(1\\;,\\;2\\;,\\;3\\;,\\;4\\;,\\;5\\;,\\;6\\;,\\;7\\;,\\;8\\;,\\;9\\right)$. 2) احسب مجموعها.";
         }, INDEX, first, "the formatted question: \\left and \\right do not pair"},
        {"statement without sub-questions", [](SeriesTree& t) { t.ex(0)["question"] = "احسب $1+1$."; }, INDEX, first, "numbered sub-questions"},
        {"step without its rule", [](SeriesTree& t) { t.ex(0)["solution_steps"] = {{{"text", "$1$"}}}; }, INDEX, first, "the rule it applies"},
        {"answer value not finite", [](SeriesTree& t) { t.ex(0)["answer_spec"] = {{"value", "كثير"}}; }, INDEX, first, "finite number or a fraction"},
        {"filed under another module", [](SeriesTree& t) { t.ex(0)["module"] = "M2"; }, INDEX, first, "not 4AM M1, where it is filed"},
        {"streams of another module", [](SeriesTree& t) { t.ex(0)["streams"] = {"common_core", "mathematics"}; }, INDEX, first, "not those of the module's bank"},
        {"not marked by the pupil", [](SeriesTree& t) { t.ex(0)["validation"] = "input"; }, INDEX, first, "must be \"ai\""},
        {"tier against difficulty", [](SeriesTree& t) { t.ex(0)["tier"] = 4; }, INDEX, first, "disagree"},
        {"too few easy ones", [](SeriesTree& t) { t.ex(0)["difficulty"] = "hard"; t.ex(0)["tier"] = 3; }, INDEX, "", "at least two easy and two hard"},
        {"index of the wrong shape", [](SeriesTree& t) { t.index = json::array({1}); }, INDEX, "", "must be an object keyed by year"},
        {"module that is no list", [](SeriesTree& t) { t.index["4AM"]["M1"] = 5; }, INDEX, "", "4AM M1 must be a list of exercises"},
        {"manifest of the wrong shape", [](SeriesTree& t) { t.manifest = "كل المحاور"; }, MANIFEST, "", "must be an object keyed by year"},
        {"huge long_count", [](SeriesTree& t) { t.entry()["long_count"] = 1e300; }, MANIFEST, "4AM M1", "is not the 7 exercises"},
        {"argand segment of texts", [](SeriesTree& t) {
             // The arrays are spelled out because of the two texts: in plain braces, a list
             // holding one pair that starts with a string is read by the json library as an object
             // with one key. The pair of numbers in the earlier segment case has no such double
             // meaning.
             t.ex(0)["argand"] = {{"points", {{{"re", 1}, {"im", 0}}, {{"re", 0}, {"im", 1}}}}, {"segments", json::array({json::array({"أ", "ب"})})}};
         }, INDEX, first, "does not join"},
        {"a module short of exercises", [](SeriesTree& t) { t.index["4AM"]["M1"].erase(5); t.entry()["long_count"] = 6; }, INDEX, "", "holds 5 long exercises; a module holds 6"},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid tree, and check() writes all the files again, so no fault
        // is carried into the next case.
        SeriesTree t;
        c.fault(t);
        const Report r = check(t);
        EXPECT_TRUE(r.has(c.file, c.card, c.message)) << c.name << " gave:\n" << r.text().toStdString();
    }
}
