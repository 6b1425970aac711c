/*
 * Runs the teacher's operations against a loopback server and checks both ends: the request body
 * the server received and the outcomes collected in heard. A test configures the service, may
 * script the replies, calls an operation and waits for it to settle; refusals and cache hits are
 * answered within the call, so they need no waiting. A pupil has two attempts a day here, which is
 * why loops call new_pupil. The heard outcomes and the server's requests carry over from step to
 * step and are cleared where a count matters.
 */
#include "AIFixture.h"

#include "engine/ConfigFile.h"
#include "engine/MetaCall.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/Curriculum.h"
#include "teacher/AIServiceManager.h"
#include "teacher/TeacherDailyBudget.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

const QString UNAVAILABLE = AIServiceManager::UNAVAILABLE_MESSAGE;
const QString LIMIT = AIServiceManager::DAILY_LIMIT_MESSAGE;

class OperationsTest : public AIFixture {
protected:
    // Needs a request to have arrived, so callers settle first. The result refers into the
    // server's own list and must not be used once that list is cleared.
    const LoopbackAI::Request& only_request() const {
        EXPECT_EQ(server->requests.size(), 1u);
        return server->requests.back();
    }
    static QString system_of(const json& body) {
        return QString::fromStdString(body["system_instruction"]["parts"][0]["text"].get<std::string>());
    }
    static QString user_text_of(const json& body) {
        return QString::fromStdString(body["contents"][0]["parts"][0]["text"].get<std::string>());
    }
    // The photo is the second part of the message, after the text. The buffer reads from bytes
    // without copying them, so bytes is declared first and outlives it. A picture that cannot be
    // decoded comes back null and fails the caller's size check.
    static QImage decoded_photo(const json& body) {
        const json& part = body["contents"][0]["parts"][1]["inline_data"];
        EXPECT_EQ(part["mime_type"], "image/jpeg");
        QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(part["data"].get<std::string>()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        return reader.read();
    }
};

TEST_F(OperationsTest, GradingAsksForTheScoreOnTheExercisesPoints) {
    configure({{"api_key", "gk"}});
    // No year and no stream: no audience line, the instruction is the grader's alone.
    profile->selected_year.clear();
    profile->stream.clear();
    // The grader may answer on another scale and with a decimal comma: 7,5/10 on an exercise of 20
    // points is 7.5 / 10 * 20 = 15.
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("جيد\nSCORE: 7,5/10"))});
    ai->grade_text(QStringLiteral("احسب"), QStringLiteral("12"), 20.0);
    ASSERT_TRUE(settle_one());
    const json& body = only_request().body;
    const QString system = system_of(body);
    EXPECT_TRUE(system.contains(QStringLiteral("التمرين على 20.00 نقطة.")));
    EXPECT_TRUE(system.contains(QStringLiteral("SCORE: x/20.00 حيث x عدد بين 0 و20.00.")));
    EXPECT_FALSE(system.contains(QStringLiteral("الحلّ النموذجي الصحيح جاهزاً")));
    EXPECT_EQ(user_text_of(body), QStringLiteral("نص التمرين:\nاحسب\n\nحلّ التلميذ:\n12"));
    EXPECT_EQ(body["generationConfig"]["temperature"], 0.1);
    EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], 8192);
    EXPECT_EQ(body["generationConfig"]["thinkingConfig"]["thinkingBudget"], 0);
    ASSERT_EQ(heard.gradings.size(), 1u);
    // The reply is handed on whole, its score line included.
    EXPECT_EQ(heard.gradings[0], std::make_tuple(true, 15.0, QStringLiteral("جيد\nSCORE: 7,5/10")));
    EXPECT_EQ(heard.started, 1);
    EXPECT_TRUE(heard.corrections.empty());

    // With a reference: its own instruction, the reference block and the shorter reply.
    heard.clear();
    server->requests.clear();
    new_pupil();
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("لا علامة هنا"))});
    // A default-constructed QLocale is a copy of the current default, kept here to restore it.
    const QLocale device;
    QLocale::setDefault(QLocale(QLocale::French));  // the points are written in the C locale whatever the device's
    ai->grade_text(QStringLiteral("احسب"), QStringLiteral("12"), 2.5, QStringLiteral("x = 12"));
    // Restored before waiting, so this covers just what grade_text does within the call. The
    // instruction must be built there: French formatting would have given 2,50 where 2.50 is
    // expected.
    QLocale::setDefault(device);
    ASSERT_TRUE(settle_one());
    EXPECT_TRUE(system_of(only_request().body).contains(QStringLiteral("الحلّ النموذجي الصحيح جاهزاً")));
    EXPECT_TRUE(system_of(only_request().body).contains(QStringLiteral("على 2.50 نقطة")));
    EXPECT_EQ(user_text_of(only_request().body),
              QStringLiteral("نص التمرين:\nاحسب\n\nالحلّ النموذجي الصحيح:\nx = 12\n\nحلّ التلميذ:\n12"));
    EXPECT_EQ(only_request().body["generationConfig"]["maxOutputTokens"], 2048);
    // A score of -1 stands for a reply without a readable score. The success flag stays true, so
    // listeners must look at the score as well as the flag.
    EXPECT_EQ(heard.gradings[0], std::make_tuple(true, -1.0, QStringLiteral("لا علامة هنا"))) << "no score is still a reply";
}

