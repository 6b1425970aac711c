// The classic player's topic browser and search, topic selection, the autoplay chain, the
// landscape full screen and the share hand-off, on the manual frame clock.
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "explainers/ExplainerCanvas.h"
#include "explainers/ExplainerPlayer.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/ScreenOrientation.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <nlohmann/json.hpp>

namespace {

using Orientation = ScreenOrientation::Request;

// Puts the classic player on a stage above a plain menu screen, drives it through its buttons or
// by calling its handlers directly, and reads back its widgets, its save file and the recorded
// orientation requests. The menu is opened first so that going back has somewhere to land. open()
// removes the profile service and names the topic before the scene changes, because the player
// takes the request as it is set up. Time moves by frames(), seconds() or a direct step of the
// clock, so countdowns and positions come out the same on each run.
class TopicBrowserTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        register_test_screens({QStringLiteral("test/Menu"), QStringLiteral("test/Share")});
        ScreenRegistry::instance().add(ExplainerPlayer::PATH, [](QWidget* parent) { return new ExplainerPlayer(parent); });
        // The requested topic, the topic list and the recorded requests are static and outlast a
        // test, so they are emptied before a player is built.
        ExplainerPlayer::requested_topic.clear();
        ExplainerPlayer::lesson_topics.clear();
        ScreenOrientation::requests().clear();
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }
    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    // Without a profile service: the classic player with every topic visible.
    ExplainerPlayer* open(const QString& topic) {
        Services::remove(QStringLiteral("Profile"));
        ExplainerPlayer::requested_topic = topic;
        nav()->change_scene(ExplainerPlayer::PATH);
        frames(3);
        // The cast gives null when another screen is current, for instance after a refused change.
        // Tests therefore check the result before they use it.
        return qobject_cast<ExplainerPlayer*>(stage->current_screen());
    }
    // The listing: chapter header texts, and each shown row's button texts.
    static QStringList headers(ExplainerPlayer* player) {
        QStringList out;
        // Chapter headers and topic rows are both buttons in the same list. A header is told apart
        // by its "chapter" property, which is an invalid variant on a button that never had it
        // set.
        for (QAbstractButton* b : player->chapter_list()->findChildren<QAbstractButton*>())
            if (b->property("chapter").isValid() && !b->isHidden()) out << b->text();
        return out;
    }
    static QStringList shown_topics(ExplainerPlayer* player) {
        QStringList out;
        // Visibility is asked relative to the list, so a row counts as shown even while the whole
        // browser is closed; a collapsed chapter between the two hides it. The result is sorted to
        // compare with lists in sorted order.
        for (auto it = player->topic_buttons().cbegin(); it != player->topic_buttons().cend(); ++it)
            if (it.value() && it.value()->isVisibleTo(player->chapter_list())) out << it.key();
        out.sort();
        return out;
    }
    static void search(ExplainerPlayer* player, const QString& text) {
        player->search_field()->setText(text);
        frames(1);
    }
    static QStringList geometry_ids() {
        QStringList ids;
        // The expected ids come from the player's own tables, so a topic added to geometry changes
        // the expectation with it.
        for (const auto& topic : ExplainerPlayer::TOPICS())
            if (ExplainerPlayer::TOPIC_CHAPTER().value(topic.id) == QLatin1String("geometry")) ids << topic.id;
        ids.sort();
        return ids;
    }
    QByteArray saved_bytes() const {
        QFile f(data_path(ExplainerPlayer::SAVE_PATH));
        // A missing file reads as empty bytes. Tests use this by deleting the file first and then
        // expecting some bytes, which proves that a save took place in between.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(ExplainerNorm, FoldsHamzasMarksAndEndings) {
    // Folding makes spellings that readers treat as equal compare equal. The alef forms become a
    // bare alef, the two word endings become plain letters, marks and stretching strokes go, Latin
    // letters are lowered and outer spaces are trimmed. A text made of marks alone folds to
    // nothing, while an emoji is kept.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"أإآٱ", "اااا"}, {"مدرسة", "مدرسه"}, {"مستوى", "مستوي"}, {"المشتقّة", "المشتقه"},
                 {"ـمُـثَلَّثٌ", "مثلث"}, {"  EXP و Ln ", "exp و ln"}, {"ًٌٍَُِّْ", ""}, {"📐 طالس", "📐 طالس"}};
    for (const auto& c : cases) EXPECT_EQ(ExplainerPlayer::_norm(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(TopicBrowserTest, TheBrowserIsHiddenAtStartWithTheCurrentChapterOpen) {
    ExplainerPlayer* player = open(QStringLiteral("thales"));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->browser()->isHidden());
    EXPECT_EQ(player->search_field()->placeholderText(), QStringLiteral("🔍 ابحث عن موضوع… (مثال: طالس)"));
    EXPECT_EQ(player->search_field()->layoutDirection(), Qt::RightToLeft);
    player->findChild<QAbstractButton*>(QStringLiteral("ExplainerChooseTopic"))->click();
    EXPECT_FALSE(player->browser()->isHidden());
    const QStringList all = headers(player);
    ASSERT_EQ(all.size(), ExplainerPlayer::CHAPTERS().size());
    // An open chapter's header starts with ▾ and a closed one's with ◂, and the number is its
    // count of topics. Closed chapters keep their header, so the list of headers is full while
    // rows show for geometry alone.
    EXPECT_TRUE(all.contains(QStringLiteral("▾ 📐 الهندسة (%1)").arg(geometry_ids().size())));
    EXPECT_TRUE(all.contains(QStringLiteral("◂ ○ حساب المثلثات (3)")));
    EXPECT_EQ(shown_topics(player), geometry_ids());
    ASSERT_TRUE(player->topic_buttons().value("thales"));
    EXPECT_EQ(player->topic_buttons().value("thales")->text(), QStringLiteral("📐 طالس"));
    player->findChild<QAbstractButton*>(QStringLiteral("ExplainerChooseTopic"))->click();
    EXPECT_TRUE(player->browser()->isHidden());
}

TEST_F(TopicBrowserTest, SearchListsTheMatchingTopicsInOpenChapters) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    // A query is compared in folded form with topic titles and chapter names. "الهندسة" names a
    // chapter and so brings in the whole of it, while "طالس" matches one title and the header
    // counts 1, not the chapter's size. Spaces and vowel marks around that same word change
    // nothing. Chapters without a match lose their header too, so a query that finds nothing
    // leaves an empty list.
    const struct {
        QString query;
        QStringList headers;
        QStringList topics;
    } cases[] = {
        {"طالس", {"▾ 📐 الهندسة (1)"}, {"thales"}},
        {"الهندسة", {QStringLiteral("▾ 📐 الهندسة (%1)").arg(geometry_ids().size())}, geometry_ids()},
        {"المشتقة", {"▾ 📈 الدوال والتحليل (1)"}, {"derivative"}},
        {"EXP", {"▾ 📈 الدوال والتحليل (1)"}, {"exp_log"}},
        {"أشعة", {"▾ 📐 الهندسة (1)"}, {"vectors"}},
        {"  طَالِسْ ", {"▾ 📐 الهندسة (1)"}, {"thales"}},
        {"لا شيء هنا", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        search(player, c.query);
        EXPECT_EQ(headers(player), c.headers);
        EXPECT_EQ(shown_topics(player), c.topics);
    }
    search(player, QStringLiteral("طالس"));
    // Folding serves the comparison only; the row still shows the title as written, emoji
    // included.
    EXPECT_EQ(player->topic_buttons().value("thales")->text(), QStringLiteral("📐 طالس"));
}

TEST_F(TopicBrowserTest, ASearchOpensEveryChapterAndClearingItRestoresTheFlags) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    player->_toggle_chapter(QStringLiteral("algebra"));  // no flag: the first toggle opens
    player->_toggle_chapter(QStringLiteral("geometry"));  // open at start: now collapsed
    EXPECT_TRUE(headers(player).first().startsWith(QStringLiteral("▾ 🧮 الجبر")));
    EXPECT_TRUE(headers(player)[3].startsWith(QStringLiteral("◂ 📐 الهندسة")));
    EXPECT_EQ(shown_topics(player).size(), 6);  // the algebra chapter alone is open
    // A search shows its chapters open whatever their flags say and must leave the flags alone.
    // Geometry was collapsed by hand above, so it opens here and is closed again once the field is
    // empty.
    search(player, QStringLiteral("ا"));  // in nearly every title
    for (const QString& h : headers(player)) EXPECT_TRUE(h.startsWith(QStringLiteral("▾ "))) << h.toStdString();
    search(player, QString());
    for (const QString& h : headers(player)) {
        const bool open = h.contains(QStringLiteral("الجبر"));
        EXPECT_EQ(h.startsWith(QStringLiteral("▾ ")), open) << h.toStdString();
    }
    // A topic change opens its chapter.
    player->_on_topic(QStringLiteral("trig_circle"));
    EXPECT_TRUE(shown_topics(player).contains(QStringLiteral("trig_circle")));
}

