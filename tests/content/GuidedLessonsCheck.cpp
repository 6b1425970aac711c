// The guided explainer labs' lesson files, read as packaged: the topics of each year exactly, six
// steps a pupil can go through (a question with its answer among the options), and texts that read
// right in the math label in the school's notation.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "explainers/ExplainerPlayer.h"
#include "math/TeXEngine.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

using nlohmann::json;

// The number of steps a lesson needs, and also the number that are walked.
constexpr int STEPS = 6;
// Counted from 0, so the question is the fourth step.
constexpr int QUESTION = 3;
// Compared with QString::size(), which counts UTF-16 units of the raw text, TeX commands and
// dollar signs included.
constexpr int MAX_TEXT = 600;
constexpr int MAX_PICKER = 32;

// The formulas of a maths text: what lies between `$` signs.
QStringList formulas(const QString& text) {
    // Splitting at the dollar signs leaves the formulas at the odd places: "a $x$ b $y$" gives "a
    // ", "x", " b ", "y" and an empty end, so x and y are taken.
    QStringList out;
    const QStringList parts = text.split(QLatin1Char('$'));
    for (int i = 1; i < parts.size(); i += 2) out << parts[i];
    return out;
}

// Looks for number and interval writing that differs from the school's. "2.5" and "2,5" in a
// formula are findings, while "2{,}5" passes because the braces keep the comma away from the
// digits. The patterns are static, so they are built once for all texts.
QStringList school_notation(const QString& text) {
    static const QRegularExpression point(R"([0-9]\.[0-9])");
    static const QRegularExpression comma(R"([0-9],[0-9])");
    // An interval's ends written with a comma: "[0, 1]", "]-\infty,2[".
    static const QRegularExpression interval(
        R"([\[\]]\s*[-+]?\s*(\\infty|[0-9a-z]+)\s*,\s*[-+]?\s*(\\infty|[0-9a-z]+)\s*[\[\]])");
    QStringList out;
    // The root sign is looked for in the whole text, outside formulas too; the tests below read
    // formulas only.
    if (text.contains(QChar(0x221A))) out << QStringLiteral("a bare \"√\"; roots are written \\sqrt{}");
    for (const QString& f : formulas(text)) {
        if (point.match(f).hasMatch()) out << QString("a decimal point in TeX in \"%1\"; the decimal comma is {,}").arg(f);
        if (comma.match(f).hasMatch()) out << QString("a comma between digits in TeX in \"%1\"; the decimal comma is {,}").arg(f);
        // "[0, 1]" is caught here alone, as the space hides it from the digit test, while "[0,1]"
        // gets both messages. "[0 ; 1]" passes.
        if (interval.match(f).hasMatch()) out << QString("an interval's ends split by a comma in \"%1\"; write \" ; \"").arg(f);
    }
    return out;
}

