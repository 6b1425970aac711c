/*
 * Plays two-player quiz matches on decks made up by the tests and compares what the labels show
 * with the state the duel holds. A test sets the deck first, then opens the duel, starts a match
 * and moves it on by answers, button presses or passing seconds; the players take turns, and a
 * match has 14 questions. Some tests reuse one duel object by going back to its start view between
 * matches. Online play needs no server here: the tests fill _online and feed the opponent's rows
 * to _on_duel_state themselves.
 */
#include "DuelFixture.h"
#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "engine/Services.h"
#include "shell/BackButtonManager.h"
#include "support/TestScreens.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/SpacedRepetition.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using nlohmann::json;

namespace {

// Ids run from prefix0 up, and the module also names the topic: cards_of("M1", 3, "a") gives a0,
// a1 and a2 in "موضوع M1". Prefixes have to differ between modules, or ids would collide.
json cards_of(const std::string& module, int n, const std::string& prefix) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(DuelFixture::card(prefix + std::to_string(i), module, "موضوع " + module));
    return list;
}

std::vector<std::string> ids(const std::vector<json>& cards) {
    std::vector<std::string> out;
    for (const json& c : cards) out.push_back(c.value("id", ""));
    return out;
}

class DuelGameTest : public DuelFixture {
protected:
    // Twenty cards are more than the 14 questions of a match, so a match can do without repeats.
    // The deck is set before the duel opens.
    DuelGame* ready(int cards = 20) {
        deck(cards_of("M1", cards, "c"));
        return open();
    }
    // An option that hasn't been marked has no Verdict label and gives an empty list, which equals
    // neither ✔ nor ✖.
    static QStringList verdicts(QAbstractButton* b) {
        QStringList out;
        for (QLabel* l : b->findChildren<QLabel*>(QStringLiteral("Verdict"))) out << l->text();
        return out;
    }
};

