/*
 * Derives a stable SHA-256 fingerprint from a question's content and uses fingerprints to tell
 * repeated items from different ones. Exposure tracking computes them from questions, while the
 * judgements on answers read the ones already stored in the events. An event without a fingerprint
 * can therefore never count as a distinct item. Nothing is kept between calls, and only
 * record_exposure changes its argument.
 */
#include "adaptive/LearningEvidence.h"

#include "adaptive/AdaptiveRead.h"

#include <QCryptographicHash>

#include <cmath>
#include <set>

using nlohmann::json;

namespace {

// The cast to unsigned char is needed because isxdigit is undefined for negative char values. Both
// letter cases pass.
bool is_hex64(const json& value) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// An empty string is blank too, so a missing field and one holding only spaces lead to the same
// fallback in fingerprint.
bool blank(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Integers are written directly, without passing through a double, which would round large ones
// beyond 2^53.
void append_number(std::string& out, const json& value) {
    if (value.is_number_integer()) {
        out += value.dump();
        return;
    }
    // Both 2.0 and -0.0 take the whole-number branch and give "2" and "0"; 0.5 falls through to
    // dump. The size limit also keeps the cast to long long within range.
    const double d = value.get<double>();
    // 2.0 and 2 are one diagram; 2^63 and beyond stay in the double's own shortest form.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
        out += std::to_string(static_cast<long long>(d));
        return;
    }
    out += value.dump();  // shortest round trip ("0.5", "1e+300"), "null" for what is not finite
}

// Walks the value recursively and writes no spaces, so {"b": 2.0, "a": [1, 0.5]} becomes
// {"a":[1,0.5],"b":2}. Array order is kept because it carries meaning. Keys and texts use the
// replace handler, since dump would otherwise throw on invalid UTF-8. Any change to this form
// changes the fingerprints of questions with diagrams.
void append_canonical(std::string& out, const json& value) {
    switch (value.type()) {
    case json::value_t::object: {
        // nlohmann's objects are ordered by key already.
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ',';
            first = false;
            out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
            out += ':';
            append_canonical(out, it.value());
        }
        out += '}';
        break;
    }
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json& item : value) {
            if (!first) out += ',';
            first = false;
            append_canonical(out, item);
        }
        out += ']';
        break;
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: append_number(out, value); break;
    default: out += value.dump(-1, ' ', false, json::error_handler_t::replace); break;
    }
}

// Null, "", [] and {} count as no diagram, so they leave the fingerprint as if the field were
// absent. Numbers and booleans count as content, even 0 and false.
bool non_empty(const json& value) {
    if (value.is_null()) return false;
    if (value.is_string() || value.is_array() || value.is_object()) return !value.empty();
    return true;
}

// The fingerprint an event carries: a text, else nothing.
std::string event_fingerprint(const json& event) { return AdaptiveRead::text(event, "fingerprint"); }

// The list test comes first because operator[] on a const json requires the key to exist. Entries
// that are empty or not text are skipped.
void add_texts(std::unordered_set<std::string>& into, const json& state, const char* key) {
    if (!AdaptiveRead::is_list(state, key)) return;
    for (const json& entry : state[key])
        if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) into.insert(entry.get<std::string>());
}

// The order of an unordered_set is unspecified; passing through std::set gives equal sets the same
// output.
json sorted(const std::unordered_set<std::string>& values) {
    const std::set<std::string> ordered(values.begin(), values.end());
    return json(std::vector<std::string>(ordered.begin(), ordered.end()));
}

// Expects state[key] to be an array already, which record_exposure ensures. New values go to the
// end, so the list keeps the order of first exposure.
void append_once(json& state, const char* key, const std::string& value) {
    if (value.empty()) return;
    json& list = state[key];
    for (const json& entry : list)
        if (entry.is_string() && entry.get_ref<const std::string&>() == value) return;
    list.push_back(value);
}

}  // namespace

std::string LearningEvidence::canonical_text(const json& value) {
    std::string out;
    append_canonical(out, value);
    return out;
}

