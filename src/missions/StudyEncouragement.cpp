/*
 * Chooses the short Arabic texts shown around the daily mission and keeps the log of finished days
 * they depend on. record_completion is the one method here that writes; daily_message and
 * weekly_days read the file afresh, and finish_message does so through weekly_days. A finished day
 * must therefore be recorded before finish_message is asked, or its week line leaves that day out.
 * feedback needs no log and depends on its arguments alone. Gaps between days come from
 * MissionDay::seconds_between, whose result can be empty and is then treated as no match.
 */
#include "missions/StudyEncouragement.h"

#include "missions/MissionDay.h"
#include "missions/PlainStore.h"
#include "missions/TextHash.h"

#include "engine/JsonFile.h"
#include "engine/Numbers.h"

#include <QStringList>
#include <nlohmann/json.hpp>

#include <algorithm>

using nlohmann::json;

namespace {
constexpr const char* COMPONENT = "StudyEncouragement";

const char16_t* const DONE_TODAY = u"أنجزت مهمتك اليوم. يمكنك المراجعة بهدوء أو الاكتفاء بما تعلّمته.";
const char16_t* const WELCOME_BACK = u"أهلاً بعودتك! ابدأ بسؤال واحد؛ لا تحتاج إلى تعويض كل شيء اليوم.";
const char16_t* const TIPS[] = {
    u"هدف صغير اليوم: حاول، ثم افهم سبب الإجابة. أربع خطوات تكفي.",
    u"خذ وقتك. التلميح وسيلة للفهم، وليس علامة ضعف.",
    u"لا نبحث عن السرعة؛ نبحث عن فكرة تستطيع شرحها بنفسك.",
    u"قارن فهمك بمحاولتك السابقة، لا بنتائج الآخرين.",
    u"سؤال بسيط بإتقان أفضل من المرور على أفكار كثيرة دون فهم.",
    u"جرّب أولاً، ثم راجع الحل. الخطأ يوضح لك ما تحتاج إلى تعلّمه.",
    u"بضع دقائق مركّزة: اقرأ، حاول، ثم اشرح القاعدة بكلماتك.",
};
const char16_t* const CORRECTED_MISTAKE = u"صحّحت خطأً سابقاً؛ هذه خطوة واضحة في تعلّمك. حاول شرح السبب بكلماتك.";
const char16_t* const RIGHT_LINES[] = {
    u"إجابة صحيحة. ثبّت الفكرة: ما القاعدة التي استعملتها؟",
    u"خطوة صحيحة! راجع السبب حتى تستطيع الحل بأرقام مختلفة.",
    u"أحسنت هذه المحاولة. الفهم أهم من سرعة اختيار الإجابة.",
    u"تطبيق صحيح. احتفظ بالخطوة المفيدة للسؤال القادم.",
};
const char16_t* const WRONG_LINES[] = {
    u"محاولتك مفيدة. لنحدّد الخطوة التي تحتاج مراجعة، دون استعجال.",
    u"الخطأ ليس حكماً على مستواك. اقرأ السبب ثم جرّب الفكرة من جديد.",
    u"لا بأس بهذه المحاولة. راقب القاعدة التي تغيّر النتيجة في الحل.",
    u"لنحوّل هذا الخطأ إلى فكرة واضحة. راجع الخطوات واحدة واحدة.",
};
const char16_t* const WEEK_LINE = u"أيام إتمام المهمة خلال آخر 7 أيام: %d. يمكنك التوقف الآن والعودة في وقت يناسبك.";
const char16_t* const ALL_RIGHT = u"أجبت عن الأسئلة كلها بشكل صحيح. حاول الآن شرح فكرة واحدة دون النظر إلى الحل.";
const char16_t* const SOME_RIGHT = u"لديك خطوات صحيحة وأفكار تحتاج مراجعة. اختر خطأً واحداً وافهم سببه.";
const char16_t* const NONE_RIGHT = u"أنهيت محاولات اليوم. اختر فكرة واحدة من التصحيح لتراجعها لاحقاً.";

// The logged days of the year's entry, oldest first; anything that is no text is no day.
QStringList days_of(const json& log, const QString& year) {
    QStringList days;
    auto entry = log.find(year.toStdString());
    // A year without a usable entry gives an empty list, so callers treat it like a year in which
    // nothing was finished yet.
    if (entry == log.end() || !entry->is_object()) return days;
    auto list = entry->find("days");
    if (list == entry->end() || !list->is_array()) return days;
    for (const json& day : *list)
        if (day.is_string()) days << QString::fromStdString(day.get<std::string>());
    return days;
}
}  // namespace

