// The classic explainer player on the manual frame clock: the timeline, stages and controls, the
// captions, the checkpoints, the quiz with its XP, and watching.
#include "support/AppFixture.h"
#include "support/FakeExplainerLab.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerCanvas.h"
#include "explainers/ExplainerPlayer.h"
#include "learner/progress/PlayerProfileManager.h"
#include "math/MathTeXLabel.h"
#include "math/TeXEngine.h"
#include "math/label/MathParser.h"
#include "math/label/MathSymbols.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Extends the fake audio service with the success vibration, written to the same log as the other
// calls. Q_OBJECT in a .cpp file is why the matching .moc is included at the end.
class VibratingAudio : public FakeMusicAudio {
    Q_OBJECT
public:
    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name on a plain
    // QObject.
    Q_INVOKABLE void vibrate_success() { log << QStringLiteral("vibrate_success"); }
};

// Offers two ways to a classic player: open() goes through the navigation with no profile service,
// and embed() hosts one under the stage with the app's profile. Tests about XP need embed(). A
// test uses one or the other, as open() removes the profile that embed() relies on.
class ClassicPlayerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The menu is a plain screen beneath the player, so going back has somewhere to land.
        register_test_screens({QStringLiteral("test/Menu")});
        ScreenRegistry::instance().add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
        // Registered by address. The member replaces real audio and lets tests read what was
        // played or vibrated.
        Services::add(QStringLiteral("Audio"), &audio);
        // These are static and outlive a player, so a topic left by one test would otherwise
        // decide what the next one opens.
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        GameSessionGuard::reduced_motion_source = nullptr;
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }
    void TearDown() override {
        // The source and the packaged path are process-wide. They are reset here, so a test that
        // stops early on a failed assertion does not pass them on.
        GameSessionGuard::reduced_motion_source = nullptr;
        Paths::set_packaged_override({});
        // The host widget is a child of the stage but owned by this pointer. It has to go before
        // the stage does, or the stage would delete it first and the pointer would delete it
        // again.
        embedded.reset();
        StageFixture::TearDown();
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
    // Gives empty bytes when the file is missing. Parsing those as JSON throws, so a save that did
    // not happen also fails the test.
    QByteArray file_bytes() const {
        QFile f(data_path(ExplainerPlayer::SAVE_PATH));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole save file. The assertion leaves this helper alone, so the calling test
    // would carry on after a failed open.
    void save_file(const QByteArray& bytes) {
        QFile f(data_path(ExplainerPlayer::SAVE_PATH));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Through the navigation, without a profile service: the classic player.
    ExplainerPlayer* open(const QString& topic) {
        // Having no profile service is what makes the navigation show the classic player here.
        Services::remove(QStringLiteral("Profile"));
        // A player already on screen is left through the back button first, so the change of scene
        // below starts from the menu and builds a new player.
        if (qobject_cast<ExplainerPlayer*>(stage->current_screen())) {
            seconds(0.3);
            nav()->go_back();
            seconds(1.0);
        }
        // The screen factory takes just a parent, so the topic travels through this static and
        // must be set before the scene changes.
        ExplainerPlayer::requested_topic = topic;
        nav()->change_scene(ExplainerPlayer::PATH);
        frames(3);
        auto* player = qobject_cast<ExplainerPlayer*>(stage->current_screen());
        // A fixed seed makes the random choices repeatable from run to run. If another screen came
        // up the result is null, which callers assert against.
        if (player) player->seed_random(11);
        return player;
    }
    // Inside an area of the stage for a coming-soon year, on the app's own profile, content
    // filter, flashcards and gamification: the classic player, whose year filter keeps no card.
    ExplainerPlayer* embed(const QString& topic) {
        // Sets the year before the player exists, so the player starts out under 1AM.
        profile()->set_identity(QStringLiteral("Amel"), QStringLiteral("1AM"), QString());
        ExplainerPlayer::requested_topic = topic;
        // Destroys the previous host and its player before a new one is built. Assigning alone
        // would build the new host first and have both alive for a moment.
        embedded.reset();
        embedded = std::make_unique<QWidget>(stage);  // the guard acts only under the stage
        embedded->setGeometry(stage->rect());
        auto* player = qobject_cast<ExplainerPlayer*>(ScreenRegistry::instance().instantiate(ExplainerPlayer::PATH, embedded.get()));
        player->setGeometry(embedded->rect());
        embedded->show();
        // No navigation brings this player in, so entering the tree is triggered by hand, after
        // the geometry is set and the host is shown.
        player->enter_tree();
        player->seed_random(5);
        frames(1);
        return player;
    }
    // Plays on until the end, going on after every checkpoint; the seconds spent playing.
    static double play_to_end(ExplainerPlayer* player, double dt, double limit = 60.0) {
        // Counts the steps taken while playing, so time on a checkpoint is left out. The limit is
        // measured in the same count, so the player has to be playing, or stopped on a checkpoint,
        // when this is called.
        double played = 0.0;
        while (player->position() < 1.0 && played < limit) {
            // Continuing comes before the playing check, so the step that follows a checkpoint is
            // already counted.
            if (player->checkpoint_layer()) player->_on_checkpoint_continue();
            if (player->playing()) played += dt;
            FrameClock::instance().step(dt);
        }
        return played;
    }
    // Reads the label's source text rather than its rendering, so captions can be compared as
    // strings.
    static QString caption_source(ExplainerPlayer* player) { return player->caption_label()->_source; }
    // Runs the caption through the same two conversions as the label's source. The stage counts
    // from 0, and value() gives an empty string for a stage that does not exist.
    static QString expected_caption(const QString& topic, int stage) {
        return TeXEngine::to_math_source(ExplainerPlayer::_mathify(ExplainerPlayer::captions_of(topic).value(stage)));
    }
    // Accepts a null parent, so a layer that failed to open yields a null button instead of a
    // crash inside the search.
    static QAbstractButton* button(QWidget* in, const QString& name) { return in ? in->findChild<QAbstractButton*>(name) : nullptr; }
    // Reads 0 when the profile service has been removed, as it is after open().
    qint64 xp() const { return profile() ? profile()->student_xp() : 0; }

    VibratingAudio audio;
    std::unique_ptr<QWidget> embedded;
};

// --- the timeline ------------------------------------------------------------------------------

TEST_F(ClassicPlayerTest, PlayEndsAfterTheDurationOverTheSpeed) {
    // The topic lasts 12 seconds at normal speed. Index 1 plays it in 8, index 2 in 6 and index 3
    // in 24, which are factors of 1.5, 2 and 0.5.
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    struct {
        int speed_idx;
        double seconds;
    } cases[] = {{2, 6.0}, {3, 24.0}, {0, 12.0}, {1, 8.0}};
    // The speed button steps through the indexes and wraps round. In the order 2, 3, 0, 1 the
    // first row takes two presses and the others one each, passing the wrap from 3 to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed_idx);
        while (player->speed_idx() != c.speed_idx) player->_on_speed();
        player->_restart_internal();
        // Cleared after the speed presses and the restart, so the vibration counts below belong to
        // this play alone.
        audio.log.clear();
        const double played = play_to_end(player, 1.0 / 60.0);
        // The frame that meets the checkpoint stops on it and loses the rest of its advance.
        EXPECT_NEAR(played, c.seconds, 2.5 / 60.0);
        EXPECT_DOUBLE_EQ(player->position(), 1.0);
        EXPECT_FALSE(player->playing());
        EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::REPLAY_TEXT);
        EXPECT_EQ(player->speed_button()->text(), ExplainerPlayer::speed_text(c.speed_idx));
        EXPECT_EQ(caption_source(player), expected_caption(QStringLiteral("pythagore"), 2));
        // The two stage entries and the checkpoint vibrate, the end succeeds.
        EXPECT_EQ(audio.log.count(QStringLiteral("vibrate_light")), 3);
        EXPECT_TRUE(audio.log.contains(QStringLiteral("vibrate_success")));
        // Reaching the end must have written the file: it holds the final position together with
        // the speed in use.
        const json saved = json::parse(file_bytes().toStdString());
        EXPECT_EQ(saved.value("t", 0.0), 1.0);
        EXPECT_EQ(saved.value("speed_idx", -1), c.speed_idx);
        // Closes the quiz that may have opened at the end, so the next speed starts with no layer
        // on top.
        player->_close_quiz();
    }
    EXPECT_EQ(ExplainerPlayer::speed_text(0), QStringLiteral("×1.0"));
    EXPECT_EQ(ExplainerPlayer::speed_text(3), QStringLiteral("×0.5"));
}

