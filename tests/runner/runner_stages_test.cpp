// The generators' particular rows, the stages with their ids and opening rule, and the decks.
#include "runner/MathRunnerModel.h"
#include "runner/RunnerTopicBank.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {
using M = MathRunnerModel;
using Make = std::function<RunnerQuestion(std::mt19937&)>;

// The first question a seed makes that meets the condition; the empty record when none of many does.
RunnerQuestion first_where(const Make& make, const std::function<bool(const RunnerQuestion&)>& wanted) {
    // Seeds are tried from 0 upward and each gives one question, so a search finds the same
    // question on every run. Rows whose numbers are rare rely on this, and many of them test for
    // the empty record before reading fields.
    for (quint32 seed = 0; seed < 200000; ++seed) {
        std::mt19937 r(seed);
        RunnerQuestion q = make(r);
        if (wanted(q)) return q;
    }
    return {};
}

// Works on its own copy, so the question keeps its button order. Comparing two sorted lists
// ignores that order but still notices a repeated or missing number.
std::vector<int> sorted(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Each seed's questions of one maker, all meeting the condition.
void always(const Make& make, const std::function<void(const RunnerQuestion&)>& check) {
    // Every seed gets a fresh generator, so what one question draws cannot shift the next. A check
    // that returns early skips just that seed's question.
    for (quint32 seed = 0; seed < 300; ++seed) {
        std::mt19937 r(seed);
        check(make(r));
    }
}

// Each row is a closure run by the loop at the end. A failed ASSERT leaves that closure alone, so
// the later rows still run and report their own results.
TEST(RunnerRowsTest, GeneratorRows) {
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"4AM stage 1: topic 0 an equation, 1 a square root, 2 the order of operations",
         [] {
             always([](auto& r) { return M::make_stage_question("4AM", 1, 0, 0, r); },
                    [](const RunnerQuestion& q) {
                        EXPECT_EQ(q.prompt, QStringLiteral("ما حل المعادلة؟"));
                        // The right answer must be the solution itself, not a number met on the
                        // way to it.
                        EXPECT_EQ(q.value, q.x);
                        EXPECT_EQ(q.difficulty, 1);
                    });
             always([](auto& r) { return M::make_stage_question("4AM", 1, 0, 1, r); },
                    [](const RunnerQuestion& q) { EXPECT_TRUE(q.formula.startsWith(QLatin1String("\\sqrt{"))); });
             always([](auto& r) { return M::make_stage_question("4AM", 1, 0, 2, r); },
                    [](const RunnerQuestion& q) { EXPECT_EQ(q.prompt, QStringLiteral("احترم أولوية العمليات.")); });
         }},
        {"4AM stage 2: topics 0 and 1 take either template, the variant kept as the serial",
         [] {
             for (int t : {0, 1}) {
                 // Both sets gather what 300 seeds produce. A size of exactly two proves that each
                 // template turns up and that no third one does.
                 QSet<QString> prompts;
                 QSet<int> serials;
                 always([t](auto& r) { return M::make_stage_question("4AM", 2, 3, t, r); },
                        [&](const RunnerQuestion& q) {
                            prompts << q.prompt;
                            // The call passes 3 as its third argument, yet the serials seen are 0
                            // and 1, so here the field tells which template was taken.
                            serials << q.serial;
                            EXPECT_EQ(q.difficulty, 2);
                        });
                 EXPECT_EQ(prompts.size(), 2);
                 EXPECT_EQ(serials, (QSet<int>{0, 1}));
             }
         }},
        {"a core question made directly carries no level; through a stage it carries the stage",
         [] {
             std::mt19937 r(8);
             const RunnerQuestion direct = M::make_question("4AM", 2, r, 0);
             EXPECT_FALSE(direct.difficulty);
             // Other rows compare mode with a text, and a QString has no truth value of its own,
             // so this asks whether a mode is present at all.
             EXPECT_FALSE(direct.mode);
             EXPECT_EQ(direct.skill, QStringLiteral("الحساب العددي"));
             // The generator goes on from where the direct question left it, which does no harm
             // because the level comes from the stage argument 2 and not from the draw or from the
             // 5 beside it.
             const RunnerQuestion staged = M::make_stage_question("4AM", 2, 5, 2, r);
             EXPECT_EQ(staged.difficulty, 2);
         }},
        {"v − b may be negative: an equation answering 2 with b 6 offers −4",
         [] {
             // The search fixes x and b but leaves a open, so the expected options below have to
             // be written in terms of q.a.
             const RunnerQuestion q = first_where([](auto& r) { return M::make_question("4AM", 0, r, 1); },
                                                  [](const RunnerQuestion& q) { return q.x == 2 && q.b == 6; });
             ASSERT_FALSE(q.empty());
             EXPECT_EQ(q.value, 2);
             // The wrong answers are the value plus a and the value minus b: with b 6 the second
             // is 2 − 6 = −4. A generator that dropped negative options would fail here.
             EXPECT_EQ(sorted(q.options), sorted({2, 2 + q.a, -4}));
         }},
        {"a race subtraction is never negative; with a = b the others lie in 1-3",
         [] {
             // Six rounds of 300 seeds cover 1800 subtractions. The fourth argument, 1, picks the
             // operation.
             for (int round = 0; round < 6; ++round)
                 always([round](auto& r) { return M::make_reflex_question("4AM", round, 1, r); },
                        [](const RunnerQuestion& q) {
                            EXPECT_GE(q.value, 0);
                            EXPECT_LE(q.b, q.a);
                            // Equal numbers are the edge case: the answer is 0, so taking anything
                            // away from it would offer a negative choice. Unequal pairs have
                            // passed their two checks and stop here.
                            if (q.a != q.b) return;
                            EXPECT_EQ(q.value, 0);
                            for (int o : q.options)
                                if (o != 0) EXPECT_TRUE(o >= 1 && o <= 3) << o;
                        });
         }},
        {"the race's level and skill follow the round",
         [] {
             // One draw is enough, since level, texts, serial and operation follow from the
             // arguments. The two numbers depend on the draw, so they are held to upper bounds
             // instead of exact values.
             std::mt19937 r(4);
             const RunnerQuestion q = M::make_reflex_question("4AM", 5, 2, r);
             EXPECT_EQ(q.difficulty, 3);
             // The level is written with the Western digit 3 and the total with the Arabic-Indic
             // ٤. The comparison is exact, so making the two digits alike in the generator would
             // break it.
             EXPECT_EQ(q.skill, QStringLiteral("حساب سريع · مستوى 3 من ٤"));
             EXPECT_EQ(q.prompt, QStringLiteral("اختر الناتج"));
             EXPECT_EQ(q.serial, 5);
             EXPECT_EQ(q.operation, 2);
             EXPECT_LE(q.a, 3);
             EXPECT_LE(q.b, 5);
         }},
        {"the union with a = b = 9 answers 99 with 99, 100 and 90",
         [] {
             // The arguments after the year are topic 5, level 3 and serial 0. Two nines in the
             // same variant are an uncommon draw, hence the search.
             const RunnerQuestion q =
                 first_where([](auto& r) { return MathRunnerTopicBank::make("3AS", 5, 3, 0, r); },
                             [](const RunnerQuestion& q) { return q.variant == 2 && q.a == 9 && q.b == 9; });
             ASSERT_FALSE(q.empty());
             EXPECT_EQ(q.value, 99);
             // For two independent events of 9/10 the union is 0.9 + 0.9 − 0.81 = 0.99. Adding 9
             // to 99 would give 108, which is no percentage, so 100 stands in its place; the other
             // option is 99 − 9 = 90.
             EXPECT_EQ(sorted(q.options), (std::vector<int>{90, 99, 100}));
             EXPECT_TRUE(q.explanation.contains(QStringLiteral("النتيجة 99%.")));
         }},
        {"a percent answer of 30 reads 30% in its explanation",
         [] {
             // The condition looks at the value alone, so whichever variant first answers 30 must
             // produce this whole sentence, with the unit directly behind the number.
             const RunnerQuestion q =
                 first_where([](auto& r) { return MathRunnerTopicBank::make("4AM", 3, 1, 0, r); },
                             [](const RunnerQuestion& q) { return q.value == 30; });
             ASSERT_FALSE(q.empty());
             EXPECT_EQ(q.explanation,
                       QStringLiteral("نطبّق القاعدة على المعطيات؛ النتيجة 30%. راجع العملية ثم جرّب بوابة جديدة."));
         }},
        {"percentage variants 0 and 1 carry no unit and take v, v + a, v − b",
         [] {
             // All three levels are walked because a variant number is counted within its level,
             // and the rule about units has to hold in each of them.
             for (int level = 1; level <= 3; ++level)
                 always([level](auto& r) { return MathRunnerTopicBank::make("4AM", 6, level, 0, r); },
                        [](const RunnerQuestion& q) {
                            // Variant 2 is the one that carries a unit. It leaves before the
                            // options are compared, since the plain offsets are claimed for
                            // variants 0 and 1 alone.
                            if (q.variant == 2) {
                                EXPECT_EQ(q.answer_unit, QStringLiteral("%"));
                                return;
                            }
                            EXPECT_EQ(q.answer_unit, QString());
                            EXPECT_EQ(sorted(q.options), sorted({q.value, q.value + q.a, q.value - q.b}));
                        });
         }},
        {"statistics 3.2 may show a negative first value and still answers a + b",
         [] {
             // In a name such as 3.2 the first number is the level and the second the variant.
             // Asking for b < a picks a draw in which the first number of the sum falls below
             // zero.
             const RunnerQuestion q =
                 first_where([](auto& r) { return MathRunnerTopicBank::make("4AM", 4, 3, 0, r); },
                             [](const RunnerQuestion& q) { return q.variant == 2 && q.b < q.a; });
             ASSERT_FALSE(q.empty());
             // The prefix includes the minus sign, so it shows that the negative number stands
             // first inside the fraction. The answer must stay a + b all the same.
             EXPECT_TRUE(q.formula.startsWith(QStringLiteral("\\frac{-"))) << qPrintable(q.formula);
             EXPECT_EQ(q.value, q.a + q.b);
         }},
        {"4AM topic 3 is probability and 7 trigonometry; 3AS 5 probability and 13 integration",
         [] {
             // A topic number means something different in each year: 5 is probability for 3AS,
             // while 4AM has it at 3. The skill name shows which topic was really played, whatever
             // the shared generator draws.
             std::mt19937 r(1);
             EXPECT_EQ(M::make_stage_question("4AM", 1, 0, 3, r).skill, QStringLiteral("الاحتمالات"));
             EXPECT_EQ(M::make_stage_question("4AM", 1, 0, 7, r).skill, QStringLiteral("المثلثات"));
             // 4AM has eight topics, 0 to 7, so 99 is held to 7 and gives the same skill as the
             // line above.
             EXPECT_EQ(M::make_stage_question("4AM", 1, 0, 99, r).skill, QStringLiteral("المثلثات"));
             EXPECT_EQ(M::make_stage_question("3AS", 1, 0, 5, r).skill, QStringLiteral("الاحتمالات"));
             EXPECT_EQ(M::make_stage_question("3AS", 1, 0, 13, r).skill, QStringLiteral("التكامل"));
             // Stage 2, serial 4 and topic 8 all differ, so two arguments exchanged on the way
             // into the record would show up in the checks below.
             const RunnerQuestion bank = M::make_3as_stage_question(2, 4, 8, r);
             EXPECT_EQ(bank.mode, QStringLiteral("topic_adventure"));
             EXPECT_EQ(bank.topic, 8);
             EXPECT_EQ(bank.serial, 4);
             EXPECT_EQ(bank.difficulty, 2);
         }},
        {"a negative topic plays the first topic",
         [] {
             std::mt19937 r(1);
             // Three makers are asked because each has to deal with a negative number: the 4AM
             // topics, the 3AS topics and the race's operations all fall back to entry 0.
             EXPECT_EQ(M::make_stage_question("4AM", 1, 0, -3, r).topic, 0);
             EXPECT_EQ(M::make_stage_question("3AS", 1, 0, -3, r).skill, QStringLiteral("المشتقات"));
             EXPECT_EQ(M::make_reflex_question("4AM", 0, -1, r).operation, 0);
         }},
        {"simple computation 1.0 with a = 3, b = 4 shows the rule 3+4=7",
         [] {
             // Both numbers and the variant are fixed by the search, which allows whole texts to
             // be compared below.
             const RunnerQuestion q = first_where([](auto& r) { return M::make_3as_stage_question(1, 0, 3, r); },
                                                  [](const RunnerQuestion& q) {
                                                      return q.variant == 0 && q.a == 3 && q.b == 4;
                                                  });
             ASSERT_FALSE(q.empty());
             EXPECT_EQ(q.formula, QStringLiteral("3+4=?"));
             EXPECT_EQ(q.rule_formula, QStringLiteral("3+4=7"));
             // The id joins level, topic and variant in that order: level 1, topic 3, variant 0
             // make 1_3_0.
             EXPECT_EQ(q.template_id, QStringLiteral("1_3_0"));
             EXPECT_EQ(q.explanation, QStringLiteral("نجمع: 3 + 4 = 7."));
         }},
        {"derivatives 1.2 answers 0 with the options 0, a and −b",
         [] {
             always([](auto& r) { return M::make_3as_stage_question(1, 0, 0, r); },
                    [](const RunnerQuestion& q) {
                        if (q.variant != 2) return;
                        EXPECT_EQ(q.value, 0);
                        // A constant has derivative 0, so the usual offsets shrink to 0 + a and 0
                        // − b. The right answer has to stay apart from both.
                        EXPECT_EQ(sorted(q.options), sorted({0, q.a, -q.b}));
                        EXPECT_EQ(q.rule_formula, QStringLiteral("(c)'=0"));
                    });
         }},
        {"prompts that differ from the topic's own",
         [] {
             const RunnerQuestion q = first_where([](auto& r) { return M::make_3as_stage_question(3, 0, 2, r); },
                                                  [](const RunnerQuestion& q) { return q.variant == 2; });
             // The interval in the prompt is filled from the question's own number, so a prompt
             // built from another draw than the formula would fail.
             EXPECT_EQ(q.prompt, QStringLiteral("على المجال x > %1، حل المعادلة.").arg(q.a));
             const RunnerQuestion lim = first_where([](auto& r) { return M::make_3as_stage_question(3, 0, 4, r); },
                                                    [](const RunnerQuestion& q) { return q.variant == 1; });
             // Here the placeholder takes a product: a = 2 and b = 3 would read 1 + 6x > 0.
             EXPECT_EQ(lim.prompt, QStringLiteral("على المجال 1 + %1x > 0، احسب النهاية.").arg(lim.a * lim.b));
             // Variant 0 of the same topic and level needs no interval and must fall back to the
             // topic's common prompt.
             const RunnerQuestion plain = first_where([](auto& r) { return M::make_3as_stage_question(3, 0, 4, r); },
                                                      [](const RunnerQuestion& q) { return q.variant == 0; });
             EXPECT_EQ(plain.prompt, QStringLiteral("احسب النهاية."));
         }},
    };
    for (const auto& c : cases) {
        // The trace lasts until the end of this pass and puts the row's name on every failure
        // raised inside the closure.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(RunnerStagesTest, IdsNamesAndWhoPlays) {
    // The id is built from the lower-case year, the kind of run and the stage number. Saved
    // progress is looked up by these texts, so a changed spelling would shut stages that were
    // already opened.
    EXPECT_EQ(M::stage_id("3AS", false, 2), QStringLiteral("math_runner_3as_curriculum_stage_2"));
    EXPECT_EQ(M::stage_id("4AM", true, 1), QStringLiteral("math_runner_4am_reflex_stage_1"));
    EXPECT_EQ(M::game_id("4AM"), QStringLiteral("math_runner_4am"));
    EXPECT_EQ(M::adventure_name(1), QStringLiteral("شاطئ الشرارة"));
    EXPECT_EQ(M::adventure_name(3), QStringLiteral("جزيرة الكنز"));
    // A number past the last adventure gives an empty name; it is not held to 3.
    EXPECT_EQ(M::adventure_name(4), QString());
    EXPECT_EQ(M::topics_for("3AS").size(), 14);
    EXPECT_EQ(M::topics_for("4AM").size(), 8);
    EXPECT_EQ(M::topics_for("3AS", true), M::TOPICS_REFLEX);
    // 4AM plays with or without a stream, while 3AS needs one of the listed ones and an empty
    // stream is not enough. The last row shows that the year must match in upper and lower case.
    const struct {
        const char* year;
        const char* stream;
        bool plays;
    } who[] = {
        {"3AS", "lettres_philo", false}, {"1AS", "science_core", false}, {"4AM", "common_core", true},
        {"4AM", "", true},               {"3AS", "mathematics", true},   {"3AS", "technical_math", true},
        {"3AS", "experimental_sciences", true}, {"3AS", "", false},      {"3am", "mathematics", false},
    };
    for (const auto& w : who) EXPECT_EQ(M::available(w.year, w.stream), w.plays) << w.year << " " << w.stream;
}

