/*
 * Specialises the question-picking core for one catalog skill, whose definition arrives in
 * setup(). The session's cause routes support work to a foundation skill, whose questions are
 * pulled into the bank on first need and remembered for the session. A concrete start asked for
 * before the first diagnostic question opens a beginner session; before_candidates(), admits() and
 * narrow() share that flag and rely on running in this order. The beginner setters must be called
 * after setup(), because it clears them.
 */
#include "adaptive/AdaptiveSkillEngine.h"

#include "adaptive/AdaptiveEngineFields.h"
#include "adaptive/AdaptiveRead.h"

using nlohmann::json;
namespace Phase = AdaptivePhase;

void AdaptiveSkillEngine::setup(json questions, json previous, qint64 timestamp, const std::string& token,
                                const json& definition) {
    // Comes before the base setup so that main_target(), which reads the id from config, already
    // names this skill if it runs in there. A definition that is not an object becomes an empty
    // one.
    _f->config = definition.is_object() ? definition : json::object();
    AdaptiveChainEngine::setup(std::move(questions), std::move(previous), timestamp, token);
    _f->state["skill_id"] = main_target();
    _f->loaded_foundations.clear();
    _f->prefer_concrete_start = false;
    _f->beginner_session = false;
    _f->beginner_level.clear();
}

std::string AdaptiveSkillEngine::main_target() const { return AdaptiveRead::text(_f->config, "id"); }

// The route is looked up by cause: with foundation_routes {"sign": "algebra"}, cause "sign" gives
// "algebra". No cause, the unknown cause or one without a route gives the skill itself.
std::string AdaptiveSkillEngine::recommended_foundation() const {
    const std::string own = main_target();
    const std::string& cause = _f->session_cause;
    if (cause.empty() || cause == AdaptiveCause::UNKNOWN) return own;
    auto routes = _f->config.find("foundation_routes");
    if (routes == _f->config.end() || !routes->is_object()) return own;
    return AdaptiveRead::nonempty(*routes, cause.c_str(), own);
}

std::string AdaptiveSkillEngine::support_target() {
    const std::string foundation = recommended_foundation();
    if (foundation == main_target()) return foundation;
    auto known = _f->loaded_foundations.find(foundation);
    if (known == _f->loaded_foundations.end()) {
        bool any = false;
        if (_f->support_loader) {
            const json rows = _f->support_loader(foundation);
            if (rows.is_array())
                for (const json& row : rows)
                    if (AdaptiveRead::text(row, "skill_id") == foundation &&
                        AdaptiveRead::text(row, "kind") == Phase::SUPPORT) {
                        if (!_f->bank.is_array()) _f->bank = json::array();
                        _f->bank.push_back(row);
                        bank_changed();
                        any = true;
                    }
        }
        // A failed search is stored too, so the loader runs at most once per foundation until the
        // next setup(); later calls return an empty string for it at once.
        known = _f->loaded_foundations.emplace(foundation, any).first;
    }
    return known->second ? foundation : std::string();
}

bool AdaptiveSkillEngine::fresh_diagnostic_start() const {
    return _f->prefer_concrete_start && _f->phase == Phase::DIAGNOSTIC && shown() == 0;
}

void AdaptiveSkillEngine::before_candidates() {
    if (fresh_diagnostic_start()) _f->beginner_session = true;
}

bool AdaptiveSkillEngine::admits(const json& question, const std::string& target) const {
    if (!AdaptiveRead::is(question, "beginner_only", true)) return true;
    if (!_f->beginner_session || target != main_target() || AdaptiveRead::assessment_phase(_f->phase)) return false;
    // No level list means any level; otherwise ["1AS", "2AS"] admits beginner level "2AS" and
    // rejects "3AS" or an unset one.
    if (!AdaptiveRead::is_list(question, "beginner_levels") || question["beginner_levels"].empty()) return true;
    for (const json& year : question["beginner_levels"])
        if (year.is_string() && year.get_ref<const std::string&>() == _f->beginner_level) return true;
    return false;
}

void AdaptiveSkillEngine::narrow(std::vector<const json*>& candidates) {
    // A filter that would leave nothing is dropped: 5 candidates with 2 matches become 2, with 0
    // matches they stay 5.
    auto keep_if_any = [&](auto wanted) {
        std::vector<const json*> kept;
        for (const json* question : candidates)
            if (wanted(*question)) kept.push_back(question);
        if (!kept.empty()) candidates.swap(kept);
    };
    if (_f->beginner_session && !AdaptiveRead::assessment_phase(_f->phase))
        keep_if_any([](const json& q) { return AdaptiveRead::is(q, "beginner_only", true); });
    if (fresh_diagnostic_start())
        keep_if_any([](const json& q) { return AdaptiveRead::intent(q) == AdaptiveIntent::APPLICATION; });
    // Cleared after the test above, so the application preference holds for one pick, while
    // beginner_session stays on for later ones.
    _f->prefer_concrete_start = false;
}

void AdaptiveSkillEngine::after_assessment_wrong() {
    set_phase(Phase::SUPPORT);
    reset_support();
}

void AdaptiveSkillEngine::after_assessment_assisted() {
    set_phase(Phase::PRACTICE);
    reset_support();
}

QString AdaptiveSkillEngine::prerequisite_advice() const {
    return QStringLiteral("راجع شرح هذه المهارة وخذ وقتك. إذا تبيّنت صعوبة في متطلب سابق، راجعه أيضًا؛ لا حاجة للاستعجال.");
}

const json& AdaptiveSkillEngine::config() const { return _f->config; }
void AdaptiveSkillEngine::set_support_loader(SupportLoader loader) { _f->support_loader = std::move(loader); }
const std::map<std::string, bool>& AdaptiveSkillEngine::loaded_foundations() const { return _f->loaded_foundations; }
bool AdaptiveSkillEngine::prefer_concrete_start() const { return _f->prefer_concrete_start; }
void AdaptiveSkillEngine::set_prefer_concrete_start(bool value) { _f->prefer_concrete_start = value; }
bool AdaptiveSkillEngine::beginner_session() const { return _f->beginner_session; }
const std::string& AdaptiveSkillEngine::beginner_level() const { return _f->beginner_level; }
void AdaptiveSkillEngine::set_beginner_level(const std::string& year) { _f->beginner_level = year; }