TEST_F(ClassicPlayerTest, StepSeeksTheStagesAndNeverCountsAsTheEnd) {
    ExplainerPlayer* player = open(QStringLiteral("quadratic"));
    ASSERT_NE(player, nullptr);
    player->_restart_internal();
    // Removed after the restart, so a file found at the end of the test could come just from the
    // steps and seeks in between.
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    struct {
        double t;
        int caption;
        QString text;
    } presses[] = {{0.35, 1, ExplainerPlayer::PLAY_TEXT}, {0.7, 2, ExplainerPlayer::PLAY_TEXT}, {1.0, 2, ExplainerPlayer::REPLAY_TEXT},
                   {0.0, 0, ExplainerPlayer::PLAY_TEXT}};
    // The presses visit the two thresholds and then the end, and the fourth wraps round to the
    // start. At 1.0 the caption stays that of the last stage and the button turns into replay.
    for (const auto& press : presses) {
        player->_on_step();
        EXPECT_DOUBLE_EQ(player->position(), press.t);
        EXPECT_FALSE(player->playing());
        EXPECT_EQ(player->play_button()->text(), press.text);
        EXPECT_EQ(caption_source(player), expected_caption(QStringLiteral("quadratic"), press.caption));
        // The canvas keeps its own t, so this checks that a step also reaches the drawing.
        EXPECT_DOUBLE_EQ(player->canvas()->t, press.t);
        frames(2);  // paused: nothing moves
        EXPECT_DOUBLE_EQ(player->position(), press.t);
    }
    // Stepping or seeking to 1 marks nothing, opens no quiz and saves nothing.
    player->_seek(1.0);
    // Gives the player two frames in which a late reaction to standing at the end would appear.
    frames(2);
    EXPECT_TRUE(player->watched().isEmpty());
    EXPECT_EQ(player->quiz_layer(), nullptr);
    EXPECT_FALSE(QFile::exists(data_path(ExplainerPlayer::SAVE_PATH)));
    // The play button at the end restarts.
    player->play_button()->click();
    EXPECT_TRUE(player->playing());
    EXPECT_DOUBLE_EQ(player->position(), 0.0);
}

