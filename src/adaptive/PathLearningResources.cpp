/*
 * Works out which study aids fit a goal skill and opens one of them. Fixed tables tie goals and
 * catalog modules to lessons, explainer topics and graph tasks; options() combines them with the
 * registered screens and the learner's eligibility into the list to show. open() checks the
 * request against that same list, leaves it in the three static request strings and navigates to
 * the host screen, which takes it from there. Lesson metadata is read from the packaged files once
 * and then shared through a cache on the application object.
 */
#include "adaptive/PathLearningResources.h"

#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/ProgressionPath.h"
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "home/HubLinks.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/AdaptiveChainStore.h"
#include "learner/review/LessonManager.h"
#include "shell/BackButtonManager.h"

#include <QCoreApplication>
#include <QVariant>
#include <nlohmann/json.hpp>

#include <memory>

using nlohmann::json;

namespace {
using Rows = std::shared_ptr<const json>;
}  // namespace

// Lets the shared pointer travel inside a QVariant, which is how the cache is stored. The macro
// specialises a Qt template and must stand at global scope, so the unnamed namespace is closed
// before it and opened again after.
Q_DECLARE_METATYPE(Rows)

namespace {
// One piece of a graph task: Arabic text, or an expression in the calculator's input syntax that
// is isolated left to right so it reads in order inside the Arabic sentence.
struct Piece {
    bool math;
    const char* text;
};

// Each math piece is wrapped in U+2066 (left-to-right isolate) and U+2069 (end of isolate), so
// 2*x+1 keeps its order and does not disturb the Arabic around it. Text pieces are joined as they
// are and must bring their own spaces.
std::string task(std::initializer_list<Piece> pieces) {
    std::string out;
    for (const Piece& p : pieces) out += p.math ? std::string("\u2066") + p.text + "\u2069" : std::string(p.text);
    return out;
}

// The keys are goal ids, and having a key here is what makes options() offer the graph calculator
// for a goal. A new task therefore needs only a new entry.
json graph_tasks() {
    const auto m = [](const char* t) { return Piece{true, t}; };
    const auto a = [](const char* t) { return Piece{false, t}; };
    json out = json::object();
    out["chain_rule"] = task({a("قبل الرسم، حدّد الدالة الداخلية في "), m("(x^2+1)^2"), a(". أدخلها في f وأدخل "), m("x^2+1"),
                              a(" في g. لاحظ المنحنيين ثم اكتب الاشتقاق على الورق؛ الرسم ليس برهانًا لقاعدة السلسلة.")});
    out["p_derivative"] = task({a("ارسم "), m("x^2"),
                                a("، ثم صف تغير ميل المماس قبل الصفر وبعده. تحقّق حسابيًا باستعمال المشتقة؛ الملاحظة البيانية لا تكفي وحدها.")});
    out["p_quadratic"] = task({a("ارسم "), m("x^2-4"),
                               a(". توقّع جذريها قبل استعمال الأداة، ثم حل المعادلة جبريًا وقارن. دقة الرسم لا تغني عن الحساب.")});
    out["p_affine_image"] = task({a("ارسم "), m("2*x+1"), a(". احسب صورة 2 على الورق أولًا، ثم قارن موضع النقطة "), m("(2,5)"),
                                  a(" مع المنحنى. غيّر المعامل وتوقّع أثره قبل الرسم.")});
    out["p_affine_slope"] = task({a("ارسم "), m("2*x+1"), a("، ثم "), m("-x+1"),
                                  a(". صف اتجاه كل مستقيم واحسب معامل التوجيه باستعمال نقطتين؛ لا تكتف باللون أو شكل الرسم.")});
    out["p_affine_intersection"] = task({a("أدخل "), m("2*x+1"), a(" في f و"), m("-x+4"),
                                         a(" في g. توقّع نقطة التقاطع، ثم حل الجملة على الورق وقارن بالرسم.")});
    out["limit_factor"] = task({a("ارسم "), m("(x^2-1)/(x-1)"), a(" و"), m("x+1"),
                                a(". افحص ما يحدث قرب 1 ثم علّل النهاية جبريًا. تنبيه: العبارة الأولى غير معرّفة عند 1، وقد يخفي الرسم "
                                  "الثقب؛ تشابه الرسم لا يعني تساوي مجالي التعريف.")});
    out["limit_rational"] = task({a("ارسم "), m("(2*x^2+1)/(x^2+1)"),
                                  a(" والمستقيم 2، ووسّع مجال النظر. توقّع النهاية ثم برّرها بالقسمة على القوة الغالبة؛ الرسم عينة عددية لا برهان.")});
    out["limit_polynomial"] = task({a("ارسم "), m("-x^3+2*x"),
                                    a(". توقّع السلوك عند جهتي اللانهاية ثم برّره بالحد الغالب. لا تستنتج نهاية من نافذة رسم واحدة فقط.")});
    return out;
}

// Maps year, then catalog module, to the lesson modules that cover it. The two numberings differ:
// in 4AM, B4 is taught by lesson modules M5 and M6, while B9 goes back to M2. A catalog module
// without an entry yields no lessons.
json module_lessons() {
    json out = {
        {"4AM",
         {{"B1", {"M1"}}, {"B2", {"M3"}}, {"B3", {"M5"}}, {"B4", {"M5", "M6"}}, {"B5", {"M4"}}, {"B6", {"M7"}}, {"B7", {"M7"}},
          {"B8", {"M8"}}, {"B9", {"M2"}}, {"B10", {"M9"}}, {"B11", {"M10"}}, {"B12", {"M9"}}, {"B13", {"M11"}}, {"B14", {"M12"}}}},
        {"1AS", {{"AS1_NUM", {"M1"}}, {"AS1_FUN", {"M2", "M3", "M4"}}, {"AS1_GEO", {"M5", "M6", "M7"}}, {"AS1_DATA", {"M8"}}}},
        {"2AS",
         {{"AS2_FUN", {"M1", "M2", "M3", "M6"}},
          {"AS2_SEQ", {"M9"}},
          {"AS2_GEO", {"M5", "M7", "M8", "M10", "M11", "M12"}},
          {"AS2_DATA", {"M4"}},
          {"ECO_FUN", {"ECO"}},
          {"LIT_DATA", {"LETTRES"}},
          {"LIT_FUN", {"LETTRES"}}}},
        {"3AS", {{"M1", {"M1"}}, {"M2", {"M2", "M3"}}}},
    };
    // In 3AS the modules M3 to M9 each map to the lesson module of the same name. M2 was given M3
    // as well above, so the lessons of M3 are reached from both.
    for (int i = 3; i <= 9; ++i) {
        const std::string id = "M" + std::to_string(i);
        out["3AS"][id] = {id};
    }
    // The braces make a one-element array, the same shape as the other entries, so lessons() can
    // loop over every value alike.
    for (const char* id : {"ECO_SEQ", "ECO_FUN", "ECO_INT", "ECO_LOG", "ECO_PROB"}) out["3AS"][id] = {"ECO"};
    for (const char* id : {"LIT_SEQ", "LIT_ARITH", "LIT_FUN", "LIT_DATA"}) out["3AS"][id] = {"LETTRES"};
    return out;
}

// Written as topic to goals for reading, then turned round into goal to topic for lookup: the
// affine row gives three entries that all say "affine". A goal listed under two topics would keep
// the later one.
json topics() {
    struct Row {
        const char* topic;
        const char* goals[3];
    };
    static const Row rows[] = {
        {"derivative", {"chain_rule", "base_derivatives", "p_derivative"}},
        {"identity", {"base_expansion", "p_expand"}},
        {"diff_squares", {"p_factor"}},
        {"systems", {"p_system"}},
        {"affine", {"p_affine_image", "p_affine_slope", "p_affine_intersection"}},
        {"pythagore", {"p_pythagoras", "p_pythagoras_converse"}},
        {"thales", {"p_thales", "p_thales_converse"}},
        {"stats", {"p_mean", "p_weighted_mean"}},
        {"trig_right", {"p_trig", "p_cosine"}},
        {"second_degree", {"p_quadratic"}},
    };
    json out = json::object();
    // Rows with fewer than three goals are padded with null pointers, which the test skips. A
    // fourth goal for a topic needs a wider array in Row.
    for (const Row& row : rows)
        for (const char* goal : row.goals)
            if (goal) out[goal] = row.topic;
    return out;
}

// Goals whose lessons are not those of their catalog module.
QStringList override_modules(const QString& year, const QString& goal) {
    if (year == QLatin1String("4AM") && goal == QLatin1String("p_linear")) return {QStringLiteral("M5")};
    if (year == QLatin1String("4AM") && goal == QLatin1String("p_inequality")) return {QStringLiteral("M6")};
    if (year == QLatin1String("2AS") && goal == QLatin1String("p_derivative")) return {QStringLiteral("M3")};
    // Empty means no override, and lessons() then uses the module table. A list that is not empty
    // replaces the table's answer altogether.
    return {};
}

// Changes only the order of the lessons, not which ones are listed. lessons() reads it only when
// the year is 2AS, so p_derivative keeps the plain list order in other years.
json preferred_2as() {
    return {{"as2_quadratic_reasoning", "M2"}, {"as2_domain_composition", "M1"}, {"as2_derivative_study", "M3"},
            {"p_derivative", "M3"},            {"as2_probability_models", "M4"}, {"as2_random_variable", "M4"},
            {"as2_dot_product_plane", "M8"},   {"as2_trig_reasoning", "M7"}};
}

QString text_of(const json& row, const char* key) { return QString::fromStdString(AdaptiveRead::text(row, key)); }

// Reduces a whole lesson document to the few fields needed for matching and display, so the cache
// does not hold lesson bodies. A lesson without a title shows its file name. Streams that are not
// strings are dropped here, because filter_item() reads each one as a string and would throw on
// another type.
json lesson_row(const QString& file, const json& doc) {
    json streams = json::array();
    if (AdaptiveRead::is_list(doc, "streams"))
        for (const json& s : doc["streams"])
            if (s.is_string()) streams.push_back(s);
    return {{"file", file.toStdString()},
            {"title", AdaptiveRead::nonempty(doc, "title", file.toStdString())},
            {"level", AdaptiveRead::text(doc, "level")},
            {"module", AdaptiveRead::text(doc, "module")},
            {"streams", streams}};
}

// The same row in the QVariant form that Curriculum::item_passes() takes.
QVariantMap filter_item(const json& row) {
    QVariantList streams;
    for (const json& s : row["streams"]) streams << QString::fromStdString(s.get<std::string>());
    return {{QStringLiteral("level"), text_of(row, "level")},
            {QStringLiteral("module"), text_of(row, "module")},
            {QStringLiteral("streams"), streams}};
}

BackButtonManager* navigation() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
}  // namespace

