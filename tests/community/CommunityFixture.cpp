/*
 * Builds a small running app around each test and gives the tests synchronous helpers to drive it.
 * Services are found by name and screens by path in process-wide registries, which SetUp fills and
 * TearDown must empty before the next test. The backend helpers wait for each asynchronous reply
 * before they return, and the widget helpers find their targets by object name. The learner in use
 * and the Backend service are separate state, and use() sets them together.
 */
#include "CommunityFixture.h"
#include "support/TestScreens.h"

#include "community/ClassScreen.h"
#include "community/CloudScreen.h"
#include "community/LeaderboardScreen.h"
#include "community/TeacherScreen.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/ContentFilter.h"
#include "learner/progress/Curriculum.h"
#include "learner/review/FlashcardManager.h"
#include "look/Palette.h"
#include "look/UIFX.h"
#include "quiz/AssignmentGame.h"
#include "quiz/MathGameCatalog.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDir>

using nlohmann::json;

namespace {
// The services TearDown takes out in its loop, so a name added in SetUp belongs here too. Backend
// and FlashcardManagerAutoload are removed apart: the first belongs to a learner and the second is
// another name for an object already listed.
const char* const SERVICES[] = {"AppLifecycle", "BackButton", "Palette", "UIFX", "Curriculum",
                                "ContentFilter", "MathGameCatalog", "FlashcardManager"};
}

void CommunityFixture::SetUp() {
    LearnersFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it has to be
    // checked here. Stopping now leaves stage null, which TearDown reads as nothing to undo.
    if (IsSkipped() || HasFatalFailure()) return;
    stage = new Stage;
    stage->resize(412, 915);
    Services::add(QStringLiteral("AppLifecycle"), new AppLifecycle(stage));
    Services::add(QStringLiteral("BackButton"), new BackButtonManager(stage));
    Services::add(QStringLiteral("Palette"), new Palette(stage));
    Services::add(QStringLiteral("UIFX"), new UIFX(stage));
    Services::add(QStringLiteral("Curriculum"), new Curriculum);
    Services::add(QStringLiteral("ContentFilter"), new ContentFilter);
    Services::add(QStringLiteral("MathGameCatalog"), new MathGameCatalog);
    Services::add(QStringLiteral("FlashcardManager"), new FlashcardManager(stage));
    // A second name for the same object, not a second manager.
    Services::add(QStringLiteral("FlashcardManagerAutoload"), Services::find(QStringLiteral("FlashcardManager")));
    auto& screens = ScreenRegistry::instance();
    screens.add(CloudScreen::PATH, [] { return new CloudScreen; });
    screens.add(LeaderboardScreen::PATH, [] { return new LeaderboardScreen; });
    screens.add(ClassScreen::PATH, [] { return new ClassScreen; });
    screens.add(TeacherScreen::PATH, [] { return new TeacherScreen; });
    register_test_screens({QStringLiteral("test/Menu"), AssignmentGame::PATH});
    // Backend is registered here, before the first screen opens.
    use(A);
    stage->show();
    change_scene(QStringLiteral("test/Menu"));
}

void CommunityFixture::TearDown() {
    if (stage) {
        Services::remove(QStringLiteral("FlashcardManagerAutoload"));
        // Only unregistered, since the learner's smart pointer owns the object.
        Services::remove(QStringLiteral("Backend"));
        for (const char* name : SERVICES) {
            // Looked up before the removal, after which the name no longer leads to it.
            QObject* service = Services::find(QString::fromLatin1(name));
            Services::remove(QString::fromLatin1(name));
            // Services parented to the stage are deleted with it below. Curriculum, ContentFilter
            // and MathGameCatalog were made without a parent, so they are deleted here.
            if (service && service->parent() != stage) delete service;
        }
        delete stage;
        stage = nullptr;
        ScreenRegistry::instance().clear();
    }
    LearnersFixture::TearDown();
}

// Both steps belong together: with as() alone, a screen asking Services for Backend would still
// get the previous learner's.
void CommunityFixture::use(Learner& who) {
    as(who);
    Services::add(QStringLiteral("Backend"), who.backend.get());
}

void CommunityFixture::change_scene(const QString& path) {
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(path);
    frames(2);
}

void CommunityFixture::go_back() {
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    frames(30);
}

QWidget* CommunityFixture::current() const { return stage->current_screen(); }