TEST_F(ClassicPlayerTest, PlaySavesOnceASecondAndPausedItDoesNot) {
    ExplainerPlayer* player = open(QStringLiteral("sequences"));
    ASSERT_NE(player, nullptr);
    const QString path = data_path(ExplainerPlayer::SAVE_PATH);
    // Deletes the file and counts the frames until it is back. The cap of 200 keeps the loop
    // finite, so a result of 200 means no save within 3.3 seconds.
    const auto frames_until_saved = [&] {
        QFile::remove(path);
        int n = 0;
        while (!QFile::exists(path) && n < 200) FrameClock::instance().step(1.0 / 60.0), ++n;
        return n;
    };
    // The first call stops right on a save and its count is dropped. The next one then measures a
    // whole interval, 60 frames at 1/60 second.
    frames_until_saved();
    EXPECT_NEAR(frames_until_saved(), 60, 1);
    // No frame has run since the save, so the stored position must equal the current one.
    EXPECT_NEAR(json::parse(file_bytes().toStdString()).value("t", 0.0), player->position(), 1e-12);
    player->_on_play();  // paused
    EXPECT_EQ(frames_until_saved(), 200);
}

// Shortly after a boundary the press goes back one stage further. From 0.40 it returns to 0.33,
// but 0.345 is just 0.015 past that boundary, so it goes to 0. Likewise 0.72 lands on 0.33 and not
// on 0.7.
TEST_F(ClassicPlayerTest, ReplayStageGoesBackOneStageOrTwoWithinTheFirstMoment) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    struct {
        double from, to;
    } cases[] = {{0.40, 0.33}, {0.345, 0.0}, {0.9, 0.7}, {0.72, 0.33}, {0.1, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        player->_seek(c.from);
        player->_on_replay_stage();
        EXPECT_DOUBLE_EQ(player->position(), c.to);
        // The press also starts playing, even though the seek before it left the position in the
        // middle of a stage.
        EXPECT_TRUE(player->playing());
        EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::PAUSE_TEXT);
    }
    // Back at 0.33 the checkpoint is armed again and stops play on 0.36.
    player->_seek(0.40);
    player->_on_replay_stage();
    // Going from 0.33 to 0.36 at normal speed takes 0.36 seconds, about 22 frames. The cap of 200
    // just keeps a missing checkpoint from hanging the test.
    for (int i = 0; i < 200 && !player->checkpoint_layer(); ++i) FrameClock::instance().step(1.0 / 60.0);
    ASSERT_NE(player->checkpoint_layer(), nullptr);
    EXPECT_DOUBLE_EQ(player->position(), 0.36);
}

TEST_F(ClassicPlayerTest, ATopicWithoutCaptionsShowsTheBackgroundAndStepsToTheEnd) {
    // Two ways to have no stages: a topic of the catalogue without captions, and an id the
    // catalogue does not hold. They differ in the quiz alone.
    for (const QString& id : {QStringLiteral("graphical_discussion"), QStringLiteral("no_such_topic")}) {
        SCOPED_TRACE(id.toStdString());
        ExplainerPlayer* player = open(id);
        ASSERT_NE(player, nullptr);
        // With no thresholds the first step goes straight to 1, and the button already offers a
        // replay.
        EXPECT_TRUE(player->steps().empty());
        EXPECT_TRUE(caption_source(player).isEmpty());
        EXPECT_EQ(player->canvas()->topic, id);
        EXPECT_FALSE(ExplainerPlayer::ExplainerCanvas::draws(id));
        player->_on_step();
        EXPECT_DOUBLE_EQ(player->position(), 1.0);
        EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::REPLAY_TEXT);
        player->_on_quiz_pressed();
        ASSERT_NE(player->quiz_layer(), nullptr);
        // Without keywords every card of the bank fits; an unknown id has neither bank nor built-in card.
        const bool known = id == QLatin1String("graphical_discussion");
        // The empty notice, the option buttons and the list of shown cards must agree: a known
        // topic gets a card and no notice, an unknown one the reverse.
        EXPECT_EQ(player->quiz_layer()->findChild<QLabel*>(QStringLiteral("QuizEmpty")) == nullptr, known);
        EXPECT_EQ(player->quiz_options().isEmpty(), !known);
        EXPECT_EQ(player->quiz_shown().contains(id), known);
        button(player->quiz_layer(), QStringLiteral("QuizClose"))->click();
        EXPECT_EQ(player->quiz_layer(), nullptr);
    }
    // An unknown id plays for the default duration.
    ExplainerPlayer* player = open(QStringLiteral("no_such_topic"));
    player->_restart_internal();
    // The tolerance is one frame tighter than in the pythagore test, where stopping on a
    // checkpoint costs part of a frame.
    EXPECT_NEAR(play_to_end(player, 1.0 / 60.0), ExplainerPlayer::DEFAULT_DURATION, 1.5 / 60.0);
}

