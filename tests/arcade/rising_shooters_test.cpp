/*
 * Checks four shooter games at two levels: their round generators alone, then their screens on the
 * stage. For the generators, a check function per game works the answer out again from the prompt
 * and runs over many fixed seeds, while a table pins the options for given numbers. A round's
 * index selects the rules it must meet, in three groups of three: 0 to 2, 3 to 5 and 6 to 8. The
 * screen tests open a game as a 4AM pupil, shoot its targets in stepped time and read the result
 * from the fake profile's log.
 */
#include "ReadBack.h"
#include "RoundChecks.h"
#include "ShooterFixture.h"

#include "support/LayoutCheck.h"

#include "app/Startup.h"
#include "arcade/RisingShooterSettings.h"
#include "arcade/angle_sniper/AngleSniperGame.h"
#include "arcade/divisor_hunter/DivisorHunterGame.h"
#include "arcade/laser_beam/LaserBeamGame.h"
#include "arcade/vault_gate/VaultGateGame.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/Palette.h"
#include "quiz/LevelManager.h"
#include "quiz/MathGameCatalog.h"
#include "quiz/QuizEffects.h"
#include "shell/AppLifecycle.h"
#include "shell/BackButtonManager.h"

#include <QRegularExpression>
#include <functional>
#include <numeric>

