/*
 * Builds the questions of the four clue topics and their extension questions from a seed, and
 * judges answers to the clue steps. Each topic has a builder that turns the parameters into three
 * steps whose results lead to one digit, and make_step pairs the wrong options with their
 * diagnoses. EscapeModel::puzzle picks the builder, adds the names and shuffles the options;
 * EscapeModel::answer rebuilds the same puzzle and compares the option at the chosen position. No
 * state is kept, so the shuffle must come out the same for a given seed and topic.
 */
#include "engine/SeededDraw.h"
#include "escape/EscapeModel.h"

#include <array>
#include <initializer_list>
#include <random>

using json = nlohmann::json;

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }
QString num(qint64 n) { return QString::number(n); }

// Fills each %d or %s of a template with the next argument, in order.
QString fill(const char* tmpl, std::initializer_list<QString> args) {
    // The arguments are ready-made texts, so %d and %s behave alike. Inserted text is not scanned
    // again, a marker without an argument left stays as written, and surplus arguments are
    // ignored. "x+%d" with 7 gives "x+7".
    const QString source = QString::fromUtf8(tmpl);
    QString out;
    auto next = args.begin();
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'%' && i + 1 < source.size() && (source[i + 1] == u'd' || source[i + 1] == u's') &&
            next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += source[i];
        }
    }
    return out;
}

// A distractor and the text explaining the error behind it; the option text later serves as the
// lookup key.
struct Wrong {
    QString option;
    const char* diagnosis;
};

// The right option first, then the distractors in order, each keyed to its diagnosis before any
// shuffle so the pairing survives it.
ClueStep make_step(QString prompt, QString formula, QString right, std::array<Wrong, 3> wrong,
                   std::array<const char*, 3> hints, const char* explanation, QString reason) {
    ClueStep step;
    step.prompt = std::move(prompt);
    step.formula = std::move(formula);
    // The answer is kept as text, not as a position, so shuffling the choices cannot invalidate
    // it. This is a copy because right is used again on the next line.
    step.answer = right;
    step.choices << right;
    for (const Wrong& w : wrong) {
        step.choices << w.option;
        // The map is keyed by the option's text, so the four options of a step must differ. Two
        // equal distractors would share one diagnosis, and a distractor equal to the answer would
        // be accepted as right.
        step.feedback.insert(w.option, text(w.diagnosis));
    }
    for (const char* hint : hints) step.hints << text(hint);
    step.explanation = text(explanation);
    step.reason_tex = std::move(reason);
    return step;
}

