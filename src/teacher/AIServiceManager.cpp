/*
 * Fills the service's keys, models, proxy and chat provider settings when it is constructed, from
 * the user's key file and the packaged configuration. The user's key is read first, then the
 * proxy, and the packaged Gemini keys serve when neither gave a way to reach the service. What was
 * found is merged into one rotation list with the main key at its head. The chat providers are
 * read separately, with flags, keys and models of their own. The has_ methods answer from this
 * state without reading a file. A key found in an older form is sealed and written back during
 * loading.
 */
#include "teacher/AIServiceManager.h"

#include "engine/ConfigFile.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "teacher/AICrypto.h"
#include "teacher/AISettings.h"

#include <nlohmann/json.hpp>

// Compared as whole ids after trimming, so "gemini-1.5-pro" is replaced while an id that merely
// begins with it passes. A retired model in the user's file turns into DEFAULT_MODEL; one in the
// packaged file is ignored.
const QStringList AIServiceManager::_DEPRECATED_MODELS = {
    QStringLiteral("gemini-1.5-flash"),     QStringLiteral("gemini-1.5-flash-latest"),
    QStringLiteral("gemini-1.5-flash-8b"),  QStringLiteral("gemini-1.5-pro"),
    QStringLiteral("gemini-1.5-pro-latest"), QStringLiteral("gemini-pro"),
    QStringLiteral("gemini-pro-vision"),    QStringLiteral("gemini-2.0-flash"),
    QStringLiteral("gemini-2.0-flash-lite")};
const QStringList AIServiceManager::_GROQ_DEFAULT_MODELS = {QStringLiteral("llama-3.3-70b-versatile"),
                                                            QStringLiteral("llama-3.1-8b-instant")};
const QStringList AIServiceManager::_CEREBRAS_DEFAULT_MODELS = {QStringLiteral("llama-3.3-70b"),
                                                                QStringLiteral("llama3.1-8b")};
const QStringList AIServiceManager::_OR_DEFAULT_MODELS = {
    QStringLiteral("deepseek/deepseek-chat-v3-0324:free"), QStringLiteral("deepseek/deepseek-r1:free"),
    QStringLiteral("meta-llama/llama-3.3-70b-instruct:free"), QStringLiteral("google/gemini-2.0-flash-exp:free")};

namespace {
constexpr char SECTION[] = "gemini";

// The packaged configuration as an object; null when it is missing, too large or no object.
nlohmann::json read_packaged() {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(AIServiceManager::PACKAGED_FILE, &ok,
                                                  AIServiceManager::PACKAGED_MAX_BYTES);
    nlohmann::json config;
    if (!ok || !JsonFile::parse(bytes, config, AIServiceManager::PACKAGED_MAX_BYTES) || !config.is_object()) return {};
    return config;
}

// A missing field, a value that is no text and a blank text all come out empty, so callers need
// one isEmpty() test.
QString text_of(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()).trimmed() : QString();
}

// The texts of a list, trimmed, blanks (and entries that are no text) left out.
QStringList texts_of(const nlohmann::json& object, const char* key) {
    QStringList out;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    for (const auto& entry : *it)
        if (entry.is_string()) {
            const QString text = QString::fromStdString(entry.get<std::string>()).trimmed();
            if (!text.isEmpty()) out << text;
        }
    return out;
}

// A provider is on unless the field is a JSON false: a missing field, 0 or the text "false" all
// leave it on.
bool flag_of(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : true;
}

QString usable_model(const QString& model) {
    const QString trimmed = model.trimmed();
    return trimmed.isEmpty() || AIServiceManager::_DEPRECATED_MODELS.contains(trimmed) ? AIServiceManager::DEFAULT_MODEL
                                                                                        : trimmed;
}

// A provider's key: the obfuscated form when it opens to a text, else the plain one.
QString _read_provider_key(const nlohmann::json& object, const QString& name) {
    // For "groq_key" this looks up "groq_key_enc" first. The temporary byte array behind
    // constData() lives until the full expression ends, so the pointer must not be kept in a
    // variable.
    const QString obfuscated = AICrypto::deobfuscate(text_of(object, (name + QStringLiteral("_enc")).toUtf8().constData()));
    return obfuscated.isEmpty() ? text_of(object, name.toUtf8().constData()) : obfuscated;
}

