/*
 * Writes a small catalog and lessons into a temporary directory, points the packaged path at it,
 * then registers the services and builds the stage before a test body runs. Tests set the learner
 * with as(), store skill progress with state() and save(), and read the outcome through current()
 * and current_path(). The path override, the metadata on the application object, the hub links and
 * the requested resource fields outlive a single fixture, so SetUp clears what an earlier test may
 * have left. The base fixture is set up first and torn down last.
 */
#pragma once
// A learner (year and stream changeable) over a small packaged catalog and a few packaged lessons,
// with the real lesson and curriculum services and a stage with navigation.
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/TestScreens.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/PathLearningResources.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/HubLinks.h"
#include "learner/progress/Curriculum.h"
#include "learner/review/LessonManager.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

class PathFixture : public AppFixture {
protected:
    // A resource request: who asks, for which goal and kind.
    struct Request {
        const char* name;
        QString owner;
        const char* goal;
        const char* kind;
    };

    // A fatal failure here or in put() makes googletest skip the test body but still run TearDown;
    // stage may then be null, which delete accepts.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(packaged.isValid());
        Paths::set_packaged_override(packaged.path());
        // The application object outlives the fixture, so metadata left on it could describe the
        // directory of an earlier test.
        Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
        Node::remove_meta(QCoreApplication::instance(), AdaptiveSkillLibrary::CACHE_KEY);
        HubLinks::reset();
        using nlohmann::json;
        // The inner braces around stream make streams a one-element array, not a string.
        auto skill = [](const char* id, const char* level, const char* stream, const char* module, const char* title) {
            return json{{"id", id}, {"title", title}, {"level", level}, {"streams", {stream}}, {"module", module}};
        };
        // The modules stand in the order M2, B1, ZZ, which ordered_json keeps; plain json would
        // sort them by key. AS2_FUN and B6 are used by entries but have no module record, and only
        // M2 has a filled checklist. The empty ones need json::array(), as empty braces would not
        // give an array.
        catalog = {{"entries",
                    {skill("as2_derivative_study", "2AS", "mathematics", "AS2_FUN", "دراسة دالة بالمشتقة"),
                     skill("p_linear", "4AM", "common_core", "B1", "الدالة الخطية"),
                     skill("p_affine_image", "4AM", "common_core", "B6", "صورة عدد بدالة تآلفية"),
                     skill("limit_factor", "3AS", "mathematics", "M2", "نهاية بالتحليل"),
                     skill("sk_plain", "3AS", "mathematics", "ZZ", "مهارة بلا موارد"),
                     foundation(skill("base_expansion", "3AS", "mathematics", "M2", "النشر"))}},
                   {"modules",
                    {{"M2", {{"title", "النهايات"}, {"checklist", {"أ", "ب"}}}},
                     {"B1", {{"title", "محور الرابعة"}, {"checklist", json::array()}}},
                     {"ZZ", {{"title", "محور آخر"}, {"checklist", json::array()}}}}}};
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        // Taken by file name, the 2AS mathematics lessons run M1, M3, M2, M6, M3, M4, so file
        // order is not module order and M3 occurs twice. 2AS_G shares level and module with 2AS_A
        // and differs in stream.
        for (const auto& [file, level, module, stream] : std::initializer_list<std::array<const char*, 4>>{
                 {"2AS_A", "2AS", "M1", "mathematics"},
                 {"2AS_B", "2AS", "M3", "mathematics"},
                 {"2AS_C", "2AS", "M2", "mathematics"},
                 {"2AS_D", "2AS", "M6", "mathematics"},
                 {"2AS_E", "2AS", "M3", "mathematics"},
                 {"2AS_F", "2AS", "M4", "mathematics"},
                 {"2AS_G", "2AS", "M1", "lettres_philo"},
                 {"3AS_M2", "3AS", "M2", "mathematics"},
                 {"4AM_M1", "4AM", "M1", "common_core"},
                 {"4AM_M5", "4AM", "M5", "common_core"}})
            put(QStringLiteral("lessons/%1.json").arg(file), lesson(file, level, module, stream).dump());
        // The first text does not parse; the second does, but is an array instead of an object.
        // Both lie among the lessons in each test.
        put("lessons/broken.json", "{\"title\": ");
        put("lessons/listed.json", "[1, 2]");

