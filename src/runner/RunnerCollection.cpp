/*
 * Turns finished journeys into unlocked colour styles and keeps that progress in one small JSON
 * file with a backup. Which styles are open is not stored: unlocked works it out from the first
 * clear, the best chain and the perfect six. commit and equip both build a changed copy of the
 * state, write it, and replace the one in memory only if the write succeeds. The same validity
 * check guards reading and writing. The constructors do not read the file, so load_state has to
 * come first; otherwise a commit would start from the fresh state and write that over the stored
 * progress.
 */
#include "runner/RunnerCollection.h"

#include "engine/Files.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerStore.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;

// The position in this list is the key to everything else: TITLES and RULES are read by the same
// index, and the cases in unlocked and goal count on this order. A new or moved style must change
// all of them together.
const QStringList MathRunnerCollection::IDS = {QStringLiteral("islands"), QStringLiteral("sunset"),
                                               QStringLiteral("aurora"), QStringLiteral("royal")};
const QStringList MathRunnerCollection::TITLES = {QStringLiteral("ألوان الجزر"), QStringLiteral("غروب الرحّالة"),
                                                  QStringLiteral("واحة الشفق"), QStringLiteral("ليلة الأبطال")};
const QStringList MathRunnerCollection::RULES = {
    QStringLiteral("متاح من البداية؛ يتبع ألوان الجزيرة الحالية."),
    QStringLiteral("أكمل رحلة مع إجابة صحيحة واحدة على الأقل."),
    QStringLiteral("أنهِ رحلة حققت فيها ٣ إجابات صحيحة متتابعة."),
    QStringLiteral("أنهِ رحلة من ٦ أسئلة بدقة ٦/٦، في المغامرة أو التحدّي."),
};

namespace {

// Accepts any JSON number with a whole value from 0 to high, so 3 and 3.0 pass while 3.5 and -1
// fail. The finite test keeps infinities and NaN away from the later casts to int.
bool whole(const json& value, double high) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    return std::isfinite(v) && v == std::floor(v) && v >= 0.0 && v <= high;
}

}  // namespace

MathRunnerCollection::MathRunnerCollection()
    : MathRunnerCollection(Paths::user_file(QStringLiteral("math_runner_collection/v1.json"))) {}

MathRunnerCollection::MathRunnerCollection(QString file) : path(std::move(file)) {}

// An unknown style gives index -1 and falls to the default, so it counts as locked.
bool MathRunnerCollection::unlocked(const QString& style, const State& state) {
    switch (IDS.indexOf(style)) {
    case 0: return true;
    case 1: return state.first_clear;
    case 2: return state.best_chain >= 3;
    case 3: return state.perfect_six;
    default: return false;
    }
}

// An unknown style has index -1, which is raised to 0, so the caller gets the text of the first
// style instead of an out-of-range read.
QString MathRunnerCollection::title(const QString& style) { return TITLES[std::max<qsizetype>(IDS.indexOf(style), 0)]; }

QString MathRunnerCollection::rule(const QString& style) { return RULES[std::max<qsizetype>(IDS.indexOf(style), 0)]; }

bool MathRunnerCollection::valid(const json& value) {
    // Exactly six members, together with the six lookups below, means that no extra key can slip
    // in.
    if (!value.is_object() || value.size() != 6) return false;
    const auto field = [&](const char* key) -> const json* {
        const auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    };
    const json* version = field("version");
    const json* selected = field("selected");
    const json* journeys = field("journeys");
    const json* first_clear = field("first_clear");
    const json* best_chain = field("best_chain");
    const json* perfect_six = field("perfect_six");
    if (!version || !version->is_number() || version->get<double>() != VERSION) return false;
    if (!selected || !selected->is_string()) return false;
    if (!first_clear || !first_clear->is_boolean() || !perfect_six || !perfect_six->is_boolean()) return false;
    if (!journeys || !whole(*journeys, MAX_JOURNEYS) || !best_chain || !whole(*best_chain, 6)) return false;
    State state;
    state.selected = QString::fromStdString(selected->get<std::string>());
    state.journeys = int(journeys->get<double>());
    state.first_clear = first_clear->get<bool>();
    state.best_chain = int(best_chain->get<double>());
    state.perfect_six = perfect_six->get<bool>();
    if (!IDS.contains(state.selected)) return false;
    // These cross-checks tie the fields together: a first clear needs a journey and a chain of at
    // least 1, a chain needs a first clear, and a perfect six needs a chain of exactly 6.
    if (state.first_clear && (state.journeys < 1 || state.best_chain < 1)) return false;
    if (state.best_chain > 0 && !state.first_clear) return false;
    if (state.perfect_six && (state.best_chain != 6 || !state.first_clear)) return false;
    // The style in use must also be earned: "aurora" with a best chain of 2 makes the whole state
    // invalid.
    return unlocked(state.selected, state);
}

json MathRunnerCollection::to_json(const State& state) {
    return {{"version", state.version},         {"selected", state.selected.toStdString()},
            {"journeys", state.journeys},       {"first_clear", state.first_clear},
            {"best_chain", state.best_chain},   {"perfect_six", state.perfect_six}};
}

