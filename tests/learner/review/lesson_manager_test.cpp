/*
 * Checks that lessons are read once and kept, that bad documents yield empty values, and how the
 * lesson folder is listed. The getters go through the kept document, so a field request after a
 * load costs no further read, while a failed load is tried afresh on the next call. Tests start on
 * the repository's fixtures, and the listing test then swaps in folders of its own.
 */
#include "support/AppFixture.h"
#include "support/LogCapture.h"

#include "engine/Files.h"
#include "engine/Paths.h"
#include "learner/review/LessonManager.h"

#include <QDir>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
class LessonManagerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Paths::set_packaged_override(source_path("tests/fixtures"));
    }
    LessonManager lessons;
};

TEST_F(LessonManagerTest, ADocumentIsReadOnceAndItsFieldsComeFromIt) {
    const json& first = lessons.load_lesson("1AS_M1_functions");
    const json& second = lessons.load_lesson("1AS_M1_functions");
    // Compares addresses: load_lesson returns a reference to what the manager keeps, so a second
    // call must not replace the first document.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(lessons.file_reads(), 1);
    EXPECT_EQ(first["title"], "الدوال المرجعية");
    EXPECT_EQ(lessons.get_objectives("1AS_M1_functions").size(), 2u);
    EXPECT_EQ(lessons.get_sections("1AS_M1_functions")[0]["heading"], "تعريف");
    EXPECT_EQ(lessons.get_practice("1AS_M1_functions")["file"], "practice/1AS_M1");
    EXPECT_EQ(lessons.file_reads(), 1);
}

TEST_F(LessonManagerTest, UnusableDocumentsGiveEmptyFieldsAndAreTriedAgain) {
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"missing", "LessonManager: file not found -> lessons/missing.json"},
        {"as_list", "LessonManager: JSON parse error -> lessons/as_list.json"},
        {"truncated", "LessonManager: JSON parse error -> lessons/truncated.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(lessons.load_lesson(c.name), json::object());
        EXPECT_EQ(lessons.get_practice(c.name), json::object());
        EXPECT_EQ(lessons.get_sections(c.name), json::array());
        // Three calls, three log lines: nothing is kept for a failure, and the empty value still
        // has the type the caller expects, object or array.
        EXPECT_EQ(log.count(c.line), 3);
    }
    // A document without practice, and with sections of the wrong kind.
    EXPECT_EQ(lessons.get_practice("no_practice"), json::object());
    EXPECT_EQ(lessons.get_sections("no_practice"), json::array());
    EXPECT_EQ(lessons.get_objectives("no_practice"), json::array());
}

TEST_F(LessonManagerTest, ListingStripsPackagingSuffixesAndSkipsOtherEntries) {
    Paths::set_packaged_override(data_path("pkg"));
    for (const char* name : {"b.json.import", "a.json", "a.json.remap", "notes.txt", "c.json.remap.import"})
        ASSERT_TRUE(Files::atomic_write(data_path(QStringLiteral("pkg/lessons/") + name), "{}"));
    ASSERT_TRUE(QDir().mkpath(data_path("pkg/lessons/folder.json")));
    // a.json and a.json.remap merge into one entry, and b comes second though written first.
    // c.json.remap.import carries two suffixes and is left out, as are the text file and the
    // directory named folder.json.
    EXPECT_EQ(lessons.list_lessons(), (QStringList{"a", "b"}));
    // Without an override folder the packaged lessons are listed.
    Paths::set_packaged_override(data_path("none"));
    EXPECT_TRUE(lessons.list_lessons().contains("1AS_MATH_M1_LESSON"));
    EXPECT_FALSE(lessons.list_lessons().contains("a"));
}

}  // namespace
