// The exercise card of the series screen: its statement layout, hint, reference solution, the
// smart-teacher and Argand overlays, the self-assessment marks and the certificate.
#include "lessons/ExerciseSeriesScreen.h"

#include "engine/Dialogs.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/SpacedRepetition.h"
#include "lessons/ComplexPlaneCanvas.h"
#include "lessons/SeriesCompletionStore.h"
#include "lessons/exercises/ExerciseLook.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using nlohmann::json;

// One row per button of the reason picker, shown in this order. The first field is the id that
// goes to record_error_type and into the button's object name, so changing it changes what gets
// recorded; it is read as Latin-1 and must stay plain ASCII. The second is the UTF-8 caption and
// can be reworded freely.
const ExerciseSeriesScreen::Reason ExerciseSeriesScreen::REASONS[6] = {
    {"concept", "لم أفهم الفكرة"},     {"calculation", "أخطأت في الحساب"}, {"sign", "أخطأت في الإشارة"},
    {"rule", "نسيت القاعدة"},          {"reading", "أسأت قراءة السؤال"},  {"unknown", "لست متأكدًا"},
};

namespace {
// Gives an empty string for a value that is no object, a missing key or a value that is not a
// string, so callers need a single isEmpty() test. A number is not converted here; as_text does
// that.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A JSON value as the text a pupil reads: strings as they are, numbers without a trailing ".0".
QString as_text(const json& v) {
    // Strings are taken out directly because dump() would wrap them in quotes and escape them.
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole floats go through qint64, so 3.0 reads "3" while 2.5 falls through to the next
        // line. The 1e15 limit keeps the cast well inside the range of qint64 and among whole
        // numbers a double holds exactly; the isfinite test comes first because infinity equals
        // its own floor.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3".
        return QString::number(d, 'g', 15);
    }
    if (v.is_null()) return {};
    // Integers, booleans, arrays and objects end here as JSON text, such as 7 or true.
    return QString::fromStdString(v.dump());
}

// The result is finite as long as the fallback is, so coordinates and radii built from it need no
// further check for NaN or infinity.
double number_of(const json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const double d = it->get<double>();
    return std::isfinite(d) ? d : fallback;
}

// Patterns are compiled once: a long statement splits into many pieces, each run through them all.
const QRegularExpression& compiled(const QString& pattern) {
    // The returned reference points into this hash, and a later insertion or clear can invalidate
    // it. A caller must therefore finish with one pattern before asking for the next. The cache
    // has no lock, so calls must stay on one thread.
    static QHash<QString, QRegularExpression> cache;
    auto it = cache.find(pattern);
    if (it == cache.end()) {
        if (cache.size() > 64) cache.clear();  // only this file's fixed patterns come here
        it = cache.insert(pattern, QRegularExpression(pattern));
    }
    return *it;
}

// Each match is put on a line of its own, `breaks` line breaks after the text before it (the
// spaces and tabs before it dropped); at the start of the text or of a line nothing is added, so
// a marker already on its own line never gains a blank line.
QString break_before(const QString& text, const QString& pattern, int breaks,
                     const std::function<QString(const QRegularExpressionMatch&)>& replacement) {
    const QRegularExpression& re = compiled(pattern);
    // A pattern that does not compile leaves the text as it was, so the pupil still sees the
    // statement.
    if (!re.isValid()) return text;
    QString out;
    qsizetype at = 0;
    // The iterator walks the untouched input while the result grows in `out`, so breaks added here
    // are never matched again. `at` is the end of the last match in the input. With one break,
    // "Find 1) a 2) b" becomes "Find", "1) a" and "2) b" on three lines.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        while (!out.isEmpty() && (out.back() == u' ' || out.back() == u'\t')) out.chop(1);
        int have = 0;
        for (qsizetype i = out.size() - 1; i >= 0 && out[i] == u'\n'; --i) ++have;
        // Tops up the breaks already there instead of adding a fixed number: with breaks = 2 and
        // one newline at the end of `out`, one more is added; with three there, max gives 0 and
        // nothing is added.
        if (!out.isEmpty()) out += QString(std::max(0, breaks - have), u'\n');
        out += replacement(m);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    // If the replacements emptied a text that had content, the original is returned instead.
    return text.isEmpty() || !out.isEmpty() ? out : text;
}
}  // namespace

// ---- statement ----

QString ExerciseSeriesScreen::_safe_sub(const QString& pattern, const QString& text, const QString& replacement) {
    // Works like break_before on failure: an invalid pattern, or a replacement that would leave
    // nothing of a non-empty text, gives the text back unchanged. The replacement may use \1 for a
    // captured group; a dollar sign in it is literal.
    const QRegularExpression& re = compiled(pattern);
    if (!re.isValid()) return text;
    QString out = text;
    out.replace(re, replacement);
    return !text.isEmpty() && out.isEmpty() ? text : out;
}

