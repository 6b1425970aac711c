/*
 * Checks where the teacher service takes its keys and models from: the learner's key file, the
 * packaged configuration or a proxy. A test writes one or both sources, starts the service and
 * reads its accessors; some then read the key file again, because starting the service can rewrite
 * it. Sealed values are made and opened with AICrypto, and sealing depends on the device id, so
 * tests that imitate another phone override the id just while they seal.
 */
#include "TeacherFixture.h"

#include "engine/ConfigFile.h"
#include "engine/Device.h"
#include "engine/Paths.h"
#include "support/LogCapture.h"
#include "teacher/AICrypto.h"
#include "teacher/AIServiceManager.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

class KeyStoreTest : public TeacherFixture {
protected:
    // The file is built from an empty ConfigFile, so a call replaces the whole key file and no
    // entry of an earlier case stays behind. ASSERT_TRUE needs a void function and leaves just
    // this helper when saving fails; the calling test runs on.
    void write_key_file(const QVariantMap& keys) {
        ConfigFile file;
        for (auto it = keys.begin(); it != keys.end(); ++it) file.set_value(QStringLiteral("gemini"), it.key(), it.value());
        ASSERT_TRUE(file.save(Paths::user_file(AIServiceManager::KEY_FILE)));
    }
    // Reads from disk on every call, so a check sees what the service has written by then. A
    // function that returns a value cannot use ASSERT, so a failed read is recorded and an object
    // still comes back.
    ConfigFile key_file() const {
        ConfigFile file;
        EXPECT_EQ(file.read(data_path(AIServiceManager::KEY_FILE)), ConfigFile::Load::Ok);
        return file;
    }
    QVariant key_value(const char* key) const { return key_file().get_value(QStringLiteral("gemini"), QString::fromLatin1(key)); }
    static std::string obf(const char* text) { return AICrypto::obfuscate(QString::fromUtf8(text)).toStdString(); }
};

TEST_F(KeyStoreTest, TheShippedConfigurationHoldsNoKeySoTheTeacherIsUnavailable) {
    // Clears the override of the packaged location, so the service is judged on the shipped
    // configuration and not on one written by a test.
    Paths::set_packaged_override({});
    AIServiceManager& ai = start_service();
    EXPECT_FALSE(ai.has_key());
    EXPECT_FALSE(ai.using_proxy());
    EXPECT_EQ(ai.model(), AIServiceManager::DEFAULT_MODEL);
    EXPECT_EQ(ai.groq_models(), AIServiceManager::_GROQ_DEFAULT_MODELS);
    EXPECT_FALSE(data_exists(AIServiceManager::KEY_FILE)) << "nothing to save";
}

TEST_F(KeyStoreTest, AnOlderPlainKeyIsUsedAndSealedAtOnce) {
    write_key_file({{QStringLiteral("enc"), false}, {QStringLiteral("key"), QStringLiteral("plain-device-key")},
                    {QStringLiteral("model"), QStringLiteral("gemini-2.5-pro")}});
    // The capture has to exist before the service starts, since the key is read and sealed during
    // the start.
    LogCapture log;
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.api_key(), QStringLiteral("plain-device-key"));
    EXPECT_EQ(ai.api_keys(), QStringList{QStringLiteral("plain-device-key")});
    EXPECT_EQ(ai.model(), QStringLiteral("gemini-2.5-pro"));
    // The start itself rewrote the file: the flag went from false to true and the key entry now
    // holds sealed text. Without the flag, the next start would take the sealed text for a plain
    // key.
    EXPECT_EQ(key_value("enc").toBool(), true);
    EXPECT_EQ(AICrypto::decrypt_str(key_value("key").toString()), QStringLiteral("plain-device-key"));
    EXPECT_FALSE(key_file().has_section_key(QStringLiteral("gemini"), QStringLiteral("okey")));
    // Searches the raw bytes, so a plain copy left under any other name or section would be found
    // too.
    EXPECT_FALSE(read_data(AIServiceManager::KEY_FILE).contains("plain-device-key"));
    EXPECT_FALSE(log.lines().join('\n').contains(QStringLiteral("plain-device-key")));
    // Sealed now, it opens again at the next start.
    EXPECT_EQ(start_service().api_key(), QStringLiteral("plain-device-key"));
}

