/*
 * Judges a player's curve against six missions: two numbers shape the mission's curve, and a route
 * holds when that curve meets its gates and the mission's own condition. A design arrives as
 * variants, goes through valid_params and only then becomes plain doubles for the curve functions.
 * evaluate joins the route's verdict with the player's prediction, while evidence and conditions
 * put the same figures into words. The mission index ties LEVELS to the switches below, so both
 * must change together. Nothing here touches the save.
 */
#include "escape/RouteLabModel.h"

#include "engine/Services.h"
#include "learner/progress/ContentFilter.h"

#include <algorithm>
#include <cmath>

// Matched as exact strings against the filter's current stream in available.
const QStringList RouteLabModel::STREAMS{QStringLiteral("mathematics"), QStringLiteral("technical_math"),
                                         QStringLiteral("experimental_sciences")};

namespace {

// The step is fixed at 0.5, and valid_params counts steps from 0 rather than from the minimum.
// Bounds and the initial value therefore have to be multiples of 0.5, or a design sitting on them
// would be refused.
RouteParam param(const char* symbol, const char* label, double minimum, double maximum, double initial) {
    return {QString::fromUtf8(symbol), QString::fromUtf8(label), minimum, maximum, 0.5, initial};
}

// The order is a contract: comparison answers 0, 1 or 2, and that number is the position in this
// list.
QStringList choices(const char* below, const char* equal, const char* above) {
    return {QString::fromUtf8(below), QString::fromUtf8(equal), QString::fromUtf8(above)};
}

constexpr double TOLERANCE = 0.01;
// The values compared are decimals such as 2.99, whose binary difference with 3 falls just short of
// 0.01: a difference is judged as the decimal one, within this margin.
constexpr double ROUNDING = 1e-9;

}  // namespace

