// The lesson's lines and the practice questions, as a 3AS teacher writes them on the board.
#include "geometry/ComplexNumbersLesson.h"

namespace {

using Kind = ComplexNumbersLesson::LineKind;

// Holds bare pointers to string literals, so the table itself needs no QString built at program
// start; lesson() makes the QString copies the first time it is called.
struct Row {
    // Set by hand on each row and not worked out from the text: a full sentence can be Formula
    // when formulas carry it, and a Prose row can still hold formulas. Changing a kind changes how
    // line_source and line_size treat the row.
    Kind kind;
    // UTF-8 bytes mixing Arabic, Unicode symbols and TeX commands in one string. A TeX backslash
    // is doubled here because C++ reads a single one as an escape, so the stored text holds one
    // backslash before frac or sqrt.
    const char* text;
};

// Row order is the order of lesson()'s result. The section numbers 0) to 7) are typed into the
// heading texts, so a section added in the middle means renumbering those after it. A power or
// index longer than one character needs braces, as in i^{4k+r}, while a single letter may stand
// bare, as in z_A. Unlike one of the quiz questions, these rows carry no dollar signs around their
// TeX.
const Row LINES[] = {
    {Kind::Title, "📘 درس الأستاذ الذكي"},
    {Kind::Subtitle, "الأعداد المركّبة والتحويلات النقطية"},
    {Kind::Tag, "ملخّص شامل ومكثّف · 3 ثانوي · علوم تجريبية · تقني رياضي · رياضيات"},

    {Kind::Heading, "0) مدخل: مجموعة الأعداد المركّبة ℂ"},
    {Kind::Prose, "كل عدد مركّب يُكتب على الشكل z = x + iy حيث x و y عددان حقيقيان و i² = −1 ، والمجموعة ℂ تحوي ℝ"},
    {Kind::SubHeading, "قوى العدد i ودورها 4"},
    {Kind::Formula, "i⁰ = 1 ، i¹ = i ، i² = −1 ، i³ = −i ، وعمومًا i^{4k+r} = i^{r}"},
    {Kind::SubHeading, "تساوي عددين مركّبين والعمليات عليهما"},
    {Kind::Formula, "x + iy = x' + iy' يكافئ x = x' و y = y'"},
    {Kind::Formula, "المجموع (a + ib) + (c + id) = (a + c) + i(b + d)"},
    {Kind::Formula, "الجداء (a + ib)(c + id) = (ac − bd) + i(ad + bc)"},
    {Kind::Formula, "حاصل القسمة z₁/z₂ = \\frac{z₁\\overline{z₂}}{|z₂|²} مع z₂ ≠ 0 بضرب البسط والمقام في مرافق المقام"},

    {Kind::Heading, "1) الشكل الجبري، المرافق والطويلة"},
    {Kind::Formula, "z = x + iy حيث \\mathrm{Re}(z) = x جزؤه الحقيقي و \\mathrm{Im}(z) = y جزؤه التخيلي"},
    {Kind::SubHeading, "العدد المرافق"},
    {Kind::Formula, "\\overline{z} = x − iy و \\overline{\\overline{z}} = z"},
    {Kind::Formula, "\\overline{z + z'} = \\overline{z} + \\overline{z'} ، \\overline{zz'} = \\overline{z}·\\overline{z'} ، \\overline{\\left(\\frac{z}{z'}\\right)} = \\frac{\\overline{z}}{\\overline{z'}}"},
    {Kind::Formula, "z + \\overline{z} = 2\\mathrm{Re}(z) و z − \\overline{z} = 2i\\mathrm{Im}(z) ، ومنه z حقيقي يكافئ \\overline{z} = z"},
    {Kind::SubHeading, "الطويلة"},
    {Kind::Formula, "تعريفها |z| = \\sqrt{x² + y²} = \\sqrt{z\\overline{z}}"},
    {Kind::Formula, "|zz'| = |z|·|z'| ، \\left|\\frac{z}{z'}\\right| = \\frac{|z|}{|z'|} ، |z^{n}| = |z|^{n}"},
    {Kind::Formula, "المتباينة المثلثية |z + z'| ≤ |z| + |z'|"},

    {Kind::Heading, "2) الشكل المثلثي والشكل الأسي، العمدة"},
    {Kind::Formula, "إذا كان z ≠ 0 و r = |z| فإن z = r(\\cos θ + i\\sin θ) حيث θ = \\arg(z) عمدة له"},
    {Kind::Formula, "الشكل الأسي z = re^{iθ} مع e^{iθ} = \\cos θ + i\\sin θ"},
    {Kind::SubHeading, "خواص العمدة بترديد 2π"},
    {Kind::Formula, "\\arg(zz') ≡ \\arg(z) + \\arg(z') [2π] ، \\arg\\left(\\frac{z}{z'}\\right) ≡ \\arg(z) − \\arg(z') [2π]"},
    {Kind::Formula, "\\arg(z^{n}) ≡ n\\arg(z) [2π] ، \\arg(\\overline{z}) ≡ −\\arg(z) [2π] ، \\arg(−z) ≡ π + \\arg(z) [2π]"},
    {Kind::SubHeading, "دستور موافر ودستورا أولر"},
    {Kind::Formula, "لكل عدد صحيح n لدينا (\\cos θ + i\\sin θ)^{n} = \\cos(nθ) + i\\sin(nθ)"},
    {Kind::Formula, "\\cos θ = \\frac{e^{iθ} + e^{−iθ}}{2} و \\sin θ = \\frac{e^{iθ} − e^{−iθ}}{2i}"},
    {Kind::Formula, "لخطّ \\cos^{n}θ نعبّر عنه بدستوري أولر ثم ننشر ونجمع الحدود، مثلًا \\cos²θ = \\frac{1 + \\cos 2θ}{2}"},

    {Kind::Heading, "3) المعادلات من الدرجة الثانية والجذور التربيعية"},
    {Kind::SubHeading, "معادلة بمعاملات حقيقية az² + bz + c = 0 مع a ≠ 0"},
    {Kind::Formula, "المميّز Δ = b² − 4ac"},
    {Kind::Formula, "إذا كان Δ > 0 حلّان حقيقيان \\frac{−b ± \\sqrt{Δ}}{2a} ، وإذا كان Δ = 0 حلّ مضاعف −\\frac{b}{2a} ، وإذا كان Δ < 0 حلّان مترافقان \\frac{−b ± i\\sqrt{−Δ}}{2a}"},
    {Kind::Formula, "مجموع الحلّين z₁ + z₂ = −\\frac{b}{a} وجداؤهما z₁z₂ = \\frac{c}{a}"},
    {Kind::Formula, "مثال z² − 2z + 5 = 0 مميّزها Δ = −16 = (4i)² فحلّاها 1 + 2i و 1 − 2i"},
    {Kind::SubHeading, "الجذور التربيعية لعدد مركّب (رياضيات وتقني رياضي)"},
    {Kind::Formula, "نبحث عن δ = x + iy بحيث δ² = a + ib أي x² − y² = a و 2xy = b و x² + y² = \\sqrt{a² + b²}"},
    {Kind::Formula, "مثال الجذران التربيعيان للعدد 3 + 4i هما 2 + i و −2 − i"},
    {Kind::SubHeading, "معادلة بمعاملات مركّبة (رياضيات وتقني رياضي)"},
    {Kind::Formula, "نحسب Δ = b² − 4ac ثم نعيّن جذرًا تربيعيًا δ له فيكون الحلّان \\frac{−b ± δ}{2a}"},

    {Kind::Heading, "4) الجذور النونية (رياضيات وتقني رياضي)"},
    {Kind::SubHeading, "الجذور النونية للوحدة"},
    {Kind::Formula, "حلول z^{n} = 1 هي z_{k} = e^{i\\frac{2kπ}{n}} حيث k = 0, 1, …, n − 1"},
    {Kind::Formula, "صورها رؤوس مضلّع منتظم ذي n ضلعًا مرسوم في الدائرة المثلثية"},
    {Kind::Formula, "الجذور التكعيبية للوحدة 1 و j = e^{i\\frac{2π}{3}} و j² = \\overline{j} مع 1 + j + j² = 0"},
    {Kind::SubHeading, "الجذور النونية لعدد مركّب غير معدوم"},
    {Kind::Formula, "إذا كان a = re^{iα} فحلول z^{n} = a هي z_{k} = \\sqrt[n]{r}e^{i\\frac{α + 2kπ}{n}} حيث k = 0, 1, …, n − 1"},

    {Kind::Heading, "5) القراءة الهندسية وطبيعة المثلثات"},
    {Kind::Formula, "النقطة M(z) لاحقتها z ، والشعاع \\overrightarrow{AB} لاحقته z_B − z_A ، ومنتصف [AB] لاحقته \\frac{z_A + z_B}{2}"},
    {Kind::Formula, "النسبة \\frac{z_C − z_A}{z_B − z_A} طويلتها \\frac{AC}{AB} وعمدتها (\\overrightarrow{AB}, \\overrightarrow{AC})"},
    {Kind::Formula, "A و B و C على استقامة واحدة إذا كانت النسبة حقيقية، و (AB) ⊥ (AC) إذا كانت تخيلية صرفة"},
    {Kind::Formula, "المثلث ABC قائم في A إذا كانت النسبة تخيلية صرفة، ومتساوي الساقين رأسه A إذا كانت طويلتها 1"},
    {Kind::Formula, "قائم ومتساوي الساقين في A إذا كانت النسبة i أو −i ، ومتقايس الأضلاع إذا كانت e^{iπ/3} أو e^{−iπ/3}"},
    {Kind::Formula, "ABCD متوازي أضلاع يكافئ z_B − z_A = z_C − z_D أي للقطرين [AC] و [BD] المنتصف نفسه"},

    {Kind::Heading, "6) المجموعات النقطية"},
    {Kind::Formula, "|z − z_A| = r حيث r > 0 دائرة مركزها A ونصف قطرها r"},
    {Kind::Formula, "|z − z_A| = |z − z_B| محور القطعة [AB]"},
    {Kind::Formula, "\\arg(z − z_A) ≡ θ [2π] نصف مستقيم مبدؤه A ما عدا النقطة A"},
    {Kind::Formula, "\\arg\\left(\\frac{z_B − z}{z_A − z}\\right) ≡ \\frac{π}{2} [π] الدائرة التي قطرها [AB] ما عدا A و B"},
    {Kind::SubHeading, "المرجّح"},
    {Kind::Formula, "مرجّح الجملة (A, α) و (B, β) مع α + β ≠ 0 لاحقته z_G = \\frac{αz_A + βz_B}{α + β}"},

    {Kind::Heading, "7) التحويلات النقطية z' = az + b"},
    {Kind::Prose, "إذا كان a ≠ 1 تُكتب العبارة على الشكل المختصر z' − ω = a(z − ω) حيث ω = \\frac{b}{1 − a} لاحقة المركز"},
    {Kind::Formula, "الانسحاب z' = z + b شعاعه لاحقته b ، مثلًا z' = z + 2 − i انسحاب شعاعه لاحقته 2 − i"},
    {Kind::Formula, "التحاكي z' = kz + b مع k عدد حقيقي غير معدوم و k ≠ 1 نسبته k"},
    {Kind::Formula, "الدوران z' = e^{iθ}z + b زاويته θ ، مثلًا z' = iz دوران مركزه O وزاويته \\frac{π}{2}"},
    {Kind::Formula, "التشابه المباشر z' = az + b مع a = ke^{iθ} حيث k = |a| نسبته و θ = \\arg(a) زاويته"},
    {Kind::SubHeading, "مثال محلول"},
    {Kind::Prose, "نعيّن العبارة المركّبة للتشابه المباشر الذي مركزه O ونسبته \\frac{1}{2} وزاويته \\frac{2π}{3}"},
    {Kind::Formula, "لدينا a = \\frac{1}{2}e^{i\\frac{2π}{3}} = −\\frac{1}{4} + i\\frac{\\sqrt{3}}{4}"},
    {Kind::Formula, "والمركز O فإن b = 0 ومنه z' = \\left(−\\frac{1}{4} + i\\frac{\\sqrt{3}}{4}\\right)z"},

    {Kind::Closing, "— انتهى الدرس، والآن دور التدرّب —"},
};

// The raw form of a Question without its correct index: the position of the right option is fixed
// by convention here, and question_table() writes it out as 0.
struct QuestionRow {
    const char* q;
    // Give all four. A row with three would still compile with its last pointer null, and fromUtf8
    // would turn that null into an empty fourth option.
    const char* options[4];  // the right one first
    // Explains the answer by its value and not by its place among the options, so the hint stays
    // true when the options are put in another order.
    const char* hint;
};

// Each row must have one right option, which takes care in the wording. A translation is itself a
// direct similarity, so the fourth option for z' = z + (2 − i) says a similarity that is not an
// isometry; without that it would be right too. Likewise the ratio for triangle ABC is called
// non-zero, since a zero ratio would put C on A and leave no triangle. QUESTION_COUNT in the
// header is a separate 14, so adding or removing a row means changing it as well.
const QuestionRow QUESTIONS[] = {
    {"ما قيمة i² ؟", {"−1", "1", "i", "−i"}, "لأن i² = −1 بالتعريف"},
    {"ما مرافق العدد 3 + 2i ؟", {"3 − 2i", "−3 + 2i", "−3 − 2i", "2 + 3i"}, "مرافق a + ib هو a − ib أي نغيّر إشارة الجزء التخيلي"},
    {"ما طويلة العدد 3 + 4i ؟", {"5", "7", "25", "1"}, "|3 + 4i| = √(3² + 4²) = √25 = 5"},
    {"الشكل الأسي للعدد r(cos θ + i sin θ) مع r > 0 هو:",
     {"r·e^(iθ)", "r·e^(−iθ)", "θ·e^(ir)", "e^(irθ)"},
     "لأن e^(iθ) = cos θ + i sin θ حسب دستور أولر"},
    {"ما قيمة i¹³ ؟", {"i", "−i", "1", "−1"}, "لدينا 13 = 4×3 + 1 و i⁴ = 1 إذن i¹³ = i¹ = i دائمًا"},
    {"ما طبيعة التحويل z' = z + (2 − i) ؟", {"انسحاب", "تحاكٍ", "دوران", "تشابه مباشر غير تقايسي"},
     "العبارة من الشكل z' = z + b مع b = 2 − i وهي عبارة انسحاب"},
    {"ما لاحقة مركز التحويل z' = 2z + 1 ؟", {"−1", "1", "−½", "2"}, "النقطة الصامدة تحقق ω = 2ω + 1 ومنه ω = −1 وهي المركز"},
    {"حلول المعادلة z² = −9 في ℂ هي:", {"±3i", "±3", "±9i", "3 ± 3i"}, "لأن (3i)² = 9i² = −9 وكذلك (−3i)² = −9 أيضًا"},
    {"إذا كان $\\frac{z_C-z_A}{z_B-z_A}$ تخيليًا صرفًا غير معدوم فإن المثلث ABC:",
     {"قائم في A", "متساوي الساقين رأسه A", "متقايس الأضلاع", "قائم في B"},
     "عمدة النسبة ±π/2 أي الزاوية (AB, AC) قائمة"},
    {"مميّز المعادلة z² − 2z + 5 = 0 هو:", {"−16", "16", "−24", "24"}, "Δ = b² − 4ac = 4 − 20 = −16"},
    {"كم عدد حلول المعادلة z⁵ = 1 في ℂ ؟", {"5", "1", "2", "10"}, "للمعادلة zⁿ = 1 بالضبط n حلًّا هي الجذور النونية للوحدة"},
    {"إذا كان j = e^(2iπ/3) فإن 1 + j + j² يساوي:", {"0", "1", "−1", "3"}, "مجموع الجذور التكعيبية للوحدة معدوم"},
    {"ما طبيعة التحويل z' = (1 − i)z + 2 ؟", {"تشابه مباشر", "دوران", "تحاكٍ", "انسحاب"},
     "هنا a = 1 − i = √2·e^(−iπ/4) غير حقيقي وطويلته √2 ≠ 1 فهو تشابه مباشر نسبته √2 وزاويته −π/4 حول مركزه"},
    {"ما قيمة e^(iπ) ؟", {"−1", "1", "i", "0"}, "e^(iπ) = cos π + i sin π = −1"},
};

}  // namespace

