// The explainer's built-in quiz cards and its in-play checkpoint questions.
#include "explainers/ExplainerPlayer.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {
// A card as a bank holds it; the first option is the right one (the quiz shuffles them).
json card(const char* question, std::initializer_list<const char*> options, const char* hint, const char* summary) {
    // Starts as an explicit array, so a card given no options still holds an empty list; a
    // default-constructed json would stay null.
    json list = json::array();
    // True for the first pass only, which gives a non-empty list exactly one right answer. The
    // options 10, 14, 48, 100 are marked true, false, false, false, so reordering a card's options
    // in the table below changes its answer.
    bool first = true;
    for (const char* option : options) {
        // The library reads a braced list as an object when each element is a pair that begins
        // with a string, so this appends one object with two keys. The text is copied into the
        // json, and the pointer is not needed afterwards.
        list.push_back({{"text", option}, {"is_correct", first}});
        first = false;
    }
    // The same pair rule makes the card an object with four keys. The options are already complete
    // here, and list is not used again, so it can be moved. A change to a key's spelling has to be
    // matched wherever cards are read.
    return {{"question", question}, {"options", std::move(list)}, {"hint", hint}, {"flashcard_summary", summary}};
}
}  // namespace

// Maps a topic id to an array of cards. The first option has to agree with the hint: for systems,
// 2x = 14 gives x = 7 and then y = 3, so (7 ; 3) leads. Not every topic has an entry: derivative
// and limits have a checkpoint below but no card here. Look ids up with find or contains, because
// operator[] on a const json is undefined for a missing key.
const json& ExplainerPlayer::TOPIC_QUIZ_FALLBACK() {
    // Built on the first call and kept until the program ends; the language makes that
    // initialisation happen once even with several threads. Each entry pairs an id with
    // json::array, which keeps the value an array although it holds a single card, so another card
    // can be added beside the first without changing the shape.
    static const json cards = {
        {"pythagore",
         json::array({card("مثلث قائم في A، الضلعان AB=6 و AC=8. كم يساوي طول الوتر BC؟", {"10", "14", "48", "100"},
               "طبّق فيثاغورس: BC² = AB² + AC² = 36 + 64.",
               "في المثلث القائم: مربع الوتر = مجموع مربعَي الضلعين القائمين.")})},
        {"thales",
         json::array({card("في المثلث ABC: M من [AB] و N من [AC] و (MN) // (BC). إذا كان AM = 4 و AB = 8 و AC = 10، فكم يساوي AN؟",
               {"5", "8", "2", "6"}, "طبّق طالس: AM/AB = AN/AC، أي 4/8 = AN/10.",
               "مستقيم يوازي ضلعاً في مثلث يقطع الضلعين الآخرين بأطوال متناسبة.")})},
        {"trig_right",
         json::array({card("المثلث ABC قائم في B. ما هي النسبة cos(Â)؟", {"AB/AC", "BC/AC", "BC/AB", "AC/AB"},
               "جيب تمام زاوية حادة = الضلع المجاور لها ÷ الوتر، والوتر هنا AC.",
               "cos = المجاور ÷ الوتر، sin = المقابل ÷ الوتر، tan = المقابل ÷ المجاور.")})},
        {"identity",
         json::array({card("انشر المتطابقة: (x + 3)² =", {"x² + 6x + 9", "x² + 9", "x² + 3x + 9", "x² + 6x + 6"}, "(a+b)² = a² + 2ab + b².",
               "لا تنسَ الحدّ الأوسط 2ab!")})},
        {"diff_squares",
         json::array({card("عمّل العبارة: x² − 25 =", {"(x − 5)(x + 5)", "(x − 5)²", "(x + 5)²", "(x − 25)(x + 25)"},
               "a² − b² = (a − b)(a + b) مع a = x و b = 5.", "فرق مربعين يُعمَّل إلى جداء الفرق في المجموع.")})},
        {"systems",
         json::array({card("حلّ الجملة: x + y = 10 و x − y = 4. ما هي الثنائية (x ; y)؟", {"(7 ; 3)", "(3 ; 7)", "(6 ; 4)", "(5 ; 5)"},
               "اجمع المعادلتين طرفاً لطرف: 2x = 14، ثم عوّض x لتجد y.",
               "بالجمع أو بالتعويض نحذف مجهولاً فنجد الآخر، ثم نتحقق في المعادلتين معاً.")})},
        {"stats",
         json::array({card("ما هو المتوسط الحسابي للقيم 10 و 12 و 14؟", {"12", "36", "14", "11"}, "المتوسط = مجموع القيم ÷ عددها = 36 ÷ 3.",
               "المتوسط الحسابي = مجموع القيم مقسوماً على عددها.")})},
        {"linear",
         json::array({card("f دالة خطية حيث f(x) = 4x. كم يساوي f(3)؟", {"12", "7", "34", "4"}, "عوّض x بـ 3: f(3) = 4 × 3.",
               "الدالة الخطية f(x) = ax: صورة العدد x هي a × x.")})},
        {"affine",
         json::array({card("f دالة تآلفية حيث f(x) = 2x + 1. كم يساوي f(4)؟", {"9", "8", "10", "6"}, "عوّض x بـ 4: f(4) = 2 × 4 + 1.",
               "الدالة التآلفية f(x) = ax + b: نضرب العدد في a ثم نضيف b.")})},
        {"inscribed_angle",
         json::array({card("زاوية محيطية وزاوية مركزية تحصران القوس نفسه. ما العلاقة بينهما؟",
               {"المركزية ضعف المحيطية", "المحيطية ضعف المركزية", "الزاويتان متقايستان", "مجموعهما 180°"},
               "رأس الزاوية المركزية هو مركز الدائرة، ورأس المحيطية نقطة من الدائرة.",
               "الزاوية المحيطية تساوي نصف الزاوية المركزية التي تحصر القوس نفسه.")})},
        {"central_symmetry",
         json::array({card("النقطة A' نظيرة النقطة A بالتناظر المركزي الذي مركزه O. ماذا تمثّل O بالنسبة إلى القطعة [AA']؟",
               {"منتصفها", "أحد طرفيها", "نقطة لا تنتمي إليها", "نقطة أقرب إلى A منها إلى A'"},
               "في التناظر المركزي تكون A و O و A' على استقامة واحدة و OA = OA'.",
               "A' نظيرة A بالنسبة إلى O يعني أن O منتصف [AA'].")})},
        {"space_geo",
         json::array({card("مستقيمان في الفضاء عموديان على المستوي نفسه. ما وضعهما النسبي؟", {"متوازيان", "متقاطعان", "متعامدان", "ليسا من مستوٍ واحد"},
               "المستقيمات العمودية على مستوٍ واحد لها جميعاً اتجاه واحد.", "مستقيمان عموديان على مستوٍ واحد متوازيان.")})},
    };
    // Handing out a reference avoids copying the whole table on each call, and it stays valid
    // because the object is static.
    return cards;
}

