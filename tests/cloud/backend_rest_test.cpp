// `_rest` against the loopback backend: its result record for each kind of reply, and requests
// running as the signed-in learner so that the row-level security answers.
#include "support/LoopbackFixture.h"

#include "server/PgServer.h"

#include "cloud/SupabaseSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// Sends REST requests to a loopback server in front of a real database and checks the status, body
// and error text that come back. A learner is signed in before each test, so the answers reflect
// that learner's rights; rows the learner may not write, and counts the learner's rights must not
// narrow, go through a direct database connection. Most tests use the backend's own _rest, those
// about headers and exact forms send raw requests, and the last group keeps two signed-in backends
// at once to play both sides of a class and a duel.
const QString SUB = QStringLiteral("google-sub-rest");
// Together with on_conflict in the path, merge-duplicates turns an insert on an existing key into
// an update of that row. return=minimal asks for no body.
const QStringList UPSERT = {QStringLiteral("Prefer: resolution=merge-duplicates,return=minimal")};

// Every file of the data folder with its bytes: what "nothing changed locally" compares.
QMap<QString, QByteArray> local_files(const QString& dir) {
    QMap<QString, QByteArray> files;
    // Hidden files and subfolders are included, so a change in either shows up in the comparison.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened gets no entry. The map is ordered by path, so two snapshots
        // compare equal whatever order the folder was walked in.
        if (file.open(QIODevice::ReadOnly)) files.insert(it.filePath(), file.readAll());
    }
    return files;
}

class RestTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before signing in.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(sign_in(SUB));
        me = backend->cloud_student_id();
    }
    QByteArray profile_row(const QString& id, const QString& name, int xp) const {
        // The explicit array call keeps the single row inside a JSON array, while the nested lists
        // of pairs become objects. With xp 40, xp_by_day is {"2026-09-15":40}.
        return QByteArray::fromStdString(
            nlohmann::json::array({{{"student_id", id.toStdString()},
                                    {"name", name.toStdString()},
                                    {"xp", xp},
                                    {"xp_by_day", {{"2026-09-15", xp}}},
                                    {"updated_at", BackendService::_now_iso().toStdString()}}})
                .dump());
    }
    QString me;
};

TEST_F(RestTest, UpsertThenReadBackTheOwnRow) {
    // This is the insert; the same request with xp 90 follows and has to update, as the student_id
    // is already taken.
    const RestResult pushed = rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                                   profile_row(me, QStringLiteral("أمينة"), 40), UPSERT);
    ASSERT_TRUE(pushed.ok) << pushed.data.dump();
    EXPECT_EQ(pushed.code, 201);
    EXPECT_TRUE(pushed.data.is_null()) << "return=minimal has an empty body";
    EXPECT_TRUE(pushed.error.isEmpty());

    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                     profile_row(me, QStringLiteral("أمينة"), 90), UPSERT)
                    .ok);
    const RestResult pulled =
        rest(QStringLiteral("GET"), QStringLiteral("profiles?student_id=eq.") + BackendService::_query_value(me) +
                                        QStringLiteral("&select=*"));
    ASSERT_TRUE(pulled.ok);
    EXPECT_EQ(pulled.code, 200);
    ASSERT_TRUE(pulled.data.is_array());
    // One row means that the second post merged into the first instead of adding to it.
    ASSERT_EQ(pulled.data.size(), 1u);
    EXPECT_EQ(pulled.data[0]["xp"], 90);
    EXPECT_EQ(pulled.data[0]["name"], "أمينة");
    EXPECT_EQ(pulled.data[0]["xp_by_day"]["2026-09-15"], 90);
}

