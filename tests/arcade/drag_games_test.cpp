/*
 * Plays three drag games, the bridge, the equation balance and the set sorter, and checks their
 * rules from the random draw to the reported record. Plain tests run the static generators over
 * hundreds of seeds and need no screen. The fixture tests open a game, drag chips onto zones, or
 * call drop_on() to skip the pointer, and let the game's pauses run out with seconds() before they
 * read the end and the record. The last tests reach the games through the catalog and the hub and
 * check their layout at two phone sizes.
 */
#include "DragFixture.h"

#include "support/LayoutCheck.h"

#include "arcade/LinearEquation.h"
#include "arcade/bridge_builder/BridgeBuilderGame.h"
#include "arcade/equation_balance/EquationBalanceGame.h"
#include "arcade/set_sorter/SetSorterGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Stage.h"
#include "shell/BackButtonManager.h"
#include "quiz/MathGameCatalog.h"

#include <QAbstractButton>
#include <QLabel>
#include <set>

namespace {

class DragGamesTest : public DragFixture {
protected:
    static QString status(QWidget* game) { return bare(game, "StatusLabel"); }
    static QString progress(QWidget* game) { return text(game, "ProgressLabel"); }
    static QString score(QWidget* game) { return text(game, "ScoreLabel"); }
    // Entries are joined with a semicolon, so a second report would show up in the comparison. The
    // result is empty both when nothing was reported and when there is no learner.
    QString record() const { return learner ? learner->log.filter("record|").join(';') : QString(); }
};

// A long minus stands between terms and before a bare x, while a negative number keeps the plain
// hyphen. A coefficient of 1 and a constant of 0 are not written. The right side is worked out
// from the row: 3, -2, -4 gives 3 · (-2) − 4 = -10.
TEST(LinearEquationText, MinusSignsBetweenTermsHyphensInNumbers) {
    struct Case {
        int a, x, b;
        const char* text;
    } cases[] = {
        {3, -2, -4, "3x − 4 = -10"}, {1, -5, 0, "x = -5"},     {-1, 2, 4, "−x + 4 = 2"},
        {-3, 1, -8, "-3x − 8 = -11"}, {2, 0, 3, "2x + 3 = 3"}, {1, 9, -4, "x − 4 = 5"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinearEquation::of(c.a, c.x, c.b).text(), QString::fromUtf8(c.text)) << c.text;
}

// The solutions must differ from each other, or one plank would fit two gaps and the tray could
// not hold a distinct plank for each.
TEST(BridgeBuilderDraws, FourDistinctSolutionsAndSixDistinctPlanks) {
    for (quint32 seed = 0; seed < 400; ++seed) {
        std::mt19937 random(seed);
        const std::vector<LinearEquation> gaps = BridgeBuilderGame::gaps(random);
        ASSERT_EQ(gaps.size(), size_t(BridgeBuilderGame::GAPS));
        std::set<int> xs;
        // b is never 0, so each equation keeps a constant term, and c must follow from a, x and b.
        for (const LinearEquation& e : gaps) {
            EXPECT_TRUE(e.a >= 1 && e.a <= 5) << seed;
            EXPECT_TRUE(e.b != 0 && e.b >= -8 && e.b <= 8) << seed;
            EXPECT_EQ(e.c, e.a * e.x + e.b);
            xs.insert(e.x);
        }
        EXPECT_EQ(xs.size(), gaps.size()) << seed;
        // Four solutions and two distractors, none of them equal, so that a distractor is never a
        // hidden right answer.
        const std::vector<int> planks = BridgeBuilderGame::plank_values(gaps);
        ASSERT_EQ(planks.size(), size_t(BridgeBuilderGame::PLANKS));
        EXPECT_EQ(std::set<int>(planks.begin(), planks.end()).size(), planks.size()) << seed;
    }
    // Distractors step past the solutions: x + 1 of the first gap upwards, x − 2 of the second downwards.
    const std::vector<LinearEquation> crowded = {LinearEquation::of(1, 1, 3), LinearEquation::of(1, 4, 3),
                                                 LinearEquation::of(1, 2, 3), LinearEquation::of(1, 3, 3)};
    // The solutions come first, in the order of the gaps. The first distractor starts at 1 + 1 = 2
    // and climbs past 2, 3 and 4 to 5; the second starts at 4 − 2 = 2 and goes down past 2 and 1
    // to 0.
    EXPECT_EQ(BridgeBuilderGame::plank_values(crowded), (std::vector<int>{1, 4, 2, 3, 5, 0}));
}

TEST_F(DragGamesTest, BridgeAWrongPlankSpoilsOnlyItsGapAndTheCarCrosses) {
    auto* game = open_game<BridgeBuilderGame>(BridgeBuilderGame::PATH);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(progress(game), "0 / 4");
    EXPECT_EQ(game->tray_chips().size(), size_t(BridgeBuilderGame::PLANKS));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bare(game, QStringLiteral("Equation_%1").arg(i).toLatin1()), game->equations()[size_t(i)].text());
    const std::vector<LinearEquation>& gaps = game->equations();
    // The solutions are distinct, so the plank of gap 1 is sure to be wrong on gap 0.
    const int wrong = gaps[1].x;
    drag(game->tray_chip(QString::number(wrong)), game->zone("0"));
    EXPECT_EQ(status(game), QStringLiteral("✖ اللوح %1 لا يحلّ هذه المعادلة").arg(wrong));
    EXPECT_EQ(sounds(), (QStringList{"sfx:click", "sfx:wrong"}));
    EXPECT_EQ(game->tray_chips().size(), size_t(6)) << "the plank came back";
    for (int i = 0; i < 4; ++i) {
        DragChip* plank = game->tray_chip(QString::number(gaps[size_t(i)].x));
        ASSERT_NE(plank, nullptr);
        drag(plank, game->zone(QString::number(i)));
        // A right plank leaves the tray for the box of its gap, where it is 44 px high.
        EXPECT_EQ(plank->parentWidget(), game->zone_chips_box(game->zone(QString::number(i))));
        EXPECT_EQ(plank->height(), 44);
        // Read for the first gap only; the last plank replaces this message with the one for the
        // finished bridge.
        if (i == 0) EXPECT_EQ(status(game), QStringLiteral("✔ لوح صحيح! x = %1").arg(gaps[0].x));
    }
    EXPECT_EQ(progress(game), "4 / 4");
    EXPECT_EQ(game->filled(), 4);
    // All four gaps are filled, but gap 0 took a wrong plank first and no longer counts as clean.
    EXPECT_EQ(game->clean(), 3);
    // The run: 1, 2, 3, 4 after the wrong plank: 18 + 21 + 24 + 27.
    EXPECT_EQ(score(game), "⭐ 90");
    EXPECT_EQ(status(game), "🌉 اكتمل الجسر — تعبره السيارة!");
    ASSERT_TRUE(game->car()->isVisible());
    // A distractor on a filled gap is wrong and the clean count stays.
    game->drop_on(game->tray_chips().front(), QStringLiteral("2"));
    // The four solutions have left the tray, so its front chip is a distractor. Gap 2 was already
    // filled cleanly and keeps its credit, while the run still falls to 0.
    EXPECT_EQ(game->clean(), 3);
    EXPECT_EQ(game->combo(), 0);
    // The car is past the right edge of the area before the game ends; the end must come within
    // the next 0.3 s, not earlier.
    seconds(1.3);
    EXPECT_FALSE(game->ended());
    EXPECT_GT(game->car()->x(), game->findChild<QWidget*>("BridgeArea")->width());
    seconds(0.3);
    ASSERT_TRUE(game->ended());
    // 0.75 is the share of clean gaps, 3 of 4. 150 * 0.75 is 112.5, which qRound takes up to 113,
    // so the last field is 117.
    EXPECT_EQ(record(), "record|bridge_builder|3|4|" + QString::number(qRound(150 * 0.75) + 4));
    EXPECT_TRUE(gamification.awards.first().contains("game_completed|4am-equations"));
}

TEST_F(DragGamesTest, BridgeEndsNotWhenLeftDuringTheCrossing) {
    auto* game = open_game<BridgeBuilderGame>(BridgeBuilderGame::PATH);
    QPointer<BridgeBuilderGame> held(game);
    for (int i = 0; i < 4; ++i)
        game->drop_on(game->tray_chip(QString::number(game->equations()[size_t(i)].x)), QString::number(i));
    ASSERT_TRUE(game->crossing());
    // Leaves while the car is still crossing. The two seconds are longer than the crossing in the
    // test above, so an end that was still scheduled would have shown up as a record.
    nav()->go_back();
    seconds(2.0);
    EXPECT_TRUE(record().isEmpty());
}

// The order is: remove the constant, divide, wrong sign, multiply. With a = 1 there is nothing to
// divide by, so that chip is missing and the multiplier becomes 2. With b = 0 there is nothing to
// remove, and the wrong move offered is + 5. For b = -4 the right move is + 4 and the wrong sign
// is − 4.
TEST(EquationBalanceChips, WhatEachEquationOffers) {
    struct Case {
        int a, b;
        QStringList labels;
    } cases[] = {
        {1, 3, {"− 3", "+ 3", "× 2"}},
        {2, 0, {"÷ 2", "+ 5", "× 2"}},
        {-3, -4, {"+ 4", "÷ (-3)", "− 4", "× -3"}},
        {5, 7, {"− 7", "÷ 5", "+ 7", "× 5"}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        for (const auto& chip : EquationBalanceGame::chips_for(c.a, c.b)) labels << chip.label;
        EXPECT_EQ(labels, c.labels) << c.a << " " << c.b;
    }
}

TEST(EquationBalanceDraws, EveryEquationTakesOneOrTwoSteps) {
    for (quint32 seed = 0; seed < 400; ++seed) {
        std::mt19937 random(seed);
        const auto equations = EquationBalanceGame::equations(random);
        ASSERT_EQ(equations.size(), size_t(6));
        for (size_t i = 0; i < equations.size(); ++i) {
            const LinearEquation& e = equations[i];
            // The equations grow in pairs: t is 0, 0, 1, 1, 2, 2, so the limit for a goes 3, 5, 7
            // and the one for x goes 5, 6, 7.
            const int t = int(i) / 2;
            EXPECT_NE(e.a, 0);
            EXPECT_LE(std::abs(e.a), 3 + 2 * t);
            EXPECT_LE(std::abs(e.x), 5 + t);
            EXPECT_EQ(e.c, e.a * e.x + e.b);
            // One step for a constant to remove and one for a coefficient other than 1. Zero steps
            // would mean an equation that is already solved; a = -1 still needs its division.
            const int steps = (e.b != 0) + (e.a != 1);
            EXPECT_TRUE(steps == 1 || steps == 2) << seed;
        }
    }
}

class EquationBalanceTest : public DragGamesTest {
protected:
    // A game whose first equation needs both steps.
    EquationBalanceGame* open_two_step() {
        // The loop variable is the fixture's own seed, not a local one, so the value found here is
        // still set when the game is opened below.
        for (seed = 1; seed < 200; ++seed) {
            std::mt19937 random(seed);
            const LinearEquation first = EquationBalanceGame::equations(random).front();
            if (first.a != 1 && first.b != 0) break;
        }
        return open_game<EquationBalanceGame>(EquationBalanceGame::PATH);
    }
    // Returns nullptr when the equation does not offer that operation, as with Divide when a is 1.
    static DragChip* chip_of(EquationBalanceGame* game, EquationBalanceGame::Op op) {
        for (DragChip* chip : game->tray_chips())
            if (chip->drag_data.toMap().value("op").toInt() == int(op)) return chip;
        return nullptr;
    }
    // The right steps of the current equation, dropped by finger.
    void solve(EquationBalanceGame* game) {
        // The constant has to go first, since a division while b is not 0 is answered with a hint
        // and changes nothing.
        if (game->b() != 0) drag(chip_of(game, EquationBalanceGame::Op::Subtract), game->beam());
        if (game->a() != 1) drag(chip_of(game, EquationBalanceGame::Op::Divide), game->beam());
        // Drops are refused until the next equation is up, so the pause is waited out with a small
        // margin before the caller goes on.
        seconds(EquationBalanceGame::SOLVED_PAUSE + 0.05);
    }
};

// The hint sounds and flashes like a mistake, but the chip comes back at full opacity, all four
// chips stay and a, b and c are unchanged. The right order then solves the equation in two drops.
TEST_F(EquationBalanceTest, DividingFirstIsAHintNotAnError) {
    EquationBalanceGame* game = open_two_step();
    ASSERT_NE(game, nullptr);
    const int a = game->a(), b = game->b(), c = game->c();
    EXPECT_EQ(game->beam()->left(), LinearEquation::left_side(a, b));
    EXPECT_EQ(game->beam()->right(), QString::number(c));
    DragChip* divide = chip_of(game, EquationBalanceGame::Op::Divide);
    drag(divide, game->beam());
    EXPECT_EQ(status(game), "💡 تخلّص من الحد الثابت أولاً ثم اقسم");
    EXPECT_EQ(sounds(), (QStringList{"sfx:click", "sfx:wrong"}));
    EXPECT_EQ(flashes(game), 1);
    EXPECT_DOUBLE_EQ(divide->opacity(), 1.0);
    EXPECT_EQ(game->tray_chips().size(), size_t(4));
    EXPECT_EQ(std::make_tuple(game->a(), game->b(), game->c()), std::make_tuple(a, b, c));
    drag(chip_of(game, EquationBalanceGame::Op::Subtract), game->beam());
    // The first chip of chips_for() is the one that removes the constant, and the message quotes
    // its label.
    EXPECT_EQ(status(game), "✔ نقلنا " + EquationBalanceGame::chips_for(a, b).front().label + " من الطرفين");
    EXPECT_EQ(game->beam()->left(), LinearEquation::left_side(a, 0));
    EXPECT_EQ(game->beam()->right(), QString::number(c - b));
    drag(chip_of(game, EquationBalanceGame::Op::Divide), game->beam());
    // The division has no remainder, because c was built as a · x + b.
    EXPECT_EQ(status(game), QStringLiteral("🎉 الحل: x = %1").arg((c - b) / a));
    EXPECT_EQ(game->combo(), 2) << "the hint kept the run";
    EXPECT_EQ(score(game), "⭐ 30");
    // While the next equation waits every drop is refused.
    DragChip* left = game->tray_chips().front();
    // A refused drop is told by the return value; drop_on() is called directly because a drag
    // would not show it.
    EXPECT_FALSE(game->drop_on(left, "beam"));
    seconds(EquationBalanceGame::SOLVED_PAUSE + 0.05);
    // One equation is solved and the label says 2: it numbers the equation in play, unlike the
    // bridge, which counts filled gaps from 0.
    EXPECT_EQ(progress(game), "2 / 6");
}

// Two mistakes on the same equation cost that equation once, so the record says 5 of 6 and not 4.
TEST_F(EquationBalanceTest, OneWrongChipSpoilsOnlyItsEquation) {
    EquationBalanceGame* game = open_two_step();
    drag(chip_of(game, EquationBalanceGame::Op::Multiply), game->beam());
    EXPECT_EQ(status(game), "✖ العملية الصحيحة هي القسمة على معامل x وليس الضرب");
    drag(chip_of(game, EquationBalanceGame::Op::WrongSign), game->beam());
    EXPECT_EQ(status(game), "✖ النقل يعني تغيير الإشارة!");
    EXPECT_EQ(game->tray_chips().size(), size_t(4)) << "the wrong chips stay for the whole equation";
    // The beam is tilted right after a wrong drop and must be exactly level again 0.3 s later.
    EXPECT_NE(game->beam()->angle(), 0.0) << "the balance wobbles";
    seconds(0.3);
    EXPECT_DOUBLE_EQ(game->beam()->angle(), 0.0);
    for (int i = 0; i < 6; ++i) solve(game);
    // The last solve() has already waited out SOLVED_PAUSE, and the game must still be open at
    // that point.
    EXPECT_FALSE(game->ended());
    seconds(EquationBalanceGame::END_PAUSE + 0.05);
    ASSERT_TRUE(game->ended());
    // Only the start is compared; the field after the two counts is left open.
    EXPECT_TRUE(record().startsWith("record|equation_balance|5|6|"));
}

TEST_F(DragGamesTest, SorterWrongDropsCostTheRunNeverTheResult) {
    // A fixed seed whose numbers include a negative integer; the search below fails the test if
    // the draw ever stops giving one.
    seed = 11;
    auto* game = open_game<SetSorterGame>(SetSorterGame::PATH);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(progress(game), "0 / 8");
    for (const QString& id : SetSorterGame::SET_IDS) ASSERT_NE(game->zone(id), nullptr) << id.toStdString();
    // A negative integer on ℚ: ℚ holds it, but ℤ is smaller.
    DragChip* negative = nullptr;
    for (DragChip* chip : game->tray_chips())
        if (chip->drag_data.toMap().value("set_id") == "ℤ") negative = chip;
    ASSERT_NE(negative, nullptr);
    drag(negative, game->zone("ℚ"));
    EXPECT_EQ(status(game), "✖ ليست أصغر مجموعة — فكّر: هل يوجد طقم أصغر يحتويه؟");
    EXPECT_EQ(negative->parentWidget()->objectName(), "Tray");
    int placed = 0;
    while (!game->tray_chips().empty()) {
        DragChip* chip = game->tray_chips().front();
        const QString set = chip->drag_data.toMap().value("set_id").toString();
        // ℝ is wrong for a number with a smaller set, and a number that belongs to ℝ goes to ℕ
        // instead, so the drop is a mistake for whichever chip is in front. The same chip then
        // goes to its right set.
        if (placed == 3) drag(chip, game->zone(set == "ℝ" ? "ℕ" : "ℝ"));  // breaks a run of three
        drag(chip, game->zone(set));
        ++placed;
        EXPECT_EQ(chip->parentWidget(), game->zone_chips_box(game->zone(set)));
        EXPECT_EQ(chip->height(), 40);
        EXPECT_EQ(status(game), "✔ صحيح! " + SetSorterGame::fact(set));
    }
    EXPECT_EQ(progress(game), "8 / 8");
    seconds(SetSorterGame::END_DELAY + 0.05);
    ASSERT_TRUE(game->ended());
    // The run reaches 3, the deliberate mistake resets it, and the remaining 8 − 3 = 5 chips make
    // the longest one. Two wrong drops in all still leave 8 of 8 in the record.
    EXPECT_EQ(game->best_combo(), 5);
    EXPECT_EQ(record(), "record|set_sorter|8|8|125");
}

TEST_F(DragGamesTest, SorterLeftDuringItsLastPauseReportsNothing) {
    auto* game = open_game<SetSorterGame>(SetSorterGame::PATH);
    // Each chip goes straight to its own set, so the game stands in the pause before its end when
    // the screen is left.
    for (DragChip* chip : game->tray_chips()) game->drop_on(chip, chip->drag_data.toMap().value("set_id").toString());
    ASSERT_EQ(game->placed(), 8);
    nav()->go_back();
    seconds(2.0);
    EXPECT_TRUE(record().isEmpty());
}

TEST(SetSorterDraws, EachNumberInItsSmallestSet) {
    bool zero = false;
    for (quint32 seed = 0; seed < 300; ++seed) {
        std::mt19937 random(seed);
        const auto numbers = SetSorterGame::numbers(random);
        ASSERT_EQ(numbers.size(), size_t(8));
        for (const auto& n : numbers) {
            // The position in SET_IDS picks the rule: 0 for naturals, 1 for negative integers, 2
            // for fractions, 3 for irrationals.
            const int i = int(SetSorterGame::SET_IDS.indexOf(n.set_id));
            if (i == 0) EXPECT_TRUE(n.label.toInt() >= 0 && n.label.toInt() <= 60);
            if (i == 1) EXPECT_TRUE(n.label.toInt() <= -1 && n.label.toInt() >= -40 && n.label.startsWith('-'));
            if (i == 2) {
                const QStringList parts = n.label.split('/');
                ASSERT_EQ(parts.size(), 2);
                // A fraction such as 6/3 is a whole number and would belong to a smaller set, so
                // the denominator must not divide the numerator.
                EXPECT_NE(parts[0].toInt() % parts[1].toInt(), 0) << n.label.toStdString();
            }
            if (i == 3) EXPECT_TRUE(SetSorterGame::IRRATIONALS.contains(n.label));
            // Gathered over all seeds, since a single draw of eight numbers need not contain 0.
            zero = zero || (n.label == "0" && i == 0);
        }
    }
    EXPECT_TRUE(zero) << "0 is drawn, and as a natural number";
}

TEST_F(DragGamesTest, CatalogRowsOpenTheGames) {
    struct Case {
        const char* year;
        const char* id;
        QString path;
        const char* title;
    } cases[] = {
        {"4AM", "bridge_builder", BridgeBuilderGame::PATH, "🌉 باني الجسور"},
        {"4AM", "equation_balance", EquationBalanceGame::PATH, "⚖️ ميزان المعادلات"},
        {"1AS", "set_sorter", SetSorterGame::PATH, "🛰️ فارز المجموعات"},
    };
    for (const Case& c : cases) {
        QVariantMap row;
        // The row stays empty when the year's list lacks the id, and the assertion below then
        // stops the test before the row is read.
        for (const QVariant& e : MathGameCatalog::builtin_entries(c.year))
            if (MathGameCatalog::entry_id(e.toMap()) == c.id) row = e.toMap();
        ASSERT_FALSE(row.isEmpty()) << c.id;
        EXPECT_EQ(MathGameCatalog::entry_scene(row), c.path);
        EXPECT_EQ(MathGameCatalog::entry_title(row), QString::fromUtf8(c.title));
        EXPECT_TRUE(ScreenRegistry::instance().exists(c.path)) << c.id;
    }
}

TEST_F(DragGamesTest, TheGamesHubPlaysThem) {
    struct Case {
        const char* year;
        const char* stream;
        const char* id;
        QString path;
    } cases[] = {
        {"4AM", "common_core", "bridge_builder", BridgeBuilderGame::PATH},
        {"4AM", "common_core", "equation_balance", EquationBalanceGame::PATH},
        {"1AS", "science_core", "set_sorter", SetSorterGame::PATH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        use_real_profile(c.year, c.stream);
        // Each pass starts from the menu again, because the one before it ended inside a game.
        open_path(QStringLiteral("test/Menu"));
        QWidget* list = open_games_hub();
        QWidget* card = list->findChild<QWidget*>(QStringLiteral("Level_%1").arg(c.id));
        ASSERT_NE(card, nullptr);
        card->findChild<QAbstractButton*>("CardPlay")->click();
        // Gives the change of screen time to finish before the current screen is read.
        frames(30);
        EXPECT_EQ(ScreenRegistry::path_of(stage->current_screen()), c.path);
    }
}

TEST_F(DragGamesTest, ScreensFitPhonesInBothModes) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800)})
        for (const QString& path : {BridgeBuilderGame::PATH, EquationBalanceGame::PATH, SetSorterGame::PATH}) {
            // Resized before the game opens, so the screen is built at the size under test.
            stage->resize(size);
            auto* game = open_game<DragDropBase>(path);
            ASSERT_NE(game, nullptr);
            frames(2);
            // The four lists are added together, so one failure names all the faults of that
            // screen and size.
            const QStringList faults = LayoutCheck::short_wrapped_labels(game) + LayoutCheck::cut_off(game) +
                                       LayoutCheck::overlaps(game) + LayoutCheck::reading_faults(game);
            EXPECT_TRUE(faults.isEmpty()) << path.toStdString() << " " << size.width() << ": " << faults.join(", ").toStdString();
        }
}

}  // namespace