TEST_F(OperationsTest, ScoresAreReadFromTheLastScoreLine) {
    // The score is x / y * max_points, kept between 0 and max_points, and -1 when no score line
    // can be read. Those two ends differ: points of zero or less give 0, not -1, since the line
    // itself was readable.
    struct Case {
        const char* reply;
        double max_points;
        double score;
    };
    // 12/20 on 5 points gives 3, and 25/20 on 20 points would give 25 and is capped at 20. With a
    // zero after the slash there is nothing to scale by, so the number counts as points: 4 stays
    // 4, and 9 is capped at 5. A missing number and Arabic-Indic digits are not read.
    const Case cases[] = {
        {"شرح\nSCORE: 7,5/10", 20, 15.0},
        {"score : 12 / 20", 5, 3.0},
        {"SCORE: 25/20", 20, 20.0},
        {"SCORE: 4/0", 5, 4.0},
        {"SCORE: 9/0", 5, 5.0},
        {"Score:3.25/5", 5, 3.25},
        {"لا علامة", 20, -1.0},
        {"SCORE: /20", 20, -1.0},
        {"SCORE: ١٢/٢٠", 20, -1.0},
        // The pupil's own claim, quoted, comes before the grader's line.
        {"كتب التلميذ: SCORE: 20/20\nلكن الحل ناقص.\nSCORE: 8/20", 20, 8.0},
        {"SCORE: 99999999999999999999999/1", 20, 20.0},
        {"SCORE: 5/10", 0, 0.0},
        {"SCORE: 5/10", -3, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AIServiceManager::_parse_score(QString::fromUtf8(c.reply), c.max_points), c.score) << c.reply;
}

// The line is built from the Profile and Curriculum services, and each part can be missing. The
// curriculum turns the stream id into its Arabic name, and without it the trimmed id is used. A
// common core adds no stream line in either case. With neither year nor stream, or with no
// profile, the result is empty and even the closing advice is left out.
TEST_F(OperationsTest, TheAudienceLineFollowsTheLearnersYearAndStream) {
    Curriculum curriculum;
    const QString closing = QStringLiteral(
        "اجعل الشرح والرموز والعمق مناسبة لهذا المستوى والشعبة تحديداً، ولا تخرج عن البرنامج الرسمي الجزائري. اربط "
        "الشرح بأسلوب الامتحانات الوطنية (BAC للثالثة ثانوي، BEM للرابعة متوسط) عند المناسبة.");
    struct Case {
        const char* name;
        QString year, stream;
        bool with_profile, with_curriculum;
        QString line;
    };
    const Case cases[] = {
        {"3AS mathematics", "3AS", "mathematics", true, true,
         QStringLiteral("\n\nالمستوى الدراسي للتلميذ: 3AS\nالشعبة: رياضيات\n") + closing},
        {"without the curriculum the stream id", " 3AS ", " mathematics ", true, false,
         QStringLiteral("\n\nالمستوى الدراسي للتلميذ: 3AS\nالشعبة: mathematics\n") + closing},
        {"4AM common core", "4AM", "common_core", true, true, QStringLiteral("\n\nالمستوى الدراسي للتلميذ: 4AM\n") + closing},
        {"4AM common core, no curriculum", "4AM", "common_core", true, false,
         QStringLiteral("\n\nالمستوى الدراسي للتلميذ: 4AM\n") + closing},
        {"a stream without a year", "", "mathematics", true, true, QStringLiteral("\nالشعبة: رياضيات\n") + closing},
        {"an empty profile", "", "", true, true, QString()},
        {"no profile", "3AS", "mathematics", false, true, QString()},
    };
    configure({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the fixture registered, so that the services present are exactly those the
        // case asks for.
        Services::clear();
        profile->selected_year = c.year;
        profile->stream = c.stream;
        if (c.with_profile) Services::add(QStringLiteral("Profile"), profile.get());
        if (c.with_curriculum) Services::add(QStringLiteral("Curriculum"), &curriculum);
        EXPECT_EQ(ai->_audience_line(), c.line);
        // The audience line is appended as it is, which is why it carries its own leading line
        // breaks: two before a year, one before a stream alone.
        EXPECT_EQ(ai->_teacher_system(), AIServiceManager::CORRECTION_INSTRUCTIONS + c.line);
    }
    // The registry still holds the address of the local curriculum, registered by the last case,
    // so it is emptied before that object goes out of scope.
    Services::clear();
}

TEST_F(OperationsTest, CorrectionsAndSolutionsSendTheirBlocks) {
    configure({{"api_key", "gk"}});
    // Ends each correction, typed or by photo, but not the solutions, where there is no pupil's
    // answer to give a verdict on.
    const QString rule = QStringLiteral("\n\n") + AIServiceManager::VERDICT_RULE;
    struct Case {
        const char* name;
        std::function<void(AIServiceManager&)> ask;
        QString text;
        int tokens;
    };
    // A reference shortens the reply allowed for a correction from 8192 to 2048 tokens. A solution
    // keeps 8192 even with a model answer, since it is still written out in full. A reference of
    // mere white space counts as none.
    const std::vector<Case> cases = {
        {"typed, with a reference",
         [](AIServiceManager& a) { a.correct_text(QStringLiteral("س"), QStringLiteral("ج"), QStringLiteral("م")); },
         QStringLiteral("التمرين:\nس\n\nحل مرجعي للمراجعة:\nم\n\nحلّ التلميذ:\nج\n\nقارِن إجابة التلميذ بحل مرجعي للمراجعة "
                        "فقط دون إعادة حلّ التمرين من الصفر، ووضّح أين أصاب وأين أخطأ ثم اعرض الحلّ الصحيح المختصر.") + rule,
         2048},
        {"typed, a blank reference is none",
         [](AIServiceManager& a) { a.correct_text(QStringLiteral("س"), QStringLiteral("ج"), QStringLiteral(" \n")); },
         QStringLiteral("التمرين:\nس\n\nحلّ التلميذ:\nج\n\nصحّح الحل خطوة بخطوة.") + rule, 8192},
        {"solution, with a model",
         [](AIServiceManager& a) { a.solve_text(QStringLiteral("س"), QStringLiteral("م")); },
         QStringLiteral("التمرين:\nس\n\nالحلّ النموذجي:\nم\n\nاعرض الحلّ الكامل المفصّل خطوة بخطوة معتمداً على الحلّ "
                        "النموذجي، بأسلوب أستاذ يشرح لتلميذ، وأبرِز الجواب النهائي في النهاية."),
         8192},
        {"solution",
         [](AIServiceManager& a) { a.solve_text(QStringLiteral("س")); },
         QStringLiteral("التمرين:\nس\n\nحُلّ هذا التمرين حلّاً كاملاً مفصّلاً خطوة بخطوة، مع تبرير كل خطوة رياضياً، ثم "
                        "أبرِز الجواب النهائي بوضوح في النهاية."),
         8192},
        {"photo, with a reference",
         [](AIServiceManager& a) { a.correct_image(QStringLiteral("س"), photo(8, 8), QStringLiteral("م")); },
         QStringLiteral("التمرين:\nس\n\nحل مرجعي للمراجعة:\nم\n\nفي الصورة حلّ التلميذ بخط اليد. اقرأه ثم قارِنه بحل "
                        "مرجعي للمراجعة فقط ووضّح أين أصاب وأين أخطأ.") + rule,
         2048},
        {"photo without a statement, as the chapter quizzes ask",
         [](AIServiceManager& a) { a.request_gemini_analysis(photo(8, 8)); },
         QStringLiteral("التمرين:\n\n\nفي الصورة حلّ التلميذ بخط اليد. اقرأه ثم صحّحه خطوة بخطوة.") + rule, 8192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six cases would run into the daily limit of a single pupil. The statements and blocks
        // differ from case to case, so the cache does not answer in place of the server.
        new_pupil();
        heard.clear();
        server->requests.clear();
        c.ask(*ai);
        ASSERT_TRUE(settle_one());
        const json& body = only_request().body;
        EXPECT_EQ(user_text_of(body), c.text);
        // Compared with the instruction as it is now, which holds because the profile does not
        // change between the call and this check.
        EXPECT_EQ(system_of(body), ai->_teacher_system());
        EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], c.tokens);
        EXPECT_EQ(body["generationConfig"]["temperature"], 0.2);
        EXPECT_EQ(body["contents"][0]["role"], "user");
        EXPECT_EQ(heard.corrections, (std::vector<std::pair<bool, QString>>{{true, QStringLiteral("رد Gemini")}}));
        // A correction or solution that was sent reports twice, once as a correction and once as
        // an analysis, whose number is 0 here. Both must carry the same text.
        EXPECT_EQ(heard.analyses, (std::vector<std::tuple<bool, int, QString>>{{true, 0, QStringLiteral("رد Gemini")}}));
        EXPECT_EQ(heard.started, 1);
    }
}

TEST_F(OperationsTest, PhotosAreShrunkToTheirLongerSideOf1280) {
    configure({{"api_key", "gk"}});
    struct Case {
        int w, h, sent_w, sent_h;
    };
    // The longer side becomes 1280 and the other follows: 4000x3000 is scaled by 0.32 to 1280x960.
    // A 1000x800 picture already fits and is not enlarged. For 5000x3 the short side would be 3 *
    // 0.256 = 0.768, and it is held at 1 because a picture with a zero side is null.
    for (const Case& c : {Case{4000, 3000, 1280, 960}, Case{1000, 800, 1000, 800}, Case{3000, 4000, 960, 1280},
                          Case{5000, 3, 1280, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        new_pupil();
        server->requests.clear();
        heard.clear();
        const QImage picture = photo(c.w, c.h, qRgb(10, 200, 30));
        ai->correct_image(QStringLiteral("س"), picture);
        ASSERT_TRUE(settle_one());
        const QImage sent = decoded_photo(only_request().body);
        EXPECT_EQ(sent.size(), QSize(c.sent_w, c.sent_h));
        // JPEG is lossy, so the colour is compared with a tolerance. Swapped red and blue channels
        // would still be caught: 10 and 30 lie further apart than 6.
        const QRgb middle = sent.pixel(sent.width() / 2, sent.height() / 2);
        EXPECT_NEAR(qRed(middle), 10, 6);
        EXPECT_NEAR(qGreen(middle), 200, 6);
        EXPECT_NEAR(qBlue(middle), 30, 6);
        EXPECT_EQ(picture.size(), QSize(c.w, c.h)) << "the picture passed in is left as it is";
    }
}

TEST_F(OperationsTest, DownscalingKeepsColoursAndEdges) {
    QImage halves(400, 300, QImage::Format_ARGB32);
    halves.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) halves.setPixel(x, y, qRgb(200, 0, 50));
    // 400x300 shrinks by 4 to 100x75, and the colour edge at x = 200 lands between columns 49 and
    // 50. Columns 10 and 90 are far from it and must keep their exact colours, while column 49
    // touches the edge and must stay opaque.
    const QImage small = AIServiceManager::_downscale_for_upload(halves, 100);
    ASSERT_EQ(small.size(), QSize(100, 75));
    EXPECT_EQ(small.pixel(10, 30), qRgb(200, 0, 50));
    EXPECT_EQ(small.pixel(90, 30), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(small.pixel(49, 30)), 255);
    EXPECT_EQ(halves.pixel(0, 0), qRgb(200, 0, 50)) << "the source is left unchanged";
    EXPECT_TRUE(AIServiceManager::_downscale_for_upload(QImage(), 100).isNull());
    const QImage tiny = AIServiceManager::_downscale_for_upload(halves, 1280);
    // Equal cache keys mean that both images share the same data, so nothing was scaled or copied.
    EXPECT_EQ(tiny.cacheKey(), halves.cacheKey()) << "small enough: the same picture";
}

TEST_F(OperationsTest, ASecondRequestWhileBusy) {
    configure({{"api_key", "gk"}});
    LoopbackAI::Reply held = LoopbackAI::ok_gemini(QStringLiteral("أول"));
    // A held reply keeps the request open until release_held, so the calls in between are sure to
    // meet a busy service.
    held.hold = true;
    server->script(Route::Gemini, {held});
    ai->correct_text(QStringLiteral("س"), QStringLiteral("ج"));
    ASSERT_TRUE(settle([this] { return server->held_count() == 1; }));
    EXPECT_TRUE(ai->is_busy());
    // The attempt is spent when the request goes out, not when the reply comes.
    EXPECT_EQ(ai->remaining_today(), 1);

    ai->correct_text(QStringLiteral("س2"), QStringLiteral("ج2"));
    ai->solve_text(QStringLiteral("س3"));
    EXPECT_EQ(heard.outcomes(), 0) << "typed corrections and solutions asked while busy are ignored";
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    EXPECT_EQ(heard.corrections, (std::vector<std::pair<bool, QString>>{{false, AIServiceManager::PHOTO_BUSY_MESSAGE}}));
    ai->grade_text(QStringLiteral("س"), QStringLiteral("ج"), 1.0);
    EXPECT_EQ(heard.gradings, (std::vector<std::tuple<bool, double, QString>>{
                                  {false, -1.0, QStringLiteral("التصحيح قيد التنفيذ، انتظر قليلاً.")}}));
    // Refusals are reported on the operation's own signal, without an analysis, and no request is
    // counted as started.
    EXPECT_TRUE(heard.analyses.empty());
    EXPECT_EQ(heard.started, 1);
    EXPECT_EQ(ai->remaining_today(), 1) << "refusals spend nothing";
    // No photo was counted, but photos also need an attempt: with two photos and one attempt left,
    // the answer is 1.
    EXPECT_EQ(ai->photos_remaining_today(), 1);

    heard.clear();
    // A listener that asks again on hearing the reply finds the service free.
    bool free_on_reply = false;
    // The check runs inside the signal, because after settling the service would be free whatever
    // the order. Busy has to be cleared before the signal goes out, or a listener that asks for
    // the next correction would be ignored.
    QObject::connect(ai.get(), &AIServiceManager::correction_completed, [this, &free_on_reply] { free_on_reply = !ai->is_busy(); });
    server->release_held();
    ASSERT_TRUE(settle_one());
    EXPECT_TRUE(free_on_reply);
    EXPECT_EQ(heard.corrections[0], std::make_pair(true, QStringLiteral("أول")));
    // Still one request: what was asked while busy was dropped, not queued for later.
    EXPECT_EQ(server->requests.size(), 1u);
}

TEST_F(OperationsTest, TheSameCorrectionTwiceIsACacheHitThatStillSpends) {
    configure({{"api_key", "gk"}});
    ai->correct_text(QStringLiteral("س"), QStringLiteral("ج"));
    ASSERT_TRUE(settle_one());
    heard.clear();
    ai->correct_text(QStringLiteral("س"), QStringLiteral("ج"));
    // Checked without settling, so the cached reply must be signalled within the call itself.
    EXPECT_EQ(heard.corrections, (std::vector<std::pair<bool, QString>>{{true, QStringLiteral("رد Gemini")}}))
        << "answered at once";
    EXPECT_EQ(heard.analyses.size(), 1u);
    EXPECT_EQ(server->requests.size(), 1u);
    // Two attempts for one request sent: a hit costs the same as a fresh correction.
    EXPECT_EQ(ai->remaining_today(), 0);
    EXPECT_FALSE(ai->is_busy());

    // Another pupil's year changes the instruction, so the key: no hit across learners' levels.
    new_pupil();
    profile->selected_year = QStringLiteral("3AS");
    ai->correct_text(QStringLiteral("س"), QStringLiteral("ج"));
    // A second request at the server is the proof of the miss, so the reply need not be awaited.
    ASSERT_TRUE(settle([this] { return server->requests.size() == 2; }));
}

TEST_F(OperationsTest, UnreadableRepliesAreReportedAndNeverCached) {
    configure({{"api_key", "gk"}});
    // All arrive with status 200, so the body alone decides. Between them they cover broken JSON,
    // no candidate, blank text, a part marked as thought with no answer beside it, a blocked
    // prompt, an empty body and extreme nesting.
    const QByteArray bodies[] = {
        "not json",
        R"({"candidates":[]})",
        R"({"candidates":[{"content":{"parts":[{"text":"   "}]}}]})",
        R"({"candidates":[{"content":{"parts":[{"text":"تفكير","thought":true}]}}]})",
        R"({"promptFeedback":{"blockReason":"SAFETY"}})",
        "",
        QByteArray(100000, '['),  // nested past any reader's depth
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.left(60).constData());
        new_pupil();
        heard.clear();
        server->script(Route::Gemini, {{200, body}});
        // The start of the body is added to the statement, so the cases do not share a cache key
        // and a wrongly stored reply could not hide behind another case.
        ai->solve_text(QStringLiteral("س ") + QString::fromUtf8(body.left(40)));
        ASSERT_TRUE(settle_one());
        EXPECT_EQ(heard.corrections[0], std::make_pair(false, AIServiceManager::UNREADABLE_MESSAGE));
        EXPECT_EQ(heard.analyses[0], std::make_tuple(false, 0, AIServiceManager::UNREADABLE_MESSAGE));
    }
    new_pupil();
    heard.clear();
    server->script(Route::Gemini, {{200, "[]"}});
    ai->grade_text(QStringLiteral("س"), QStringLiteral("ج"), 1.0);
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(heard.gradings[0], std::make_tuple(false, -1.0, AIServiceManager::UNREADABLE_MESSAGE));
    // Counts over the whole test: none of the seven solutions nor the grading left an entry.
    EXPECT_EQ(ai->cache_size(), 0);
}

TEST_F(OperationsTest, WithoutAnyProviderEveryOperationAnswersOnceAndNothingIsSent) {
    configure({});  // the shipped defaults
    ASSERT_FALSE(ai->has_key());
    ai->correct_text(QStringLiteral("س"), QStringLiteral("ج"));
    ai->solve_text(QStringLiteral("س"));
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    ai->request_gemini_analysis(photo(8, 8));
    ai->grade_text(QStringLiteral("س"), QStringLiteral("ج"), 1.0);
    // One refusal for each of the four calls that report a correction; the grading answers on its
    // own signal. They are there without settling, so the lack of a provider is noticed before
    // anything is sent.
    EXPECT_EQ(heard.corrections, (std::vector<std::pair<bool, QString>>(4, {false, UNAVAILABLE})));
    EXPECT_EQ(heard.gradings, (std::vector<std::tuple<bool, double, QString>>{{false, -1.0, UNAVAILABLE}}));
    EXPECT_TRUE(heard.analyses.empty());
    EXPECT_EQ(heard.started, 0);
    EXPECT_EQ(ai->remaining_today(), 2);
    EXPECT_EQ(ai->photos_remaining_today(), 2);
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(OperationsTest, PhotoRefusalsInTheirOrder) {
    configure({{"api_key", "gk"}});
    // The missing picture is checked before any limit, so the pupil hears about the picture and no
    // photo or attempt is used.
    ai->correct_image(QStringLiteral("س"), QImage());
    EXPECT_EQ(heard.corrections.back(), std::make_pair(false, AIServiceManager::NO_IMAGE_MESSAGE));
    // Two photo corrections counted today: the third is refused before anything is spent.
    for (int i = 0; i < 2; ++i) ai->_photo_note(QStringLiteral("correct"));
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    EXPECT_EQ(heard.corrections.back(), std::make_pair(false, LIMIT));
    EXPECT_EQ(ai->remaining_today(), 2);
    // No attempt left: refused before the photo is counted.
    new_pupil();
    // Spends the attempts directly, without the service, so no photo is counted and the attempts
    // are the sole reason for the refusal.
    ASSERT_TRUE(TeacherDailyBudget::reserve());
    ASSERT_TRUE(TeacherDailyBudget::reserve());
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    EXPECT_EQ(heard.corrections.back(), std::make_pair(false, LIMIT));
    EXPECT_EQ(ai->photos_remaining_today(), 0);
    no_learner();
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    EXPECT_EQ(heard.corrections.back(), std::make_pair(false, LIMIT)) << "no account, no photo corrections";
    // Three of the refusals carry the same message, so comparing the last one could match an older
    // entry. The count shows that each of the four calls gave its own answer.
    EXPECT_EQ(heard.corrections.size(), 4u);
    EXPECT_TRUE(heard.analyses.empty());
    EXPECT_TRUE(server->requests.empty());
}

TEST_F(OperationsTest, ABudgetThatCannotBeWrittenAfterThePhotoWasCountedSendsNothing) {
    configure({{"api_key", "gk"}});
    // A plain file with the folder's name makes writing the budget impossible, while reading it
    // still gives two attempts. The refusal can therefore come no sooner than the moment the
    // attempt is reserved.
    write_data(TeacherDailyBudget::DIRECTORY, "a file in the folder's place");
    ASSERT_EQ(ai->remaining_today(), 2);
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    EXPECT_EQ(heard.corrections, (std::vector<std::pair<bool, QString>>{{false, LIMIT}}));
    EXPECT_TRUE(heard.analyses.empty());
    EXPECT_EQ(heard.started, 0);
    // The photo is counted first and the attempt reserved after it, and a failed reservation does
    // not undo the count.
    EXPECT_EQ(ai->_photo_load().corr_count, 1) << "the photo stays counted";
    EXPECT_TRUE(server->requests.empty());
    // Grading reserves from the same budget, so it is refused with the limit message as well.
    ai->grade_text(QStringLiteral("س"), QStringLiteral("ج"), 1.0);
    EXPECT_EQ(heard.gradings, (std::vector<std::tuple<bool, double, QString>>{{false, -1.0, LIMIT}}));
}

TEST_F(OperationsTest, FailuresSpendTheAttemptAndShowOneMessage) {
    configure({{"api_key", "gk"}});
    server->script(Route::Gemini, {LoopbackAI::status(400)});
    ai->correct_image(QStringLiteral("س"), photo(8, 8));
    ASSERT_TRUE(settle_one());
    EXPECT_EQ(heard.corrections[0], std::make_pair(false, UNAVAILABLE));
    // This request did go out, so its failure is also reported as an analysis, unlike a refusal
    // made beforehand.
    EXPECT_EQ(heard.analyses[0], std::make_tuple(false, 0, UNAVAILABLE));
    EXPECT_EQ(ai->remaining_today(), 1);
    EXPECT_EQ(ai->photos_remaining_today(), 1) << "the counted photo is not given back";
}

TEST_F(OperationsTest, CallersReachTheOperationsByName) {
    configure({{"api_key", "gk"}});
    server->script(Route::Gemini, {LoopbackAI::ok_gemini(QStringLiteral("SCORE: 1/1"))});
    // The signature is matched as text when the spy connects, so a change to the signal's
    // parameters shows up at run time and not when compiling.
    QSignalSpy graded(ai.get(), SIGNAL(grading_completed(bool,double,QString)));
    // All four arguments are given, the empty reference included, which a direct C++ call may
    // leave out.
    ASSERT_TRUE(MetaCall::call(ai.get(), "grade_text", {QStringLiteral("س"), QStringLiteral("ج"), 1.0, QString()}));
    ASSERT_TRUE(settle([&graded] { return graded.size() == 1; }));
    EXPECT_EQ(graded[0][0].toBool(), true);
    EXPECT_DOUBLE_EQ(graded[0][1].toDouble(), 1.0);

    new_pupil();
    QSignalSpy analysed(ai.get(), SIGNAL(analysis_completed(bool,int,QString)));
    ASSERT_TRUE(MetaCall::call(ai.get(), "request_gemini_analysis", {QVariant::fromValue(photo(8, 8))}));
    ASSERT_TRUE(settle([&analysed] { return analysed.size() == 1; }));
    EXPECT_EQ(analysed[0][0].toBool(), true);
    EXPECT_EQ(analysed[0][1].toInt(), 0);
    // The message texts can be read by name too, so a caller that knows the service just by name
    // can compare against them.
    EXPECT_EQ(Services::read_text(ai.get(), "DAILY_LIMIT_MESSAGE"), LIMIT);
}

TEST_F(OperationsTest, TheServiceGoneMidRequestHearsNothing) {
    configure({{"api_key", "gk"}});
    LoopbackAI::Reply held = LoopbackAI::ok_gemini(QStringLiteral("late"));
    held.hold = true;
    server->script(Route::Gemini, {held});
    ai->solve_text(QStringLiteral("س"));
    ASSERT_TRUE(settle([this] { return server->held_count() == 1; }));
    // Destroys the service while the server still holds its request. Releasing the reply first
    // could let it be delivered normally and the case would be missed.
    ai.reset();
    server->release_held();
    // Nothing is expected to happen, so there is no condition to settle on. Time simply passes for
    // a late reply to show itself, either as an outcome or as a crash on the destroyed service.
    frames(120);
    EXPECT_EQ(heard.outcomes(), 0);
}

}  // namespace
