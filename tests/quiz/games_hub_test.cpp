/*
 * Checks the maths games overlay from the question generators up to the finished screens. The
 * generator tests match random prompts against tables of patterns and recompute each answer from
 * the numbers in the prompt, so they need no stored questions. The overlay tests open a hub for a
 * chosen year, press buttons found by object name, step time with frames, then read labels, the
 * learner's saved progress and the logs of the fake award services. A seed is set right after
 * opening and before a mode starts, which keeps a run repeatable. Content is replaced between
 * steps, so widgets are looked up again by name after most presses.
 */
#include "QuizFixture.h"

#include "support/FakeResultRoad.h"
#include "support/LayoutCheck.h"
#include "support/TestScreens.h"

#include "engine/Services.h"
#include "engine/Stage.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "quiz/GameSessionGuard.h"
#include "quiz/GamesArcadeScreen.h"
#include "quiz/HubQuestions.h"
#include "quiz/MathGameCatalog.h"
#include "shell/BackButtonManager.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// One generated kind: its prompt as a pattern of its numbers, and its answer from them.
struct Kind {
    // Everything except "#" is matched literally, so TeX signs and Arabic text are written here as
    // they appear in the prompt.
    const char* pattern;
    // Receives the captured numbers from left to right, counted from 0. Digits written out in the
    // pattern, such as the 0 in u_{0}, are not captured and do not shift the positions.
    std::function<int(const QList<int>&)> answer;
};

QString escaped(const char* pattern) {
    // "#" stands for a number (possibly negative) in the prompt.
    QString text = QRegularExpression::escape(QString::fromUtf8(pattern));
    // Escaping has already turned "#" into a backslash and "#", so that pair is what gets
    // replaced. Escaping after the replacement would destroy the number group.
    text.replace(QStringLiteral("\\#"), QStringLiteral("(-?\\d+)"));
    // The anchors force the whole prompt to match. Without them "x = #" would also be found inside
    // "3x = 12", and the tests could not tell the steps of an equation apart.
    return QLatin1Char('^') + text + QLatin1Char('$');
}

// Checks a question against its table: exactly one kind's text, the answer its formula, four
// distinct options within -5..+6 of it. Returns the kind's index.
int check(const HubQuestion& q, const std::vector<Kind>& kinds) {
    // -1 means no kind has matched yet; callers use it to skip counting.
    int found = -1;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto m = QRegularExpression(escaped(kinds[k].pattern)).match(q.text);
        if (!m.hasMatch()) continue;
        // The loop goes on after a match so that a prompt fitting two patterns fails here.
        // Patterns within one table must therefore exclude each other.
        EXPECT_EQ(found, -1) << qPrintable(q.text);
        found = int(k);
        QList<int> n;
        // Capture 0 is the whole match, so the numbers start at 1 and capture 1 becomes n[0].
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) n << m.captured(i).toInt();
        const int answer = kinds[k].answer(n);
        EXPECT_EQ(q.options.size(), 4);
        EXPECT_GE(q.correct, 0);
        // value() returns an empty string for an index out of range, so a bad index gives a failed
        // comparison and not a crash.
        EXPECT_EQ(q.options.value(q.correct), QString::number(answer)) << qPrintable(q.text);
        // A set drops repeats: options 7, 7, 8, 9 would leave a size of 3.
        EXPECT_EQ(QSet<QString>(q.options.begin(), q.options.end()).size(), 4) << qPrintable(q.text);
        for (const QString& o : q.options) {
            EXPECT_GE(o.toInt(), answer - 5);
            EXPECT_LE(o.toInt(), answer + 6);
        }
    }
    EXPECT_NE(found, -1) << "unknown text " << qPrintable(q.text);
    return found;
}

// Whole-number power, exact where std::pow would need rounding. An exponent of 0 skips the loop
// and gives 1; power(3, 2) gives 9.
int power(int b, int e) {
    int r = 1;
    while (e-- > 0) r *= b;
    return r;
}

// True for whole-number right triangles such as 3, 4, 5, where 9 + 16 = 25.
bool triple(int p, int q, int h) { return p * p + q * q == h * h; }

}  // namespace

TEST(HubAdaptiveTest, RunsMoveTheLevelWithinItsBounds) {
    // Three right in a row raise the level and two wrong in a row lower it, from a start of 2. An
    // answer of the other sort breaks the run: "WRW" stays at 2, while "WRWW" ends with two wrong
    // and drops to 1. Twelve right stop at 4, and eight wrong stop at 1.
    struct Case {
        const char* answers;  // R right, W wrong
        int level;
    } cases[] = {{"", 2}, {"RR", 2}, {"RRR", 3}, {"WW", 1}, {"W", 2}, {"WRW", 2}, {"WRWW", 1},
                 {"RRRRRRRRRRRR", 4}, {"WWWWWWWW", 1}, {"RRWRRR", 3}, {"RRRRRRWW", 3}};
    for (const Case& c : cases) {
        HubAdaptive a;
        for (const char* p = c.answers; *p; ++p) a.note(*p == 'R');
        EXPECT_EQ(a.diff, c.level) << c.answers;
    }
    // The rows agree with requested + level - 2, held within 1 to 3. Level 4 with request 1 gives
    // 3, level 1 with request 1 gives 0 and is raised to 1, and level 4 with request 3 gives 5 and
    // is cut to 3.
    struct Shift {
        int level, requested, effective;
    } shifts[] = {{4, 1, 3}, {1, 3, 2}, {2, 2, 2}, {1, 1, 1}, {4, 3, 3}, {3, 1, 2}};
    for (const Shift& s : shifts) {
        HubAdaptive a;
        // The level is set directly, so this part does not depend on how runs of answers move it.
        a.diff = s.level;
        EXPECT_EQ(a.effective(s.requested), s.effective) << s.level << " " << s.requested;
    }
    EXPECT_EQ(HubAdaptive::label(1), QStringLiteral("سهل"));
    EXPECT_EQ(HubAdaptive::label(4), QStringLiteral("خبير"));
}

