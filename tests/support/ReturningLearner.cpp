/*
 * Lays down the saved state of a learner who has already used the app, so that tests can start
 * from it. Progress goes through PlayerProfileManager itself, while the account files are built by
 * hand as settings or JSON and placed where the app's own path constants point. One Sealing choice
 * runs through the backend session, the Facebook account and the AI key; the profile and the
 * Google file take no part in it.
 */
#include "ReturningLearner.h"

#include "cloud/BackendSettings.h"
#include "engine/ConfigFile.h"
#include "engine/Crypto.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "teacher/AICrypto.h"
#include "teacher/AIServiceManager.h"

#include <nlohmann/json.hpp>

namespace ReturningLearner {

namespace {
// Both ways take the same plain bytes and password, so files of the two kinds differ in their
// sealing alone.
QByteArray sealed(Sealing sealing, const QByteArray& plain, const QByteArray& password) {
    return sealing == Sealing::Current ? Device::seal(plain, password) : Crypto::seal(plain, password);
}

// Gives an empty string when the packaged file does not parse, is not an object or has no url. A
// url that is not a string makes value() throw.
QString packaged_backend_url() {
    bool ok = false;
    nlohmann::json config;
    if (!JsonFile::parse(Paths::read_packaged(QStringLiteral("backend_default.json"), &ok), config) ||
        !config.is_object())
        return {};
    return QString::fromStdString(config.value("url", std::string()));
}
}  // namespace

// The hash of the address is part of the name, so another packaged address means another session
// file.
QString session_path() {
    return Paths::user_file(QStringLiteral("supabase_session_") +
                            Crypto::sha256_hex(packaged_backend_url().toUtf8()) + QStringLiteral(".enc"));
}

QString facebook_path() { return Paths::user_file(FacebookAuthManager::SEALED_FILE); }

void write(Sealing sealing) {
    {
        PlayerProfileManager profile;
        profile.set_identity(QStringLiteral("أمينة"), QStringLiteral("4AM"), QString());
        profile.add_xp(340);
        for (const char* game : {"fractions_sprint", "equations_duel", "geometry_quiz"})
            profile.record_game_result(QString::fromLatin1(game), 8, 10, 800);
        profile.save_progress();
    }
    ConfigFile google;
    google.set_value(QStringLiteral("google"), QStringLiteral("account_id"), GOOGLE_ACCOUNT);
    google.set_value(QStringLiteral("google"), QStringLiteral("email"), QStringLiteral("amina@example.dz"));
    google.save(Paths::user_file(GoogleAuthManager::CACHE_FILE));

    // The url comes from the same function that names the file in session_path(), so the name and
    // the content agree.
    const nlohmann::json session = {
        {"url", packaged_backend_url().toStdString()},
        {"access_token", "access-token"},
        {"refresh_token", "refresh-token"},
        {"user_id", CLOUD_USER.toStdString()},
        {"google_subject", GOOGLE_ACCOUNT.toStdString()},
        {"expires_at", 4102444800},
    };
    Files::atomic_write(session_path(), sealed(sealing, JsonFile::dump_compact(session),
                                               Device::sealing_password(BackendSettings::session_key_prefix())));

    const nlohmann::json facebook = {
        {"account_id", FACEBOOK_ACCOUNT.toStdString()},
        {"verified_id", "1234"},
        {"email", "amina@example.dz"},
        {"display_name", "أمينة"},
    };
    Files::atomic_write(facebook_path(), sealed(sealing, JsonFile::dump_compact(facebook),
                                                FacebookAuthManager::sealing_password()));

    ConfigFile ai;
    ai.set_value(QStringLiteral("gemini"), QStringLiteral("enc"), true);
    // The sealed bytes are binary, so they are kept as base64 text in the settings, with the enc
    // flag beside them.
    ai.set_value(QStringLiteral("gemini"), QStringLiteral("key"),
                 QString::fromLatin1(sealed(sealing, AI_KEY.toUtf8(), AICrypto::device_aes_key()).toBase64()));
    ai.save(Paths::user_file(AIServiceManager::KEY_FILE));
    // Comes after the last file, so that it follows every write above.
    Files::flush_writes();
}

}  // namespace ReturningLearner