namespace {

// --- generators --------------------------------------------------------------------------------

using Check = std::function<void(const ArcadeRound&, int index)>;

// Gives one plain int signature for the checks below; for two zeros std::gcd returns 0.
int gcd(int a, int b) { return std::gcd(a, b); }

// Writes a pair just as the options do, spaces included, because the checks compare text and not
// numbers.
QString pair(int x, int y) { return QStringLiteral("(%1 ; %2)").arg(x).arg(y); }

// Rounds 0 to 2 ask for a definition, 3 to 5 for a known value and 6 to 8 for a side length.
void check_angle(const ArcadeRound& r, int i) {
    static const char* const DEF[] = {"المقابل / الوتر", "المجاور / الوتر", "المقابل / المجاور"};
    static const QMap<QString, QString> VALUE = {
        {"sin(30°)", "1/2"},  {"sin(45°)", "√2/2"}, {"sin(60°)", "√3/2"}, {"cos(30°)", "√3/2"}, {"cos(45°)", "√2/2"},
        {"cos(60°)", "1/2"},  {"tan(30°)", "√3/3"}, {"tan(45°)", "1"},    {"tan(60°)", "√3"}};
    if (i < 3) {
        // The index fixes the ratio: sin, cos, then tan, in the same order as DEF.
        EXPECT_EQ(r.prompt, QStringLiteral("في مثلث قائم: %1(الزاوية) = ؟").arg(QStringList{"sin", "cos", "tan"}[i]));
        EXPECT_EQ(r.correct_text(), QString::fromUtf8(DEF[i]));
        // Compared as sets, since the place of each option may vary with the random source.
        EXPECT_EQ(QSet<QString>(r.options.begin(), r.options.end()),
                  QSet<QString>({"المقابل / الوتر", "المجاور / الوتر", "المقابل / المجاور", "الوتر / المقابل"}));
    } else if (i < 6) {
        // Takes the text between the opening word and the next space, so "tan(60°) = ؟" gives the
        // key "tan(60°)".
        const QString asked = r.prompt.mid(QStringLiteral("احسب: ").size()).section(' ', 0, 0);
        ASSERT_TRUE(VALUE.contains(asked)) << r.prompt.toStdString();
        EXPECT_EQ(r.correct_text(), VALUE.value(asked));
        EXPECT_EQ(r.options.size(), 4);
    } else {
        const QList<int> n = numbers(r.prompt);
        const bool at45 = i == 8;
        EXPECT_TRUE(r.prompt.contains(i == 6 ? "30°. الضلع المقابل" : i == 7 ? "60°. الضلع المجاور" : "45° والضلع المقابل"));
        // The order of the numbers differs: the 30° and 60° prompts name the length first, the 45°
        // prompt names the angle first and the length last.
        const int side = at45 ? n.last() : n.first();
        if (at45) {
            EXPECT_GE(side, 3);
            EXPECT_LE(side, 9);
        } else {
            // The given hypotenuse must be even because the answer is its half, and the options
            // hold whole numbers.
            EXPECT_EQ(side % 2, 0);
            EXPECT_GE(side, 4);
            EXPECT_LE(side, 12);
        }
        // The side opposite 30° and the side next to 60° are both half the hypotenuse, so 10 gives
        // 5. At 45° the two short sides are equal, so 7 gives 7.
        EXPECT_EQ(r.correct_text(), QString::number(at45 ? side : side / 2));
    }
    EXPECT_TRUE(r.hint.isEmpty());
}

void check_divisor(const ArcadeRound& r, int i) {
    const QList<int> n = numbers(r.prompt);
    ASSERT_EQ(n.size(), 2);
    if (i < 6) {
        EXPECT_TRUE(r.prompt.startsWith("أوجد القاسم المشترك الأكبر: PGCD("));
        EXPECT_EQ(r.correct_text(), QString::number(gcd(n[0], n[1])));
        // Easy rounds stay within g × L with L = 3, 5, 7; harder ones share a divisor of at least 6.
        if (i < 3) {
            // With g at most 6, the limits for i = 0, 1 and 2 are 18, 30 and 42.
            EXPECT_LE(std::max(n[0], n[1]), 6 * (3 + 2 * i));
        } else {
            EXPECT_GE(gcd(n[0], n[1]), 6);
        }
    } else {
        EXPECT_TRUE(r.prompt.startsWith("اختزل الكسر إلى أبسط صورة: "));
        const int d = gcd(n[0], n[1]);
        // A common divisor of at least 3 means there is always something to cancel. For 24/9 it is
        // 3, and the answer is 8/3.
        EXPECT_GE(d, 3);
        EXPECT_EQ(r.correct_text(), QStringLiteral("%1/%2").arg(n[0] / d).arg(n[1] / d));
    }
}

// The four numbers are two pairs in reading order. The bound applies to these given numbers, while
// a sum may go beyond it.
void check_laser(const ArcadeRound& r, int i) {
    const QList<int> n = numbers(r.prompt);
    ASSERT_EQ(n.size(), 4);
    const int bound = i < 3 ? 5 : 6;
    for (int v : n) EXPECT_LE(std::abs(v), bound);
    // Moving the point (2 ; -1) by the vector (3 ; 4) gives (5 ; 3). The middle rounds want end
    // minus start, so A(2 ; -1) and B(3 ; 4) give (1 ; 5). The last rounds add two vectors,
    // coordinate by coordinate.
    if (i < 3) EXPECT_EQ(r.correct_text(), pair(n[0] + n[2], n[1] + n[3]));
    else if (i < 6) EXPECT_EQ(r.correct_text(), pair(n[2] - n[0], n[3] - n[1]));
    else EXPECT_EQ(r.correct_text(), pair(n[0] + n[2], n[1] + n[3]));
    EXPECT_TRUE(r.prompt.contains(i < 3 ? "بالانسحاب" : i < 6 ? "إحداثيي الشعاع AB" : "علاقة شال"));
}

// Reads a1, b1, c1, a2, b2, c2 back from "ax + by = c" texts as the pupil sees them.
QList<int> coefficients(const QString& equation) {
    // The sign of b stands in the operator between the terms, so its digits carry no minus; a and
    // c carry their own.
    static const QRegularExpression form(QStringLiteral("^(-?\\d*)x ([+-]) (\\d*)y = (-?\\d+)$"));
    const auto m = form.match(equation);
    // An empty list stands for text that is not in the expected form, and the caller's size checks
    // turn it into a failure.
    if (!m.hasMatch()) return {};
    const QString a = m.captured(1);
    const int b = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (m.captured(3) == "1" || m.captured(1) == "1" || m.captured(1) == "-1") return {};  // 1 is never written
    // An absent number means 1 and a lone minus means -1, so "-x - 3y = 4" gives -1, -3 and 4.
    return {a.isEmpty() ? 1 : a == "-" ? -1 : a.toInt(), m.captured(2) == "-" ? -b : b, m.captured(4).toInt()};
}

void check_vault(const ArcadeRound& r, int i) {
    ASSERT_TRUE(r.prompt.startsWith("حل الجملة: "));
    const QStringList eqs = r.prompt.mid(QStringLiteral("حل الجملة: ").size()).split(QStringLiteral(" ، "));
    // The sizes are asserted before indexing, here and below, so a badly formed prompt fails the
    // check and is not read out of range.
    ASSERT_EQ(eqs.size(), 2);
    const QList<int> e1 = coefficients(eqs[0]), e2 = coefficients(eqs[1]);
    ASSERT_EQ(e1.size(), 3) << eqs[0].toStdString();
    ASSERT_EQ(e2.size(), 3) << eqs[1].toStdString();
    // A determinant other than zero means the two lines cross in exactly one point, so the pupil
    // has a single answer to find. For 4x - 2y = 14 and -3x + 5y = -14 it is 20 - 6 = 14.
    EXPECT_NE(e1[0] * e2[1] - e2[0] * e1[1], 0);
    const QList<int> xy = numbers(r.correct_text());
    ASSERT_EQ(xy.size(), 2);
    // The offered pair is put back into both equations. With (3 ; -1), the first one above gives
    // 12 + 2 = 14.
    EXPECT_EQ(e1[0] * xy[0] + e1[1] * xy[1], e1[2]);
    EXPECT_EQ(e2[0] * xy[0] + e2[1] * xy[1], e2[2]);
    // Limits by group: coefficients 1 to 3 and solutions 1 to 5 at first, then both within 4
    // either side of zero, then both within 6. A solution may be zero after the first group, a
    // coefficient may not.
    const int bound = i < 3 ? 5 : i < 6 ? 4 : 6;
    for (int v : {e1[0], e1[1], e2[0], e2[1]}) {
        EXPECT_NE(v, 0);
        EXPECT_LE(std::abs(v), i < 3 ? 3 : bound);
        if (i < 3) EXPECT_GT(v, 0);
    }
    for (int v : xy) {
        EXPECT_LE(std::abs(v), bound);
        if (i < 3) EXPECT_GE(v, 1);
    }
}

// Ties a generator to the check that knows its prompts, so one loop can serve the four games.
struct GameCase {
    const char* name;
    std::function<std::vector<ArcadeRound>(std::mt19937&)> rounds;
    Check check;
};

TEST(RisingShooterGenerators, NineSoundRoundsWhoseAnswersFollowFromTheirPrompts) {
    const GameCase cases[] = {
        {"angle_sniper", AngleSniperGame::rounds, check_angle},
        {"divisor_hunter", DivisorHunterGame::rounds, check_divisor},
        {"laser_beam", LaserBeamGame::rounds, check_laser},
        {"vault_gate", VaultGateGame::rounds, check_vault},
    };
    for (const GameCase& game : cases) {
        SCOPED_TRACE(game.name);
        for (quint32 seed = 1; seed <= 300; ++seed) {
            // A fresh engine per seed makes a run repeatable, since the standard fixes the
            // sequence mt19937 gives for a seed.
            std::mt19937 random(seed);
            const std::vector<ArcadeRound> rounds = game.rounds(random);
            ASSERT_EQ(rounds.size(), size_t(RisingShooterSettings::ROUNDS));
            for (int i = 0; i < 9; ++i) {
                SCOPED_TRACE(i);
                const ArcadeRound& r = rounds[i];
                ASSERT_GE(r.options.size(), 1);
                ASSERT_LE(r.options.size(), 4);
                // The index is proved to lie within the options before the game's own check asks
                // for the correct text.
                ASSERT_GE(r.correct, 0);
                ASSERT_LT(r.correct, r.options.size());
                // A set drops duplicates, so equal sizes mean that no option is offered twice.
                EXPECT_EQ(QSet<QString>(r.options.begin(), r.options.end()).size(), r.options.size());
                game.check(r, i);
            }
        }
    }
}

// Works out the right-hand sides from the wanted solution, so the system is sure to hold for it.
// With 4, -2, -3, 5 and (3 ; -1) they are 12 + 2 = 14 and -9 - 5 = -14.
VaultGateGame::System system_for(int a1, int b1, int a2, int b2, int x, int y) {
    return {a1, b1, a1 * x + b1 * y, a2, b2, a2 * x + b2 * y};
}

TEST(RisingShooterGenerators, GivenRoundsOfferTheirOptions) {
    // A row holds a label, a call with fixed numbers, the right answer, the wrong options and, in
    // some rows, the prompt. Several rows are edge cases where a usual wrong option would equal
    // the answer: 15/15 turned over is still 1/1, (2 ; 2) swapped is unchanged, and (0 ; 0) is
    // unchanged by swapping or negating, which leaves just two wrong options.
    const GivenRound rows[] = {
        {"tan 60°", [](std::mt19937& r) { return AngleSniperGame::value_round(r, AngleSniperGame::Ratio::Tan, 60); }, "√3",
         {"1/2", "√2/2", "√3/2"}, "احسب: tan(60°) = ؟"},
        {"sin 30°", [](std::mt19937& r) { return AngleSniperGame::value_round(r, AngleSniperGame::Ratio::Sin, 30); }, "1/2",
         {"√2/2", "√3/2", "√3/3"}},
        {"PGCD(6, 10)", [](std::mt19937& r) { return DivisorHunterGame::gcd_round(r, 6, 10); }, "2", {"4", "3", "6"},
         "أوجد القاسم المشترك الأكبر: PGCD(6 ، 10)"},
        {"PGCD(4, 6)", [](std::mt19937& r) { return DivisorHunterGame::gcd_round(r, 4, 6); }, "2", {"4", "3", "1"}},
        {"PGCD(12, 18)", [](std::mt19937& r) { return DivisorHunterGame::gcd_round(r, 12, 18); }, "6", {"12", "7", "8"}},
        {"15/15", [](std::mt19937& r) { return DivisorHunterGame::fraction_round(r, 15, 15); }, "1/1", {"15/15", "2/2", "2/1"},
         "اختزل الكسر إلى أبسط صورة: 15/15"},
        {"24/9", [](std::mt19937& r) { return DivisorHunterGame::fraction_round(r, 24, 9); }, "8/3", {"24/9", "16/6", "3/8"}},
        {"x = y = 0", [](std::mt19937& r) { return VaultGateGame::round_for(r, system_for(2, 3, 1, -1, 0, 0), 0, 0); },
         "(0 ; 0)", {"(1 ; 0)", "(0 ; -1)"}, "حل الجملة: 2x + 3y = 0 ، x - y = 0"},
        {"x = y = 2", [](std::mt19937& r) { return VaultGateGame::round_for(r, system_for(-1, 1, 3, -4, 2, 2), 2, 2); },
         "(2 ; 2)", {"(3 ; 2)", "(2 ; 1)", "(-2 ; 2)"}, "حل الجملة: -x + y = 0 ، 3x - 4y = -2"},
        {"x = 3, y = -1", [](std::mt19937& r) { return VaultGateGame::round_for(r, system_for(4, -2, -3, 5, 3, -1), 3, -1); },
         "(3 ; -1)", {"(-1 ; 3)", "(4 ; -1)", "(3 ; -2)"}, "حل الجملة: 4x - 2y = 14 ، -3x + 5y = -14"},
    };
    expect_given_rounds(rows);
}

TEST(RisingShooterGenerators, EquationsReadAsWritten) {
    const struct {
        int a, b, c;
        // The rows cover coefficients of 1 and -1, written without the digit, a negative b,
        // written as a subtraction, and a right-hand side of zero.
        const char* text;
    } rows[] = {{1, 1, 3, "x + y = 3"}, {-1, -1, -2, "-x - y = -2"}, {2, -3, 0, "2x - 3y = 0"}, {-4, 5, 7, "-4x + 5y = 7"}};
    for (const auto& row : rows) EXPECT_EQ(VaultGateGame::equation(row.a, row.b, row.c), row.text);
}

// --- screens -----------------------------------------------------------------------------------

// The four games as the app registers them, reached as a 4AM pupil reaches them.
class RisingShootersTest : public ShooterFixture {
protected:
    void SetUp() override {
        ShooterFixture::SetUp();
        Startup::register_screens();
        be_4am_pupil();
    }
    static QVariantMap row_of(const char* id) { return catalog_row(QString::fromUtf8(id), QStringLiteral("4AM")); }
    ActionArcadeBase* current_game() { return qobject_cast<ActionArcadeBase*>(stage->current_screen()); }
    // Goes straight to the game's scene without the level screen. Null if no shooter came up, so
    // callers assert on it.
    ActionArcadeBase* open_game(const char* id) {
        nav()->change_scene(MathGameCatalog::entry_scene(row_of(id)));
        frames(2);
        return current_game();
    }
};

TEST_F(RisingShootersTest, EachGameOpensFromThe4AMLevelScreenAsItself) {
    use_fake_profile();
    // The level screen is shared between years, so the year is chosen before it is opened.
    learner->selected_year = QStringLiteral("4AM");
    for (const RisingShooterSettings& settings : RisingShooterSettings::all()) {
        const QString id = QString::fromUtf8(settings.game_id);
        SCOPED_TRACE(id.toStdString());
        const QVariantMap row = row_of(settings.game_id);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(MathGameCatalog::entry_title(row), QString::fromUtf8(settings.game_title));
        EXPECT_EQ(row.value("chapter_id").toString(), QString::fromUtf8(settings.chapter_id));
        nav()->change_scene(LevelManager::PATH);
        frames(30);
        auto* entry = stage->current_screen()->findChild<QAbstractButton*>("Game_" + id);
        ASSERT_NE(entry, nullptr);
        entry->click();
        frames(30);
        ActionArcadeBase* game = current_game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(ScreenRegistry::path_of(game), MathGameCatalog::entry_scene(row));
        EXPECT_EQ(text(game, "TopBarTitle"), QString::fromUtf8(settings.game_title));
        EXPECT_EQ(game->game_id, id);
        EXPECT_EQ(game->academic_year, "4AM");
        EXPECT_EQ(game->stream_tags, QStringList({"bem", "mathematics"}));
        EXPECT_EQ(game->base_xp, settings.base_xp);
        EXPECT_EQ(game->ach_info, QVariantMap({{"module_title", QString::fromUtf8(settings.module_title)}}));
        EXPECT_EQ(text(game, "IntroLabel"), QString::fromUtf8(settings.intro_text));
        EXPECT_EQ(text(game, "ProgressLabel"), "1 / 9");
        EXPECT_EQ(game->findChild<QLabel*>("DebugLine"), nullptr);
        // A formula holding an Arabic word or comma shows whole, left to right.
        const QString prompt = game->findChild<QLabel*>("PromptLabel")->text();
        if (id == "angle_sniper") EXPECT_TRUE(prompt.contains(QStringLiteral("\u2066sin(الزاوية)\u2069"))) << prompt.toStdString();
        if (id == "divisor_hunter")
            EXPECT_TRUE(prompt.contains(QRegularExpression(QStringLiteral("\u2066PGCD\\(\\d+\u00A0،\u00A0\\d+\\)\u2069"))))
                << prompt.toStdString();
        // Without this, the loop below would pass on an empty field without checking a single
        // target.
        ASSERT_FALSE(game->targets().empty());
        const bool vault = id == "vault_gate";
        for (ShooterTarget* t : game->targets()) {
            // A target stores the index of its option, so its label is compared with the model and
            // does not depend on the order of the targets.
            const QString option = game->model().round().options.at(t->option);
            EXPECT_EQ(t->text(), vault ? "🔒 " + option : option);
            EXPECT_GE(t->width(), settings.min_width);
            EXPECT_GE(t->height(), 58);
            // The label must fit on one line in the target's own font, whatever the minimum width
            // is.
            EXPECT_GE(t->width(), QFontMetrics(t->font()).horizontalAdvance(t->text()));
        }
        // A hit floats the game's own text.
        ShooterTarget* right = wait_for(game, true);
        ASSERT_NE(right, nullptr);
        game->shoot(right);
        const auto floats = game->findChildren<RisingText*>();
        ASSERT_EQ(floats.size(), 1);
        // The isolate marks and the non-breaking spaces are taken out first, so the shown text can
        // be compared with the plain text in the settings.
        EXPECT_EQ(floats[0]->text().remove(QChar(0x2066)).remove(QChar(0x2069)).replace(QChar(0x00A0), QLatin1Char(' ')),
                  QString::fromUtf8(settings.hit_text).arg(14));
        game->findChild<QAbstractButton*>("TopBarBack")->click();
        frames(30);
    }
}

TEST_F(RisingShootersTest, TheGamesHubListsAndOpensThem) {
    play_from_games_hub(RisingShooterSettings::all(), "vault_gate");
    if (HasFatalFailure()) return;
    ActionArcadeBase* game = current_game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_id, "vault_gate");
}