// Topic 0: a removable discontinuity of (x² − a²)/(x − a) and its continuous extension.
CluePuzzle limits(const EscapeParameters& p) {
    // With a = 7 the function is (x² − 49)/(x − 7), which simplifies to x + 7 away from 7. The
    // three steps then give x + 7, the limit 14 and c = 14 − 7 = 7.
    const int a = p.limit;
    CluePuzzle out;
    // The digit is the limit parameter itself, which EscapeModel::code writes first; the two must
    // change together.
    out.digit = a;
    out.given_tex = fill(R"(f(x)=\frac{x^2-%d}{x-%d},\quad x\ne %d)", {num(a * a), num(a), num(a)});
    out.steps.push_back(make_step(
        text("على مجموعة التعريف الموضّحة، اختر العبارة المكافئة للدالة."), out.given_tex, fill("x+%d", {num(a)}),
        {{{fill("x-%d", {num(a)}), "في فرق مربعين، عامل البسط الآخر هو x + a، لا x − a. لا تختزل إلا عاملاً مشتركاً."},
          {fill("x^2+%d", {num(a)}), "اختزال عامل مشترك لا يعني حذف المقام مع إبقاء البسط كما هو. حلّل البسط أولاً."},
          {num(2 * a), "نبحث عن عبارة بدلالة x على مجموعة التعريف، لا عن قيمة النهاية في نقطة."}}},
        {"ابدأ بتحليل البسط: فرق مربعين.", "اختزل العامل المشترك فقط عندما لا يساوي المقام صفراً.",
         "x² − a² = (x − a)(x + a). يبقى x + a، مع بقاء الشرط x ≠ a."},
        "الاختزال يعطي عبارة أبسط، لكنه لا يضيف النقطة المستبعدة إلى مجموعة تعريف الدالة الأصلية.",
        fill(R"(f(x)=x+%d,\quad x\ne %d)", {num(a), num(a)})));
    // For a = 7 the options are 14, 0, 7 and 15. They differ for each a in 2..9.
    out.steps.push_back(make_step(
        text("استعمل العبارة المبسّطة لحساب النهاية، لا تعوّض في الكسر الأصلي مباشرة."),
        fill(R"(\lim_{x\to %d} f(x))", {num(a)}), num(2 * a),
        {{{text("0"), "عدم تعريف f عند النقطة لا يجعل النهاية صفراً. احسب ما تقترب منه x + a."},
          {num(a), "يوجد حدّان عند التعويض في x + a؛ لا تنسَ إضافة الثابت a."},
          {num(2 * a + 1), "عوّض الفاصلة المقصودة بالضبط في العبارة المبسّطة؛ لا تنتقل إلى فاصلة مجاورة."}}},
        {"قرب النقطة، الدالة تساوي x + a.", "نهاية الدالة التآلفية تساوي قيمتها عند النقطة.", "عوّض x بقيمة a في x + a."},
        "عدم تعريف الدالة في نقطة لا يمنع وجود نهاية عندها.",
        fill(R"(\lim_{x\to %d}(x+%d)=%d)", {num(a), num(a), num(2 * a)})));
    // The options are a, 2a, 0 and a + 1. They rely on a being at least 2: with a = 1, 2a and a +
    // 1 would both be 2.
    out.steps.push_back(make_step(
        text("نعرّف دالة جديدة كما يلي. اختر قيمة c التي تجعلها مستمرة عند النقطة المستبعدة؛ هذه القيمة هي رقم الدليل الأول."),
        fill(R"(g(x)=\begin{cases}f(x)-%d&x\ne %d\\c&x=%d\end{cases})", {num(a), num(a), num(a)}), num(a),
        {{{num(2 * a), "انتبه: الدالة الجديدة هي f ناقص a. قيمة التمديد لا تساوي نهاية f وحدها."},
          {text("0"), "صورة f غير المعرّفة لا تحدّد النهاية؛ قارن c بنهاية f ناقص a."},
          {num(a + 1), "يجب أن تطابق قيمة c النهاية تماماً، لا قيمة قريبة منها."}}},
        {"الاستمرارية تعني: قيمة الدالة تساوي نهايتها.", "نهاية g تساوي نهاية f ناقص a.", "القيمة المطلوبة هي 2a − a = a."},
        "وصلنا بين التحليل والنهاية والاستمرارية؛ رقم الدليل هو قيمة التمديد المستمر.",
        fill("c=%d-%d=%d", {num(2 * a), num(a), num(a)})));
    return out;
}

