// The guided explainer labs' packaged lesson files pass the checker, each year holds the topics its
// lab offers, and each kind of fault in a lesson file is named with its file, topic and step.
#include "ContentCheck.h"

#include "engine/Paths.h"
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
using ordered = nlohmann::ordered_json;

namespace {

// The source tree's files, as the fixtures find them.
struct Source : AppFixture {
    using AppFixture::source_path;
};

TEST(PackagedGuidedLessons, PassEveryCheck) {
    Paths::set_packaged_override(QString());
    Report report;
    ContentCheck::check_guided_lessons(report);
    std::cout << report.counts().toStdString() << std::endl;
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
    // One for each of the four years listed in the next test.
    EXPECT_EQ(report.guided_lessons.size(), 4);
}

// The labs offer a year the topics of the explainer tables at its level; the files follow them.
TEST(PackagedGuidedLessons, EachYearIsOfferedTheLabsTopics) {
    const QMap<QString, QStringList> expected = {
        {"4AM", {"pythagore", "thales", "identity", "stats", "affine", "systems", "trig_right", "diff_squares",
                 "inscribed_angle", "central_symmetry", "linear"}},
        {"1AS", {"vectors", "sign", "identity", "trig_circle", "stats", "affine", "systems", "sets", "homothety",
                 "probability", "space_geo", "second_degree"}},
        {"2AS", {"derivative", "vectors", "sign", "limits", "sequences", "trig_circle", "scalar_product", "homothety",
                 "barycenter", "probability", "space_geo", "second_degree", "prob_tree", "func_comp", "quadratic",
                 "oriented_angles"}},
        {"3AS", {"derivative", "limits", "integral", "sequences", "trig_circle", "exp_log", "scalar_product",
                 "barycenter", "complex", "probability", "space_geo", "prob_tree", "graphical_discussion"}},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        // Both lists are sorted copies, so the order of topics in a file does not matter, while a
        // missing, extra or repeated topic does.
        QStringList got = ContentCheck::guided_topics_of(it.key()), want = it.value();
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << it.key().toStdString();
    }
}

// Works on the 3AS file alone. check() edits the parsed document and hands its text to
// check_text(), which a test can also call directly for text that no parsed document could
// produce.
class GuidedLessonFaults : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The override is dropped while dir still exists, so it does not point at a deleted folder in
    // the next test.
    void TearDown() override { Paths::set_packaged_override(QString()); }