TEST_F(TopicBrowserTest, AWatchedMarkAppearsAtTheEndWithoutARebuild) {
    ExplainerPlayer* player = open(QStringLiteral("vectors"));
    ASSERT_NE(player, nullptr);
    // The guarded pointer turns null if its button is deleted. Finding the same button in the map
    // at the end, with new text, shows that the mark was set in place and the list was not built
    // again.
    QPointer<QAbstractButton> before = player->topic_buttons().value("vectors");
    ASSERT_TRUE(before);
    // One frame of play from here is enough to earn the mark, so the test need not run the topic
    // from its start.
    player->_seek(0.949);
    player->_on_play();
    frames(1);
    EXPECT_EQ(before->text(), QStringLiteral("✓ ") + ExplainerPlayer::title_of("vectors"));
    EXPECT_EQ(player->topic_buttons().value("vectors"), before);
}

TEST_F(TopicBrowserTest, SelectingATopicRestartsItAndSaves) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    // Three states are set up before the choice. The position must be reset by it, while autoplay
    // and the open browser must survive it.
    player->_seek(0.5);
    player->_set_autoplay(true);
    player->browser()->show();
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    player->topic_buttons().value("thales")->click();
    EXPECT_EQ(player->topic(), QStringLiteral("thales"));
    EXPECT_EQ(player->canvas()->topic, QStringLiteral("thales"));
    EXPECT_DOUBLE_EQ(player->position(), 0.0);
    EXPECT_TRUE(player->playing());
    // The stops belong to the topic, so those of pythagore have to be replaced by those of thales.
    EXPECT_EQ(player->steps(), std::vector<double>({0.4, 0.75}));
    EXPECT_TRUE(player->autoplay());
    EXPECT_FALSE(player->browser()->isHidden());
    EXPECT_EQ(nlohmann::json::parse(saved_bytes().toStdString()).value("topic", ""), "thales");
    // The current one again: back to its start.
    seconds(1.0);
    // Choosing the topic that is already current is not ignored: after a second of play it goes
    // back to 0.
    player->_on_topic(QStringLiteral("thales"));
    EXPECT_DOUBLE_EQ(player->position(), 0.0);
}