const json PathLearningResources::SCENES = {{"graph", "games/graph_calculator/GraphCalculatorGame"},
                                            {"explainer", "games/explainers/ExplainerPlayer"},
                                            {"series", "ui/ExerciseSeriesScreen"},
                                            {"lesson", "ui/LessonScreen"}};
const json PathLearningResources::TOPICS = topics();
const json PathLearningResources::GRAPH = graph_tasks();
const json PathLearningResources::MODULE_LESSONS = module_lessons();
const json PathLearningResources::PREFERRED_2AS = preferred_2as();

QString PathLearningResources::requested_kind;
QString PathLearningResources::requested_goal;
QString PathLearningResources::requested_owner;

namespace {
// The rows shared with the cache, read only.
Rows cached_rows() {
    QObject* loop = QCoreApplication::instance();
    if (loop)
        if (Rows held = Node::get_meta(loop, PathLearningResources::CACHE_KEY).value<Rows>()) return held;
    auto* manager = Services::get<LessonManager>(QStringLiteral("Lessons"));
    // Without the lesson service there is nothing to list yet; ask again next time.
    if (!manager) return std::make_shared<const json>(json::array());
    auto rows = std::make_shared<json>(json::array());
    for (const QString& file : manager->list_lessons()) {
        bool ok = false;
        const QByteArray bytes =
            Paths::read_packaged(LessonManager::LESSONS_DIR + file + QStringLiteral(".json"), &ok, LessonManager::MAX_LESSON_BYTES);
        json doc;
        // A lesson that cannot be read, exceeds the size limit or is not a JSON object is passed
        // over, and the others are still listed.
        if (!ok || !JsonFile::parse(bytes, doc, LessonManager::MAX_LESSON_BYTES) || !doc.is_object()) continue;
        rows->push_back(lesson_row(file, doc));
    }
    // Converted to the pointer-to-const type first, because value<Rows>() above finds the list
    // only if the QVariant was made from exactly that type.
    Rows held = rows;
    if (loop) Node::set_meta(loop, PathLearningResources::CACHE_KEY, QVariant::fromValue(held));
    return held;
}
}  // namespace