std::string LearningEvidence::fingerprint(const json& question) {
    if (!question.is_object()) return {};
    // A valid source fingerprint wins over the question's own. A malformed one is passed over and
    // the next candidate is tried, then the content is hashed.
    for (const char* key : {"evidence_source_fingerprint", "evidence_fingerprint"}) {
        auto it = question.find(key);
        if (it != question.end() && is_hex64(*it)) return it->get<std::string>();
    }
    // Lines are joined without a separator. Since whitespace is dropped later, ["x+1", "= 2"] and
    // "x+1 = 2" both end as "x+1=2".
    std::string stem;
    if (auto lines = question.find("display_math"); lines != question.end()) {
        if (lines->is_string()) stem = lines->get<std::string>();
        else if (lines->is_array())
            for (const json& line : *lines)
                if (line.is_string()) stem += line.get_ref<const std::string&>();
    }
    // The first field with visible text wins: display_math, then function_latex, then question.
    // Later ones are not mixed in.
    if (blank(stem)) stem = AdaptiveRead::text(question, "function_latex");
    if (blank(stem)) stem = AdaptiveRead::text(question, "question");
    // The labels keep a diagram or domain apart from the statement, so the same wording with
    // another diagram is another item. Either one alone is enough to produce a fingerprint.
    if (auto diagram = question.find("diagram"); diagram != question.end() && non_empty(*diagram)) {
        stem += "|diagram:";
        append_canonical(stem, *diagram);
    }
    const std::string domain = AdaptiveRead::text(question, "domain");
    if (!domain.empty()) stem += "|domain:" + domain;
    std::string normal;
    normal.reserve(stem.size());
    // Only these four characters are dropped, also inside diagram texts; letter case and other
    // characters still make a difference.
    for (char c : stem)
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') normal += c;
    if (normal.empty()) return {};
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(normal.data(), qsizetype(normal.size())), QCryptographicHash::Sha256);
    // The result is 64 lower-case hex digits, a form that is_hex64 accepts if it is stored back in
    // a question.
    return digest.toHex().toStdString();
}

// The ids must be complete before the bank is read, because the bank turns each known id into a
// fingerprint. That lets an item seen under one id be recognised under another.
LearningEvidence::Exposure LearningEvidence::exposure(const json& state, const json& bank) {
    Exposure seen;
    add_texts(seen.ids, state, "exposed_questions");
    add_texts(seen.ids, state, "exposed_assessment");
    if (AdaptiveRead::is_list(state, "history"))
        for (const json& event : state["history"]) {
            const std::string id = AdaptiveRead::text(event, "question_id");
            if (!id.empty()) seen.ids.insert(id);
        }
    add_texts(seen.fingerprints, state, "exposed_fingerprints");
    if (bank.is_array())
        for (const json& question : bank) {
            const std::string id = AdaptiveRead::text(question, "id");
            if (id.empty() || !seen.ids.count(id)) continue;
            std::string print = fingerprint(question);
            if (!print.empty()) seen.fingerprints.insert(std::move(print));
        }
    return seen;
}

json LearningEvidence::exposed(const json& state, const json& bank) {
    const Exposure seen = exposure(state, bank);
    return json{{"ids", sorted(seen.ids)}, {"fingerprints", sorted(seen.fingerprints)}};
}

void LearningEvidence::record_exposure(json& state, const json& question) {
    if (!state.is_object()) return;
    for (const char* key : {"exposed_questions", "exposed_fingerprints"})
        if (!state.contains(key)) state[key] = json::array();
    // A list of another type is left as it is (and the store refuses the state); never repaired.
    if (state["exposed_questions"].is_array()) append_once(state, "exposed_questions", AdaptiveRead::text(question, "id"));
    if (state["exposed_fingerprints"].is_array()) append_once(state, "exposed_fingerprints", fingerprint(question));
}