TEST_F(TopicBrowserTest, AutoplayRunsTheChainToItsLastTopicAndStops) {
    ExplainerPlayer* player = open(QStringLiteral("identity"));
    ASSERT_NE(player, nullptr);
    const QStringList order = player->_ordered_visible_ids();
    // With no profile nothing is filtered out, so the chain should be as long as the topic table.
    ASSERT_EQ(order.size(), ExplainerPlayer::TOPICS().size());
    EXPECT_EQ(order.first(), QStringLiteral("identity"));
    EXPECT_EQ(order.last(), QStringLiteral("prob_tree"));
    player->autoplay_button()->click();
    EXPECT_EQ(player->autoplay_button()->text(), ExplainerPlayer::AUTOPLAY_ON_TEXT);
    QStringList visited{player->topic()};
    // The bound allows 200000 steps of 0.1, or 20000 seconds of play. A chain that gets stuck then
    // fails the checks below instead of hanging the run.
    for (int guard = 0; guard < 200000 && player->autoplay(); ++guard) {
        // A checkpoint holds the playback until someone answers, so the loop continues it by hand.
        // The quiz is different: under autoplay it must not open at all, as it would stop the
        // chain.
        if (player->checkpoint_layer()) player->_on_checkpoint_continue();
        EXPECT_EQ(player->quiz_layer(), nullptr);
        FrameClock::instance().step(0.1);
        if (player->topic() != visited.last()) visited << player->topic();
        // The last topic still counts down, but with nothing to follow it the note has no title or
        // number to show.
        if (player->topic() == QLatin1String("prob_tree") && player->autoplay_left())
            EXPECT_EQ(player->autoplay_note()->text(), QStringLiteral("⏳ ..."));
    }
    // Equal lists mean that no topic was skipped, repeated or played out of order. Autoplay then
    // switches itself off, which is also what ends the loop.
    EXPECT_EQ(visited, order);
    EXPECT_FALSE(player->autoplay());
    EXPECT_EQ(player->autoplay_button()->text(), ExplainerPlayer::AUTOPLAY_OFF_TEXT);
    EXPECT_TRUE(player->autoplay_note()->isHidden());
    EXPECT_EQ(player->topic(), QStringLiteral("prob_tree"));
}

