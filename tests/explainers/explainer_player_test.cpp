// The explainer screen's start-up, its progress file and the hand-over to a guided lab, over a
// fake lab registered under both lab paths.
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/FakeExplainerLab.h"
#include "support/FakeServices.h"
#include "support/KilledWrite.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/Files.h"
#include "engine/MetaCall.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerPlayer.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

class ExplainerPlayerTest : public StageFixture {
protected:
    // The stage and its services must exist before screens and fakes are added to them, and the
    // menu is opened last so that going back from the player has somewhere to land.
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu")});
        ScreenRegistry::instance().add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
        for (const QString& path : {ExplainerPlayer::LAB_3AS_PATH, ExplainerPlayer::LAB_SCHOOL_PATH})
            ScreenRegistry::instance().add(path, [path](QWidget* parent) {
                // The same fake serves both lab paths; the last part of the path becomes its
                // object name, the only trace by which a test can tell which lab the player chose.
                auto* lab = new FakeExplainerLab(parent);
                lab->setObjectName(path.section('/', -1));
                return lab;
            });
        Services::add(QStringLiteral("Profile"), &profile);
        Services::add(QStringLiteral("Audio"), &audio);
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        // A static hook that the fake runs from its setup; one left over from another test would
        // write to the save file of this one.
        FakeExplainerLab::on_setup = nullptr;
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }
    void TearDown() override {
        FakeExplainerLab::on_setup = nullptr;
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        StageFixture::TearDown();
    }

    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    QString save_path() const { return data_path(ExplainerPlayer::SAVE_PATH); }
    // Puts the bytes on disk as they are, without the app's own writer, so that damaged content
    // can be planted. A failed assertion leaves only this helper, not the test that called it.
    void save_file(const QByteArray& bytes) {
        QFile f(save_path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing file reads as "(none)", which keeps it apart from a file that exists and is empty.
    QByteArray file_bytes() const {
        QFile f(save_path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Lists the copies that start-up keeps of a save it could not read, recognised by the suffix
    // after the save file's name.
    QStringList set_aside() const {
        return QDir(_data->path()).entryList({ExplainerPlayer::SAVE_PATH + QStringLiteral(".unreadable-*")}, QDir::Files);
    }
    // year: nullptr for no profile service at all.
    ExplainerPlayer* open(const char* year) {
        if (year) {
            // The year has to be in place before the change of screen. The service is added again
            // each time, because an earlier case in the same loop may have removed it.
            profile.selected_year = QString::fromLatin1(year);
            Services::add(QStringLiteral("Profile"), &profile);
        } else {
            Services::remove(QStringLiteral("Profile"));
        }
        nav()->change_scene(ExplainerPlayer::PATH);
        // Start-up goes on after the change itself, in deferred work; these frames let it finish,
        // so callers see the chosen topic and any lab.
        frames(3);
        // Null when another screen is on the stage, which the tests assert on before using the
        // player.
        return qobject_cast<ExplainerPlayer*>(stage->current_screen());
    }
    // Made inside another screen's area, as the learning path embeds it: the navigation sends a
    // coming-soon year away before any screen opens.
    ExplainerPlayer* embed(const char* year) {
        profile.selected_year = QString::fromLatin1(year);
        // Replacing the container deletes the previous one together with the player inside it.
        embedded.reset(new QWidget);
        embedded->resize(412, 915);
        auto* player = qobject_cast<ExplainerPlayer*>(ScreenRegistry::instance().instantiate(ExplainerPlayer::PATH, embedded.get()));
        player->setGeometry(embedded->rect());
        // No navigation is involved here, so the entry call that it would make is made by hand;
        // the player starts up from that call, not from its constructor.
        player->enter_tree();
        frames(2);
        return player;
    }
    // Accepts a null player and also gives null for the classic player, so "no lab" and "no
    // screen" look alike; tests that care assert on the player first.
    static FakeExplainerLab* lab_of(ExplainerPlayer* player) { return qobject_cast<FakeExplainerLab*>(player ? player->hosted_lab() : nullptr); }
    void back() {
        seconds(0.25);  // past the debounce
        nav()->go_back();
        seconds(1.0);  // and the animated return
    }
    QString current_path() const { return ScreenRegistry::path_of(stage->current_screen()); }

    FakeProfile profile{QStringLiteral("2AS"), QStringLiteral("mathematics")};
    FakeMusicAudio audio;
    // Owns the container of an embedded player, and through the parent link the player as well.
    std::unique_ptr<QWidget> embedded;
};

// Each row fixes one rule of precedence. A request beats a restriction, which beats the saved
// topic, and with none of them the first visible topic is taken. The year then decides between the
// two labs and the classic player.
TEST_F(ExplainerPlayerTest, StartUpChoosesTheTopicTheLabAndThePosition) {
    struct Case {
        const char* name;
        const char* year;  // nullptr: no profile service
        // Used even when the year does not offer the topic: "integral" opens for 4AM although the
        // visible list stays at that year's 11.
        QString requested;
        // Matched exactly, so "Limits" and " sign" find nothing and the year's list is used
        // instead. What matches is shown in catalogue order: {"limits", "thales"} opens on
        // "thales".
        QStringList restriction;
        QByteArray saved;
        QString lab;  // the lab path handed over to; empty: the classic player
        QString topic;
        int visible;
        // No value means the saved topic was not taken up; 0.0 means it was, at the start. The two
        // differ on screen, since a classic player that resumed waits and one that did not starts
        // playing.
        std::optional<double> resume;
        // Not compared for a classic player that did not resume, since it is already moving when
        // it is read. For a lab it is 0 even when the file holds 0.7, because the lab takes over
        // the topic and not the position.
        double position;
        // Held to 0..3, so 7 becomes 3 and −2 becomes 0. The value 1e308 does not fit an int, so
        // the limit has to be applied before the number is narrowed; a text such as "2" counts as
        // 0.
        int speed_idx;
    } cases[] = {
        {"a request wins over a restriction and the saved topic", "2AS", "limits", {"thales"}, R"({"topic":"sign","t":0.4})",
         ExplainerPlayer::LAB_SCHOOL_PATH, "limits", 1, std::nullopt, 0.0, 0},
        {"3AS with integral saved: the lab starts there, t unused", "3AS", "", {}, R"({"topic":"integral","t":0.7,"speed_idx":1})",
         ExplainerPlayer::LAB_3AS_PATH, "integral", 13, 0.7, 0.0, 1},
        {"a requested topic that is not visible still opens", "4AM", "integral", {}, "", ExplainerPlayer::LAB_SCHOOL_PATH,
         "integral", 11, std::nullopt, 0.0, 0},
        {"speed 7 is held to 3", nullptr, "", {}, R"({"speed_idx":7})", "", "pythagore", 32, std::nullopt, 0.0, 3},
        {"speed -2 is held to 0", nullptr, "", {}, R"({"speed_idx":-2})", "", "pythagore", 32, std::nullopt, 0.0, 0},
        {"a speed of 1e308 is held to 3", nullptr, "", {}, R"({"speed_idx":1e308})", "", "pythagore", 32, std::nullopt, 0.0, 3},
        {"a speed that is no number counts as 0", nullptr, "", {}, R"({"speed_idx":"2"})", "", "pythagore", 32, std::nullopt, 0.0, 0},
        {"a saved topic outside the year is ignored with its t", "4AM", "", {}, R"({"topic":"integral","t":0.5})",
         ExplainerPlayer::LAB_SCHOOL_PATH, "pythagore", 11, std::nullopt, 0.0, 0},
        {"no profile service: the classic player with all topics", nullptr, "", {}, "", "", "pythagore", 32, std::nullopt, 0.0, 0},
        {"1AM, embedded: the classic player with all topics", "1AM", "", {}, "", "", "pythagore", 32, std::nullopt, 0.0, 0},
        {"an empty year: the classic player", "", "", {}, "", "", "pythagore", 32, std::nullopt, 0.0, 0},
        {"a restriction matching nothing falls back to the year", "2AS", "", {"nothing", "Limits", " sign"}, "",
         ExplainerPlayer::LAB_SCHOOL_PATH, "derivative", 16, std::nullopt, 0.0, 0},
        {"a restriction keeps catalogue order and is not resumed", nullptr, "", {"limits", "thales"}, R"({"topic":"limits","t":0.5})",
         "", "thales", 2, std::nullopt, 0.0, 0},
        {"a resumed topic keeps its position, held to 0..1", nullptr, "", {}, R"({"topic":"limits","t":1.7})", "", "limits", 32,
         1.0, 1.0, 0},
        {"a resumed topic without t starts at 0", nullptr, "", {}, R"({"topic":"limits"})", "", "limits", 32, 0.0, 0.0, 0},
        {"a t that is no number counts as 0", nullptr, "", {}, R"({"topic":"sets","t":"0.5"})", "", "sets", 32, 0.0, 0.0, 0},
        {"a saved topic that is no text is ignored", nullptr, "", {}, R"({"topic":7,"t":0.5})", "", "pythagore", 32, std::nullopt,
         0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving or running a case may write a save; without the removal the next case would
        // start from it.
        QFile::remove(save_path());
        if (!c.saved.isEmpty()) save_file(c.saved);
        ExplainerPlayer::requested_topic = c.requested;
        ExplainerPlayer::lesson_topics = c.restriction;
        const bool coming_soon = c.year && QLatin1String(c.year) == QLatin1String("1AM");
        ExplainerPlayer* player = coming_soon ? embed(c.year) : open(c.year);
        ASSERT_NE(player, nullptr);
        // Start-up empties both static fields once it has read them, otherwise the next visit
        // would repeat this request.
        EXPECT_TRUE(ExplainerPlayer::requested_topic.isEmpty());
        EXPECT_TRUE(ExplainerPlayer::lesson_topics.isEmpty());
        EXPECT_EQ(player->topic(), c.topic);
        EXPECT_EQ(player->_visible_topics().size(), c.visible);
        EXPECT_EQ(player->resume_position(), c.resume);
        // The classic player starts what it did not resume from 0, playing; a resumed one waits.
        if (c.lab.isEmpty() && !c.resume) {
            EXPECT_TRUE(player->playing());
            // Embedded outside the stage, the guard lets nothing move.
            EXPECT_EQ(player->position() > 0.0, !coming_soon);
            // A few frames of playing have moved it only slightly, which shows that it began at 0.
            EXPECT_LT(player->position(), 0.01);
        } else {
            EXPECT_DOUBLE_EQ(player->position(), c.position);
            EXPECT_EQ(player->playing(), false);
        }
        EXPECT_EQ(player->speed_idx(), c.speed_idx);
        // The session guard exists with a lab as well as with the classic player.
        ASSERT_NE(player->session(), nullptr);
        FakeExplainerLab* lab = lab_of(player);
        if (c.lab.isEmpty()) {
            EXPECT_EQ(lab, nullptr);
        } else {
            ASSERT_NE(lab, nullptr);
            EXPECT_EQ(lab->objectName(), c.lab.section('/', -1));
            EXPECT_EQ(lab->parentWidget(), player);
            // A second setup would reset a lab the pupil is already using, so exactly one is
            // allowed.
            EXPECT_EQ(lab->setups, 1);
            EXPECT_EQ(lab->owner, player);
            EXPECT_EQ(lab->initial, c.topic);
            EXPECT_EQ(lab->visible.size(), c.visible);
            EXPECT_EQ(lab->geometry(), player->rect());
        }
        // The whole music log is compared, so asking for the menu music twice fails as well. The
        // log is then cleared, because the same audio fake serves all the rows.
        EXPECT_EQ(audio.log.filter(QStringLiteral("music")), QStringList{QStringLiteral("music:bgm_menu")});
        audio.log.clear();
        if (coming_soon) {
            // This player never was the stage's screen, so there is nothing to go back from;
            // deleting its container ends the case.
            embedded.reset();
            continue;
        }
        // Returns to the menu so that the next row opens a new player instead of asking for the
        // one already showing.
        back();
        EXPECT_EQ(current_path(), QStringLiteral("test/Menu"));
    }
}

TEST_F(ExplainerPlayerTest, TheLabGetsTheYearsTopicsInCatalogueOrder) {
    FakeExplainerLab* lab = lab_of(open("2AS"));
    ASSERT_NE(lab, nullptr);
    QStringList expected;
    for (const ExplainerPlayer::Topic& topic : ExplainerPlayer::TOPICS())
        if (ExplainerPlayer::year_offered(topic.id, QStringLiteral("2AS"))) expected << topic.id;
    // Compares order as well as content: the lab shows the list as it is given.
    EXPECT_EQ(lab->visible_ids(), expected);
    // The topics cross to the lab as plain maps, so the keys "title" and "duration" are a contract
    // between the two that no compiler checks.
    const QVariantMap first = lab->visible.constFirst().toMap();
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), ExplainerPlayer::title_of(QStringLiteral("derivative")));
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("duration")).toDouble(), 15.0);
}