// Topic 1: h(x) = x² − 2bx + c, its derivative, the vertex b and the minimum m = c − b².
CluePuzzle derivatives(const EscapeParameters& p) {
    const int b = p.vertex;
    const int m = p.minimum;
    // Choosing the constant from the vertex and the minimum makes both whole numbers. For b = 2
    // and m = 4, c = 8 and h(x) = x² − 4x + 8, with h(2) = 4 − 8 + 8 = 4.
    const int c = b * b + m;
    CluePuzzle out;
    // The digit is the minimum's value, not the vertex, and must match the second digit of
    // EscapeModel::code.
    out.digit = m;
    out.given_tex = fill("h(x)=x^2-%dx+%d", {num(2 * b), num(c)});
    out.steps.push_back(make_step(
        text("تعمل الشاشة بدالة معرفة على الأعداد الحقيقية. اختر مشتقتها."), out.given_tex, fill("2x-%d", {num(2 * b)}),
        {{{fill("2x-%d", {num(b)}), "مشتقة الحد الخطي تُبقي معامله كاملاً؛ لا تقسم معامل x على اثنين."},
          {fill("x^2-%d", {num(2 * b)}), "مشتقة x² هي 2x؛ لا يبقى الحد التربيعي كما هو."},
          {fill("2x+%d", {num(2 * b)}), "مشتقة الحد الخطي السالب تبقى سالبة؛ راجع الإشارة."}}},
        {"اشتق كل حد على حدة.", "مشتقة الثابت صفر، ومشتقة x² هي 2x.", "مشتقة −2bx هي −2b."},
        "المشتقة تحدّد اتجاه تغيّر الدالة، لا ارتفاع منحناها.", fill("h'(x)=2x-%d", {num(2 * b)})));
    // For b = 1 the neighbour b + 1 would read like 2b; the neighbour on the other side keeps the
    // four options apart and fits the same diagnosis.
    const int neighbour = b + 1 == 2 * b ? b - 1 : b + 1;
    out.steps.push_back(make_step(
        text("حل معادلة انعدام المشتقة. هذه الفاصلة تحدّد رأس القطع المكافئ."), text("h'(x)=0"), num(b),
        {{{num(2 * b), "لحل 2x − 2b = 0، نقسم المعاملين على 2؛ لا نأخذ 2b فاصلةً للرأس."},
          {num(-b), "انقل الحد الثابت للطرف الآخر مع تغيير الإشارة، ثم اقسم على 2."},
          {num(neighbour), "راجع حل المعادلة؛ موضع الرأس ليس فاصلة مجاورة للحل."}}},
        {"استعمل المشتقة التي وجدتها.", "حل 2x − 2b = 0.", "قسمة الطرفين على 2 تعطي x = b."},
        "المشتقة سالبة قبل هذه الفاصلة وموجبة بعدها، لذلك تتحقق فيها قيمة صغرى.",
        fill(R"(2x-%d=0\iff x=%d)", {num(2 * b), num(b)})));
    // The third option is c + 1 rather than c: for b = 1, c equals m + 1 and would repeat the
    // first distractor. With m = 4 and b = 2 the options are 4, 5, 9 and −4; the last differs from
    // the answer because m is at least 1.
    out.steps.push_back(make_step(
        text("احسب القيمة الصغرى للدالة. انتبه: نريد القيمة لا الفاصلة؛ إنها رقم الدليل الثاني."),
        fill(R"(\min_{x\in\mathbb{R}} h(x)=h(%d))", {num(b)}), num(m),
        {{{num(m + 1), "القيمة الصغرى تُحسب بالتعويض الدقيق في h، لا بإضافة واحد إلى الناتج."},
          {num(m + b * b + 1), "الثابت في h ليس وحده القيمة الصغرى؛ يجب حساب الحدين اللذين يحتويان x أيضاً."},
          {num(-m), "راجع إشارات الحدود عند التعويض؛ معامل المربع موجب والقيمة الصغرى هنا موجبة."}}},
        {"عوّض الفاصلة السابقة في h، وليس في h′.", "استعمل h(b) = b² − 2b² + c.", "القيمة الصغرى هي c − b²."},
        "التمييز بين مكان القيمة الصغرى وقيمتها هو مفتاح هذا القفل.",
        fill("h(%d)=%d-%d+%d=%d", {num(b), num(b * b), num(2 * b * b), num(c), num(m)})));
    return out;
}