TEST(HubQuestionsTest, EveryGeneratedKindAnswersItsFormula) {
    const std::vector<Kind> easy = {
        {"$# + # = ?$", [](auto n) { return n[0] + n[1]; }},
        {"$# - # = ?$", [](auto n) { return n[0] - n[1]; }},
        {"$# \\times # = ?$", [](auto n) { return n[0] * n[1]; }}};
    // The square root is rounded before the cast, because a floating result just under a whole
    // number would otherwise be cut to the number below.
    const std::vector<Kind> middle = {
        {"$#^{2} = ?$", [](auto n) { return n[0] * n[0]; }},
        {"$\\sqrt{#} = ?$", [](auto n) { return int(std::lround(std::sqrt(n[0]))); }},
        {"$# \\times # = ?$", [](auto n) { return n[0] * n[1]; }},
        {"$# + # + # = ?$", [](auto n) { return n[0] + n[1] + n[2]; }}};
    // These use whole-number division, so the prompts must come out even. 3x + 4 = 19 gives (19 -
    // 4) / 3 = 5, and 20% of 50 gives 50 * 20 / 100 = 10.
    const std::vector<Kind> hard = {
        {"حلّ المعادلة: $#x + # = #$ ، $x = ?$", [](auto n) { return (n[2] - n[1]) / n[0]; }},
        {"$#\\%$ من $# = ?$", [](auto n) { return n[1] * n[0] / 100; }},
        {"$# - # = ?$", [](auto n) { return n[0] - n[1]; }}};
    // The numbers follow prompt order, not formula order. For f(x)=2x^2+3x at 4, n is 2, 3, 4 and
    // the answer is 2*2*4 + 3 = 19. For u_0=3, r=2, u_5, the index comes last: 3 + 5*2 = 13.
    const std::vector<Kind> easy2 = {
        {"$f(x)=#x^{2}+#x$ ، $f'(#)=?$", [](auto n) { return 2 * n[0] * n[2] + n[1]; }},
        {"متتالية حسابية: $u_{0}=#$ ، $r=#$ ، $u_{#}=?$", [](auto n) { return n[0] + n[2] * n[1]; }},
        {"$f(x)=#x^{2}$ ، $f'(#)=?$", [](auto n) { return 2 * n[0] * n[1]; }},
        {"$1+2+\\cdots+# = ?$", [](auto n) { return n[0] * (n[0] + 1) / 2; }}};
    // The sum from u_0 to u_n has n + 1 terms. With u_0=2, r=3, n=4 it is 5 * (4 + 12) / 2 = 40,
    // the same as 2+5+8+11+14. The product before halving is even for every n, so nothing is lost.
    // The 7 in the last pattern is a fixed constant that vanishes in the derivative.
    const std::vector<Kind> hard2 = {
        {"$f(x)=#x^{3}+#x$ ، $f'(#)=?$", [](auto n) { return 3 * n[0] * n[2] * n[2] + n[1]; }},
        {"متتالية هندسية: $u_{0}=#$ ، $q=#$ ، $u_{#}=?$", [](auto n) { return n[0] * power(n[1], n[2]); }},
        {"متتالية حسابية $u_{0}=#$ ، $r=#$. المجموع $u_{0}+\\cdots+u_{#}=?$",
         [](auto n) { return (n[2] + 1) * (2 * n[0] + n[2] * n[1]) / 2; }},
        {"$f(x)=#x^{2}+#x+7$ ، $f'(#)=?$", [](auto n) { return 2 * n[0] * n[2] + n[1]; }}};
    // A number times its conjugate is a^2 + b^2, so (2+3i)(2-3i) gives 13 from the first two
    // captures. C_5^2 is 5*4/2 = 10.
    const std::vector<Kind> easy3 = {
        {"$|# + #i| = ?$", [](auto n) { return int(std::lround(std::hypot(n[0], n[1]))); }},
        {"$\\ln(e^{#}) = ?$", [](auto n) { return n[0]; }},
        {"$C_{#}^{2} = ?$", [](auto n) { return n[0] * (n[0] - 1) / 2; }},
        {"الجزء الحقيقي لـ $(#+#i)(#-#i) = ?$", [](auto n) { return n[0] * n[0] + n[1] * n[1]; }}};
    // In the first integral the upper limit is captured before the coefficients: with limit 4 and
    // 3x + 2 the answer is 3*16/2 + 2*4 = 32. The modulus of a product is the product of the
    // moduli, so (3+4i)(5+12i) gives 5 * 13 = 65, rounded once at the end.
    const std::vector<Kind> hard3 = {
        {"$\\int_{0}^{#} (#x + #)\\,dx = ?$", [](auto n) { return n[1] * n[0] * n[0] / 2 + n[2] * n[0]; }},
        {"$|(#+#i)(#+#i)| = ?$",
         [](auto n) { return int(std::lround(std::hypot(n[0], n[1]) * std::hypot(n[2], n[3]))); }},
        {"$f(x)=#x^{3}$ ، $f''(#)=?$", [](auto n) { return 6 * n[0] * n[1]; }},
        {"$C_{#}^{3} = ?$", [](auto n) { return n[0] * (n[0] - 1) * (n[0] - 2) / 6; }},
        {"$\\int_{0}^{#} 3x^{2}\\,dx = ?$", [](auto n) { return n[0] * n[0] * n[0]; }}};

    // Pairs a way of making questions with the kinds it may produce. Several rows share a table,
    // which also pins down which tier a year and difficulty lead to.
    struct Table {
        const char* name;
        std::function<HubQuestion(HubQuestions::Random&)> make;
        // Points at the vectors above, which live until the test ends.
        const std::vector<Kind>* kinds;
    } tables[] = {
        {"d0", [](auto& r) { return HubQuestions::arithmetic(0, r); }, &easy},
        {"d1", [](auto& r) { return HubQuestions::arithmetic(1, r); }, &easy},
        {"d2", [](auto& r) { return HubQuestions::arithmetic(2, r); }, &middle},
        {"d3", [](auto& r) { return HubQuestions::arithmetic(3, r); }, &hard},
        {"d5", [](auto& r) { return HubQuestions::arithmetic(5, r); }, &hard},
        {"2AS easy", [](auto& r) { return HubQuestions::mcq_2as(false, r); }, &easy2},
        {"2AS hard", [](auto& r) { return HubQuestions::mcq_2as(true, r); }, &hard2},
        {"3AS easy", [](auto& r) { return HubQuestions::mcq_3as(false, r); }, &easy3},
        {"3AS hard", [](auto& r) { return HubQuestions::mcq_3as(true, r); }, &hard3},
        // d 1 and 2 both take the easy tier in 2AS and 3AS.
        {"2AS d1", [](auto& r) { return HubQuestions::generated("2AS", 1, r); }, &easy2},
        {"2AS d2", [](auto& r) { return HubQuestions::generated("2AS", 2, r); }, &easy2},
        {"3AS d2", [](auto& r) { return HubQuestions::generated("3AS", 2, r); }, &easy3},
        {"3AS d3", [](auto& r) { return HubQuestions::generated("3AS", 3, r); }, &hard3},
        {"4AM d3", [](auto& r) { return HubQuestions::generated("4AM", 3, r); }, &hard},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        // One counter for each kind, in table order, filled with the index that check returns.
        std::vector<int> seen(t.kinds->size(), 0);
        for (quint32 seed = 1; seed <= 600; ++seed) {
            // A fresh generator for each seed makes every question depend on its seed alone, so a
            // failing one can be made again without the draws before it.
            HubQuestions::Random r(seed);
            const HubQuestion q = t.make(r);
            const int kind = check(q, *t.kinds);
            if (kind >= 0) ++seen[std::size_t(kind)];
            EXPECT_FALSE(q.text.contains(QLatin1Char('/'))) << qPrintable(q.text);
            // Leaves at the first failing question; otherwise one wrong formula could print
            // hundreds of messages.
            if (::testing::Test::HasFailure()) return;
        }
        for (int count : seen) EXPECT_GT(count, 0);  // every kind is drawn
    }
}