TEST_F(ClassicPlayerTest, ReducedMotionOpensPausedAndTheSpeedOutlivesTheVisit) {
    // Set before the player opens, because the setting is judged by how the player starts.
    GameSessionGuard::reduced_motion_source = [] { return true; };
    ExplainerPlayer* player = open(QStringLiteral("limits"));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->playing());
    EXPECT_DOUBLE_EQ(player->position(), 0.0);
    EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::PLAY_TEXT);
    player->_on_speed();
    player->_on_speed();
    EXPECT_EQ(player->speed_button()->text(), QStringLiteral("×2.0"));
    // Read with no frame in between, so a change of speed must save at once and not wait for the
    // periodic save.
    EXPECT_EQ(json::parse(file_bytes().toStdString()).value("speed_idx", -1), 2);
    seconds(0.3);
    nav()->go_back();
    seconds(1.0);
    // Switched off again, so that the second visit opening paused is due to the resume and not to
    // reduced motion.
    GameSessionGuard::reduced_motion_source = nullptr;
    // A resumed topic opens paused on its saved position, at the saved speed.
    save_file(R"({"topic":"limits","t":0.5,"watched":{},"speed_idx":2})");
    // An empty topic asks for the saved one. The file was written after the first player had left,
    // so its own saves could not overwrite it.
    player = open(QString());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->topic(), QStringLiteral("limits"));
    EXPECT_EQ(player->speed_button()->text(), QStringLiteral("×2.0"));
    EXPECT_DOUBLE_EQ(player->position(), 0.5);
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::PLAY_TEXT);
    // The checkpoint at 0.5 counts as passed by the resume.
    player->play_button()->click();
    // Half a second of play moves on past 0.5, which is enough for an armed checkpoint there to
    // fire.
    seconds(0.5);
    EXPECT_EQ(player->checkpoint_layer(), nullptr);
}

TEST_F(ClassicPlayerTest, TheStageBoundariesAreTheCaptionThresholds) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    int with_captions = 0;
    for (const ExplainerPlayer::Topic& topic : ExplainerPlayer::TOPICS()) {
        SCOPED_TRACE(topic.id.toStdString());
        // One player is reused for the whole catalogue by swapping its topic property. The stages
        // are not derived again by that alone, hence the call to _compute_steps.
        player->setProperty("_topic", topic.id);
        player->_compute_steps();
        const QList<double> thresholds = ExplainerPlayer::thresholds_of(topic.id);
        EXPECT_EQ(std::vector<double>(thresholds.begin(), thresholds.end()), player->steps());
        const QStringList captions = ExplainerPlayer::captions_of(topic.id);
        if (topic.id == QLatin1String("graphical_discussion")) {
            EXPECT_TRUE(captions.isEmpty());
            // The checks below take first() and last(), which must not be called on an empty list.
            continue;
        }
        ++with_captions;
        // A number n of thresholds cuts the timeline into n + 1 stages, so the four of "sequences"
        // go with five captions.
        EXPECT_EQ(captions.size(), thresholds.size() + 1);
        EXPECT_EQ(QSet<QString>(captions.begin(), captions.end()).size(), captions.size());  // each stage its own
        // The last caption up to and including 1; the first below the first threshold.
        EXPECT_EQ(ExplainerPlayer::_caption_for(topic.id, 1.0), captions.last());
        // Together with the next line this fixes which side a boundary belongs to: just below the
        // threshold the old caption shows, exactly on it the new one.
        EXPECT_EQ(ExplainerPlayer::_caption_for(topic.id, thresholds.first() - 1e-9), captions.first());
        EXPECT_EQ(ExplainerPlayer::_caption_for(topic.id, thresholds.first()), captions.value(1));
    }
    // Pins the size of the catalogue, so a topic that lost its captions or was dropped is noticed
    // even though the loop would pass without it.
    EXPECT_EQ(with_captions, 31);
    EXPECT_EQ(ExplainerPlayer::thresholds_of(QStringLiteral("sequences")), (QList<double>{0.2, 0.4, 0.6, 0.8}));
    EXPECT_EQ(ExplainerPlayer::_caption_for(QStringLiteral("homothety"), 0.5), QStringLiteral("كل نقطة M تنتقل إلى M′ حيث $OM' = k·OM$."));
}

// --- captions ----------------------------------------------------------------------------------