// Topic 2: q(x) = 2ax + b on [0, 2], its antiderivative, the area A = 4a + 2b and the height A / 2.
CluePuzzle integral(const EscapeParameters& p) {
    const int a = p.a;
    const int b = p.b;
    // The area is Q(2) − Q(0) with Q(x) = ax² + bx, so it is twice the height by construction and
    // the division in the third step is exact. For a = 2 and b = 2 the area is 12 and the height
    // 6.
    const int area = 4 * a + 2 * b;
    const int height = 2 * a + b;
    CluePuzzle out;
    // Must match the third digit of EscapeModel::code, which works out 2a + b on its own.
    out.digit = height;
    out.given_tex = fill(R"(q(x)=%dx+%d,\quad x\in[0,2])", {num(2 * a), num(b)});
    // The options are compared as texts. The first distractor ends in a bare constant while the
    // others end in x, so it stays apart from them even when a and b are 1.
    out.steps.push_back(make_step(
        text("الدالة موجبة على المجال من صفر إلى اثنين. اختر دالة أصلية لها على الأعداد الحقيقية."),
        fill("q(x)=%dx+%d", {num(2 * a), num(b)}), EscapeModel::quadratic(a, b),
        {{{fill("%dx^2+%d", {num(a), num(b)}), "مشتقة الثابت صفر؛ نحتاج الحد bx حتى نحصل على b بعد الاشتقاق."},
          {EscapeModel::quadratic(2 * a, b), "قاعدة القوة تتطلّب قسمة معامل x على اثنين عند إيجاد دالة أصلية."},
          {EscapeModel::quadratic(a, 2 * b), "مشتقة bx تساوي b، وليست 2b؛ لا تضاعف معامل الحد الخطي."}}},
        {"يمكنك التحقق باشتقاق كل اقتراح.", "الدالة الأصلية لـ 2ax هي ax².",
         "الدالة الأصلية للثابت b هي bx؛ نختار ثابت التكامل صفراً."},
        "أي دالة أصلية تختلف عن هذه بثابت؛ اخترنا واحدة لحساب التكامل.",
        text("Q(x)=") + EscapeModel::quadratic(a, b)));
    // For a = 2 and b = 2 the options are 12, 6, 14 and 4. The last leaves out the constant term
    // and differs from the height because b is at least 1.
    out.steps.push_back(make_step(
        text("احسب مساحة المنطقة تحت المنحنى بين صفر واثنين، باستعمال الدالة الأصلية."),
        fill(R"(A=\int_0^2(%dx+%d)\,dx)", {num(2 * a), num(b)}), num(area),
        {{{num(height), "هذا يخلط المساحة بارتفاع مستطيل مكافئ. احسب أولاً Q(2) ناقص Q(0) دون قسمة."},
          {num(area + 2), "راجع التعويض عند الطرفين؛ لا نضيف عرض المجال إلى قيمة التكامل."},
          {num(2 * a), "المساحة تشمل مساهمة الحد الثابت أيضاً، ولا تساوي معامل x فقط."}}},
        {"لأن الدالة موجبة، التكامل يساوي المساحة.", "استعمل Q(2) − Q(0).", "عند x = 2، نحصل على 4a + 2b."},
        "المساحة موجبة هنا؛ لا نستبدل التكامل بقيمة الدالة عند الطرف فقط.",
        fill(R"(A=%d\cdot 2^2+%d\cdot 2=%d)", {num(a), num(b), num(area)})));
    // The height ranges from 3 to 9, so its double is never one of its neighbours. At the low end
    // the options are 3, 6, 4 and 2.
    out.steps.push_back(make_step(
        text("نريد مستطيلاً عرضه اثنان وله المساحة نفسها. ما ارتفاعه؟ الارتفاع هو رقم الدليل الثالث."), text("2H=A"),
        num(height),
        {{{num(area), "المساحة ليست الارتفاع. في المستطيل: الارتفاع = المساحة ÷ العرض."},
          {num(height + 1), "الارتفاع يجب أن يحقق 2H = A بالضبط؛ تحقق بضربه في العرض."},
          {num(height - 1), "الارتفاع يجب أن يحقق 2H = A بالضبط؛ تحقق بضربه في العرض."}}},
        {"مساحة المستطيل = العرض × الارتفاع.", "اقسم المساحة التي وجدتها على 2.", "H = A ÷ 2 = 2a + b."},
        "هذا الارتفاع يمثّل القيمة المتوسطة للدالة على المجال؛ ربطنا التكامل بتمثيل هندسي.",
        fill(R"(H=\frac{%d}{2}=%d)", {num(area), num(height)})));
    return out;
}