TEST(HubQuestionsTest, NumbersStayInTheirRanges) {
    const QRegularExpression linear(escaped("حلّ المعادلة: $#x + # = #$ ، $x = ?$"));
    const QRegularExpression modulus(escaped("$|(#+#i)(#+#i)| = ?$"));
    for (quint32 seed = 1; seed <= 1500; ++seed) {
        HubQuestions::Random r(seed);
        const HubQuestion q = HubQuestions::arithmetic(3, r);
        if (auto m = linear.match(q.text); m.hasMatch()) {
            // The unknown is worked back from the prompt: 4x + 3 = 23 gives (23 - 3) / 4 = 5.
            // Checking x as well as a and b limits the right-hand side too.
            const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), x = (m.captured(3).toInt() - b) / a;
            EXPECT_TRUE(a >= 2 && a <= 6 && b >= 1 && b <= 10 && x >= 2 && x <= 10) << qPrintable(q.text);
        }
        // Draws from the same generator after the first question, so its numbers depend on that
        // draw too.
        const HubQuestion c = HubQuestions::mcq_3as(true, r);
        if (auto m = modulus.match(c.text); m.hasMatch()) {
            // The cast cuts the root down, so a pair without a whole root fails: 2 and 3 give 3,
            // and 4 + 9 is not 9. A whole modulus is what lets the answer be a whole number.
            EXPECT_TRUE(triple(m.captured(1).toInt(), m.captured(2).toInt(), int(std::hypot(m.captured(1).toInt(), m.captured(2).toInt()))));
        }
    }
}

TEST(HubQuestionsTest, CardsBecomeQuestions) {
    HubQuestions::Random r(3);
    // A card gives no question when it has a single option, when it has no options at all, or when
    // it is not an object.
    EXPECT_FALSE(HubQuestions::from_card(json{{"id", "c1"}, {"question", "?"}, {"options", {"1"}}}, r));
    EXPECT_FALSE(HubQuestions::from_card(json{{"id", "c1"}, {"question", "?"}}, r));
    EXPECT_FALSE(HubQuestions::from_card(json::array(), r));
    // Unmarked: the first listed option is right wherever it lands.
    const json plain{{"id", "p"}, {"prompt", "سؤال"}, {"options", {"الأول", "ب", "ج", "د"}}};
    // Collects where the right option lands over 200 seeds. All four places must turn up, which
    // shows that the options are shuffled and the right index follows.
    QSet<int> places;
    for (quint32 seed = 1; seed <= 200; ++seed) {
        HubQuestions::Random rr(seed);
        const auto q = HubQuestions::from_card(plain, rr);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->options.value(q->correct), QStringLiteral("الأول"));
        EXPECT_EQ(q->text, QStringLiteral("سؤال"));
        EXPECT_EQ(q->id, QStringLiteral("p"));
        places.insert(q->correct);
    }
    EXPECT_EQ(places.size(), 4);
    // Options may be plain strings or objects with a text, mixed in one card. The one marked with
    // a boolean true is right even though it is not first, and the later text "yes" does not take
    // its place.
    const json marked{{"id", "m"},
                      {"question", "Q"},
                      {"options", json::array({json{{"text", "x"}}, json{{"text", "y"}, {"is_correct", true}}, "z",
                                               json{{"text", "w"}, {"is_correct", "yes"}}})}};
    for (quint32 seed = 1; seed <= 50; ++seed) {
        HubQuestions::Random rr(seed);
        const auto q = HubQuestions::from_card(marked, rr);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->options.value(q->correct), QStringLiteral("y"));
        EXPECT_EQ(q->text, QStringLiteral("Q"));
    }
}

TEST(HubQuestionsTest, MistakesAndPairs) {
    // These lines carry no dollar signs, so only the anchors in escaped keep the three shapes
    // apart.
    const QRegularExpression first(escaped("#x + # = #")), second(escaped("#x = #")), third(escaped("x = #"));
    QSet<int> bad_lines;
    for (quint32 seed = 1; seed <= 800; ++seed) {
        HubQuestions::Random r(seed);
        const HubMistake m = HubQuestions::mistake(r);
        // An assertion, not an expectation, because the three steps are indexed just below.
        ASSERT_EQ(m.steps.size(), 3);
        bad_lines.insert(m.bad);
        const auto l1 = first.match(m.steps[0]), l2 = second.match(m.steps[1]), l3 = third.match(m.steps[2]);
        ASSERT_TRUE(l1.hasMatch() && l2.hasMatch() && l3.hasMatch()) << qPrintable(m.steps.join('|'));
        const int a = l1.captured(1).toInt(), b = l1.captured(2).toInt(), c = l1.captured(3).toInt();
        // Division must leave no remainder, or the x computed next would be a cut-off value and
        // the later checks would mean nothing.
        ASSERT_EQ((c - b) % a, 0);
        const int x = (c - b) / a;
        EXPECT_TRUE(x >= 2 && x <= 9 && a >= 2 && a <= 6 && b >= 1 && b <= 12);
        EXPECT_EQ(l2.captured(1).toInt(), a);
        const int shown_right = l2.captured(2).toInt(), shown_x = l3.captured(1).toInt();
        // bad is the zero-based index of the wrong step. From 3x + 4 = 19 the right lines are 3x =
        // 15 and x = 5. With bad 1 the second line shows 16 to 20 while the last still shows 5;
        // with bad 2 the second is right and x is off by 1 to 4.
        if (m.bad == 1) {
            EXPECT_GE(shown_right - (c - b), 1);
            EXPECT_LE(shown_right - (c - b), 5);
            EXPECT_EQ(shown_x, x);
        } else {
            EXPECT_EQ(m.bad, 2);
            EXPECT_EQ(shown_right, c - b);
            EXPECT_NE(shown_x, x);
            EXPECT_LE(std::abs(shown_x - x), 4);
        }
    }
    // Both places must occur, and index 0 must not: the first line is the given equation.
    EXPECT_EQ(bad_lines, (QSet<int>{1, 2}));
    const QRegularExpression product(escaped("$# \\times #$")), square(escaped("$#^{2}$")), root(escaped("$\\sqrt{#}$"));
    for (quint32 seed = 1; seed <= 500; ++seed) {
        HubQuestions::Random r(seed);
        const HubPair p = HubQuestions::pair(4, r);
        // The pair carries the id it was asked for; the matching game relies on ids to tell which
        // value belongs to which expression.
        EXPECT_EQ(p.id, 4);
        const int v = p.val.toInt();
        if (auto m = product.match(p.expr); m.hasMatch()) EXPECT_EQ(v, m.captured(1).toInt() * m.captured(2).toInt());
        else if (auto s = square.match(p.expr); s.hasMatch()) EXPECT_EQ(v, s.captured(1).toInt() * s.captured(1).toInt());
        else if (auto k = root.match(p.expr); k.hasMatch()) EXPECT_EQ(v * v, k.captured(1).toInt());
        else ADD_FAILURE() << qPrintable(p.expr);
    }
}