// One character of the Arabic block, U+0600 to U+06FF, is enough.
bool has_arabic(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// Checks the lessons of one year's file. check_guided_lessons sets `topic` before each lesson, so
// the findings made here name it; an empty `topic` stands for the file itself.
struct LessonWalker {
    Report& r;
    QString file;
    QString topic;

    void fault(const QString& message) { r.findings.append({file, topic, message}); }

    // A maths text: present when required, short enough, read right.
    QString text(const json& o, const char* key, const QString& where, bool required = true) {
        const auto it = o.find(key);
        // A null counts as missing, so an optional field may be null without a finding.
        if (it == o.end() || it->is_null()) {
            if (required) fault(QString("%1%2 is missing").arg(where, key));
            return {};
        }
        if (!it->is_string()) {
            fault(QString("%1%2 is not a text").arg(where, key));
            return {};
        }
        const QString t = QString::fromStdString(it->get<std::string>());
        if (required && t.trimmed().isEmpty()) fault(QString("%1%2 is blank").arg(where, key));
        if (t.size() > MAX_TEXT) fault(QString("%1%2 is over %3 characters").arg(where, key).arg(MAX_TEXT));
        // The TeX check reads the text as to_math_source turns it out, while the two notation
        // checks read it as written. The text is returned even when problems are found, so the
        // caller's own checks still run.
        QStringList problems = tex_problems(TeXEngine::to_math_source(t)) + notation_problems(t) + school_notation(t);
        for (const QString& p : problems) fault(QString("%1%2: %3").arg(where, key, p));
        return t;
    }

    // Gathers the options first, because both the comparison of pairs and the range of the answer
    // depend on them.
    void question(const json& s, const QString& where) {
        const auto options = s.find("options");
        QStringList texts;
        if (options == s.end() || !options->is_array() || options->size() < 2) {
            fault(where + "the question needs at least two options");
        } else {
            for (const json& o : *options) {
                if (!o.is_string() || QString::fromStdString(o.get<std::string>()).trimmed().isEmpty()) {
                    fault(where + "an option is not a non-empty text");
                    // The empty entry keeps the places in step with the file. Without it the
                    // numbers in later messages would shift and the last valid answer would look
                    // out of range.
                    texts << QString();
                    continue;
                }
                texts << QString::fromStdString(o.get<std::string>());
                // Wrapped in a small object so that an option passes the same checks as the other
                // texts.
                text(json{{"option", o}}, "option", where);
            }
            for (int i = 0; i < texts.size(); ++i)
                for (int j = i + 1; j < texts.size(); ++j)
                    if (!texts[i].isEmpty() && (texts[i].simplified() == texts[j].simplified() || options_equal(texts[i], texts[j])))
                        fault(QString("%1options %2 and %3 are equal: \"%4\" and \"%5\"").arg(where).arg(i).arg(j).arg(texts[i], texts[j]));
        }
        const auto answer = s.find("answer");
        if (answer == s.end() || !answer->is_number_integer()) {
            // With 3 options the answers 0, 1 and 2 are accepted. When the options are missing the
            // list is empty, so a whole-number answer is reported as outside it as well.
            fault(where + "answer is not a whole number");
        } else if (const auto a = answer->get<long long>(); a < 0 || a >= texts.size()) {
            fault(QString("%1answer %2 is outside its %3 options").arg(where).arg(a).arg(texts.size()));
        }
        text(s, "why", where);
    }

    // Returns the questions the lesson holds (one when it is whole).
    int lesson(const json& record, int& steps_seen) {
        if (!record.is_object()) {
            fault("the lesson is not an object");
            return 0;
        }
        const QString title = text(record, "title", QString());
        // The picker shows the title up to its first colon: "Limits: first steps" gives "Limits".
        // A title without a colon is used whole, so the length limit then applies to all of it.
        const QString picker = title.section(QLatin1Char(':'), 0, 0).trimmed();
        if (picker.contains(QLatin1Char('$'))) fault("the picker's part of the title holds maths: \"" + picker + "\"");
        if (picker.size() > MAX_PICKER)
            fault(QString("the picker's part of the title is over %1 characters: \"%2\"").arg(MAX_PICKER).arg(picker));
        text(record, "goal", QString());
        const auto steps = record.find("steps");
        if (steps == record.end() || !steps->is_array()) {
            fault("steps is not a list");
            return 0;
        }
        // Added to the caller's running total, which covers all lessons of the file and counts the
        // whole list.
        steps_seen += int(steps->size());
        if (steps->size() < STEPS) fault(QString("%1 steps; a lesson needs %2").arg(steps->size()).arg(STEPS));
        QSet<QString> titles;
        int questions = 0;
        // The second condition keeps the walk to the first six steps, and the first one lets a
        // short lesson be checked as far as it goes.
        for (int i = 0; i < int(steps->size()) && i < STEPS; ++i) {
            const json& s = (*steps)[size_t(i)];
            const QString where = QString("step %1: ").arg(i);
            if (!s.is_object()) {
                fault(where + "not an object");
                continue;
            }
            const QString t = text(s, "title", where);
            // Blank titles are left out, as `text` has already reported them.
            if (!t.isEmpty() && titles.contains(t)) fault(where + "title \"" + t + "\" repeats an earlier step's");
            // A heading of maths alone is laid out left to right, against the wrong edge.
            if (!t.isEmpty() && !has_arabic(t)) fault(where + "title \"" + t + "\" holds no Arabic word");
            titles.insert(t);
            text(s, "body", where);
            text(s, "easy", where);
            // The only optional text of a step.
            text(s, "math", where, false);
            if (i == QUESTION) {
                question(s, where);
                // Counts that the question step was reached, even when its options or answer have
                // findings.
                ++questions;
            } else if (s.contains("options") || s.contains("answer")) {
                fault(where + "options belong to the question step, step 3");
            }
        }
        return questions;
    }
};

}  // namespace

