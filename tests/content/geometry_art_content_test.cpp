// The 3AS geometry labs and the runner's and escape room's pictures pass the checker, and each
// kind of fault is named with its file and its challenge or picture.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <nlohmann/json.hpp>

using ContentCheck::Report;
using nlohmann::json;

namespace {

// Runs the content checker in two ways: on the packaged files, where it must find nothing, and on
// copies with one fault each, where it must name that fault. A faulty lab file goes into a
// temporary folder that the packaged override points at, while the pictures are copied into a
// folder handed straight to check_art. The override outlives a single call, so the lab cases reset
// it after each run and the packaged tests reset it before they start. Source opens up
// AppFixture's source_path, which finds the unedited files.
struct Source : AppFixture {
    using AppFixture::source_path;
};

// Relative to the data folder: the fault test puts "data/" before it to read the original, joins
// it to the temporary folder to write the copy, and expects it as the file named in the finding.
const QString LABS = QStringLiteral("games/geometry_interactive/geometry_3as.json");

// A file that cannot be opened gives null, and broken JSON gives a discarded value because the
// parse has exceptions turned off. Neither is an object, so one is_object() test catches both.
json read_json(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return json();
    return json::parse(f.readAll().toStdString(), nullptr, false);
}

json witnesses() { return read_json(Source::source_path("tools/content/geometry_3as_witnesses.json")); }

}  // namespace

TEST(PackagedGeometryLabs, EveryChallengeMetByItsWitnessAndNoneByTheDefault) {
    Paths::set_packaged_override(QString());
    const json w = witnesses();
    ASSERT_TRUE(w.is_object()) << "the committed witness states are missing";
    Report report;
    ContentCheck::check_geometry_labs(report, w);
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
}

TEST(PackagedArt, EveryPictureAtItsSize) {
    Paths::set_packaged_override(QString());
    Report report;
    ContentCheck::check_art(report);
    EXPECT_TRUE(report.findings.isEmpty()) << report.text().toStdString();
}

TEST(GeometryLabsCheck, NamesEachFaultWithItsLabOrChallenge) {
    struct Case {
        const char* what;
        std::function<void(json& labs, json& witnesses)> edit;
        // Where the finding must be placed: a challenge id, a lab's name, or the lab's name
        // followed by "preset".
        const char* card;
        const char* message;
    };
    // Array indices count from 0 and challenge ids from 1, so an edit to challenges[2] of locus is
    // expected under locus-3. Erasing index 9 takes away the tenth challenge and leaves nine.
    const Case cases[] = {
        {"a lab with nine challenges", [](json& l, json&) { l["locus"]["challenges"].erase(9); }, "locus", "ten challenges"},
        {"a repeated id", [](json& l, json&) { l["complex"]["challenges"][1]["id"] = "complex-1"; }, "complex-1", "repeated"},
        {"a check on a point measure",
         [](json& l, json&) { l["vectors"]["challenges"][0]["checks"][0]["key"] = "H"; }, "vectors-1", "number or flag"},
        {"a check on no measure at all",
         [](json& l, json&) { l["space"]["challenges"][0]["checks"][0]["key"] = "height"; }, "space-1", "number or flag"},
        {"a challenge no witness meets",
         [](json& l, json&) { l["circle"]["challenges"][0]["checks"][0]["target"] = 0.9; }, "circle-1", "no witness meets"},
        {"a challenge without a witness", [](json&, json& w) { w["transform"].erase("transform-3"); }, "transform-3", "no witness"},
        {"a challenge the default state meets",
         [](json& l, json&) { l["complex"]["challenges"][0]["checks"] = json::array({{{"key", "re"}, {"target", 2}}}); },
         "complex-1", "default state"},
        {"an unclosed formula", [](json& l, json&) { l["locus"]["challenges"][2]["prompt"] = "ضع $M على المحور"; }, "locus-3",
         "prompt: an unclosed"},
        {"TeX in a picker item", [](json& l, json&) { l["circle"]["challenges"][3]["title"] = "$\\theta$"; }, "circle-4",
         "title is shown plain"},
        {"a preset key clean drops", [](json& l, json&) { l["space"]["presets"][0]["state"]["p"]["w"] = 1; }, "space preset",
         "clean drops"},
        {"a preset value clean clamps", [](json& l, json&) { l["transform"]["presets"][1]["state"]["p"]["k"] = 3; },
         "transform preset", "p.k"},
        {"two presets only", [](json& l, json&) { l["transform"]["presets"].erase(0); }, "transform", "three to five"},
        {"a lab missing", [](json& l, json&) { l.erase("space"); }, "space", "lab missing"},
        {"an empty hint", [](json& l, json&) { l["vectors"]["challenges"][4]["hint"] = ""; }, "vectors-5", "hint missing"},
    };
    const json labs = read_json(Source::source_path("data/" + LABS));
    ASSERT_TRUE(labs.is_object());
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // Both documents are fresh for every case, so one case's edit cannot show up in the next.
        json l = labs, w = witnesses();
        c.edit(l, w);
        // Opening a QFile for writing does not create folders, so the lab file's parent folder has
        // to exist first.
        QDir().mkpath(QFileInfo(dir.filePath(LABS)).path());
        QFile f(dir.filePath(LABS));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(l.dump()));
        // Closing flushes the text to disk before the checker opens the same path.
        f.close();
        Paths::set_packaged_override(dir.path());
        Report r;
        ContentCheck::check_geometry_labs(r, w);
        // Reset before the temporary folder is deleted at the end of this pass, so the override
        // never outlives the folder it names.
        Paths::set_packaged_override(QString());
        EXPECT_TRUE(r.has(LABS, c.card, c.message)) << c.what << ":\n" << r.text().toStdString();
    }
}

