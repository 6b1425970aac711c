/*
 * Checks the study plan store from its pure rules up to its files. The date functions and valid
 * are run against tables of cases, most of them one small damage to the sound record that plan()
 * builds. The later tests plant raw bytes with write(), or save through the store, then call
 * load_plan and compare the answer and the bytes on disk. A refusal therefore has two halves here:
 * the returned answer, and a file that is the same before and after.
 */
#include "support/AppFixture.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "exams/StudyPlanStore.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
// Two different keys in the accepted form: 64 characters, all hex digits. The tests below refuse
// 63 characters, a final g and 64 times z.
const QString OWNER = QString(64, QLatin1Char('a'));
const QString OTHER = QString(64, QLatin1Char('b'));

// A plan of `days` rows for owner, starting on 2026-09-15.
json plan(const QString& owner = OWNER, int days = 30) {
    json rows = json::array();
    // The day number counts from 1 and the date offset from 0, so row 0 is day 1 on 2026-09-15 and
    // row 29 is day 30 on 2026-10-14.
    for (int i = 0; i < days; ++i)
        rows.push_back({{"day", i + 1},
                        {"date_key", StudyPlanStore::calendar_date("2026-09-15", i).toStdString()},
                        {"module", "الدوال"},
                        {"cards", 10},
                        {"minutes", 15},
                        {"done", false},
                        {"manual_module", false}});
    // days and the number of rows come from the same argument, so the record agrees with itself
    // until a test edits one of them.
    return {{"schema_version", 2}, {"owner_context", owner.toStdString()}, {"days", days}, {"minutes", 15},
            {"start_date", "2026-09-15"}, {"plan", rows}};
}

// The marker keeps a file that can't be opened apart from an empty one, so a lost file fails a
// comparison instead of passing as empty.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Goes round the store, so a test can plant content that save_plan would refuse. The parent folder
// is made first because QFile doesn't create it. A failed ASSERT_TRUE ends this helper, not the
// calling test.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

class StudyPlanStoreTest : public AppFixture {};

// A valid date needs both the exact form and a real day from 2000-01-01 to 2200-12-31. The year
// 2000 is a leap year because 400 divides it, 2100 is not, and neither blanks nor missing zeros
// are forgiven.
TEST_F(StudyPlanStoreTest, CalendarDays) {
    const struct {
        const char* date;
        bool valid;
    } cases[] = {
        {"2024-02-29", true},  {"2000-02-29", true},   {"2023-02-29", false},  {"2100-02-29", false},
        {"2000-01-01", true},  {"2200-12-31", true},   {"1999-12-31", false},  {"2201-01-01", false},
        {"2024-4-01", false},  {"2024-04-1", false},   {" 2024-04-01", false}, {"2024-04-01T10:00", false},
        {"2024-04-01 ", false}, {"2024-04-31", false}, {"2024-04-30", true},   {"2024-13-01", false},
        {"2024-00-10", false}, {"2024-01-00", false},  {"2024/01/10", false},  {"", false},
        {"٢٠٢٤-٠١-١٠", false},  // Arabic-Indic digits are no digits of the form
    };
    for (const auto& c : cases) EXPECT_EQ(StudyPlanStore::date_valid(QString::fromUtf8(c.date)), c.valid) << c.date;
}