TEST_F(RestTest, AnotherLearnersRowIsNeitherWrittenNorRead) {
    const QString other = QStringLiteral("0a0a0a0a-0000-4000-8000-000000000009");
    const RestResult written = rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                                    profile_row(other, QStringLiteral("x"), 1), UPSERT);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.code, 403);
    EXPECT_EQ(written.error, QStringLiteral("http_403"));

    // The learner was just refused this row, so it is inserted over a direct connection. Without
    // it the empty read below would prove nothing.
    ASSERT_TRUE(PgConnection(PgServer::shared()->conninfo())
                    .exec(QStringLiteral("insert into profiles (student_id, name) values ($1, 'Other')"), {other})
                    .ok);
    const RestResult read =
        rest(QStringLiteral("GET"), QStringLiteral("profiles?student_id=eq.") + other + QStringLiteral("&select=name"));
    ASSERT_TRUE(read.ok);
    // A forbidden read is silent where a forbidden write is a 403: the row exists, but the
    // policies filter it out and the request still succeeds with an empty array.
    EXPECT_EQ(read.data, nlohmann::json::array());
}

TEST_F(RestTest, ErrorStatusesKeepTheirBodyAndChangeNothingLocally) {
    // The first raw string ends with an open quote, which the second one closes after the id. This
    // row is stored once here so that the duplicate_key case can collide with it.
    const QByteArray duel = R"([{"code":"ABCDEF","seed":5,"host_id":")" + me.toUtf8() + R"(","status":"open"}])";
    ASSERT_TRUE(
        rest(QStringLiteral("POST"), QStringLiteral("duels"), duel, {QStringLiteral("Prefer: return=minimal")}).ok);
    // Both snapshots are taken after the setup request, so what is compared is the effect of the
    // failing requests alone.
    const QMap<QString, QByteArray> before = local_files(_data->path());
    const QString token = backend->session()->access_token();

    struct Case {
        const char* name;
        QString method, path;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        {"duplicate_key", QStringLiteral("POST"), QStringLiteral("duels"), duel, 409},
        {"unknown_column", QStringLiteral("POST"), QStringLiteral("duels"),
         R"([{"code":"ZZZZZZ","seed":5,"no_such_column":1}])", 400},
        {"unknown_table", QStringLiteral("GET"), QStringLiteral("no_such_table?select=*"), {}, 404},
        {"unknown_procedure", QStringLiteral("POST"), QStringLiteral("rpc/ql_no_such"), "{}", 404},
    };
    for (const Case& c : cases) {
        // The error body arrives although return=minimal is sent; that preference concerns
        // successful writes.
        const RestResult r = rest(c.method, c.path, c.body, {QStringLiteral("Prefer: return=minimal")});
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.code, c.status) << c.name;
        EXPECT_EQ(r.error, QStringLiteral("http_") + QString::number(c.status)) << c.name;
        EXPECT_TRUE(r.data.is_object() && r.data.contains("message")) << c.name << ": the error body is kept";
        // Whatever the status, a learner sees one general sentence, while r.error keeps the number
        // for the program, such as "http_409".
        EXPECT_EQ(BackendService::_friendly_error(r), QStringLiteral("تعذّر إكمال العملية. حاول لاحقًا.")) << c.name;
        EXPECT_EQ(backend->last_error(), r.error) << c.name;
    }
    EXPECT_EQ(local_files(_data->path()), before);
    // An unchanged token shows that none of these errors made the backend renew its session.
    EXPECT_EQ(backend->session()->access_token(), token);
}