// A stage above 1 opens through the stage just before it, in the same year and the same kind of
// run: 3AS curriculum stage 3 looks for math_runner_3as_curriculum_stage_2. Stage 1 needs no
// entry.
TEST(RunnerStagesTest, OpeningRule) {
    // The parameter is a QVariant so that a row can store a text where a bool belongs. Every entry
    // also has stars, which must not open anything by themselves.
    auto passed_entry = [](const QVariant& passed) { return QVariantMap{{"stars", 2}, {"passed", passed}}; };
    const QVariantMap race_1{{"math_runner_4am_reflex_stage_1", passed_entry(true)}};
    const struct {
        const char* name;
        QVariantMap progress;
        const char* year;
        bool reflex;
        int stage;
        bool open;
    } cases[] = {
        {"an empty map opens stage 1", {}, "4AM", false, 1, true},
        {"an empty map keeps stage 2 shut", {}, "4AM", false, 2, false},
        {"an empty map keeps stage 3 shut", {}, "3AS", true, 3, false},
        {"a passed race stage 1 opens race stage 2", race_1, "4AM", true, 2, true},
        {"but not the topic adventure's stage 2", race_1, "4AM", false, 2, false},
        {"nor another year's", race_1, "3AS", true, 2, false},
        {"nor stage 3", race_1, "4AM", true, 3, false},
        {"an entry without passed", {{"math_runner_3as_curriculum_stage_1", QVariantMap{{"stars", 3}}}}, "3AS", false, 2, false},
        {"passed false", {{"math_runner_3as_curriculum_stage_2", passed_entry(false)}}, "3AS", false, 3, false},
        {"passed true", {{"math_runner_3as_curriculum_stage_2", passed_entry(true)}}, "3AS", false, 3, true},
        {"a damaged passed", {{"math_runner_3as_curriculum_stage_1", passed_entry("true")}}, "3AS", false, 2, false},
        {"an entry that is no map", {{"math_runner_3as_curriculum_stage_1", true}}, "3AS", false, 2, false},
    };
    // The damaged row holds the text "true", which QVariant would gladly convert to a true bool.
    // Expecting it shut means that the stored type counts too.
    for (const auto& c : cases) EXPECT_EQ(M::stage_unlocked(c.progress, c.year, c.reflex, c.stage), c.open) << c.name;
}