void CommunityFixture::bank(const QString& name, const json& cards) {
    const QString root = QDir(_packaged->path()).filePath(QStringLiteral("flashcards"));
    // One call makes both folders, as mkpath creates missing parents. The bank itself goes in
    // flashcards, beside ported.
    QDir().mkpath(root + QStringLiteral("/ported"));
    ASSERT_TRUE(Files::atomic_write(root + QLatin1Char('/') + name + QStringLiteral(".json"), JsonFile::dump_compact(cards)));
}

// The first option, $1$, is the right one. The second carries no is_correct key at all, so readers
// of the card meet an absent key rather than false.
json CommunityFixture::mcq(const std::string& id, const char* level, const char* stream) {
    return {{"id", id},
            {"level", level},
            {"streams", {stream}},
            {"module", "M1"},
            {"question", "سؤال " + id},
            {"options", {{{"text", "$1$"}, {"is_correct", true}}, {{"text", "$2$"}}}},
            {"validation", "mcq"}};
}

json CommunityFixture::typed(const std::string& id) {
    return {{"id", id}, {"level", "3AS"}, {"streams", {"mathematics"}}, {"module", "M1"},
            {"question", "احسب " + id}, {"answer_spec", {{"type", "number"}, {"value", 2}}}};
}

// The pupils join one after the other, each under as(). The Backend service is not changed here,
// so a test that goes on to open a screen should call use() for the learner it wants.
QString CommunityFixture::class_of_t(bool with_members) {
    const auto [ok, message, data] = wait_for<bool, const QString&, const QVariantMap&>(
        [&](auto reply) { T.backend->create_class(QStringLiteral("رياضيات"), reply); });
    // EXPECT because ASSERT needs a function returning void. After a failure the code comes back
    // empty.
    EXPECT_TRUE(ok) << message.toStdString();
    const QString code = data.value(QStringLiteral("code")).toString();
    if (with_members)
        for (Learner* who : {&A, &B}) {
            as(*who);
            const auto joined = wait_for<bool, const QString&, const QVariantMap&>(
                [&](auto reply) { who->backend->join_class(code, reply); });
            EXPECT_TRUE(std::get<0>(joined));
        }
    return code;
}

QString CommunityFixture::assign(const QString& code, const QString& title, const QString& bank_name,
                                 const QVariantList& ids) {
    const auto saved = wait_for<bool, const QString&>(
        [&](auto reply) { T.backend->create_assignment(code, title, bank_name, ids, reply); });
    EXPECT_TRUE(std::get<0>(saved)) << std::get<1>(saved).toStdString();
    // The reply carries no id, so it is read back by title. Titles must therefore differ within a
    // test.
    return sql(QStringLiteral("select id from assignments where title = $1"), {title}).value();
}

// A missing label comes back as a text naming it, so a comparison fails readably instead of
// crashing.
QString CommunityFixture::text(QWidget* in, const char* name) {
    auto* label = child<QLabel>(in, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

void CommunityFixture::press(QWidget* in, const char* name) {
    auto* b = child<QAbstractButton>(in, name);
    // Ends this helper only; the calling test carries on after the failure.
    ASSERT_TRUE(b) << name;
    b->click();
}

QStringList CommunityFixture::rows(QWidget* list, const char* row, const char* label) {
    QStringList out;
    if (!list) return out;
    // Direct children only, in Qt's child order, which raising or lowering a widget changes. The
    // label may sit at any depth in its row, and a row without one adds an empty string, so the
    // count still matches the rows.
    for (QObject* item : list->children()) {
        auto* w = qobject_cast<QWidget*>(item);
        if (!w || w->objectName() != QLatin1String(row)) continue;
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(label));
        QString shown = l ? l->text() : QString();
        if (shown.startsWith(QChar(0x200F))) shown.remove(0, 1);  // the mark a Latin-led line starts with
        out << shown;
    }
    return out;
}

bool CommunityFixture::waiting(const QString& text) {
    // Three dots count only as the whole text: "abc..." is already settled, and so is an empty
    // label.
    return text.startsWith(QStringLiteral("جارٍ")) || text == QLatin1String("...");
}

bool CommunityFixture::settled(QWidget* in, const char* name) {
    // The label is looked up again on each poll, so one that appears late or is rebuilt is still
    // found. While it is missing the wait goes on.
    return wait_until([&] {
        auto* label = child<QLabel>(in, name);
        return label && !waiting(label->text());
    });
}