TEST_F(ExplainerPlayerTest, TheLabReachesItsHostByName) {
    ExplainerPlayer* player = open("3AS");
    FakeExplainerLab* lab = lab_of(player);
    ASSERT_NE(lab, nullptr);
    // From here on the host is treated as a bare QObject, as the lab sees it. Properties and
    // methods are found by their names at run time, so renaming one in the player still compiles
    // and fails only here.
    QObject* host = lab->owner;
    // The guard, the topic field and the levels table, read and written by name.
    EXPECT_EQ(host->property("_session").value<QObject*>(), player->session());
    // setProperty returns true only for a declared property; for an unknown name Qt would store a
    // dynamic one and return false, and the lab's topic would never reach the player.
    EXPECT_TRUE(host->setProperty("_topic", QStringLiteral("complex")));
    EXPECT_EQ(player->topic(), QStringLiteral("complex"));
    const QVariantMap levels = host->property("TOPIC_LEVELS").toMap();
    EXPECT_EQ(levels.size(), 32);
    EXPECT_EQ(levels.value(QStringLiteral("limits")).toStringList(), (QStringList{"2AS", "3AS"}));
    // The picker goes to the lab and nowhere else.
    EXPECT_TRUE(MetaCall::call(host, "_on_topic", {QStringLiteral("limits")}));
    // The picker only passes the choice on. The host's topic stays "complex" until the lab itself
    // writes "_topic", so the lab remains the one that decides what is open.
    EXPECT_EQ(lab->selected, QStringList{QStringLiteral("limits")});
    EXPECT_EQ(player->topic(), QStringLiteral("complex"));
    EXPECT_TRUE(MetaCall::call(host, "_save_progress"));
    EXPECT_EQ(nlohmann::json::parse(file_bytes().toStdString()).value("topic", ""), "complex");
    // The lab's close button: click, save, back.
    audio.log.clear();
    // Another topic than the one saved a moment ago, so that finding "exp_log" in the file proves
    // the close button saved by itself.
    EXPECT_TRUE(host->setProperty("_topic", QStringLiteral("exp_log")));
    EXPECT_TRUE(MetaCall::call(host, "_on_back"));
    frames(3);
    seconds(0.3);
    // The complete log since it was cleared: one click, and no music or second sound on the way
    // out.
    EXPECT_EQ(audio.log, QStringList{QStringLiteral("sfx:click")});
    EXPECT_EQ(nlohmann::json::parse(file_bytes().toStdString()).value("topic", ""), "exp_log");
    EXPECT_EQ(current_path(), QStringLiteral("test/Menu"));
}