// Topic 3: two draws without replacement from r red balls among n.
CluePuzzle probability(const EscapeParameters& p) {
    const qint64 r = p.r;
    const qint64 n = p.n;
    // Ordered draws are counted: r(r − 1) red pairs out of n(n − 1) pairs. For r = 3 and n = 9
    // that is 6 out of 72.
    const qint64 both = r * (r - 1);
    const qint64 pairs = n * (n - 1);
    CluePuzzle out;
    // The same reduction as in EscapeModel::code, whose last digit must equal this one. 6 and 72
    // have the divisor 6, so the digit is 1.
    out.digit = int(both / EscapeModel::gcd(both, pairs));
    out.given_text = fill("الكيس: %d حمراء و%d زرقاء. سحبتان دون إرجاع. A: الأولى حمراء؛ B: الثانية حمراء.", {num(r), num(n - r)});
    const QString statement = fill(
        "نسحب كرتين بالتتابع دون إرجاع من كيس فيه %d كرات حمراء و%d زرقاء، والكرات متساوية الاحتمال. A: الأولى حمراء؛ B: الثانية حمراء. ",
        {num(r), num(n - r)});
    // fraction reduces its result, so two options with equal values would also be equal texts. For
    // r = 3 and n = 9 these are 1/3, 1/4 and 1/12.
    const QString first = EscapeModel::fraction(r, n);
    const QString second = EscapeModel::fraction(r - 1, n - 1);
    const QString joint = EscapeModel::fraction(both, pairs);
    // For r = 3 and n = 9 the options are 1/3, 2/3, 3/8 and 2/9. Red and blue shares cannot
    // coincide, since r is at most 5 while there are 6 to 8 blue balls.
    out.steps.push_back(make_step(
        statement + text("ما احتمال A؟"), text("P(A)=?"), first,
        {{{EscapeModel::fraction(n - r, n), "الحدث A يعني حمراء أولى؛ عدد الزرقاء يخص الحدث المتمم."},
          {EscapeModel::fraction(r, n - 1), "قبل السحب الأول لم تنقص أي كرة من الكيس؛ راجع المجموع في المقام."},
          {EscapeModel::fraction(r - 1, n), "قبل السحب الأول لم ينقص عدد الكرات الحمراء بعد."}}},
        {"كل الكرات لها فرصة السحب نفسها.", "الاحتمال = عدد الحالات الملائمة ÷ عدد الحالات الممكنة.",
         "قبل السحب: r حمراء من مجموع n."},
        "هذا الاحتمال يُحسب قبل سحب أي كرة.", fill("P(A)=%s", {first})));
    // The condition takes one red ball out of both counts: 2 of the remaining 8, or 1/4. The
    // distractors are 1/3, 3/8 and 6/8 = 3/4.
    out.steps.push_back(make_step(
        text("نعلم أن الكرة الأولى حمراء. بعد سحبها دون إرجاع، ما احتمال أن تكون الثانية حمراء؟"),
        text(R"(P(B\mid A)=?)"), second,
        {{{first, "بعد العلم أن الأولى حمراء وسحبها دون إرجاع، تتغيّر الأعداد؛ لا نستخدم الكيس الأصلي."},
          {EscapeModel::fraction(r, n - 1), "المجموع نقص بواحد، لكن عدد الحمراء نقص بواحد أيضاً."},
          {EscapeModel::fraction(n - r, n - 1), "نريد حمراء ثانية، لا زرقاء؛ احسب الحمراء الباقية في البسط."}}},
        {"تم سحب كرة حمراء ولم تُعَد إلى الكيس.", "يتناقص عدد الحمراء والمجموع بواحد.", "بقي r − 1 حمراء من n − 1 كرة."},
        "الشرط يغيّر محتوى الكيس؛ السحبتان ليستا مستقلتين هنا.", fill(R"(P(B\mid A)=%s)", {second})));
    // For r = 3 and n = 9 the options are 1/12, 1/9, 1/3 and 1/4. They rely on r being at least 2:
    // with r = 1 the answer would be 0, and red then blue would have the same chance as red alone.
    out.steps.push_back(make_step(
        text("احسب احتمال أن تكون الكرتان حمراوين معاً. بعد الاختزال، بسط هذا الاحتمال هو رقم الدليل الرابع."),
        text(R"(P(A\cap B)=?)"), joint,
        {{{EscapeModel::fraction(r * r, n * n), "هذا يفترض الإرجاع أو الاستقلال. دون إرجاع نحتاج الاحتمال الشرطي للسحبة الثانية."},
          {first, "هذا احتمال الأولى وحدها؛ التقاطع يتطلب أن تتحقق السحبتان معاً."},
          {EscapeModel::fraction(r * (n - r), pairs), "هذا يصف حمراء ثم زرقاء؛ الحدث المطلوب هو حمراوان."}}},
        {"نحتاج احتمال تقاطع الحدثين.", "استعمل P(A ∩ B) = P(A) × P(B | A).",
         "اضرب الكسرين ثم اختزل الناتج؛ لا تضرب P(A) في P(B) باعتبار الاستقلال."},
        "رقم الدليل هو البسط بعد الاختزال، لا المقام ولا عدد الكرات.",
        fill(R"(P(A\cap B)=%s\times%s=%s)", {first, second, joint})));
    return out;
}