TEST(ArtCheck, NamesEachFaultyPicture) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const QString& path)> edit;
        const char* message;
    };
    // scaled() ignores the aspect ratio by default, so each size is exact: the desk becomes 350 x
    // 238, wrong in width alone against 356 x 238. Format_RGB32 has no alpha channel, which makes
    // the fox frame opaque.
    const Case cases[] = {
        {"a frame of another size", "games/math_runner/assets/fox_3.png",
         [](const QString& p) { QImage(QImage(p).scaled(190, 200)).save(p); }, "size of the other frames"},
        {"an opaque frame", "games/math_runner/assets/fox_6.png",
         [](const QString& p) { QImage(p).convertToFormat(QImage::Format_RGB32).save(p); }, "transparent"},
        {"a missing layer", "games/escape_classroom/art/layer_door.png", [](const QString& p) { QFile::remove(p); },
         "missing"},
        {"a layer off its rectangle", "games/escape_classroom/art/layer_desk.png",
         [](const QString& p) { QImage(p).scaled(350, 238).save(p); }, "356 x 238"},
        {"a small banner", "games/math_runner/assets/coastal_banner.jpg",
         [](const QString& p) { QImage(p).scaled(600, 200).save(p); }, "636 x 225"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // Both folders are copied whole, so the edited picture is the only difference from the
        // packaged art and the count of one finding below can hold.
        for (const char* folder : {"games/math_runner/assets", "games/escape_classroom/art"}) {
            QDir().mkpath(dir.filePath(folder));
            QDirIterator it(Source::source_path(QStringLiteral("data/") + folder), QDir::Files);
            while (it.hasNext()) {
                const QString from = it.next();
                QFile::copy(from, dir.filePath(QString(folder) + '/' + QFileInfo(from).fileName()));
            }
        }
        c.edit(dir.filePath(c.file));
        Report r;
        ContentCheck::check_art(r, dir.path());
        EXPECT_TRUE(r.has(c.file, QString(), c.message)) << c.what << ":\n" << r.text().toStdString();
        // A single fault must give a single finding: one resized fox frame may not get the other
        // frames reported too.
        EXPECT_EQ(r.findings.size(), 1) << c.what << ":\n" << r.text().toStdString();
    }
}
