// The AI service's teacher operations: corrections, full solutions, photo corrections, grading.
#include "teacher/AIServiceManager.h"

#include "engine/MetaCall.h"
#include "engine/Services.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

// System text for corrections and solutions, reached through _teacher_system. Grading doesn't use
// it: grade_text builds its own from the GRADER texts.
const QString AIServiceManager::CORRECTION_INSTRUCTIONS = QStringLiteral(
    "أنت 'الأستاذ الذكي'، صوت ووجه أستاذ رياضيات جزائري خبير، لطيف ودافئ. خاطِب التلميذ مباشرة بصيغة "
    "المخاطَب، مشجّعاً وصبوراً، وقُده خطوة بخطوة. صحّح حلّ التلميذ بالعربية: بيّن أين يخطئ ولماذا، وأرشده "
    "إلى التصحيح، ثم اعرض في النهاية الحلّ الصحيح المختصر بترميز رياضي واضح. لا تعرض أبداً نصاً خاماً ولا "
    "رموز JSON ولا تفاصيل تقنية ولا أي ذكر للخادم، وأخفِ كل تفكيرك الداخلي، وتحدّث فقط كأستاذ يرشد تلميذه "
    "بلطف. اكتب كل عبارة رياضية بصيغة LaTeX بين علامتي $ (مثل $\\sqrt{a^2+b^2}$ و$z = a + bi$ "
    "و$\\dfrac{1}{2}$)، ولا تستعمل أسوار الشيفرة ولا علامات Markdown مثل **. ضع كل خطوة في سطر مستقل.");

// Last block of the typed and photo corrections. It asks for a first line holding one of four
// fixed verdicts; solve_text leaves it out because there is no pupil answer to judge.
const QString AIServiceManager::VERDICT_RULE = QStringLiteral(
    "ابدأ السطر الأول وحده بأحد الخيارات حرفيًا: التقييم: صحيح أو التقييم: غير صحيح أو التقييم: غير مكتمل أو "
    "التقييم: لا يمكن الجزم. لا تجزم عند غموض المعطيات أو صعوبة قراءة الصورة أو عدم كفاية الحل. اقبل الصيغ "
    "المتكافئة رياضيًا. فسّر الحكم بخطوات موجزة واقترح الخطوة التالية. الحل المرجعي إن وجد للمساعدة وقد يحتاج "
    "تحققًا.");