TEST_F(ClassicPlayerTest, MathifyRewritesTheUnicodeMathsInOrder) {
    // Several rows depend on the order of the rewrites. In "∫₀^1.5 x² dx" the raised and lowered
    // digits become ^2 and _0, and the decimal exponent gets braces because ^1.5 would raise just
    // the 1. The space after \int keeps the following letter out of the command name.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a² + b³", "a^2 + b^3"},
        {"u₀ u₁ u₂ uₙ", "u_0 u_1 u_2 u_n"},
        {"f′(x)", "f'(x)"},
        {"√(2x) + √(x²+1)", "\\sqrt{2x} + \\sqrt{x^2+1}"},
        {"√ وحده", "\\sqrt{} وحده"},
        {"√((x))", "\\sqrt{}((x))"},  // a bracket inside: a bare root
        {"∫x dx", "\\int x dx"},
        {"x^1.5 و x^2", "x^{1.5} و x^2"},
        {"∫₀^1.5 x² dx", "\\int _0^{1.5} x^2 dx"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExplainerPlayer::_mathify(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ClassicPlayerTest, EveryCaptionTypesetsWithoutAnUnknownCommand) {
    // The label shows an unknown command as its bare name; every command a caption uses must be one
    // it typesets: a symbol, a function name or one of the structures the captions use.
    static const QSet<QString> structures = {"frac", "sqrt", "int"};
    // Matches a backslash followed by letters and captures the bare name. Commands made of a sign,
    // such as a spacing one, are not looked at.
    static const QRegularExpression command(QStringLiteral("\\\\([A-Za-z]+)"));
    const auto known = [](const QString& name) {
        return structures.contains(name) || MathSymbols::SYMBOLS().contains(name) || MathSymbols::EXTRA_SYMBOLS().contains(name) ||
               MathSymbols::FUNCS().contains(name);
    };
    // Shows first that the lookup can fail. Otherwise a lookup that accepted everything would let
    // the whole loop pass.
    ASSERT_FALSE(known(QStringLiteral("nosuchcommand")));
    for (const ExplainerPlayer::Topic& topic : ExplainerPlayer::TOPICS()) {
        for (const QString& caption : ExplainerPlayer::captions_of(topic.id)) {
            SCOPED_TRACE(caption.toStdString());
            const QString source = TeXEngine::to_math_source(ExplainerPlayer::_mathify(caption));
            // Dollar signs open and close maths, so an odd number would leave a segment open to
            // the end of the caption.
            EXPECT_EQ(source.count(QLatin1Char('$')) % 2, 0);
            for (const MathSegment& segment : MathTeXLabel::_split_segments(source)) {
                // Plain text between formulas is not parsed as maths, so it is left out of the
                // checks.
                if (!segment.math) continue;
                for (auto it = command.globalMatch(segment.text); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    EXPECT_TRUE(known(name)) << name.toStdString();
                }
                // Compares the numbers of opening and closing braces but not their nesting. The
                // parse on the next line covers the structure.
                EXPECT_EQ(segment.text.count(QLatin1Char('{')), segment.text.count(QLatin1Char('}')));
                EXPECT_NE(MathParser::_parse_string(segment.text), nullptr);
            }
        }
    }
}

// --- checkpoints -------------------------------------------------------------------------------

TEST_F(ClassicPlayerTest, TheCheckpointStopsExactlyOnItsPositionWhateverTheFrames) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    // A coarse frame could jump the checkpoint. With dt = 0.5 at double speed one frame moves 0.5
    // · 2 / 12 ≈ 0.083, from about 0.333 to 0.417, and the stop must still be exactly 0.36.
    for (double dt : {1.0 / 60.0, 1.0 / 7.0, 0.5}) {
        for (int speed = 0; speed < 4; ++speed) {
            SCOPED_TRACE(testing::Message() << dt << " at speed " << speed);
            while (player->speed_idx() != speed) player->_on_speed();
            player->_restart_internal();
            audio.log.clear();
            for (int i = 0; i < 2000 && !player->checkpoint_layer(); ++i) FrameClock::instance().step(dt);
            ASSERT_NE(player->checkpoint_layer(), nullptr);
            EXPECT_DOUBLE_EQ(player->position(), 0.36);
            EXPECT_DOUBLE_EQ(player->canvas()->t, 0.36);
            EXPECT_FALSE(player->playing());
            EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::PLAY_TEXT);
            // Position 0.36 lies between the thresholds 0.33 and 0.7, so the caption is that of
            // the second stage.
            EXPECT_EQ(caption_source(player), expected_caption(QStringLiteral("pythagore"), 1));
            EXPECT_TRUE(audio.log.contains(QStringLiteral("vibrate_light")));
            EXPECT_EQ(player->checkpoint_layer()->number(), ExplainerPlayer::CHECKPOINT_LAYER);
            // This is the wrong answer for the topic. The continue button comes after it all the
            // same, and clicking it both closes the layer and resumes play.
            button(player->checkpoint_layer(), QStringLiteral("CheckpointOption1"))->click();
            button(player->checkpoint_layer(), QStringLiteral("CheckpointContinue"))->click();
            EXPECT_TRUE(player->playing());
            EXPECT_EQ(player->checkpoint_layer(), nullptr);
            // It does not fire again on this play.
            play_to_end(player, dt);
            EXPECT_EQ(player->checkpoint_layer(), nullptr);
            player->_close_quiz();
        }
    }
    // A seek past it skips it; a seek back before it arms it again.
    player->_seek(0.5);
    player->_on_play();
    frames(30);
    EXPECT_EQ(player->checkpoint_layer(), nullptr);
    player->_seek(0.3);
    player->_on_play();
    // The loop above ended at half speed, where 0.06 of the timeline takes 0.06 · 24 = 1.44
    // seconds, about 87 frames. That is why 150 are allowed.
    frames(150);
    EXPECT_NE(player->checkpoint_layer(), nullptr);
}

TEST_F(ClassicPlayerTest, TheBackKeyClosesTheCheckpointAndPlayStaysPaused) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    player->_seek(0.35);
    player->_on_play();
    // From 0.35 to 0.36 takes 0.12 seconds, so the checkpoint is up within 8 of these 10 frames.
    frames(10);
    // A QPointer turns null by itself when the layer is deleted, which is how the test sees it go
    // further down.
    QPointer<Layer> layer = player->checkpoint_layer();
    ASSERT_NE(layer, nullptr);
    // Two answers in one frame: one answer, one continue button.
    button(layer, QStringLiteral("CheckpointOption0"))->click();
    button(layer, QStringLiteral("CheckpointOption1"))->click();
    EXPECT_EQ(layer->findChildren<QAbstractButton*>(QStringLiteral("CheckpointContinue")).size(), 1);
    // The first click decides: option 0 is the right one, and the later click on option 1 must not
    // replace its feedback.
    EXPECT_TRUE(player->checkpoint_feedback()->text().startsWith(QStringLiteral("✅ صحيح! ")));
    seconds(0.3);
    nav()->go_back();
    frames(3);
    EXPECT_EQ(layer, nullptr);
    // The first back is spent on the layer. The screen stays, and play waits for the user.
    EXPECT_EQ(stage->current_screen(), player);
    EXPECT_FALSE(player->playing());
    player->_on_play();
    frames(30);
    EXPECT_EQ(player->checkpoint_layer(), nullptr);  // still fired
    // Back during play leaves the screen.
    seconds(0.3);
    nav()->go_back();
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
}