TEST_F(RestTest, ATimeOutIsANetworkErrorAndChangesNothingLocally) {
    const QMap<QString, QByteArray> before = local_files(_data->path());
    // The server accepts the request and holds it, so the client has no reply and no connection
    // error to go by.
    server->hold_rest = true;
    std::optional<RestResult> result;
    backend->_rest(QStringLiteral("GET"), QStringLiteral("profiles?select=*"), {}, {},
                   [&](const RestResult& r) { result = r; });
    // The clock may move only once the request has arrived; otherwise the seconds below might pass
    // before there is anything to time out.
    ASSERT_TRUE(wait_until([&] { return server->held_count() == 1; }));
    // 19.5 seconds falls short of the limit of 20, and one more second takes the total to 20.5,
    // past it.
    seconds(19.5);
    EXPECT_FALSE(result.has_value()) << "still waiting before 20 seconds";
    seconds(1.0);
    ASSERT_TRUE(wait_until([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    // No HTTP status was received, so the code stays 0 and the error text is what identifies the
    // failure.
    EXPECT_EQ(result->code, 0);
    EXPECT_EQ(result->error, QStringLiteral("network_error"));
    EXPECT_EQ(BackendService::_friendly_error(*result), QStringLiteral("تعذّر الاتصال بالإنترنت"));
    EXPECT_EQ(local_files(_data->path()), before);
    EXPECT_FALSE(backend->cloud_student_id().isEmpty()) << "the session survives a time-out";
    // The held request is let go at the end, so that the server is not left with it.
    server->release_held();
}

TEST_F(RestTest, PatchAndProceduresAnswerAsTheClientReadsThem) {
    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                     profile_row(me, QStringLiteral("Amina"), 10), UPSERT)
                    .ok);
    // Without a representation the success is 204 and there is no body to parse, hence the null
    // data.
    const RestResult minimal = rest(QStringLiteral("PATCH"), QStringLiteral("profiles?student_id=eq.") + me,
                                    R"({"streak":4})", {QStringLiteral("Prefer: return=minimal")});
    EXPECT_TRUE(minimal.ok);
    EXPECT_EQ(minimal.code, 204);
    EXPECT_TRUE(minimal.data.is_null());

    const RestResult represented = rest(QStringLiteral("PATCH"), QStringLiteral("profiles?student_id=eq.") + me,
                                        R"({"streak":5})", {QStringLiteral("Prefer: return=representation")});
    ASSERT_TRUE(represented.ok);
    // A representation comes as an array even when the filter matches one row, so callers read
    // element 0.
    ASSERT_TRUE(represented.data.is_array());
    EXPECT_EQ(represented.data[0]["streak"], 5);

    // Empty strings for year and stream stand for no restriction here: the learner's own profile,
    // which has neither set by this test, is in the ranking.
    const RestResult ranking =
        rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_global_leaderboard"), R"({"p_year":"","p_stream":""})");
    ASSERT_TRUE(ranking.ok);
    ASSERT_TRUE(ranking.data.is_array());
    ASSERT_EQ(ranking.data.size(), 1u);
    EXPECT_EQ(ranking.data[0]["student_id"], me.toStdString());

    const RestResult challenge = rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_class_challenge"), "{}");
    EXPECT_TRUE(challenge.ok);
    // A learner who is in no class gets an empty list and a success, not an error.
    EXPECT_EQ(challenge.data, nlohmann::json::array());

    const RestResult joined =
        rest(QStringLiteral("POST"), QStringLiteral("rpc/ql_join_class"), R"({"p_code":"NOPE00"})");
    EXPECT_FALSE(joined.ok);
    EXPECT_EQ(joined.code, 404);
}

// A raw request to the loopback backend as the signed-in learner: status, the headers and the body.
struct RawReply {
    // Stays 0 when no HTTP status was received, as an absent attribute converts to 0.
    int status = 0;
    QByteArray content_range;
    nlohmann::json body;
};

// Adds requests made without the backend, because the tests need the Content-Range header and the
// exact body, and RestResult is not used to carry that header.
class HostedFormsTest : public RestTest {
protected:
    RawReply raw(const QByteArray& method, const QString& path, const QByteArray& body = {},
                 const QByteArray& prefer = {}, bool signed_in = true) {
        QNetworkRequest request(QUrl(server->url() + path));
        request.setRawHeader("apikey", server->anon_key().toUtf8());
        // The apikey header is sent either way; leaving out the bearer token makes the request one
        // of a client without a session, as for the refresh request below.
        if (signed_in) request.setRawHeader("Authorization", "Bearer " + backend->session()->access_token().toUtf8());
        request.setRawHeader("Content-Type", "application/json");
        if (!prefer.isEmpty()) request.setRawHeader("Prefer", prefer);
        QNetworkReply* reply = net.sendCustomRequest(request, method, body);
        EXPECT_TRUE(wait_until([&] { return reply->isFinished(); }));
        RawReply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.content_range = reply->rawHeader("Content-Range");
        // The last argument turns off exceptions, so an empty or malformed body gives a discarded
        // value instead of ending the test. Callers check is_object before reading fields.
        out.body = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
        // The reply is released through the event loop, after its status, header and body have
        // been copied out.
        reply->deleteLater();
        return out;
    }
    QNetworkAccessManager net;
};

// What the hosted REST and auth services answer for forms the next screens will send, so what
// passes here passes there.
TEST_F(HostedFormsTest, RepliesHaveTheHostedServicesForms) {
    ASSERT_TRUE(rest(QStringLiteral("POST"), QStringLiteral("profiles?on_conflict=student_id"),
                     profile_row(me, QStringLiteral("Amina"), 10), UPSERT)
                    .ok);
    // Three duels of this learner, one still without a guest.
    ASSERT_TRUE(PgConnection(PgServer::shared()->conninfo())
                    .exec(QStringLiteral("insert into duels (code, seed, host_id, status, guest_id) values "
                                         "('DUEL0A', 1, $1, 'open', null), "
                                         "('DUEL0B', 2, $1, 'active', '00000000-0000-0000-0000-000000000001'), "
                                         "('DUEL0C', 3, $1, 'active', '00000000-0000-0000-0000-000000000002')"),
                          {me})
                    .ok);
    // The range is first-last/total with both positions inclusive. One row is 0-0, two rows of
    // three are 0-1/3. A star replaces the positions when no row matched, and replaces the total
    // when count=exact was not asked for.
    const struct {
        const char* name;
        QByteArray prefer;
        QString path;
        const char* range;
    } reads[] = {
        {"one row", {}, "/rest/v1/profiles?select=student_id", "0-0/*"},
        {"one row counted", "count=exact", "/rest/v1/profiles?select=student_id", "0-0/1"},
        {"none", {}, "/rest/v1/profiles?select=student_id&name=eq.nobody", "*/*"},
        {"none counted", "count=exact", "/rest/v1/profiles?select=student_id&name=eq.nobody", "*/0"},
        {"limited, counted", "count=exact", "/rest/v1/duels?select=code&limit=2", "0-1/3"},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.name);
        const RawReply r = raw("GET", c.path, {}, c.prefer);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.content_range, c.range);
    }
    // Descending puts nulls first, as the database does unless told otherwise.
    EXPECT_EQ(raw("GET", "/rest/v1/duels?select=code&order=guest_id.desc").body,
              nlohmann::json::parse(R"([{"code":"DUEL0A"},{"code":"DUEL0C"},{"code":"DUEL0B"}])"));
    // The guest ids end in 1 for DUEL0B and 2 for DUEL0C, so descending order puts C before B.
    // nullslast moves DUEL0A, which has no guest, from the front to the end.
    EXPECT_EQ(raw("GET", "/rest/v1/duels?select=code&order=guest_id.desc.nullslast").body,
              nlohmann::json::parse(R"([{"code":"DUEL0C"},{"code":"DUEL0B"},{"code":"DUEL0A"}])"));
    // Ascending order has the opposite default, so the row without a guest comes last with nothing
    // said.
    EXPECT_EQ(raw("GET", "/rest/v1/duels?select=code&order=guest_id").body,
              nlohmann::json::parse(R"([{"code":"DUEL0B"},{"code":"DUEL0C"},{"code":"DUEL0A"}])"));

    // A write that asks for its row back gets the columns of select= only.
    const RawReply patched = raw("PATCH", "/rest/v1/profiles?select=streak&student_id=eq." + me, R"({"streak":6})",
                                 "return=representation");
    // With a body to return the status is 200, where the same kind of write with return=minimal
    // gives 204.
    EXPECT_EQ(patched.status, 200);
    EXPECT_EQ(patched.body, nlohmann::json::parse(R"([{"streak":6}])"));

    // Both the status and the code are compared, since one status covers several causes: 400 and
    // 404 are also given for other mistakes. 42501 is the database's own code for missing
    // privileges, and the PGRST codes come from the REST layer.
    const struct {
        const char* name;
        QByteArray method;
        QString path;
        QByteArray body;
        int status;
        const char* code;
    } refusals[] = {
        {"delete goes to the grants", "DELETE", "/rest/v1/profiles?student_id=eq." + me, {}, 403, "42501"},
        {"unknown column written", "POST", "/rest/v1/duels", R"([{"code":"ZZZZZZ","seed":5,"no_such_column":1}])",
         400, "PGRST204"},
        {"unknown column patched", "PATCH", "/rest/v1/profiles?student_id=eq." + me, R"({"no_such_column":1})", 400,
         "PGRST204"},
        {"procedure with an unknown argument", "POST", "/rest/v1/rpc/ql_join_class", R"({"p_nothing":"x"})", 404,
         "PGRST202"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        const RawReply r = raw(c.method, c.path, c.body);
        EXPECT_EQ(r.status, c.status);
        // value() throws on anything but an object, so this has to stop the test before the code
        // is read.
        ASSERT_TRUE(r.body.is_object());
        EXPECT_EQ(r.body.value("code", ""), c.code);
    }
    // The count is made over the direct connection, so the learner's policies cannot hide a row
    // from it.
    EXPECT_EQ(PgConnection(PgServer::shared()->conninfo()).exec(QStringLiteral("select count(*)::text from profiles")).value(),
              "1")
        << "the delete changed nothing";

    // The auth service's refusals: a status, a code for programs, a message.
    const RawReply refresh =
        raw("POST", "/auth/v1/token?grant_type=refresh_token", R"({"refresh_token":"never-issued"})", {}, false);
    EXPECT_EQ(refresh.status, 400);
    EXPECT_EQ(refresh.body, nlohmann::json::parse(R"({"code":400,"error_code":"refresh_token_not_found",)"
                                                  R"("msg":"Invalid Refresh Token: Refresh Token Not Found"})"));
}