// An offset counts calendar days and may be negative. From 2026-09-15, 59 days are 15 to the end
// of September, 31 of October and 13 of November. The case from 2026-03-28 crosses the night when
// European clocks change, where adding hours of local time could slip a day. A start that is no
// date gives an empty string.
TEST_F(StudyPlanStoreTest, CalendarArithmeticIsPlainCounting) {
    const struct {
        const char* start;
        int offset;
        const char* day;
    } cases[] = {
        {"2024-02-28", 1, "2024-02-29"}, {"2023-02-28", 1, "2023-03-01"}, {"2025-12-31", 1, "2026-01-01"},
        {"2026-09-15", 0, "2026-09-15"}, {"2026-01-01", -1, "2025-12-31"}, {"2026-03-28", 2, "2026-03-30"},
        {"2026-09-15", 59, "2026-11-13"}, {"2024-02-30", 1, ""},          {"junk", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StudyPlanStore::calendar_date(QString::fromUtf8(c.start), c.offset), QString::fromUtf8(c.day))
            << c.start << " + " << c.offset;
}

// The chapter limit counts characters, not bytes: U+062F takes two bytes in UTF-8, so the accepted
// 256 characters are 512 bytes. Numbers are judged by value, so 30.0 passes as 30, while 1e300 has
// to be refused without being forced into an integer type.
TEST_F(StudyPlanStoreTest, EveryRuleOfTheRecord) {
    const struct {
        const char* name;
        std::function<void(json&)> change;
        bool valid;
    } cases[] = {
        {"as written", [](json&) {}, true},
        {"keys of its own", [](json& p) { p["note"] = "x"; p["plan"][0]["colour"] = 1; }, true},
        {"whole numbers written as reals", [](json& p) { p["days"] = 30.0; p["plan"][1]["day"] = 2.0; }, true},
        {"29 rows for 30 days", [](json& p) { p["plan"].erase(29); }, false},
        {"days 1, 2, 4", [](json& p) { p["plan"][2]["day"] = 4; }, false},
        {"done as the number 1", [](json& p) { p["plan"][0]["done"] = 1; }, false},
        {"manual as a text", [](json& p) { p["plan"][0]["manual_module"] = "true"; }, false},
        {"a row that is no record", [](json& p) { p["plan"][3] = "day"; }, false},
        {"blank chapter", [](json& p) { p["plan"][0]["module"] = "   "; }, false},
        {"chapter of 256 characters", [](json& p) { p["plan"][0]["module"] = QString(256, QChar(0x062F)).toStdString(); }, true},
        {"chapter of 257 characters", [](json& p) { p["plan"][0]["module"] = QString(257, QChar(0x062F)).toStdString(); }, false},
        {"chapter as a number", [](json& p) { p["plan"][0]["module"] = 3; }, false},
        {"no cards", [](json& p) { p["plan"][0]["cards"] = 0; }, false},
        {"41 cards", [](json& p) { p["plan"][0]["cards"] = 41; }, false},
        {"row minutes off the list", [](json& p) { p["plan"][0]["minutes"] = 25; }, false},
        {"row minutes of another choice", [](json& p) { p["plan"][0]["minutes"] = 30; }, true},
        {"plan minutes off the list", [](json& p) { p["minutes"] = 5; }, false},
        {"days off the list", [](json& p) { p["days"] = 20; }, false},
        {"schema 1", [](json& p) { p["schema_version"] = 1; }, false},
        {"schema as a text", [](json& p) { p["schema_version"] = "2"; }, false},
        {"another learner's key", [](json& p) { p["owner_context"] = OTHER.toStdString(); }, false},
        {"no owner", [](json& p) { p.erase("owner_context"); }, false},
        {"start on 31 April", [](json& p) { p["start_date"] = "2026-04-31"; }, false},
        {"a day with a time", [](json& p) { p["plan"][4]["date_key"] = "2026-09-19 08:00"; }, false},
        {"plan as a record", [](json& p) { p["plan"] = json::object(); }, false},
        {"huge day number", [](json& p) { p["plan"][0]["day"] = 1e300; }, false},
    };
    // Each case edits a fresh plan in place, so no damage carries over and a refusal comes from
    // that case's edit.
    for (const auto& c : cases) {
        json p = plan();
        c.change(p);
        EXPECT_EQ(StudyPlanStore::valid(p, OWNER), c.valid) << c.name;
    }
    // The plan is sound in itself; it fails because the key asked for differs from the one inside
    // it.
    EXPECT_FALSE(StudyPlanStore::valid(plan(), OTHER));
    // Record and argument agree here and 15 days is an accepted length, which leaves the key's
    // length as the reason.
    EXPECT_FALSE(StudyPlanStore::valid(plan(OWNER.left(63), 15), OWNER.left(63)));  // a key is 64 long
    EXPECT_FALSE(StudyPlanStore::valid(json::array(), OWNER));
}

// The five answers are invalid_owner, success with an empty state, success with a plan,
// read_failed and invalid_plan.
TEST_F(StudyPlanStoreTest, LoadingGivesFiveAnswersAndLeavesBadFilesAlone) {
    const QString path = StudyPlanStore::path_of(OWNER);
    EXPECT_EQ(path, Paths::user_file("study_plans_v2/" + OWNER + ".json"));
    EXPECT_EQ(StudyPlanStore::load_plan(QString()), (json{{"ok", false}, {"error", "invalid_owner"}}));
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER.left(63) + "g")["error"], "invalid_owner");
    // Having no file yet is no error: the caller gets ok with an empty object and tells "no plan"
    // by that emptiness.
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER), (json{{"ok", true}, {"state", json::object()}}));

    ASSERT_TRUE(StudyPlanStore::save_plan(OWNER, plan()));
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER), (json{{"ok", true}, {"state", plan()}}));

    // The first case is blanks alone, which is no JSON either, yet it must answer read_failed: the
    // size decides before the content is parsed. The plan of the other learner is whole and fails
    // on its owner alone.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* error;
    } bad[] = {
        {"over the cap", QByteArray(StudyPlanStore::MAX_BYTES + 1, ' '), "read_failed"},
        {"broken", QByteArray("{\"schema_version\": 2,"), "invalid_plan"},
        {"not a record", QByteArray("[1, 2]"), "invalid_plan"},
        {"another learner's plan", JsonFile::dump_tabs(plan(OTHER)), "invalid_plan"},
        {"too deep", QByteArray(100, '[') + QByteArray(100, ']'), "invalid_plan"},
    };
    for (const auto& c : bad) {
        write(path, c.bytes);
        EXPECT_EQ(StudyPlanStore::load_plan(OWNER), (json{{"ok", false}, {"error", c.error}})) << c.name;
        // Loading must not delete, move or repair a file it refuses.
        EXPECT_EQ(bytes_of(path), c.bytes) << c.name;
    }
    // Exactly at the cap is read (and then judged).
    write(path, JsonFile::dump_compact(plan()).leftJustified(int(StudyPlanStore::MAX_BYTES), ' '));
    // The padding is trailing blanks, which JSON allows, so the file has exactly MAX_BYTES bytes
    // and still holds a valid plan.
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER)["ok"], true);
    // The file has to go first, since no folder can be made under a name that a file holds. The
    // folder then answers read_failed, not the empty state of a missing file.
    QFile::remove(path);
    QDir().mkpath(path);  // a folder in the file's place
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER)["error"], "read_failed");
}

