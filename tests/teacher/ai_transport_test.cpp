/*
 * Runs AIServiceManager against LoopbackAI, a server inside the test that plays the providers, and
 * checks which requests go out, in what order, and what outcome is announced. ask() enters through
 * the service's public calls and post() goes straight to the Gemini transport; the server logs
 * each request in requests, and outcomes are gathered in heard or returned by post(). configure()
 * comes before a request, and results are read only after settle() or settle_one(), because
 * replies arrive later. Retry waits and time-outs count frames rather than real time, so frames()
 * can step right up to a limit and then past it. The last tests check addresses and the functions
 * that read replies.
 */
#include "AIFixture.h"

#include "engine/ConfigFile.h"
#include "engine/FrameClock.h"
#include "engine/Paths.h"
#include "engine/Http.h"
#include "engine/Services.h"
#include "support/LogCapture.h"
#include "teacher/AIServiceManager.h"
#include "teacher/AISettings.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using Result = AIServiceManager::Result;

const QString UNAVAILABLE = AIServiceManager::UNAVAILABLE_MESSAGE;

// "gemini", "groq", … or "proxy/<provider or model>": where each request went, in order.
QStringList trail(const LoopbackAI& server) {
    QStringList out;
    for (const auto& r : server.requests) {
        switch (r.route) {
        case Route::Gemini: out << QStringLiteral("gemini"); break;
        case Route::Groq: out << QStringLiteral("groq"); break;
        case Route::Cerebras: out << QStringLiteral("cerebras"); break;
        case Route::OpenRouter: out << QStringLiteral("openrouter"); break;
        case Route::Proxy:
            // The proxy is told a provider only for chat requests. A request without one is meant
            // for Gemini and is listed that way.
            out << QStringLiteral("proxy/") + (r.provider().isEmpty() ? QStringLiteral("gemini") : r.provider());
            break;
        // The path is kept so that a failed comparison shows where the stray request went.
        case Route::Unknown: out << QStringLiteral("?") + r.path; break;
        }
    }
    return out;
}

class TransportTest : public AIFixture {
protected:
    // The kinds take different routes: Correct runs in fast mode, Solve and Grade go through the
    // whole chain of providers, and Photo skips the chat providers.
    enum class Ask { Correct, Solve, Photo, Grade };
    void ask(Ask what) {
        switch (what) {
        case Ask::Correct: ai->correct_text(QStringLiteral("حل 2x=4"), QStringLiteral("x=2")); break;
        case Ask::Solve: ai->solve_text(QStringLiteral("حل 2x=4")); break;
        case Ask::Photo: ai->correct_image(QStringLiteral("حل 2x=4"), photo(40, 30)); break;
        case Ask::Grade: ai->grade_text(QStringLiteral("حل 2x=4"), QStringLiteral("x=2"), 5.0); break;
        }
    }
    // One generateContent request straight to the transport; its result once it came.
    Result post(const QString& text) {
        // The code -2 marks "no result yet". The callback overwrites out through a reference, so
        // the wait below has to come before the return.
        Result out{-2, {}};
        ai->_post_gemini(AIServiceManager::_body(QStringLiteral("sys"), json::array({{{"text", text.toStdString()}}}), 0.2, 64),
                         [&out](const Result& r) { out = r; });
        EXPECT_TRUE(settle([&out] { return out.code != -2; }));
        return out;
    }
    QString key_of(const LoopbackAI::Request& r) const { return r.header("x-goog-api-key"); }
};