TEST_F(RestTest, QueryValuesArePercentEncoded) {
    // A value that would otherwise add a filter of its own stays one value.
    const RestResult r =
        rest(QStringLiteral("GET"), QStringLiteral("profiles?name=eq.") +
                                        BackendService::_query_value(QStringLiteral("a&student_id=eq.x")) +
                                        QStringLiteral("&select=name"));
    ASSERT_TRUE(r.ok) << r.data.dump();
    // The ampersand and equals signs were encoded, so the server looked for a learner whose name
    // is the whole text "a&student_id=eq.x" and found none.
    EXPECT_EQ(r.data, nlohmann::json::array());
    // A space becomes %20 and not a plus, and a real plus becomes %2B, so the two cannot be
    // confused. The é becomes its two UTF-8 bytes, %C3%A9, while - _ . ~ pass unchanged.
    EXPECT_EQ(BackendService::_query_value(QStringLiteral("W12 a/b+é-_.~")),
              QStringLiteral("W12%20a%2Fb%2B%C3%A9-_.~"));
}

}  // namespace

namespace {

// The requests the class and duel operations send, exactly as they send them, through the
// loopback backend with two learners: the privileges and policies fit the client's bodies.
class TwoLearnersTest : public LoopbackFixture {
protected:
    void SetUp() override {
        LoopbackFixture::SetUp();
        // Signing in makes sense only if the base fixture came up, and its skip or failure does
        // not leave this function by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(sign_in(QStringLiteral("teacher-sub")));
        // sign_in works on the fixture's backend, so the signed-in teacher is moved aside and a
        // fresh backend takes its place for the pupil. Both then stay signed in at the same time.
        teacher = std::move(backend);
        backend = std::make_unique<BackendService>();
        ASSERT_TRUE(sign_in(QStringLiteral("pupil-sub")));
        // A plain pointer to the object that backend owns, valid as long as the fixture keeps that
        // backend.
        pupil = backend.get();
    }
    // A null body, the default, is sent as no bytes at all, where an empty JSON object would be
    // sent as "{}". A request that gets no answer fails the wait and returns a default RestResult,
    // so the caller's own checks can still run.
    RestResult as(BackendService* who, const QString& method, const QString& path, const nlohmann::json& body = nullptr,
                  const QStringList& extra = {}) {
        std::optional<RestResult> result;
        who->_rest(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()), extra,
                   [&](const RestResult& r) { result = r; });
        EXPECT_TRUE(wait_until([&] { return result.has_value(); }));
        return result.value_or(RestResult{});
    }
    std::unique_ptr<BackendService> teacher;
    BackendService* pupil = nullptr;
};