// The casts and lookups after the check rely on valid having proved that each key exists with the
// right type and range.
std::optional<MathRunnerCollection::State> MathRunnerCollection::_read(const QString& file) const {
    QByteArray bytes;
    if (Files::read_capped(file, MAX_BYTES, &bytes) != Files::ReadStatus::Ok) return std::nullopt;
    json value;
    if (!JsonFile::parse(bytes, value, MAX_BYTES) || !valid(value)) return std::nullopt;
    State state;
    state.version = int(value["version"].get<double>());
    state.selected = QString::fromStdString(value["selected"].get<std::string>());
    state.journeys = int(value["journeys"].get<double>());
    state.first_clear = value["first_clear"].get<bool>();
    state.best_chain = int(value["best_chain"].get<double>());
    state.perfect_six = value["perfect_six"].get<bool>();
    return state;
}

// Neither file present is a normal first start and leaves the fresh state without a warning. A bad
// main file with a good backup sets recovered; if both fail, the state stays fresh and
// load_warning is set.
void MathRunnerCollection::load_state() {
    data = fresh();
    load_warning = recovered = false;
    _last_token.clear();
    _last_result = {};
    const QString backup = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(path) && !QFileInfo::exists(backup)) return;
    std::optional<State> state = _read(path);
    if (!state) {
        state = _read(backup);
        recovered = state.has_value();
    }
    if (state)
        data = *state;
    else
        load_warning = true;
}

bool MathRunnerCollection::_write(const State& state) {
    const json value = to_json(state);
    // Checking before the write keeps a state that _read would reject from replacing a good file.
    if (!valid(value)) return false;
    const QByteArray text = JsonFile::dump_compact(value);
    if (text.isEmpty() || text.size() > MAX_BYTES) return false;
    const RunnerStore::Names names{path, path + QStringLiteral(".bak"), path + QStringLiteral(".tmp")};
    return RunnerStore::replace(names, text, [this](const QString& file) { return _read(file).has_value(); });
}

bool MathRunnerCollection::equip(const QString& style) {
    if (!unlocked(style, data)) return false;
    // Choosing the style already in use succeeds without touching the disk, so the warning flags
    // stay as they were.
    if (style == data.selected) return true;
    State next = data;
    next.selected = style;
    if (!_write(next)) return false;
    data = next;
    load_warning = recovered = false;
    return true;
}

std::optional<MathRunnerCollection::CommitResult> MathRunnerCollection::commit(const MathRunnerModel& model,
                                                                               const QString& token) {
    if (token.isEmpty()) return std::nullopt;
    // A repeated call with the same token returns the earlier result, so one journey is not
    // counted twice. Only the latest token is remembered.
    if (token == _last_token) return _last_result;

    if (model.phase != MathRunnerModel::FINISHED || model.stage_number < 1 || model.stage_number > 3) return std::nullopt;
    const int count = MathRunnerModel::STAGE_COUNTS[std::size_t(model.stage_number - 1)];
    if (int(model.questions.size()) != count || model.index != count || model.answered != count) return std::nullopt;
    // A chain cannot be longer than the number of correct answers, and one correct answer already
    // makes a chain of 1. The cross-checks in valid depend on this.
    if (model.correct < 0 || model.correct > count || model.best_streak < 0 || model.best_streak > model.correct ||
        (model.correct >= 1 && model.best_streak < 1))
        return std::nullopt;

    State next = data;
    next.journeys = std::min(next.journeys + 1, MAX_JOURNEYS);
    next.first_clear = next.first_clear || model.correct > 0;
    next.best_chain = std::max(next.best_chain, model.best_streak);
    next.perfect_six = next.perfect_six || (count == 6 && model.correct == 6);

    CommitResult out;
    out.previous_chain = data.best_chain;
    out.chain_improved = model.best_streak > data.best_chain;
    out.saved = _write(next);
    if (out.saved) {
        // Must run before data is replaced, since it compares old and new. A first journey with a
        // chain of 3 lists both "sunset" and "aurora".
        for (const QString& style : IDS)
            if (unlocked(style, next) && !unlocked(style, data)) out.unlocked << style;
        data = next;
        load_warning = recovered = false;
    }
    // Remembered after a failed save too, so repeating that token returns saved as false without
    // another write.
    _last_token = token;
    _last_result = out;
    return out;
}

int MathRunnerCollection::count_unlocked() const {
    return int(std::count_if(IDS.begin(), IDS.end(), [this](const QString& style) { return unlocked(style, data); }));
}

// Goals follow the order of IDS and the first one not reached is returned; an empty style means
// nothing is left to unlock.
MathRunnerCollection::Goal MathRunnerCollection::goal() const {
    if (!data.first_clear)
        return {IDS[1], 0, 1, QStringLiteral("أكمل رحلة مع إجابة صحيحة واحدة لفتح غروب الرحّالة.")};
    if (data.best_chain < 3)
        return {IDS[2], data.best_chain, 3, QStringLiteral("حقّق ٣ إجابات متتابعة في رحلة مكتملة لفتح واحة الشفق.")};
    if (!data.perfect_six)
        return {IDS[3], 0, 1, QStringLiteral("حقّق ٦/٦ في رحلة مكتملة من ستة أسئلة لفتح ليلة الأبطال.")};
    return {QString(), 4, 4,
            QStringLiteral("كل الألوان مفتوحة! اختر مظهرك وحاول تحسين رقمك؛ لا حاجة إلى جمع المزيد.")};
}
