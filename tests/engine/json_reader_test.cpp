// The fast JSON reader against nlohmann's parser: the same texts taken, the same values built.
#include "support/AppFixture.h"

#include "engine/JsonFile.h"
#include "engine/JsonReader.h"

#include <QFile>
#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>

using nlohmann::json;
using namespace std::string_literals;

namespace {

// Equal down to the kind of each number and the bits of each double (json's == takes 1 for 1.0).
bool same(const json& a, const json& b) {
    // This also separates signed from unsigned integers, which nlohmann keeps as different types
    // though they compare equal.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // The loop below tests only the end of a, so unequal sizes must be ruled out first or j
        // could run past its own end. Keys are sorted in json's objects, so walking both in step
        // pairs equal keys.
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !same(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Comparing bytes tells -0.0 from 0.0, which == would call equal.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// Empty when both agree; else what differs.
std::string disagreement(const std::string& text) {
    // With exceptions turned off, nlohmann returns a discarded value for a bad text, which serves
    // here as its refusal. Both parsers get a begin and end pointer, so a NUL inside the text
    // doesn't shorten it for either.
    const json expected = json::parse(text.data(), text.data() + text.size(), nullptr, false);
    json read;
    const bool ok = JsonReader::parse(text.data(), text.data() + text.size(), read);
    if (ok != !expected.is_discarded()) return ok ? "taken, nlohmann refuses it" : "refused, nlohmann takes it";
    // Agreeing to refuse isn't enough: the reader must also leave its output discarded.
    if (!ok) return read.is_discarded() ? "" : "refused but not discarded";
    return same(read, expected) ? "" : "another value: " + read.dump() + " for " + expected.dump();
}

}  // namespace

class JsonReaderTest : public AppFixture {
protected:
    // A file that can't be opened gives an empty string, so callers check the size or the parsed
    // value before they rely on it.
    static std::string packaged_deck() {
        QFile file(source_path("data/flashcards/ported/ALL.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

TEST_F(JsonReaderTest, ThePackagedGeneralDeckAndEveryCutOfItReadAsWithNlohmann) {
    const std::string deck = packaged_deck();
    ASSERT_GT(deck.size(), 1000000u);
    EXPECT_EQ(disagreement(deck), "");
    json cards;
    // The deck must also get through JsonFile, whose depth and size limits the direct comparison
    // above doesn't touch.
    ASSERT_TRUE(JsonFile::parse(QByteArray::fromStdString(deck), cards));
    EXPECT_GT(cards.size(), 1000u);
    // The cuts are 18,013 bytes apart, starting with the empty text; a deck of over a million
    // bytes gives at least 56 of them, ending wherever they fall in a string, number or structure.
    for (std::size_t n = 0; n < deck.size(); n += 18013) EXPECT_EQ(disagreement(deck.substr(0, n)), "") << "cut at " << n;
}

TEST_F(JsonReaderTest, EdgeTextsAreTakenOrRefusedAsWithNlohmann) {
    // No expected results are listed, because nlohmann's answer is the expectation. Texts with a
    // NUL need the s suffix: a std::string made from a plain literal would end at the first NUL.
    // Numbers come in pairs around a limit: 18446744073709551615 still fits an unsigned 64-bit
    // integer, and the next one has to become a double.
    const std::string texts[] = {
        // around the value
        "", " ", " \t\r\n[ 1 , 2 ] \n", "[\f1]", "\xEF\xBB\xBF[1]", "\xEF\xBB[1]", "\xEF[1]", "[1]\xEF\xBB\xBF",
        "[1]\0garbage"s, "\0"s, "[1,\0]"s, "[1]]", "[[1]", "[1 2]", "//c\n[1]", "[1]/**/", "[1,]", "[,1]",
        // objects
        R"({"a":1,"a":2})", R"({"a":{"b":1},"a":[1]})", R"({"a":1,})", "{,}", R"({"a" 1})", "{1:1}", R"({"":""})",
        // literals
        "[true,false,null]", "[tru]", "nul", "truex", "True",
        // numbers: kinds, limits, overflow and what the grammar refuses
        "-0", "-0.0", "0.1", "1.5e+3", "-12.5E-3", "1E-2", "1e400", "-1e400", "1e-400", "4.9e-324",
        "1.7976931348623157e308", "1.7976931348623159e308", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "01", "1.", ".5", "+1",
        "1e", "1e+", "-", "--1", "0x10",
        // strings: escapes, surrogates, UTF-8 and control characters
        R"("\u0000")", R"("\ud83d\ude00")", R"("\ud83d")", R"("\ude00")", R"("\ud83dx")", R"("\ud83d\u0041")",
        R"("\uZZZZ")", R"("\u12")", R"("\x")", R"("\/")", "\"abc", "[\"a\\", "\"\xC0\x80\"", "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xC2\"", "\"\xE2\x82\xAC\"",
        "\"\xF0\x9F\x98\x80\"", "\"\x7F\"", "\"\x1F\"", "\"\t\"", "\"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\"",
        // a card with wrong types, a huge string
        R"([{"id":7,"options":"x","question":null,"tier":"2","streams":{}}])",
        "[{\"question\":\"" + std::string(3 << 20, 'x') + "\"}]",
    };
    for (const std::string& text : texts) EXPECT_EQ(disagreement(text), "") << json(text).dump();
}

// Small edits of a valid text of cards: every edit is taken or refused alike, and read alike.
TEST_F(JsonReaderTest, EditedCardTextsReadAsWithNlohmann) {
    const json deck = json::parse(packaged_deck(), nullptr, false);
    // Guards the fixed indexes 300 and 900 used below.
    ASSERT_TRUE(deck.is_array() && deck.size() > 1000);
    json few = json::array({deck[0], deck[300], deck[900], deck.back()});
    // Adds fractions, an exponent, escapes and a nested null, whatever the chosen cards happen to
    // hold.
    few.push_back(json::parse(R"([1.5, -3, 0, 1e5, "\u00e9\n", {"k": null}])"));
    const std::string base = few.dump(1);
    // Structural characters, digits and the letters of the literals keep many edits close to valid
    // JSON; the single high bytes break UTF-8 sequences, and the NUL is added apart because it
    // would be easy to lose in a literal.
    const std::string alphabet = "{}[]\",:\\u0123456789eE.-+ \n\tnulltruefalse\xC2\xD8\xA7\xE2\x82\xF0\x9F\x80"s + '\0';
    // The fixed seed and plain remainders give the same edits on each run, so the round number in
    // a failure leads back to its text.
    std::mt19937 random(18);
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        for (int edit = 0, edits = 1 + int(random() % 4); edit < edits; ++edit) {
            // The size can't reach zero: four edits remove at most 12 bytes, and the base is far
            // longer.
            const std::size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: text[at] = c; break;
            case 1: text.insert(text.begin() + std::ptrdiff_t(at), c); break;
            default: text.erase(at, 1 + random() % 3); break;
            }
        }
        const std::string differs = disagreement(text);
        EXPECT_EQ(differs, "") << "round " << round;
        if (!differs.empty()) break;
        // Both parsers agreed on this text, so asking nlohmann alone is enough to count it as
        // valid.
        taken += !json::parse(text, nullptr, false).is_discarded();
    }
    EXPECT_GT(taken, 300);  // the edits reach valid texts too, not only broken ones
}