TEST(RunnerStagesTest, PassTargets) {
    // The rows sit on either side of each target: 2 of 2, 3 of 4 and 5 of 6. Stages 7 and 0 lie
    // outside the range and must play as stages 3 and 1.
    const struct {
        int stage, deck, correct;
        bool passed;
    } cases[] = {{1, 2, 1, false}, {1, 2, 2, true}, {2, 4, 2, false}, {2, 4, 3, true},
                 {3, 6, 4, false}, {3, 6, 5, true}, {7, 6, 5, true},  {0, 2, 2, true}};
    for (const auto& c : cases) {
        M model;
        model.start_stage("4AM", 3, c.stage, 0);
        EXPECT_EQ(int(model.questions.size()), c.deck);
        EXPECT_EQ(model.phase, M::READ);
        // The count is written straight into the model, so no run has to be played. Before the
        // phase is FINISHED even a sufficient count must not pass.
        model.correct = c.correct;
        EXPECT_FALSE(model.passed()) << "not before the end";
        model.phase = M::FINISHED;
        EXPECT_EQ(model.passed(), c.passed) << c.stage << " " << c.correct;
        // The table starts at index 0 and stages at 1, so the stage is first held to 1-3 and then
        // lowered by one: stage 7 reads index 2, stage 0 reads index 0.
        EXPECT_EQ(model.pass_target(), M::STAGE_TARGETS[std::size_t(std::clamp(c.stage, 1, 3) - 1)]);
    }
}

