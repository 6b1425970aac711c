/*
 * Supplies the focus screens with module lists, mastery figures and navigation. The lists are
 * built on first use and then handed out by reference, so callers share them unchanged. Mastery is
 * worked out afresh on each call by joining a module's deck from the flashcard service with the
 * review records, matched by card id. Services are looked up at each use, and a missing one leads
 * to a defined fallback instead of a crash. Opening a quiz goes through state held by
 * FocusQuizGame, which is set before the screen changes and restored if the change is refused.
 */
#include "missions/FocusModules.h"

#include "missions/FocusQuizGame.h"

#include "engine/Numbers.h"
#include "engine/Services.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/FlashcardManager.h"
#include "learner/review/SpacedRepetition.h"
#include "shell/BackButtonManager.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {
using Modules = QList<FocusModules::Module>;

// The ids are plain ASCII, but the titles are Arabic and must be read as UTF-8; Latin-1 would
// garble them.
Modules make(std::initializer_list<std::pair<const char*, const char*>> rows) {
    Modules list;
    for (const auto& [id, title] : rows) list.append({QString::fromLatin1(id), QString::fromUtf8(title)});
    return list;
}

const Modules& middle() {
    // Static because for_level returns a reference to it: the list has to outlive the call.
    static const Modules list = make({{"M1", "الأعداد الناطقة والحساب عليها"},
                                      {"M2", "مبرهنة طالس وتطبيقاتها"},
                                      {"M3", "الجذور التربيعية والحساب عليها"},
                                      {"M4", "جُمَل معادلتين بمجهولين"},
                                      {"M5", "الحساب الحرفي والمتطابقات"},
                                      {"M6", "المعادلات والمتراجحات"},
                                      {"M7", "الدوال الخطية والتآلفية"},
                                      {"M8", "الإحصاء"},
                                      {"M9", "فيثاغورس والمثلثات والمعلم"},
                                      {"M10", "الأشعة والانسحاب"},
                                      {"M11", "الدوران والمضلعات والزوايا"},
                                      {"M12", "الهندسة في الفضاء"}});
    return list;
}

const Modules& first_secondary() {
    static const Modules list = make({{"M1", "الأعداد والحساب الحرفي"},
                                      {"M2", "عموميات حول الدوال"},
                                      {"M3", "الحدوديات"},
                                      {"M4", "المعادلات والمتراجحات"},
                                      {"M5", "الحساب المثلثي"},
                                      {"M6", "الأشعة في المستوي"},
                                      {"M7", "المستقيم في المستوي"},
                                      {"M8", "الإحصاء"}});
    return list;
}

// The eight modules both 3AS lists share, M9 and MR added by each.
Modules final_year(const char* m9) {
    // Returns a new list by value, so the 3AS list can append MR without it showing up in the
    // mastery map.
    Modules list = make({{"M1", "المتتاليات العددية"},
                         {"M2", "النهايات والاستمرارية"},
                         {"M3", "الاشتقاقية ودراسة الدوال"},
                         {"M4", "الدوال الأصلية والتكامل"},
                         {"M5", "الدالة الأسية واللوغاريتمية"},
                         {"M6", "الأعداد المركبة"},
                         {"M7", "الهندسة في الفضاء"},
                         {"M8", "الاحتمالات"}});
    list.append({QStringLiteral("M9"), QString::fromUtf8(m9)});
    return list;
}

const Modules& final_year_modules() {
    // The lambda appends MR before the constant list is initialised; afterwards it can no longer
    // be changed.
    static const Modules list = [] {
        Modules l = final_year("الحساب في Z — رياضيات وتقني رياضي");
        l.append({QStringLiteral("MR"), QStringLiteral("مسار BAC الكبير — مراجعة مركبة")});
        return l;
    }();
    return list;
}

// Reads a count so that one bad entry cannot spoil a sum: a missing, non-numeric, infinite or
// negative value gives 0, for example -3 gives 0 and 4 gives 4.
double number(const json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0.0;
    const double v = it->get<double>();
    return std::isfinite(v) && v > 0 ? v : 0.0;
}
}  // namespace

const QList<FocusModules::Module>& FocusModules::for_level(const QString& year) {
    // An empty list with a lasting address for unknown years; shown_level relies on it being empty
    // to fall back to the default.
    static const Modules none;
    if (year == QLatin1String("4AM")) return middle();
    if (year == QLatin1String("1AS")) return first_secondary();
    if (year == QLatin1String("3AS")) return final_year_modules();
    return none;
}

QString FocusModules::shown_level(const QString& year) {
    return for_level(year).isEmpty() ? QString::fromLatin1(DEFAULT_LEVEL) : year;
}