// Gives the caller its own copy of the array; lessons() goes through cached_rows() to avoid that
// copy.
json PathLearningResources::lesson_rows() { return *cached_rows(); }

// Goes from goal to catalog module, from there to lesson modules, and then keeps the rows of the
// learner's year that match one of them. An ineligible goal, or one with no lesson modules, gives
// an empty array, which options() takes as no lesson to offer.
json PathLearningResources::lessons(const QObject* root, const QString& goal) {
    json out = json::array();
    if (!AdaptiveSkillLibrary::eligible(root, goal)) return out;
    const QString year = LearnerScope::year();
    const QString module = text_of(AdaptiveSkillLibrary::_scope(root, AdaptiveSkillLibrary::entry(goal)), "module");
    QStringList modules = override_modules(year, goal);
    if (modules.isEmpty()) {
        // One branch is a table entry and the other a temporary, so the expression yields a new
        // value; binding it to the const reference keeps it alive to the end of the block.
        const json& by_year = MODULE_LESSONS.contains(year.toStdString()) ? MODULE_LESSONS[year.toStdString()] : json::object();
        if (!module.isEmpty() && by_year.contains(module.toStdString()))
            for (const json& m : by_year[module.toStdString()]) modules << QString::fromStdString(m.get<std::string>());
    }
    if (modules.isEmpty()) return out;
    // The content filter's rule for this learner, read through any profile.
    auto* curriculum = Services::get<Curriculum>(QStringLiteral("Curriculum"));
    const QString stream = LearnerScope::effective_stream();
    const Rows rows = cached_rows();
    for (const json& row : *rows) {
        if (text_of(row, "level") != year || !modules.contains(text_of(row, "module"))) continue;
        // This test applies only when the Curriculum service is there; without it, year and module
        // alone decide.
        if (curriculum && !curriculum->item_passes(filter_item(row), year, stream)) continue;
        out.push_back(row);
    }
    const QString preferred =
        year == QLatin1String("2AS") ? QString::fromStdString(AdaptiveRead::text(PREFERRED_2AS, goal.toStdString().c_str())) : QString();
    // Brings the preferred module's lessons to the front and keeps the list order inside both
    // groups: with M8 preferred, rows from M3, M8, M7, M8 become M8, M8, M3, M7. The host opens
    // the first row, so this also decides which lesson is shown at the start.
    if (!preferred.isEmpty())
        std::stable_partition(out.begin(), out.end(), [&](const json& row) { return text_of(row, "module") == preferred; });
    return out;
}