TEST(RunnerStagesTest, Decks) {
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a single topic with an empty pool plays only that topic",
         [] {
             M model;
             // After the year come the seed, the stage and the topic; the two flags and the pool
             // are left at their defaults.
             model.start_stage("3AS", 11, 3, 7);
             for (const RunnerQuestion& q : model.questions) EXPECT_EQ(q.topic, 7);
             EXPECT_EQ(model.topic, 7);
         }},
        {"neither a topic nor a pool plays the first topic",
         [] {
             M model;
             model.start_stage("4AM", 11, 2, -1);
             // The model keeps the −1 it was given, although the questions play topic 0. Code that
             // reads model.topic must therefore be ready for a negative number.
             EXPECT_EQ(model.topic, -1);
             for (const RunnerQuestion& q : model.questions) EXPECT_EQ(q.topic, 0);
         }},
        {"a topic above the list is held to the last",
         [] {
             M model;
             model.start_stage("4AM", 11, 1, 42);
             // At the upper end the field itself is corrected, from 42 to 7, unlike the −1 above.
             EXPECT_EQ(model.topic, 7);
             for (const RunnerQuestion& q : model.questions) EXPECT_EQ(q.skill, QStringLiteral("المثلثات"));
         }},
        {"the pool keeps each valid topic once, in order, and the deck cycles it",
         [] {
             M model;
             // The second 6 is a repeat, and −1, 8 and 99 lie outside 0 to 7, which leaves 6 and 1
             // in the order they were given.
             model.start_stage("4AM", 5, 3, -1, false, false, {6, 6, -1, 99, 1, 8});
             EXPECT_EQ(model.selected_topics, (std::vector<int>{6, 1}));
             // Which topic comes first is left open. As 6 + 1 = 7, the other one is 7 − first, so
             // the deck must read 6, 1, 6, 1 or 1, 6, 1, 6 and so on.
             const int first = model.questions[0].topic;
             for (std::size_t n = 0; n < model.questions.size(); ++n)
                 EXPECT_EQ(model.questions[n].topic, n % 2 == 0 ? first : 7 - first);
         }},
        {"the race's stage 2 plays rounds 2, 2, 3, 3 at level 2, numbers up to 9",
         [] {
             for (qint64 seed = 0; seed < 40; ++seed) {
                 M model;
                 model.start_stage("3AS", seed, 2, 0, false, true);
                 // The loop below reads four fixed positions, so a shorter deck has to stop the
                 // row here.
                 ASSERT_EQ(model.questions.size(), 4u);
                 // Each round gives two questions, and stage 2 starts at round 2 rather than 0.
                 // Rounds 2 and 3 both belong to level 2.
                 const int rounds[] = {2, 2, 3, 3};
                 for (std::size_t n = 0; n < 4; ++n) {
                     const RunnerQuestion& q = model.questions[n];
                     EXPECT_EQ(q.serial, rounds[n]);
                     EXPECT_EQ(q.difficulty, 2);
                     EXPECT_EQ(q.mode, QStringLiteral("reflex"));
                     EXPECT_LE(q.a, 9);
                     EXPECT_LE(q.b, 9);
                 }
             }
         }},
        {"a deck holds no formula twice where the draws allow",
         [] {
             // 60 seeds with 14 topics make 840 decks. Stage 3 has six questions, so six different
             // formulas mean that none was repeated.
             for (qint64 seed = 0; seed < 60; ++seed)
                 for (int t = 0; t < 14; ++t) {
                     M model;
                     model.start_stage("3AS", seed, 3, t);
                     QSet<QString> formulas;
                     for (const RunnerQuestion& q : model.questions) formulas << q.formula;
                     EXPECT_EQ(formulas.size(), 6) << t;
                 }
         }},
        {"two models with the same arguments agree on deck and layouts",
         [] {
             M first, second;
             // The seed is larger than 32 bits can hold, so the whole qint64 has to go through the
             // same steps in both models.
             first.start_stage("3AS", 123456789012LL, 3, -1, true, false, {0, 4, 9, 13});
             second.start_stage("3AS", 123456789012LL, 3, -1, true, false, {0, 4, 9, 13});
             ASSERT_EQ(first.questions.size(), second.questions.size());
             for (std::size_t n = 0; n < first.questions.size(); ++n) {
                 EXPECT_EQ(first.questions[n].formula, second.questions[n].formula);
                 EXPECT_EQ(first.questions[n].options, second.questions[n].options);
             }
             // The lanes of obstacles and pickups must also follow from the arguments. Otherwise
             // two players of one seed would meet the same questions on different tracks.
             EXPECT_EQ(first.obstacles[0].lane, second.obstacles[0].lane);
             EXPECT_EQ(first.pickups[4].lane, second.pickups[4].lane);
             EXPECT_EQ(first.speed, 6.5);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// A record challenge's deck must come out alike on every device and build: kept here whole.
TEST(RunnerStagesTest, KeptDeck) {
    // Options are listed in the order of the gates and are not sorted, so the shuffle is held
    // fixed too. In the first row 5x + 4 = 19 gives 3, beside 3 + 5 = 8 and 3 − 4 = −1.
    const struct {
        const char* formula;
        std::vector<int> options;
    } kept[] = {
        {"f(x)=5x+4,\\ f(x)=19,\\ x=?", {-1, 8, 3}},
        {"6e^0+e^{\\ln(3)}=?", {6, 15, 9}},
        {"\\overline x=\\frac{3+2\\times6}{3}=?", {8, 1, 5}},
        {"P(A)=\\frac{7}{10},\\ P(B)=\\frac{6}{10},\\ P(A\\cup B)=?\\%", {88, 82, 95}},
        {"\\int_0^1(18x^2+2x)\\,dx=?", {7, 13, 6}},
        {"\\mathrm{Im}((4+1i)(3+i))=?", {11, 6, 7}},
    };
    M model;
    // All 14 topics go into the pool but the deck has room for six, so the row also fixes which
    // topics are chosen. One more or one fewer draw anywhere before a question changes everything
    // after it.
    std::vector<int> all(14);
    for (int t = 0; t < 14; ++t) all[std::size_t(t)] = t;
    model.start_stage("3AS", 20260101, 3, -1, false, false, all);
    ASSERT_EQ(model.questions.size(), std::size(kept));
    for (std::size_t n = 0; n < std::size(kept); ++n) {
        EXPECT_EQ(model.questions[n].formula, QString::fromUtf8(kept[n].formula));
        EXPECT_EQ(model.questions[n].options, kept[n].options);
    }
}

}  // namespace
