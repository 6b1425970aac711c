/*
 * Fills a temporary directory with packaged content and points Paths at it, so the real catalogs
 * and stores can run against known data. The state builders only return JSON, which a test may
 * alter before a save helper stores it under the key computed by the store itself. SetUp must have
 * run first, because the builders take their times from the shared `now`.
 */
#pragma once
// A 3AS mathematics learner over a small packaged catalog (two skills routed to one foundation,
// a second foundation, two skills of module M2, one of M4) and two guided modules, with helpers
// that write skill and guided states through their real stores.
#include "support/AppFixture.h"
#include "support/FakeServices.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

class NextStepFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(packaged.isValid());
        // The cache hangs on the application object, which outlives a single test. Removing it
        // keeps a catalog loaded by an earlier test from being used here.
        Node::remove_meta(QCoreApplication::instance(), GuidedStepsCatalog::CACHE_KEY);
        Paths::set_packaged_override(packaged.path());
        using nlohmann::json;
        // The braces around "mathematics" make a JSON array with one element, not a plain string.
        auto skill = [](const char* id, const char* title, const char* module) {
            return json{{"id", id}, {"title", title}, {"streams", {"mathematics"}}, {"module", module}};
        };
        json a = skill("sk_a", "مهارة أ", "M1");
        a["foundation_routes"] = {{"sign_inner", "base_signs"}};
        a["misconceptions"] = {{"sign_inner", "خطأ في الإشارة"}};
        // Shares the sign_inner route with sk_a, so one foundation serves two skills. Its second
        // route leads to sk_c, an ordinary skill without the foundation mode.
        json b = skill("sk_b", "مهارة ب", "M1");
        b["foundation_routes"] = {{"sign_inner", "base_signs"}, {"other", "sk_c"}};
        json signs = skill("base_signs", "قاعدة الإشارات", "M5");
        signs["mode"] = "foundation";
        // No route in this catalog leads to base_powers, in contrast to base_signs.
        json powers = skill("base_powers", "قاعدة القوى", "M5");
        powers["mode"] = "foundation";
        const json catalog = {{"entries",
                               {a, b, signs, powers, skill("sk_c", "مهارة ج", "M2"), skill("sk_d", "مهارة د", "M2"),
                                skill("sk_e", "مهارة هـ", "M4")}},
                              {"modules", json::object()}};
        put("curriculum/adaptive_v2/catalog.json", catalog.dump());
        for (const char* module : {"chain_3as", "limits_direct_3as"}) {
            // The guided modules are copied from the source tree's test fixtures to the place that
            // file_of names, so those files must exist when the tests run.
            QFile source(source_path(QStringLiteral("tests/fixtures/guided_steps/curriculum/guided_steps/%1.json").arg(module)));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            put(GuidedStepsCatalog::file_of(module), source.readAll().toStdString());
        }
        // The address of the fixture's member is registered, so a test that changes learner
        // changes the registered object.
        Services::add(QStringLiteral("Profile"), &learner);
        // Read once, so the states built in one test share the same instant even if the clock
        // moves on.
        now = Clock::instance().unix_seconds();
    }
    void put(const QString& relative, const std::string& text) {
        QDir(packaged.path()).mkpath(QFileInfo(relative).path());
        // A failed ASSERT leaves only this helper. The test is marked as failed, but the caller
        // carries on with its next line; the same holds in the save helpers.
        ASSERT_TRUE(Files::atomic_write(QDir(packaged.path()).filePath(relative), QByteArray::fromStdString(text)));
    }

    // A valid adaptive state; answers > 0 gives it that many answers, the last one now.
    nlohmann::json state(const char* id, const char* status, qint64 due = 0, int answers = 0, qint64 updated = 0) const {
        // With answers = 3 the history holds q1, q2 and q3, all correct, unassisted and stamped
        // with the same time; with 0 it is an empty array.
        nlohmann::json history = nlohmann::json::array();
        for (int i = 1; i <= answers; ++i)
            history.push_back({{"session_id", "s1"}, {"question_id", "q" + std::to_string(i)}, {"correct", true},
                               {"assisted", false}, {"phase", "diagnostic"}, {"timestamp", now}});
        // updated_at is independent of the history: pattern() passes 5 by default while its
        // answers carry the present time.
        return {{"schema_version", 1}, {"skill_id", id},         {"status", status},
                {"review_due", due},    {"history", history},     {"updated_at", updated},
                {"cause", ""},          {"cause_confidence", "none"}};
    }
    void save(const nlohmann::json& value) {
        // The id comes from the state itself, so the key and the stored content cannot disagree.
        const QString id = QString::fromStdString(value["skill_id"].get<std::string>());
        ASSERT_TRUE(AdaptiveSkillLibrary::save_progress(nullptr, id, AdaptiveSkillLibrary::key(nullptr, id), value)) << id.toStdString();
    }
    // Skill sk_? needs support for a repeated sign error.
    void pattern(const char* id, qint64 updated = 5) {
        // The three answers are still recorded as correct; the repeated error is expressed by the
        // cause and its confidence alone. The cause matches the sign_inner route of sk_a and sk_b,
        // which leads to base_signs, whereas sk_c has no such route.
        nlohmann::json s = state(id, "needs_support", 0, 3, updated);
        s["cause"] = "sign_inner";
        s["cause_confidence"] = "repeated_pattern";
        save(s);
    }
    // A valid state of chain_3as (task ch1 of two steps).
    nlohmann::json guided(const char* status, qint64 due = 0, const char* phase = "guided") const {
        // The phase decides the step: "guided" gives 1, anything else 0. Wrapping phase in
        // std::string compares the text; two char pointers would compare addresses. The single
        // history entry answers step 0, fifty seconds before `now`, so in the guided phase the
        // state stands one step past it.
        return {{"schema", 1},        {"module", "chain_3as"}, {"phase", phase},   {"status", status},
                {"task", "ch1"},      {"step", std::string(phase) == "guided" ? 1 : 0},             {"seen", {"ch1"}},   {"streak", 0},
                {"review_due", due},  {"assisted", false},     {"support_pending", false},
                {"finished", false},  {"updated_at", 0},
                {"history", {{{"task", "ch1"}, {"step", 0}, {"phase", phase}, {"correct", true}, {"assisted", false},
                              {"time", now - 50}}}}};
    }
    void save_guided(const nlohmann::json& value) {
        const QString id = QString::fromStdString(value["module"].get<std::string>());
        ASSERT_TRUE(GuidedStepsStore::save(nullptr, id, GuidedStepsStore::key(nullptr, id), value));
    }
    // Uses the library's own directory and key, but the .json ending is written here and must
    // follow the store's file naming.
    QString skill_file(const char* id) const {
        return QDir(Paths::data_dir())
            .filePath(AdaptiveSkillLibrary::DIRECTORY + QLatin1Char('/') + AdaptiveSkillLibrary::key(nullptr, id) +
                      QStringLiteral(".json"));
    }

    // Deleted with the fixture object. GoogleTest builds a new one for each test, so files put
    // here do not reach the next test.
    QTemporaryDir packaged;
    FakeProfile learner{QStringLiteral("3AS"), QStringLiteral("mathematics")};
    // Stays 0 until SetUp reads the clock; a guided state built earlier would carry a negative
    // answer time.
    qint64 now = 0;
};
