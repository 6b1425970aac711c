/*
 * Gives tests that need calendars and files, but no stage, a packaged folder of their own and
 * sample data to fill it. SetUp redirects packaged paths to a temporary folder and drops cached
 * calendars; TearDown undoes both. The package helpers write into that folder, while write_data
 * and read_data work on the learner's data. The calendar and card builders return plain JSON that
 * a test may alter before packaging it.
 */
#include "MissionsFixture.h"

#include "engine/Node.h"
#include "engine/Paths.h"
#include "missions/SchoolMissionPlanner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using nlohmann::json;

void MissionsFixture::SetUp() {
    AppFixture::SetUp();
    _packaged = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_packaged->isValid());
    Paths::set_packaged_override(_packaged->path());
    forget_calendars();
}

void MissionsFixture::TearDown() {
    // The cache hangs on the application object and would carry this test's calendars into the
    // next test, so it is emptied at both ends.
    forget_calendars();
    Paths::set_packaged_override({});
    AppFixture::TearDown();
}

// Needed again in the middle of a test that packages a different calendar after one has been read,
// because the cached copy would still answer.
void MissionsFixture::forget_calendars() {
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
}

void MissionsFixture::package(const QString& relative, const json& value) {
    package_text(relative, QByteArray::fromStdString(value.dump()));
}

// The text is written as given, so a test can package a calendar that does not parse; package() is
// the route for valid JSON.
void MissionsFixture::package_text(const QString& relative, const QByteArray& text) {
    const QString path = _packaged->path() + QLatin1Char('/') + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The file closes when this object goes out of scope, so the bytes are written out before the
    // helper returns. Truncate keeps the tail of a longer earlier file from surviving.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void MissionsFixture::write_data(const QString& name, const QByteArray& bytes) {
    QFile file(Paths::user_file(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray MissionsFixture::read_data(const QString& name) const {
    QFile file(data_path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList MissionsFixture::data_files(const QString& prefix) const {
    // Returns bare names sorted by name, not paths. The prefix becomes part of a wildcard pattern,
    // so characters such as * or [ in it would act as wildcards.
    return QDir(_data->path()).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
}

QString MissionsFixture::day(int offset) { return QDate(2026, 9, 15).addDays(offset).toString(Qt::ISODate); }

json MissionsFixture::bem_calendar() {
    // p0 and p1 start in the same week on purpose of the data: a tie that code choosing by start
    // has to settle.
    return {{"phases",
             {{{"id", "p0"}, {"term", 1}, {"title", "الأعداد"}, {"month", 9}, {"week", 2}},
              {{"id", "p1"}, {"term", 1}, {"title", "الكسور"}, {"month", 9}, {"week", 2}},
              {{"id", "p2"}, {"term", 1}, {"title", "الجذور"}, {"month", 10}, {"week", 5}},
              {{"id", "p3"}, {"term", 2}, {"title", "المعادلات"}, {"month", 1}, {"week", 1}},
              {{"id", "p4"}, {"term", 3}, {"title", "طالس"}, {"month", 3}, {"week", 3}}}}};
}

json MissionsFixture::config_calendar() {
    const auto rows = [](std::initializer_list<const char*> ids) {
        json out = json::array();
        int month = 9;
        // Rows start a month apart from September, so four ids fill months 9 to 12 and a fifth
        // would get month 13.
        for (const char* id : ids) out.push_back({{"id", id}, {"term", 1}, {"title", id}, {"month", month++}, {"week", 1}});
        return out;
    };
    // The streams order their lessons differently, so an index has no meaning without its stream:
    // complex is 2 in mathematics, 1 in technical_math and 3 in experimental_sciences.
    return {{"streams",
             {{"mathematics", {{"phases", rows({"limits", "derivatives", "complex", "integrals"})}}},
              {"technical_math", {{"phases", rows({"limits", "complex", "derivatives"})}}},
              {"experimental_sciences", {{"phases", rows({"limits", "derivatives", "transformations", "complex"})}}}}}};
}

void MissionsFixture::package_calendars() {
    package(QString::fromLatin1(SchoolMissionPlanner::MIDDLE_CALENDAR), bem_calendar());
    package(QString::fromLatin1(SchoolMissionPlanner::CONFIG), config_calendar());
}

json MissionsFixture::bem_card(const std::string& id, const std::string& phase_id, const std::string& objective,
                               const std::string& skill) {
    json card = {{"id", id},
                 {"question", "سؤال " + id},
                 {"level", "4AM"},
                 {"streams", {"bem"}},
                 {"school_phase_id", phase_id},
                 {"options",
                  {{{"text", "1"}, {"is_correct", false}},
                   {{"text", "2"}, {"is_correct", true}},
                   {{"text", "3"}, {"is_correct", false}},
                   {{"text", "4"}, {"is_correct", false}}}}};
    // An argument left empty leaves the key out altogether, so the card looks like one that was
    // written without that field.
    if (!objective.empty()) card["school_objective"] = objective;
    if (!skill.empty()) card["school_skill"] = skill;
    return card;
}