TEST_F(TopicBrowserTest, TheCountdownShowsTwoThenOneAndPlayCancelsIt) {
    ExplainerPlayer* player = open(QStringLiteral("pythagore"));
    ASSERT_NE(player, nullptr);
    player->_seek(1.0);
    // Turning autoplay on at the very end starts the countdown at once, as there is no playing
    // left to wait for.
    player->_set_autoplay(true);
    ASSERT_TRUE(player->autoplay_left());
    const QString next = ExplainerPlayer::title_of(player->_next_topic_id());
    EXPECT_EQ(player->autoplay_note()->text(), QStringLiteral("⏳ التالي تلقائياً: %1 (2)").arg(next));
    EXPECT_FALSE(player->autoplay_note()->isHidden());
    seconds(0.5);
    EXPECT_EQ(player->autoplay_note()->text(), QStringLiteral("⏳ التالي تلقائياً: %1 (2)").arg(next));
    // The seconds left are rounded up. After 0.5 of 2 seconds 1.5 remain and the note says 2;
    // after 1.1 seconds 0.9 remain and it says 1.
    seconds(0.6);
    EXPECT_EQ(player->autoplay_note()->text(), QStringLiteral("⏳ التالي تلقائياً: %1 (1)").arg(next));
    EXPECT_DOUBLE_EQ(player->position(), 1.0);  // the position waits
    // Play during the countdown means watching this topic again: it restarts from 0 and the
    // countdown goes, but autoplay stays on for the next ending.
    player->play_button()->click();
    EXPECT_FALSE(player->autoplay_left());
    EXPECT_TRUE(player->autoplay_note()->isHidden());
    EXPECT_TRUE(player->autoplay());
    EXPECT_EQ(player->topic(), QStringLiteral("pythagore"));
    EXPECT_DOUBLE_EQ(player->position(), 0.0);
    EXPECT_TRUE(player->playing());
    // Off during a countdown: it stops, nothing moves on.
    player->_seek(1.0);
    // Autoplay is still on from before, so it goes off and on again to start a countdown in the
    // same way as at the top of the test.
    player->_set_autoplay(false);
    player->_set_autoplay(true);
    player->autoplay_button()->click();
    // Longer than the 2 seconds of the countdown, so one that was still running would have changed
    // the topic by now.
    seconds(3.0);
    EXPECT_EQ(player->topic(), QStringLiteral("pythagore"));
    EXPECT_FALSE(player->autoplay_left());
}