// The position picks the curve in height and slope and the condition in extra_ok, so moving a
// mission means renumbering those cases. The id is the key of the saved completion; changing it
// leaves that mission's stored progress unfound. Each solution solves its own mission, for example
// climb with {1, 1} gives 2 * 1 + 1 = 3 and a slope above 0, while no initial pair does.
const std::vector<RouteLevel> RouteLabModel::LEVELS{
    {QStringLiteral("relay"), QStringLiteral("بوابة الاتصال"), QStringLiteral("قيم الدوال"),
     QStringLiteral("مرّر الروبوت بالبوابة \u2066(2,\u00A03)\u2069. غيّر الميل والارتفاع، ثم توقّع موضعه عند "
                    "\u2066x\u00A0=\u00A02\u2069."),
     QStringLiteral("f(x)=ax+c"),
     {param("a", "الميل", -1, 2, 0), param("c", "الارتفاع", 0, 3, 1)},
     {{2, 3}},
     QStringLiteral("عند \u2066x\u00A0=\u00A02\u2069، أين سيكون الروبوت بالنسبة للبوابة؟"),
     choices("أسفلها", "عندها", "أعلاها"),
     QStringLiteral("نعوّض \u2066x\u00A0=\u00A02\u2069: ارتفاع الروبوت هو \u2066f(2)\u00A0=\u00A02a\u00A0+\u00A0c\u2069. "
                    "قارن الناتج بارتفاع البوابة 3."),
     {1, 1},
     2},
    {QStringLiteral("valley"), QStringLiteral("محطة الوادي"), QStringLiteral("القيمة الصغرى"),
     QStringLiteral("اجعل أدنى نقطة في المسار عند \u2066(2,\u00A01)\u2069. اسحب الرأس أو عدّل القيم؛ هذه قيمة "
                    "صغرى وليست نقطة انعطاف."),
     QStringLiteral("f(x)=\\dfrac{1}{2}(x-b)^2+c"),
     {param("b", "موضع الرأس", 0, 4, 0), param("c", "ارتفاع الرأس", 0, 3, 2)},
     {{2, 1}},
     QStringLiteral("أين يقع رأس منحناك بالنسبة للمستقيم \u2066x\u00A0=\u00A02\u2069؟"),
     choices("يساره", "عليه", "يمينه"),
     QStringLiteral("مربع أي عدد غير سالب. تبلغ الدالة أدنى قيمة c عندما \u2066x\u00A0=\u00A0b\u2069؛ اضبط "
                    "الموضع والارتفاع معاً."),
     {2, 1},
     4},
    {QStringLiteral("climb"), QStringLiteral("شحن صاعد"), QStringLiteral("إشارة المشتقة والتزايد"),
     QStringLiteral("مرّر المسار بالبوابة \u2066(2,\u00A03)\u2069 مع ميل موجب. المرور بالبوابة وحده لا يكفي."),
     QStringLiteral("f(x)=ax+c"),
     {param("a", "الميل", -1, 2, -0.5), param("c", "الارتفاع", 0, 3, 2)},
     {{2, 3}},
     QStringLiteral("كيف تتغيّر الدالة عندما نتحرّك نحو اليمين؟"),
     choices("متناقصة", "ثابتة", "متزايدة"),
     QStringLiteral("للدالة التآلفية \u2066f′(x)\u00A0=\u00A0a\u2069. التزايد التام يحتاج \u2066a\u00A0>\u00A00\u2069، "
                    "ثم نتحقق من \u20662a\u00A0+\u00A0c\u00A0=\u00A03\u2069."),
     {1, 1},
     2},
    {QStringLiteral("tangent"), QStringLiteral("معايرة المماس"), QStringLiteral("العدد المشتق والمماس"),
     QStringLiteral("اجعل ميل المماس عند \u2066x\u00A0=\u00A01\u2069 يساوي 2. ومرّر المسار بالنقطة "
                    "\u2066(2,\u00A04)\u2069."),
     QStringLiteral("f(x)=ax^2+c"),
     {param("a", "معامل المربع", -0.5, 1.5, 0.5), param("c", "الارتفاع", -1, 2, 0)},
     {{2, 4}},
     QStringLiteral("قارن ميل المماس البنفسجي بالميل المطلوب 2."),
     choices("أصغر", "مساوٍ", "أكبر"),
     QStringLiteral("\u2066f′(x)\u00A0=\u00A02ax\u2069، إذن \u2066f′(1)\u00A0=\u00A02a\u2069. بعد ضبط الميل، تحقق من "
                    "\u2066f(2)\u00A0=\u00A04a\u00A0+\u00A0c\u00A0=\u00A04\u2069."),
     {1, 0},
     2},
    {QStringLiteral("energy"), QStringLiteral("خزان الطاقة"), QStringLiteral("التكامل المحدّد"),
     QStringLiteral("اجعل المساحة المظلّلة تساوي 4 وحدات مربعة. المجال من صفر إلى اثنين؛ الدالة غير سالبة."),
     QStringLiteral("\\int_0^2(ax+c)\\,dx=4"),
     {param("a", "الميل", 0, 2, 0.5), param("c", "الارتفاع", 0, 2, 0.5)},
     {},
     QStringLiteral("قارن مساحة المنطقة الملوّنة بالمساحة المطلوبة 4."),
     choices("أقل", "مساوية", "أكبر"),
     QStringLiteral("دالة أصلية هي \u2066ax²/2\u00A0+\u00A0cx\u2069. بين 0 و2 نحصل على المساحة "
                    "\u20662a\u00A0+\u00A02c\u2069؛ ابحث عن مجموع يساوي 4."),
     {1, 1},
     2},
    {QStringLiteral("reactor"), QStringLiteral("إعادة تشغيل المحطة"), QStringLiteral("تركيب الشروط"),
     QStringLiteral("مرّر المسار بالبوابات:\n\u2066(0,\u00A05)\u00A0\u00A0\u00A0(2,\u00A01)\u00A0\u00A0\u00A0(4,\u00A05)"
                    "\u2069\nعدّل اتساع المنحنى وارتفاعه."),
     QStringLiteral("f(x)=a(x-2)^2+c"),
     {param("a", "اتساع المنحنى", 0, 1.5, 0.5), param("c", "ارتفاع الوسط", 0, 2, 2)},
     {{0, 5}, {2, 1}, {4, 5}},
     QStringLiteral("عند \u2066x\u00A0=\u00A02\u2069، أين يمر منحناك بالنسبة للبوابة الوسطى؟"),
     choices("أسفلها", "عندها", "أعلاها"),
     QStringLiteral("في الوسط \u2066f(2)\u00A0=\u00A0c\u2069. عند الطرفين \u2066f(0)\u00A0=\u00A0f(4)\u00A0=\u00A04a\u00A0+\u00A0c"
                    "\u2069. حقق الشرطين بدلاً من تخمين كل بوابة منفصلة."),
     {1, 1},
     4},
};