TEST_F(ClassicPlayerTest, ACheckpointsXpComesOncePerVisitAndItsNoteTellsWhatWasGiven) {
    ExplainerPlayer* player = embed(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    const qint64 start = xp();
    // Restarts, which arms the checkpoint again, and steps until it shows. It takes about 4.3
    // seconds of the 10 allowed, and the result is null if the checkpoint does not come.
    const auto reach = [&] {
        player->_restart_internal();
        for (int i = 0; i < 600 && !player->checkpoint_layer(); ++i) FrameClock::instance().step(1.0 / 60.0);
        return player->checkpoint_layer();
    };
    const QString why = ExplainerPlayer::CHECKPOINTS().value(QStringLiteral("pythagore")).first().why;
    // The order of the answers matters. A wrong one gives nothing but does not use up the reward,
    // the first right one gives 10, and a second right one in the same visit gives nothing and
    // drops the XP note.
    struct {
        const char* option;
        QString feedback;
        qint64 gained;
    } answers[] = {
        {"CheckpointOption1", QStringLiteral("❌ في الواقع: ") + why, 0},
        {"CheckpointOption0", QStringLiteral("✅ صحيح! ") + why + QStringLiteral(" (+10 XP)"), 10},
        {"CheckpointOption0", QStringLiteral("✅ صحيح! ") + why, 0},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.option);
        Layer* layer = reach();
        ASSERT_NE(layer, nullptr);
        // Taken after the checkpoint is reached, so the difference covers the answer alone.
        const qint64 before = xp();
        button(layer, QString::fromLatin1(answer.option))->click();
        EXPECT_EQ(player->checkpoint_feedback()->text(), answer.feedback);
        EXPECT_EQ(xp() - before, answer.gained);
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(button(layer, QStringLiteral("CheckpointOption%1").arg(i))->isHidden());
        // Closes the layer before the next round. Otherwise reach() could find the old one still
        // there and return it.
        button(layer, QStringLiteral("CheckpointContinue"))->click();
    }
    EXPECT_EQ(xp() - start, 10);
    // A new visit the same day: the service gives nothing again, and the note says nothing.
    player = embed(QStringLiteral("pythagore"));
    // The lambda captures player by reference, so it now drives the newly embedded one and not the
    // player destroyed by embed().
    ASSERT_NE(reach(), nullptr);
    button(player->checkpoint_layer(), QStringLiteral("CheckpointOption0"))->click();
    EXPECT_EQ(player->checkpoint_feedback()->text(), QStringLiteral("✅ صحيح! ") + why);
    EXPECT_EQ(xp() - start, 10);
}

// --- the quiz ----------------------------------------------------------------------------------

TEST_F(ClassicPlayerTest, TheQuizTakesTheUnfilteredBankBeforeTheBuiltInCards) {
    QTemporaryDir packaged;
    // Opening a file for writing does not create its folders, so they are made first.
    QDir(packaged.path()).mkpath(QStringLiteral("flashcards/ported"));
    QFile bank(packaged.filePath(QStringLiteral("flashcards/ported/4AM_M9.json")));
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
    // Both cards are of 4AM, which a coming-soon year's filter keeps out; one is about Pythagoras.
    bank.write(R"([{"level":"4AM","question":"ما طول الوتر إذا كان الضلعان 3 و 4؟","options":[{"text":"5","is_correct":true},{"text":"7","is_correct":false}],"base_xp":-5,"flashcard_summary":"فيثاغورس"},
                   {"level":"4AM","question":"كم يساوي 2 + 2؟","options":[{"text":"4","is_correct":true}]}])");
    // Closing flushes the cards to disk before the player reads them.
    bank.close();
    // Set before the player is embedded, so from its start the player sees the temporary bank and
    // not the packaged one.
    Paths::set_packaged_override(packaged.path());
    ExplainerPlayer* player = embed(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    const auto card = player->_pick_quiz_card();
    ASSERT_TRUE(card.has_value());
    // Picks the card whose summary names the topic in preference to the plain sum. The year does
    // not match for either, so the choice rests on the keyword.
    EXPECT_EQ(card->value("question", ""), "ما طول الوتر إذا كان الضلعان 3 و 4؟");
    // Worth 20 whatever its base_xp below 1; right at once.
    const qint64 before = xp();
    player->_on_quiz_pressed();
    const QList<QAbstractButton*> options = player->quiz_options();
    // The options are looked up by their text, so the test does not depend on the order in which
    // they are shown.
    ASSERT_EQ(options.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto* text = options[i]->findChild<MathTeXLabel*>();
        if (text->_source == QStringLiteral("5")) player->_on_quiz_option(i);
    }
    EXPECT_EQ(xp() - before, 20);
    // The card's summary follows on its own line after the XP note.
    EXPECT_EQ(player->quiz_feedback()->_source, TeXEngine::to_math_source(QStringLiteral("✅ إجابة صحيحة! +20 XP\nفيثاغورس")));
    for (QAbstractButton* b : options) EXPECT_FALSE(b->isEnabled());
}