TEST_F(DuelGameTest, TheStartViewOffersTopicsModesAndTheOfflineNote) {
    json cards = cards_of("M2", 2, "b");
    for (const json& c : cards_of("M1", 3, "a")) cards.push_back(c);
    cards.push_back(card("lone", "M3", "وحيد"));                   // a topic of one card is not offered
    cards.push_back(card("two", "M4", "", 1));                      // one option: not a duel card
    deck(cards);
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    // 2 + 3 + 1: the lone card of M3 still counts in the pool though its topic isn't offered,
    // while the one-option card is left out of both.
    EXPECT_EQ(duel->_pool.size(), 6u);
    auto* topics = duel->findChild<QComboBox*>(QStringLiteral("TopicList"));
    ASSERT_NE(topics, nullptr);
    QStringList entries;
    for (int i = 0; i < topics->count(); ++i) entries << topics->itemText(i);
    EXPECT_EQ(entries, (QStringList{"🎲 كل المواضيع", "موضوع M1 (3)", "موضوع M2 (2)"}));
    EXPECT_EQ(label(duel, "StatusLine"), "🌐 وضع الأونلاين يتطلب تفعيل المزامنة السحابية من صفحة المزامنة.");
    EXPECT_EQ(duel->findChild<QWidget*>("CreateDuelButton"), nullptr);  // the app's backend has no configuration here
    const QStringList faults = LayoutCheck::overlaps(duel) + LayoutCheck::cut_off(duel) + LayoutCheck::reading_faults(duel);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(DuelGameTest, TooFewCardsShowTheWarningAlone) {
    deck(json::array({card("a", "M1")}));
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(label(duel, "NoCardsWarning"), "⚠\uFE0F لا توجد أسئلة كافية لهذه السنة/الشعبة.");
    for (const char* absent : {"TopicList", "ModeList", "StartButton", "StatusLine"})
        EXPECT_EQ(duel->findChild<QWidget*>(absent), nullptr) << absent;
}

TEST_F(DuelGameTest, TopicsFollowTheKeyAndTitleRulesSortedByCodePoint) {
    // Removing the module and leaving it empty are two cases: without the field the title becomes
    // the topic's key, while an empty module stays an empty key.
    json no_module = card("n1", "x", "بلا وحدة");
    no_module.erase("module");
    json no_module2 = no_module;
    no_module2["id"] = "n2";
    json empty_module = card("e1", "", "وحدة فارغة");
    json empty_module2 = empty_module;
    empty_module2["id"] = "e2";
    json blank = card("b1", "Z", "  ");  // blank title: skipped
    json blank2 = blank;
    blank2["id"] = "b2";
    // "\U0001D400" sorts after "\uFB50" by code point, before it by UTF-16 unit.
    const std::vector<json> pool = {card("p1", "P", "\U0001D400"), card("q1", "Q", "\uFB50"), no_module, empty_module,
                                    card("p2", "P", "other"), card("q2", "Q"), no_module2, empty_module2, blank, blank2};
    // The title comes from the topic's first card: p1 names topic P, and the text "other" of p2 is
    // ignored. In UTF-16, U+1D400 starts with the unit D835, below FB50, so comparing QStrings
    // directly would put P before Q.
    const std::vector<DuelGame::Topic> topics = DuelGame::build_topics(pool);
    QStringList seen;
    for (const auto& t : topics) seen << t.key + "|" + t.title + "|" + QString::number(t.cards.size());
    EXPECT_EQ(seen, (QStringList{"بلا وحدة|بلا وحدة|2", "|وحدة فارغة|2", "Q|\uFB50|2", "P|\U0001D400|2"}));
}

TEST_F(DuelGameTest, ScoringByModeAsATable) {
    // Safe gives 1 for a right answer; challenge gives 2 and takes 1 for a wrong one, never going
    // below 0. In RRWW each player has one of each: 2 - 1 = 1. In RWTR player 1 keeps 2 through
    // the time-out, and player 2 goes from 0 to 2.
    struct Case {
        const char* mode;
        const char* pattern;  // alternating players: R right, W wrong, T time-out
        int p1, p2;
    } cases[] = {
        {"safe", "RRWWRT", 2, 1},
        {"challenge", "RWTR", 2, 2},    // a time-out keeps the points
        {"challenge", "WW", 0, 0},      // a wrong answer at 0 stays 0
        {"challenge", "RRWW", 1, 1},
        {"cooperative", "RRRW", 2, 1},
    };
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.pattern);
        duel->_show_start();
        start_match(duel, QString::fromLatin1(c.mode));
        for (const char* s = c.pattern; *s; ++s) {
            // A time-out moves on by itself, while an answer waits for the next button; pressing
            // it after a time-out would be a step too many.
            if (*s == 'T') time_out(duel);
            else {
                answer(duel, *s == 'R');
                press(duel, "NextButton");
            }
        }
        EXPECT_EQ(duel->_scores[0], c.p1);
        EXPECT_EQ(duel->_scores[1], c.p2);
        EXPECT_EQ(duel->_idx, int(strlen(c.pattern)));
    }
}

TEST_F(DuelGameTest, CooperativeTargetIsSevenTenthsOfTheQuestions) {
    // Seven tenths of 14 is 9.8, so 10 right answers pass and 9 don't. The answers of both players
    // add up, and it doesn't matter who gave them or in which order.
    struct Case {
        const char* pattern;
        const char* headline;
    } cases[] = {
        {"RRRRRRRRRRWWWW", "🤝 نجاح جماعي!"},
        {"RRRRRRRRRWWWWW", "🤝 تدربا أكثر معًا"},
        {"RWRWRWRWRWRWRWRR", "🤝 تدربا أكثر معًا"},
        {"WRRRRRRRRRRWWT", "🤝 نجاح جماعي!"},
    };
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        duel->_show_start();
        start_match(duel, "cooperative");
        play(duel, QString::fromLatin1(c.pattern).left(14));
        EXPECT_EQ(label(duel, "Headline"), QString::fromUtf8(c.headline));
        EXPECT_EQ(label(duel, "ModeLine"), "النمط: تعاون");
    }
}