// The generator repeats for a seed on every run: the screen shows the options of the puzzle it
// built, and answer rebuilds the puzzle and compares by position.
std::mt19937 generator(qint64 value) { return std::mt19937(std::uint32_t(quint64(value))); }

}  // namespace

QString EscapeModel::fraction(qint64 n, qint64 d) {
    // The divisor is 0 only when n and d are both 0, and the test below keeps that case from
    // dividing by zero. 6 over 72 becomes 1 over 12.
    const qint64 g = gcd(n < 0 ? -n : n, d < 0 ? -d : d);
    if (g != 0) {
        n /= g;
        d /= g;
    }
    // Moves a minus sign from the denominator to the numerator, so equal fractions give equal
    // texts: 3 over −6 becomes −1 over 2.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Whole values are written without a fraction; 0 over 5 reduces to 0 over 1 and reads 0.
    if (d == 1) return num(n);
    return fill(R"(\frac{%d}{%d})", {num(n), num(d)});
}

QString EscapeModel::quadratic(qint64 a, qint64 b) {
    // A coefficient of 1 is left out: (1, 3) gives x^2+3x. The plus sign is fixed, so b has to be
    // positive, as it is in the calls from integral.
    return (a == 1 ? QString() : num(a)) + QStringLiteral("x^2+") + (b == 1 ? QString() : num(b)) + QStringLiteral("x");
}

CluePuzzle EscapeModel::puzzle(qint64 seed, int topic) {
    const EscapeParameters p = parameters(seed);
    CluePuzzle out;
    switch (topic) {
    case 0: out = limits(p); break;
    case 1: out = derivatives(p); break;
    case 2: out = integral(p); break;
    case 3: out = probability(p); break;
    // An unknown topic leaves here with an empty puzzle, before it could index NAMES and LESSONS.
    default: return {};
    }
    out.name = NAMES[topic];
    out.lesson = LESSONS[topic];
    // Seed and topic both enter the value, so the topics of one room start from different draws:
    // seed 14 gives 518 for topic 0 and 720 for topic 2. Changing this or the order of the choices
    // changes which position holds the right option.
    std::mt19937 draws = generator(seed * 37 + topic * 101);
    for (ClueStep& step : out.steps) SeededDraw::shuffle(draws, step.choices);
    return out;
}

EscapeAnswer EscapeModel::answer(const json& session, int topic, int choice) {
    // Works on a cleaned copy. The early returns leave valid false for no session, an escaped
    // room, a topic or position outside 0..3, or a finished clue; they also keep the indexing
    // below in range.
    json s = clean(session);
    if (s.empty() || s["escaped"].get<bool>() || topic < 0 || topic > 3) return {};
    const int done = s["steps"][topic].get<int>();
    if (done >= 3) return {};
    if (choice < 0 || choice > 3) return {};
    EscapeAnswer out;
    out.valid = true;
    out.step = puzzle(s["seed"].get<qint64>(), topic).steps[done];
    // The position refers to the shuffled order of the rebuilt puzzle, so the caller must have
    // shown the choices in the order puzzle returned them.
    out.correct = out.step.choices[choice] == out.step.answer;
    // A wrong answer leaves the steps as they were and is not recorded here: mark_mistake does
    // that on the session. done keeps the count from before the answer, so finished tests done +
    // 1.
    if (out.correct) s["steps"][topic] = done + 1;
    out.finished = out.correct && done + 1 == 3;
    out.feedback = out.correct ? QString() : out.step.feedback.value(out.step.choices[choice]);
    // The session is moved out last, after the seed and steps have been read from it.
    out.session = std::move(s);
    return out;
}

