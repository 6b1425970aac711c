/*
 * Builds the world a mission screen runs in and offers the steps a test plays it with. SetUp
 * points the packaged paths at a temporary folder, fills it with empty decks, registers screens
 * and fake services, and lands on a menu. A test then chooses a learner, writes decks, calendars
 * and saved data, opens a screen, and answers through real button clicks. What the mission did is
 * read back from the fakes or from the files it wrote. Decks and saved data have to be in place
 * before open(), since a mission has its rounds by the time that returns.
 */
#include "MissionGameFixture.h"
#include "support/DreamPools.h"
#include "support/TestScreens.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"
#include "missions/DailyFocusMissionGame.h"
#include "missions/DreamPracticeGame.h"
#include "missions/FocusDiagnosticGame.h"
#include "missions/FocusQuizGame.h"
#include "missions/SchoolMissionPlanner.h"
#include "quiz/QuizRound.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using nlohmann::json;

void MissionGameFixture::SetUp() {
    StageFixture::SetUp();
    _packaged = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_packaged->isValid());
    Paths::set_packaged_override(_packaged->path());
    // The pools the missions gather by name start empty, so a test sees only the decks it writes.
    for (const char* pool : DREAM_POOL_DECKS) deck(QString::fromLatin1(pool), nlohmann::json::array());
    // So do the 3AS module decks the diagnostic reads all at once.
    for (int m = 1; m <= 9; ++m) deck(QStringLiteral("3AS_FOCUS_M%1").arg(m), nlohmann::json::array());
    // Parsed calendars are cached on the application object, which outlives a single test, so a
    // calendar from an earlier test would otherwise be used here.
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
    register_test_screens({QStringLiteral("test/Menu")});
    auto& screens = ScreenRegistry::instance();
    screens.add(DailyFocusMissionGame::PATH, [] { return new DailyFocusMissionGame; });
    screens.add(DreamPracticeGame::PATH, [] { return new DreamPracticeGame; });
    screens.add(FocusDiagnosticGame::PATH, [] { return new FocusDiagnosticGame; });
    screens.add(FocusQuizGame::PATH, [] { return new FocusQuizGame; });
    // The services are registered by address and are members of the fixture, so they live exactly
    // as long as the test object.
    Services::add(QStringLiteral("Gamification"), &gamification);
    Services::add(QStringLiteral("Achievements"), &badges);
    Services::add(QStringLiteral("Backend"), &backend);
    Services::add(QStringLiteral("Audio"), &audio);
    // A 4AM learner without a stream is the starting point; tests of another year call learner()
    // again before they open a screen. This call and the change of scene below look up Profile and
    // BackButton, which are not registered here and have to exist by now.
    learner(QStringLiteral("4AM"));
    stage->show();
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(QStringLiteral("test/Menu"));
    frames(2);
}

void MissionGameFixture::TearDown() {
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::MIDDLE_CACHE);
    Node::remove_meta(QCoreApplication::instance(), SchoolMissionPlanner::CONFIG_CACHE);
    StageFixture::TearDown();
    // Cleared after the base has torn down, so packaged paths still lead to this test's folder
    // while that happens.
    Paths::set_packaged_override({});
}

PlayerProfileManager* MissionGameFixture::profile() const {
    return Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
}

void MissionGameFixture::learner(const QString& year, const QString& stream) {
    profile()->set_identity(QStringLiteral("سارة"), year, stream);
}

void MissionGameFixture::package(const QString& relative, const json& value) {
    const QString path = _packaged->path() + QLatin1Char('/') + relative;
    // The relative path may name a subfolder, as flashcards/ does for decks, and writing a file
    // does not create it. A failed ASSERT leaves only this helper; the test itself carries on.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(Files::atomic_write(path, JsonFile::dump_compact(value)));
}

// Takes raw bytes rather than JSON so that a test can store a damaged or cut-off file.
void MissionGameFixture::write_data(const QString& name, const QByteArray& bytes) {
    ASSERT_TRUE(Files::atomic_write(Paths::user_file(name), bytes));
}

