/*
 * Pins down the rules AnnalesPapers applies to plain JSON, with no screen involved: which index
 * entries count, which of them a year and stream may see, which file names may open, how the info
 * line reads, and how a nested paper becomes a flat list of scored questions and exercise cards.
 * Each test walks at least one table of cases, so a new rule can often be covered by a new row.
 */
#include "exams/AnnalesPapers.h"

#include <gtest/gtest.h>

#include <QVariantMap>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

json index_of(const json& entries) { return {{"exams", entries}}; }

QStringList titles(const json& list) {
    QStringList out;
    for (const json& entry : list) out << QString::fromStdString(entry.value("title", ""));
    return out;
}

// The content filter as the curriculum applies it to streams: an entry with streams must name
// the learner's.
AnnalesPapers::Filter streams_filter(const QString& stream) {
    // The stream is captured by value so that the returned filter does not depend on the lifetime
    // of the argument.
    return [stream](const QVariantList& items) {
        QVariantList kept;
        for (const QVariant& item : items) {
            const QVariant streams = item.toMap().value(QStringLiteral("streams"));
            // value() gives an invalid QVariant for an absent key, which is how an entry without
            // streams is kept for everyone. The streams value may be a list or a single string.
            if (!streams.isValid() || streams.toStringList().contains(stream) || streams.toString() == stream) kept << item;
        }
        return kept;
    };
}