// Returns a reference to one shared list that lasts until the program ends, so a caller may hold
// on to it without copying but cannot alter it.
const std::vector<ComplexNumbersLesson::LessonLine>& ComplexNumbersLesson::lesson() {
    // A function-local static is built on the first call, and the language runs its initialiser
    // once even if two threads arrive together. LINES is constant data, so this also works when
    // called while other files' globals are still being set up.
    static const std::vector<LessonLine> lines = [] {
        std::vector<LessonLine> out;
        // The bytes must be decoded as UTF-8: an Arabic letter takes two bytes, and reading them
        // as Latin-1 would give two wrong characters in its place.
        for (const Row& row : LINES) out.push_back({row.kind, QString::fromUtf8(row.text)});
        return out;
    }();
    return lines;
}

// The table in its written order, with the right option at index 0 in every entry. Shuffling
// belongs on a copy, and whoever moves the options must move correct with them: if "5" goes from
// first to third among the options for the modulus of 3 + 4i, correct must become 2.
const std::vector<ComplexNumbersLesson::Question>& ComplexNumbersLesson::question_table() {
    // Built once and then shared, like the list in lesson(), so a new round of the quiz can start
    // again from the same unshuffled entries.
    static const std::vector<Question> table = [] {
        std::vector<Question> out;
        for (const QuestionRow& row : QUESTIONS) {
            // Filled by position as q, options, correct, hint, so a change in the order of
            // Question's fields must be repeated here. The options start empty and the 0 already
            // names the one appended first.
            Question q{QString::fromUtf8(row.q), {}, 0, QString::fromUtf8(row.hint)};
            // Appending in array order is what makes correct = 0 true; for i² the list becomes −1,
            // 1, i, −i.
            for (const char* option : row.options) q.options << QString::fromUtf8(option);
            out.push_back(q);
        }
        return out;
    }();
    return table;
}