// A list of model ids, trimmed and without blanks; the defaults when nothing is left.
QStringList _read_provider_models(const nlohmann::json& object, const char* key, const QStringList& fallback) {
    // The defaults are not merged in: a list with one usable id replaces them entirely.
    const QStringList listed = texts_of(object, key);
    return listed.isEmpty() ? fallback : listed;
}

QString config_text(const ConfigFile& file, const char* key) {
    const QVariant value = file.get_value(QString::fromLatin1(SECTION), QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString();
}
}  // namespace

AIServiceManager::AIServiceManager(QObject* parent) : QObject(parent) {
    _load_key();
    _load_openrouter_config();
    _load_solution_bank();
}

AIServiceManager::~AIServiceManager() = default;

// One way of getting a reply is enough, be it a Gemini key, the proxy or a chat provider.
bool AIServiceManager::has_key() const {
    return !_api_key.trimmed().isEmpty() || !_api_keys.isEmpty() || using_proxy() || _has_any_fallback();
}

// Behind the proxy no local key is needed, but the provider's own flag still decides; the same
// holds for the other two providers.
bool AIServiceManager::has_groq() const { return _groq_enabled && (using_proxy() || !_groq_key.trimmed().isEmpty()); }

bool AIServiceManager::has_cerebras() const {
    return _cerebras_enabled && (using_proxy() || !_cerebras_key.trimmed().isEmpty());
}

bool AIServiceManager::has_openrouter() const { return _or_enabled && (using_proxy() || !_or_key.trimmed().isEmpty()); }

void AIServiceManager::_load_key() {
    ConfigFile file;
    const QString path = Paths::user_file(KEY_FILE);
    // A damaged file is kept aside; whatever could be read of it still serves.
    if (file.load_store("AI", path) != ConfigFile::Load::Missing) {
        const QVariant model = file.get_value(QString::fromLatin1(SECTION), QStringLiteral("model"));
        // A file without a model entry and one with a blank or retired model both end at
        // DEFAULT_MODEL.
        _model = model.isValid() ? usable_model(model.toString()) : DEFAULT_MODEL;
        const QString key = config_text(file, "key").trimmed();
        const QString backup = config_text(file, "okey").trimmed();
        bool rewrite = false;
        if (file.get_value(QString::fromLatin1(SECTION), QStringLiteral("enc"), false).toBool()) {
            bool older = false;
            _api_key = AICrypto::decrypt_str(key, &older);
            rewrite = older;  // sealed again the current way, so later starts open it cheaply
        } else if (!key.isEmpty()) {
            _api_key = key;  // an older plain file: sealed at once
            rewrite = true;
        }
        // The backup counts when the main entry gave nothing, for instance when the sealed key did
        // not open.
        if (_api_key.trimmed().isEmpty() && !backup.isEmpty()) _api_key = AICrypto::deobfuscate(backup);
        // A backup copy in the clear beside the sealed key is read this once and then dropped.
        if (!backup.isEmpty()) rewrite = true;
        // This must come after the backup was tried, because the rewritten file no longer holds
        // it.
        if (rewrite) _save_key();
    }
    // The proxy has to be known before the next test: with a proxy, or with a key of the user's
    // own, the packaged keys and the packaged model are not taken.
    _load_baked_proxy();
    if (!using_proxy() && _api_key.trimmed().isEmpty()) _load_baked_default();
    _build_rotation_list();
}

void AIServiceManager::_load_baked_proxy() {
    const nlohmann::json config = read_packaged();
    if (!config.is_object() || text_of(config, "proxy_url").isEmpty()) return;
    // A refused address leaves _proxy_url empty, so using_proxy() stays false and loading goes on
    // to the packaged keys. The token is not taken either.
    if (!AISettings::is_secure(text_of(config, "proxy_url"))) {
        qWarning("ai: the packaged proxy address is not https; it is not used");
        return;
    }
    _proxy_url = text_of(config, "proxy_url");
    _proxy_token = text_of(config, "proxy_token");
}