// --- the overlay ---------------------------------------------------------------------------------

class GamesHubTest : public QuizFixture {
protected:
    // The base set-up runs first, since the screens and services added here build on it.
    void SetUp() override {
        QuizFixture::SetUp();
        // Every catalog game's screen exists, as once the games are built.
        QStringList scenes;
        for (const QString& year : MathGameCatalog::builtin_years())
            for (const QVariant& e : MathGameCatalog::builtin_entries(year)) scenes << MathGameCatalog::entry_scene(e.toMap());
        register_test_screens(scenes);
        // The fakes are members of the fixture, and a new fixture is made for each test, so their
        // logs start empty.
        Services::add(QStringLiteral("Gamification"), &gamification);
        Services::add(QStringLiteral("Achievements"), &badges);
    }

    GamesArcadeScreen* open_hub(const QString& year = QStringLiteral("4AM"), const QString& stream = QString(),
                                quint32 seed = 5) {
        // Year and stream decide what the hub lists, so the identity is set before the screen is
        // built and opened.
        profile()->set_identity(QStringLiteral("سارة"), year, stream);
        auto* hub = new GamesArcadeScreen(current());
        hub->setGeometry(current()->rect());
        hub->show();
        hub->open();
        // Must come before a mode is started, as starting one already draws questions.
        hub->seed_random(seed);
        frames(1);
        return hub;
    }

    // The current content's widget of that name (cleared content leaves the tree).
    template <class T = QWidget>
    static T* shown(GamesArcadeScreen* hub, const QString& name) {
        // Gives null when there is no content or no such widget, so a test can also check that
        // something is absent.
        return hub->root() ? hub->root()->findChild<T*>(name) : nullptr;
    }
    static QAbstractButton* button(GamesArcadeScreen* hub, const QString& name) { return shown<QAbstractButton>(hub, name); }
    // A missing label reads as an empty string, the same as an empty label. Comparing with an
    // empty string therefore also passes when the label does not exist.
    static QString text_of(GamesArcadeScreen* hub, const QString& name) {
        QLabel* l = shown<QLabel>(hub, name);
        QString text = l ? l->text() : QString();
        if (text.startsWith(QChar(0x200F))) text.remove(0, 1);  // the labels' right-to-left mark
        return text;
    }
    // click() does nothing on a disabled button, so a press goes only as far as a learner's would.
    // The assertion leaves this helper alone; the calling test carries on.
    static void press(GamesArcadeScreen* hub, const QString& name) {
        QAbstractButton* b = button(hub, name);
        ASSERT_TRUE(b) << qPrintable(name);
        b->click();
    }
    // Answers the current option question right or wrong.
    static void answer(GamesArcadeScreen* hub, bool right) {
        const auto options = hub->option_buttons();
        ASSERT_FALSE(options.isEmpty());
        const int correct = hub->current_correct();
        int pick = correct;
        if (!right)
            for (int i = 0; i < options.size(); ++i)
                if (i != correct && options[i]->isEnabled()) {
                    // Takes the first wrong option that is still enabled, since options can be
                    // disabled by the 50:50 help. If none is left, pick stays on the right option.
                    pick = i;
                    break;
                }
        options[pick]->click();
    }
    // The ids come in widget-tree order, so comparing the list checks the order of the cards as
    // well as which ones exist. mid(6) drops the prefix "Level_".
    QStringList level_ids(GamesArcadeScreen* hub) const {
        QStringList ids;
        for (QWidget* w : hub->root()->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("Level_"))) ids << w->objectName().mid(6);
        return ids;
    }
    QStringList mode_ids(GamesArcadeScreen* hub) const {
        QStringList ids;
        for (QWidget* w : hub->root()->findChildren<QWidget*>())
            if (w->objectName().startsWith(QLatin1String("Mode_"))) ids << w->objectName().mid(5);
        return ids;
    }
    // A game without a record gives an empty map, whose fields read as 0.
    QVariantMap progress(const QString& id) const { return profile()->game_progress().value(id).toMap(); }
    // Counts how often the badge was reported, so a double report shows up as 2.
    int flawless() const { return int(badges.log.count(QStringLiteral("flawless"))); }

    FakeGamification gamification;
    FakeBadges badges;
};

TEST_F(GamesHubTest, HubListsByYear) {
    struct Case {
        const char* year;
        const char* stream;
        bool row;
        QStringList modes;
    } cases[] = {
        {"4AM", "", false, {"speed_race", "daily_hub", "ladder", "quiz_points", "find_mistake", "matching"}},
        {"1AS", "science_core", false, {"speed_race", "daily_hub", "ladder", "quiz_points", "find_mistake", "matching"}},
        {"2AS", "mathematics", true, {"daily_hub", "ladder", "quiz_points"}},
        {"3AS", "lettres_philo", true, {"daily_hub", "ladder", "quiz_points"}},
        {"3AS", "mathematics", true, {"daily_hub", "ladder", "quiz_points"}},
    };
    // Each case opens its own hub and closes it again, followed by a frame, so the next one starts
    // from a new identity.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        GamesArcadeScreen* hub = open_hub(c.year, c.stream);
        EXPECT_EQ(bool(shown(hub, "DifficultyRow")), c.row);
        EXPECT_EQ(mode_ids(hub), c.modes);
        QStringList expected;
        // The expected list is built from the catalog in its own order and then filtered, so a new
        // catalog entry needs no change here unless a filter concerns it.
        for (const QVariant& e : MathGameCatalog::builtin_entries(c.year)) {
            const QString id = MathGameCatalog::entry_id(e.toMap());
            // The runner plays 4AM and three 3AS streams, literature not among them.
            const bool runner_plays = QString(c.year) == "4AM" || QString(c.stream) == "mathematics";
            if (id.startsWith("math_runner_") && !runner_plays) continue;
            if ((QString(c.year) == "2AS" || QString(c.year) == "3AS") && !GamesArcadeScreen::SECONDARY_KEEP.contains(id)) continue;
            expected << id;
        }
        EXPECT_EQ(level_ids(hub), expected);
        // The expected list is itself computed, so these lines pin a few known ids. Without them
        // an empty or wrongly filtered expectation could agree with an equally wrong screen.
        if (QString(c.year) == "3AS") EXPECT_TRUE(expected.contains("derivative_match"));
        if (QString(c.year) == "4AM") EXPECT_TRUE(expected.contains("math_runner_4am"));
        if (QString(c.year) == "3AS") EXPECT_EQ(expected.contains("math_runner_3as"), QString(c.stream) == "mathematics");
        if (QString(c.year) == "2AS") EXPECT_FALSE(expected.contains("derivative_clamber"));
        EXPECT_EQ(text_of(hub, "LevelGamesHeading"), QStringLiteral("🎯 ألعاب مستواك (%1)").arg(c.year));
        hub->_close();
        frames(1);
    }
}

