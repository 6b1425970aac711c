#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"
#include "shell/SessionState.h"

#include <QFile>
#include <QMetaObject>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The lesson overlay as the resume point sees it: made by path, opened by name.
class StandInGate : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void open(const QString& file) { opened << file; }
    static inline QStringList opened;
};

class SessionStateTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({"games/a", "games/b", "ui/MainMenu", "ui/Intro", "ui/Boot", "ui/LoginScreen"});
        ScreenRegistry::instance().add(SessionState::LESSON_GATE, [] { return new StandInGate; });
        Paths::set_packaged_override(data_path("pkg"));
        ASSERT_TRUE(Files::atomic_write(data_path("pkg/lessons/L1.json"), R"({"title":"درس"})"));
        StandInGate::opened.clear();
        stage->show();
    }
    void TearDown() override {
        Services::remove(QStringLiteral("Profile"));
        StageFixture::TearDown();
    }
    SessionState* session() { return Services::get<SessionState>(QStringLiteral("SessionState")); }
    // The service as a new start of the app finds it: from its file.
    SessionState* restart() {
        delete session();
        auto* fresh = new SessionState(stage);
        Services::add(QStringLiteral("SessionState"), fresh);
        return fresh;
    }
    void go(const QString& path) {
        ASSERT_EQ(Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(path), NavStatus::Success);
        frames(2);
    }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }
    json stored() {
        QFile f(data_path(SessionState::FILE_NAME));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        return json::parse(f.readAll().toStdString(), nullptr, false);
    }
    QByteArray stored_bytes() {
        QFile f(data_path(SessionState::FILE_NAME));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QVariantMap lesson(const QString& file) {
        return {{"type", "lesson"}, {"lesson_file", file}, {"title", "درس"}, {"level", "2AS"}, {"module", "M3"}};
    }
    FakeProfile profile{QStringLiteral("2AS"), QStringLiteral("mathematics")};
};

// The tracker and the lesson context over one run of the app, on the manual clocks.
TEST_F(SessionStateTest, TracksScreensKeepsLessonsAndSurvivesARestart) {
    Services::add(QStringLiteral("Profile"), &profile);
    go("games/a");
    seconds(0.5);
    EXPECT_TRUE(stored().is_null()) << "half a second records nothing";
    seconds(0.5);
    EXPECT_EQ(session()->scene_path(), "games/a");
    ASSERT_TRUE(stored().is_object());
    EXPECT_EQ(stored()["scene_path"], "games/a");
    EXPECT_EQ(stored()["context"], json::object());
    EXPECT_TRUE(stored_bytes().contains("\n\t\"context\"")) << "tab indentation";
    const QByteArray recorded = stored_bytes();

    // The entry screens and the home hub are never recorded; the point stays.
    for (const char* path : {"ui/Intro", "ui/Boot", "ui/LoginScreen", "ui/MainMenu"}) {
        SCOPED_TRACE(path);
        go(path);
        seconds(1.1);
        EXPECT_EQ(session()->scene_path(), "games/a");
        EXPECT_EQ(stored_bytes(), recorded);
    }
    EXPECT_TRUE(session()->has_resume());

    // An empty context changes and writes nothing.
    session()->set_context({});
    EXPECT_EQ(stored_bytes(), recorded);
    EXPECT_EQ(session()->scene_path(), "games/a");

    // A lesson over the home hub stays while the hub is current, also with the tree paused.
    Clock::instance().advance_ms(5000);
    session()->set_context(lesson("L1"));
    EXPECT_EQ(session()->scene_path(), "");
    EXPECT_EQ(stored()["context"]["lesson_file"], "L1");
    EXPECT_EQ(stored()["updated_at"], Clock::instance().unix_seconds());
    Node::set_tree_paused(true);
    seconds(2.1);
    Node::set_tree_paused(false);
    EXPECT_EQ(session()->context().value("lesson_file").toString(), "L1");

    // After a restart the lesson opens over the host given.
    restart();
    EXPECT_TRUE(session()->has_resume());
    QWidget* home = stage->current_screen();
    EXPECT_TRUE(session()->resume(home));
    ASSERT_EQ(StandInGate::opened, QStringList{"L1"});
    EXPECT_NE(home->findChild<StandInGate*>(), nullptr);

    // The first tick on another resumable screen replaces the lesson, with the tree paused too.
    go("games/b");
    Node::set_tree_paused(true);
    seconds(1.1);
    Node::set_tree_paused(false);
    EXPECT_EQ(session()->scene_path(), "games/b");
    EXPECT_TRUE(session()->context().isEmpty());

    // A lesson opened over that screen is replaced by it at the next tick, as the point was a
    // screen all along.
    session()->set_context(lesson("L1"));
    seconds(1.1);
    EXPECT_EQ(session()->scene_path(), "games/b");
    EXPECT_TRUE(session()->context().isEmpty());

    // A coming-soon learner: nothing to resume, the login screen, nothing tracked meanwhile.
    session()->set_context(lesson("L1"));
    profile.selected_year = QStringLiteral("1AM");
    seconds(1.1);
    EXPECT_EQ(session()->context().value("lesson_file").toString(), "L1");
    EXPECT_FALSE(session()->has_resume());
    EXPECT_FALSE(session()->resume(home));
    seconds(1);
    EXPECT_EQ(current_path(), "ui/LoginScreen");
    EXPECT_EQ(StandInGate::opened.size(), 1);

    // Closing the lesson forgets the whole point.
    profile.selected_year = QStringLiteral("2AS");
    session()->clear();
    EXPECT_FALSE(session()->has_resume());
    EXPECT_EQ(stored()["updated_at"], 0);
    EXPECT_EQ(stored()["scene_path"], "");
}