TEST_F(StudyPlanStoreTest, SavingWritesTabbedJsonInPlaceOrRefuses) {
    const QString path = StudyPlanStore::path_of(OWNER);
    ASSERT_TRUE(StudyPlanStore::save_plan(OWNER, plan()));
    // Kept as the reference for the refusals below, which must leave these exact bytes.
    const QByteArray first = bytes_of(path);
    // nlohmann::json sorts object keys, which would put days first, so the order seen here has to
    // come from the writing side.
    EXPECT_TRUE(first.startsWith("{\n\t\"schema_version\": 2,\n\t\"owner_context\": ")) << first.left(80).toStdString();
    EXPECT_TRUE(first.contains("\n\t\t{\n\t\t\t\"day\": 1,\n\t\t\t\"date_key\": \"2026-09-15\","));
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList(QDir::Files).size() == 1);  // no temporary left

    // Refusals leave the earlier file.
    json done = plan();
    done["plan"][0]["done"] = 1;
    EXPECT_FALSE(StudyPlanStore::save_plan(OWNER, done));
    EXPECT_FALSE(StudyPlanStore::save_plan(OWNER, plan(OTHER)));
    // Hex digits in capitals are accepted as a key too.
    const QString upper_hex = QString(64, QLatin1Char('A'));
    EXPECT_TRUE(StudyPlanStore::save_plan(upper_hex, plan(upper_hex)));
    json bulky = plan();
    // A key of its own is allowed in a plan, so valid has no objection; the text alone fills the
    // cap and the rest of the record goes over it.
    bulky["note"] = std::string(StudyPlanStore::MAX_BYTES, 'x');  // a plan the reader would refuse
    EXPECT_FALSE(StudyPlanStore::save_plan(OWNER, bulky));
    const QString not_hex = QString(64, QLatin1Char('z'));
    EXPECT_FALSE(StudyPlanStore::save_plan(not_hex, plan(not_hex)));
    EXPECT_EQ(bytes_of(path), first);

    // A second save replaces the plan whole.
    json ticked = plan(OWNER, 15);
    // The new plan has 15 rows against 30 before, so a leftover of the longer file would spoil the
    // comparison.
    ticked["plan"][2]["done"] = true;
    ASSERT_TRUE(StudyPlanStore::save_plan(OWNER, ticked));
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER)["state"], ticked);
}

TEST_F(StudyPlanStoreTest, AFileWhereAFolderGoesRefusesEverySave) {
    // The plans folder itself, in the data folder.
    write(Paths::user_file("study_plans_v2"), "not a folder");
    // The folder can't be made while a file holds its name, so the save returns false and must not
    // clear that file away.
    EXPECT_FALSE(StudyPlanStore::save_plan(OWNER, plan()));
    EXPECT_EQ(bytes_of(Paths::user_file("study_plans_v2")), QByteArray("not a folder"));
    // A folder further up, named by the caller.
    const QString above = data_path("blocked");
    write(above, "x");
    // The blocking file is once the direct parent and once three levels up. The third argument
    // replaces the default folder.
    for (const QString& directory : {above + "/study_plans_v2", above + "/a/b/study_plans_v2"})
        EXPECT_FALSE(StudyPlanStore::save_plan(OWNER, plan(), directory)) << directory.toStdString();
    EXPECT_EQ(bytes_of(above), QByteArray("x"));
    // A free folder named by the caller is made with its parents.
    const QString free = data_path("deep/er/study_plans_v2");
    // load_plan needs the same folder argument as save_plan, otherwise it looks in the default
    // place.
    EXPECT_TRUE(StudyPlanStore::save_plan(OWNER, plan(), free));
    EXPECT_EQ(StudyPlanStore::load_plan(OWNER, free)["state"], plan());
}