TEST_F(DuelGameTest, AMatchAwardsTwentyXpOnceAndNamesTheWinner) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    const qint64 before = profile()->student_xp();
    start_match(duel, "safe", "ليلى", "  ");
    // play answers the questions after the pattern correctly: 14 questions give 7 each, and the
    // one wrong answer leaves 7 to 6. The blank second name becomes the default one.
    play(duel, "RW");  // player 1 right each time, player 2 wrong once
    EXPECT_EQ(label(duel, "Headline"), "★ الفائز: ليلى");
    EXPECT_EQ(label(duel, "ResultScore"), "ليلى 7  —  6 اللاعب 2");
    EXPECT_EQ(label(duel, "XpLine"), "\u2066+20 XP\u2069 للتدرّب ★");
    EXPECT_EQ(profile()->student_xp(), before + 20);
    auto* share = duel->findChild<QAbstractButton*>("ShareButton");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->property("share_sentence").toString(), "⚔\uFE0F ليلى فاز 7–6 في مبارزة 1×1 على QalaMiro! جرّب تتحدّى أصدقاءك.");
}

TEST_F(DuelGameTest, NamesAndModeSurviveANewMatch) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    start_match(duel, "challenge", "أمين", "ريم");
    play(duel, "");
    EXPECT_EQ(label(duel, "Headline"), "تعادل!");
    press(duel, "NewMatchButton");
    auto* modes = duel->findChild<QComboBox*>("ModeList");
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->currentData().toString(), "challenge");
    EXPECT_EQ(duel->findChild<QLineEdit*>("NameField1")->text(), "أمين");
    // Blank fields keep the names of the previous match.
    duel->findChild<QLineEdit*>("NameField1")->setText(" ");
    duel->findChild<QLineEdit*>("NameField2")->clear();
    press(duel, "StartButton");
    EXPECT_EQ(label(duel, "TurnLine"), "دور: أمين");
    answer(duel, true);
    EXPECT_EQ(duel->_scores[0], 2);  // still scored as challenge
    EXPECT_EQ(label(duel, "ScoreLine"), "أمين 2  —  0 ريم");
}

TEST_F(DuelGameTest, AShortTopicRepeatsInItsShuffledOrder) {
    json cards = cards_of("M1", 3, "t");
    for (const json& c : cards_of("M2", 5, "o")) cards.push_back(c);
    deck(cards);
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    auto* topics = duel->findChild<QComboBox*>("TopicList");
    topics->setCurrentIndex(topics->findData("M1"));
    start_match(duel);
    // Three cards fill 14 places by going round the same shuffled order, so place i holds card i %
    // 3; a new shuffle each round would break this.
    const std::vector<std::string> order = ids(duel->_qs);
    ASSERT_EQ(order.size(), 14u);
    const std::string a = order[0], b = order[1], c = order[2];
    EXPECT_TRUE(a != b && b != c && a != c && a[0] == 't' && b[0] == 't' && c[0] == 't');
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], order[i % 3]) << i;
    std::vector<std::string> first_player;
    // Player 1 gets the even places 0, 2, 4, 6 and so on, which hold cards 0, 2, 1, 0 of the
    // three. So one player still meets the whole topic, though the turns alternate.
    for (std::size_t i = 0; i < order.size(); i += 2) first_player.push_back(order[i]);
    EXPECT_EQ(first_player, (std::vector<std::string>{a, c, b, a, c, b, a}));
}

TEST_F(DuelGameTest, LeavingOrMovingOnDuringThePauseAdvancesNothing) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    // Just past the limit: the time-out has fired, but the pause before the next question is still
    // running.
    seconds(DuelGame::ANSWER_SECONDS + 0.02);
    EXPECT_EQ(label(duel, "Feedback"), "⏰ انتهى الوقت — ينتقل الدور!");
    EXPECT_TRUE(duel->_next_btn->isHidden());
    // A new view during the pause: the late advance finds the epoch changed.
    duel->_show_start();
    seconds(DuelGame::TIMEOUT_PAUSE + 0.1);
    EXPECT_EQ(duel->_idx, 0);
    EXPECT_NE(duel->findChild<QWidget*>("StartButton"), nullptr);

    start_match(duel);
    seconds(DuelGame::ANSWER_SECONDS + 0.02);
    // Leaving may destroy the duel, so it is watched by a QPointer and _idx is read only if it is
    // still alive.
    QPointer<DuelGame> held(duel);
    press(duel, "BackButton");
    frames(60);
    EXPECT_EQ(current_path(), "test/Menu");
    seconds(DuelGame::TIMEOUT_PAUSE + 0.1);
    if (held) EXPECT_EQ(held->_idx, 0);
}