TEST_F(ExplainerPlayerTest, TheBackKeyGoesToTheLabFirst) {
    ExplainerPlayer* player = open("1AS");
    // A QPointer turns null when its object is deleted, which lets the end of the test see whether
    // the lab went with its host.
    QPointer<FakeExplainerLab> lab = lab_of(player);
    ASSERT_NE(lab, nullptr);
    // An open workspace takes the key.
    lab->takes_back = true;
    back();
    // The key is offered to the lab once and, being taken, goes no further. If the player left
    // anyway, the pupil would lose the open workspace.
    EXPECT_EQ(lab->back_questions, 1);
    EXPECT_EQ(stage->current_screen(), player);
    // Once it is closed, the key leaves, and the system back writes nothing.
    lab->takes_back = false;
    back();
    EXPECT_EQ(current_path(), QStringLiteral("test/Menu"));
    frames(2);
    EXPECT_EQ(lab, nullptr);  // left with its host
    // The close button saves before it goes back, and the system back does not; a file found here
    // would mean the two ways out had been merged.
    EXPECT_FALSE(QFile::exists(save_path()));
}

TEST_F(ExplainerPlayerTest, WithoutTheLabTheScreenShowsNothingAndTheBackKeyLeaves) {
    // Removed after the fixture has registered them, so the player asks for a lab path that
    // nothing answers.
    ScreenRegistry::instance().remove(ExplainerPlayer::LAB_3AS_PATH);
    ScreenRegistry::instance().remove(ExplainerPlayer::LAB_SCHOOL_PATH);
    for (const char* year : {"3AS", "4AM"}) {
        SCOPED_TRACE(year);
        ExplainerPlayer* player = open(year);
        ASSERT_NE(player, nullptr);
        // The player does not fall back to the classic view for these years: it stays without
        // children, so the back key is the only way out and has to be left to the navigation.
        EXPECT_EQ(player->hosted_lab(), nullptr);
        EXPECT_TRUE(player->findChildren<QWidget*>().isEmpty());
        // False tells the navigation that the key is still its own to handle.
        EXPECT_FALSE(player->consume_system_back());
        EXPECT_EQ(LayoutCheck::reading_faults(player) + LayoutCheck::overlaps(player) + LayoutCheck::cut_off(player),
                  QStringList());
        back();
        EXPECT_EQ(current_path(), QStringLiteral("test/Menu"));
    }
}