TEST_F(GamesHubTest, SmartSections) {
    profile()->set_identity(QStringLiteral("سارة"), "4AM", "");
    // divisor_hunter: 3 stars, 5 plays; sqrt_ninja: 1 star, 2 plays; ladder: 2 stars, 9 plays.
    for (int i = 0; i < 5; ++i) profile()->record_game_result("divisor_hunter", 10, 10, 10);
    // The second and third arguments set the stars: 10 of 10 gives three, 7 of 10 two and 1 of 10
    // one. The fourth is the score kept as best.
    for (int i = 0; i < 2; ++i) profile()->record_game_result("sqrt_ninja", 1, 10, 3);
    for (int i = 0; i < 9; ++i) profile()->record_game_result("ladder", 7, 10, 56);
    // Two games with one play each, to create the tie that is settled by id.
    profile()->record_game_result("bridge_builder", 1, 10, 1);
    profile()->record_game_result("equation_balance", 1, 10, 1);
    profile()->toggle_game_favorite("matching");
    profile()->toggle_game_favorite("geometry_interactive");  // a tool: not in the lookup
    // An id that the catalog does not know must be left out of the favourites without disturbing
    // the others.
    profile()->toggle_game_favorite("gone_game");
    profile()->toggle_game_favorite("speed_race");
    GamesArcadeScreen* hub = open_hub("4AM");
    // Headings and cards lie one after another in a single layout, so a section is the run of
    // cards after its heading. Any other label switches it off again.
    auto section = [&](const char* heading) {
        QStringList ids;
        bool in = false;
        auto* list = shown(hub, "HubList");
        for (int i = 0; i < list->layout()->count(); ++i) {
            QWidget* w = list->layout()->itemAt(i)->widget();
            // Spacers in a layout have no widget.
            if (!w) continue;
            if (qobject_cast<QLabel*>(w)) in = w->objectName() == QLatin1String(heading);
            else if (in && w->objectName() == "GameCard") ids << w->property("game_id").toString();
        }
        return ids;
    };
    // Favourites keep the order in which they were added. The continue list below leaves out
    // divisor_hunter, which already has three stars, and sorts the rest by plays.
    EXPECT_EQ(section("FavouritesHeading"), (QStringList{"matching", "speed_race"}));
    // Ties of one play ordered by id; three at most.
    EXPECT_EQ(section("ContinueHeading"), (QStringList{"ladder", "sqrt_ninja", "bridge_builder"}));
    // Sorted by plays alone, 9, 5 and 2, so a game with three stars stays in.
    EXPECT_EQ(section("MostPlayedHeading"), (QStringList{"ladder", "divisor_hunter", "sqrt_ninja"}));
    // All results were recorded today, however many there were, so the streak is one day.
    EXPECT_EQ(text_of(hub, "GameStreak"), QStringLiteral("🔥 سلسلة الألعاب اليومية: 1 يوم"));
    // The ladder card shows its stars and best score.
    auto* ladder = shown(hub, "Mode_ladder");
    EXPECT_EQ(ladder->findChild<QLabel*>("CardStars")->text().remove(QChar(0x200F)), QStringLiteral("⭐⭐☆   🏆 56"));
    // The favourite button toggles and rebuilds the list.
    ladder->findChild<QAbstractButton*>("CardFavourite")->click();
    EXPECT_TRUE(profile()->is_game_favorite("ladder"));
    // section looks the list up anew. The click has rebuilt the cards, so the ladder pointer must
    // not be used from here on.
    EXPECT_EQ(section("FavouritesHeading"), (QStringList{"matching", "speed_race", "ladder"}));
}

TEST_F(GamesHubTest, NoGamesNoticeWithoutCatalog) {
    // Taken away before the hub opens, so the list is built without a catalog.
    Services::remove(QStringLiteral("MathGameCatalog"));
    GamesArcadeScreen* hub = open_hub("4AM");
    EXPECT_EQ(text_of(hub, "NoGames"), QStringLiteral("لا توجد ألعاب متاحة لهذا المستوى بعد."));
    // A QPointer turns null when the widget is destroyed, so the check below proves deletion and
    // not mere hiding.
    QPointer<GamesArcadeScreen> held(hub);
    press(hub, "HubClose");
    frames(2);
    EXPECT_FALSE(held);
}

TEST_F(GamesHubTest, SpeedRaceStarsAndClock) {
    // The values sit on the edges: 8 right still earns one star and 9 earns two. Three stars at 14
    // do not bring the badge, while 15 do.
    struct Case {
        int right;
        int stars;
        bool flawless;
    } cases[] = {{14, 3, false}, {9, 2, false}, {8, 1, false}, {15, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        // Progress and both logs are cleared so that best scores and counts from one case do not
        // reach the next.
        profile()->set_game_progress({});
        badges.log.clear();
        gamification.awards.clear();
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_speed_start();
        // The race moves to the next question by itself, so no step button is pressed between
        // answers.
        for (int i = 0; i < c.right; ++i) answer(hub, true);
        EXPECT_EQ(hub->speed_score(), c.right);
        EXPECT_EQ(text_of(hub, "SpeedScore"), QStringLiteral("النقاط: %1").arg(c.right));
        // Just past the 60 seconds of a full race, so the clock ends it and not a call from the
        // test.
        seconds(61);
        EXPECT_FALSE(hub->speed_active());
        EXPECT_EQ(progress("speed_race").value("stars").toInt(), c.stars);
        EXPECT_EQ(progress("speed_race").value("best_score").toInt(), c.right);
        EXPECT_EQ(flawless(), c.flawless ? 1 : 0);
        // The first field is the XP, five for each right answer: 14 right give 70. Comparing the
        // whole list also shows that the award is paid once.
        EXPECT_EQ(gamification.awards, QStringList{QStringLiteral("%1|game_completed|arcade||0|1").arg(5 * c.right)});
        EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("أجبت صحيحاً عن %1 سؤالاً").arg(c.right));
        EXPECT_EQ(text_of(hub, "ResultTitle"), QStringLiteral("⏱️ انتهى الوقت!"));
        hub->_close();
        frames(1);
    }
}

