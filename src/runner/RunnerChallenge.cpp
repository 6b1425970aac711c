/*
 * Lets a player race a fixed set of questions against a replay of their own best run. begin() must
 * come first: it derives the deck from the year, mode and topics, hashes it into an id and loads
 * the record stored under that id. During play, capture() samples the hero's path,
 * gate_completed() closes each question and pose_at() replays the stored run. finish() then scores
 * the run and writes it only if it beats the record. valid_record() checks data both before
 * writing and after reading, which is why from_json() converts without checks.
 */
#include "runner/RunnerChallenge.h"

#include "engine/Crypto.h"
#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// How far a stored sample may lie from its exact multiple of STEP before valid_record() refuses
// it.
constexpr double DISTANCE_SLACK = 0.00001;
// Lets a sample be taken when rounding leaves the distance a hair short of it, and doubles as the
// smallest divisor in the interpolations, so they never divide by zero.
constexpr double CAPTURE_SLACK = 0.000001;
constexpr double LANE_BOUND = 2.001;
constexpr double HEIGHT_BOUND = 1.5;
constexpr int ID_LENGTH = 64;

// The id becomes part of a file name, so only 64 lowercase hex digits pass, the form of a SHA-256
// hash. An empty id, as before begin(), fails, and nothing is then read or written.
bool safe_id(const QString& id) {
    if (id.size() != ID_LENGTH) return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// The finite test matters for the range checks on positions: every comparison with NaN is false,
// so NaN would slip through tests such as x > LANE_BOUND.
bool is_number(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// A finite number with a whole value (3.0 counts as 3) from low to high.
bool whole_in(const json& value, double low, double high, int* out = nullptr) {
    if (!is_number(value)) return false;
    const double v = value.get<double>();
    if (v != std::floor(v) || v < low || v > high) return false;
    // Converted only after the range test, because casting a double that does not fit an int is
    // undefined.
    if (out) *out = int(v);
    return true;
}

// Returns null for a missing key. The pointer leads into the object and is valid only while that
// object exists unchanged.
const json* member(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// This text is hashed into the challenge id, so adding, renaming or reordering a key gives a new
// id, and records stored under the old one are no longer found. Optional fields are written only
// when set.
ordered_json question_json(const RunnerQuestion& q) {
    ordered_json out = ordered_json::object();
    out["prompt"] = q.prompt.toStdString();
    out["formula"] = q.formula.toStdString();
    out["options"] = q.options;
    out["correct"] = q.correct;
    out["value"] = q.value;
    out["explanation"] = q.explanation.toStdString();
    out["skill"] = q.skill.toStdString();
    out["year"] = q.year.toStdString();
    out["a"] = q.a;
    out["b"] = q.b;
    out["x"] = q.x;
    out["serial"] = q.serial;
    out["topic"] = q.topic;
    if (q.difficulty) out["difficulty"] = *q.difficulty;
    if (q.template_id) out["template"] = q.template_id->toStdString();
    if (q.variant) out["variant"] = *q.variant;
    if (q.mode) out["mode"] = q.mode->toStdString();
    if (q.rule_formula) out["rule_formula"] = q.rule_formula->toStdString();
    if (q.domain_positive) out["domain_positive"] = *q.domain_positive;
    if (q.answer_unit) out["answer_unit"] = q.answer_unit->toStdString();
    if (q.operation) out["operation"] = *q.operation;
    return out;
}

ordered_json obstacles_json(const std::vector<MathRunnerModel::Obstacle>& list) {
    ordered_json out = ordered_json::array();
    for (const auto& o : list) out.push_back({{"lane", o.lane}, {"at", o.at}, {"kind", o.kind}, {"done", o.done}});
    return out;
}

// Also part of the hashed manifest: moving a single coin or obstacle makes it a different
// challenge.
ordered_json layout_json(const MathRunnerModel& model) {
    ordered_json coins = ordered_json::array();
    for (const auto& c : model.pickups) coins.push_back({{"lane", c.lane}, {"at", c.at}, {"done", c.done}});
    ordered_json out = ordered_json::object();
    out["obstacles"] = obstacles_json(model.obstacles);
    out["coins"] = std::move(coins);
    out["skill"] = obstacles_json(model.skill_pickups);
    return out;
}

// The player's model and the probe in begin() both start here. They must get identical arguments,
// or the hashed layouts would not be those the player meets.
void start(MathRunnerModel& model, const QString& year, quint32 seed, bool reflex, const std::vector<int>& pool) {
    model.start_stage(year, qint64(seed), 3, -1, false, reflex, pool);
    model.enable_challenge();
}

}  // namespace

MathRunnerChallenge::MathRunnerChallenge() : MathRunnerChallenge(Paths::user_file(QStringLiteral("math_runner_challenges/v1"))) {}

MathRunnerChallenge::MathRunnerChallenge(QString folder) : store_dir(std::move(folder)) {}

// The text that decides the seed, ending for example in "|3AS|false|[0,2]". The pool must be
// sorted and free of duplicates, or the same choice of topics could lead to different decks.
QString MathRunnerChallenge::configuration(const QString& year, bool reflex, const std::vector<int>& sorted_pool) {
    return QStringLiteral("runner_local_v%1|%2|%3|%4")
        .arg(VERSION)
        .arg(year, reflex ? QStringLiteral("true") : QStringLiteral("false"),
             QString::fromUtf8(JsonFile::dump_compact(json(sorted_pool))));
}

// Every refusal comes before the model or any field is changed, so a false return leaves a running
// challenge as it was.
bool MathRunnerChallenge::begin(MathRunnerModel& model, const QString& year, bool reflex, const std::vector<int>& topics) {
    if (year != u"3AS" && year != u"4AM") return false;
    const int count = int(MathRunnerModel::topics_for(year, reflex).size());
    std::vector<int> chosen;
    for (const int t : topics)
        if (t >= 0 && t < count) chosen.push_back(t);
    // The order and repetition of the chosen topics must not matter: 2, 0, 2 becomes 0, 2. Indexes
    // outside the topic list were dropped above.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    if (chosen.empty()) return false;

    const QString config = configuration(year, reflex, chosen);
    const QString config_hash = Crypto::sha256_hex(config.toUtf8());
    // Eight hex digits are exactly 32 bits, so the conversion always fits; "0000000a" gives seed
    // 10.
    const quint32 seed = config_hash.left(8).toUInt(nullptr, 16);
    start(model, year, seed, reflex, chosen);

    // A second model walked through the deck lays out every question from the same generator.
    MathRunnerModel probe;
    start(probe, year, seed, reflex, chosen);
    ordered_json layouts = ordered_json::array();
    for (int i = 0; i < QUESTIONS && i < int(probe.questions.size()); ++i) {
        layouts.push_back(layout_json(probe));
        // The phase is set by hand, as if the question had been answered, so that next() can move
        // the probe on to the following layout.
        probe.phase = MathRunnerModel::FEEDBACK;
        probe.next();
    }
    ordered_json deck = ordered_json::array();
    for (const RunnerQuestion& q : model.questions) deck.push_back(question_json(q));

    ordered_json manifest = ordered_json::object();
    manifest["config"] = config.toStdString();
    // With the Qt version in the hash, a record made under another version has a different id and
    // is not raced against.
    manifest["engine"] = qVersion();
    manifest["deck"] = std::move(deck);
    manifest["layouts"] = std::move(layouts);
    // These fixed values only feed the hash. Changing one gives every challenge a new id, which
    // sets existing records aside.
    manifest["speed"] = 5.0;
    manifest["motor"] = "g24_v8_slide085_buffer014_v1";
    manifest["scoring"] = "accuracy1000_dodge15_coin4_cap50_chain100_v1";
    manifest["flow"] = "correct_auto_full_motor_carry_v1";
    id = Crypto::sha256_hex(JsonFile::dump_compact(manifest));
    pool = std::move(chosen);

    for (Trace& trace : traces) {
        trace.clear();
        trace.reserve(SAMPLES);
    }
    gates.fill(std::nullopt);
    result.reset();
    // No question has index -1, so the first capture() takes its starting pose from the model. The
    // replay cursor is reset in the same way.
    _raw_index = -1;
    _raw_distance = _raw_x = _raw_y = 0.0;
    _raw_slide = false;
    _next_sample = 0;
    _cursor = 0;
    _cursor_index = -1;
    _pose = GhostPose{};
    // Must come after id is set, since the id names the file to load.
    ghost = load_record();
    return true;
}

// Counts at most 5 coins and 2 dodges, so a question is worth 50 at most: 7 coins and 1 dodge give
// 20 + 15 = 35. Negative counts are taken as 0.
int MathRunnerChallenge::movement(int coins, int dodges) {
    return 4 * std::min(std::max(coins, 0), 5) + 15 * std::min(std::max(dodges, 0), 2);
}

// Each answer after the first in the best streak adds 20: a streak of 1 gives 0, 4 gives 60, and 6
// or more give 100.
int MathRunnerChallenge::chain(int best_streak) {
    return std::clamp(20 * std::max(best_streak - 1, 0), 0, 100);
}

// Closed questions count with their stored points. The current one counts live until its gate is
// stored, so it is included at once but never twice.
int MathRunnerChallenge::movement_total(const MathRunnerModel& model) const {
    int total = 0;
    for (const auto& gate : gates)
        if (gate) total += gate->skill;
    const int i = model.index;
    if (i >= 0 && i < QUESTIONS && !gates[std::size_t(i)]) total += movement(model.round_coins(), model.round_dodges());
    return total;
}

int MathRunnerChallenge::score(const MathRunnerModel& model) const {
    return 1000 * model.correct + movement_total(model) + chain(model.best_streak);
}

// Closes the current question during its feedback. Only the first call counts; repeated calls find
// the gate filled and return.
void MathRunnerChallenge::gate_completed(const MathRunnerModel& model) {
    const int i = model.index;
    if (model.phase != MathRunnerModel::FEEDBACK || i < 0 || i >= QUESTIONS || gates[std::size_t(i)]) return;
    GateResult gate;
    gate.correct = model.feedback_ok;
    gate.coins = model.round_coins();
    gate.dodges = model.round_dodges();
    gate.skill = movement(gate.coins, gate.dodges);
    gate.cumulative = score(model);  // before the entry is stored, so this question counts once
    gates[std::size_t(i)] = gate;
}

// Records the path at fixed distances, not once per call, so traces have the same sample positions
// at any frame rate. Points passed since the last call are filled in between the two poses.
void MathRunnerChallenge::capture(const MathRunnerModel& model) {
    const int i = model.index;
    if ((model.phase != MathRunnerModel::RUN && model.phase != MathRunnerModel::FEEDBACK) || i < 0 || i >= QUESTIONS)
        return;
    const double x = model.motor.x;
    const double y = model.motor.y;
    const bool slide = model.motor.slide_left > 0.0;
    if (i != _raw_index) {
        // The hero may carry its motion over from the previous question.
        _raw_index = i;
        // The starting pose is replaced with the current one, so the first samples are not blended
        // with the end of the previous question.
        _next_sample = 0;
        _raw_distance = 0.0;
        _raw_x = x;
        _raw_y = y;
        _raw_slide = slide;
    }
    const double d = std::clamp(model.distance, 0.0, MathRunnerModel::RUN_LENGTH);
    Trace& trace = traces[std::size_t(i)];
    // One call can take several samples after a long frame, or none when the hero has not reached
    // the next point.
    while (_next_sample < SAMPLES && _next_sample * STEP <= d + CAPTURE_SLACK) {
        const double a = _next_sample * STEP;
        // The share of the way from the last call to this one: with the last at 1.0, this one at
        // 1.4 and a sample at 1.1, f is 0.25 and the position moves a quarter of the way.
        const double f = std::clamp((a - _raw_distance) / std::max(d - _raw_distance, CAPTURE_SLACK), 0.0, 1.0);
        // A slide is either on or off, so it is taken from the nearer of the two poses. The score
        // is the current one, not blended.
        trace.push_back({a, _raw_x + f * (x - _raw_x), _raw_y + f * (y - _raw_y), f >= 0.5 ? slide : _raw_slide,
                         score(model)});
        ++_next_sample;
    }
    _raw_distance = d;
    _raw_x = x;
    _raw_y = y;
    _raw_slide = slide;
}

// Returns a shared pose that the next call overwrites. It is marked invisible when there is no
// record or the index is out of range.
const MathRunnerChallenge::GhostPose& MathRunnerChallenge::pose_at(int question_index, double distance) {
    _pose.visible = false;
    if (!ghost || question_index < 0 || question_index >= QUESTIONS) return _pose;
    const Trace& trace = ghost->traces[std::size_t(question_index)];
    if (trace.empty()) return _pose;
    // NaN would pass through the clamp into the position, so it is treated as the start of the
    // question.
    if (std::isnan(distance)) distance = 0.0;
    // Distance normally grows, so the search goes on from the last sample found. It starts again
    // from the first when the question changes or the distance has gone back.
    if (_cursor_index != question_index || _cursor >= int(trace.size()) ||
        trace[std::size_t(_cursor)].distance > distance) {
        _cursor = 0;
        _cursor_index = question_index;
    }
    while (_cursor + 1 < int(trace.size()) && trace[std::size_t(_cursor + 1)].distance <= distance) ++_cursor;
    const GhostSample& a = trace[std::size_t(_cursor)];
    // Past the last sample both ends are the same, so the ghost stays at its final position.
    const GhostSample& b = _cursor + 1 < int(trace.size()) ? trace[std::size_t(_cursor + 1)] : a;
    const double f = std::clamp((distance - a.distance) / std::max(b.distance - a.distance, CAPTURE_SLACK), 0.0, 1.0);
    _pose.visible = true;
    _pose.x = a.x + f * (b.x - a.x);
    _pose.y = a.y + f * (b.y - a.y);
    // Slide and score change in steps, at the sample last passed, while the position moves
    // smoothly between samples.
    _pose.slide = a.slide;
    _pose.score = a.score;
    return _pose;
}

// A 0 can mean no record or a record of 0 points; finish() tests ghost itself to tell them apart.
int MathRunnerChallenge::best_score() const { return ghost ? ghost->score : 0; }

// Scores the run and stores it if it is better. The outcome is kept, so later calls return it
// without writing again. An unfinished run returns nothing and is not remembered, so a later call
// can still succeed.
std::optional<MathRunnerChallenge::Result> MathRunnerChallenge::finish(const MathRunnerModel& model) {
    if (result) return result;
    if (model.phase != MathRunnerModel::FINISHED || int(model.questions.size()) != QUESTIONS) return std::nullopt;
    if (std::any_of(gates.begin(), gates.end(), [](const auto& gate) { return !gate; })) return std::nullopt;

    Result out;
    out.score = score(model);
    out.previous_best = best_score();
    out.had_ghost = ghost.has_value();
    // A first complete run counts as better even with 0 points; a tie does not, so the earlier
    // record stays.
    const bool better = !ghost || out.score > out.previous_best;
    if (better) {
        Record candidate;
        candidate.id = id;
        candidate.score = out.score;
        for (int i = 0; i < QUESTIONS; ++i) candidate.gates[std::size_t(i)] = *gates[std::size_t(i)];
        candidate.traces = traces;
        out.saved = _write_record(candidate);
    }
    // Only a written file moves the best score. With a best of 5270, a run of 5400 whose save
    // fails still reports 5270, with save_failed set and new_record not.
    out.best_score = out.saved ? out.score : out.previous_best;
    out.new_record = better && out.saved;
    out.save_failed = better && !out.saved;
    result = out;
    return result;
}

// Accepts a record only if its scores can be worked out again from its own gates and every trace
// is complete. It compares with the current id, so it is meaningful only after begin().
bool MathRunnerChallenge::valid_record(const json& data) const {
    if (!data.is_object()) return false;
    const json* version = member(data, "version");
    const json* record_id = member(data, "id");
    const json* total = member(data, "score");
    const json* gate_list = member(data, "gates");
    const json* trace_list = member(data, "traces");
    int v = 0;
    if (!version || !whole_in(*version, 1, 1, &v)) return false;
    if (!record_id || !record_id->is_string() || QString::fromStdString(record_id->get<std::string>()) != id) return false;
    int final_score = 0;
    if (!total || !whole_in(*total, 0, MAX_SCORE, &final_score)) return false;
    if (!gate_list || !gate_list->is_array() || gate_list->size() != QUESTIONS) return false;
    if (!trace_list || !trace_list->is_array() || trace_list->size() != QUESTIONS) return false;

    // Running totals over all the questions. best is not reset by a wrong answer, so the chain
    // bonus, and with it the expected score, never falls.
    int correct = 0, streak = 0, best = 0, control = 0, last_score = 0;
    for (std::size_t i = 0; i < QUESTIONS; ++i) {
        const json& gate = (*gate_list)[i];
        if (!gate.is_object()) return false;
        const json* right = member(gate, "correct");
        const json* coins = member(gate, "coins");
        const json* dodges = member(gate, "dodges");
        const json* skill = member(gate, "skill");
        const json* cumulative = member(gate, "cumulative");
        int c = 0, d = 0, s = 0, cum = 0;
        if (!right || !right->is_boolean()) return false;
        if (!coins || !whole_in(*coins, 0, 9, &c) || !dodges || !whole_in(*dodges, 0, 2, &d)) return false;
        if (!skill || !whole_in(*skill, 0, 50, &s) || s != movement(c, d)) return false;
        if (right->get<bool>()) {
            ++correct;
            best = std::max(best, ++streak);
        } else {
            streak = 0;
        }
        control += s;
        // Rebuilt as score() builds it. A right answer with 5 coins and 2 dodges gives 1000 + 50 +
        // 0 = 1050; a second with 2 coins and 1 dodge gives 2000 + 73 + 20 = 2093.
        const int expected = 1000 * correct + control + chain(best);
        if (!cumulative || !whole_in(*cumulative, 0, MAX_SCORE, &cum) || cum != expected) return false;

        const json& trace = (*trace_list)[i];
        // The full number of samples is required, so a run with a gap in its trace is refused when
        // saving too.
        if (!trace.is_array() || trace.size() != SAMPLES) return false;
        for (std::size_t n = 0; n < SAMPLES; ++n) {
            const json& sample = trace[n];
            if (!sample.is_array() || sample.size() != 5) return false;
            if (!is_number(sample[0]) || !is_number(sample[1]) || !is_number(sample[2])) return false;
            const double at = sample[0].get<double>();
            const double x = sample[1].get<double>();
            const double y = sample[2].get<double>();
            if (at < 0.0 || at > MathRunnerModel::RUN_LENGTH || std::abs(at - double(n) * STEP) > DISTANCE_SLACK) return false;
            if (x < -LANE_BOUND || x > LANE_BOUND || y < 0.0 || y > HEIGHT_BOUND) return false;
            if (!sample[3].is_boolean()) return false;
            int points = 0;
            // Scores along the trace may not fall, even from one question to the next, nor exceed
            // the question's final score.
            if (!whole_in(sample[4], 0, MAX_SCORE, &points) || points < last_score || points > expected) return false;
            last_score = points;
        }
        // The last sample must already carry the question's final score, so capture() has to take
        // it after the answer has been counted.
        if (last_score != expected) return false;
    }
    return final_score == last_score;
}

json MathRunnerChallenge::to_json(const Record& record) {
    json gates_out = json::array();
    for (const GateResult& g : record.gates)
        gates_out.push_back({{"correct", g.correct},
                             {"coins", g.coins},
                             {"dodges", g.dodges},
                             {"skill", g.skill},
                             {"cumulative", g.cumulative}});
    json traces_out = json::array();
    for (const Trace& trace : record.traces) {
        json rows = json::array();
        // Samples are stored by position, without names. valid_record() and from_json() read the
        // same order, so all three must change together.
        for (const GhostSample& s : trace) rows.push_back(json::array({s.distance, s.x, s.y, s.slide, s.score}));
        traces_out.push_back(std::move(rows));
    }
    return {{"version", record.version},
            {"id", record.id.toStdString()},
            {"score", record.score},
            {"gates", std::move(gates_out)},
            {"traces", std::move(traces_out)}};
}

// Call this only on data that valid_record() has accepted; it looks up keys and types without
// testing them. Whole numbers are read as doubles because 3.0 is accepted as 3.
MathRunnerChallenge::Record MathRunnerChallenge::from_json(const json& data) {
    Record record;
    record.version = int(data["version"].get<double>());
    record.id = QString::fromStdString(data["id"].get<std::string>());
    record.score = int(data["score"].get<double>());
    for (std::size_t i = 0; i < QUESTIONS; ++i) {
        const json& g = data["gates"][i];
        record.gates[i] = {g["correct"].get<bool>(), int(g["coins"].get<double>()), int(g["dodges"].get<double>()),
                           int(g["skill"].get<double>()), int(g["cumulative"].get<double>())};
        Trace& trace = record.traces[i];
        trace.reserve(SAMPLES);
        for (const json& s : data["traces"][i])
            trace.push_back({s[0].get<double>(), s[1].get<double>(), s[2].get<double>(), s[3].get<bool>(),
                             int(s[4].get<double>())});
    }
    return record;
}

QString MathRunnerChallenge::record_path(const QString& extension) const {
    return store_dir + u'/' + id + extension;
}

// Tells whether a file holds a valid record for the current id. out may be null for a check alone,
// and it is changed only on success.
bool MathRunnerChallenge::_read_valid(const QString& path, json* out) const {
    QByteArray bytes;
    if (Files::read_capped(path, MAX_BYTES, &bytes) != Files::ReadStatus::Ok) return false;
    json value;
    if (!JsonFile::parse(bytes, value, MAX_BYTES) || !valid_record(value)) return false;
    if (out) *out = std::move(value);
    return true;
}

std::optional<MathRunnerChallenge::Record> MathRunnerChallenge::load_record() const {
    if (!safe_id(id)) return std::nullopt;
    // The backup is tried only when the main file is missing, unreadable or not valid.
    for (const QString& extension : {QStringLiteral(".json"), QStringLiteral(".bak")}) {
        json value;
        if (_read_valid(record_path(extension), &value)) return from_json(value);
    }
    return std::nullopt;
}

bool MathRunnerChallenge::_write_record(const Record& record) {
    if (!safe_id(id)) return false;
    const json value = to_json(record);
    // The same test that guards reading is applied before the disk is touched, so a record that
    // could not be loaded again is never written.
    if (!valid_record(value)) return false;
    const QByteArray text = JsonFile::dump_compact(value);
    if (text.isEmpty() || text.size() > MAX_BYTES) return false;
    const RunnerStore::Names names{record_path(QStringLiteral(".json")), record_path(QStringLiteral(".bak")),
                                   record_path(QStringLiteral(".tmp"))};
    // The store is given _read_valid() as its check, so files are judged by content and not merely
    // by being there.
    if (!RunnerStore::replace(names, text, [this](const QString& path) { return _read_valid(path, nullptr); }))
        return false;
    _prune();
    return true;
}

// Deletes the oldest records until the limit is met. The record just written is never removed,
// even if its file time makes it look the oldest.
void MathRunnerChallenge::_prune() {
    // Sorting by time puts the newest first; reversing it puts the oldest at the front, where the
    // deletion begins.
    const QFileInfoList entries =
        QDir(store_dir).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    std::vector<QString> stems;
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Only names made of 64 characters and ".json" are counted, so other files in the folder
        // are neither counted nor deleted.
        if (name.size() == ID_LENGTH + 5 && name.endsWith(u".json")) stems.push_back(name.left(ID_LENGTH));
    }
    std::size_t left = stems.size();
    for (const QString& stem : stems) {
        if (left <= std::size_t(MAX_RECORDS)) break;
        if (stem == id) continue;
        // The three files of a record share one stem and go together, so no backup outlives its
        // record.
        for (const char* extension : {".json", ".bak", ".tmp"}) {
            const QString path = store_dir + u'/' + stem + QLatin1String(extension);
            if (QFileInfo::exists(path)) QFile::remove(path);
        }
        --left;
    }
}