namespace {

const QString EXERCISE = QStringLiteral("التمرين:");
const QString REVIEW_REFERENCE = QStringLiteral("حل مرجعي للمراجعة:");
const QString PUPIL = QStringLiteral("حلّ التلميذ:");
const QString MODEL_SOLUTION = QStringLiteral("الحلّ النموذجي:");
const QString GRADING_STATEMENT = QStringLiteral("نص التمرين:");
const QString GRADING_REFERENCE = QStringLiteral("الحلّ النموذجي الصحيح:");

const QString COMPARE_TYPED = QStringLiteral(
    "قارِن إجابة التلميذ بحل مرجعي للمراجعة فقط دون إعادة حلّ التمرين من الصفر، ووضّح أين أصاب وأين أخطأ ثم اعرض "
    "الحلّ الصحيح المختصر.");
const QString CORRECT_TYPED = QStringLiteral("صحّح الحل خطوة بخطوة.");
const QString SOLVE_WITH_MODEL = QStringLiteral(
    "اعرض الحلّ الكامل المفصّل خطوة بخطوة معتمداً على الحلّ النموذجي، بأسلوب أستاذ يشرح لتلميذ، وأبرِز الجواب "
    "النهائي في النهاية.");
const QString SOLVE = QStringLiteral(
    "حُلّ هذا التمرين حلّاً كاملاً مفصّلاً خطوة بخطوة، مع تبرير كل خطوة رياضياً، ثم أبرِز الجواب النهائي بوضوح في "
    "النهاية.");
const QString COMPARE_PHOTO = QStringLiteral(
    "في الصورة حلّ التلميذ بخط اليد. اقرأه ثم قارِنه بحل مرجعي للمراجعة فقط ووضّح أين أصاب وأين أخطأ.");
const QString CORRECT_PHOTO = QStringLiteral("في الصورة حلّ التلميذ بخط اليد. اقرأه ثم صحّحه خطوة بخطوة.");

// The %.2f marks are not a printf format: grade_text replaces all three as plain text. The closing
// SCORE form must keep matching the pattern in _parse_score, or graded replies come back without a
// score.
const QString GRADER_WITH_MODEL = QStringLiteral(
    "أنت مصحّح بكالوريا جزائري صارم وعادل. لديك الحلّ النموذجي الصحيح جاهزاً. قارِن إجابة التلميذ بالحلّ النموذجي "
    "فقط ولا تُعِد حلّ التمرين من الصفر. اذكر بإيجاز أين وافق أو خالف الحلّ الصحيح. التمرين على %.2f نقطة. في "
    "آخر سطر اكتب العلامة بهذا الشكل بالضبط: SCORE: x/%.2f حيث x عدد بين 0 و%.2f.");
const QString GRADER = QStringLiteral(
    "أنت مصحّح بكالوريا جزائري صارم وعادل. صحّح حلّ التلميذ خطوة بخطوة بالعربية، اذكر الأخطاء وكيفية تصحيحها "
    "بإيجاز. التمرين على %.2f نقطة. في آخر سطر اكتب العلامة بهذا الشكل بالضبط: SCORE: x/%.2f حيث x عدد بين 0 "
    "و%.2f.");

const QString YEAR_LINE = QStringLiteral("المستوى الدراسي للتلميذ: %s");
const QString STREAM_LINE = QStringLiteral("الشعبة: %s");
const QString COMMON_CORE_LABEL = QStringLiteral("جذع مشترك");
const QString AUDIENCE_CLOSING = QStringLiteral(
    "اجعل الشرح والرموز والعمق مناسبة لهذا المستوى والشعبة تحديداً، ولا تخرج عن البرنامج الرسمي الجزائري. اربط "
    "الشرح بأسلوب الامتحانات الوطنية (BAC للثالثة ثانوي، BEM للرابعة متوسط) عند المناسبة.");

constexpr double TEMPERATURE = 0.2;
constexpr double GRADING_TEMPERATURE = 0.1;
constexpr int SHORT_TOKENS = 2048;
constexpr int LONG_TOKENS = 8192;

// A reference solution made of blanks counts as none, so the prompts never announce a model
// solution and then show nothing.
bool present(const QString& text) { return !text.trimmed().isEmpty(); }

// Blocks separated by one empty line; a labelled block is its label, a line feed and its content.
QString blocks(const QStringList& parts) { return parts.join(QStringLiteral("\n\n")); }
QString block(const QString& label, const QString& content) { return label + QLatin1Char('\n') + content; }

json text_part(const QString& text) { return {{"text", text.toStdString()}}; }

QString filled(QString text, const QString& value) { return text.replace(QLatin1String("%s"), value); }

}  // namespace

// Instructions ---------------------------------------------------------------------------------

QString AIServiceManager::_audience_line() const {
    QObject* profile = Services::find(QStringLiteral("Profile"));
    if (!profile) return {};
    const QString year = Services::read_text(profile, "selected_year").trimmed();
    const QString stream = Services::read_text(profile, "stream").trimmed();
    // The raw stream value is the label unless Curriculum returns a valid name for it.
    QString label = stream;
    QObject* curriculum = Services::find(QStringLiteral("Curriculum"));
    if (curriculum && !stream.isEmpty()) {
        const QVariant named = MetaCall::value(curriculum, "filiere_label", {stream});
        if (named.isValid()) label = named.toString();
    }
    QString line;
    if (!year.isEmpty()) line += QStringLiteral("\n\n") + filled(YEAR_LINE, year);
    // The common core is no stream of its own, so it adds no line. Both forms are tested because
    // the label may still be the raw value or already the Arabic name.
    if (!label.isEmpty() && label != QLatin1String("common_core") && label != COMMON_CORE_LABEL)
        line += QLatin1Char('\n') + filled(STREAM_LINE, label);
    // The closing speaks of "this level and stream", so it is added only when at least one of them
    // was named. An empty profile leaves the system text unchanged.
    if (!line.isEmpty()) line += QLatin1Char('\n') + AUDIENCE_CLOSING;
    return line;
}

QString AIServiceManager::_teacher_system() const { return CORRECTION_INSTRUCTIONS + _audience_line(); }