TEST_F(GamesHubTest, SpeedRaceWrongAnswersAndPause) {
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_speed_start();
    for (int i = 0; i < 3; ++i) answer(hub, false);
    // Each wrong answer costs five seconds at once: 60 - 3 * 5 = 45. No frame has run yet, so the
    // value is exact.
    EXPECT_DOUBLE_EQ(hub->speed_time_left(), 45.0);
    frames(1);
    const double before = hub->speed_time_left();
    // While the session is suspended, frames still run but must not use up the race time.
    hub->session()->suspend();
    frames(120);
    EXPECT_DOUBLE_EQ(hub->speed_time_left(), before);
    answer(hub, true);  // refused while paused
    EXPECT_EQ(hub->speed_score(), 0);
    hub->session()->resume();
    frames(60);
    EXPECT_LT(hub->speed_time_left(), before);
    EXPECT_TRUE(text_of(hub, "SpeedTime").startsWith(QStringLiteral("⏱️ ")));
    // Nine wrong answers bring the clock to 0: the race ends at the next frame.
    for (int i = 0; i < 9; ++i) answer(hub, false);
    // The nine answers cost 45 seconds and less than that was left, so the clock is held at 0 and
    // does not turn negative.
    EXPECT_EQ(hub->speed_time_left(), 0.0);
    frames(1);
    EXPECT_FALSE(hub->speed_active());
    // A race without a right answer still counts as a play, although it pays nothing.
    EXPECT_EQ(progress("speed_race").value("plays").toInt(), 1);
    EXPECT_TRUE(gamification.awards.isEmpty());  // 0 XP is not paid
    EXPECT_EQ(text_of(hub, "ResultXp"), QStringLiteral("\u2066+0 XP\u2069 ✨"));
}

TEST_F(GamesHubTest, BackInsideTheSpeedRaceDropsIt) {
    GamesArcadeScreen* hub = open_hub("4AM");
    QPointer<GamesArcadeScreen> held(hub);
    hub->_speed_start();
    answer(hub, true);
    // Goes through the back button service, the route a real back press takes, and not through the
    // hub's own close.
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->go_back();
    frames(3);
    EXPECT_FALSE(held);
    // A few more frames give any late end of the race the chance to save or pay something; nothing
    // may appear.
    frames(5);
    EXPECT_TRUE(profile()->game_progress().isEmpty());
    EXPECT_TRUE(gamification.awards.isEmpty());
}

TEST_F(GamesHubTest, DailyChallenge) {
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_daily_start();
    ASSERT_EQ(hub->daily_items().size(), 5u);
    for (int q = 0; q < 5; ++q) {
        // Only the third question is missed, which leaves four right.
        answer(hub, q != 2);
        answer(hub, false);  // a second press on the same question is refused
        press(hub, "NextStep");
    }
    // The first field of the first award is the XP, the same 48 that is saved as the best score.
    EXPECT_EQ(gamification.awards.value(0).section('|', 0, 0), QStringLiteral("48"));
    EXPECT_EQ(progress("daily_hub").value("best_score").toInt(), 48);
    EXPECT_TRUE(profile()->daily_challenge_done_today());
    EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("نتيجتك: \u20664 / 5\u2069\n🔥 سلسلتك: %1 يوم").arg(profile()->current_streak()));
    EXPECT_EQ(flawless(), 0);
}

TEST_F(GamesHubTest, DailyNextTwiceAdvancesOnce) {
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_daily_start();
    answer(hub, true);
    // The raw pointer is used again after the first click. That works because cleared content is
    // still alive within the frame.
    QAbstractButton* next = button(hub, "NextStep");
    next->click();
    next->click();  // the same frame: the old button is cleared and resolved is down
    // An empty text means that there is no result screen, so the second click has not skipped
    // ahead.
    EXPECT_EQ(text_of(hub, "ResultTitle"), QString());
    EXPECT_FALSE(hub->question_locked());
    EXPECT_EQ(text_of(hub, "DailyCount"), QStringLiteral("السؤال \u20662 / 5\u2069"));
}

TEST_F(GamesHubTest, LadderEnds) {
    {
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_ladder_start();
        for (int life = 0; life < 3; ++life) {
            answer(hub, false);
            // After the third miss the game ends by itself and there is no next step to press.
            if (life < 2) press(hub, "NextStep");
        }
        EXPECT_TRUE(gamification.awards.isEmpty());
        // The failed climb is saved as a play with a score of 0, but without an award.
        EXPECT_EQ(progress("ladder").value("plays").toInt(), 1);
        EXPECT_EQ(progress("ladder").value("best_score").toInt(), 0);
        EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("وصلت إلى المحطة 0 من 10"));
        hub->_close();
    }
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_ladder_start();
    // Nine right answers lead from rung 0 to rung 9. The count starts at 0 inside and at 1 on the
    // label, so rung 9 reads as 10 of 10.
    for (int rung = 0; rung < 9; ++rung) {
        answer(hub, true);
        press(hub, "NextStep");
    }
    EXPECT_EQ(hub->ladder_rung(), 9);
    EXPECT_EQ(text_of(hub, "LadderRung"), QStringLiteral("المحطة \u206610 / 10\u2069"));
    const QString before = hub->ladder_question().text;
    // A miss costs one of the three lives but keeps the rung, so the learner tries the top again.
    answer(hub, false);
    press(hub, "NextStep");
    EXPECT_EQ(hub->ladder_rung(), 9);
    EXPECT_EQ(hub->ladder_lives(), 2);
    EXPECT_EQ(text_of(hub, "LadderLives"), QStringLiteral("❤❤"));
    // The last right answer opens the result at once, without a next step.
    answer(hub, true);
    EXPECT_EQ(text_of(hub, "ResultTitle"), QStringLiteral("🏆 وصلت للقمّة!"));
    EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("أكملت المحطات الـ 10 — أنت جاهز لـ BEM!"));
    // The first climb paid nothing, so entry 0 belongs to this one.
    EXPECT_EQ(gamification.awards.value(0).section('|', 0, 0), QStringLiteral("90"));
    // Reaching the top earns the badge even though a life was lost on the way.
    EXPECT_EQ(flawless(), 1);
}

