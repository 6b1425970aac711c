/*
 * Checks the limits that JsonFile puts on nesting and size, for reading and for writing. One table
 * of texts goes through three document types, so nlohmann's plain and ordered values and Qt's
 * documents must accept and refuse alike. Writing is tried with a value nested far too deep, which
 * must leave the file on disk as it was, and a deep QVariant must convert to something that can
 * still be written.
 */
#include "support/AppFixture.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"

#include <QFile>
#include <QJsonDocument>
#include <nlohmann/json.hpp>

namespace {
using JsonLimitsTest = AppFixture;

// The innermost pair counts as a level: arrays(3) is [[[]]].
QByteArray arrays(int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); }
// The closing {} is the last level, so only levels - 1 wrappers go around it: objects(3) is
// {"a":{"a":{}}}. It needs at least one level.
QByteArray objects(int levels) {
    QByteArray text;
    for (int i = 0; i < levels - 1; ++i) text += "{\"a\":";
    return text + "{}" + QByteArray(levels - 1, '}');
}

TEST_F(JsonLimitsTest, TextsPastTheNestingLimitOrTheCapAreRefusedUnparsed) {
    const int limit = JsonFile::MAX_DEPTH;
    // Only brackets that open a level count: 200 of them inside a string are accepted, and an
    // escaped quote must not end the string early. The text over the cap is 19 bytes against a cap
    // of 10 and is otherwise valid, so size alone refuses it.
    const struct {
        const char* name;
        QByteArray text;
        qint64 cap;
        const char* error;  // null: accepted
    } cases[] = {
        {"arrays at the limit", arrays(limit), JsonFile::MAX_BYTES, nullptr},
        {"arrays one past it", arrays(limit + 1), JsonFile::MAX_BYTES, "nested too deep"},
        {"objects at the limit", objects(limit), JsonFile::MAX_BYTES, nullptr},
        {"objects one past it", objects(limit + 1), JsonFile::MAX_BYTES, "nested too deep"},
        {"100,000 levels", arrays(100'000), JsonFile::MAX_BYTES, "nested too deep"},
        {"brackets inside a text", "{\"a\": \"" + QByteArray(200, '[') + "\"}", JsonFile::MAX_BYTES, nullptr},
        {"an escaped quote inside a text", R"({"a": "\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\\"})",
         JsonFile::MAX_BYTES, nullptr},
        {"over the cap", R"({"a": "0123456789"})", 10, "too large"},
        {"broken", R"({"a": )", JsonFile::MAX_BYTES, "invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        nlohmann::json plain;
        EXPECT_EQ(JsonFile::parse(c.text, plain, c.cap, &error), c.error == nullptr);
        EXPECT_EQ(error, c.error ? QString::fromLatin1(c.error) : QString());
        // A caller that overlooks the false result finds a discarded value, not a partly built
        // one.
        if (c.error) EXPECT_TRUE(plain.is_discarded());
        nlohmann::ordered_json ordered;
        EXPECT_EQ(JsonFile::parse(c.text, ordered, c.cap), c.error == nullptr);
        QJsonDocument qt;
        EXPECT_EQ(JsonFile::parse(c.text, qt, c.cap), c.error == nullptr);
    }
}

TEST_F(JsonLimitsTest, AValueTooDeepToReadBackIsNeverWritten) {
    const QString path = data_path("deep.json");
    ASSERT_TRUE(Files::atomic_write(path, "{}"));
    nlohmann::ordered_json value = nlohmann::ordered_json::array();
    // Each pass moves the previous value into a new one-element array instead of copying it, which
    // keeps 100,000 passes cheap.
    for (int i = 0; i < 100'000; ++i) value = nlohmann::ordered_json::array({std::move(value)});
    EXPECT_FALSE(JsonFile::nesting_within(value));
    EXPECT_TRUE(JsonFile::dump_tabs(value).isEmpty());
    EXPECT_TRUE(JsonFile::dump_compact(value).isEmpty());
    QString error;
    EXPECT_FALSE(JsonFile::save_tabs(path, value, &error));
    EXPECT_EQ(error, "nested too deep");
    // The delayed save has to refuse at the call, while the caller can still be told.
    EXPECT_FALSE(JsonFile::save_tabs_later(path, value));
    // The refused saves must not have truncated or replaced the file: it still holds the text
    // written at the start.
    QFile kept(data_path("deep.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{}");

    // What is written at the limit reads back.
    nlohmann::ordered_json at_limit;
    ASSERT_TRUE(JsonFile::parse(arrays(JsonFile::MAX_DEPTH), at_limit));
    ASSERT_TRUE(JsonFile::save_tabs(path, at_limit));
    nlohmann::ordered_json back;
    EXPECT_TRUE(JsonFile::load(path, back));
    EXPECT_EQ(back, at_limit);
}

// 1,001 nested lists go in, and the converted value must still pass nesting_within, so that
// dump_compact doesn't give its empty answer for it.
TEST_F(JsonLimitsTest, VariantsStopAtTheSameDepth) {
    QVariant deep = QVariantList{};
    for (int i = 0; i < 1000; ++i) deep = QVariantList{deep};
    const nlohmann::ordered_json value = JsonVariant::from_variant(deep);
    EXPECT_TRUE(JsonFile::nesting_within(value));
    EXPECT_FALSE(JsonFile::dump_compact(value).isEmpty());
    const QVariant back = JsonVariant::to_variant(value);
    EXPECT_EQ(back.typeId(), QMetaType::QVariantList);
}

}  // namespace