    // Reads from the source tree and not through the override, so each call gives the unedited
    // lessons even after a faulty copy has been put in place. Broken JSON throws here, which fails
    // the test.
    static ordered packaged() {
        QFile f(Source::source_path("data/" + ContentCheck::guided_lesson_file("3AS")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return ordered::parse(f.readAll().toStdString());
    }
    Report check_text(const QByteArray& text) {
        const QString path = dir.filePath(ContentCheck::guided_lesson_file("3AS"));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Truncating matters because every case in a test writes to the same path, and a shorter
        // text must not keep the tail of the last one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // The text must be on disk before the checker opens the file by its path.
        f.close();
        Paths::set_packaged_override(dir.path());
        Report r;
        // The years are limited to 3AS because the temporary folder holds no other year's file.
        ContentCheck::check_guided_lessons(r, {"3AS"});
        return r;
    }
    Report check(const std::function<void(ordered&)>& edit) {
        ordered doc = packaged();
        edit(doc);
        return check_text(QByteArray::fromStdString(doc.dump(1)));
    }
};

TEST_F(GuidedLessonFaults, EachKindIsNamedWithItsTopicAndStep) {
    struct Case {
        const char* name;
        std::function<void(ordered&)> edit;
        // The lesson's key in the file, which is also where the finding must be placed. It is the
        // new key when the edit adds a topic.
        QString topic;
        QString message;
    };
    // The reference in the return type is needed: a copy would take the edit and leave the
    // document unchanged. The topic must be spelled as in the file, since indexing with an unknown
    // key adds it instead of failing.
    auto step = [](ordered& d, const char* topic, int i) -> ordered& { return d[topic]["steps"][size_t(i)]; };
    // Steps and options both count from 0. Erasing step 5 of limits removes the sixth and leaves 5
    // where 6 are needed, and answer 4 is just past four options numbered 0 to 3. The 601 letters
    // are one over the limit of 600. The option \frac{2}{6} tests equality by value, not by
    // spelling: it must be matched with option 2.
    const QList<Case> cases = {
        {"a lesson of five steps", [](ordered& d) { d["limits"]["steps"].erase(5); }, "limits", "5 steps; a lesson needs 6"},
        {"an answer outside its options", [&](ordered& d) { step(d, "integral", 3)["answer"] = 4; }, "integral",
         "step 3: answer 4 is outside its 4 options"},
        {"an answer that is no whole number", [&](ordered& d) { step(d, "integral", 3)["answer"] = "2"; }, "integral",
         "step 3: answer is not a whole number"},
        {"a topic of another year", [](ordered& d) { d["pythagore"] = d["derivative"]; }, "pythagore", "not a topic of 3AS"},
        {"an id no table knows", [](ordered& d) { d["derivatives"] = d["derivative"]; }, "derivatives", "not an explainer topic"},
        {"a topic of the year left out", [](ordered& d) { d.erase("complex"); }, "complex", "no lesson for a topic of 3AS"},
        {"a TeX error", [&](ordered& d) { step(d, "derivative", 2)["math"] = "$f'(a)=\\lim_{h\\to 0}\\fraq{1}{h}$"; },
         "derivative", "step 2: math: an unknown command \\fraq"},
        {"a decimal point in TeX", [&](ordered& d) { step(d, "sequences", 4)["body"] = "الأساس $q=2.5$."; }, "sequences",
         "step 4: body: a decimal point in TeX"},
        {"a decimal comma without braces", [&](ordered& d) { step(d, "sequences", 1)["easy"] = "$u_1=0,5$"; }, "sequences",
         "step 1: easy: a comma between digits in TeX"},
        {"an interval with a comma", [&](ordered& d) { step(d, "exp_log", 2)["body"] = "على $]0, +\\infty[$."; }, "exp_log",
         "step 2: body: an interval's ends split by a comma"},
        {"a bare root sign", [&](ordered& d) { step(d, "complex", 3)["why"] = "الطويلة √13."; }, "complex",
         "step 3: why: a bare \"√\""},
        {"equal options", [&](ordered& d) { step(d, "complex", 3)["options"][0] = "$\\sqrt{13}$"; }, "complex",
         "step 3: options 0 and 3 are equal"},
        {"options equal in value", [&](ordered& d) { step(d, "integral", 3)["options"][0] = "$\\frac{2}{6}$"; }, "integral",
         "step 3: options 0 and 2 are equal"},
        {"a single option", [&](ordered& d) { step(d, "complex", 3)["options"] = ordered::array({"$5$"}); }, "complex",
         "step 3: the question needs at least two options"},
        {"a question without why", [&](ordered& d) { step(d, "barycenter", 3).erase("why"); }, "barycenter",
         "step 3: why is missing"},
        {"a blank body", [&](ordered& d) { step(d, "prob_tree", 0)["body"] = "  "; }, "prob_tree", "step 0: body is blank"},
        {"a step without its easy wording", [&](ordered& d) { step(d, "prob_tree", 5).erase("easy"); }, "prob_tree",
         "step 5: easy is missing"},
        {"a body over 600 characters", [&](ordered& d) { step(d, "space_geo", 2)["body"] = std::string(601, 'a'); },
         "space_geo", "step 2: body is over 600 characters"},
        {"a blank goal", [](ordered& d) { d["complex"]["goal"] = ""; }, "complex", "goal is blank"},
        {"maths in the picker's title", [](ordered& d) { d["complex"]["title"] = "العدد $z$: صورته"; }, "complex",
         "the picker's part of the title holds maths"},
        {"two topics with one picker title", [](ordered& d) { d["prob_tree"]["title"] = d["probability"]["title"]; },
         "prob_tree", "the picker shows"},
        {"a repeated step title", [&](ordered& d) { step(d, "limits", 4)["title"] = step(d, "limits", 2)["title"]; },
         "limits", "step 4: title"},
        {"a step title of maths alone", [&](ordered& d) { step(d, "complex", 1)["title"] = "$z=3+2i$"; }, "complex",
         "step 1: title \"$z=3+2i$\" holds no Arabic word"},
        {"options off the question step", [&](ordered& d) { step(d, "limits", 2)["options"] = ordered::array({"$1$", "$2$"}); },
         "limits", "step 2: options belong to the question step"},
    };
    for (const Case& c : cases) {
        // Each call starts again from the packaged lessons, so the edits do not add up from case
        // to case.
        const Report r = check(c.edit);
        // Other findings are allowed beside the expected one, since an edit can break more than
        // one rule: copying a whole lesson under a new key also repeats its title.
        EXPECT_TRUE(r.has(ContentCheck::guided_lesson_file("3AS"), c.topic, c.message)) << c.name << " gave:\n"
                                                                                       << r.text().toStdString();
    }
}

// Both faults have to be written as text. Assigning to "limits" in a parsed document would replace
// the lesson, not repeat its key, and a cut-off file is no document at all.
TEST_F(GuidedLessonFaults, ATopicWrittenTwiceOrABrokenFileIsNamed) {
    QByteArray text = QByteArray::fromStdString(packaged().dump(1));
    // A second "limits" key before the last brace hides the first lesson from any reader.
    const ordered limits = packaged()["limits"];
    // The indented dump ends with a line break and the closing brace. Removing those two
    // characters reopens the object, so the second "limits" can be added after a comma and the
    // brace written again.
    text.chop(2);
    text += ",\n\"limits\": " + QByteArray::fromStdString(limits.dump()) + "\n}";
    EXPECT_TRUE(check_text(text).has(ContentCheck::guided_lesson_file("3AS"), "limits", "written twice"));
    // The text stops after a key with no value, so the file as a whole is unreadable and the
    // finding names no topic.
    const Report broken = check_text("{\"derivative\": ");
    EXPECT_TRUE(broken.has(ContentCheck::guided_lesson_file("3AS"), "", "missing or not a JSON object")) << broken.text().toStdString();
}

}  // namespace