// Runs five passes, each over the result of the one before. It is meant for prose pieces, since a
// marker pattern could also match inside a formula. The number pattern wants a blank after the
// marker, so "3.5" stays whole, and "12)" is left alone because its 2 follows a digit.
QString ExerciseSeriesScreen::_break_markers(const QString& piece) {
    // The number and letter patterns swallow the blanks on both sides, so the marker is put back
    // with exactly one space after it.
    const auto marker = [](const QRegularExpressionMatch& m) { return m.captured(1) + QLatin1Char(' '); };
    // A number 1 to 10 or an Arabic letter closing a sub-question, after a blank, "." or ":".
    QString out = break_before(piece, QStringLiteral("(?:[ \\t]+|(?<=[.:\\n\\r\\f\\v]))((?:10|[1-9])[).])[ \\t]+"), 1, marker);
    // A letter counts as a marker with ")" but not with ".", since a full stop after a letter is
    // ordinary prose. The letter must follow a blank, a stop, a colon or a line break, which keeps
    // the last letter of a bracketed word from matching.
    out = break_before(out, QStringLiteral("(?:[ \\t]+|(?<=[.:\\n\\r\\f\\v]))([\\x{0621}-\\x{064A}]\\))[ \\t]+"), 1, marker);
    // The symbol patterns below match the symbol and nothing around it, so it is put back as
    // found.
    const auto same = [](const QRegularExpressionMatch& m) { return m.captured(0); };
    // Three Unicode runs of circled digits, 1 to 10 in each. They are unmistakable as markers, so
    // no blank is required around them.
    out = break_before(out, QStringLiteral("[\\x{2460}-\\x{2469}\\x{2776}-\\x{277F}\\x{2780}-\\x{2789}]"), 1, same);
    // A triangle followed by U+FE0F starts after an empty line, while a bare one gets a plain line
    // break. The lookahead in the second pattern keeps the two cases apart.
    out = break_before(out, QStringLiteral("▶\\x{FE0F}"), 2, same);
    out = break_before(out, QStringLiteral("▶(?!\\x{FE0F})"), 1, same);
    return out;
}

// Takes the inside of one $…$ formula. Replacing a separator by "$\n$" closes the formula, breaks
// the line and opens a new one, so `a\;,\;b` in a long list becomes two formulas on two lines and
// the comma goes with the separator. This relies on the caller putting the outer dollars back.
QString ExerciseSeriesScreen::_break_long_math_list(const QString& piece) {
    // Up to 60 characters, counted with the TeX commands, the list stays on one line.
    if (piece.size() <= 60) return piece;
    QString out = _safe_sub(QStringLiteral("\\\\;,\\\\;"), piece, QStringLiteral("$\n$"));
    return _safe_sub(QStringLiteral("\\\\qquad"), out, QStringLiteral("$\n$"));
}

// Cleans the raw text, breaks prose and formulas by separate rules, joins them again and then
// tidies the line breaks. The tidying has to come last because the earlier steps add breaks of
// their own.
QString ExerciseSeriesScreen::_format_statement(const QString& raw) {
    if (raw.trimmed().isEmpty()) return raw;
    QString text = raw;
    // Turns CRLF into LF, so the patterns below need to know a single kind of line break.
    text.remove(u'\r');
    text.remove(QStringLiteral("**"));
    text.replace(QStringLiteral("\\ldots"), QStringLiteral("…"));
    text.replace(QStringLiteral("\\dots"), QStringLiteral("…"));
    // Splitting at the dollars puts prose at even indexes and formulas at odd ones: "a $x$ b"
    // gives "a ", "x" and " b". Prose is searched for sub-question markers, formulas for list
    // separators. Joining with the same character restores the dollars.
    QStringList pieces = text.split(u'$');
    for (qsizetype i = 0; i < pieces.size(); ++i)
        pieces[i] = i % 2 == 0 ? _break_markers(pieces[i]) : _break_long_math_list(pieces[i]);
    text = pieces.join(u'$');
    // Puts an opening exercise title on its own line. The pattern is anchored to the start of the
    // whole text, allows at most 60 characters before the first colon and needs a blank after it,
    // so a colon later in the statement is not affected.
    text = _safe_sub(QStringLiteral("^((?:التمرين|تمرين)[^\\n:]{0,60}?:)[ \\t]+"), text, QStringLiteral("\\1\n"));
    // Blanks beside line breaks go first, because they would hide a run of breaks from the last
    // pattern. "a \n \n\n b" becomes "a\n\n\n b", then "a\n\n\nb", and finally "a\n\nb" with one
    // empty line.
    text = _safe_sub(QStringLiteral("[ \\t]+\\n"), text, QStringLiteral("\n"));
    text = _safe_sub(QStringLiteral("\\n[ \\t]+"), text, QStringLiteral("\n"));
    text = _safe_sub(QStringLiteral("\\n{3,}"), text, QStringLiteral("\n\n"));
    return text.trimmed();
}