QByteArray MissionGameFixture::read_data(const QString& name) const {
    QFile file(data_path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

json MissionGameFixture::read_json(const QString& name) const {
    // Parsing does not throw. A missing or damaged file gives a discarded value, and asking that
    // for a key does throw.
    return json::parse(read_data(name).toStdString(), nullptr, false);
}

void MissionGameFixture::package_calendars() {
    package(QString::fromLatin1(SchoolMissionPlanner::MIDDLE_CALENDAR),
            {{"phases",
              {{{"id", "p0"}, {"term", 1}, {"title", "الأعداد"}, {"month", 9}, {"week", 1}},
               {{"id", "p1"}, {"term", 1}, {"title", "الكسور"}, {"month", 10}, {"week", 1}},
               {{"id", "p2"}, {"term", 2}, {"title", "المعادلات"}, {"month", 1}, {"week", 1}},
               {{"id", "p3"}, {"term", 3}, {"title", "طالس"}, {"month", 3}, {"week", 1}}}}});
    // The same three rows serve all three streams, so a placement means the same lesson in each: 0
    // is limits, 1 derivatives and 2 complex.
    const json rows = {{{"id", "limits"}, {"term", 1}, {"title", "النهايات"}, {"month", 9}, {"week", 1}},
                       {{"id", "derivatives"}, {"term", 1}, {"title", "الاشتقاق"}, {"month", 9}, {"week", 3}},
                       {{"id", "complex"}, {"term", 2}, {"title", "الأعداد المركبة"}, {"month", 1}, {"week", 1}}};
    package(QString::fromLatin1(SchoolMissionPlanner::CONFIG),
            {{"streams", {{"mathematics", {{"phases", rows}}}, {"technical_math", {{"phases", rows}}},
                          {"experimental_sciences", {{"phases", rows}}}}}});
}

json MissionGameFixture::card(const std::string& id, const std::string& level, const json& extra) {
    json c = {{"id", id},
              {"question", "سؤال " + id},
              {"level", level},
              {"hint", "فكّر في $x$"},
              {"visual_reveal_steps", {"خطوة $1+1=2$"}},
              {"options",
               {{{"text", "$1$"}, {"is_correct", false}},
                {{"text", "$2$"}, {"is_correct", true}},
                {{"text", "$3$"}, {"is_correct", false}},
                {{"text", "$4$"}, {"is_correct", false}}}}};
    // The default extra is a null value, not an object, and adds nothing. A key given in extra
    // replaces the card's own value outright, so passing options means passing the full list.
    if (extra.is_object())
        for (const auto& [key, value] : extra.items()) c[key] = value;
    return c;
}

// Counts from a fixed day and does not follow move_days(): after moving 130 days, today is
// day(130), not day().
QString MissionGameFixture::day(int offset) { return QDate(2026, 9, 15).addDays(offset).toString(Qt::ISODate); }

// Widening to 64 bits comes first because a plain int of milliseconds overflows after 24 days.
void MissionGameFixture::move_days(int days) { Clock::instance().advance_ms(qint64(days) * 86400 * 1000); }

QWidget* MissionGameFixture::open(const QString& path) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A screen that is already showing is reloaded instead of being navigated to again, so a test
    // can open the same mission twice in a row.
    if (current() && ScreenRegistry::path_of(current()) == path) nav->reload_scene();
    else nav->change_scene(path);
    frames(2);
    // Seeding follows the two frames, so draws made while the screen was opening do not depend on
    // it.
    if (auto* quiz = qobject_cast<RoundQuizGame*>(current())) quiz->seed_random(7);
    return current();
}

QWidget* MissionGameFixture::current() const { return stage->current_screen(); }

void MissionGameFixture::answer(RoundQuizGame* quiz, bool right) {
    const int correct = QuizRound::correct(quiz->_rounds.at(quiz->_index));
    // Buttons are matched by the option index they carry, not by their place on screen. With
    // correct at 1, right clicks the button marked 1 and wrong clicks the first button marked
    // otherwise.
    for (QAbstractButton* b : quiz->option_buttons())
        if ((b->property(RoundQuizGame::OPTION_INDEX).toInt() == correct) == right) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no option to tap";
}

void MissionGameFixture::next(RoundQuizGame* quiz) {
    // The extra 0.05 seconds carries the clock past the end of the pause, so the press does not
    // land on its very edge.
    seconds(RoundQuizGame::REVEAL_PAUSE + 0.05);
    auto* button = quiz->findChild<QAbstractButton*>(QStringLiteral("NextButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    frames(1);
}

void MissionGameFixture::play(RoundQuizGame* quiz, const QString& pattern) {
    // The pattern counts from the question now showing, not from the start of the quiz. The bound
    // allows one pass more than there are rounds, so a quiz that fails to finish ends the loop
    // rather than hanging the test. A null quiz plays nothing.
    for (int i = 0; quiz && !quiz->_finished && i <= quiz->_rounds.size(); ++i) {
        answer(quiz, i >= pattern.size() || pattern.at(i) != QLatin1Char('W'));
        next(quiz);
    }
    frames(2);
}

void MissionGameFixture::review(const QString& id, int seen, int correct) {
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    // Right answers are recorded first, so 4 views with 1 correct go in as right, wrong, wrong,
    // wrong.
    for (int i = 0; i < seen; ++i) srs->record_result(id, i < correct);
}