TEST_F(TopicBrowserTest, FullScreenTurnsToLandscapeAndTheBackKeyLeavesIt) {
    stage->resize(915, 412);
    ExplainerPlayer* player = open(QStringLiteral("trig_circle"));
    ASSERT_NE(player, nullptr);
    Layer* layer = player->fullscreen_layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->number(), ExplainerPlayer::FULLSCREEN_LAYER);
    EXPECT_TRUE(layer->isHidden());
    player->fullscreen_button()->click();
    EXPECT_TRUE(player->fullscreen());
    EXPECT_EQ(ScreenOrientation::requests(), QList<Orientation>({Orientation::SensorLandscape}));
    // The three parts around the drawing make room for it, and the same three must come back on
    // leaving.
    for (QWidget* part : {player->head(), player->caption_panel(), player->controls()}) EXPECT_TRUE(part->isHidden());
    EXPECT_FALSE(layer->isHidden());
    EXPECT_EQ(player->fullscreen_button()->text(), ExplainerPlayer::FULLSCREEN_CLOSE_TEXT);
    frames(2);
    auto* bar = layer->findChild<QWidget*>(QStringLiteral("ExplainerFullscreenBar"));
    ASSERT_NE(bar, nullptr);
    const QRect box(bar->mapTo(player, QPoint()), bar->size());
    // QRect::bottom() is the last row inside the box, one less than top plus height, hence the 1.
    // The bar ends 12 above the lower edge and starts 76 above it, so it is 76 − 12 = 64 high.
    EXPECT_EQ(box.bottom() + 1, player->height() - 12);
    EXPECT_EQ(box.top(), player->height() - 76);  // one line at a phone's width in landscape
    EXPECT_EQ(box.width(), player->width());
    // The mirror play button follows the main one.
    player->mirror_play_button()->click();
    // The player was running, so one click on the mirror button pauses it, and both buttons must
    // then offer play.
    EXPECT_EQ(player->mirror_play_button()->text(), player->play_button()->text());
    EXPECT_EQ(player->play_button()->text(), ExplainerPlayer::PLAY_TEXT);

    nav()->go_back();
    frames(2);
    // The back key is used up by full screen. The player stays current, and a second press would
    // be needed to leave it.
    EXPECT_EQ(stage->current_screen(), player);
    EXPECT_FALSE(player->fullscreen());
    EXPECT_EQ(ScreenOrientation::requests().last(), Orientation::Portrait);
    for (QWidget* part : {player->head(), player->caption_panel(), player->controls()}) EXPECT_FALSE(part->isHidden());
    EXPECT_TRUE(layer->isHidden());
    EXPECT_EQ(player->fullscreen_button()->text(), ExplainerPlayer::FULLSCREEN_TEXT);
}

TEST_F(TopicBrowserTest, TheBackButtonLeavesFullScreenSavesAndGoesBack) {
    ExplainerPlayer* player = open(QStringLiteral("space_geo"));
    ASSERT_NE(player, nullptr);
    player->_on_fullscreen();
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    // Emptied after entering full screen, so the list checked below holds only what the back
    // button asked for: a single turn to portrait. Unlike the back key, this button leaves full
    // screen and the player in one press.
    ScreenOrientation::requests().clear();
    player->findChild<QAbstractButton*>(QStringLiteral("ExplainerBack"))->click();
    EXPECT_FALSE(player->fullscreen());
    EXPECT_EQ(ScreenOrientation::requests(), QList<Orientation>({Orientation::Portrait}));
    EXPECT_FALSE(saved_bytes().isEmpty());
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), QStringLiteral("test/Menu"));
}