// Needs two unassisted wrong answers with the same cause: the latest event in the confirm phase
// and another in the diagnostic phase. Their fingerprints must differ, so missing one question
// twice proves nothing. Any other latest event gives false, even if an earlier pair would match.
bool LearningEvidence::confirmed_pattern(const json& events, const std::string& cause) {
    if (cause.empty() || cause == AdaptiveCause::UNKNOWN || !events.is_array() || events.empty()) return false;
    const json& latest = events.back();
    const std::string latest_print = event_fingerprint(latest);
    if (AdaptiveRead::text(latest, "phase") != AdaptivePhase::CONFIRM || AdaptiveRead::flag(latest, "correct", true) ||
        AdaptiveRead::flag(latest, "assisted", true) || AdaptiveRead::text(latest, "cause") != cause ||
        latest_print.empty())
        return false;
    for (const json& event : events) {
        if (AdaptiveRead::text(event, "phase") != AdaptivePhase::DIAGNOSTIC) continue;
        if (AdaptiveRead::flag(event, "correct", true) || AdaptiveRead::flag(event, "assisted", true)) continue;
        const std::string print = event_fingerprint(event);
        if (AdaptiveRead::text(event, "cause") == cause && !print.empty() && print != latest_print) return true;
    }
    return false;
}

// Any wrong, assisted or other-phase event empties the run, so only the unbroken series at the end
// counts. Two correct transfer answers, a practice event and one more correct transfer answer
// leave a run of one. The pointers refer into events, which must not change meanwhile.
json LearningEvidence::assessment(const json& events, const std::string& phase) {
    std::vector<const json*> run;
    if (events.is_array())
        for (const json& event : events) {
            if (AdaptiveRead::text(event, "phase") != phase || !AdaptiveRead::is(event, "correct", true) ||
                AdaptiveRead::flag(event, "assisted", true))
                run.clear();
            else
                run.push_back(&event);
        }
    std::set<std::string> prints, families;
    for (const json* event : run) {
        if (std::string p = event_fingerprint(*event); !p.empty()) prints.insert(p);
        if (std::string f = AdaptiveRead::text(*event, "family"); !f.empty()) families.insert(f);
    }
    const auto independent = qint64(run.size());
    const auto distinct = qint64(prints.size());
    const auto family_count = qint64(families.size());
    // Four answers with fingerprints A, A, B, C in one family give independent 4, distinct 3 and
    // family_count 1: sufficient but not varied, hence "limited_bank_sample". A second family
    // would make the sample varied.
    const bool sufficient = independent >= 3 && distinct >= 3;
    const bool varied = sufficient && family_count >= 2;
    return json{{"policy_version", POLICY_VERSION},
                {"phase", phase},
                {"independent_correct", independent},
                {"distinct_items", distinct},
                {"family_count", family_count},
                {"scope", varied ? "varied_bank_sample" : "limited_bank_sample"},
                {"sufficient", sufficient},
                {"varied", varied},
                {"format", "multiple_choice"},
                {"free_proof_assessed", false}};
}

// A missing or empty record gets its own sentence, saying that earlier evidence is kept but was
// not checked again, instead of a misleading count of zero.
QString LearningEvidence::note(const json& evidence) {
    if (!evidence.is_object() || evidence.empty())
        return QStringLiteral("الأدلة السابقة محفوظة؛ لم يُعَد التحقق منها بسياسة التنوّع الجديدة.");
    auto count = [&](const char* key) {
        auto it = evidence.find(key);
        return it == evidence.end() ? 0 : Numbers::whole(*it, Numbers::COUNT, 0);
    };
    QString text = QStringLiteral("آخر عينة تحقق مسجّلة: عدد المسائل المتميزة %1، وعدد العائلات %2 بحسب تصنيف البنك.")
                       .arg(count("distinct_items"))
                       .arg(count("family_count"));
    text += AdaptiveRead::is(evidence, "varied", true)
                ? QStringLiteral(" هذا نجاح في عينة متنوعة من البنك، وليس إثباتًا لتعميم الفهم في الاستخدام الحقيقي.")
                : QStringLiteral(" تنوّع العينة محدود؛ لا نمنح منها حالة استقرار مبدئي.");
    text += QStringLiteral(" الاختيار من متعدد لا يقيّم كتابة حل حر أو برهان كامل.");
    return text;
}
