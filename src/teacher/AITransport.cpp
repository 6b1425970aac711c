// The AI service's transport: where a generateContent request goes, its tries, waits and keys.
#include "teacher/AIServiceManager.h"

#include "engine/Device.h"
#include "engine/FrameClock.h"
#include "engine/JsonFile.h"
#include "engine/Services.h"
#include "teacher/AICrypto.h"
#include "teacher/AISettings.h"

#include <QPointer>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

using nlohmann::json;

namespace {

// Refusals such as 400, 403 or 429 are not tried again here. They go straight back to the caller,
// which may change key, model or provider.
bool retryable(int code) { return code == -1 || code == 500 || code == 502 || code == 503 || code == 504; }

// Gives an empty string for a missing field and for one of another type, so reply readers can add
// up the results without checking types.
QString text_field(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A reply body parsed as JSON; null when it is none (a cap keeps a hostile body from costing more).
json parse_reply(const QString& reply) {
    json out;
    if (!JsonFile::parse(reply.toUtf8(), out, Http::MAX_REPLY_BYTES)) return {};
    return out;
}

// Escapes everything but letters, digits and "-._~", so an "&", "=" or "/" inside a value can't
// end its parameter or add a path segment.
QByteArray encoded(const QString& value) { return QUrl::toPercentEncoding(value); }

// One request, tried again for a missing status and for the server errors, after a wait on the
// frame clock: doubling from the base on Gemini, fixed on the chat providers.
struct Tries {
    QUrl url;
    Http::Headers headers;
    QByteArray body;
    // Counts the first try too: 1 means no second try.
    int max = 1;
    double timeout = 25.0;
    bool doubling = true;
    AIServiceManager::ResultFn done;
    int made = 0;
};

// Sends one try and, when allowed, calls itself again from the timer. The callbacks share the
// Tries object, which keeps the body, the headers and the count alive between tries.
void run_tries(QObject* owner, const std::shared_ptr<Tries>& tries) {
    QPointer<QObject> guard(owner);
    Http::send("POST", tries->url, tries->headers, tries->body, tries->timeout, owner,
               [guard, tries](const Http::Reply& reply) {
                   AIServiceManager::Result result;
                   // A status counts only with a complete reply. A 200 whose body was cut short
                   // leaves result at its defaults, so half an answer is not taken for a whole
                   // one.
                   if (reply.started && reply.completed && reply.status > 0) {
                       result.code = reply.status;
                       result.text = QString::fromUtf8(reply.body);
                   }
                   const int n = tries->made++;
                   // When the owner is gone, the tries stop but done still runs. Callbacks passed
                   // down here therefore have to test their own pointer to the service.
                   if (!guard || tries->made >= tries->max || !retryable(result.code)) {
                       tries->done(result);
                       return;
                   }
                   // n is the number of tries made before this one, so with doubling the waits are
                   // 1, 2 and 4 times the base delay; without it each wait is the base delay.
                   const double wait = AIServiceManager::_RETRY_BASE_DELAY * (tries->doubling ? std::pow(2.0, n) : 1.0);
                   FrameTimer::once(guard, wait, [guard, tries] {
                       if (guard) run_tries(guard, tries);
                   });
               });
}

void post(QObject* owner, const QUrl& url, Http::Headers headers, QByteArray body, int max, double timeout,
          bool doubling, AIServiceManager::ResultFn done) {
    // All provider and proxy requests of this file pass through here, so this one test covers
    // every leg. The encoded form is tested, which is the form that goes out.
    if (!AISettings::is_secure(QString::fromUtf8(url.toEncoded()))) {
        // Refused before anything is sent; answered as a request that got no reply.
        qWarning("ai: refused a request to an address that is not https");
        FrameTimer::once(owner, 0.0, [done = std::move(done)] { done(AIServiceManager::Result{}); });
        return;
    }
    auto tries = std::make_shared<Tries>();
    tries->url = url;
    tries->headers = std::move(headers);
    tries->body = std::move(body);
    tries->max = std::max(1, max);
    tries->timeout = timeout;
    tries->doubling = doubling;
    tries->done = std::move(done);
    run_tries(owner, tries);
}

Http::Headers json_headers() { return {{"Content-Type", "application/json"}}; }

}  // namespace

// Shapes ----------------------------------------------------------------------------------------

json AIServiceManager::_body(const QString& system, const json& parts, double temperature, int max_tokens) {
    // json::array is needed around the single parts and contents: without it nlohmann's brace
    // rules could read the one-element list as something other than an array. A thinkingBudget of
    // 0 asks for no thinking, which would otherwise eat into maxOutputTokens.
    return {{"system_instruction", {{"parts", json::array({{{"text", system.toStdString()}}})}}},
            {"contents", json::array({{{"role", "user"}, {"parts", parts}}})},
            {"generationConfig",
             {{"temperature", temperature}, {"maxOutputTokens", max_tokens}, {"thinkingConfig", {{"thinkingBudget", 0}}}}}};
}

// Flattens a Gemini body into the two plain strings that chat providers take, and notes whether a
// picture is in it. Entries of an unexpected shape are skipped, so a malformed body gives a
// shorter signature and no exception.
AIServiceManager::Signature AIServiceManager::_request_signature(const json& body) {
    Signature signature;
    if (!body.is_object()) return signature;
    const auto parts_of = [](const json& holder) -> const json* {
        if (!holder.is_object()) return nullptr;
        auto it = holder.find("parts");
        return it != holder.end() && it->is_array() ? &*it : nullptr;
    };
    if (auto it = body.find("system_instruction"); it != body.end())
        if (const json* parts = parts_of(*it))
            for (const json& part : *parts)
                if (part.is_object()) signature.system += text_field(part, "text");
    if (auto it = body.find("contents"); it != body.end() && it->is_array())
        for (const json& content : *it)
            if (const json* parts = parts_of(content))
                for (const json& part : *parts) {
                    if (!part.is_object()) continue;
                    if (part.contains("inline_data")) signature.text_only = false;
                    // Each user part ends with a line feed so that neighbouring parts don't run
                    // together; the system parts are joined directly.
                    if (part.contains("text")) signature.user += text_field(part, "text") + QLatin1Char('\n');
                }
    return signature;
}

// reply[list][0][field] when the list is a non-empty list whose first element is an object holding
// an object under field; null otherwise.
static const json* first_entry_object(const json& reply, const char* list, const char* field) {
    // The pointer returned leads into reply, so the caller must keep the parsed reply in a
    // variable for as long as it uses the result.
    if (!reply.is_object()) return nullptr;
    auto entries = reply.find(list);
    if (entries == reply.end() || !entries->is_array() || entries->empty() || !entries->front().is_object())
        return nullptr;
    auto object = entries->front().find(field);
    return object != entries->front().end() && object->is_object() ? &*object : nullptr;
}

// Joins the text parts of the first candidate. Any unexpected shape gives an empty string, which
// callers treat as an unreadable reply even when the status was 200.
QString AIServiceManager::_extract_text(const QString& reply) {
    const json root = parse_reply(reply);
    const json* content = first_entry_object(root, "candidates", "content");
    if (!content) return {};
    auto parts = content->find("parts");
    if (parts == content->end() || !parts->is_array()) return {};
    QString text;
    for (const json& part : *parts) {
        if (!part.is_object()) continue;
        // Parts flagged as thought are the model's reasoning and must not reach the pupil: a
        // thought part "a" followed by a plain part "b" gives "b".
        auto thought = part.find("thought");
        if (thought != part.end() && thought->is_boolean() && thought->get<bool>()) continue;
        text += text_field(part, "text");
    }
    return text.trimmed();
}

// Reads choices[0].message.content, the chat providers' counterpart of _extract_text, with the
// same empty string on failure.
QString AIServiceManager::_extract_text_openai(const QString& reply) {
    const json root = parse_reply(reply);
    const json* message = first_entry_object(root, "choices", "message");
    return message ? text_field(*message, "content").trimmed() : QString();
}

// Puts a chat answer into the shape _extract_text reads, so callers and the cache handle one
// format. "ok" becomes {"candidates":[{"content":{"parts":[{"text":"ok"}]}}]}.
QString AIServiceManager::_wrap_as_gemini(const QString& reply) {
    const json wrapped = {
        {"candidates", json::array({{{"content", {{"parts", json::array({{{"text", reply.toStdString()}}})}}}}})}};
    return QString::fromUtf8(JsonFile::dump_compact(wrapped));
}

// Endpoints and headers -------------------------------------------------------------------------

QString AIServiceManager::_proxy_base() const {
    // Makes sure the host is followed by a slash before parameters are added: a host directly
    // followed by "?x=1" becomes the host, "/" and "?x=1". Text without "://" is returned trimmed
    // but otherwise unchanged.
    QString base = _proxy_url.trimmed();
    const qsizetype scheme = base.indexOf(QLatin1String("://"));
    if (scheme < 0) return base;
    // cut ends up at the first "/", "?" or "#" after the scheme, or at the end of the text when
    // there is none, which is where the host part stops.
    qsizetype cut = base.size();
    for (const QChar mark : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = base.indexOf(mark, scheme + 3);
        if (at >= 0) cut = std::min(cut, at);
    }
    if (cut < base.size() && base.at(cut) == QLatin1Char('/')) return base;
    base.insert(cut, QLatin1Char('/'));
    return base;
}

// Takes the Google account first, then the device id, then an install id. The "g:" prefix marks
// account ids. Signing in or out therefore changes the id the proxy sees.
QString AIServiceManager::_stable_user_id() const {
    const QString google = Services::read_text(Services::find(QStringLiteral("GoogleAuth")), "account_id").trimmed();
    if (!google.isEmpty()) return QStringLiteral("g:") + google;
    const QByteArray device = Device::unique_id();
    return device.isEmpty() ? AICrypto::fallback_install_id() : QString::fromUtf8(device);
}

// The proxy URL with its first parameter, then the app token and the user. The token and the user
// travel in the query, where the proxy reads them; no URL of this kind is ever logged.
QUrl AIServiceManager::_proxy_url_with(const QString& name, const QString& value) const {
    const QString base = _proxy_base();
    QByteArray url = base.toUtf8();
    // An address that already has a query is extended with "&"; a second "?" would become part of
    // the last value.
    url += base.contains(QLatin1Char('?')) ? '&' : '?';
    url += name.toUtf8() + '=' + encoded(value);
    if (!_proxy_token.isEmpty()) url += "&token=" + encoded(_proxy_token);
    url += "&uid=" + encoded(_stable_user_id());
    // The values are already percent-encoded, so the address is read as encoded text, which keeps
    // an escaped "&" in a value from turning into a separator.
    return QUrl::fromEncoded(url);
}

QUrl AIServiceManager::_proxy_provider_url(const QString& provider) const {
    return _proxy_url_with(QStringLiteral("provider"), provider);
}

QUrl AIServiceManager::_endpoint() const {
    // Through the proxy, the model travels as a parameter instead of a path segment; the request
    // body stays the same.
    if (using_proxy()) return _proxy_url_with(QStringLiteral("model"), _model);
    // The key goes in a header, never in the URL, where logs and proxies would keep it.
    return QUrl::fromEncoded(AISettings::gemini_base().toUtf8() + "/v1beta/models/" + encoded(_model) +
                             ":generateContent");
}

// The user id and the app token repeat what the query carries, while the Google id token goes in a
// header only. Empty tokens add no header.
Http::Headers AIServiceManager::_proxy_headers() const {
    Http::Headers headers = json_headers();
    headers.emplaceBack("X-User-Id", _stable_user_id().toUtf8());
    const QString id_token = Services::read_text(Services::find(QStringLiteral("GoogleAuth")), "id_token").trimmed();
    if (!id_token.isEmpty()) headers.emplaceBack("X-Google-Id-Token", id_token.toUtf8());
    if (!_proxy_token.isEmpty()) headers.emplaceBack("X-App-Token", _proxy_token.toUtf8());
    return headers;
}

Http::Headers AIServiceManager::_gemini_headers() const {
    if (using_proxy()) return _proxy_headers();
    Http::Headers headers = json_headers();
    const QByteArray key = _api_key.trimmed().toUtf8();
    if (key.isEmpty()) return headers;
    // Access tokens and API keys share one field, and the prefix decides the header: a token goes
    // as a Bearer authorization, a key as x-goog-api-key.
    if (_api_key.trimmed().startsWith(ACCESS_TOKEN_PREFIX))
        headers.emplaceBack("Authorization", "Bearer " + key);
    else
        headers.emplaceBack("x-goog-api-key", key);
    return headers;
}

// Gemini legs ----------------------------------------------------------------------------------

void AIServiceManager::_post_gemini_once(const QByteArray& body, int max_attempts, ResultFn done) {
    // The address and headers are built from _api_key and _model at this moment, so a caller that
    // changes the key must do so before calling.
    post(this, _endpoint(), _gemini_headers(), body, max_attempts, _fast_correction ? FAST_GEMINI_TIMEOUT : GEMINI_TIMEOUT,
         true, std::move(done));
}

void AIServiceManager::_post_gemini_rotating(const QByteArray& body, ResultFn done) {
    // Fast mode makes a single try with the current key and doesn't rotate, to keep the pupil's
    // wait short.
    if (_fast_correction) return _post_gemini_once(body, 1, std::move(done));
    // The proxy's headers carry none of the service's Gemini keys, so rotating them would change
    // nothing.
    if (using_proxy()) return _post_gemini_once(body, _MAX_ATTEMPTS, std::move(done));
    QPointer<AIServiceManager> self(this);
    const int n = int(_api_keys.size());
    if (n <= 1) {
        _post_gemini_once(body, _MAX_ATTEMPTS, [self, body, done](const Result& result) {
            // 400 and 403 are the statuses Gemini uses for an invalid or forbidden key. Other
            // failures say nothing about the key and are passed on.
            if (!self || (result.code != 400 && result.code != 403)) return done(result);
            // A refused key gives way to the packaged one, which is kept for later requests.
            const QString packaged = self->_baked_default_key().trimmed();
            if (packaged.isEmpty() || packaged == self->_api_key) return done(result);
            self->_api_key = packaged;
            self->_save_key();
            // done is passed on directly, so a refusal of the packaged key ends the request
            // instead of coming back here.
            self->_post_gemini_once(body, _MAX_ATTEMPTS, done);
        });
        return;
    }
    // Each key once, from the cursor round: the first that answers moves the cursor past itself.
    struct Round {
        int start = 0, step = 0, n = 0;
        QByteArray body;
        ResultFn done;
        std::function<void()> next;
    };
    auto round = std::make_shared<Round>();
    // Brings any cursor value into 0 to n - 1, even a negative one or one left from a longer list:
    // with 3 keys, 7 gives 1 and -1 gives (-1 + 3) % 3 = 2.
    round->start = ((_key_cursor % n) + n) % n;
    round->n = n;
    round->body = body;
    round->done = std::move(done);
    // next holds the round weakly; the reply it waits for holds it, so nothing outlives the service.
    round->next = [self, weak = std::weak_ptr<Round>(round)] {
        auto round = weak.lock();
        if (!self || !round) return;
        const int index = (round->start + round->step) % round->n;
        self->_api_key = self->_api_keys.at(index);
        // The callback's own reference to round keeps it alive while the request runs, as next
        // holds it only weakly. One try per key: the next key takes the place of a second try.
        self->_post_gemini_once(round->body, 1, [self, round, index](const Result& result) {
            if (!self) return;
            if (result.code == 200) {
                // The following request starts at the next key, which spreads the use: with 3
                // keys, an answer from key 2 puts the cursor at 0.
                self->_key_cursor = (index + 1) % round->n;
            } else if (++round->step < round->n) {
                return round->next();
            } else {
                // All keys failed, so the start moves on by one: from start 1 with 3 keys the
                // order was 1, 2, 0 and the next request starts at 2. The caller gets the last
                // key's result.
                self->_key_cursor = (round->start + 1) % round->n;
            }
            round->done(result);
        });
    };
    round->next();
}

// Chat legs ------------------------------------------------------------------------------------

void AIServiceManager::_post_openai_chat(const QString& endpoint, const QString& api_key, const QStringList& models,
                                         const QString& system_text, const QString& user_text, const QString& provider,
                                         bool fast, ResultFn done) {
    // With the proxy, the provider's name chooses the target, and the endpoint and api_key
    // arguments go unused.
    const bool proxy = using_proxy() && !provider.isEmpty();
    // Through the proxy no key of the provider's own is needed. An empty result is given at once,
    // within this call, and counts as no answer.
    if (models.isEmpty() || (!proxy && api_key.trimmed().isEmpty())) return done({});
    Http::Headers headers;
    QUrl url;
    if (proxy) {
        headers = _proxy_headers();
        url = _proxy_provider_url(provider);
    } else {
        headers = json_headers();
        headers.emplaceBack("Authorization", "Bearer " + api_key.trimmed().toUtf8());
        if (provider == QLatin1String("openrouter")) {
            headers.emplaceBack("HTTP-Referer", AISettings::site_url().toUtf8());
            headers.emplaceBack("X-Title", "QalaMiro");
        }
        url = QUrl(endpoint);
    }
    // Built once and shared by all the models tried; only the model name differs between the
    // bodies.
    const json messages = json::array({{{"role", "system"}, {"content", system_text.toStdString()}},
                                       {{"role", "user"}, {"content", user_text.toStdString()}}});
    struct Models {
        QStringList models;
        int index = 0;
        std::function<void()> next;
    };
    auto state = std::make_shared<Models>();
    state->models = models;
    QPointer<AIServiceManager> self(this);
    // Works like the key round in _post_gemini_rotating: next holds its state weakly, and the
    // pending reply holds it strongly, so the two don't keep each other alive for good.
    state->next = [self, weak = std::weak_ptr<Models>(state), url, headers, messages, fast, done] {
        auto state = weak.lock();
        if (!self || !state) return;
        const json body = {{"model", state->models.at(state->index).toStdString()}, {"messages", messages}, {"temperature", 0.2}};
        // Normal mode gives each model up to _MAX_ATTEMPTS tries with a fixed wait; fast mode
        // gives one try and its own timeout.
        post(self, url, headers, JsonFile::dump_compact(body), fast ? 1 : _MAX_ATTEMPTS, fast ? FAST_CHAT_TIMEOUT : CHAT_TIMEOUT,
             false, [self, state, done](const Result& result) {
                 if (!self) return;
                 // Any status but 200, a refusal included, moves on to the next model. The index
                 // advances only on failure, and the last model's result is what the caller sees.
                 if (result.code != 200 && ++state->index < state->models.size()) return state->next();
                 // From here on the text is the bare answer and no longer JSON, so it must pass
                 // through _wrap_as_gemini before _extract_text can read it.
                 if (result.code == 200) return done({200, _extract_text_openai(result.text)});
                 done(result);
             });
    };
    state->next();
}

void AIServiceManager::_post_groq(const QString& system, const QString& user, ResultFn done) {
    _post_openai_chat(AISettings::groq_base() + QStringLiteral("/openai/v1/chat/completions"), _groq_key, _groq_models,
                      system, user, QStringLiteral("groq"), false, std::move(done));
}

void AIServiceManager::_post_cerebras(const QString& system, const QString& user, ResultFn done) {
    _post_openai_chat(AISettings::cerebras_base() + QStringLiteral("/v1/chat/completions"), _cerebras_key,
                      _cerebras_models, system, user, QStringLiteral("cerebras"), false, std::move(done));
}

void AIServiceManager::_post_openrouter(const QString& system, const QString& user, ResultFn done) {
    _post_openai_chat(AISettings::openrouter_base() + QStringLiteral("/api/v1/chat/completions"), _or_key, _or_models,
                      system, user, QStringLiteral("openrouter"), false, std::move(done));
}

// Uses the first Groq model alone with a single try, so a slow or failing provider holds up the
// Gemini step as little as possible.
void AIServiceManager::_run_fast_correction(const QString& system, const QString& user, ResultFn done) {
    // The empty result carries no refusal status, so _post_gemini moves on to Gemini.
    if (!has_groq() || _groq_models.isEmpty()) return done({});
    _post_openai_chat(AISettings::groq_base() + QStringLiteral("/openai/v1/chat/completions"), _groq_key,
                      {_groq_models.first()}, system, user, QStringLiteral("groq"), true,
                      [done](const Result& result) {
                          // A blank answer counts as a failure, so Gemini is asked next.
                          if (result.code == 200 && result.text.trimmed().isEmpty()) return done({502, {}});
                          done(result);
                      });
}

// Asks Groq, Cerebras and OpenRouter in that order, leaving out those not set up, and stops at the
// first 200. Each leg goes through its own models before the chain moves on.
void AIServiceManager::_run_fallbacks(const QString& system, const QString& user, ResultFn done) {
    using Leg = void (AIServiceManager::*)(const QString&, const QString&, ResultFn);
    std::vector<Leg> legs;
    if (has_groq()) legs.push_back(&AIServiceManager::_post_groq);
    if (has_cerebras()) legs.push_back(&AIServiceManager::_post_cerebras);
    if (has_openrouter()) legs.push_back(&AIServiceManager::_post_openrouter);
    if (legs.empty()) return done({});
    struct Chain {
        std::vector<Leg> legs;
        size_t index = 0;
        std::function<void()> next;
    };
    auto chain = std::make_shared<Chain>();
    chain->legs = std::move(legs);
    QPointer<AIServiceManager> self(this);
    chain->next = [self, weak = std::weak_ptr<Chain>(chain), system, user, done] {
        auto chain = weak.lock();
        if (!self || !chain) return;
        (self.data()->*chain->legs.at(chain->index))(system, user, [self, chain, done](const Result& result) {
            if (!self) return;
            // A failed leg hands over to the next one; when the last leg fails too, its result is
            // reported.
            if (result.code != 200 && ++chain->index < chain->legs.size()) return chain->next();
            done(result);
        });
    };
    chain->next();
}

// Provider order -------------------------------------------------------------------------------

void AIServiceManager::_post_gemini(const json& body, ResultFn done) {
    const Signature signature = _request_signature(body);
    // This text is both what Gemini is sent and what the cache key is made from. A different
    // level, temperature or token limit in the body therefore makes a different text.
    const QByteArray text = JsonFile::dump_compact(body);
    const QString cache_key = _request_cache_key(text);
    // A cached answer calls done before this function returns, without any request. The cached
    // text is in Gemini's shape, like a fresh reply.
    if (const QString cached = _cache_get(cache_key); !cached.isEmpty()) return done({200, cached});
    // A single key, a key list or the proxy is enough to reach Gemini.
    const bool have_gemini = !_api_key.trimmed().isEmpty() || !_api_keys.isEmpty() || using_proxy();
    QPointer<AIServiceManager> self(this);
    // After the chat providers: Gemini when they gave no answer, then the cache.
    auto gemini_step = [self, text, cache_key, have_gemini, done](const Result& so_far) {
        if (!self) return;
        auto store = [self, cache_key, done](const Result& result) {
            // Only a 200 with readable text is kept, so an empty or broken reply isn't served
            // again from the cache.
            if (self && result.code == 200 && !_extract_text(result.text).isEmpty()) self->_cache_put(cache_key, result.text);
            done(result);
        };
        // A chat answer goes straight to the cache step. Without access to Gemini, the result so
        // far is final, even when it is a failure.
        if (so_far.code == 200 || !have_gemini) return store(so_far);
        self->_post_gemini_rotating(text, store);
    };
    // Chat providers are given plain strings only, so a request with a picture goes directly to
    // Gemini, as does one for which no chat provider is set up.
    if (!signature.text_only || !_has_any_fallback()) return gemini_step({});
    // Copied now, so the callback judges the reply by the mode the request started in.
    const bool fast = _fast_correction;
    auto after_chat = [fast, done, gemini_step](const Result& result) {
        // A quota refusal in fast mode is the answer: Gemini is not asked behind it.
        if (fast && (result.code == 401 || result.code == 403 || result.code == 429)) return done(result);
        if (result.code == 200) return gemini_step({200, _wrap_as_gemini(result.text)});
        // The chat providers' failure status is dropped here: Gemini's result replaces it, or the
        // caller gets an empty result when Gemini can't be reached.
        gemini_step({});
    };
    if (fast)
        _run_fast_correction(signature.system, signature.user, after_chat);
    else
        _run_fallbacks(signature.system, signature.user, after_chat);
}