TEST_F(KeyStoreTest, AnOlderBackupCopyRestoresTheKeyOnceAndIsDropped) {
    // Text sealed under this id does not open under the real one. The override is lifted before
    // the file is written and the service started, so the key entry is unreadable here and okey is
    // the one way back to the key.
    Device::set_unique_id_override("the-old-phone");
    const QString sealed_elsewhere = AICrypto::encrypt_str(QStringLiteral("kept-key"));
    Device::set_unique_id_override({});
    write_key_file({{QStringLiteral("enc"), true}, {QStringLiteral("key"), sealed_elsewhere},
                    {QStringLiteral("okey"), AICrypto::obfuscate(QStringLiteral("kept-key"))}});
    EXPECT_EQ(start_service().api_key(), QStringLiteral("kept-key"));
    EXPECT_FALSE(key_file().has_section_key(QStringLiteral("gemini"), QStringLiteral("okey")));
    // The restored key is sealed again for this device. That has to happen along with dropping
    // okey, or the next start would find nothing it can open.
    EXPECT_EQ(AICrypto::decrypt_str(key_value("key").toString()), QStringLiteral("kept-key"));
}

TEST_F(KeyStoreTest, AKeyFileFromAnotherDeviceOpensToNothingAndThePackagedKeyServes) {
    write_packaged({{"api_key", " packaged-main "}});
    Device::set_unique_id_override("another-phone");
    const QString sealed_elsewhere = AICrypto::encrypt_str(QStringLiteral("foreign-key"));
    Device::set_unique_id_override({});
    write_key_file({{QStringLiteral("enc"), true}, {QStringLiteral("key"), sealed_elsewhere}});
    // The bytes are kept to compare the whole file afterwards: even a rewrite with the same values
    // in another order would show.
    const QByteArray before = read_data(AIServiceManager::KEY_FILE);
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.api_key(), QStringLiteral("packaged-main"));
    EXPECT_EQ(read_data(AIServiceManager::KEY_FILE), before) << "nothing to move, nothing written";
    EXPECT_EQ(ai._baked_default_key(), QStringLiteral("packaged-main"));
}

TEST_F(KeyStoreTest, PackagedKeysMakeOneRotationListBehindTheMainKey) {
    const json lists = {{"api_keys", {" k1 ", "k2", "k1", "", 7}}, {"api_keys_enc", {obf("k3"), obf("k2"), "%%"}}};
    struct Case {
        const char* name;
        json extra;
        QString main;
        QStringList rotation;
    } cases[] = {
        {"main key", {{"api_key", "m"}}, "m", {"m", "k1", "k2", "k3"}},
        {"obfuscated main wins", {{"api_key", "plain"}, {"api_key_enc", obf("m")}}, "m", {"m", "k1", "k2", "k3"}},
        {"main key among the list", {{"api_key", "k2"}}, "k2", {"k2", "k1", "k3"}},
        {"no main key", json::object(), "k1", {"k1", "k2", "k3"}},
    };
    // A main key goes to the front and is not repeated: with k2 as main key, k1, k2, k3 becomes
    // k2, k1, k3. Without one, the first of the list becomes the main key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json config = lists;
        config.update(c.extra);
        write_packaged(config);
        AIServiceManager& ai = start_service();
        EXPECT_EQ(ai.api_key(), c.main);
        EXPECT_EQ(ai.api_keys(), c.rotation);
        EXPECT_TRUE(ai.has_key());
    }
}

TEST_F(KeyStoreTest, RetiredOrBlankModelsGiveTheDefault) {
    // Names are trimmed before they are judged, so three spaces count as no model while a padded
    // valid name is kept.
    struct Case {
        const char* packaged;
        QString expected;
    } cases[] = {
        {"gemini-1.5-flash", AIServiceManager::DEFAULT_MODEL},
        {"gemini-2.0-flash-lite", AIServiceManager::DEFAULT_MODEL},
        {"   ", AIServiceManager::DEFAULT_MODEL},
        {" gemini-2.5-pro ", QStringLiteral("gemini-2.5-pro")},
        {"gemini-3-flash", QStringLiteral("gemini-3-flash")},
    };
    for (const Case& c : cases) {
        write_packaged({{"model", c.packaged}, {"api_key", "m"}});
        EXPECT_EQ(start_service().model(), c.expected) << c.packaged;
    }
    // The key file's model, with the device's own key: the packaged model is not read.
    write_packaged({{"model", "gemini-3-flash"}});
    // The packaged model is a usable one here, so getting the default shows that a retired or
    // empty model in the key file does not fall through to the packaged one.
    for (const char* stored : {"gemini-pro", "", "gemini-1.5-pro-latest"}) {
        write_key_file({{QStringLiteral("enc"), true}, {QStringLiteral("key"), AICrypto::encrypt_str(QStringLiteral("own"))},
                        {QStringLiteral("model"), QString::fromLatin1(stored)}});
        EXPECT_EQ(start_service().model(), AIServiceManager::DEFAULT_MODEL) << stored;
    }
}

