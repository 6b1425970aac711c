#include "engine/Numbers.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {
using Numbers::COUNT;
using Numbers::MAX_COUNT;
using Numbers::SIGNED;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(NumbersTest, WholeNumbersAreHeldToTheirRange) {
    const struct {
        const char* name;
        double value;
        Numbers::Range range;
        qint64 expected;
        bool changed;
    } cases[] = {
        {"decimals are cut off", 5.9, COUNT, 5, false},
        {"below zero", -5, COUNT, 0, true},
        {"a little below zero cuts to zero", -0.5, COUNT, 0, false},
        {"1e300", 1e300, COUNT, MAX_COUNT, true},
        {"infinity", INF, COUNT, MAX_COUNT, true},
        {"minus infinity", -INF, SIGNED, -MAX_COUNT, true},
        {"NaN gives the fallback", NaN, COUNT, 7, true},
        {"past 64 bits", 1.9e19, SIGNED, MAX_COUNT, true},
        {"inside a small range", 25, {0, 23}, 23, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = false;
        EXPECT_EQ(Numbers::whole(c.value, c.range, 7, &changed), c.expected);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST(NumbersTest, JsonNumbersOfEveryForm) {
    const struct {
        const char* text;
        qint64 expected;
        bool changed;
    } cases[] = {
        {"42", 42, false},
        {"42.7", 42, false},
        {"-3", 0, true},
        {"9223372036854775807", MAX_COUNT, true},
        {"9223372036854775808", MAX_COUNT, true},   // unsigned: would wrap read as signed
        {"18446744073709551615", MAX_COUNT, true},
        {"-9223372036854775808", 0, true},
        {"1e300", MAX_COUNT, true},
        {"-1e19", 0, true},
        {"\"12\"", -1, false},       // not a number: the fallback
        {"true", -1, false},
        {"null", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = nlohmann::json::parse(c.text);
        bool changed = false;
        EXPECT_EQ(Numbers::whole(value, COUNT, -1, &changed), c.expected);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(Numbers::whole(nlohmann::ordered_json::parse(c.text), COUNT, -1), c.expected);
    }
}

TEST(NumbersTest, ServerFieldsOfEveryType) {
    const struct {
        const char* name;
        QVariant value;
        qint64 expected;
    } cases[] = {
        {"int", QVariant(12), 12},
        {"huge unsigned", QVariant::fromValue(std::numeric_limits<quint64>::max()), MAX_COUNT},
        {"negative long", QVariant::fromValue(qint64(-9)), 0},
        {"double", QVariant(1e300), MAX_COUNT},
        {"NaN", QVariant(NaN), -1},
        {"numeric text", QVariant(QStringLiteral("12")), 12},
        {"other text", QVariant(QStringLiteral("lots")), -1},
        {"boolean", QVariant(true), -1},
        {"nothing", QVariant(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Numbers::whole(c.value, COUNT, -1), c.expected);
    }
}

TEST(NumbersTest, RealsAndSums) {
    bool changed = false;
    EXPECT_EQ(Numbers::real(NaN, 1.3, 3.0, 2.5, &changed), 2.5);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Numbers::real(INF, 0, 10, 1), 10);
    EXPECT_EQ(Numbers::real(2.0, 1.3, 3.0, 2.5), 2.0);
    EXPECT_EQ(Numbers::real(nlohmann::json("x"), 0, 1, 0.5), 0.5);

    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(Numbers::add(MAX_COUNT, 1), MAX_COUNT);
    EXPECT_EQ(Numbers::add(max, max), MAX_COUNT);
    EXPECT_EQ(Numbers::add(5, -9), 0);
    EXPECT_EQ(Numbers::add(std::numeric_limits<qint64>::min(), -1, SIGNED), -MAX_COUNT);
    EXPECT_EQ(Numbers::add(40, 2), 42);
}

}  // namespace

namespace {
// Values from outside that no integer type holds, or that only a checked read may take.
TEST(NumbersTest, CheckedReadsTakeOnlyWholeNumbersInRange) {
    const struct {
        const char* text;
        Numbers::Range range;
        std::optional<qint64> expected;
    } cases[] = {
        {"1e308", Numbers::UNIX, std::nullopt},
        {"-1e308", Numbers::SIGNED, std::nullopt},
        {"9223372036854775808", Numbers::SIGNED, std::nullopt},   // 2^63
        {"18446744073709551617", Numbers::SIGNED, std::nullopt},  // 2^64 + 1, read as a double
        {"18446744073709551615", Numbers::COUNT, std::nullopt},   // 2^64 - 1, read unsigned
        {"-1", Numbers::COUNT, std::nullopt},
        {"\"12\"", Numbers::COUNT, std::nullopt},
        {"true", Numbers::COUNT, std::nullopt},
        {"null", Numbers::COUNT, std::nullopt},
        {"1735689600", Numbers::UNIX, 1735689600},
        {"12.75", Numbers::COUNT, 12},
        {"-3", Numbers::SIGNED, -3},
        {"253402300799", Numbers::UNIX, Numbers::MAX_UNIX},
        {"253402300800", Numbers::UNIX, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numbers::checked(nlohmann::json::parse(c.text), c.range), c.expected);
        EXPECT_EQ(Numbers::checked(nlohmann::ordered_json::parse(c.text), c.range), c.expected);
    }
    for (const double d : {NaN, INF, -INF, 1e308, -1e308, 9223372036854775808.0}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Numbers::checked(d, Numbers::SIGNED), std::nullopt);
    }
}
}  // namespace