TEST_F(ClassicPlayerTest, QuizAnswersAreJudgedTintedAndRewardedOnce) {
    ExplainerPlayer* player = embed(QStringLiteral("identity"));  // its bank holds no card for a coming-soon year's keywords
    ASSERT_NE(player, nullptr);
    // Points at a folder that does not exist, which leaves no bank cards and makes the quiz fall
    // back to the built-in one.
    Paths::set_packaged_override(QDir::tempPath() + QStringLiteral("/no-such-packaged"));
    const json built_in = ExplainerPlayer::TOPIC_QUIZ_FALLBACK()["identity"][0];
    const qint64 start = xp();
    // The quiz is opened twice on the same player and the same card. The second round behaves
    // alike, but the total stays at 20 and the note drops the XP.
    for (int visit = 0; visit < 2; ++visit) {
        player->_on_quiz_pressed();
        ASSERT_NE(player->quiz_layer(), nullptr);
        EXPECT_EQ(player->quiz_layer()->number(), ExplainerPlayer::QUIZ_LAYER);
        const QList<QAbstractButton*> options = player->quiz_options();
        ASSERT_EQ(options.size(), 4);
        // The loop leaves right at the one correct option and wrong at the last of the others. If
        // no text matched, right would stay −1 and the assertion below would stop the test before
        // it is used as an index.
        int right = -1, wrong = -1;
        for (int i = 0; i < 4; ++i) {
            const QString text = options[i]->findChild<MathTeXLabel*>()->_source;
            if (text == TeXEngine::to_math_source(QStringLiteral("x² + 6x + 9"))) right = i;
            else wrong = i;
        }
        ASSERT_GE(right, 0);
        player->_on_quiz_option(wrong);
        // A wrong answer disables its own button and nothing else, so the learner can try again,
        // with the hint shown below the verdict.
        EXPECT_FALSE(options[wrong]->isEnabled());
        EXPECT_TRUE(options[right]->isEnabled());
        EXPECT_EQ(player->quiz_feedback()->_source,
                  TeXEngine::to_math_source(QStringLiteral("❌ ليست الإجابة — جرّب مجدداً.\nتلميح: ") +
                                            QString::fromStdString(built_in.value("hint", ""))));
        player->_on_quiz_option(wrong);  // disabled: ignored
        player->_on_quiz_option(7);      // out of range: ignored
        player->_on_quiz_option(right);
        const QString summary = QString::fromStdString(built_in.value("flashcard_summary", ""));
        EXPECT_EQ(player->quiz_feedback()->_source,
                  TeXEngine::to_math_source(visit == 0 ? QStringLiteral("✅ إجابة صحيحة! +20 XP\n") + summary
                                                       : QStringLiteral("✅ إجابة صحيحة!\n") + summary));
        EXPECT_EQ(xp() - start, 20);
        button(player->quiz_layer(), QStringLiteral("QuizClose"))->click();
        EXPECT_EQ(player->quiz_layer(), nullptr);
    }
}

TEST_F(ClassicPlayerTest, ACardWithoutARightOptionGrantsNothing) {
    QTemporaryDir packaged;
    QDir(packaged.path()).mkpath(QStringLiteral("flashcards/ported"));
    QFile bank(packaged.filePath(QStringLiteral("flashcards/ported/4AM_M9.json")));
    ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
    // Three kinds of option that do not count as right: no is_correct at all, one that is text
    // rather than a boolean, and an entry that is not an object. The hint is a single blank.
    bank.write(R"([{"question":"فيثاغورس؟","options":[{"text":"1"},{"text":"2","is_correct":"yes"},7],"hint":" "}])");
    bank.close();
    Paths::set_packaged_override(packaged.path());
    ExplainerPlayer* player = embed(QStringLiteral("pythagore"));
    const qint64 before = xp();
    player->_on_quiz_pressed();
    const QList<QAbstractButton*> options = player->quiz_options();
    // The malformed entry still gets a button, so the indexes match the card's list.
    ASSERT_EQ(options.size(), 3);
    for (int i = 0; i < 3; ++i) player->_on_quiz_option(i);
    for (QAbstractButton* b : options) EXPECT_FALSE(b->isEnabled());
    // No hint line is added, as the blank hint counts as none.
    EXPECT_EQ(player->quiz_feedback()->_source, TeXEngine::to_math_source(QStringLiteral("❌ ليست الإجابة — جرّب مجدداً.")));
    EXPECT_EQ(xp(), before);
}

TEST_F(ClassicPlayerTest, TheAutomaticQuizOpensOncePerTopicAndVisitAndWatchingSavesOnce) {
    ExplainerPlayer* player = open(QStringLiteral("stats"));
    ASSERT_NE(player, nullptr);
    // Passing 0.95 marks the topic and saves, once, well within the second between periodic saves.
    player->_seek(0.94);
    player->_on_play();
    // Removed right after play begins, so the file read below was written on the way to 0.95. Each
    // step moves 0.05 / 12 ≈ 0.0042, so that takes three steps.
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    while (player->position() < 0.95) FrameClock::instance().step(0.05);
    EXPECT_EQ(player->watched().value(QStringLiteral("stats")).toBool(), true);
    EXPECT_TRUE(json::parse(file_bytes().toStdString())["watched"].value("stats", false));
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    // Two more steps bring the play to about a quarter of a second. A file appearing now would
    // mean that the topic is marked and saved again on later frames.
    FrameClock::instance().step(0.05);
    FrameClock::instance().step(0.05);
    EXPECT_LT(player->position(), 1.0);
    EXPECT_FALSE(QFile::exists(data_path(ExplainerPlayer::SAVE_PATH)));
    play_to_end(player, 0.05);
    ASSERT_NE(player->quiz_layer(), nullptr);
    player->_close_quiz();
    // The second time to the end: no quiz by itself.
    player->_restart_internal();
    play_to_end(player, 0.05);
    EXPECT_EQ(player->quiz_layer(), nullptr);
    // Watching a topic a second time keeps its one entry.
    EXPECT_EQ(player->watched().size(), 1);
    // The button opens one any time, over the last one.
    player->_on_quiz_pressed();
    QPointer<Layer> first = player->quiz_layer();
    player->_on_quiz_pressed();
    // The replaced layer is gone after one frame, which the QPointer shows. The new one has to be
    // a different object, as it is still there.
    frames(1);
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(player->quiz_layer(), nullptr);
    EXPECT_EQ(player->quiz_options().size(), 4);
}