// Used where the test needs no row back from a write.
const QStringList MINIMAL = {QStringLiteral("Prefer: return=minimal")};
// Used where the test reads the changed row from the reply, as the duel patches do.
const QStringList REPRESENTATION = {QStringLiteral("Prefer: return=representation")};

TEST_F(TwoLearnersTest, AClassFromCreationToResults) {
    // The ids are converted once to std::string, a type the JSON library accepts directly.
    const std::string t = teacher->cloud_student_id().toStdString();
    const std::string p = pupil->cloud_student_id().toStdString();
    const std::string now = BackendService::_now_iso().toStdString();
    // The order of the steps matters: the class has to exist before its code can be joined, and
    // the membership has to exist before it can be patched.
    ASSERT_TRUE(as(teacher.get(), "POST", "classes",
                   nlohmann::json::array({{{"code", "K7M2QX"},
                                           {"name", "3AS math"},
                                           {"teacher_id", t},
                                           {"teacher_name", "Tarek"},
                                           {"created_at", now}}}),
                   MINIMAL)
                    .ok);
    // The profile's xp of 120 returns below as the membership's total_xp, beside a separate xp of
    // 40 for the class.
    ASSERT_TRUE(as(pupil, "POST", "profiles?on_conflict=student_id",
                   nlohmann::json::array({{{"student_id", p},
                                           {"name", "Maya"},
                                           {"year", "3AS"},
                                           {"stream", "mathematics"},
                                           {"xp", 120},
                                           {"streak", 3},
                                           {"xp_by_day", nlohmann::json::object()},
                                           {"updated_at", now}}}),
                   UPSERT)
                    .ok);
    const RestResult joined = as(pupil, "POST", "rpc/ql_join_class", {{"p_code", "K7M2QX"}});
    ASSERT_TRUE(joined.ok) << joined.data.dump();
    EXPECT_EQ(joined.data["name"], "3AS math");

    const QString member_path =
        QStringLiteral("class_members?class_code=eq.K7M2QX&student_id=eq.") + pupil->cloud_student_id();
    // The reply to this patch carries no row, so the teacher's list afterwards is what shows that
    // 40 was stored.
    EXPECT_TRUE(as(pupil, "PATCH", member_path,
                   {{"name", "Maya"},
                    {"stream", "mathematics"},
                    {"year", "3AS"},
                    {"xp", 40},
                    {"total_xp", 120},
                    {"streak", 3},
                    {"updated_at", now}},
                   MINIMAL)
                    .ok);
    const QString list = QStringLiteral(
        "class_members?class_code=eq.K7M2QX&order=xp.desc&limit=100&select=name,xp,total_xp,streak,year,stream,student_"
        "id");
    const RestResult members = as(teacher.get(), "GET", list);
    ASSERT_TRUE(members.ok);
    // One member means that the join made a single membership and that the teacher, who owns the
    // class, is not listed as a pupil.
    ASSERT_EQ(members.data.size(), 1u);
    EXPECT_EQ(members.data[0]["xp"], 40);

    // One body serves both senders, so the pupil's refusal can be due to nothing but who sends it.
    // The two strings of card_ids become a JSON array; a list becomes an object only when each
    // element is itself a pair that starts with a string.
    const nlohmann::json assignment = nlohmann::json::array({{{"id", "asg_ABCDEFGHJK"},
                                                              {"class_code", "K7M2QX"},
                                                              {"title", "Limits"},
                                                              {"source_file", "flashcards/limits.json"},
                                                              {"card_ids", {"c1", "c2"}},
                                                              {"card_count", 2},
                                                              {"teacher_id", t},
                                                              {"created_at", now}}});
    const RestResult by_pupil = as(pupil, "POST", "assignments", assignment, MINIMAL);
    EXPECT_FALSE(by_pupil.ok) << "a pupil does not write assignments";
    ASSERT_TRUE(as(teacher.get(), "POST", "assignments", assignment, MINIMAL).ok);
    const RestResult listed = as(pupil, "GET",
                                 "assignments?class_code=eq.K7M2QX&order=created_at.desc&select=id,title,source_file,"
                                 "card_ids,card_count,created_at");
    ASSERT_TRUE(listed.ok);
    // A single row confirms that the pupil's refused attempt stored nothing.
    ASSERT_EQ(listed.data.size(), 1u);
    EXPECT_EQ(listed.data[0]["card_ids"], nlohmann::json::array({"c1", "c2"}));

    // The conflict key is the pair of assignment and learner, so the second round replaces score 1
    // with 2 in the same row. A second row would make the teacher's list below differ.
    for (int score : {1, 2}) {
        ASSERT_TRUE(as(pupil, "POST", "assignment_results?on_conflict=assignment_id,student_id",
                       nlohmann::json::array({{{"assignment_id", "asg_ABCDEFGHJK"},
                                               {"student_id", p},
                                               {"name", "Maya"},
                                               {"score", score},
                                               {"total", 2},
                                               {"done_at", now}}}),
                       UPSERT)
                        .ok);
    }
    const RestResult results =
        as(teacher.get(), "GET",
           "assignment_results?assignment_id=eq.asg_ABCDEFGHJK&order=score.desc&select=name,score,total");
    ASSERT_TRUE(results.ok);
    EXPECT_EQ(results.data, nlohmann::json::parse(R"([{"name":"Maya","score":2,"total":2}])"))
        << "the latest attempt counts";
}