// Looks the goal up in the table, then lets the goal's name decide for whole families:
// limit_factor has no table row and becomes "limits". The result is empty unless the explainer
// shows that topic in the learner's year.
QString PathLearningResources::topic(const QObject* root, const QString& goal) {
    Q_UNUSED(root);
    QString id = QString::fromStdString(AdaptiveRead::text(TOPICS, goal.toStdString().c_str()));
    // Tested after the table lookup, so a sequence or limit name wins over a table entry.
    if (goal.startsWith(QLatin1String("seq_")) || goal.contains(QLatin1String("_seq_seq_")))
        id = QStringLiteral("sequences");
    else if (goal.startsWith(QLatin1String("limit_")))
        id = QStringLiteral("limits");
    if (id.isEmpty() || !Services::find(QStringLiteral("Profile"))) return {};
    // The explainer's own table of the years each topic is shown in; without the explainer, none.
    const auto& levels = HubLinks::links().explainer_topic_levels;
    const QVariantMap table = levels ? levels() : QVariantMap();
    // A topic absent from the table gives an empty list of years, and so an empty result.
    return table.value(id).toStringList().contains(LearnerScope::year()) ? id : QString();
}

// Each kind is offered only if its screen is registered and the goal has something for it. The
// exercise series needs no match with the goal, so an eligible goal gets it whenever its screen
// exists.
json PathLearningResources::options(const QObject* root, const QString& goal) {
    json out = json::array();
    if (!AdaptiveSkillLibrary::eligible(root, goal)) return out;
    const auto shown = [](const char* kind) {
        // SCENES is const, and its operator[] requires the key to exist, so a kind passed here
        // must also have an entry in SCENES.
        return ScreenRegistry::instance().exists(QString::fromStdString(SCENES[kind].get<std::string>()));
    };
    // The screen is tested first, so the lesson rows are not loaded when no lesson screen could
    // show them.
    if (shown("lesson") && !lessons(root, goal).empty())
        out.push_back({{"kind", "lesson"},
                       {"title", "افهم الفكرة من درس مرتبط"},
                       {"task", "اختر الدرس المرتبط بمحور هدفك. اقرأ التعريف والشروط ثم مثالًا واحدًا، وأعد شرحه بكلماتك. لا يلزم "
                                "إنهاء الدرس الطويل كله في جلسة واحدة."}});
    if (shown("explainer"))
        if (const QString id = topic(root, goal); !id.isEmpty())
            out.push_back({{"kind", "explainer"},
                           {"title", "شاهد شرحًا متحركًا مرتبطًا"},
                           {"task", "قبل المشاهدة، توقّع النتيجة. أوقف الشرح عند خطوة مهمة واشرح سببها، ثم عد للتطبيق بنفسك."},
                           {"topic", id.toStdString()}});
    if (shown("graph") && GRAPH.contains(goal.toStdString()))
        out.push_back({{"kind", "graph"}, {"title", "استكشف بالآلة الحاسبة البيانية"}, {"task", GRAPH[goal.toStdString()]}});
    if (shown("series"))
        out.push_back({{"kind", "series"},
                       {"title", "طبّق في سلاسل مستواك"},
                       {"task", "اختر محور هدفك، وابدأ بتمرين سهل: حلّه على الورق قبل فتح التصحيح، ثم جرّب تمرينًا مختلفًا. السلاسل "
                                "أوسع من المهارة المحددة؛ لا تختَر تمرينًا صعبًا لمجرد إنهاء القائمة."}});
    return out;
}