TEST_F(ClassicPlayerTest, AfterTheYearChangesNothingMovesOrActs) {
    ExplainerPlayer* player = embed(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    // Lets play advance a little first, so that the held position is not simply the start.
    frames(5);
    ASSERT_GT(player->position(), 0.0);
    const double held = player->position();
    // The player was embedded under 1AM. Changing the year while it is open turns it inert.
    profile()->set_identity(QStringLiteral("Amel"), QStringLiteral("2AM"), QString());
    frames(30);
    EXPECT_DOUBLE_EQ(player->position(), held);
    player->_on_step();
    player->_on_speed();
    player->_on_quiz_pressed();
    player->play_button()->click();
    EXPECT_DOUBLE_EQ(player->position(), held);
    EXPECT_EQ(player->speed_idx(), 0);
    EXPECT_EQ(player->quiz_layer(), nullptr);
    // The playing flag keeps its value: the player is frozen as it was, not paused, and the click
    // on the play button did not toggle it.
    EXPECT_TRUE(player->playing());
}

// --- the layout --------------------------------------------------------------------------------

TEST_F(ClassicPlayerTest, TheLayoutTurnsWithTheWindowAndReadsRightToLeft) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    frames(2);
    EXPECT_TRUE(player->content_vertical());
    for (const char* name : {"ExplainerPlay", "ExplainerRestart", "ExplainerStep", "ExplainerSpeed", "ExplainerReplayStage",
                             "ExplainerQuiz", "ExplainerAutoplay", "ExplainerFullscreenButton", "ExplainerShare"})
        EXPECT_NE(button(player, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(button(player, QStringLiteral("ExplainerStep"))->toolTip(), QStringLiteral("الانتقال إلى مرحلة الشرح التالية (يوقف التشغيل)"));
    // The back button stands at the right, the play button first on the right of its row.
    QWidget* back = button(player, QStringLiteral("ExplainerBack"));
    // The position is mapped into the player's coordinates because the button sits in a nested
    // row. Its left edge must be past the middle.
    EXPECT_GT(back->mapTo(player, QPoint()).x(), player->width() / 2);
    // Two phones upright, one turned on its side and a tablet. The column layout is expected
    // exactly when the window is taller than wide.
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(915, 412), QSize(1080, 2400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        stage->resize(size);
        frames(3);
        EXPECT_EQ(player->content_vertical(), size.height() > size.width());
        EXPECT_GE(player->canvas()->height(), 250);
        // The three checks return lists of faults. Joining them and comparing with an empty list
        // makes a failure print the offending widgets.
        EXPECT_EQ(LayoutCheck::reading_faults(player) + LayoutCheck::overlaps(player) + LayoutCheck::cut_off(player), QStringList());
    }
    // The checkpoint and the quiz over it.
    stage->resize(412, 915);
    player->_seek(0.35);
    player->_on_play();
    frames(10);
    ASSERT_NE(player->checkpoint_layer(), nullptr);
    EXPECT_EQ(LayoutCheck::reading_faults(player->checkpoint_layer()) + LayoutCheck::cut_off(player->checkpoint_layer()), QStringList());
    // Opened while the checkpoint is still up, so the quiz must lay out correctly with another
    // layer beneath it.
    player->_on_quiz_pressed();
    frames(2);
    EXPECT_EQ(LayoutCheck::reading_faults(player->quiz_layer()) + LayoutCheck::cut_off(player->quiz_layer()), QStringList());
}

// The drawn topics' snapshot views: the drawing at its closing formula beside its last caption.
TEST_F(ClassicPlayerTest, DrawnTopicsReadOnAPhoneAndATablet) {
    // At 0.88 the integral shows its exact result, and exp_log has shown its closing text since
    // 0.9, so both frames hold a full drawing with its formula.
    for (const auto& [topic, t] : {std::pair{QStringLiteral("integral"), 0.88}, {QStringLiteral("exp_log"), 1.0}}) {
        ExplainerPlayer* player = open(topic);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(ExplainerPlayer::ExplainerCanvas::draws(topic));
        // A seek leaves the player paused, so the frames run after each resize do not move t, and
        // the exact comparison below holds for both sizes.
        player->_seek(t);
        for (const QSize size : {QSize(412, 915), QSize(1080, 2400)}) {
            SCOPED_TRACE(testing::Message() << topic.toStdString() << " " << size.width());
            stage->resize(size);
            frames(3);
            EXPECT_EQ(player->canvas()->t, t);
            EXPECT_EQ(caption_source(player), TeXEngine::to_math_source(ExplainerPlayer::_mathify(ExplainerPlayer::captions_of(topic).last())));
            EXPECT_EQ(LayoutCheck::reading_faults(player) + LayoutCheck::overlaps(player) + LayoutCheck::cut_off(player), QStringList());
        }
    }
}

}  // namespace

#include "classic_player_test.moc"