// Each case sets up keys and failures, makes one request, and compares the full list of places
// asked, so both the order and the number of tries are fixed.
TEST_F(TransportTest, ProviderOrder) {
    const json all_chat = {{"groq_key", "gq"}, {"cerebras_key", "cb"}, {"openrouter_key", "or"}};
    json all_chat_and_gemini = all_chat;
    all_chat_and_gemini["api_key"] = "gk";
    struct Case {
        const char* name;
        json config;
        // Replies given before the route's usual success, one for each request. A single 503 for
        // Gemini thus means that the first try fails and the second succeeds; a route not listed
        // succeeds at once.
        std::vector<std::pair<Route, std::vector<LoopbackAI::Reply>>> scripts;
        Ask ask;
        QStringList trail;
        bool ok;
        QString text;
    };
    // A refusal such as 400, 401 or 429 is not repeated for the same model, so two Groq entries in
    // a trail are two models with one try each. In the full chain a refusal moves on to the next
    // model or provider, while in fast mode Groq's 429 ends the request without asking Gemini.
    // Blank answers differ too: fast mode goes on to Gemini, but the full chain stops with the
    // unreadable message.
    const std::vector<Case> cases = {
        {"fast mode with Cerebras alone asks only Gemini, once",
         {{"api_key", "gk"}, {"cerebras_key", "cb"}},
         {{Route::Gemini, {LoopbackAI::status(503)}}},
         Ask::Correct, {"gemini"}, false, UNAVAILABLE},
        {"fast mode, Groq's quota refusal is the answer",
         {{"api_key", "gk"}, {"groq_key", "gq"}},
         {{Route::Groq, {LoopbackAI::status(429)}}},
         Ask::Correct, {"groq"}, false, UNAVAILABLE},
        {"fast mode, Groq's blank answer gives way to Gemini",
         {{"api_key", "gk"}, {"groq_key", "gq"}},
         {{Route::Groq, {LoopbackAI::ok_chat(QStringLiteral("  "))}}},
         Ask::Correct, {"groq", "gemini"}, true, QStringLiteral("رد Gemini")},
        {"fast mode, Groq answers",
         {{"api_key", "gk"}, {"groq_key", "gq"}}, {}, Ask::Correct, {"groq"}, true, QStringLiteral("رد Groq")},
        {"a photo asks no chat provider",
         all_chat_and_gemini, {}, Ask::Photo, {"gemini"}, true, QStringLiteral("رد Gemini")},
        {"Gemini 503 then 200: two tries",
         {{"api_key", "gk"}}, {{Route::Gemini, {LoopbackAI::status(503)}}}, Ask::Solve, {"gemini", "gemini"}, true,
         QStringLiteral("رد Gemini")},
        {"Gemini 429: one try",
         {{"api_key", "gk"}}, {{Route::Gemini, {LoopbackAI::status(429)}}}, Ask::Solve, {"gemini"}, false, UNAVAILABLE},
        {"fast mode tries Gemini once whatever it answers",
         {{"api_key", "gk"}}, {{Route::Gemini, {LoopbackAI::status(503)}}}, Ask::Correct, {"gemini"}, false, UNAVAILABLE},
        {"full solutions go Groq's models, Cerebras, then OpenRouter",
         all_chat,
         {{Route::Groq, {LoopbackAI::status(401), LoopbackAI::status(400)}},
          {Route::Cerebras, {LoopbackAI::status(403), LoopbackAI::status(404)}}},
         Ask::Solve, {"groq", "groq", "cerebras", "cerebras", "openrouter"}, true, QStringLiteral("رد OpenRouter")},
        {"gradings too, then Gemini when every chat provider failed",
         {{"api_key", "gk"}, {"cerebras_key", "cb"}},
         {{Route::Cerebras, {LoopbackAI::status(400), LoopbackAI::status(429)}}},
         Ask::Grade, {"cerebras", "cerebras", "gemini"}, true, QStringLiteral("رد Gemini")},
        {"an empty chat answer of the normal chain ends it unreadable",
         {{"api_key", "gk"}, {"groq_key", "gq"}},
         {{Route::Groq, {LoopbackAI::ok_chat(QString())}}},
         Ask::Solve, {"groq"}, false, AIServiceManager::UNREADABLE_MESSAGE},
        {"a proxy without keys serves the chat providers",
         {{"proxy_url", "PROXY"}},
         {{Route::Proxy, {LoopbackAI::status(401), LoopbackAI::status(401), LoopbackAI::status(401), LoopbackAI::status(401)}}},
         Ask::Solve, {"proxy/groq", "proxy/groq", "proxy/cerebras", "proxy/cerebras", "proxy/openrouter"}, true,
         QStringLiteral("رد OpenRouter")},
        {"fast mode with Cerebras alone and no Gemini key sends nothing",
         {{"cerebras_key", "cb"}}, {}, Ask::Correct, {}, false, UNAVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps leftover scripted replies and logged requests from
        // reaching the next one. Its address is new as well, so the base URL is set again.
        server = std::make_unique<LoopbackAI>();
        ASSERT_TRUE(server->start());
        AISettings::set_base_url_for_tests(server->url());
        json config = c.config;
        // The proxy's address is filled in here because it is known only once the server has
        // started.
        if (config.contains("proxy_url")) config["proxy_url"] = server->proxy_url().toStdString();
        configure(config);
        ai->clear_cache();  // the same request as the case before
        heard.clear();
        new_pupil();
        // The replies must be in place before ask(), since the first request may leave at once.
        for (const auto& [route, replies] : c.scripts) server->script(route, replies);
        ask(c.ask);
        ASSERT_TRUE(settle_one());
        EXPECT_EQ(trail(*server), c.trail);
        // A grading arrives in its own list. The other kinds are announced twice, as a correction
        // and as an analysis, with the same flag and text.
        if (c.ask == Ask::Grade) {
            ASSERT_EQ(heard.gradings.size(), 1u);
            EXPECT_EQ(std::get<0>(heard.gradings[0]), c.ok);
            EXPECT_EQ(std::get<2>(heard.gradings[0]), c.text);
        } else {
            ASSERT_EQ(heard.corrections.size(), 1u);
            EXPECT_EQ(heard.corrections[0], std::make_pair(c.ok, c.text));
            ASSERT_EQ(heard.analyses.size(), 1u) << "a sent request is announced twice";
            EXPECT_EQ(heard.analyses[0], std::make_tuple(c.ok, 0, c.text));
        }
        // The service must be free again after every outcome, including failures and the case that
        // sends nothing.
        EXPECT_FALSE(ai->is_busy());
    }
}

// A server error is tried once more on the same model before the next model gets its turn. The
// replies 503, 500 and ok therefore go to m1, m1 and m2.
TEST_F(TransportTest, EachChatModelIsTriedInOrderWithItsOwnTries) {
    configure({{"groq_key", "gq"}, {"groq_models", {"m1", "m2"}}});
    server->script(Route::Groq, {LoopbackAI::status(503), LoopbackAI::status(500), LoopbackAI::ok_chat(QStringLiteral("ok"))});
    ai->solve_text(QStringLiteral("s"));
    ASSERT_TRUE(settle_one());
    ASSERT_EQ(server->requests.size(), 3u);
    EXPECT_EQ(server->requests[0].model(), QStringLiteral("m1"));
    EXPECT_EQ(server->requests[1].model(), QStringLiteral("m1"));
    EXPECT_EQ(server->requests[2].model(), QStringLiteral("m2"));
    EXPECT_EQ(server->requests[0].header("authorization"), QStringLiteral("Bearer gq"));
    const json& body = server->requests[0].body;
    EXPECT_EQ(body["temperature"], 0.2);
    // A full solution is requested without a limit on the length of the answer.
    EXPECT_FALSE(body.contains("max_tokens"));
    EXPECT_EQ(body["messages"][0]["role"], "system");
    EXPECT_EQ(QString::fromStdString(body["messages"][0]["content"]), ai->_teacher_system());
    EXPECT_EQ(body["messages"][1]["role"], "user");
    EXPECT_EQ(heard.corrections[0], std::make_pair(true, QStringLiteral("ok")));
}

// A failed try is followed by a wait of 0.8 s before the next, for Gemini and for chat providers
// alike. At 60 frames a second that is 48 frames.
TEST_F(TransportTest, RetriesWaitOnTheFrameClock) {
    struct Case {
        const char* name;
        json config;
        Route route;
    };
    for (const Case& c : {Case{"Gemini", {{"api_key", "gk"}}, Route::Gemini}, Case{"a chat provider", {{"groq_key", "gq"}}, Route::Groq}}) {
        SCOPED_TRACE(c.name);
        configure(c.config);
        ai->clear_cache();
        new_pupil();
        heard.clear();
        server->requests.clear();
        server->script(c.route, {LoopbackAI::status(503)});
        // The count runs on across requests, so the checks below use the difference from this
        // value.
        const qint64 sent = Http::sent_count();
        ai->solve_text(QStringLiteral("s"));
        ASSERT_TRUE(wait_until([this] { return pending_wait() != nullptr; }));
        // The whole 0.8 s is still left, which shows that no frame has been counted yet; the exact
        // numbers below depend on that.
        EXPECT_NEAR(pending_wait()->time_left(), 0.8, 1e-9);
        // After 47 frames about 0.017 s remains, so nothing may have been sent. The one frame that
        // follows ends the wait.
        frames(47);
        EXPECT_EQ(Http::sent_count(), sent + 1) << "no try before the wait ran out";
        frames(1);
        EXPECT_EQ(Http::sent_count(), sent + 2);
        ASSERT_TRUE(settle_one());
        ASSERT_EQ(server->requests.size(), 2u);
        // The frame noted by the server may be one off from the frame of sending, so a gap of 47,
        // 48 or 49 frames passes.
        EXPECT_NEAR((server->requests[1].frame - server->requests[0].frame) / 60.0, 0.8, 1.0 / 60 + 1e-9);
        EXPECT_TRUE(heard.corrections.back().first);
    }
}

// Fast mode gives Gemini one try of 20 s, and a full solution gives it two tries of 25 s. Both end
// with the unavailable message when no reply comes.
TEST_F(TransportTest, TimeOutsRunOnTheFrameClock) {
    struct Case {
        const char* name;
        Ask ask;
        double timeout;
        size_t tries;
    };
    for (const Case& c : {Case{"fast mode: one try of 20 s", Ask::Correct, 20.0, 1},
                          Case{"full solution: tries of 25 s", Ask::Solve, 25.0, 2}}) {
        SCOPED_TRACE(c.name);
        configure({{"api_key", "gk"}, {"cerebras_key", "cb"}});
        new_pupil();
        heard.clear();
        server->requests.clear();
        LoopbackAI::Reply held = LoopbackAI::ok_gemini(QStringLiteral("late"));
        // A held reply leaves the request open with no answer, so only the time-out can end it.
        // Its text must not turn up in any outcome.
        held.hold = true;
        server->set_default(Route::Gemini, held);
        // Four failures use up Cerebras's two models at two tries each, which brings the full
        // solution to Gemini. Fast mode does not ask Cerebras at all.
        server->script(Route::Cerebras, {LoopbackAI::status(500), LoopbackAI::status(500), LoopbackAI::status(500),
                                         LoopbackAI::status(500)});
        ask(c.ask);
        // Counting starts only when the request has reached the server, so that the time-out is
        // already running.
        ASSERT_TRUE(settle([this] { return server->held_count() == 1; }));
        // For 20 s this is 1199 of 1200 frames, so the request must still be open. The two frames
        // further down bring it to 1201, just past the limit.
        frames(int(c.timeout * 60) - 1);
        EXPECT_TRUE(heard.corrections.empty()) << "still waiting";
        EXPECT_TRUE(ai->is_busy());
        frames(2);
        if (c.tries == 1) {
            ASSERT_TRUE(settle_one());
        } else {
            // The first request still counts as held, so the second try shows as two. It then gets
            // its own full time-out.
            ASSERT_TRUE(settle([this] { return server->held_count() == 2; }));
            frames(int(c.timeout * 60) + 1);
            ASSERT_TRUE(settle_one());
        }
        EXPECT_EQ(server->count(Route::Gemini), int(c.tries));
        EXPECT_EQ(heard.corrections[0], std::make_pair(false, UNAVAILABLE));
        server->set_default(Route::Gemini, LoopbackAI::ok_gemini(QStringLiteral("رد Gemini")));
        // The next case waits for exactly one held request, so none may be left over from this
        // one.
        server->drop_held();
    }
}

// A connection cut before any reply counts as a failure worth another try, like a server error.
TEST_F(TransportTest, ANetworkPulledMidRequestIsTriedAgain) {
    configure({{"api_key", "gk"}});
    LoopbackAI::Reply held = LoopbackAI::ok_gemini(QStringLiteral("never"));
    held.hold = true;
    // Only the first request is held. The second try gets the route's usual answer and succeeds.
    server->script(Route::Gemini, {held});
    ai->solve_text(QStringLiteral("s"));
    ASSERT_TRUE(settle([this] { return server->held_count() == 1; }));
    server->drop_held();
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(server->count(Route::Gemini), 2);
    EXPECT_EQ(heard.corrections[0], std::make_pair(true, QStringLiteral("رد Gemini")));

    // Pulled on every try (the network stack may send a request again itself on a connection it
    // had kept open): a failure, and nothing kept in the cache.
    new_pupil();
    heard.clear();
    server->set_default(Route::Gemini, held);
    ai->solve_text(QStringLiteral("another"));
    // The number of requests to cut is not fixed, so each one is dropped as it appears until an
    // outcome is announced. Waiting for either event keeps the loop from stalling once the last
    // try has failed.
    while (heard.outcomes() == 0) {
        ASSERT_TRUE(settle([this] { return server->held_count() == 1 || heard.outcomes() > 0; }));
        server->drop_held();
    }
    EXPECT_EQ(heard.corrections[0], std::make_pair(false, UNAVAILABLE));
    // The one entry is the first request's success; the failure added nothing.
    EXPECT_EQ(ai->cache_size(), 1);
}

// With several keys, each request starts at the cursor and tries every key at most once, wrapping
// round at the end. After a success the cursor stands one past the key that answered: index 1
// gives 2, and index 0 gives 1. After a complete failure it moves one on from where the request
// started.
TEST_F(TransportTest, KeysRotateFromTheCursor) {
    configure({{"api_keys", {"k0", "k1", "k2"}}});
    ASSERT_EQ(ai->api_keys(), (QStringList{"k0", "k1", "k2"}));
    QHash<QString, int> status;
    // The map is captured by reference, so assigning to status between requests changes what the
    // server answers. A key that is not in the map succeeds.
    server->decide = [&status](const LoopbackAI::Request& r, LoopbackAI::Reply& reply) {
        const QString key = r.header("x-goog-api-key");
        reply = status.value(key, 200) == 200 ? LoopbackAI::ok_gemini(key) : LoopbackAI::status(status.value(key));
        // The added key means that the body of a success is no longer pure JSON. That does no harm
        // here, because post() hands back the raw text without reading it.
        reply.body += key.toUtf8();  // each key's answer told apart
        return true;
    };
    // Reading the log also empties it, so each call covers the requests since the last one.
    const auto keys_asked = [this] {
        QStringList keys;
        for (const auto& r : server->requests) keys << key_of(r);
        server->requests.clear();
        return keys;
    };
    // k0 refused, k1 answers: the cursor moves past k1.
    status = {{"k0", 500}};
    EXPECT_EQ(post(QStringLiteral("a")).code, 200);
    EXPECT_EQ(keys_asked(), (QStringList{"k0", "k1"}));
    EXPECT_EQ(ai->key_cursor(), 2);
    // At cursor 2, k2 fails and k0 answers: cursor 1.
    status = {{"k2", 503}};
    EXPECT_EQ(post(QStringLiteral("b")).code, 200);
    // With other keys to turn to, a 503 is not repeated on the same key as it is when there is
    // only one.
    EXPECT_EQ(keys_asked(), (QStringList{"k2", "k0"})) << "one try a key, no wait";
    EXPECT_EQ(ai->key_cursor(), 1);
    // At cursor 1, all fail: cursor 2, and the result is the last key's, k0's.
    status = {{"k0", 429}, {"k1", 503}, {"k2", 403}};
    const Result failed = post(QStringLiteral("c"));
    EXPECT_EQ(keys_asked(), (QStringList{"k1", "k2", "k0"}));
    EXPECT_EQ(failed.code, 429);
    EXPECT_TRUE(failed.text.endsWith(QStringLiteral("k0")));
    EXPECT_EQ(ai->key_cursor(), 2);
    // api_key() gives the first key of the list even though the cursor now stands at k2.
    EXPECT_EQ(ai->api_key(), QStringLiteral("k0"));
}

// A key stored on the device takes precedence over the configured one. When the device's key is
// refused, the same request goes on with the configured key, which then replaces it both in memory
// and in the file.
TEST_F(TransportTest, ARefusedKeyGivesWayToThePackagedOneWhichIsKept) {
    ConfigFile file;
    file.set_value(QStringLiteral("gemini"), QStringLiteral("key"), QStringLiteral("device-key"));
    // The file has to exist before configure(), so that the service finds the key when it loads
    // its settings.
    ASSERT_TRUE(file.save(Paths::user_file(AIServiceManager::KEY_FILE)));
    configure({{"api_key", "packaged-key"}});
    ASSERT_EQ(ai->api_key(), QStringLiteral("device-key"));
    server->decide = [](const LoopbackAI::Request& r, LoopbackAI::Reply& reply) {
        reply = r.header("x-goog-api-key") == QLatin1String("device-key") ? LoopbackAI::status(403)
                                                                          : LoopbackAI::ok_gemini(QStringLiteral("ok"));
        return true;
    };
    EXPECT_EQ(post(QStringLiteral("a")).code, 200);
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_EQ(key_of(server->requests[0]), QStringLiteral("device-key"));
    EXPECT_EQ(key_of(server->requests[1]), QStringLiteral("packaged-key"));
    EXPECT_EQ(ai->api_key(), QStringLiteral("packaged-key"));
    EXPECT_EQ(post(QStringLiteral("b")).code, 200);
    EXPECT_EQ(key_of(server->requests[2]), QStringLiteral("packaged-key")) << "kept for later requests";
    // The raw bytes are searched, so this would catch the key written as plain text anywhere in
    // the file.
    EXPECT_FALSE(read_data(AIServiceManager::KEY_FILE).contains("packaged-key")) << "written sealed";
    EXPECT_EQ(start_service().api_key(), QStringLiteral("packaged-key")) << "and written";

    // The packaged key refused too: no third round.
    server->requests.clear();
    server->decide = [](const LoopbackAI::Request&, LoopbackAI::Reply& reply) {
        reply = LoopbackAI::status(400);
        return true;
    };
    // The key in use is already the packaged one, so there is nothing left to switch to and the
    // refusal is returned after a single request.
    EXPECT_EQ(post(QStringLiteral("c")).code, 400);
    EXPECT_EQ(server->requests.size(), 1u);
}

TEST_F(TransportTest, TheKeyTravelsInAHeaderNeverInTheUrlNorTheLog) {
    // Capturing begins before the key is configured, so lines logged while the settings are read
    // are searched too.
    LogCapture log;
    // The ampersand would split a query string if the key were put there, and the word "secret" is
    // what the checks below look for.
    configure({{"api_key", "AIza-secret&key"}});
    EXPECT_EQ(post(QStringLiteral("a")).code, 200);
    ASSERT_EQ(server->requests.size(), 1u);
    const auto& r = server->requests[0];
    EXPECT_EQ(r.path, QStringLiteral("/v1beta/models/gemini-2.5-flash:generateContent"));
    EXPECT_TRUE(r.query.isEmpty());
    // The address is searched as it was received, in addition to the parsed query, so a key in any
    // other part of it would show as well.
    EXPECT_FALSE(r.raw_url.contains("secret"));
    EXPECT_EQ(r.header("x-goog-api-key"), QStringLiteral("AIza-secret&key"));
    EXPECT_EQ(r.header("authorization"), QString());
    EXPECT_EQ(r.header("content-type"), QStringLiteral("application/json"));
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("secret")));

    // An access token goes as a bearer token.
    configure({{"api_key", "ya29.token"}});
    server->requests.clear();
    // The form of the configured value decides the header. This one goes in authorization and
    // leaves x-goog-api-key empty, so only one header carries it.
    EXPECT_EQ(post(QStringLiteral("b")).code, 200);
    EXPECT_EQ(server->requests[0].header("authorization"), QStringLiteral("Bearer ya29.token"));
    EXPECT_EQ(server->requests[0].header("x-goog-api-key"), QString());
}