// Chooses the caption under the card's heading. It reads the raw statement, before any breaks are
// added, and counts digits 1 to 9 with "." or ")" and five Arabic letters with ")", at the start
// or after a blank. "1) a 2) b" has two and counts as linked; "1) a" has one and does not.
bool ExerciseSeriesScreen::_is_linked_statement(const QString& raw) {
    static const QRegularExpression marker(QStringLiteral("(?:^|(?<=[\\n \\t]))(?:[1-9][.)]|[أبجده]\\))"));
    int count = 0;
    // Stops at the second marker, since more would not change the answer.
    for (auto it = marker.globalMatch(raw); it.hasNext() && count < 2; it.next()) ++count;
    return count >= 2;
}

// Builds the text from the card's own steps and final answer, and turns to the saved solution when
// they give nothing. An empty result is possible and is handed on to the smart teacher as it is.
QString ExerciseSeriesScreen::_reference_solution(const json& card) {
    QStringList lines;
    auto steps = card.is_object() ? card.find("solution_steps") : card.end();
    if (card.is_object() && steps != card.end()) {
        if (steps->is_array()) {
            for (const json& step : *steps) {
                // An object step becomes a bullet with its rule in brackets: text "2x = 6" and
                // rule "divide" give "• 2x = 6  (divide)". Other values become a plain line. Steps
                // without text are dropped, so they leave no empty lines.
                if (step.is_object()) {
                    const QString text = text_of(step, "text").trimmed();
                    if (text.isEmpty()) continue;
                    const QString rule = text_of(step, "rule").trimmed();
                    lines << QStringLiteral("• ") + text + (rule.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(rule));
                } else if (const QString text = as_text(step).trimmed(); !text.isEmpty()) {
                    lines << text;
                }
            }
        } else if (steps->is_string() && !as_text(*steps).trimmed().isEmpty()) {
            lines << as_text(*steps).trimmed();
        }
    }
    // The final answer is added whether or not there are steps, so a card with an answer alone
    // still has a reference and skips the saved solution.
    auto spec = card.is_object() ? card.find("answer_spec") : card.end();
    if (card.is_object() && spec != card.end() && spec->is_object() && spec->contains("value"))
        lines << QStringLiteral("الجواب النهائي: %1").arg(as_text((*spec)["value"]));
    QString out = lines.join(u'\n');
    const QString id = SeriesCompletionStore::card_id(card);
    // The saved solution is looked up by card id, so a card without one cannot use it.
    if (out.trimmed().isEmpty() && !id.isEmpty()) {
        // The AI teacher's saved solution, when that service and operation exist.
        QObject* ai = Services::find(QStringLiteral("AI"));
        if (ai && MetaCall::has_method(ai, "get_saved_solution"))
            out = MetaCall::value(ai, "get_saved_solution", {id, text_of(card, "question")}).toString();
    }
    return out;
}

// Translates the card's "re"/"im" fields into the [x, y] lists that ComplexPlaneCanvas takes. An
// empty object means there is nothing to draw, and _exercise_card then shows no button for it.
json ExerciseSeriesScreen::_argand_from_card(const json& card) {
    auto it = card.is_object() ? card.find("argand") : card.end();
    if (!card.is_object() || it == card.end() || !it->is_object()) return json::object();
    const json& argand = *it;
    json points = json::array(), segments = json::array(), circles = json::array();
    if (auto p = argand.find("points"); p != argand.end() && p->is_array())
        for (const json& point : *p) {
            if (!point.is_object()) continue;
            QString colour = text_of(point, "color");
            if (colour.isEmpty()) colour = QStringLiteral("#ffd27c");
            points.push_back({{"z", {number_of(point, "re", 0), number_of(point, "im", 0)}},
                              {"label", text_of(point, "label").toStdString()},
                              {"color", colour.toStdString()}});
        }
    if (auto s = argand.find("segments"); s != argand.end() && s->is_array())
        for (const json& segment : *s) {
            if (!segment.is_array() || segment.size() < 2 || !segment[0].is_number() || !segment[1].is_number()) continue;
            const double a = segment[0].get<double>(), b = segment[1].get<double>();
            if (!std::isfinite(a) || !std::isfinite(b)) continue;
            // Clamped before the cast, because converting a double outside the range of qint64 is
            // undefined behaviour. The cast cuts fractions towards zero, so 1.9 becomes 1.
            segments.push_back({qint64(std::clamp(a, -1e9, 1e9)), qint64(std::clamp(b, -1e9, 1e9))});
        }
    if (auto c = argand.find("circles"); c != argand.end() && c->is_array())
        for (const json& circle : *c) {
            if (!circle.is_object()) continue;
            circles.push_back({{"c", {number_of(circle, "re", 0), number_of(circle, "im", 0)}},
                               {"r", number_of(circle, "r", 1.0)}});
        }
    // Segments join points and mean nothing without them, so they do not count as a figure by
    // themselves.
    if (points.empty() && circles.empty()) return json::object();
    return json{{"points", points}, {"segments", segments}, {"circles", circles}};
}

