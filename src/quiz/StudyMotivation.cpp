/*
 * Chooses the encouraging line shown after an answer, a quiz session or a skill practice, and the
 * one for the day. The functions keep no state: each tests its cases from the most specific to the
 * most general and returns the first that fits, so the order of the tests is part of the result.
 * Session and skill data arrive as JSON and are read through count() and text(), which turn
 * missing or unusable fields into 0 or an empty string. daily() prefers today's recorded wins and
 * otherwise describes the latest stored row through session().
 */
#include "quiz/StudyMotivation.h"

#include "engine/Numbers.h"
#include "engine/Clock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"

#include <QStringList>
#include <QVariantMap>
#include <nlohmann/json.hpp>

using nlohmann::json;

// daily() returns this alone when the stored rows cannot be loaded, and adds it as a second line
// to the texts it builds from them.
const QString StudyMotivation::SMALL_STEP = QStringLiteral(
    "خطوتك الصغيرة اليوم: سؤال واحد، فهم التصحيح، ثم خطوة مناسبة لك. يمكنك الاكتفاء أو المتابعة باختيارك.");

namespace {
// answer() divides by the size of the chosen group, so each of these four lists must keep at least
// one entry. Their lengths may differ.
const QStringList kWrong{
    QStringLiteral("هذه المحاولة لا تختصر مستواك. لا بأس، الخطأ خطوة في التعلّم. راجع التصحيح ثم جرّب من جديد الآن إن أردت، ويمكنك مراجعة الفكرة لاحقًا أيضًا."),
    QStringLiteral("لا بأس، حتى الأفكار الكبيرة تبدأ بمحاولة! انظر إلى التصحيح، ثم يمكنك تجربة خطوة واحدة من جديد."),
    QStringLiteral("هذه الإجابة لم تصح بعد، وهذا لا يعني أنك لا تستطيع. خذ وقتك وراجع الفكرة؛ كل محاولة فرصة للتعلّم."),
    QStringLiteral("الخطأ ليس نهاية الطريق، بل إشارة إلى ما نراجعه. أنت قادر على التعلّم خطوة خطوة؛ جرّب مرة أخرى عندما تستعد."),
};
const QStringList kAssisted{
    QStringLiteral("أحسنت! وصلت إلى إجابة صحيحة بمساعدة؛ استخدام التلميح طريقة ذكية للتعلّم. جرّب الفكرة بنفسك عندما تستعد."),
    QStringLiteral("عمل رائع! بمساعدة وصلت إلى الخطوة الصحيحة. التلميح يساعدنا على بناء الفهم؛ لنجرّب فكرة مشابهة لاحقًا."),
    QStringLiteral("بمساعدة وجدت الإجابة الصحيحة، أحسنت المحاولة! يمكنك الآن أن تشرح لنفسك لماذا نجحت هذه الخطوة."),
};
const QStringList kCorrected{
    QStringLiteral("صحّحت خطأً من هذه الجلسة بنفسك. أحسنت المراجعة! ثبّت الفكرة لاحقًا بسؤال مختلف."),
    QStringLiteral("أحسنت! صحّحت خطأً من هذه الجلسة بنفسك. هذه خطوة تستحق الاحتفال؛ احتفظ بالطريقة التي ساعدتك."),
};
const QStringList kCorrect{
    QStringLiteral("أحسنت! خطوة صحيحة بنفسك! فكّر في القاعدة التي ساعدتك، ثم خذها معك إلى السؤال القادم."),
    QStringLiteral("رائع! إجابتك صحيحة، وفي هذه الخطوة لمسة عبقرية ✨ لاحظ الفكرة التي أوصلتك إليها."),
    QStringLiteral("عمل جميل! وصلت إلى الإجابة الصحيحة بنفسك. كل خطوة تفهمها تساعدك على بناء ثقتك."),
    QStringLiteral("ممتاز! إجابة صحيحة 🎉 احتفل بهذه الخطوة، ثم تابع بالسرعة التي تناسبك."),
};

// Gives 0 for a row that is not an object, a missing key or a value the number check refuses. A
// caller therefore cannot tell "none" from "unknown", which is why session() requires a time above
// 0.
qint64 count(const json& row, const char* key) {
    if (!row.is_object()) return 0;
    const auto it = row.find(key);
    return it != row.end() ? Numbers::checked(*it, Numbers::COUNT).value_or(0) : 0;
}

QString text(const json& row, const char* key) {
    if (!row.is_object()) return {};
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

// A wrong answer outranks both other flags, and help outranks a correction: a corrected answer
// that was assisted gets a line from kAssisted.
QString StudyMotivation::answer(bool correct, bool assisted, bool corrected_here, int variant) {
    const QStringList& group = !correct ? kWrong : assisted ? kAssisted : corrected_here ? kCorrected : kCorrect;
    // C++'s remainder keeps the sign: a negative variant is brought back into the table.
    const int size = int(group.size());
    // With four lines, variant -1 gives -1 % 4 = -1, then 3, then index 3, the last line. Variant
    // 6 gives index 2.
    return group.at(((variant % size) + size) % size);
}

// `previous` counts only when it is a strictly earlier row of the same module and topic. An empty
// object turns the comparisons off, as daily() does.
QString StudyMotivation::session(const json& row, const json& previous) {
    const qint64 before = count(previous, "updated_at");
    const bool earlier = previous.is_object() && !previous.empty() && text(previous, "module") == text(row, "module") &&
                         text(previous, "topic") == text(row, "topic") && before > 0 && before < count(row, "updated_at");
    const qint64 fresh_correct = count(row, "fresh_correct");
    // Tested before the recovery case below, so when both fit, the earlier use of help is what
    // gets mentioned.
    if (earlier && count(previous, "assisted") > 0 && fresh_correct > 0)
        return QStringLiteral("في محاولة سابقة استعملت مساعدة. إجاباتك الجديدة الصحيحة دون مساعدة في هذه المحاولة: %1. احتفظ بهذه الخطوة المشجعة وثبّتها بالمراجعة.")
            .arg(fresh_correct);
    // Asks for a clear change: with 2 wrong before, then 3 fresh correct and 0 wrong, the text
    // reports 3. A single wrong answer now drops to the plain count below.
    if (earlier && count(previous, "wrong") >= 2 && fresh_correct >= 3 && count(row, "wrong") == 0)
        return QStringLiteral("واجهت أخطاء في محاولة سابقة، وفي هذه المحاولة نجحت في %1 أسئلة جديدة دون مساعدة. هذه إشارة مشجعة من هذه العينة؛ خطوتك التالية تساعدك على تثبيتها.")
            .arg(fresh_correct);
    if (count(row, "correct") > 0)
        return QStringLiteral("إجاباتك المستقلة الصحيحة في هذه المحاولة: %1. أحسنت! اختر فكرة نجحت معك وفكرة تريد تثبيتها؛ لا تحتاج إلى إنهاء كل شيء اليوم.")
            .arg(count(row, "correct"));
    // No independent answer was correct if this is reached, so the text praises the attempt and
    // gives no number.
    if (count(row, "independent") > 0 || count(row, "assisted") > 0)
        return QStringLiteral("أحسنت تخصيص وقت للمحاولة. عرفنا نقطة للمراجعة؛ لا نحتاج إلى إصلاح كل شيء دفعة واحدة. ابدأ بفكرة واحدة، وخذ استراحة متى احتجت.");
    // Left for rows with only skipped or limited questions, and for rows without usable counts.
    return QStringLiteral("يمكنك البدء بسؤال واحد في وقت يناسبك. فتح الشاشة أو تخطي السؤال لا يحدد مستواك، والمحاولة القادمة فرصة جديدة.");
}

// Separates correct answers given with help from those that show the skill alone. A value that is
// not an array ends at the closing text, and entries that are not objects are skipped.
QString StudyMotivation::skill(const json& events) {
    static const QStringList kIndependentPhases{QStringLiteral("transfer"), QStringLiteral("delayed"),
                                                QStringLiteral("independent"), QStringLiteral("retention")};
    // `correct` counts all correct answers; `independent` counts those given without help in one
    // of the phases above.
    int correct = 0, independent = 0;
    bool supported = false;
    if (events.is_array())
        for (const json& event : events) {
            if (!event.is_object()) continue;
            const QString phase = text(event, "phase");
            const auto assisted = event.find("assisted");
            // An answer that does not say it was alone counts as helped.
            const bool helped = assisted == event.end() || assisted->is_null() ||
                                (assisted->is_boolean() ? assisted->get<bool>() : true) ||
                                phase == QLatin1String("guided") || phase == QLatin1String("support");
            // Help on a wrong answer counts too, since this records that support was used at some
            // point. The guided and support phases are helped even when `assisted` is false.
            supported = supported || helped;
            if (event.value("correct", false) == true) {
                ++correct;
                if (!helped && kIndependentPhases.contains(phase)) ++independent;
            }
        }
    // For example, a correct guided answer followed by a correct unassisted "transfer" answer
    // gives independent 1 and supported true, so this text reports 1, not 2.
    if (independent > 0 && supported)
        return QStringLiteral("تدرّبت بمساعدة، وإجابات التحقق الصحيحة دون مساعدة في هذه الجلسة: %1. أحسنت هذه الخطوة؛ نثبتها بمسائل مختلفة ومراجعة لاحقة.")
            .arg(independent);
    if (independent > 0)
        return QStringLiteral("إجابات التحقق الصحيحة دون مساعدة في هذه الجلسة: %1. خطوة مشجعة في هذه المهارة؛ يمكنك الاكتفاء الآن والعودة للمراجعة لاحقًا.")
            .arg(independent);
    // There were correct answers, but each was helped or belongs to a phase outside the
    // independent list.
    if (correct > 0)
        return QStringLiteral("أنجزت خطوات صحيحة في التدريب. المساعدة جزء من التعلم، والخطوة التالية فرصة لتجربة الفكرة بنفسك، وليست سباقًا.");
    return QStringLiteral("محاولتك بداية مفيدة، وليست حكمًا عليك. خذ فكرة واحدة من الشرح، ثم جرّبها بهدوء عندما تستعد.");
}

// Falls through its sources in order: today's wins, then the stored rows, then the small step
// alone.
QString StudyMotivation::daily(QObject* root) {
    // Today's small wins, from the progression path's ledger when it exists.
    if (QObject* journey = Services::find(QStringLiteral("LearningJourneyStore"))) {
        // Keys absent from the map read as 0 or false, so an empty snapshot simply leads on to the
        // stored rows.
        const QVariantMap snapshot = MetaCall::value(journey, "snapshot", {QVariant::fromValue(root)}).toMap();
        const int wins = snapshot.value(QStringLiteral("count")).toInt();
        if (snapshot.value(QStringLiteral("ok")).toBool() && wins > 0) {
            if (snapshot.value(QStringLiteral("complete")).toBool())
                return QStringLiteral("حققت هدفك الخفيف اليوم. أحسنت! يمكنك أخذ استراحة والعودة في وقت يناسبك؛ لا تحتاج إلى الاستمرار للحفاظ على إنجازك.");
            return QStringLiteral("خطواتك الصحيحة المسجلة اليوم: %1. خطوة صغيرة حقيقية تستحق التقدير؛ تابع على مهلك أو خذ استراحة.").arg(wins);
        }
    }
    const json stored = StudyAdviceStore::load_rows(root);
    // Only a failed load ends here. A learner without a file has ok true and no rows, and gets the
    // beginner's text further down.
    if (!stored.value("ok", false)) return SMALL_STEP;
    const qint64 now = Clock::instance().unix_seconds();
    const json rows = stored.value("rows", json::array());
    // Points into `rows`, so that local copy must stay alive and unchanged until the last use
    // below.
    const json* latest = nullptr;
    for (const json& row : rows) {
        const qint64 at = count(row, "updated_at");
        // Rows dated after the present clock are passed over, as can happen when the clock was set
        // back. With equal times the first row stays.
        if (at <= now && (!latest || at > count(*latest, "updated_at"))) latest = &row;
    }
    const QString tail = QStringLiteral("\n") + SMALL_STEP;
    if (!latest) return QStringLiteral("ليس مطلوبًا أن تعرف كل شيء من البداية. كل يوم فرصة لفهم فكرة أو تصحيح خطوة.") + tail;
    // Both times are in seconds. A gap of exactly DAY still counts as the last session; one second
    // more brings the welcome back.
    if (now - count(*latest, "updated_at") > StudyAdvice::DAY)
        return QStringLiteral("أهلًا بعودتك! لا يلزم تعويض الأيام التي غبتها. نبدأ بخطوة خفيفة من المكان المناسب لك.") + tail;
    // Without a previous row, session() can only reach its texts about this one attempt.
    return QStringLiteral("في جلستك الأخيرة: ") + session(*latest, json::object()) + tail;
}