TEST_F(DuelGameTest, ATimeOutAndTheNextButtonLeaveAQuestionOnce) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    // 30 of the 40 seconds leave 10, where the timer line already has the colour WRONG.
    seconds(30);
    EXPECT_EQ(label(duel, "TimerLine"), "⏱ 10 ث");
    EXPECT_EQ(duel->_timer_lbl->palette().color(QPalette::WindowText), DuelGame::WRONG);
    seconds(10.02);
    seconds(DuelGame::TIMEOUT_PAUSE + 0.05);
    EXPECT_EQ(duel->_idx, 1);
    EXPECT_EQ(label(duel, "TurnLine"), "دور: اللاعب 2");
    // Two presses of next in one frame move one question.
    answer(duel, true);
    duel->_next_btn->click();
    duel->_next_btn->click();
    frames(1);
    EXPECT_EQ(duel->_idx, 2);
}

TEST_F(DuelGameTest, EveryCorrectOptionIsMarkedAfterAWrongAnswerOrATimeOut) {
    json c1 = card("d1", "M1"), c2 = card("d2", "M1");
    // The list holds pointers, since a loop over copies would leave c1 and c2 with a single
    // correct option.
    for (json* c : {&c1, &c2}) (*c)["options"][1]["is_correct"] = true;
    deck(json::array({c1, c2}));
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    answer(duel, false);
    int marked = 0;
    for (QAbstractButton* b : duel->findChildren<QAbstractButton*>("DuelOption")) {
        EXPECT_FALSE(b->isEnabled());
        const QStringList v = verdicts(b);
        if (b->property("is_correct").toBool()) {
            EXPECT_EQ(v, QStringList{"✔"});
            ++marked;
        } else {
            EXPECT_EQ(v, QStringList{"✖"});
        }
    }
    EXPECT_EQ(marked, 2);
    press(duel, "NextButton");
    seconds(DuelGame::ANSWER_SECONDS + 0.02);
    marked = 0;
    for (QAbstractButton* b : duel->findChildren<QAbstractButton*>("DuelOption"))
        if (b->isVisible() && verdicts(b) == QStringList{"✔"}) ++marked;
    EXPECT_EQ(marked, 2);
}

TEST_F(DuelGameTest, BothPlayersAnswersGoToTheDeviceLearnersRecords) {
    deck(json::array({card("r1", "M1"), card("r2", "M1")}));
    DuelGame* duel = open();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    auto* srs = Services::get<SpacedRepetitionManager>("SRS");
    ASSERT_NE(srs, nullptr);
    const std::string first = duel->_qs[0].value("id", ""), second = duel->_qs[1].value("id", "");
    answer(duel, true);  // player 1
    press(duel, "NextButton");
    answer(duel, false);  // player 2
    press(duel, "NextButton");
    // With two cards the order repeats, so the third question is the first card again. Its
    // time-out must leave seen at 1.
    seconds(DuelGame::ANSWER_SECONDS + 0.02);  // a time-out writes nothing
    EXPECT_EQ(srs->get_record(QString::fromStdString(first)).value("correct", -1), 1);
    EXPECT_EQ(srs->get_record(QString::fromStdString(first)).value("seen", -1), 2 - (first == second ? 0 : 1));
    EXPECT_EQ(srs->get_record(QString::fromStdString(second)).value("seen", -1), first == second ? 2 : 1);
}