TEST_F(KeyStoreTest, AProxyOrADeviceKeyLeavesThePackagedKeysUnread) {
    write_packaged({{"proxy_url", " https://proxy.example/ai "}, {"proxy_token", "t"}, {"api_key", "m"},
                    {"model", "gemini-3-flash"}, {"api_keys", {"k1"}}});
    AIServiceManager& ai = start_service();
    EXPECT_TRUE(ai.using_proxy());
    EXPECT_EQ(ai.proxy_url(), QStringLiteral("https://proxy.example/ai"));
    EXPECT_EQ(ai.proxy_token(), QStringLiteral("t"));
    EXPECT_TRUE(ai.api_key().isEmpty());
    EXPECT_TRUE(ai.api_keys().isEmpty());
    EXPECT_EQ(ai.model(), AIServiceManager::DEFAULT_MODEL);
    // True although api_key is empty: has_key tells whether the teacher can be served at all, and
    // a proxy is enough for that.
    EXPECT_TRUE(ai.has_key());
    EXPECT_TRUE(ai.has_groq()) << "a provider goes through the proxy without a key of its own";

    write_packaged({{"api_key", "m"}, {"api_keys", {"k1"}}});
    // The device's own key stands alone: neither the packaged main key nor its list joins the
    // rotation.
    write_key_file({{QStringLiteral("enc"), true}, {QStringLiteral("key"), AICrypto::encrypt_str(QStringLiteral("own"))}});
    EXPECT_EQ(start_service().api_keys(), QStringList{QStringLiteral("own")});
}

TEST_F(KeyStoreTest, ChatProvidersFollowTheListRule) {
    write_packaged({{"groq_models", {"", "  "}},
                    {"groq_key", "g"},
                    {"cerebras_models", {" c1 ", "", "c2"}},
                    {"cerebras_key", "plain"},
                    {"cerebras_key_enc", obf("c")},
                    {"cerebras_enabled", false},
                    {"openrouter_models", "not a list"},
                    {"openrouter_key_enc", "%%"},
                    {"openrouter_enabled", "no"}});
    AIServiceManager& ai = start_service();
    EXPECT_EQ(ai.groq_models(), AIServiceManager::_GROQ_DEFAULT_MODELS);
    EXPECT_EQ(ai.cerebras_models(), (QStringList{"c1", "c2"}));
    EXPECT_EQ(ai.openrouter_models(), AIServiceManager::_OR_DEFAULT_MODELS);
    EXPECT_EQ(ai.groq_key(), QStringLiteral("g"));
    EXPECT_EQ(ai.cerebras_key(), QStringLiteral("c"));
    EXPECT_TRUE(ai.openrouter_key().isEmpty());
    EXPECT_TRUE(ai.has_groq());
    // Cerebras has models and a key here, so the flag alone decides.
    EXPECT_FALSE(ai.has_cerebras()) << "switched off";
    EXPECT_TRUE(ai.openrouter_enabled()) << "a flag that is no boolean keeps its default";
    EXPECT_FALSE(ai.has_openrouter()) << "no key";
    EXPECT_TRUE(ai.has_key()) << "Groq alone serves";
}

TEST_F(KeyStoreTest, DamagedFilesAreSurvivedAndAnUnreadableKeyFileIsKeptAside) {
    const QByteArray deep = QByteArray(200, '[') + QByteArray(200, ']');
    // Well-formed JSON with a usable key, so size is the one reason to reject it: the value alone
    // fills PACKAGED_MAX_BYTES and the 15 characters around it push the file over.
    const QByteArray huge = "{\"api_key\": \"" + QByteArray(int(AIServiceManager::PACKAGED_MAX_BYTES), 'k') + "\"}";
    for (const QByteArray& packaged : {QByteArray("{\"api_key\": \"m\""), QByteArray("not json"), QByteArray("[\"m\"]"),
                                       deep, huge, QByteArray("{\"api_key\": 5, \"api_keys\": {\"a\": 1}, \"groq_models\": 3}")}) {
        SCOPED_TRACE(packaged.left(20).toStdString());
        write_packaged_bytes(packaged);
        AIServiceManager& ai = start_service();
        EXPECT_FALSE(ai.has_key());
        EXPECT_EQ(ai.groq_models(), AIServiceManager::_GROQ_DEFAULT_MODELS);
    }
    // The first two lines would parse on their own. One bad line still condemns the whole file,
    // which is moved aside byte for byte while the packaged key takes over.
    const QByteArray garbage("[gemini]\nmodel=\"gemini-3\"\n\x01\x02 not a setting\n");
    write_data(AIServiceManager::KEY_FILE, garbage);
    write_packaged({{"api_key", "m"}});
    EXPECT_EQ(start_service().api_key(), QStringLiteral("m"));
    const QStringList aside = set_aside(AIServiceManager::KEY_FILE);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read_data(aside.first()), garbage);
}

}  // namespace