TEST_F(TwoLearnersTest, ADuelPlayedByBothSides) {
    const std::string host = teacher->cloud_student_id().toStdString();
    // The seed 4000000000 is above 2147483647, the largest signed 32-bit value, so the column and
    // the join reply both have to carry more than an int.
    ASSERT_TRUE(as(teacher.get(), "POST", "duels",
                   nlohmann::json::array({{{"code", "D4UELS"},
                                           {"seed", 4000000000u},
                                           {"year", "3AS"},
                                           {"topic", ""},
                                           {"host_id", host},
                                           {"host_name", "Host"},
                                           {"status", "open"},
                                           {"created_at", BackendService::_now_iso().toStdString()}}}),
                   MINIMAL)
                    .ok);
    // The refusal has to leave the duel open, as the pupil joins it next.
    const RestResult own =
        as(teacher.get(), "POST", "rpc/ql_join_duel", {{"p_code", "D4UELS"}, {"p_name", "Host"}, {"p_year", "3AS"}});
    EXPECT_EQ(own.code, 403) << "nobody joins its own duel";
    const RestResult joined =
        as(pupil, "POST", "rpc/ql_join_duel", {{"p_code", "D4UELS"}, {"p_name", "Guest"}, {"p_year", "3AS"}});
    ASSERT_TRUE(joined.ok) << joined.data.dump();
    EXPECT_EQ(joined.data["seed"], 4000000000u);
    EXPECT_EQ(joined.data["host_name"], "Host");
    // The second join is a conflict, 409, which keeps it apart from the 403 for joining one's own
    // duel.
    EXPECT_EQ(
        as(pupil, "POST", "rpc/ql_join_duel", {{"p_code", "D4UELS"}, {"p_name", "Guest"}, {"p_year", "3AS"}}).code, 409)
        << "a duel that is no longer open";

    // Score and index go in one patch of the guest's own columns, which the policies allow while
    // the duel is active.
    const RestResult guest_side =
        as(pupil, "PATCH", "duels?code=eq.D4UELS", {{"guest_score", 3}, {"guest_idx", 5}}, REPRESENTATION);
    ASSERT_TRUE(guest_side.ok) << guest_side.data.dump();
    EXPECT_EQ(guest_side.data[0]["guest_idx"], 5);
    EXPECT_EQ(as(pupil, "PATCH", "duels?code=eq.D4UELS", {{"host_score", 9}}, REPRESENTATION).code, 403)
        << "the guest does not write the host's side";
    // The guest's index is already 5, and the host sends its own 5 together with the status, so
    // the sides are level when the duel ends.
    const RestResult done = as(teacher.get(), "PATCH", "duels?code=eq.D4UELS",
                               {{"host_score", 4}, {"host_idx", 5}, {"status", "done"}}, REPRESENTATION);
    ASSERT_TRUE(done.ok);
    EXPECT_EQ(done.data[0]["status"], "done");
    // The guest's name was never patched; it was stored by the join from p_name.
    EXPECT_EQ(done.data[0]["guest_name"], "Guest");
}

}  // namespace