TEST_F(DuelGameTest, ShareHandsItsLineOverAndTheTimerWaitsUnderTheShareScreen) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    play(duel, "");
    press(duel, "ShareButton");
    frames(30);
    EXPECT_EQ(share_opened, 1);
    EXPECT_EQ(shared_line, "🤝 تعادُل 7–7 في مبارزة 1×1 على QalaMiro! من يحسمها؟");
    EXPECT_EQ(shared_return, DuelGame::PATH);
    EXPECT_EQ(current_path(), DuelGame::SHARE_SCREEN);
    go_back();
    frames(30);
    EXPECT_EQ(current(), duel);
    EXPECT_EQ(label(duel, "Headline"), "تعادل!");

    // The answer timer does not count while another screen is on top.
    press(duel, "NewMatchButton");
    start_match(duel);
    seconds(5);
    EXPECT_EQ(duel->_time_left, 35);
    // The share screen is opened straight from the match, so the timer still has 35 seconds when
    // it is covered. 20 seconds there change nothing, and 2 more after the return give 33.
    duel->_share_duel(QStringLiteral("سطر"));
    frames(30);
    ASSERT_EQ(current_path(), DuelGame::SHARE_SCREEN);
    seconds(20);
    EXPECT_EQ(duel->_time_left, 35);
    go_back();
    frames(30);
    seconds(2);
    EXPECT_EQ(duel->_time_left, 33);
}

TEST_F(DuelGameTest, SeededQuestionsMatchAKeptList) {
    std::vector<json> pool;
    for (const char* id : {"k", "b", "q", "a", "z", "m", "c", "x", "d", "y", "e", "w", "f", "v", "g", "u", "h"})
        pool.push_back(card(id, "M1"));
    pool.push_back(card("s1", "M9"));
    pool.push_back(card("s2", "M9"));
    // Fixed for every build and platform: the two players must see the same questions.
    EXPECT_EQ(ids(DuelGame::seeded_questions(pool, 123456789, "")),
              (std::vector<std::string>{"h", "c", "b", "x", "f", "z", "v", "u", "q", "k", "a", "s1", "w", "d"}));
    // A seeded topic isn't filled up by repeats: M9 has two cards and gives two questions, unlike
    // a local match. The seed is the largest unsigned 32-bit value.
    EXPECT_EQ(ids(DuelGame::seeded_questions(pool, 4294967295LL, "M9")).size(), 2u);
    // A topic without cards: the whole pool, 14 of its 19 cards.
    EXPECT_EQ(ids(DuelGame::seeded_questions(pool, 5, "none")), ids(DuelGame::seeded_questions(pool, 5, "")));
    // The pool's own order plays no part.
    std::vector<json> reversed(pool.rbegin(), pool.rend());
    // Two devices may hold their cards in different orders; with one seed they must still get the
    // same questions in the same sequence.
    EXPECT_EQ(ids(DuelGame::seeded_questions(reversed, 99, "")), ids(DuelGame::seeded_questions(pool, 99, "")));
}

TEST_F(DuelGameTest, OddRowsOfTheOpenDuelAreReadSafelyAndOthersIgnored) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    // As a guest this side takes the opponent from the host_ fields of a row. The blank host name
    // falls back to the general word for an opponent.
    duel->_online = {{"code", "ABCDEF"}, {"seed", 3}, {"topic", "none"}, {"role", "guest"}, {"host_name", "  "}};
    duel->_start_online_game(QStringLiteral("  "));
    ASSERT_EQ(duel->_qs.size(), 14u);  // an unknown topic plays the whole pool
    EXPECT_EQ(label(duel, "ScoreLine"), "أنا: 0   ⚔   الخصم: 0");
    // The cases run in order on one match, so values carry over: "huge" has no name and still
    // shows the one set before it. Numbers may arrive as text, "6.7" becoming 6; -4 ends as 0, and
    // 1e300 stops at 1 << 20. Index 99 is past the 14 questions, so a tick takes the place of the
    // question number.
    struct Case {
        const char* name;
        QVariantMap row;
        int score, idx;
        const char* line;
    } cases[] = {
        {"another_duel", {{"code", "OTHER1"}, {"host_score", 5}, {"host_idx", 3}}, 0, 0, "أنا: 0   ⚔   الخصم: 0"},
        {"empty", {}, 0, 0, "أنا: 0   ⚔   الخصم: 0"},
        {"texts_and_negatives", {{"code", "abcdef"}, {"host_score", "x"}, {"host_idx", -4}, {"host_name", " "}}, 0, 0,
         "أنا: 0   ⚔   الخصم: 0"},
        {"numeric_texts", {{"code", "ABCDEF"}, {"host_score", "4"}, {"host_idx", "6.7"}, {"host_name", "بلال"}}, 4, 6,
         "أنا: 0   ⚔   بلال: 4 (س6)"},
        {"huge", {{"code", "ABCDEF"}, {"host_score", 1e300}, {"host_idx", 99}}, 1 << 20, 99, "أنا: 0   ⚔   بلال: 1048576 ✔"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        duel->_on_duel_state(true, c.row);
        EXPECT_EQ(duel->_opp_score, c.score);
        EXPECT_EQ(duel->_opp_idx, c.idx);
        EXPECT_EQ(label(duel, "ScoreLine"), QString::fromUtf8(c.line));
    }
    EXPECT_EQ(duel->_phase, "playing");  // no "done": this side has not finished
    duel->_on_duel_state(true, {{"code", "ABCDEF"}, {"status", "done"}});
    EXPECT_EQ(label(duel, "Headline"), "🏆 فزت بالمبارزة!");  // a missing score counts -1
    EXPECT_EQ(label(duel, "ResultScore"), "سارة 0  —  -1 الخصم");
}