TEST_F(TopicBrowserTest, ALostLayerLeavesFullScreenAndComesBackOnTheNextOpening) {
    ExplainerPlayer* player = open(QStringLiteral("thales"));
    ASSERT_NE(player, nullptr);
    player->_on_fullscreen();
    // The layer is destroyed from outside while in use. The player has to notice at once, with no
    // frame in between, or the phone would stay in landscape with its controls hidden.
    delete player->fullscreen_layer();
    EXPECT_FALSE(player->fullscreen());
    EXPECT_EQ(ScreenOrientation::requests().last(), Orientation::Portrait);
    EXPECT_FALSE(player->head()->isHidden());
    player->_on_fullscreen();
    // The next opening builds a new layer, and the mirror play button with it, since the old one
    // went with the old layer.
    ASSERT_NE(player->fullscreen_layer(), nullptr);
    EXPECT_FALSE(player->fullscreen_layer()->isHidden());
    EXPECT_NE(player->mirror_play_button(), nullptr);
}

TEST_F(TopicBrowserTest, ShareHandsTheSentenceAndTheWayBack) {
    QString line = QStringLiteral("before"), scene = QStringLiteral("ui/Before");
    const auto saved = ExplainerPlayer::swap_share_fields;
    ExplainerPlayer::swap_share_fields = [&](const QString& l, const QString& s) {
        std::pair<QString, QString> old{line, scene};
        line = l;
        scene = s;
        return old;
    };
    ExplainerPlayer* player = open(QStringLiteral("thales"));
    ASSERT_NE(player, nullptr);
    // No share screen registered: the change is refused and both fields are as they were.
    QFile::remove(data_path(ExplainerPlayer::SAVE_PATH));
    player->share_button()->click();
    // The save comes before the change is tried, so it is on disk even though the player never
    // left.
    EXPECT_FALSE(saved_bytes().isEmpty());
    EXPECT_EQ(line, QStringLiteral("before"));
    EXPECT_EQ(scene, QStringLiteral("ui/Before"));
    EXPECT_EQ(stage->current_screen(), player);

    // With the screen registered the same press goes through, and this time the new values stay in
    // both fields.
    register_test_screens({ExplainerPlayer::SHARE_SCREEN});
    player->_seek(0.6);
    player->share_button()->click();
    EXPECT_EQ(line, QStringLiteral("📺 شاهدتُ شرح «📐 طالس» المتحرّك على QalaMiro وفهمته! جرّبه أنت أيضاً."));
    EXPECT_EQ(scene, QStringLiteral("games/explainers/ExplainerPlayer"));
    seconds(1.0);
    EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), ExplainerPlayer::SHARE_SCREEN);
    nav()->go_back();
    seconds(1.0);
    // Coming back finds the very same player object, not a new one, and its position is still the
    // 0.6 it was left at.
    EXPECT_EQ(stage->current_screen(), player);
    EXPECT_DOUBLE_EQ(player->position(), 0.6);
    ExplainerPlayer::swap_share_fields = saved;
}

TEST_F(TopicBrowserTest, TheOpenBrowserAndFullScreenPassTheLayoutCheck) {
    for (const QSize size : {QSize(412, 915), QSize(915, 412), QSize(1080, 2400), QSize(360, 800)}) {
        stage->resize(size);
        ExplainerPlayer* player = open(QStringLiteral("trig_circle"));
        ASSERT_NE(player, nullptr);
        player->browser()->show();
        search(player, QStringLiteral("طالس"));
        frames(2);
        // The three lists are joined, so one comparison with an empty list covers them and prints
        // whatever was found.
        EXPECT_EQ(LayoutCheck::reading_faults(player) + LayoutCheck::overlaps(player) + LayoutCheck::cut_off(player), QStringList());
        player->_on_fullscreen();
        frames(2);
        // The bar floats over the drawing; its own buttons stand apart and whole.
        EXPECT_EQ(LayoutCheck::reading_faults(player) + LayoutCheck::cut_off(player), QStringList());
        EXPECT_EQ(LayoutCheck::overlaps(player->fullscreen_layer()), QStringList());
        // Full screen has to give the drawing nearly the whole height: at 412 it must be more than
        // 312 high.
        EXPECT_GT(player->canvas()->height(), size.height() - 100);
        // The same handler enters and leaves full screen. Leaving it here lets the one back press
        // below reach the menu, from which the next size opens a new player.
        player->_on_fullscreen();
        nav()->go_back();
        seconds(1.0);
    }
}

}  // namespace