// ---- the card ----

QWidget* ExerciseSeriesScreen::_exercise_card(int number, const json& card, const QString& module, const QString& deck,
                                              const QString& owner, const json& marks) {
    // Widgets are added to the column in the order they appear on screen, and the optional parts
    // (hint, teacher, plane) are left out entirely when the card has no data for them or the panel
    // is not registered.
    auto* panel = new ExerciseLook::Card(_unit, _column_widget);
    panel->setObjectName(QStringLiteral("SeriesExerciseCard"));
    QVBoxLayout* column = panel->column();
    const QString id = SeriesCompletionStore::card_id(card);
    panel->setProperty("exercise_id", id);
    const QString raw = text_of(card, "question");

    auto* head = new QHBoxLayout;
    head->addWidget(ExerciseLook::text(QStringLiteral("SeriesCardHead"), QStringLiteral("التمرين"), 17, _unit, _accent, panel));
    head->addWidget(ExerciseLook::text(QStringLiteral("SeriesCardNumber"), QString::number(number), 17, _unit, _accent, panel));
    head->addStretch(1);
    column->addLayout(head);
    QLabel* kind = ExerciseLook::text(QStringLiteral("SeriesCardKind"),
                                      _is_linked_statement(raw) ? QStringLiteral("تمرين متعدد الأسئلة — نظّم الحل وعلّل")
                                                                : QStringLiteral("تدريب مهاري قصير"),
                                      14, _unit, _muted, panel);
    kind->setWordWrap(true);
    column->addWidget(kind);
    MathTeXLabel* statement = ExerciseLook::math(QStringLiteral("SeriesStatement"), 22, _unit, panel);
    statement->set_color(_text);
    // The label shows the formatted statement, while the smart teacher further down is given the
    // raw one.
    statement->set_source(_format_statement(raw));
    column->addWidget(statement);

    const QString hint = text_of(card, "hint");
    if (!hint.trimmed().isEmpty()) {
        KitButton* toggle = ExerciseLook::button(QStringLiteral("SeriesHintButton"), QStringLiteral("تلميح 💡"), _unit, false, 16, panel);
        MathTeXLabel* hint_label = ExerciseLook::math(QStringLiteral("SeriesHint"), 18, _unit, panel);
        hint_label->set_color(_muted);
        hint_label->set_source(QStringLiteral("💡 ") + hint);
        hint_label->hide();
        // The lambda may outlive the label, so it holds a QPointer that turns null when the label
        // is destroyed. Using the panel as context also ends the connection when the card goes.
        QPointer<MathTeXLabel> guard(hint_label);
        connect(toggle, &QPushButton::clicked, panel, [guard] {
            if (guard) guard->setVisible(!guard->isVisible());
        });
        column->addWidget(toggle);
        column->addWidget(hint_label);
    }

    // The smart teacher belongs to the AI teacher: its button shows once its panel is registered.
    if (ScreenRegistry::instance().exists(SMART_TEACHER_PATH)) {
        // Worked out while the card is built, not on the click, so the handler carries finished
        // strings.
        const QString reference = _reference_solution(card);
        KitButton* teacher = ExerciseLook::button(QStringLiteral("SeriesTeacherButton"),
                                                  QStringLiteral("🎓  الأستاذ الذكي — الحلّ المفصّل"), _unit, true, 16, panel);
        // Captures copies: the `card` reference is valid during this call, but the click comes
        // long after.
        connect(teacher, &QPushButton::clicked, this, [this, raw, reference, id] { _open_smart_teacher(raw, reference, id); });
        column->addWidget(teacher);
    }
    const json figure = _argand_from_card(card);
    if (!figure.empty()) {
        KitButton* plane = ExerciseLook::button(QStringLiteral("SeriesArgandButton"), QStringLiteral("⭐  المستوي المركّب"), _unit, false, 16, panel);
        connect(plane, &QPushButton::clicked, this, [this, figure] { _open_complex_plane(figure); });
        column->addWidget(plane);
    }

    // Self-assessment.
    QString prompt = QStringLiteral("بعد محاولتك، قيّم نفسك:");
    // Marks are keyed by card id, true for mastered and false for review. A card without an id, or
    // a mark that is not a boolean, keeps the neutral first prompt.
    if (auto mark = marks.find(id.toStdString()); !id.isEmpty() && mark != marks.end() && mark->is_boolean())
        prompt = mark->get<bool>() ? QStringLiteral("تقييمك السابق: أتقنته ✓ — يمكنك تغييره.")
                                   : QStringLiteral("تقييمك السابق: سأراجعه — يمكنك المحاولة من جديد.");
    QLabel* prompt_label = ExerciseLook::text(QStringLiteral("SeriesPrompt"), prompt, 15, _unit, _muted, panel);
    prompt_label->setWordWrap(true);
    column->addWidget(prompt_label);
    // Both buttons sit in a widget of their own, so hiding that one widget withdraws the choice
    // once a mark is recorded.
    auto* row = new QWidget(panel);
    row->setObjectName(QStringLiteral("SeriesMarkRow"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(int(std::round(10 * _unit)));
    KitButton* mastered = ExerciseLook::button(QStringLiteral("SeriesMastered"), QStringLiteral("✔ أتقنته"), _unit, false, 16, row);
    KitButton* review = ExerciseLook::button(QStringLiteral("SeriesReview"), QStringLiteral("✗ سأراجعه"), _unit, false, 16, row);
    tint(mastered, _success);
    tint(review, _error);
    buttons->addWidget(mastered, 1);
    buttons->addWidget(review, 1);
    column->addWidget(row);
    // Starts empty and hidden; it is filled after a mastered mark, or after a reason has been
    // picked for a review mark.
    QLabel* note = ExerciseLook::text(QStringLiteral("SeriesNote"), QString(), 15, _unit, _success, panel);
    note->setWordWrap(true);
    note->hide();
    column->addWidget(note);
    QPointer<QWidget> row_guard(row);
    QPointer<QLabel> note_guard(note);
    // One handler serves both buttons, with `value` telling them apart. `value = value` makes a
    // real copy because C++17 lambdas cannot capture a structured binding by name.
    for (auto [button, value] : {std::pair{mastered, true}, std::pair{review, false}})
        connect(button, &QPushButton::clicked, this, [this, card, value = value, row_guard, note_guard, module, deck, owner] {
            // A second press in the same frame finds the row already hidden.
            if (!row_guard || row_guard->isHidden() || !note_guard) return;
            _record_self_assessment(card, value, row_guard, note_guard, module, deck, owner);
        });
    return panel;
}

// ---- overlays ----

QWidget* ExerciseSeriesScreen::overlay(const QString& name, const QString& title, QVBoxLayout** column_out) {
    // The layer is a direct child of the screen and carries the given name; overlay_open depends
    // on both to find it. The caller parents its content to the returned frame and adds it to the
    // column handed back through column_out, below the title row.
    auto* layer = new Layer(OVERLAY_LAYER, this);
    layer->setObjectName(name);
    const auto [frame, column] = ExerciseLook::overlay_frame(layer, name + QStringLiteral("Frame"), 1.0, 10);
    // Makes the frame opaque: a plain widget fills its background from the palette's Window colour
    // when this flag is set, and otherwise the screen would show through.
    frame->setAutoFillBackground(true);
    QPalette colours = frame->palette();
    colours.setColor(QPalette::Window, ExerciseLook::Colours::current().page);
    frame->setPalette(colours);
    QPointer<Layer> guard(layer);
    // Shared by the back button and the close button, so it must tolerate being run twice: a
    // destroyed or already queued layer is left alone. Hiding first removes the overlay from view
    // at once, before the queued deletion takes place.
    const auto close = [guard] {
        if (!guard || Node::is_queued_for_deletion(guard)) return;
        guard->hide();
        Node::queue_free(guard);
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(layer, close);
    auto* top = new QHBoxLayout;
    if (!title.isEmpty()) {
        QLabel* heading = ExerciseLook::text(QStringLiteral("OverlayTitle"), title, 18, _unit, _accent, frame);
        heading->setWordWrap(true);
        top->addWidget(heading, 1);
    } else {
        // Without a title, the stretch takes its place and keeps the close button at the end of
        // the row.
        top->addStretch(1);
    }
    KitButton* close_button = ExerciseLook::button(QStringLiteral("CloseButton"), QStringLiteral("إغلاق ✕"), _unit, false, 16, frame);
    close_button->set_autowrap(false);
    top->addWidget(close_button);
    connect(close_button, &QPushButton::clicked, layer, close);
    column->addLayout(top);
    *column_out = column;
    layer->show();
    layer->raise();
    return frame;
}

// A closed overlay can remain a child under the same name until its queued deletion runs, so
// finding the name is not enough. Counting just the live ones lets an overlay be reopened right
// after it was closed.
static bool overlay_open(QWidget* screen, const QString& name) {
    for (QWidget* w : screen->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly))
        if (!Node::is_queued_for_deletion(w)) return true;
    return false;
}

void ExerciseSeriesScreen::_open_smart_teacher(const QString& statement, const QString& reference, const QString& id) {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (overlay_open(this, SMART_TEACHER_OVERLAY)) return;
    // Created before the overlay, so a panel that cannot be built leaves no empty overlay on the
    // screen.
    QWidget* teacher = ScreenRegistry::instance().instantiate(SMART_TEACHER_PATH);
    if (!teacher) return;
    QVBoxLayout* column = nullptr;
    QWidget* frame = overlay(SMART_TEACHER_OVERLAY, QString(), &column);
    teacher->setParent(frame);
    column->addWidget(teacher, 1);
    teacher->show();
    // Called last, when the panel already has its parent, its place in the layout and is shown.
    MetaCall::call(teacher, "setup", {statement, reference, id});
}

void ExerciseSeriesScreen::_open_complex_plane(const json& figure) {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (overlay_open(this, COMPLEX_PLANE_OVERLAY)) return;
    QVBoxLayout* column = nullptr;
    QWidget* frame = overlay(COMPLEX_PLANE_OVERLAY, QStringLiteral("⭐ المستوي المركّب (مخطّط أرغان)"), &column);
    auto* canvas = new ComplexPlaneCanvas(frame);
    // The figure is in the canvas's own format, made by _argand_from_card. The canvas is a child
    // of the frame and so goes away with the overlay.
    canvas->set_points(figure.value("points", json::array()));
    canvas->set_segments(figure.value("segments", json::array()));
    canvas->set_circles(figure.value("circles", json::array()));
    column->addWidget(canvas, 1);
}

// ---- marks and the certificate ----

void ExerciseSeriesScreen::_record_self_assessment(const json& card, bool mastered, QWidget* row, QLabel* note,
                                                   const QString& module, const QString& deck, const QString& owner) {
    // `owner` is the learner context from when the card was built. If it has changed since,
    // nothing is recorded for the wrong learner, and the buttons stay because the row is hidden
    // further down.
    if (owner != AdaptiveChainStore::context(this)) return;
    const QString id = SeriesCompletionStore::card_id(card);
    if (id.isEmpty()) return;
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    // Read before record_result, so the comparison covers earlier answers alone. A card with seen
    // 3 and correct 2 had a mistake, and marking it mastered now counts as corrected.
    bool corrected = false;
    if (mastered && srs && srs->has_record(id)) {
        const json record = srs->get_record(id);
        corrected = record.value("seen", 0.0) > record.value("correct", 0.0);
    }
    if (srs) srs->record_result(id, mastered);
    // A failed save does not stop the rest: `saved` just selects the message shown at the end.
    const bool saved = SeriesCompletionStore::record(owner, module, id, mastered);
    // Runs after the mark is stored, so the count on the screen includes it.
    _refresh_certificate_progress(module, deck);

    QString label = text_of(card, "module_title");
    if (label.isEmpty()) label = text_of(card, "module");
    // Badges and XP by operation name: any service of those names will do.
    if (QObject* badges = Services::find(QStringLiteral("Achievements"))) {
        // Tier is 1 when missing or of another type. A number is clamped before the cast, and a
        // string is parsed, so "3" gives 3 while text that is no number gives 0 from toLongLong.
        qint64 tier = 1;
        if (auto t = card.find("tier"); t != card.end() && t->is_number()) tier = qint64(std::clamp(t->get<double>(), -1e9, 1e9));
        else if (t != card.end() && t->is_string()) tier = QString::fromStdString(t->get<std::string>()).toLongLong();
        MetaCall::call(badges, "record_answer",
                       {QVariantMap{{QStringLiteral("module_title"), label}, {QStringLiteral("tier"), tier}}, mastered});
    }
    QObject* gamification = Services::find(QStringLiteral("Gamification"));
    if (mastered) {
        qint64 xp = 10;
        if (auto b = card.find("base_xp"); b != card.end() && b->is_number()) {
            const double d = b->get<double>();
            // Keeps the award between 0 and 1,000,000 and cuts fractions: 12.7 gives 12, and -5
            // gives 0. A missing or non-finite value leaves the default of 10.
            xp = std::isfinite(d) ? qint64(std::clamp(d, 0.0, 1e6)) : 10;
        }
        if (gamification) MetaCall::call(gamification, "award_xp_once", {xp, QStringLiteral("card_reviewed"), label, id});
        else if (auto* profile = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) profile->add_xp(xp);
    } else if (gamification) {
        MetaCall::call(gamification, "record_event", {QStringLiteral("card_reviewed"), label, id, 1});
    }
    // Reported in addition to the XP award, as a second event for the same card.
    if (corrected && gamification)
        MetaCall::call(gamification, "record_event", {QStringLiteral("mistake_corrected"), label, id, 1});
    SoundCues::play_sfx(mastered ? QStringLiteral("correct") : QStringLiteral("click"));
    row->hide();
    if (!mastered) {
        // The row is already hidden but still has its parent, and that parent's layout is where
        // the picker is placed. The mark itself is stored by now, so the pupil may leave the
        // reason unanswered.
        _show_error_type_picker(id, row->parentWidget(), row, note);
        return;
    }
    note->setText(saved ? QStringLiteral("✔ تم تسجيل تقدّمك في لوحة المتعلّم.")
                        : QStringLiteral("تم تسجيل تقييمك، لكن تعذّر حفظ تقدم الشهادة. أعد المحاولة لاحقًا."));
    PageKit::set_colour(note, _success);
    note->show();
}

void ExerciseSeriesScreen::_show_error_type_picker(const QString& id, QWidget* card, QWidget*, QLabel* note) {
    auto* picker = new QWidget(card);
    picker->setObjectName(QStringLiteral("SeriesReasonPicker"));
    auto* column = new QVBoxLayout(picker);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(std::round(8 * _unit)));
    QLabel* ask = ExerciseLook::text(QStringLiteral("SeriesReasonPrompt"),
                                     QStringLiteral("ما السبب الأقرب للخطأ؟ اختر إجابة اختيارية:"), 15, _unit, _accent, picker);
    ask->setWordWrap(true);
    column->addWidget(ask);
    // The buttons can be pressed twice before the picker is deleted, so the handler checks that it
    // still exists and is not queued, and a reason is saved once per picker.
    QPointer<QWidget> guard(picker);
    QPointer<QLabel> note_guard(note);
    for (const Reason& reason : REASONS) {
        const QString reason_id = QString::fromLatin1(reason.id);
        KitButton* b = ExerciseLook::button(QStringLiteral("SeriesReason_") + reason_id, QString::fromUtf8(reason.button), _unit,
                                            false, 15, picker);
        connect(b, &QPushButton::clicked, this, [this, id, reason_id, guard, note_guard] {
            if (!guard || Node::is_queued_for_deletion(guard) || !note_guard) return;
            _save_error_type(id, reason_id, guard, note_guard);
        });
        column->addWidget(b);
    }
    note->hide();
    // Appended at the end of the card's column, below the hidden note. The note comes back when a
    // reason has been saved.
    if (auto* layout = qobject_cast<QVBoxLayout*>(card->layout())) layout->addWidget(picker);
    picker->show();
}

void ExerciseSeriesScreen::_save_error_type(const QString& id, const QString& reason, QWidget* picker, QLabel* note) {
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    if (srs) srs->record_error_type(id, reason);
    // This runs inside the click of a button that belongs to the picker. Deleting the picker
    // directly would destroy the sender while its signal is still being handled, so it is hidden
    // now and its deletion queued.
    picker->hide();
    Node::queue_free(picker);
    // Without the repetition service the reason is not recorded there, and its plain id is shown
    // in place of the label.
    note->setText(QStringLiteral("سيُعاد هذا التمرين قريبًا. السبب المسجّل: ") +
                  (srs ? SpacedRepetitionManager::error_type_label(reason) : reason));
    PageKit::set_colour(note, _accent);
    note->show();
}

// Both the progress line and the certificate button rely on this result. A refusal holds just "ok"
// and "complete", so other keys read through value() come back as 0 or empty.
QVariantMap ExerciseSeriesScreen::certificate_info(const QString& module, const QString& deck) {
    const QVariantMap refused{{QStringLiteral("ok"), false}, {QStringLiteral("complete"), false}};
    // Progress is given just while the learner for whom the screen was set up is still the current
    // one.
    if (_cert_owner.isEmpty() || _cert_owner != AdaptiveChainStore::context(this)) return refused;
    // Kept in a local variable because `entry` points into it; the list must live until the title
    // has been read. The first entry matching both module and deck is used.
    const json entries = _modules_for_level();
    const json* entry = nullptr;
    for (const json& e : entries)
        if (text_of(e, "module") == module && text_of(e, "deck") == deck) {
            entry = &e;
            break;
        }
    if (!entry) return refused;
    // Counts marks against the long exercises of this module and deck, so the total comes from the
    // current content and not from what was stored.
    const json progress = SeriesCompletionStore::progress(_cert_owner, module, _long_exercises(module, deck));
    QString title = text_of(*entry, "title");
    if (title.isEmpty()) title = module;
    return {{QStringLiteral("ok"), progress.value("ok", false)},
            {QStringLiteral("done"), progress.value("done", qint64(0))},
            {QStringLiteral("total"), progress.value("total", qint64(0))},
            {QStringLiteral("complete"), progress.value("ok", false) && progress.value("complete", false)},
            {QStringLiteral("title"), title}};
}

void ExerciseSeriesScreen::_refresh_certificate_progress(const QString& module, const QString& deck) {
    // The label may not exist when a mark is recorded, and then there is nothing to update.
    if (!_progress_label) return;
    const QVariantMap info = certificate_info(module, deck);
    _progress_label->setText(
        info.value(QStringLiteral("ok")).toBool()
            ? QStringLiteral("تقدم الشهادة: %1 من %2 تمرينًا تم تقييمه ذاتيًا بـ «أتقنته». يمكنك مراجعة أي تمرين وإعادة تقييمه.")
                  .arg(info.value(QStringLiteral("done")).toLongLong())
                  .arg(info.value(QStringLiteral("total")).toLongLong())
            : QStringLiteral("تعذّر التحقق من تقدم الشهادة. تحقق من الحساب وحاول مجددًا."));
}

void ExerciseSeriesScreen::_open_certificate(const QString& module, const QString& deck) {
    const QVariantMap info = certificate_info(module, deck);
    const bool ok = info.value(QStringLiteral("ok")).toBool();
    // The progress is worked out afresh on each press, so the certificate does not depend on the
    // text shown in the label. Both a failed check and unfinished exercises lead to the dialog,
    // with different messages.
    if (!ok || !info.value(QStringLiteral("complete")).toBool()) {
        for (auto* open : findChildren<AcceptDialog*>(QStringLiteral("SeriesCertificateDialog"), Qt::FindDirectChildrenOnly))
            if (!Node::is_queued_for_deletion(open)) return;  // two presses in one frame
        auto* dialog = new AcceptDialog(this);
        dialog->setObjectName(QStringLiteral("SeriesCertificateDialog"));
        dialog->set_title(QStringLiteral("خطوة بخطوة نحو الشهادة"));
        dialog->set_text(ok ? QStringLiteral("للحصول على الشهادة، راجع كل تمارين المحور وسجّل «أتقنته» لكل تمرين. هذا تقييم ذاتي، ويمكنك العودة لتصحيح ما يحتاج مراجعة.")
                            : QStringLiteral("تعذّر التحقق من التقدم لهذا الحساب والمحور. تأكد من هويتك وحاول مجددًا."));
        dialog->set_ok_text(QStringLiteral("حسناً"));
        QPointer<AcceptDialog> guard(dialog);
        const auto free = [guard] {
            if (guard) Node::queue_free(guard);
        };
        // Confirming and cancelling both free the dialog, and the guard makes a second signal
        // harmless if the dialog is already gone.
        connect(dialog, &AcceptDialog::confirmed, this, free);
        connect(dialog, &AcceptDialog::canceled, this, free);
        // Leaves 16 pixels on each side of a narrow screen. At unit 1, a width of 360 gives 328, a
        // width of 800 gives the full 420, and a width of 180 gives the floor of 200.
        const int w = std::min(int(420 * _unit), std::max(200, width() - 32));
        dialog->popup_centered(QSize(w, int(220 * _unit)));
        return;
    }
    SoundCues::play_sfx(QStringLiteral("click"));
    QWidget* certificate = ScreenRegistry::instance().instantiate(CERTIFICATE_PATH);
    if (!certificate) return;
    // Covers the whole screen as a child of it, without a layout: the size is taken once from the
    // current rect. "open" is called last, when the page has its size and is shown.
    certificate->setParent(this);
    certificate->setGeometry(rect());
    certificate->show();
    MetaCall::call(certificate, "open", {module, deck});
}