TEST_F(DuelGameTest, AnotherLearnerFreezesTheMatch) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    start_match(duel);
    seconds(3);
    // The match belongs to the learner who started it: after the change the answer isn't taken and
    // the timer stands at 40 - 3 = 37, though 42 more seconds pass.
    profile()->set_identity(QStringLiteral("سارة"), QStringLiteral("2AS"), QStringLiteral("mathematics"));
    answer(duel, true);
    EXPECT_FALSE(duel->_answered);
    seconds(DuelGame::ANSWER_SECONDS + 2);
    EXPECT_EQ(duel->_time_left, DuelGame::ANSWER_SECONDS - 3);
    EXPECT_EQ(duel->_scores[0], 0);
    EXPECT_EQ(duel->_idx, 0);
}

TEST_F(DuelGameTest, EveryViewLaysOutWithoutOverlapsOrCuts) {
    DuelGame* duel = ready();
    ASSERT_NE(duel, nullptr);
    // Three frames let the new view settle its geometry before it is measured; the view's name
    // goes into the message, as the duel is the same object throughout.
    auto check = [&](const char* view) {
        frames(3);
        const QStringList faults = LayoutCheck::overlaps(duel) + LayoutCheck::cut_off(duel) + LayoutCheck::reading_faults(duel);
        EXPECT_TRUE(faults.isEmpty()) << view << "\n" << faults.join('\n').toStdString();
    };
    start_match(duel, "safe", QStringLiteral("اسم طويل جدا للاعب الأول في المباراة"), QStringLiteral("ريم"));
    check("match");
    answer(duel, false);
    check("answered");
    duel->_scores[0] = 9;
    duel->_show_result();
    check("result");
    // The lobby and the waiting view are shown directly, so the details that an online duel would
    // have brought are written by hand first.
    duel->_online = {{"code", "K7M2QP"}, {"seed", 1}, {"role", "host"}, {"host_name", "سارة"}};
    duel->_show_lobby();
    check("lobby");
    duel->_phase = QStringLiteral("waiting");
    duel->_show_waiting();
    check("waiting");
}

TEST_F(DuelGameTest, TheAppsTableOpensTheDuelByItsPath) {
    deck(cards_of("M1", 4, "c"));
    // Here the app's own registration supplies the duel, so a wrong path or a missing entry there
    // fails at change_scene.
    Startup::register_screens();
    register_test_screens({DuelGame::SHARE_SCREEN});
    ASSERT_EQ(Services::get<BackButtonManager>("BackButton")->change_scene(DuelGame::PATH), NavStatus::Success);
    frames(2);
    auto* duel = qobject_cast<DuelGame*>(current());
    ASSERT_NE(duel, nullptr);
    press(duel, "BackButton");
    frames(60);
    EXPECT_EQ(current_path(), "test/Menu");
}

}  // namespace