// What a stored file gives after a start: damaged, foreign or hostile files give no lesson.
TEST_F(SessionStateTest, ReadsOnlyWhatTheFileCanMean) {
    Services::add(QStringLiteral("Profile"), &profile);
    go("ui/MainMenu");
    const struct Case {
        const char* name;
        QByteArray text;
        bool lesson, resumes;
        QString scene;
    } cases[] = {
        {"missing", {}, false, false, ""},
        {"not JSON", "{\"context\": {", false, false, ""},
        {"an array", "[1, 2]", false, false, ""},
        {"wrong types", R"({"context": "L1", "scene_path": 5, "updated_at": "x"})", false, false, ""},
        {"lesson", R"({"context": {"type": "lesson", "lesson_file": "L1"}, "scene_path": "", "updated_at": 7})", true, true, ""},
        {"parent folder", R"({"context": {"type": "lesson", "lesson_file": "../x"}})", false, false, ""},
        {"sub folder", R"({"context": {"type": "lesson", "lesson_file": "a/b"}})", false, false, ""},
        {"extension", R"({"context": {"type": "lesson", "lesson_file": "L1.json"}})", false, false, ""},
        {"too long", "{\"context\": {\"type\": \"lesson\", \"lesson_file\": \"" + QByteArray(65, 'a') + "\"}}", false, false, ""},
        {"lesson no longer packaged", R"({"context": {"type": "lesson", "lesson_file": "L2"}})", true, false, ""},
        {"screen", R"({"context": {}, "scene_path": "games/a"})", false, true, "games/a"},
        {"screen not registered", R"({"scene_path": "games/gone"})", false, false, "games/gone"},
        {"over the cap", "{\"scene_path\": \"games/a\", \"pad\": \"" + QByteArray(SessionState::MAX_FILE_BYTES, 'x') + "\"}",
         false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(data_path(SessionState::FILE_NAME));
        if (!c.text.isNull()) ASSERT_TRUE(Files::atomic_write(data_path(SessionState::FILE_NAME), c.text));
        StandInGate::opened.clear();
        SessionState* s = restart();
        EXPECT_EQ(!s->context().isEmpty(), c.lesson);
        EXPECT_EQ(s->scene_path(), c.scene);
        EXPECT_EQ(s->resume(stage->current_screen()), c.resumes);
        EXPECT_EQ(StandInGate::opened.isEmpty(), !c.lesson || !c.resumes);
        frames(2);
        for (auto* gate : stage->findChildren<StandInGate*>()) delete gate;
    }
    // A damaged file is replaced whole at the next save.
    ASSERT_TRUE(Files::atomic_write(data_path(SessionState::FILE_NAME), "{broken"));
    restart()->set_context(lesson("L1"));
    EXPECT_EQ(stored()["context"]["lesson_file"], "L1");
}

// An instant no integer or clock holds is read as never, and the rest of the file still counts.
TEST_F(SessionStateTest, AnInstantPastAnyClockIsReadAsNever) {
    const struct {
        const char* updated_at;
        qint64 expected;
    } cases[] = {
        {"1e308", 0}, {"-1e308", 0}, {"9223372036854775808", 0}, {"18446744073709551617", 0},
        {"253402300800", 0}, {"-7", 0}, {"1735689600", 1735689600}, {"1735689600.9", 1735689600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.updated_at);
        ASSERT_TRUE(Files::atomic_write(data_path(SessionState::FILE_NAME),
                                        QByteArray(R"({"context": {}, "scene_path": "games/a", "updated_at": )") +
                                            c.updated_at + "}"));
        SessionState* s = restart();
        EXPECT_EQ(s->updated_at(), c.expected);
        EXPECT_EQ(s->scene_path(), "games/a");
    }
}

TEST_F(SessionStateTest, SafeLessonNames) {
    const struct Case {
        QString name;
        bool safe;
    } cases[] = {{"2AS_MATH_M3_LESSON", true}, {"a-b_9", true}, {"", false},          {"..", false},
                 {"../x", false},              {"a/b", false},  {"a\\b", false},      {"L1.json", false},
                 {"درس", false},               {"a b", false},  {QString(64, 'a'), true}, {QString(65, 'a'), false}};
    for (const Case& c : cases) EXPECT_EQ(SessionState::safe_lesson_name(c.name).isEmpty(), !c.safe) << c.name.toStdString();
}

// Going to the background and the exit question save the point at once, tracker first.
TEST_F(SessionStateTest, SavedWhenTheAppPausesOrQuits) {
    Services::add(QStringLiteral("Profile"), &profile);
    go("games/a");
    EXPECT_TRUE(stored().is_null());
    emit Services::get<AppLifecycle>(QStringLiteral("AppLifecycle"))->app_paused();
    EXPECT_EQ(stored()["scene_path"], "games/a");
    QFile::remove(data_path(SessionState::FILE_NAME));
    EXPECT_TRUE(QMetaObject::invokeMethod(session(), "_on_app_paused"));
    EXPECT_EQ(stored()["scene_path"], "games/a");
}

}  // namespace

#include "session_state_test.moc"