// No other provider has a key, so the chain begins at OpenRouter and succeeds with its first
// default model in a single request.
TEST_F(TransportTest, OpenRouterGoingDirectNamesTheApp) {
    configure({{"openrouter_key", "or"}});
    ai->solve_text(QStringLiteral("s"));
    ASSERT_TRUE(settle_one());
    ASSERT_EQ(server->requests.size(), 1u);
    const auto& r = server->requests[0];
    EXPECT_EQ(r.route, Route::OpenRouter);
    EXPECT_EQ(r.header("authorization"), QStringLiteral("Bearer or"));
    EXPECT_EQ(r.header("x-title"), QStringLiteral("QalaMiro"));
    EXPECT_FALSE(r.header("http-referer").isEmpty());
    EXPECT_EQ(r.model(), AIServiceManager::_OR_DEFAULT_MODELS.first());
}

// A minimal signed-in account, registered under the name the service looks up. Because a Q_OBJECT
// class is defined in this .cpp, the generated .moc has to be included at the end of the file.
class SignedIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id MEMBER account_id)
    Q_PROPERTY(QString id_token MEMBER id_token)
public:
    QString account_id, id_token;
};

TEST_F(TransportTest, TheProxyGetsTheUserAndTheAppTokenButNoProviderKey) {
    // A Groq key is configured next to the proxy on purpose, to show that it is not sent along.
    // The space and the ampersand in the token test its escaping in the query.
    configure({{"proxy_url", server->proxy_url().toStdString()}, {"proxy_token", "app tok&en"}, {"groq_key", "gq"}});
    SignedIn google;
    google.account_id = QStringLiteral("1234");
    google.id_token = QStringLiteral("id.token");
    Services::add(QStringLiteral("GoogleAuth"), &google);
    // The refusals push the request through the chat providers until it reaches Gemini, so the
    // loop below sees proxy requests of both kinds.
    server->script(Route::Proxy, {LoopbackAI::status(401), LoopbackAI::status(401), LoopbackAI::status(401),
                                  LoopbackAI::status(401), LoopbackAI::status(401), LoopbackAI::status(401),
                                  LoopbackAI::status(401), LoopbackAI::status(401)});
    ai->solve_text(QStringLiteral("s"));
    ASSERT_TRUE(settle_one());
    ASSERT_FALSE(server->requests.empty());
    for (const auto& r : server->requests) {
        // The account id is sent with the prefix g:, in this header and again as uid in the query.
        EXPECT_EQ(r.header("x-user-id"), QStringLiteral("g:1234"));
        EXPECT_EQ(r.header("x-google-id-token"), QStringLiteral("id.token"));
        EXPECT_EQ(r.header("x-app-token"), QStringLiteral("app tok&en"));
        EXPECT_EQ(r.header("authorization"), QString()) << "no provider key to the proxy";
        // The token is compared after full decoding. An ampersand left unescaped would end the
        // value early, at "app tok".
        EXPECT_EQ(r.query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded), QStringLiteral("app tok&en"));
        EXPECT_EQ(r.query.queryItemValue(QStringLiteral("uid"), QUrl::FullyDecoded), QStringLiteral("g:1234"));
    }
    // The last request is the one for Gemini. It names a model and no provider, which is how
    // trail() recognises it.
    const auto& gemini = server->requests.back();
    EXPECT_EQ(gemini.query.queryItemValue(QStringLiteral("model")), QStringLiteral("gemini-2.5-flash"));
    EXPECT_FALSE(gemini.query.hasQueryItem(QStringLiteral("provider")));
    // The account object is local to this test, so its registration is removed before it is
    // destroyed.
    Services::remove(QStringLiteral("GoogleAuth"));
}