json StudyEncouragement::read() { return PlainStore::read(QString::fromLatin1(SAVE)); }

QString StudyEncouragement::daily_message(const QString& year, const QString& day) {
    const QStringList days = days_of(read(), year);
    if (days.contains(day)) return QString::fromUtf16(DONE_TODAY);
    if (!days.isEmpty()) {
        // The last entry is the latest one recorded. A gap of exactly SECONDS still gets the tip
        // of the day and 2 * SECONDS gets the welcome; an empty or negative gap also falls through
        // to the tip.
        const auto since = MissionDay::seconds_between(days.last(), day);
        if (since && *since > MissionDay::SECONDS) return QString::fromUtf16(WELCOME_BACK);
    }
    // The 7 is the length of TIPS and must change with it. The hash is unsigned, so the remainder
    // is a valid index from 0 to 6.
    return QString::fromUtf16(TIPS[TextHash::of(day) % 7]);
}

// An old mistake answered wrongly again gets an ordinary wrong line; just the corrected one has a
// text of its own.
QString StudyEncouragement::feedback(bool correct, bool old_error, int index) {
    if (correct && old_error) return QString::fromUtf16(CORRECTED_MISTAKE);
    // Keeps the index within the four lines of either list, for negative values too: 5 gives 1,
    // and -1 gives (-1 + 4) % 4 = 3.
    const int line = (index % 4 + 4) % 4;
    return QString::fromUtf16(correct ? RIGHT_LINES[line] : WRONG_LINES[line]);
}

void StudyEncouragement::record_completion(const QString& year, const QString& day, int correct, int total) {
    PlainStore::Read status;
    // The status of this read is handed to the write below, so the two calls belong together.
    json log = PlainStore::read(QString::fromLatin1(SAVE), &status);
    const std::string key = year.toStdString();
    QStringList days = days_of(log, year);
    if (days.contains(day)) return;  // only the first completion of a day counts
    // Appending keeps the order of recording, which daily_message relies on when it takes the last
    // day. The loop then drops from the front: a 121st day pushes out the first.
    days << day;
    while (days.size() > MAX_DAYS) days.removeFirst();
    // Starts from the stored entry so that other keys in it survive; an entry that is no object is
    // replaced by a fresh one.
    json entry = log.contains(key) && log[key].is_object() ? log[key] : json::object();
    json list = json::array();
    for (const QString& d : days) list.push_back(d.toStdString());
    // A negative total can only be a caller's slip: no mission has fewer than no questions.
    const int questions = std::max(total, 0);
    entry["days"] = std::move(list);
    // std::clamp needs its lower bound not above the upper, which the floor on questions ensures.
    // 5 right out of 4 is stored as 4, and a total of -1 stores 0 of 0.
    entry["last_correct"] = std::clamp(correct, 0, questions);
    entry["last_total"] = questions;
    log[key] = std::move(entry);
    PlainStore::write(COMPONENT, QString::fromLatin1(SAVE), status, JsonFile::dump_compact(log));
}

int StudyEncouragement::weekly_days(const QString& year, const QString& day) {
    int count = 0;
    for (const QString& logged : days_of(read(), year)) {
        const auto age = MissionDay::seconds_between(logged, day);
        // Days after the given one have a negative age and are left out. An age of 6 * SECONDS
        // counts, 7 * SECONDS no longer does.
        if (age && *age >= 0 && *age < 7 * MissionDay::SECONDS) ++count;
    }
    return count;
}

QString StudyEncouragement::finish_message(const QString& year, const QString& day, int correct, int total) {
    // A mission without questions has no answer right: it gets the note of a day without one.
    const char16_t* note = total > 0 && correct >= total ? ALL_RIGHT : correct > 0 ? SOME_RIGHT : NONE_RIGHT;
    // The placeholder is a literal %d, which QString::arg would not fill, hence the replace.
    const QString week = QString::fromUtf16(WEEK_LINE).replace(QStringLiteral("%d"), QString::number(weekly_days(year, day)));
    return QString::fromUtf16(note) + QLatin1Char('\n') + week;
}