void AIServiceManager::_load_baked_default() {
    const nlohmann::json config = read_packaged();
    if (!config.is_object()) return;
    const QString model = text_of(config, "model");
    if (!model.isEmpty() && !_DEPRECATED_MODELS.contains(model)) _model = model;
    // Unlike _api_key, this list is not final: _build_rotation_list() later puts the main key in
    // front of it.
    _api_keys = _parse_key_array(texts_of(config, "api_keys"), texts_of(config, "api_keys_enc"));
    // A provisional choice that the single packaged key below overrides. With the list B, C and
    // the single key A, _api_key ends as A and the rotation as A, B, C; without A it ends as B and
    // the rotation as B, C.
    if (_api_key.trimmed().isEmpty() && !_api_keys.isEmpty()) _api_key = _api_keys.first();
    const QString main = _read_provider_key(config, QStringLiteral("api_key"));
    if (!main.isEmpty()) _api_key = main;
}

QStringList AIServiceManager::_parse_key_array(const QStringList& plain, const QStringList& obfuscated) const {
    QStringList keys;
    const auto add = [&keys](const QString& key) {
        const QString trimmed = key.trimmed();
        if (!trimmed.isEmpty() && !keys.contains(trimmed)) keys << trimmed;
    };
    for (const QString& key : plain) add(key);
    for (const QString& key : obfuscated) add(AICrypto::deobfuscate(key.trimmed()));
    return keys;
}

// Must run after _api_key and _api_keys are settled. The result is built in a local list because
// _api_keys is also the input, and the cursor returns to 0 so that it points at the main key, or
// at nothing when the list is empty.
void AIServiceManager::_build_rotation_list() {
    QStringList keys;
    if (!_api_key.trimmed().isEmpty()) keys << _api_key.trimmed();
    for (const QString& key : _api_keys)
        if (!key.trimmed().isEmpty() && !keys.contains(key.trimmed())) keys << key.trimmed();
    _api_keys = keys;
    _key_cursor = 0;
}

void AIServiceManager::_load_openrouter_config() {
    const nlohmann::json config = read_packaged();
    // Without a packaged file the member defaults stand: providers enabled, default models, empty
    // keys. They are then usable through the proxy alone.
    if (!config.is_object()) return;
    _or_enabled = flag_of(config, "openrouter_enabled");
    _or_key = _read_provider_key(config, QStringLiteral("openrouter_key"));
    _or_models = _read_provider_models(config, "openrouter_models", _OR_DEFAULT_MODELS);
    _groq_enabled = flag_of(config, "groq_enabled");
    _groq_key = _read_provider_key(config, QStringLiteral("groq_key"));
    _groq_models = _read_provider_models(config, "groq_models", _GROQ_DEFAULT_MODELS);
    _cerebras_enabled = flag_of(config, "cerebras_enabled");
    _cerebras_key = _read_provider_key(config, QStringLiteral("cerebras_key"));
    _cerebras_models = _read_provider_models(config, "cerebras_models", _CEREBRAS_DEFAULT_MODELS);
}

// Looks at the single key, not at the key list, and leaves the loaded state untouched.
QString AIServiceManager::_baked_default_key() const {
    const nlohmann::json config = read_packaged();
    return config.is_object() ? _read_provider_key(config, QStringLiteral("api_key")) : QString();
}

void AIServiceManager::_save_key() const {
    // Only the sealed key: no copy of it in any form that opens without this device.
    const QString sealed = AICrypto::encrypt_str(_api_key);
    if (sealed.isEmpty() && !_api_key.isEmpty()) return;  // not sealed: the file on disk is kept as it is
    // Starts from an empty store, so entries other than the three set here, such as the backup
    // copy, do not survive the save.
    ConfigFile file;
    const QString section = QString::fromLatin1(SECTION);
    // Tells the next _load_key() to decrypt the key instead of taking it as plain text.
    file.set_value(section, QStringLiteral("enc"), true);
    file.set_value(section, QStringLiteral("key"), sealed);
    file.set_value(section, QStringLiteral("model"), _model);
    file.save(Paths::user_file(KEY_FILE));
}