TEST_F(ExplainerPlayerTest, PressesAndBacksDuringWaitsActOnce) {
    // Back asked in the frame the screen is asked for: the change runs, the back waits for it.
    nav()->change_scene(ExplainerPlayer::PATH);
    // Asked for before the new screen exists; the request may neither be lost nor cut the running
    // change short.
    nav()->go_back();
    frames(3);
    seconds(0.3);
    ExplainerPlayer* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
    // Both outcomes are allowed: the waiting back may already have returned to the menu, or the
    // player may still be open, and then it is closed by two presses. The checks below hold for
    // either.
    if (player) {
        // Two presses of the lab's close button in one frame save twice and go back once.
        player->_on_back();
        player->_on_back();
        frames(3);
        seconds(0.3);
    }
    EXPECT_EQ(current_path(), QStringLiteral("test/Menu"));
    // An empty history shows that the changes and the backs cancel out, with no entry left over
    // from the doubled press.
    EXPECT_EQ(nav()->history_size(), 0);
    // Parsing with exceptions turned off gives a discarded value for broken text, so two saves in
    // one frame that spoilt the file fail here as an ordinary check.
    if (QFile::exists(save_path())) EXPECT_FALSE(nlohmann::json::parse(file_bytes().toStdString(), nullptr, false).is_discarded());
    // The screen freed before its deferred start-up work runs leaves nothing behind to run.
    auto* early = new ExplainerPlayer(stage);
    // Entering queues start-up work that refers to the player. It is deleted before any frame
    // runs, and the frames then empty the queue; a call that still reached the dead player would
    // touch freed memory.
    early->enter_tree();
    delete early;
    frames(2);
}