// Takes no session, so an extension moves neither the clue's steps nor the score. An out-of-range
// seed gives an empty step here, where parameters alone would clamp it.
ClueStep EscapeModel::extension(qint64 seed, int topic) {
    if (topic < 0 || topic > 3 || seed < 1 || seed > MAX_SEED) return {};
    const EscapeParameters p = parameters(seed);
    // A shift of 1 to 3 for the first two topics; seed 14 gives 1 + 2 = 3.
    const int k = int(1 + seed % 3);
    ClueStep out;
    // Puts the right option first and leaves hints and feedback empty. As in make_step, the wrong
    // options must differ from the answer and from each other.
    auto set = [&out](QString prompt, QString formula, QString right, QStringList wrong, const char* explanation,
                      QString reason) {
        out.prompt = std::move(prompt);
        out.formula = std::move(formula);
        out.answer = right;
        out.choices = QStringList{right} + wrong;
        out.explanation = text(explanation);
        out.reason_tex = std::move(reason);
    };
    switch (topic) {
    case 0: {
        // Seed 14 has limit 7 and k = 3, so the result is 11 and the distractors are 14, 15 and
        // −12. The result is at least 4 − 3 = 1, which keeps the negative option apart.
        const int result = 2 * p.limit - k;
        set(text("جهاز الأرشيف طرح ثابتًا من الدالة. كيف تتغيّر النهاية؟ استعمل f التي درستها في الدليل."),
            fill(R"(\lim_{x\to %d}(f(x)-%d))", {num(p.limit), num(k)}), num(result),
            {num(2 * p.limit), num(result + k + 1), num(-result - 1)},
            "طرح ثابت من الدالة يطرح الثابت نفسه من نهايتها.",
            fill("%d-%d=%d", {num(2 * p.limit), num(k), num(result)}));
        break;
    }
    case 1: {
        // With minimum 4 and k = 3 the result is 7, against 4, 8 and −7. Both terms are positive,
        // so the result never equals the old minimum or its own negative.
        const int result = p.minimum + k;
        set(text("رُفعت الشاشة كلها إلى الأعلى. إذا كانت g هي h مضافًا إليها الثابت، فما القيمة الصغرى الجديدة؟ فاصلة الرأس لا تتغيّر."),
            fill("g(x)=h(x)+%d", {num(k)}), num(result), {num(p.minimum), num(result + 1), num(-result)},
            "الإزاحة الرأسية ترفع القيمة الصغرى بمقدار الثابت، ولا تغيّر فاصلة الرأس.",
            fill(R"(\min g=%d+%d=%d)", {num(p.minimum), num(k), num(result)}));
        break;
    }
    // The answer is 2 whatever the seed, as the added strip is 2 wide and 1 high; the seed affects
    // just the order of the options.
    case 2:
        set(text("أضفنا وحدة واحدة إلى ارتفاع المنحنى كله بين صفر واثنين. كم تزيد المساحة، لا كم تصبح؟"),
            text(R"(\int_0^2(q(x)+1)\,dx-\int_0^2q(x)\,dx)"), text("2"), {text("1"), text("0"), text("4")},
            "الجزء المضاف مستطيل عرضه اثنان وارتفاعه واحد؛ لذلك تزيد المساحة بوحدتين.",
            text(R"(\Delta A=\int_0^2 1\,dx=2)"));
        break;
    // Reached for topic 3 alone, as the range check above has turned other values away.
    default: {
        const qint64 r = p.r;
        const qint64 n = p.n;
        const QString single = fraction(r, n);
        // With replacement the two draws have the same chance. For r = 3 and n = 9 the answer is
        // 1/9, and the distractors are 1/12 (the clue's own answer), 1/3 and 2/3.
        const QString squared = fraction(r * r, n * n);
        set(text("غيّرنا قاعدة الكيس: نُرجع الكرة الأولى قبل السحب الثاني. ما احتمال حمراوين الآن؟ نفس أعداد كرات الدليل، لكن مع الإرجاع."),
            fill(R"(P(A\cap B)\quad r=%d,\quad n=%d)", {num(r), num(n)}), squared,
            {fraction(r * (r - 1), n * (n - 1)), single, fraction(n - r, n)},
            "مع الإرجاع يعود الكيس إلى حالته الأولى؛ نضرب احتمال الحمراء في نفسه، بخلاف الدليل الأصلي دون إرجاع.",
            fill(R"(P(A\cap B)=%s\times%s=%s)", {single, single, squared}));
        break;
    }
    }
    // Uses other factors than puzzle does, so the clue and its extension start from different
    // values: for seed 14 and topic 0, 845 here against 518 there. The right option is found again
    // through answer, which holds its text.
    std::mt19937 draws = generator(seed * 59 + topic * 127 + 19);
    SeededDraw::shuffle(draws, out.choices);
    return out;
}
