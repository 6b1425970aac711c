// The files' JSON text is written by the app's own writer: it must give nlohmann's bytes exactly,
// so files already on disk, their fingerprints and the tests that read them stay as they are.
#include "engine/JsonFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {
using nlohmann::json;
using nlohmann::ordered_json;

// Texts that take every path of the writer: plain ASCII, Arabic and emoji, escapes, controls,
// DEL, and broken UTF-8 (overlong, surrogate, past U+10FFFF, cut short) that is replaced.
const std::string TEXTS[] = {
    "", "a", "question_id", "مراجعة الفصل: الدوال", "😀 ∫ é", "quote \" here", "back\\slash", "line\nfeed\ttab\r",
    std::string("nul\0byte", 8), "\x01\x1f", "del\x7f", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "cut \xe2\x82",
    "\xe0\x80\x80", "\xf0\x8f\xbf\xbf", "\xef\xbf\xbf", "\xf4\x8f\xbf\xbf", "\xc2\x80", "/slash/",
};

template <class J>
J random_value(std::mt19937& rng, int depth) {
    std::uniform_int_distribution<int> kind(0, depth > 4 ? 6 : 8);
    const auto& text = TEXTS[std::uniform_int_distribution<std::size_t>(0, std::size(TEXTS) - 1)(rng)];
    switch (kind(rng)) {
    case 0: return nullptr;
    case 1: return rng() % 2 == 0;
    case 2: return std::int64_t(rng()) - std::int64_t(rng()) * 4096;
    case 3: return std::uint64_t(rng()) * 0x100000001ull;
    case 4: {
        const double pick[] = {0.0, -0.0, 0.1, 1.0, -2.5, 1e300, 1e-300, 3.0e20, std::nan(""),
                               std::numeric_limits<double>::infinity(), double(rng()) / 7.0};
        return pick[rng() % std::size(pick)];
    }
    case 5:
    case 6: return text;
    case 7: {
        J array = J::array();
        for (int i = int(rng() % 4); i > 0; --i) array.push_back(random_value<J>(rng, depth + 1));
        return array;
    }
    default: {
        J object = J::object();
        for (int i = int(rng() % 4); i > 0; --i)
            object[TEXTS[rng() % std::size(TEXTS)] + std::to_string(rng() % 3)] = random_value<J>(rng, depth + 1);
        return object;
    }
    }
}

template <class J>
void expect_same_bytes(const J& value) {
    const auto replace = nlohmann::json::error_handler_t::replace;
    EXPECT_EQ(JsonFile::dump_tabs(value).toStdString(), value.dump(1, '\t', false, replace));
    EXPECT_EQ(JsonFile::dump_compact(value).toStdString(), value.dump(-1, ' ', false, replace));
}

TEST(JsonTextTest, WritesNlohmannsBytesForEveryKindOfValue) {
    for (const json& fixed :
         {json(nullptr), json(true), json(0), json(-1), json(std::numeric_limits<std::int64_t>::min()),
          json(std::numeric_limits<std::uint64_t>::max()), json(0.5), json::array(), json::object(),
          json{{"a", json::array()}, {"b", json::object()}}, json::array({json::array({json::array()})})}) {
        SCOPED_TRACE(fixed.dump());
        expect_same_bytes(fixed);
    }
    for (const std::string& text : TEXTS) expect_same_bytes(json{{text, text}, {"list", {text, 1, text}}});
    std::mt19937 rng(18);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        expect_same_bytes(random_value<json>(rng, 0));
        expect_same_bytes(random_value<ordered_json>(rng, 0));
    }
}
}  // namespace