TEST_F(RisingShootersTest, NineLaserBeamsInARowEarnTheBaseAndTheRun) {
    use_fake_profile();
    ActionArcadeBase* game = open_game("laser_beam");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->model().round_count(), 9);
    for (int i = 0; i < 9; ++i) {
        ShooterTarget* right = wait_for(game, true);
        ASSERT_NE(right, nullptr);
        tap(right);
        // The second tap lands before the round has moved on and must count for nothing; the
        // totals below would show it otherwise.
        tap(right);  // twice in one frame
        seconds(0.7);
    }
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(game->model().correct(), 9);
    // Nine of nine in a single run: 189 is 180 for the answers plus 9 for the run. Comparing the
    // whole log also proves the result was written once.
    EXPECT_EQ(learner->log, QStringList{"record|laser_beam|9|9|189"});
    EXPECT_EQ(text(game, "EndScore"), "النتيجة: 9 / 9");
}

TEST_F(RisingShootersTest, TargetsRiseStraightAndKeepTheirPlaceAcrossAResize) {
    for (const RisingShooterSettings& settings : RisingShooterSettings::all()) {
        SCOPED_TRACE(settings.game_id);
        // The previous pass left the stage at the smaller size, so the starting size is set again
        // for each game.
        stage->resize(412, 915);
        frames(2);
        ActionArcadeBase* game = open_game(settings.game_id);
        ASSERT_NE(game, nullptr);
        seconds(1.0);
        ASSERT_FALSE(game->targets().empty());
        ShooterTarget* t = game->targets().front();
        const double x = t->x, y = t->y;
        EXPECT_GE(x, 0);
        EXPECT_LE(x + t->width(), game->field()->width());
        stage->resize(360, 800);
        frames(1);
        EXPECT_EQ(t->x, x);
        // y grows downwards, so a rising target has a smaller y. The lower limit allows a small
        // step at top speed but not a jump caused by rescaling to the new height, and 1e-9 absorbs
        // rounding.
        EXPECT_LT(t->y, y);
        EXPECT_GE(t->y, y - settings.speed_max / 30.0 - 1e-9);
    }
}