// An entry holds a list of checkpoints, and the inner braces are one of them: a position between
// 0.36 and 0.6, the question, two options, the index 0 and an explanation. The order of the
// options matters, as the index does not follow a moved answer. Texts quote figures such as the
// slope 1.4 or the area 1.125, so they need rereading when a drawing or a position changes. In
// trig_circle, U+2066 and U+2069 isolate the formulas, which keeps them left to right inside
// Arabic text.
const QHash<QString, QList<ExplainerPlayer::Checkpoint>>& ExplainerPlayer::CHECKPOINTS() {
    // The right option is always the first one shown; each question is about what the drawing
    // shows at its stop.
    static const QHash<QString, QList<Checkpoint>> checkpoints = {
        {QStringLiteral("pythagore"),
         {{0.36, QStringLiteral("قبل أن نكمل: ماذا نبني على كلّ ضلع من أضلاع المثلث القائم؟"),
           {QStringLiteral("مربّعاً طول ضلعه = طول الضلع"), QStringLiteral("دائرة قطرها = طول الضلع")}, 0,
           QStringLiteral("نبني مربّعات على الأضلاع لنقارن مساحاتها: a² + b² = c².")}}},
        {QStringLiteral("thales"),
         {{0.45, QStringLiteral("القطعة [A'B'] تبتعد عن O. كيف يبقى المستقيم (A'B') بالنسبة إلى (AB)؟"),
           {QStringLiteral("موازياً له"), QStringLiteral("عمودياً عليه")}, 0,
           QStringLiteral("(A'B') ينزلق موازياً لـ (AB)، لذلك تبقى النسب متساوية: OA/OA' = OB/OB'.")}}},
        {QStringLiteral("identity"),
         {{0.5, QStringLiteral("المربّع الذي طول ضلعه a + b ينقسم إلى قطع. كم مستطيلاً مساحته ab فيه؟"),
           {QStringLiteral("مستطيلان"), QStringLiteral("مستطيل واحد")}, 0,
           QStringLiteral("في المربّع a² و b² ومستطيلان ab، لذلك (a+b)² = a² + 2ab + b².")}}},
        {QStringLiteral("derivative"),
         {{0.55, QStringLiteral("النقطة Q تقترب من P على المنحنى. ماذا يصبح القاطع (PQ)؟"),
           {QStringLiteral("يقترب من المماس عند P"), QStringLiteral("يبتعد عن المنحنى")}, 0,
           QStringLiteral("ميل القاطع 1.4 + h يقترب من 1.4 عندما يصغر h: المشتقة f′(0.7) = 1.4 هي ميل المماس.")}}},
        {QStringLiteral("limits"),
         {{0.5, QStringLiteral("عندما يكبر x كثيراً، ماذا يحدث للحدّ 1/x؟"),
           {QStringLiteral("يقترب من 0"), QStringLiteral("يكبر بلا حدّ")}, 0,
           QStringLiteral("المقام يكبر فالكسر يصغر نحو 0 — لذلك lim f(x) = 2.")}}},
        {QStringLiteral("sequences"),
         {{0.45, QStringLiteral("كم يزيد كلّ عمود على العمود الذي قبله؟"),
           {QStringLiteral("بالمقدار نفسه: 1"), QStringLiteral("يتضاعف في كلّ مرة")}, 0,
           QStringLiteral("في المتتالية الحسابية نضيف الأساس نفسه كلّ مرة: uₙ = u₀ + n·r مع r = 1.")}}},
        {QStringLiteral("trig_circle"),
         {{0.55, QStringLiteral("النقطة M تدور على الدائرة المثلثية. ما هي فاصلتها؟"),
           {QStringLiteral("\u2066cos θ\u2069"), QStringLiteral("\u2066sin θ\u2069")}, 0,
           QStringLiteral("الفاصلة هي الإسقاط على المحور الأفقي: cos θ، والترتيبة هي sin θ. عند θ = 170.5° تكون cos θ سالبة.")}}},
        {QStringLiteral("probability"),
         {{0.55, QStringLiteral("الحادثة A تغطّي 60% من مربّع الإمكانيات. كم يساوي P(A)؟"),
           {QStringLiteral("0.6"), QStringLiteral("60")}, 0,
           QStringLiteral("الاحتمال عدد بين 0 و 1: مساحة A ÷ مساحة المربّع = 0.6.")}}},
        {QStringLiteral("second_degree"),
         {{0.6, QStringLiteral("ظهر رأس القطع المكافئ S(1 ; −2). ما هو محور تناظره؟"),
           {QStringLiteral("المستقيم x = 1"), QStringLiteral("المستقيم y = −2")}, 0,
           QStringLiteral("محور التناظر مستقيم عمودي يمرّ بالرأس: معادلته x = α، وهنا α = 1.")}}},
        {QStringLiteral("integral"),
         {{0.55, QStringLiteral("ماذا يحدث عندما نزيد عدد المستطيلات تحت المنحنى؟"),
           {QStringLiteral("يقترب مجموع مساحاتها من المساحة تحت المنحنى"), QStringLiteral("يبتعد مجموع مساحاتها عن تلك المساحة")}, 0,
           QStringLiteral("كلما ضاقت المستطيلات صغر الفراغ بينها وبين المنحنى، فيقترب مجموعها من المساحة 1.125.")}}},
        {QStringLiteral("quadratic"),
         {{0.5, QStringLiteral("المنحنى يقطع محور الفواصل في نقطتين. ماذا نستنتج عن المميّز Δ؟"),
           {QStringLiteral("Δ > 0"), QStringLiteral("Δ < 0")}, 0,
           QStringLiteral("نقطتا تقاطع تعنيان حلّين مختلفين للمعادلة، وهذا عندما يكون Δ > 0.")}}},
        {QStringLiteral("func_comp"),
         {{0.5, QStringLiteral("القيمة g(x) تدخل الآن الآلة f. ماذا ستُخرج f؟"),
           {QStringLiteral("f(g(x))"), QStringLiteral("g(f(x))")}, 0,
           QStringLiteral("في التركيب f∘g نطبّق g أولاً ثم f: (f∘g)(x) = f(g(x)).")}}},
    };
    // Topics without a checkpoint, such as stats or linear, are simply absent. QHash's value()
    // then returns an empty list, so a caller can loop over the result without a separate test,
    // unlike with the const json table above.
    return checkpoints;
}