// --- the progress file -------------------------------------------------------------------------

TEST_F(ExplainerPlayerTest, ASaveWritesTheFourKeysInOrderAndNothingElse) {
    // The keys are out of order, "watched" is unsorted and "extra" is unknown, so an exact
    // comparison of the bytes shows what a save does with each.
    save_file(R"({"extra":1,"speed_idx":2,"watched":{"thales":true,"limits":true},"topic":"limits","t":0.25})");
    ExplainerPlayer* player = open(nullptr);
    ASSERT_NE(player, nullptr);
    player->_save_progress();
    // The four keys come in a fixed order, the watched topics are sorted by name and "extra" is
    // gone. The position is still exactly 0.25, because a player that resumed waits instead of
    // playing.
    EXPECT_EQ(file_bytes(), QByteArray(R"({"topic":"limits","t":0.25,"watched":{"limits":true,"thales":true},"speed_idx":2})"));
    EXPECT_TRUE(Files::temporaries_of(save_path()).isEmpty());
}

TEST_F(ExplainerPlayerTest, ALabsFirstSelectionWritesAtOnceWithTZero) {
    save_file(R"({"topic":"sign","t":0.8,"watched":{"sign":true},"speed_idx":3})");
    // As the school-year lab does in its setup: its topic into the host, then a save.
    FakeExplainerLab::on_setup = [](FakeExplainerLab* lab) {
        // Runs while the player is still starting up, so the topic property and the save must
        // already work at that point, with the old file read.
        lab->owner->setProperty("_topic", QStringLiteral("vectors"));
        MetaCall::call(lab->owner, "_save_progress");
    };
    ASSERT_NE(lab_of(open("2AS")), nullptr);
    // The old position 0.8 belonged to "sign" and must not be attached to "vectors", hence 0.0;
    // the watched topics and the speed are not tied to the topic and carry over.
    EXPECT_EQ(file_bytes(), QByteArray(R"({"topic":"vectors","t":0.0,"watched":{"sign":true},"speed_idx":3})"));
}