        // Services get the addresses of fixture members, so later changes to learner show through
        // the registered pointer.
        Services::add(QStringLiteral("Profile"), &learner);
        Services::add(QStringLiteral("Curriculum"), &curriculum);
        Services::add(QStringLiteral("Lessons"), &lessons);
        stage = new Stage;
        stage->resize(412, 915);
        nav = new BackButtonManager(stage);
        Services::add(QStringLiteral("BackButton"), nav);
        register_test_screens({QStringLiteral("ui/Home"), QStringLiteral("ui/AdaptiveSkillScreen"),
                               QStringLiteral("ui/ExerciseSeriesScreen"), QStringLiteral("ui/GuidedStepsScreen"),
                               QStringLiteral("ui/MainMenu"), QStringLiteral("ui/TevDailyScreen")});
        // These are static, so a request made by one test would still be set in the next.
        PathLearningResources::requested_kind.clear();
        PathLearningResources::requested_goal.clear();
        PathLearningResources::requested_owner.clear();
        stage->show();
    }
    // The navigation service is withdrawn before the stage it was built on is deleted, so it can't
    // be looked up meanwhile. The directory itself goes with the fixture object, after the
    // override has stopped pointing to it.
    void TearDown() override {
        Services::remove(QStringLiteral("BackButton"));
        delete stage;
        HubLinks::reset();
        Node::remove_meta(QCoreApplication::instance(), PathLearningResources::CACHE_KEY);
        Paths::set_packaged_override(QString());
        AppFixture::TearDown();
    }
    static nlohmann::json foundation(nlohmann::json entry) {
        entry["mode"] = "foundation";
        return entry;
    }
    // A valid adaptive state with answers answers, the last one now.
    nlohmann::json state(const char* id, const char* status, qint64 due = 0, int answers = 0) const {
        // One clock reading serves all records: with answers = 2 the history holds q1 and q2, both
        // right and unassisted, with the same timestamp. With 0 it stays an empty array, not null.
        const qint64 now = Clock::instance().unix_seconds();
        nlohmann::json history = nlohmann::json::array();
        for (int i = 1; i <= answers; ++i)
            history.push_back({{"session_id", "s1"}, {"question_id", "q" + std::to_string(i)}, {"correct", true},
                               {"assisted", false}, {"phase", "diagnostic"}, {"timestamp", now}});
        return {{"schema_version", 1}, {"skill_id", id},     {"status", status}, {"review_due", due}, {"history", history},
                {"updated_at", 0},     {"cause", ""},        {"cause_confidence", "none"}};
    }
    // The value must hold skill_id as a string, as state() writes it: reading an absent key of a
    // const json is undefined.
    void save(const nlohmann::json& value) {
        const QString id = QString::fromStdString(value["skill_id"].get<std::string>());
        ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, id, AdaptiveSkillLibrary::key(nullptr, id), value)) << id.toStdString();
    }
    static nlohmann::json lesson(const char* file, const char* level, const char* module, const char* stream) {
        return {{"title", std::string("درس ") + file},
                {"level", level},
                {"module", module},
                {"streams", {stream}},
                {"sections", {{{"title", "تعريف"}, {"content", "نص الدرس"}}}},
                {"practice", {{"file", "ported/none"}, {"title", "تمارين الدرس"}}}};
    }
    void put(const QString& relative, const std::string& text) {
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text)));
    }
    // The stream falls back to mathematics for any year, so a 4AM learner who should match the
    // common_core entries needs both arguments.
    void as(const char* year, const char* stream = "mathematics") {
        learner.selected_year = QString::fromLatin1(year);
        learner.stream = QString::fromLatin1(stream);
    }
    // Explainer topics shown by year, as the explainer player would give them.
    void explainer_topics() {
        HubLinks::links().explainer_topic_levels = [] {
            return QVariantMap{{QStringLiteral("limits"), QStringList{QStringLiteral("2AS"), QStringLiteral("3AS")}},
                               {QStringLiteral("affine"), QStringList{QStringLiteral("4AM"), QStringLiteral("1AS")}}};
        };
    }
    QWidget* current() const { return stage->current_screen(); }
    QString current_path() const { return ScreenRegistry::path_of(current()); }

    QTemporaryDir packaged;
    nlohmann::ordered_json catalog;  // written in its order, as the modules map is read
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    Curriculum curriculum;
    LessonManager lessons;
    Stage* stage = nullptr;
    BackButtonManager* nav = nullptr;
};