TEST_F(GamesHubTest, PointsQuiz) {
    {  // wrong on question 5 after 60 points
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_quiz_start();
        for (int q = 0; q < 4; ++q) {
            answer(hub, true);
            // Banking counts only before the question is answered. If it worked here, the game
            // would end and the next press would find no button.
            press(hub, "Bank");  // after an answer: nothing
            press(hub, "NextStep");
        }
        EXPECT_EQ(hub->quiz_points(), 60);
        answer(hub, false);
        EXPECT_EQ(text_of(hub, "ResultTitle"), QStringLiteral("❓ إجابة خاطئة"));
        // A wrong answer halves the pay, 60 points giving 30 XP, while the best score keeps the
        // full 60.
        EXPECT_EQ(text_of(hub, "ResultXp"), QStringLiteral("\u2066+30 XP\u2069 ✨"));
        EXPECT_EQ(progress("quiz_points").value("best_score").toInt(), 60);
        hub->_close();
    }
    {  // banking first
        // Clears the earlier run, whose play and best score would otherwise be counted below.
        profile()->set_game_progress({});
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_quiz_start();
        // Leaving before the first answer is allowed and is saved as a play with 0 points.
        press(hub, "Bank");
        EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("خرجت بـ 0 نقطة"));
        EXPECT_EQ(progress("quiz_points").value("plays").toInt(), 1);
        EXPECT_EQ(progress("quiz_points").value("best_score").toInt(), 0);
        hub->_close();
    }
    // Skip, then 50:50 on the next question, each once.
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_quiz_start();
    press(hub, "Skip");
    // Skipping moves on to the next question without giving points.
    EXPECT_EQ(hub->quiz_index(), 1);
    EXPECT_FALSE(button(hub, "Skip")->isEnabled());
    press(hub, "Fifty");
    int disabled = 0;
    for (QAbstractButton* b : hub->option_buttons()) disabled += b->isEnabled() ? 0 : 1;
    // Two of the four options go, and the right one must not be among them.
    EXPECT_EQ(disabled, 2);
    EXPECT_TRUE(hub->option_buttons().value(hub->current_correct())->isEnabled());
    // Calls the helps directly, past their disabled buttons. They must refuse a second use
    // themselves, so the question index stays at 1.
    hub->_quiz_5050();
    hub->_quiz_skip();
    EXPECT_EQ(hub->quiz_index(), 1);
    answer(hub, true);
    EXPECT_EQ(hub->quiz_points(), 10);
    press(hub, "NextStep");
    // The used help stays off on the following question too, as it is spent for the whole game.
    EXPECT_FALSE(button(hub, "Fifty")->isEnabled());
    for (int q = 2; q < 8; ++q) {
        answer(hub, true);
        press(hub, "NextStep");
    }
    EXPECT_EQ(text_of(hub, "ResultTitle"), QStringLiteral("🏆 أكملت المسابقة!"));
    EXPECT_EQ(hub->quiz_points(), 230);
    // All the questions that were answered were right, but a skipped one keeps the badge away.
    EXPECT_EQ(flawless(), 0);
}

TEST_F(GamesHubTest, FindTheMistake) {
    struct Case {
        // True picks the wrong step in every round; false picks the first line, which is never the
        // mistaken one.
        bool solve;
        const char* xp;
        int flawless;
    } cases[] = {{true, "\u2066+40 XP\u2069 ✨", 1}, {false, "\u2066+0 XP\u2069 ✨", 0}};
    for (const Case& c : cases) {
        profile()->set_game_progress({});
        badges.log.clear();
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_mistake_start();
        for (int round = 0; round < 5; ++round) {
            EXPECT_NE(hub->mistake_bad(), 0);
            const auto lines = hub->option_buttons();
            ASSERT_EQ(lines.size(), 3);
            lines[c.solve ? hub->mistake_bad() : 0]->click();
            lines[hub->mistake_bad()]->click();  // only the first choice counts
            // The mistaken step gets the tick whatever was chosen, so the learner sees the
            // solution. A wrong choice is marked with a cross beside it.
            EXPECT_TRUE(lines[hub->mistake_bad()]->text().startsWith(QStringLiteral("✔ الخطوة")));
            if (!c.solve) EXPECT_TRUE(lines[0]->text().startsWith(QStringLiteral("✖ الخطوة 1:   ")));
            press(hub, "NextStep");
        }
        EXPECT_EQ(text_of(hub, "ResultXp"), QString::fromUtf8(c.xp));
        EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("أصبت في %1 من 5").arg(c.solve ? 5 : 0));
        EXPECT_EQ(progress("find_mistake").value("plays").toInt(), 1);
        EXPECT_EQ(flawless(), c.flawless);
        hub->_close();
    }
}

TEST_F(GamesHubTest, Matching) {
    struct Case {
        // With five pairs, 0, 3 and 6 misses make 5, 8 and 11 attempts, which give three, two and
        // one star.
        int misses;  // wrong attempts before each game's matches
        int stars;
    } cases[] = {{0, 3}, {3, 2}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.misses);
        profile()->set_game_progress({});
        GamesArcadeScreen* hub = open_hub("4AM");
        hub->_match_start();
        const auto& pairs = hub->match_pairs();
        ASSERT_EQ(pairs.size(), 5u);
        QSet<QString> values;
        for (const HubPair& p : pairs) values.insert(p.val);
        // The values must differ, or one value could fit two expressions while only one id is
        // accepted.
        EXPECT_EQ(values.size(), 5);
        press(hub, "Value0");  // no expression chosen: only the status line changes
        EXPECT_EQ(text_of(hub, "MatchStatus"), QStringLiteral("اختر عبارة من اليمين أولاً."));
        EXPECT_EQ(hub->match_moves(), 0);
        // Ids 0 and 1 differ, so every round is a miss. The expression is chosen again each time
        // before a value is pressed.
        for (int m = 0; m < c.misses; ++m) {
            press(hub, "Expr0");
            press(hub, "Value1");
        }
        // Buttons are named after the pair's id, so equal numbers make a match wherever they stand
        // on the screen.
        for (int id = 0; id < 5; ++id) {
            press(hub, "Expr" + QString::number(id));
            press(hub, "Value" + QString::number(id));
            if (id == 0) {
                EXPECT_FALSE(button(hub, "Expr0")->isEnabled());
                EXPECT_EQ(text_of(hub, "MatchStatus"), QStringLiteral("✔ مطابقة صحيحة! (1/5)"));
            }
        }
        EXPECT_EQ(text_of(hub, "ResultDetail"), QStringLiteral("أكملت المطابقات في %1 محاولة").arg(5 + c.misses));
        // The XP is the same for every case; misses lower the stars only.
        EXPECT_EQ(text_of(hub, "ResultXp"), QStringLiteral("\u2066+40 XP\u2069 ✨"));
        EXPECT_EQ(progress("matching").value("stars").toInt(), c.stars);
        // Fewer attempts are better here, and the result screen shows no record line for this
        // game.
        EXPECT_FALSE(shown(hub, "ResultRecord"));
        press(hub, "PlayAgain");  // a second game is never a record either
        for (int id = 0; id < 5; ++id) {
            press(hub, "Expr" + QString::number(id));
            press(hub, "Value" + QString::number(id));
        }
        EXPECT_FALSE(shown(hub, "ResultRecord"));
        hub->_close();
    }
}