const QList<FocusModules::Module>& FocusModules::map_modules() {
    static const Modules list = final_year("الحساب في Z");
    return list;
}

bool FocusModules::allowed_3as(const QString& module) {
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    if (!curriculum) return true;
    const QVariantMap item{{QStringLiteral("module"), module}, {QStringLiteral("level"), QStringLiteral("3AS")}};
    return curriculum->module_allowed(item, QStringLiteral("3AS"), LearnerScope::effective_stream());
}

// Accuracy weighs more than coverage: 0.8 and 0.5 give 0.56 + 0.15 = 0.71. With both inputs
// between 0 and 1 the result stays there too.
double FocusModules::mastery_of(double accuracy, double coverage) { return accuracy * 0.7 + coverage * 0.3; }

FocusModules::Stats FocusModules::module_stats(const QString& module) {
    Stats stats;
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    auto* srs = Services::get<SpacedRepetitionManager>(QStringLiteral("SRS"));
    // Without the flashcard service there is no deck to measure, so all figures stay 0. Without
    // the review service the deck is still loaded, but no card counts as practised.
    if (!banks) return stats;
    const FlashcardManager::Cards deck = banks->get_filtered_mcq(QStringLiteral("3AS_FOCUS_") + module);
    double seen = 0, correct = 0;
    int practised = 0;
    std::vector<std::pair<std::string, double>> reasons;  // in the order first met
    if (srs) {
        const json& records = srs->all_records();
        for (const json& card : *deck) {
            auto found = records.find(FlashcardManager::card_id(card));
            if (found == records.end() || !found->is_object()) continue;
            // Having a record is enough to count for coverage, even if its seen count is 0.
            ++practised;
            seen += number(*found, "seen");
            correct += number(*found, "correct");
            auto types = found->find("error_types");
            // Comes after the sums, so a record without error types still counts for accuracy and
            // coverage.
            if (types == found->end() || !types->is_object()) continue;
            for (const auto& [reason, count] : types->items()) {
                const double n = count.is_number() && std::isfinite(count.get<double>()) ? count.get<double>() : 0.0;
                // A linear search in a vector keeps the order in which reasons were first met,
                // which settles ties further down. A sorted map would lose that order.
                auto it = std::find_if(reasons.begin(), reasons.end(), [&](const auto& r) { return r.first == reason; });
                if (it == reasons.end()) reasons.emplace_back(reason, n);
                else it->second += n;
            }
        }
    }
    // Pools the answers of all cards, so a card seen often weighs more. With 15 correct of 20
    // seen, and 4 of 10 cards practised, accuracy is 0.75, coverage 0.4 and mastery 0.525 + 0.12 =
    // 0.645.
    stats.accuracy = seen > 0 ? correct / seen : 0.0;
    // An empty deck divides by 1, and since nothing was practised the coverage is 0 rather than
    // NaN.
    stats.coverage = double(practised) / double(deck->empty() ? 1 : deck->size());
    stats.mastery = mastery_of(stats.accuracy, stats.coverage);
    // Starting at 0 with a strict comparison leaves top_error empty when no total is positive, and
    // lets the reason met first win a tie.
    double best = 0.0;
    for (const auto& [reason, total] : reasons)
        if (total > best) {
            best = total;
            stats.top_error = QString::fromStdString(reason);
        }
    return stats;
}

qint64 FocusModules::journey_count(const json& day, const char* field, const QString& key) {
    if (!day.is_object()) return 0;
    auto it = day.find(field);
    if (it == day.end()) return 0;
    // With an empty key the field itself is the number, as for `sessions`; otherwise it must be an
    // object holding the key. For {"kinds": {"mastery": 2}}, "kinds" and "mastery" give 2.
    if (key.isEmpty()) return Numbers::whole(*it, Numbers::COUNT);
    if (!it->is_object()) return 0;
    auto entry = it->find(key.toStdString());
    return entry == it->end() ? 0 : Numbers::whole(*entry, Numbers::COUNT);
}

bool FocusModules::open_quiz(const QString& level, const QString& module, const QString& title) {
    // Copies of the current choice, taken before select() overwrites it, so that a refused change
    // can restore them.
    const QString level_before = FocusQuizGame::selected_level(), module_before = FocusQuizGame::selected_module(),
                  title_before = FocusQuizGame::selected_title();
    FocusQuizGame::select(level, module, title);
    if (open(FocusQuizGame::PATH)) return true;
    FocusQuizGame::select(level_before, module_before, title_before);
    return false;
}

bool FocusModules::open(const QString& path) {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // A missing navigation service counts as a refusal, which makes open_quiz restore the earlier
    // choice.
    return nav && nav->change_scene(path, true) == NavStatus::Success;
}

void FocusModules::back() {
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}