// Gives the score on the scale of max_points, or -1 when the reply has no score. Callers must keep
// -1 apart from 0, which is a real mark.
double AIServiceManager::_parse_score(const QString& feedback, double max_points) {
    // Takes a dot or a comma as decimal mark and an optional colon, so "SCORE: 12,5/20" and "score
    // 12.5 / 20" both give 12.5 and 20.
    static const QRegularExpression score(QStringLiteral("SCORE\\s*:?\\s*(\\d+(?:[.,]\\d+)?)\\s*/\\s*(\\d+(?:[.,]\\d+)?)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The last score counts: the one the instruction asks for on the last line, not a score the
    // pupil wrote in the answer and the reply quotes.
    QRegularExpressionMatch last;
    for (auto it = score.globalMatch(feedback); it.hasNext();) last = it.next();
    if (!last.hasMatch()) return -1.0;
    const auto number = [](const QString& text) {
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    const double got = number(last.captured(1)), out_of = number(last.captured(2));
    // A maximum that is zero, negative or not finite becomes 0. The clamp below needs its upper
    // bound to be no less than its lower one.
    const double top = std::isfinite(max_points) && max_points > 0 ? max_points : 0.0;
    // The model may mark on another scale than asked: 15/20 for an exercise worth 5 gives 15 / 20
    // * 5 = 3.75. With a zero after the slash, the first number is taken as it stands.
    const double value = out_of > 0 ? got / out_of * top : got;
    // The result stays within 0 and the maximum: 6/5 on an exercise worth 5 scales to 6 and is cut
    // to 5.
    return std::clamp(std::isfinite(value) ? value : top, 0.0, top);
}

// Running one request ----------------------------------------------------------------------------

void AIServiceManager::_run(const json& body, bool fast, ResultFn done) {
    // Set before the signal, so a listener that asks again from correction_started is turned away
    // instead of starting a second request.
    _busy = true;
    // The transport reads this flag again when it gets to its Gemini step, possibly after a chat
    // provider has replied, so it must hold its value until the final result.
    _fast_correction = fast;
    emit correction_started();
    QPointer<AIServiceManager> self(this);
    _post_gemini(body, [self, done](const Result& result) {
        // Once the service is gone, done is not called. The callbacks given to _run rely on this
        // and use self at their start without a check.
        if (!self) return;
        // Free before anyone hears of it, so a listener may ask again at once.
        self->_fast_correction = false;
        self->_busy = false;
        done(result);
    });
}

// Common path of corrections and solutions. A call while busy is dropped without a signal;
// correct_image tests for that itself beforehand so that it can answer. The other refusals are
// reported through correction_completed.
void AIServiceManager::_send(const json& parts, int max_tokens, bool fast_correction) {
    if (_busy) return;
    if (!has_key()) {
        emit correction_completed(false, UNAVAILABLE_MESSAGE);
        return;
    }
    // The attempt is reserved last, after the busy and key checks, so a request that can't start
    // uses up none of the day's allowance.
    if (!_reserve_teacher_attempt()) {
        emit correction_completed(false, DAILY_LIMIT_MESSAGE);
        return;
    }
    QPointer<AIServiceManager> self(this);
    _run(_body(_teacher_system(), parts, TEMPERATURE, max_tokens), fast_correction, [self](const Result& result) {
        // A listener of the first signal may delete the service, so self is tested again before
        // the second one.
        const auto both = [&self](bool ok, const QString& text) {
            emit self->correction_completed(ok, text);
            if (self) emit self->analysis_completed(ok, 0, text);
        };
        if (result.code != 200) return both(false, self->_server_error_message(result.code, result.text));
        // Chat providers' answers arrive here already wrapped in Gemini's reply shape by
        // _post_gemini, so one reader serves them all.
        const QString reply = _extract_text(result.text);
        if (reply.isEmpty()) return both(false, UNREADABLE_MESSAGE);
        both(true, reply);
    });
}

void AIServiceManager::correct_text(const QString& statement, const QString& student_solution,
                                    const QString& reference_solution) {
    // With a reference the model is told to compare and not solve again, so 2048 tokens are
    // allowed; without one it must work out the correction and gets 8192. Both go in fast mode.
    const bool reference = present(reference_solution);
    const QString text = reference ? blocks({block(EXERCISE, statement), block(REVIEW_REFERENCE, reference_solution),
                                             block(PUPIL, student_solution), COMPARE_TYPED, VERDICT_RULE})
                                   : blocks({block(EXERCISE, statement), block(PUPIL, student_solution), CORRECT_TYPED,
                                             VERDICT_RULE});
    _send(json::array({text_part(text)}), reference ? SHORT_TOKENS : LONG_TOKENS, true);
}

// Sent with fast off, so the chat providers and Gemini get their full tries and longer timeouts. A
// blank reference asks for a solution from scratch.
void AIServiceManager::solve_text(const QString& statement, const QString& reference_solution) {
    const QString text = present(reference_solution)
                             ? blocks({block(EXERCISE, statement), block(MODEL_SOLUTION, reference_solution), SOLVE_WITH_MODEL})
                             : blocks({block(EXERCISE, statement), SOLVE});
    _send(json::array({text_part(text)}), LONG_TOKENS, false);
}

void AIServiceManager::correct_image(const QString& statement, const QImage& image, const QString& reference_solution) {
    // The checks run from cheap to costly, and the picture is encoded only after all of them pass.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        emit correction_completed(false, NO_IMAGE_MESSAGE);
        return;
    }
    if (_busy) {
        emit correction_completed(false, PHOTO_BUSY_MESSAGE);
        return;
    }
    if (!has_key()) {
        emit correction_completed(false, UNAVAILABLE_MESSAGE);
        return;
    }
    // remaining_today is only looked at here; the attempt itself is reserved later in _send. The
    // photo allowance is a second limit, and running out of either gives the same photo message.
    if (remaining_today() <= 0 || !_photo_allow(QStringLiteral("correct"))) {
        emit correction_completed(false, _photo_limit_msg(QStringLiteral("correct")));
        return;
    }
    const QByteArray photo = _encode_for_upload(image);
    if (photo.isEmpty()) {  // a picture the encoder cannot write is as good as none
        emit correction_completed(false, NO_IMAGE_MESSAGE);
        return;
    }
    const bool reference = present(reference_solution);
    const QString text = reference ? blocks({block(EXERCISE, statement), block(REVIEW_REFERENCE, reference_solution),
                                             COMPARE_PHOTO, VERDICT_RULE})
                                   : blocks({block(EXERCISE, statement), CORRECT_PHOTO, VERDICT_RULE});
    // Counted after the encoding succeeded, so a picture that can't be written costs no photo.
    _photo_note(QStringLiteral("correct"));
    // The inline_data key is what _request_signature looks for: it marks the request as not text
    // only, which sends it past the chat providers to Gemini.
    const json image_part = {{"inline_data", {{"mime_type", "image/jpeg"}, {"data", photo.toStdString()}}}};
    _send(json::array({text_part(text), image_part}), reference ? SHORT_TOKENS : LONG_TOKENS, true);
}

// With an empty statement the prompt still carries the exercise label, followed by an empty line
// of content.
void AIServiceManager::request_gemini_analysis(const QImage& image) { correct_image(QString(), image, QString()); }

void AIServiceManager::grade_text(const QString& statement, const QString& student_solution, double max_points,
                                  const QString& reference_solution) {
    // The same gates as _send, but answered through grading_completed with -1 as the score,
    // including the busy case. _run still emits correction_started for a grading.
    if (_busy) {
        emit grading_completed(false, -1.0, GRADING_BUSY_MESSAGE);
        return;
    }
    if (!has_key()) {
        emit grading_completed(false, -1.0, UNAVAILABLE_MESSAGE);
        return;
    }
    if (!_reserve_teacher_attempt()) {
        emit grading_completed(false, -1.0, _teacher_limit_message());
        return;
    }
    const bool reference = present(reference_solution);
    // QString::number ignores the system locale, so 4 points always read "4.00" and the prompt
    // asks for "SCORE: x/4.00".
    const QString points = QString::number(max_points, 'f', 2);  // "%.2f" in the C locale
    // The replacement works on a copy, since replace changes the string it is called on and the
    // instruction is used again by later gradings.
    const QString system = QString(reference ? GRADER_WITH_MODEL : GRADER).replace(QLatin1String("%.2f"), points) +
                           _audience_line();
    const QString text = reference ? blocks({block(GRADING_STATEMENT, statement), block(GRADING_REFERENCE, reference_solution),
                                             block(PUPIL, student_solution)})
                                   : blocks({block(GRADING_STATEMENT, statement), block(PUPIL, student_solution)});
    QPointer<AIServiceManager> self(this);
    _run(_body(system, json::array({text_part(text)}), GRADING_TEMPERATURE, reference ? SHORT_TOKENS : LONG_TOKENS),
         false, [self, max_points](const Result& result) {
             if (result.code != 200) {
                 emit self->grading_completed(false, -1.0, self->_server_error_message(result.code, result.text));
                 return;
             }
             const QString reply = _extract_text(result.text);
             if (reply.isEmpty()) {
                 emit self->grading_completed(false, -1.0, UNREADABLE_MESSAGE);
                 return;
             }
             // Success means a readable reply, not a found score: when the model left out the
             // SCORE line, this emits true with -1 and the full text.
             emit self->grading_completed(true, _parse_score(reply, max_points), reply);
         });
}