// The year is put in lower case for the file name: "3AS" gives games/explainers/guided_3as.json.
QString guided_lesson_file(const QString& year) {
    return QStringLiteral("games/explainers/guided_%1.json").arg(year.toLower());
}

// Keeps the order of the player's topic list, taking the topics whose levels include the year.
QStringList guided_topics_of(const QString& year) {
    QStringList out;
    for (const ExplainerPlayer::Topic& t : ExplainerPlayer::TOPICS())
        if (ExplainerPlayer::TOPIC_LEVELS().value(t.id).contains(year)) out << t.id;
    return out;
}

// An empty `years` means all four. Each file is parsed, its topic keys are compared with the
// player's topics, and only then are the lessons walked.
void check_guided_lessons(Report& report, const QStringList& years) {
    const QStringList all = {"4AM", "1AS", "2AS", "3AS"};
    for (const QString& year : years.isEmpty() ? all : years) {
        const QString file = guided_lesson_file(year);
        LessonWalker w{report, file, QString()};
        bool ok = false;
        const QByteArray bytes = Paths::read_packaged(file, &ok);
        // Keys seen at the top level, in order: a key written twice would hide its first lesson.
        QStringList keys;
        // The parsed object keeps a single value for a repeated key, so the callback notes the
        // keys as they are read. Depth 1 is the top level, which leaves out inner keys such as
        // "title". Returning true keeps every value in the document.
        const json doc = ok ? json::parse(bytes.constData(), bytes.constData() + bytes.size(),
                                          [&](int depth, json::parse_event_t event, json& parsed) {
                                              if (depth == 1 && event == json::parse_event_t::key)
                                                  keys << QString::fromStdString(parsed.get<std::string>());
                                              return true;
                                          }, false)
                                : json();
        if (!ok || !doc.is_object()) {
            w.fault("missing or not a JSON object");
            continue;
        }
        const QStringList offered = guided_topics_of(year);
        QSet<QString> seen, pickers;
        int steps = 0, questions = 0;
        // This pass needs the repeats still in the list. A key the player does not know and a
        // known topic of another year get different messages.
        for (const QString& key : keys) {
            w.topic = key;
            if (seen.contains(key)) w.fault("the topic is written twice");
            seen.insert(key);
            if (!ExplainerPlayer::TOPIC_LEVELS().contains(key)) w.fault("not an explainer topic");
            else if (!offered.contains(key)) w.fault("not a topic of " + year);
        }
        // From here on each topic is walked once. Every key left is in the document, so at() finds
        // it.
        keys.removeDuplicates();
        for (const QString& key : keys) {  // in the file's order, as a writer reads it
            w.topic = key;
            const json& record = doc.at(key.toStdString());
            questions += w.lesson(record, steps);
            const QString picker = record.is_object() ? text_of(record, "title").section(':', 0, 0).trimmed() : QString();
            // Two topics may have different full titles and still look the same in the picker, as
            // only the part before the colon is shown there.
            if (!picker.isEmpty() && pickers.contains(picker)) w.fault("the picker shows \"" + picker + "\" for another topic too");
            pickers.insert(picker);
        }
        // The lessons are done, so the walker no longer points at one. The findings below name
        // each missing topic themselves.
        w.topic.clear();
        for (const QString& id : offered)
            if (!seen.contains(id)) report.findings.append({file, id, "no lesson for a topic of " + year});
        // The topic count covers the distinct keys of the file, including those reported as
        // unknown. Six whole lessons read "6 topics, 36 steps, 6 questions".
        report.guided_lessons[file] =
            QString("%1 topics, %2 steps, %3 questions").arg(seen.size()).arg(steps).arg(questions);
    }
}

}  // namespace ContentCheck
