// The built-in beginner examples: the fifteen skills, the form of their lines, and nothing for others.
#include "adaptive/Beginner2AS.h"

#include <gtest/gtest.h>

TEST(Beginner2AS, HoldsTheFifteenSkillsWithTheirLineCounts) {
    // The counts are exact, so adding or removing a line of an example means changing its number
    // here too.
    const std::pair<const char*, int> rows[] = {
        {"p_derivative", 4}, {"as2_quadratic_reasoning", 6}, {"as2_domain_composition", 4},
        {"as2_derivative_study", 4}, {"as2_probability_models", 4}, {"as2_statistics_interpretation", 4},
        {"as2_dot_product_plane", 4}, {"as2_trig_reasoning", 4}, {"as2_random_variable", 4},
        {"p_2as_as2_seq_seq_arithmetic", 4}, {"p_2as_as2_seq_seq_geometric", 4},
        {"p_2as_as2_seq_seq_sum_arithmetic", 4}, {"p_2as_as2_seq_seq_sum_geometric", 5},
        {"p_2as_as2_seq_seq_affine", 5}, {"p_2as_as2_seq_seq_monotonic", 3}};
    for (const auto& [id, lines] : rows) {
        const QString skill = QString::fromLatin1(id);
        SCOPED_TRACE(id);
        EXPECT_TRUE(Beginner2AS::has(skill));
        const QStringList steps = Beginner2AS::steps(skill);
        // ASSERT leaves the test here when the count is wrong, so first() below is never called on
        // an empty list.
        ASSERT_EQ(steps.size(), lines);
        EXPECT_TRUE(steps.first().startsWith(QStringLiteral("مثال")));
        for (const QString& line : steps) {
            // An even number of dollar signs means that each formula that is opened is closed
            // again: "$x$ and $y$" has 4. One sign too few would turn the text after it into
            // maths.
            EXPECT_EQ(line.count(QLatin1Char('$')) % 2, 0) << line.toStdString();
            // A line opening with maths is a display line: maths from end to end.
            if (line.startsWith(QLatin1Char('$')))
                EXPECT_TRUE(line.endsWith(QLatin1Char('$')) && line.count(QLatin1Char('$')) == 2) << line.toStdString();
        }
        const QString hint = Beginner2AS::hint(skill);
        EXPECT_FALSE(hint.isEmpty());
        // Hints are plain text, so they can be shown where maths is not drawn.
        EXPECT_FALSE(hint.contains(QLatin1Char('$')));
    }
}

TEST(Beginner2AS, KnowsNoOtherSkill) {
    // These ids are near misses, such as another year's prefix or P_DERIVATIVE for p_derivative.
    // The lookup must match the whole id, with its case.
    for (const char* id : {"p_3as_as2_seq_seq_arithmetic", "as3_quadratic_reasoning", "derivative", "", "P_DERIVATIVE"}) {
        const QString skill = QString::fromLatin1(id);
        EXPECT_FALSE(Beginner2AS::has(skill)) << id;
        // An unknown skill gives an empty list and an empty hint, not another skill's example.
        EXPECT_TRUE(Beginner2AS::steps(skill).isEmpty());
        EXPECT_TRUE(Beginner2AS::hint(skill).isEmpty());
    }
}