TEST_F(ExplainerPlayerTest, ADamagedFileGivesTheDefaultsAndIsKeptAsideBeforeTheFirstSave) {
    // Well-formed apart from its size: the filler alone is as long as the limit, so with the text
    // around it the file exceeds it and is turned away for its length only.
    QByteArray large = R"({"topic":"limits","watched":{"a":")";
    large += QByteArray(ExplainerPlayer::MAX_SAVE_BYTES, 'x') + R"("}})";
    QByteArray deep = QByteArray(200, '[') + QByteArray(200, ']');
    struct Case {
        const char* name;
        QByteArray bytes;
        bool aside;
    } cases[] = {
        {"truncated", R"({"topic":"limits","t":0.5,"spe)", true},
        {"no object", R"(["limits",0.5])", true},
        {"a bare number", "3", true},
        {"over-large", large, true},
        {"nested too deep", deep, true},
        {"invalid UTF-8", "{\"topic\":\"li\xff\xfe\"}", true},
        {"empty", "", true},
        {"watched is no object", R"({"topic":"limits","watched":[1,2],"speed_idx":1})", false},
    };
    // Saves at the earliest possible moment. The unreadable file must be set aside before that,
    // since the save replaces it and the pupil's data would be gone.
    FakeExplainerLab::on_setup = [](FakeExplainerLab* lab) { MetaCall::call(lab->owner, "_save_progress"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the case before would spoil the count of exactly one.
        for (const QString& f : set_aside()) QFile::remove(QDir(_data->path()).filePath(f));
        save_file(c.bytes);
        ExplainerPlayer* player = open("2AS");  // the lab saves in its setup, at once
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->watched().isEmpty());
        const QStringList aside = set_aside();
        if (c.aside) {
            // Nothing is rescued from an unreadable file, even when "limits" can be made out in
            // it: the year's first topic and speed 0 are used.
            EXPECT_EQ(player->topic(), QStringLiteral("derivative"));
            EXPECT_EQ(player->speed_idx(), 0);
            ASSERT_EQ(aside.size(), 1);
            QFile kept(QDir(_data->path()).filePath(aside.front()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // The copy holds the very bytes that were found, for the empty file too, where the
            // copy is empty as well.
            EXPECT_EQ(kept.readAll(), c.bytes);
        } else {
            // The text is a valid object and only "watched" has the wrong type, so that one field
            // starts empty while the topic and the speed are still used, and no copy is needed.
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(player->topic(), QStringLiteral("limits"));
            EXPECT_EQ(player->speed_idx(), 1);
        }
        // The new file must be complete whatever the old one was: for the damaged ones it reads
        // {"topic":"derivative","t":0.0,"watched":{},"speed_idx":0}.
        EXPECT_EQ(file_bytes(), QByteArray(R"({"topic":")") + player->topic().toUtf8() + R"(","t":0.0,"watched":{},"speed_idx":)" +
                                    QByteArray::number(player->speed_idx()) + "}");
        back();
    }
}

TEST_F(ExplainerPlayerTest, AKillDuringTheSaveLeavesTheOldFileOrTheNew) {
    const QByteArray old = R"({"topic":"limits","t":0.5,"watched":{},"speed_idx":1})";
    save_file(old);
    ExplainerPlayer* player = open(nullptr);
    ASSERT_NE(player, nullptr);
    // Changes the topic in memory only, so the old content and the new differ and it is plain
    // which of them is on disk.
    player->setProperty("_topic", QStringLiteral("sets"));
    write_and_die([&] { player->_save_progress(); });
    // The interrupted save must not have touched the file under its real name: the old content is
    // there whole, not shortened or mixed with the new.
    EXPECT_EQ(file_bytes(), old);
    player->_save_progress();
    EXPECT_EQ(file_bytes(), QByteArray(R"({"topic":"sets","t":0.5,"watched":{},"speed_idx":1})"));
    // A temporary file left by the interrupted save has to be gone as well once a later save
    // succeeds, or such files would pile up beside the save.
    EXPECT_TRUE(Files::temporaries_of(save_path()).isEmpty());
}

}  // namespace