// Parallel to LEVELS, entry by entry: a mission inserted or moved there needs the same change
// here.
const QStringList RouteLabModel::PURPOSES{
    QStringLiteral("أعد الاتصال بفريق الإنقاذ"),
    QStringLiteral("أوصل الإمدادات إلى محطة الوادي"),
    QStringLiteral("اشحن عربة الإمداد على طريق صاعد"),
    QStringLiteral("عاير هوائي الاتصال بدقة"),
    QStringLiteral("املأ خزان طاقة المنارة"),
    QStringLiteral("أضئ المنارة بإعادة تشغيل المحطة"),
};

namespace {

// Passing this test is what permits LEVELS[index], so COUNT must equal the number of entries in
// LEVELS.
bool in_range(int index) { return index >= 0 && index < RouteLabModel::COUNT; }

// The two numbers of a design already judged valid.
QList<double> numbers(const QVariantList& p) { return {p[0].toDouble(), p[1].toDouble()}; }

bool is_number(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool gate_passes(int index, const QList<double>& p, const RouteGate& gate) {
    return std::fabs(RouteLabModel::height(index, p, gate.x) - gate.y) <= TOLERANCE + ROUNDING;
}

bool near(double value, double target) { return std::fabs(value - target) < TOLERANCE - ROUNDING; }

// Each mission's own condition beyond its gates.
bool extra_ok(int index, const QList<double>& p) {
    // A gate can be met the wrong way. In mission 1, b = 1 and c = 0.5 give f(2) = 0.5 + 0.5 = 1
    // with the vertex elsewhere; in mission 2, a = 0 and c = 3 pass on a flat line; in mission 3,
    // a = 0.5 and c = 2 reach 4 with a tangent slope of 1. Mission 4 has no gate, so the area is
    // its whole test.
    switch (index) {
    case 1: return near(p[0], 2) && near(p[1], 1);
    case 2: return p[0] > 0;
    case 3: return near(RouteLabModel::slope(3, p, 1), 2);
    case 4: return near(RouteLabModel::area(p), 4);
    default: return true;
    }
}

// The margin is absolute for values up to 1 and grows with the larger value beyond that, so it
// covers binary noise but no real change of a parameter.
bool same(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

}  // namespace

// Without a ContentFilter service the answer is false. record asks this too, so no completion is
// saved for another year or stream.
bool RouteLabModel::available() {
    auto* filter = Services::get<ContentFilter>(QStringLiteral("ContentFilter"));
    return filter && filter->current_year() == QLatin1String("3AS") && STREAMS.contains(filter->current_filiere());
}

RouteLevel RouteLabModel::level(int index) { return LEVELS[std::clamp(index, 0, COUNT - 1)]; }

QList<double> RouteLabModel::initial(int index) {
    const RouteLevel& l = LEVELS[std::clamp(index, 0, COUNT - 1)];
    return {l.params[0].initial, l.params[1].initial};
}

// Missions 0, 2 and 4 are straight lines and share the default. value() reads a missing number as
// 0, so a short list still gives a curve instead of an out-of-range read.
double RouteLabModel::height(int index, const QList<double>& p, double x) {
    switch (index) {
    case 1: return 0.5 * (x - p.value(0)) * (x - p.value(0)) + p.value(1);
    case 3: return p.value(0) * x * x + p.value(1);
    case 5: return p.value(0) * (x - 2) * (x - 2) + p.value(1);
    default: return p.value(0) * x + p.value(1);
    }
}

// Each case is the derivative of the same case in height, so a changed curve needs both edited. In
// mission 1 the factor 0.5 cancels the 2 from the square and leaves x - b.
double RouteLabModel::slope(int index, const QList<double>& p, double x) {
    switch (index) {
    case 1: return x - p.value(0);
    case 3: return 2 * p.value(0) * x;
    case 5: return 2 * p.value(0) * (x - 2);
    default: return p.value(0);
    }
}

// The integral of ax + c from 0 to x, which fits only the straight-line missions. With a = 1 and c
// = 1 it gives 1.5 at x = 1 and 4 at x = 2, the target of mission 4.
double RouteLabModel::partial_area(const QList<double>& p, double x) { return p.value(0) * x * x / 2 + p.value(1) * x; }

double RouteLabModel::area(const QList<double>& p) { return partial_area(p, 2); }

// near is asked first, so 2.995 against 3 counts as equal rather than below.
int RouteLabModel::comparison(double value, double target) {
    if (near(value, target)) return 1;
    return value < target ? 0 : 2;
}

// The right answer follows from the player's own design, not from the solution. In mission 0 the
// initial a = 0, c = 1 gives f(2) = 1 against 3, so 0 is the right prediction although the route
// fails. In mission 1 only the vertex's position is compared; its height plays no part.
int RouteLabModel::expected(int index, const QList<double>& p) {
    switch (index) {
    case 0: return comparison(height(0, p, 2), 3);
    case 1: return comparison(p.value(0), 2);
    case 2: return comparison(p.value(0), 0);
    case 3: return comparison(slope(3, p, 1), 2);
    case 4: return comparison(area(p), 4);
    default: return comparison(height(5, p, 2), 1);
    }
}

bool RouteLabModel::valid_params(int index, const QVariantList& p) {
    // Must come first, since the loop reads LEVELS[index] and p[i] unchecked.
    if (!in_range(index) || p.size() != 2) return false;
    for (int i = 0; i < 2; ++i) {
        if (!is_number(p[i])) return false;
        const double v = p[i].toDouble();
        const RouteParam& spec = LEVELS[index].params[i];
        // NaN compares false with both bounds and would slip through, hence isfinite.
        if (!std::isfinite(v) || v < spec.minimum - 0.001 || v > spec.maximum + 0.001) return false;
        // With a step of 0.5, 1.5 is 3 steps and passes; 1.3 is 2.6 steps, 0.4 away from 3, and is
        // refused.
        const double steps = v / spec.step;
        if (std::fabs(steps - std::round(steps)) > 0.001) return false;
    }
    return true;
}

bool RouteLabModel::route_ok(int index, const QVariantList& design) {
    // Has to precede numbers and LEVELS[index], which check nothing themselves.
    if (!valid_params(index, design)) return false;
    const QList<double> p = numbers(design);
    for (const RouteGate& gate : LEVELS[index].gates)
        if (!gate_passes(index, p, gate)) return false;
    return extra_ok(index, p);
}

// A bad design or a prediction outside 0..2 returns early, and expected = 0 then carries no
// meaning. Otherwise the two verdicts are independent: a right prediction about a failing route
// sets prediction_ok but not ok.
RouteEvaluation RouteLabModel::evaluate(int index, const QVariantList& p, int prediction) {
    RouteEvaluation out;
    if (!valid_params(index, p) || prediction < 0 || prediction > 2) return out;
    out.valid = true;
    out.route_ok = route_ok(index, p);
    out.expected = expected(index, numbers(p));
    out.prediction_ok = prediction == out.expected;
    out.ok = out.route_ok && out.prediction_ok;
    return out;
}

QString RouteLabModel::number(double value) {
    const double whole = std::round(value);
    if (same(value, whole)) return QString::number(qint64(whole));
    // Halves round upwards: 0.25 gives floor(3.0) / 10 = 0.3, and -0.25 gives floor(-2.0) / 10 =
    // -0.2. A value like 2.96 becomes "3.0" and loses its ending below.
    const double tenths = std::floor(value * 10 + 0.5) / 10 + 0.0;  // + 0.0: never "-0"
    QString text = QString::number(tenths, 'f', 1);
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Describes any pair of numbers, solved or not. For designs on the 0.5 grid the figures shown are
// multiples of 0.5, so the single decimal of number hides nothing.
QString RouteLabModel::evidence(int index, const QList<double>& p) {
    const auto f = [&](double x) { return number(height(index, p, x)); };
    switch (index) {
    case 0:
        return QStringLiteral("عند \u2066x\u00A0=\u00A02\u2069، ارتفاع المسار = ") + f(2) +
               QStringLiteral(". ارتفاع البوابة = 3؛ استعمل \u2066f(2)\u00A0=\u00A02a\u00A0+\u00A0c\u2069.");
    case 1:
        return QStringLiteral("رأس المنحنى الحالي: \u2066(") + number(p.value(0)) + QStringLiteral(", ") + number(p.value(1)) +
               QStringLiteral(")\u2069. المطلوب \u2066(2,\u00A01)\u2069.");
    case 2:
        return QStringLiteral("الميل \u2066a = ") + number(p.value(0)) + QStringLiteral("\u2069؛ والارتفاع عند البوابة \u2066f(2) = ") +
               f(2) + QStringLiteral("\u2069. نحتاج ميلاً موجباً وارتفاعاً يساوي 3.");
    case 3:
        return QStringLiteral("ميل المماس \u2066f′(1) = ") + number(slope(3, p, 1)) + QStringLiteral("\u2069؛ و\u2066f(2) = ") +
               f(2) + QStringLiteral("\u2069. المطلوب 2 و4 على الترتيب.");
    case 4:
        return QStringLiteral("المساحة الحالية = ") + number(area(p)) +
               QStringLiteral(" وحدة مربعة؛ المطلوب 4. تساوي المساحة \u20662a\u00A0+\u00A02c\u2069.");
    default:
        return QStringLiteral("ارتفاع الوسط = ") + f(2) + QStringLiteral("؛ ارتفاع كل طرف = ") + f(0) +
               QStringLiteral(". المطلوب 1 في الوسط و5 في الطرفين.");
    }
}

// Uses the same gate_passes and extra_ok as route_ok, so the rows explain its verdict. An invalid
// design gives no rows, which must not be read as no condition failing.
QList<RouteCondition> RouteLabModel::conditions(int index, const QVariantList& design) {
    QList<RouteCondition> rows;
    if (!valid_params(index, design)) return rows;
    const QList<double> p = numbers(design);
    for (const RouteGate& gate : LEVELS[index].gates)
        rows.append({QStringLiteral("المرور بالبوابة \u2066(") + number(gate.x) + QStringLiteral(", ") + number(gate.y) +
                         QStringLiteral(")\u2069"),
                     gate_passes(index, p, gate)});
    switch (index) {
    case 1:
        rows.append({QStringLiteral("رأس المنحنى هو القيمة الصغرى عند \u2066(2, 1)\u2069"), extra_ok(1, p)});
        break;
    case 2: rows.append({QStringLiteral("ميل موجب: الدالة متزايدة تماماً"), extra_ok(2, p)}); break;
    case 3: rows.append({QStringLiteral("ميل المماس عند \u2066x = 1\u2069 يساوي 2"), extra_ok(3, p)}); break;
    case 4:
        rows.append({QStringLiteral("التكامل بين 0 و2 يساوي 4"), extra_ok(4, p)});
        // A line stays between its two end values, so checking x = 0 and x = 2 covers the whole
        // interval.
        rows.append({QStringLiteral("الدالة غير سالبة على مجال المساحة"), std::min(height(4, p, 0), height(4, p, 2)) >= 0});
        break;
    default: break;
    }
    return rows;
}

// Each extra attempt costs 100 down to a floor of 400: 1 gives 1000, 3 gives 800, 7 and more give
// 400. An attempts of 0, record's default, earns nothing.
int RouteLabModel::challenge_points(int attempts, bool assisted) {
    if (assisted || attempts < 1 || attempts > 999) return 0;
    return std::max(400, 1000 - (attempts - 1) * 100);
}

// Accepts only scores challenge_points can produce, so 0 or 850 gives an empty text. The 800 limit
// matches its third attempt.
QString RouteLabModel::accuracy_medal(int points) {
    if (points % 100 != 0 || points < 400 || points > 1000) return {};
    if (points == 1000) return QStringLiteral("وسام الإتقان · أول تشغيل ناجح");
    if (points >= 800) return QStringLiteral("وسام الدقة · حتى 3 تشغيلات");
    return QStringLiteral("وسام المثابرة · واصلت حتى النجاح");
}

// Only these missions leave a free choice once solved: in mission 0, 2a + c = 3 holds for {1, 1}
// and for {0.5, 2}. In the others the conditions fix both numbers.
bool RouteLabModel::has_alternative(int index, const QVariantList& p) {
    return (index == 0 || index == 2 || index == 4) && route_ok(index, p);
}

// Both designs must solve the mission; a difference in one number is then enough.
bool RouteLabModel::distinct_design(int index, const QVariantList& first, const QVariantList& current) {
    if (!has_alternative(index, first) || !route_ok(index, current)) return false;
    const QList<double> a = numbers(first);
    const QList<double> b = numbers(current);
    return !same(a[0], b[0]) || !same(a[1], b[1]);
}

// Returns the first gap in LEVELS order, even when later missions are done: with 0 and 2 completed
// it gives 1. The answer is -1 once none is left.
int RouteLabModel::next_mission(const RouteCompletions& done) {
    for (int i = 0; i < COUNT; ++i) {
        const auto it = done.find(LEVELS[i].id);
        if (it == done.end() || !it->done) return i;
    }
    return -1;
}

// The reverse of numbers: doubles wrapped this way pass the type check of valid_params.
QVariantList RouteLabModel::design(const QList<double>& p) {
    QVariantList out;
    for (double v : p) out.append(v);
    return out;
}