TEST_F(RisingShootersTest, TheAppSentAwayDuringTheLastPauseStillEndsTheGameOnItsReturn) {
    use_fake_profile();
    ActionArcadeBase* game = open_game("vault_gate");
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 8; ++i) {
        tap(game, true);
        seconds(0.7);
    }
    tap(game, true);
    // The app leaves within the pause after the ninth hit. Three seconds away must not use that
    // pause up; it runs out after the return, and the result is then recorded once.
    lifecycle()->on_background();
    seconds(3);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(learner->log.isEmpty());
    lifecycle()->on_foreground();
    seconds(0.7);
    ASSERT_TRUE(game->ended());
    EXPECT_EQ(learner->log, QStringList{"record|vault_gate|9|9|169"});
}

TEST_F(RisingShootersTest, BackDuringTheLastPauseLeavesNoResult) {
    use_fake_profile();
    // QPointer turns null when its object is destroyed, which lets the test see that the screen is
    // really gone.
    QPointer<ActionArcadeBase> game = open_game("divisor_hunter");
    ASSERT_TRUE(game);
    for (int i = 0; i < 9; ++i) {
        tap(game, true);
        // No time passes after the ninth hit, so going back happens while the last pause is still
        // running.
        if (i < 8) seconds(0.7);
    }
    nav()->go_back();
    seconds(2);
    // Delivers pending deleteLater requests, without which the screen could still exist at the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(game);
    EXPECT_TRUE(learner->log.isEmpty());
}