TEST_F(TransportTest, ProxyBases) {
    struct Case {
        const char* url;
        const char* endpoint;
    };
    // Blanks around the address are trimmed, and an address without a path gets a slash. A query
    // already present is kept in front of the service's own parameters, so ?tenant=a is followed
    // by &model=.
    const Case cases[] = {
        {"https://ai.example.org?tenant=a", "https://ai.example.org/?tenant=a&model=gemini-2.5-flash&uid="},
        {"  https://ai.example.org  ", "https://ai.example.org/?model=gemini-2.5-flash&uid="},
        {"https://ai.example.org/gate", "https://ai.example.org/gate?model=gemini-2.5-flash&uid="},
        {"https://ai.example.org/gate?v=2", "https://ai.example.org/gate?v=2&model=gemini-2.5-flash&uid="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        configure({{"proxy_url", c.url}});
        // Only the beginning is compared, because the value after uid= belongs to the learner and
        // is not fixed here.
        EXPECT_TRUE(QString::fromUtf8(ai->_endpoint().toEncoded()).startsWith(QString::fromUtf8(c.endpoint)))
            << ai->_endpoint().toEncoded().constData();
    }
    configure({{"proxy_url", "https://ai.example.org"}, {"proxy_token", "t"}});
    // A chat provider's address names the provider where Gemini's names the model. The token
    // appears because one is configured, which was not so in the table above.
    EXPECT_TRUE(ai->_proxy_provider_url(QStringLiteral("groq")).toEncoded().startsWith("https://ai.example.org/?provider=groq&token=t&uid="));
}

// Keys, the app token and the learner's id never travel in the clear: a proxy address that is not
// https is not used, and no request goes to a provider address that is not.
TEST_F(TransportTest, AddressesThatAreNotHttpsAreRefused) {
    // Two addresses have another scheme, one has https but no host, and one has no scheme at all.
    for (const char* proxy : {"http://ai.example.org/gate", "ftp://ai.example.org", "https://", "ai.example.org"}) {
        SCOPED_TRACE(proxy);
        configure({{"proxy_url", proxy}, {"proxy_token", "t"}});
        EXPECT_FALSE(ai->using_proxy());
    }
    // Only the scheme changes and the server keeps running, so an empty request log means that the
    // service itself held the request back.
    QString plain = server->url();
    plain.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    AISettings::set_base_url_for_tests(plain);
    // One round goes through the Gemini path and one through a chat provider, since each has to
    // refuse for itself.
    for (const json& config : {json{{"api_key", "gk"}}, json{{"groq_key", "gq"}}}) {
        SCOPED_TRACE(config.dump());
        configure(config);
        ai->clear_cache();
        heard.clear();
        LogCapture log;
        ai->solve_text(QStringLiteral("s"));
        // A refusal still ends in an announced outcome, so the caller is not left waiting.
        ASSERT_TRUE(settle_one());
        EXPECT_TRUE(server->requests.empty());
        EXPECT_FALSE(ai->is_busy());
        // The line may be logged more than once, as one request can cover several tries or models.
        EXPECT_GE(log.count(QStringLiteral("ai: refused a request to an address that is not https")), 1);
    }
    // The base URL is set through a static call and would outlast this test, so it is put back.
    AISettings::set_base_url_for_tests(server->url());
}

TEST_F(TransportTest, RepliesAreReadOnlyInTheirShapes) {
    struct Case {
        const char* body;
        const char* text;
    };
    // The texts of all parts are joined first and trimmed afterwards: " a" and "b " become "ab".
    // Parts marked as thought are left out, and so are parts that are not objects or whose text is
    // not a string. Any other shape gives empty text instead of an error.
    const Case gemini[] = {
        {R"({"candidates":[{"content":{"parts":[{"text":" a"},{"text":"b "}]}}]})", "ab"},
        {R"({"candidates":[{"content":{"parts":[{"text":"plan","thought":true},{"text":"answer"}]}}]})", "answer"},
        {R"({"candidates":[{"content":{"parts":[{"text":"x","thought":false},7,{"text":3},{"inline_data":{}}]}}]})", "x"},
        {R"({"candidates":[]})", ""},
        {R"({"candidates":[7]})", ""},
        {R"({"candidates":[{"content":{"parts":{"text":"x"}}}]})", ""},
        {R"({"candidates":[{"content":"x"}]})", ""},
        {R"([1,2])", ""},
        {"not json at all", ""},
        {"", ""},
    };
    for (const Case& c : gemini) EXPECT_EQ(AIServiceManager::_extract_text(QString::fromUtf8(c.body)), QString::fromUtf8(c.text)) << c.body;
    // Chat replies are read from the first choice's message content, which must be a string; null,
    // a missing level or a page of HTML gives empty text.
    const Case chat[] = {
        {R"({"choices":[{"message":{"content":" hi "}}]})", "hi"},
        {R"({"choices":[{"message":{"content":null}}]})", ""},
        {R"({"choices":[{"message":"hi"}]})", ""},
        {R"({"choices":[]})", ""},
        {R"({"error":"x"})", ""},
        {"<html>", ""},
    };
    for (const Case& c : chat) EXPECT_EQ(AIServiceManager::_extract_text_openai(QString::fromUtf8(c.body)), QString::fromUtf8(c.text)) << c.body;
    // A chat answer wrapped this way comes out of the Gemini reader unchanged, so later code can
    // handle both kinds of reply alike.
    EXPECT_EQ(AIServiceManager::_extract_text(AIServiceManager::_wrap_as_gemini(QStringLiteral("رد"))), QStringLiteral("رد"));

    const json body = json::parse(R"({"system_instruction":{"parts":[{"text":"a"},{"text":"b"}]},
        "contents":[{"role":"user","parts":[{"text":"u1"},{"inline_data":{"data":"x"}},{"text":"u2"}]}]})");
    // The system parts are joined with nothing between them, while each user text is followed by a
    // newline, hence "ab" but "u1\nu2\n". The inline_data part adds no text, yet it alone makes
    // text_only false.
    const auto signature = AIServiceManager::_request_signature(body);
    EXPECT_EQ(signature.system, QStringLiteral("ab"));
    EXPECT_EQ(signature.user, QStringLiteral("u1\nu2\n"));
    EXPECT_FALSE(signature.text_only);
}

}  // namespace

#include "ai_transport_test.moc"