// Rebuilds the full option list, so a yes also means that the goal is eligible and the screen
// registered at this moment. An unknown kind matches nothing and gives false.
bool PathLearningResources::offers(const QObject* root, const QString& goal, const QString& kind) {
    for (const json& option : options(root, goal))
        if (text_of(option, "kind") == kind) return true;
    return false;
}

// Checks permission first, then navigation, and writes the request only once both allow it. The
// owner must be the current learner context, so a button left from an earlier learner or level is
// refused as Unauthorized.
ResourceOpen PathLearningResources::open(const QObject* root, const QString& owner, const QString& goal, const QString& kind) {
    if (!ProgressionPathStore::available(root) || owner.isEmpty() || AdaptiveChainStore::context(root) != owner)
        return ResourceOpen::Unauthorized;
    if (!offers(root, goal, kind)) return ResourceOpen::Unauthorized;
    BackButtonManager* nav = navigation();
    if (!nav) return ResourceOpen::NotConfigured;
    // A second press while the first opening is under way must not clear that opening's request.
    if (nav->is_navigating()) return ResourceOpen::Busy;
    // Stored before the change of screen, because the host copies these strings in its ready() and
    // has no other way to learn what to open.
    requested_kind = kind;
    requested_goal = goal;
    requested_owner = owner;
    const NavStatus status = nav->change_scene(HOST);
    // When the host was not opened nobody takes the request, so it is cleared here and cannot be
    // picked up by a host opened later.
    if (status != NavStatus::Success) {
        requested_kind.clear();
        requested_goal.clear();
        requested_owner.clear();
    }
    switch (status) {
    case NavStatus::Success: return ResourceOpen::Success;
    case NavStatus::Busy: return ResourceOpen::Busy;
    case NavStatus::NotFound: return ResourceOpen::NotFound;
    case NavStatus::CannotCreate: return ResourceOpen::CannotCreate;
    case NavStatus::NotConfigured: return ResourceOpen::NotConfigured;
    }
    // Reached only for a status outside the cases above.
    return ResourceOpen::NotConfigured;
}