TEST_F(RisingShootersTest, TheScreensAreLaidOutSoundlyInBothModesAndEverySize) {
    for (const QSize size : {QSize(412, 915), QSize(360, 800), QSize(1080, 2400)}) {
        stage->resize(size);
        for (bool light : {true, false}) {
            Services::get<Palette>(QStringLiteral("Palette"))->set_light(light);
            frames(2);
            for (const RisingShooterSettings& settings : RisingShooterSettings::all()) {
                SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4").arg(settings.game_id).arg(size.width()).arg(size.height())
                                 .arg(light ? "light" : "dark").toStdString());
                ActionArcadeBase* game = open_game(settings.game_id);
                ASSERT_NE(game, nullptr);
                // Three seconds leave time for several targets to be in the air together, as the
                // size check below requires.
                seconds(3);
                const QStringList faults = layout_faults(game, game->targets());
                EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
                // The play field must keep more than two fifths of the screen's height, which is
                // 366 pixels at 915.
                EXPECT_GT(game->field()->height(), size.height() * 2 / 5);
                EXPECT_GT(game->targets().size(), 1u);
                for (ShooterTarget* t : game->targets()) {
                    // Targets must lie wholly within the field's width at each size, or part of
                    // one could not be read or tapped.
                    EXPECT_GE(t->x, 0);
                    EXPECT_LE(t->x + t->width(), game->field()->width());
                }
            }
        }
    }
}

}  // namespace
