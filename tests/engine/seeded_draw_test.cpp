#include "engine/SeededDraw.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SeededDrawTest, DrawsMatchAKeptListOnEveryStandardLibrary) {
    std::mt19937 generator(1);
    std::vector<quint32> draws;
    for (quint32 bound : {1u, 2u, 3u, 7u, 1000u, 4294967295u}) draws.push_back(SeededDraw::bounded_draw(generator, bound));
    EXPECT_EQ(draws, (std::vector<quint32>{0u, 1u, 2u, 4u, 368u, 491263u}));
}

TEST(SeededDrawTest, LargeBoundsAreNotBiasedTowardSmallRemainders) {
    // With a bound of 3·2^30 a plain remainder would give values below 2^30 half the time.
    std::mt19937 generator(7);
    const quint32 bound = 3u << 30;
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const quint32 value = SeededDraw::bounded_draw(generator, bound);
        ASSERT_LT(value, bound);
        low += value < (1u << 30);
    }
    EXPECT_NEAR(double(low) / draws, 1.0 / 3.0, 0.02);
}

TEST(SeededDrawTest, BetweenStaysInItsBoundsAndFollowsTheBoundedDraw) {
    const struct {
        const char* name;
        int low, high;
    } cases[] = {
        {"lanes", 0, 2},
        {"a trail move", 1, 2},
        {"negative offsets", -3, 3},
        {"one value", 5, 5},
        {"the whole int range", INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 generator(42), twin(42);
        for (int i = 0; i < 200; ++i) {
            const int value = SeededDraw::between(generator, c.low, c.high);
            EXPECT_GE(value, c.low);
            EXPECT_LE(value, c.high);
            const qint64 count = qint64(c.high) - c.low + 1;
            const qint64 expected = count > qint64(UINT_MAX) ? qint64(c.low) + qint64(twin())
                                                             : qint64(c.low) + SeededDraw::bounded_draw(twin, quint32(count));
            EXPECT_EQ(value, expected);
        }
    }
    std::mt19937 generator(3), untouched(3);
    EXPECT_EQ(SeededDraw::between(generator, 4, 1), 4);
    EXPECT_EQ(generator(), untouched());  // an empty range draws nothing
}

TEST(SeededDrawTest, ShuffleIsAKeptPermutation) {
    std::mt19937 generator(2026);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    SeededDraw::shuffle(generator, list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list, (std::vector<int>{0, 3, 5, 4, 7, 2, 6, 1}));
    std::vector<int> single{9}, none;
    SeededDraw::shuffle(generator, single);
    SeededDraw::shuffle(generator, none);
    EXPECT_EQ(single, std::vector<int>{9});
}

}  // namespace