TEST_F(GamesHubTest, ClearedContentAndAnotherLearner) {
    GamesArcadeScreen* hub = open_hub("4AM");
    hub->_daily_start();
    // A guarded pointer, so the test can tell a button that is still alive from one already
    // deleted.
    QPointer<QAbstractButton> stale = hub->option_buttons().value(0);
    press(hub, "ModeClose");  // back to the list, without a record
    ASSERT_TRUE(stale);
    // The press must be refused because its question is gone; taking it would lock a screen that
    // has no question.
    stale->click();  // the cleared question's button, still alive this frame
    EXPECT_FALSE(hub->question_locked());
    EXPECT_TRUE(profile()->game_progress().isEmpty());
    // Another learner: every guarded press is refused.
    hub->_ladder_start();
    // The learner changes while a game is open. An answer taken now would count for the wrong
    // profile.
    profile()->set_identity(QStringLiteral("ياسين"), "1AS", "science_core");
    answer(hub, true);
    EXPECT_FALSE(hub->question_locked());
    press(hub, "ModeClose");
    // The options are still there, so the close press was refused as well.
    EXPECT_NE(button(hub, "Option0"), nullptr);
}

TEST_F(GamesHubTest, QuestionSource) {
    GamesArcadeScreen* hub = open_hub("1AS", "science_core");
    QSet<QString> served;
    int cards = 0;
    for (int i = 0; i < 40; ++i) {
        // Comes either from a flashcard, which has an id, or from the generator, which leaves the
        // id empty.
        const HubQuestion q = hub->_smart_mcq(2);
        EXPECT_GE(q.options.size(), 2);
        EXPECT_GE(q.correct, 0);
        if (q.id.isEmpty()) continue;
        ++cards;
        // A card may be served only once, so a repeated id fails.
        EXPECT_FALSE(served.contains(q.id)) << qPrintable(q.id);
        served.insert(q.id);
    }
    EXPECT_GT(cards, 0);
    // The set of used cards is emptied on loading once it holds more than 400: 401 are cleared,
    // while 400 below are kept.
    for (int i = 0; i < 401; ++i) hub->srs_used().insert(QStringLiteral("used-%1").arg(i));
    hub->_load_srs_questions();
    EXPECT_TRUE(hub->srs_used().isEmpty());
    for (int i = 0; i < 400; ++i) hub->srs_used().insert(QStringLiteral("used-%1").arg(i));
    hub->_load_srs_questions();
    EXPECT_EQ(hub->srs_used().size(), 400);
    // Without flashcards every question is generated.
    Services::remove(QStringLiteral("FlashcardManager"));
    // Cards already queued could still be served without the service, so the queue is emptied too.
    hub->srs_queue().clear();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(hub->_smart_mcq(1).id.isEmpty());
}

// Every screen of the overlay at a phone size in both modes: nothing squeezed, stacked or cut off.
TEST_F(GamesHubTest, LaysOutWithoutSqueezingOrClipping) {
    profile()->set_identity(QStringLiteral("سارة"), "4AM", "");
    // A saved result and a favourite fill the hub with stars, a score and extra sections, which
    // gives the layout more to fit.
    profile()->record_game_result("ladder", 7, 10, 56);
    profile()->toggle_game_favorite("matching");
    struct Screen {
        const char* name;
        const char* year;
        // Brings the opened hub into the state to be measured, such as a question with its
        // feedback showing or options already struck out.
        std::function<void(GamesArcadeScreen*)> show;
    } screens[] = {
        {"hub", "4AM", [](GamesArcadeScreen*) {}},
        {"hub 2AS", "2AS", [](GamesArcadeScreen*) {}},
        {"speed", "4AM", [](GamesArcadeScreen* h) { h->_speed_start(); }},
        {"daily", "4AM", [](GamesArcadeScreen* h) { h->_daily_start(); answer(h, false); }},
        {"ladder", "4AM", [](GamesArcadeScreen* h) { h->_ladder_start(); answer(h, true); }},
        {"quiz", "4AM", [](GamesArcadeScreen* h) { h->_quiz_start(); h->_quiz_5050(); }},
        {"mistake", "4AM", [](GamesArcadeScreen* h) { h->_mistake_start(); h->option_buttons().value(0)->click(); }},
        {"matching", "4AM", [](GamesArcadeScreen* h) { h->_match_start(); }},
        {"result", "4AM", [](GamesArcadeScreen* h) { h->_speed_start(); h->_speed_end(); }},
    };
    stage->resize(412, 915);
    for (bool light : {true, false}) {
        // The colours are switched before a hub is opened, so each screen is built in the mode
        // under test.
        Services::get<Palette>("Palette")->set_light(light);
        frames(2);
        for (const Screen& sc : screens) {
            SCOPED_TRACE(std::string(sc.name) + (light ? " light" : " dark"));
            GamesArcadeScreen* hub = open_hub(sc.year, QString::fromLatin1(QByteArray(sc.year) == "2AS" ? "mathematics" : ""));
            sc.show(hub);
            // Sizes settle over a few frames; measuring at once could read a layout that is not
            // finished.
            frames(3);
            // Each check returns the names of the offending widgets, so comparing with an empty
            // list prints them when it fails.
            EXPECT_EQ(LayoutCheck::short_wrapped_labels(hub), QStringList());
            EXPECT_EQ(LayoutCheck::cut_off(hub), QStringList());
            EXPECT_EQ(LayoutCheck::reading_faults(hub), QStringList());
            EXPECT_EQ(LayoutCheck::overlaps(hub->root()), QStringList());
            hub->_close();
            frames(1);
        }
    }
}

TEST_F(GamesHubTest, SpeedRaceKeepsTheRightOptionOfALongCard) {
    GamesArcadeScreen* hub = open_hub("4AM");
    // The race shows four options of six. Index 5 lies beyond the first four and must be brought
    // in, 0 is the first, and 3 is the last that would fit anyway.
    for (int correct : {5, 0, 3}) {
        HubQuestion q;
        q.text = QStringLiteral("سؤال");
        q.options = QStringList{"a", "b", "c", "d", "e", "f"};
        q.correct = correct;
        q.id = QStringLiteral("long-%1").arg(correct);
        // Replaces the whole queue, so this card is the one that the race draws first.
        hub->srs_queue() = {q};
        hub->_speed_start();
        QStringList shown;
        // Spare buttons may exist but be hidden. The source property holds the option as given,
        // free of what the label adds for display.
        for (QAbstractButton* b : hub->option_buttons())
            if (!b->isHidden()) shown << b->property("source").toString();
        EXPECT_EQ(shown.size(), 4);
        // The right index must refer to the shortened list, not to the card's own order.
        EXPECT_EQ(shown.value(hub->current_correct()), q.options[correct]);
        answer(hub, true);
        // One point each time round: starting the race again on the same hub resets the score.
        EXPECT_EQ(hub->speed_score(), 1);
    }
}