TEST(AnnalesPapers, EachYearSeesItsOwnExamOnly) {
    const json entries = AnnalesPapers::entries(index_of({
        {{"title", "bem"}, {"type", "bem"}, {"content_kind", "past_paper"}, {"file", "a.json"}},
        {{"title", "bem training"}, {"type", "bem"}, {"content_kind", "bank_training"}, {"file", "b.json"}},
        {{"title", "bac mock maths"}, {"type", "bac"}, {"content_kind", "bac_mock_paper"}, {"stream", "mathematics"}, {"file", "c.json"}},
        {{"title", "bac past"}, {"type", "bac"}, {"content_kind", "past_paper"}, {"file", "d.json"}},
        {{"title", "bac mock sciences"}, {"type", "bac"}, {"content_kind", "bac_mock_paper"}, {"streams", {"experimental_sciences"}},
         {"file", "e.json"}},
        "not an entry",
    }));
    // Six elements go in and the bare string is dropped, so five remain. The past bac paper still
    // counts here; listed() is what leaves it out.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2]["streams"], "mathematics");  // stream alone is copied for the filter
    // 2AS gets the bac papers just as 3AS does, and "bac past" appears in no row: of the bac
    // entries, only the mock papers are listed.
    struct Case {
        const char* year;
        const char* stream;
        QStringList titles;
    } cases[] = {
        {"4AM", "common_core", {"bem", "bem training"}},
        {"3AS", "mathematics", {"bac mock maths"}},
        {"3AS", "experimental_sciences", {"bac mock sciences"}},
        {"2AS", "mathematics", {"bac mock maths"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titles(AnnalesPapers::listed(entries, c.year, streams_filter(c.stream))), c.titles) << c.year << " " << c.stream;
    // Without a content filter nothing is filtered out.
    EXPECT_EQ(titles(AnnalesPapers::listed(entries, "3AS", {})), (QStringList{"bac mock maths", "bac mock sciences"}));
    // A null index, an array, an "exams" that is no array and a missing "exams" each give an empty
    // list instead of an exception.
    for (const json& bad : {json(), json::array(), json{{"exams", "x"}}, json{{"other", json::array()}}})
        EXPECT_TRUE(AnnalesPapers::entries(bad).empty()) << bad.dump();
}

TEST(AnnalesPapers, OnlyAListedFileThatClimbsNoFolderOpens) {
    // The climbing and absolute names are listed on purpose, to show that being listed is not
    // enough: "sub/../../x.json" goes down one folder and up two. bem_02.json is the reverse, an
    // ordinary name refused because it is not listed.
    const json listed = {{{"file", "bem_01.json"}}, {{"file", "../secret.json"}}, {{"file", "sub/../../x.json"}}, {{"file", "/etc/passwd"}}};
    struct Case {
        const char* file;
        bool opens;
    } cases[] = {{"bem_01.json", true},     {"../secret.json", false}, {"sub/../../x.json", false}, {"/etc/passwd", false},
                 {"bem_02.json", false},    {"", false}};
    for (const Case& c : cases) EXPECT_EQ(AnnalesPapers::may_open(c.file, listed), c.opens) << c.file;
}

TEST(AnnalesPapers, MetaLine) {
    // Training and mock papers show a fixed label in place of the year, even when the entry has
    // one. Missing points read as 20 and a missing duration as 0; 19.5 points are shown as 19. The
    // year may be a number or a string.
    struct Case {
        json entry;
        const char* line;
    } cases[] = {
        {{{"content_kind", "past_paper"}, {"year", 2019}, {"total_points", 20}, {"duration_min", 120}}, "2019 · 20 نقطة · 120 د مقترحة"},
        {{{"content_kind", "bank_training"}, {"year", 2019}, {"total_points", 19.5}}, "تدريب غير رسمي · 19 نقطة · 0 د مقترحة"},
        {{{"content_kind", "bac_mock_paper"}, {"duration_min", 240}}, "تدريب غير رسمي · 20 نقطة · 240 د مقترحة"},
        {{{"year", "2020"}}, "2020 · 20 نقطة · 0 د مقترحة"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnnalesPapers::meta_line(c.entry), QString::fromUtf8(c.line)) << c.entry.dump();
}

TEST(AnnalesPapers, FlatteningAndTheCardOfAQuestion) {
    const json paper = json::parse(R"j({"exercises":[
        {"title":"الأول","statement":"المعطى","questions":[
            {"q_id":"q1","prompt":"احسب","points":1.5,"answer_spec":{"type":"number","value":2},"hint":"فكّر",
             "solution_steps":[{"text":"خطوة 1"},{"text":""},{"rule":"r"},{"text":"خطوة 2"}]},
            "not a question",
            {"prompt":"بدون نقاط"}]},
        {"title":"الثاني","questions":[{"q_id":"q3","prompt":"وحده","points":0.75,"answer_spec":"bad"}]},
        {"title":"بلا أسئلة"}]})j");
    const std::vector<AnnalesPapers::Item> items = AnnalesPapers::flatten(paper);
    // The two question lists hold four elements, but the bare string is skipped, and the exercise
    // without questions adds nothing.
    ASSERT_EQ(items.size(), 3u);
    // 1.5 + 1 for the question without points + 0.75 = 3.25.
    EXPECT_DOUBLE_EQ(AnnalesPapers::total_points(items), 3.25);

    const json first = AnnalesPapers::card_for(items[0]);
    EXPECT_EQ(first["id"], "q1");
    EXPECT_EQ(first["validation"], "input");
    EXPECT_EQ(first["question"], "المعطى\nاحسب");
    EXPECT_EQ(first["answer_spec"]["value"], 2);
    EXPECT_EQ(first["hint"], "فكّر");
    // Ten XP a point: 1.5 points give 15, and the third question's 0.75 gives 7, not 7.5.
    EXPECT_EQ(first["base_xp"], 15);
    // The step with empty text and the one with only a rule leave no bullet and no blank line.
    EXPECT_EQ(AnnalesPapers::reference(first["solution_steps"]), "• خطوة 1\n• خطوة 2");

    const json second = AnnalesPapers::card_for(items[1]);
    EXPECT_EQ(second["id"], "");
    EXPECT_EQ(second["base_xp"], 10);  // 1 point when absent
    const json third = AnnalesPapers::card_for(items[2]);
    EXPECT_EQ(third["question"], "وحده");  // no statement: the prompt alone
    EXPECT_EQ(third["base_xp"], 7);
    // An answer_spec that is not an object is replaced by an empty one, so the card's field keeps
    // its type.
    EXPECT_TRUE(third["answer_spec"].is_object() && third["answer_spec"].empty());

    // Points a paper cannot mean: negative counts 0, endless is held, text is the default.
    struct Points {
        json value;
        double points;
    } points[] = {{-3, 0}, {1e308, 1000}, {"5", 1}, {json(), 1}};
    for (const Points& p : points) {
        json q = {{"prompt", "x"}};
        // The null row leaves the key out altogether, so it tests an absent field and not a JSON
        // null.
        if (!p.value.is_null()) q["points"] = p.value;
        EXPECT_EQ(AnnalesPapers::question_points(q), p.points) << p.value.dump();
    }

    EXPECT_TRUE(AnnalesPapers::flatten(json::array()).empty());
    // The mark scales the score to 20: 8 / 10 * 20 = 16. A total of 0 gives 0 and not a division
    // by zero.
    EXPECT_DOUBLE_EQ(AnnalesPapers::mark(8, 10), 16);
    EXPECT_DOUBLE_EQ(AnnalesPapers::mark(0, 0), 0);
}

}  // namespace
