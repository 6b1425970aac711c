/*
 * Turns packaged lesson JSON into lessons keyed by topic, and converts a topic's saved progress to
 * and from JSON. Lessons are checked strictly: a topic with a malformed step or an unusable
 * question is left out whole, while the other topics load. Progress is read leniently, field by
 * field, so one bad value does not cost the pupil the rest of the record.
 */
#include "explainers/GuidedLessonFile.h"

#include "engine/JsonFile.h"
#include "engine/Numbers.h"
#include "engine/Paths.h"
#include "engine/StoreFile.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace GuidedLessonFile {

namespace {
// A missing key gives an empty string, so absent text alone never rejects a step or lesson.
QString text_of(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() ? JsonFile::to_qstring(*it) : QString();
}

std::optional<Step> step_from(const nlohmann::json& record) {
    if (!record.is_object()) return std::nullopt;
    Step step;
    step.title = text_of(record, "title");
    step.body = text_of(record, "body");
    step.math = text_of(record, "math");
    step.easy = text_of(record, "easy");
    step.why = text_of(record, "why");
    if (const auto options = record.find("options"); options != record.end() && options->is_array())
        for (const auto& option : *options) step.options << JsonFile::to_qstring(option);
    // The range lets -1 through as "no valid choice"; lessons_from refuses it later, but only for
    // the question step.
    if (const auto answer = record.find("answer"); answer != record.end() && answer->is_number())
        step.answer = int(Numbers::whole(*answer, Numbers::Range{-1, 1000000}, -1));
    return step;
}
}  // namespace

QHash<QString, Lesson> lessons_from(const nlohmann::json& file) {
    QHash<QString, Lesson> lessons;
    if (!file.is_object()) return lessons;
    for (auto it = file.begin(); it != file.end(); ++it) {
        const nlohmann::json& record = it.value();
        if (!record.is_object()) continue;
        const auto steps = record.find("steps");
        // Extra steps are tolerated and ignored, since the loop below reads just the first STEPS
        // entries.
        if (steps == record.end() || !steps->is_array() || steps->size() < STEPS) continue;
        Lesson lesson;
        lesson.title = text_of(record, "title");
        lesson.goal = text_of(record, "goal");
        bool usable = true;
        for (int i = 0; i < STEPS && usable; ++i) {
            const std::optional<Step> step = step_from((*steps)[size_t(i)]);
            usable = step.has_value();
            if (step) lesson.steps << *step;
        }
        if (!usable) continue;
        // The fourth step carries the question that gets checked. With four options, answers 0 to
        // 3 pass and 4 drops the lesson, so later code can index the options with the answer.
        const Step& question = lesson.steps[3];
        if (question.answer < 0 || question.answer >= question.options.size()) continue;
        lessons.insert(QString::fromStdString(it.key()), lesson);
    }
    return lessons;
}

QHash<QString, Lesson> read_packaged(const QString& relative) {
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(relative, &ok, MAX_LESSON_BYTES);
    nlohmann::json file;
    // An unreadable, oversized or unparsable file gives an empty hash, which a caller cannot tell
    // from a file without usable lessons.
    if (!ok || !JsonFile::parse(bytes, file, MAX_LESSON_BYTES)) return {};
    return lessons_from(file);
}

Progress progress_from(const nlohmann::ordered_json& record, const QString& topic) {
    Progress p;
    if (!record.is_object()) return p;
    if (const auto step = record.find("step"); step != record.end())
        p.step = int(Numbers::whole(*step, Numbers::Range{0, STEPS - 1}, 0));
    if (const auto passed = record.find("passed"); passed != record.end() && passed->is_boolean())
        p.passed = passed->get<bool>();
    if (const auto visited = record.find("visited"); visited != record.end() && visited->is_object())
        for (int i = 0; i < STEPS; ++i) {
            // Keys are step indexes written as decimal text, such as "2". Only a boolean true
            // counts, and keys outside the step range are never looked up.
            const auto mark = visited->find(std::to_string(i));
            if (mark != visited->end() && mark->is_boolean() && mark->get<bool>()) p.visited.insert(i);
        }
    auto number = [&](const char* key, double low, double high) -> double {
        const auto it = record.find(key);
        if (it == record.end() || !it->is_number()) return 0.0;
        const double v = it->get<double>();
        // Infinities go to the nearer bound and NaN, failing both comparisons, becomes 0. For m,
        // 7.2 is clamped to 3.
        return std::isfinite(v) ? std::clamp(v, low, high) : (v > 0 ? high : (v < 0 ? low : 0.0));
    };
    // Rounding comes after clamping, so 44.6 becomes 45 and the result still lies within 0 to 360.
    // For other topics the field stays unset.
    if (topic == QLatin1String("trig_circle")) p.degrees = std::round(number("degrees", 0, 360));
    if (topic == QLatin1String("graphical_discussion")) p.m = number("m", -3, 3);
    return p;
}

nlohmann::ordered_json record_of(const Progress& p, const QString& topic) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    StoreFile::append(record, "step", p.step);
    StoreFile::append(record, "passed", p.passed);
    nlohmann::ordered_json visited = nlohmann::ordered_json::object();
    for (int i = 0; i < STEPS; ++i)
        if (p.visited.contains(i)) StoreFile::append(visited, std::to_string(i), true);
    StoreFile::append(record, "visited", std::move(visited));
    // Written for readers of the file; progress_from ignores it, so editing this value alone does
    // not change the progress loaded.
    StoreFile::append(record, "complete", p.complete());
    // An unset value is saved as 0.0 and therefore comes back as a set zero on the next read.
    if (topic == QLatin1String("graphical_discussion")) StoreFile::append(record, "m", p.m.value_or(0.0));
    if (topic == QLatin1String("trig_circle")) StoreFile::append(record, "degrees", p.degrees.value_or(0.0));
    return record;
}

}  // namespace GuidedLessonFile
