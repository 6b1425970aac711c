// The full function study: one scrolling page over the whole screen with the function and its
// derivatives, the domain, an interval the pupil sets (finite or open to ±∞), its own plot, the
// unified table with its summary, the derivative's steps, the tangent at a point, the limits, the
// asymptotes and continuity. Every change of the interval recomputes the whole page.
#include "graph/GraphCalculatorGame.h"

#include "engine/Containers.h"
#include "engine/Layer.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "graph/ExprParser.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphCanvas.h"
#include "graph/GraphUi.h"
#include "graph/PinchPanZoom.h"
#include "graph/SignVarTableCanvas.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/label/MathParser.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Shown in a bound field while its side is open, and reused in the toggle labels. _refresh_study2
// skips reading the field of an open side, so this text is not parsed as a number there.
const QString NEG_INF_TEXT = QStringLiteral("−∞");
const QString POS_INF_TEXT = QStringLiteral("+∞");
const QColor FUNC_LIGHT{0x21, 0x66, 0x42}, FUNC_DARK{0x72, 0xBC, 0x8F};
const QColor DOMAIN_LIGHT{0x25, 0x63, 0xA6}, DOMAIN_DARK{0x79, 0xBD, 0xED};
const QColor PRIME_INK{0xC8, 0x86, 0x2A};
const QColor STEP_INK{0xC9, 0xCF, 0xE8};
const QColor RESULT_INK{0x2F, 0xA9, 0x71};

// With no Palette service the page counts as light, so every colour chosen through here still has
// a defined value.
bool light_mode() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    return look ? look->is_light() : true;
}

// The math label's own test, so a line counts as Arabic exactly when the label lays it out so.
bool arabic_letter(QChar c) { return MathParser::is_arabic_char(c.unicode()); }

}  // namespace

// A derivative step as a formula line: each stretch between Arabic words that holds a formula,
// typed out or already between "$", becomes one formula, so a right-to-left line keeps it whole
// and in its own order ("(u - v)′ = u′ - v′" was reordered around its primes and brackets).
QString GraphCalculatorGame::_step_line_source(const QString& step) {
    // Characters trimmed from both ends of a stretch, so spaces and punctuation next to an Arabic
    // word stay in the running text instead of entering the formula.
    static const QString edge = QStringLiteral(" \t\u00A0—:،؛.");
    QString out;
    qsizetype i = 0;
    const qsizetype n = step.size();
    while (i < n) {
        // Arabic letters pass through one at a time. The space after a word is not a letter, so it
        // begins the next stretch and is split off again by the trimming.
        if (arabic_letter(step[i])) {
            out += step[i++];
            continue;
        }
        // A stretch without Arabic letters; "$" spans inside it count as part of it.
        const qsizetype from = i;
        // Inside a "$" span an Arabic letter does not end the stretch, so a formula containing one
        // is not cut in two. A "$" without its partner leaves this true and carries the stretch to
        // the end of the step.
        bool in_math = false;
        while (i < n && (in_math || !arabic_letter(step[i]))) {
            if (step[i] == QLatin1Char('$')) in_math = !in_math;
            ++i;
        }
        // [a, b) shrinks to the core: the stretch " (u - v)′: " gives "(u - v)′", with the leading
        // space and the trailing ": " left outside. A stretch of edge characters alone ends with a
        // == b and an empty core.
        qsizetype a = from, b = i;
        while (a < b && edge.contains(step[a]) && step[a] != QLatin1Char('$')) ++a;
        while (b > a && edge.contains(step[b - 1]) && step[b - 1] != QLatin1Char('$')) --b;
        QString core = step.mid(a, b - a);
        // An ASCII letter or digit, or an existing "$", makes the core a formula. A lone bracket,
        // dash or "=" between two words has none of these and stays plain text.
        const bool formula = std::any_of(core.cbegin(), core.cend(), [](QChar c) {
            return c == QLatin1Char('$') || (c.unicode() < 0x80 && c.isLetterOrNumber());
        });
        // The inner dollars go before the new pair is put round the whole, so "$u$ + $v$" becomes
        // the single formula "$u + v$". When a "$" was left unclosed the core stays as typed,
        // since its pairs cannot be told apart.
        if (formula && !in_math) core = QLatin1Char('$') + core.remove(QLatin1Char('$')) + QLatin1Char('$');
        // The trimmed ends go back on either side of the core, so no character of the step is lost
        // apart from the inner dollars.
        out += step.mid(from, a - from) + core + step.mid(b, i - b);
    }
    // A line of formulas alone would be laid out left to right, its number at the left among
    // lines numbered at the right; the invisible Arabic letter mark keeps it with them.
    if (!std::any_of(out.cbegin(), out.cend(), arabic_letter)) out.prepend(QChar(0x061C));
    return out;
}

namespace {

// Appends an empty horizontal row to the box, whose layout must already exist; the layout makes
// the row a child of the box, which then owns it.
QWidget* row_of(QWidget* box, int spacing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    box->layout()->addWidget(row);
    return row;
}

// Appends to the end of the box like row_of, so the order of these calls in _open_study is the
// order of the lines on the page. The label starts without a source, and _refresh_study2 sets it.
MathTeXLabel* math_label(QWidget* box, int size, const QColor& ink, const char* name) {
    auto* label = new MathTeXLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->font_size = size;
    label->set_color(ink);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    box->layout()->addWidget(label);
    return label;
}

// The summary as shown: each "x=value" held left to right (a long value gets places to wrap), and
// no line ending in spaces, which push a right-to-left line past the label's edge.
QString summary_lines(QString tagged) {
    // The value ends at a space or at "[", so in "x=2[/color]" just "x=2" is taken and the closing
    // tag stays outside the left-to-right run.
    static const QRegularExpression point(QStringLiteral("x=[^\\s\\[]+"));
    QString out;
    qsizetype from = 0;
    // Copies the text between matches unchanged and wraps each match; from marks the end of the
    // last one. The tail after the final match is added below, and it is the whole text when
    // nothing matched.
    for (auto it = point.globalMatch(tagged); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += tagged.mid(from, m.capturedStart() - from) + GraphUi::ltr_run(m.captured());
        from = m.capturedEnd();
    }
    out += tagged.mid(from);
    // Moves nothing but the spaces: "x=1  [/color]" becomes "x=1[/color]", with the tag put back
    // through the captured group.
    static const QRegularExpression trailing(QStringLiteral(" +(\\[/color\\])"));
    return out.replace(trailing, QStringLiteral("\\1"));
}

}  // namespace

// --- typography ---------------------------------------------------------------------------------

QColor GraphCalculatorGame::_study_text_color(bool secondary) const {
    if (light_mode()) return secondary ? QColor(0x51, 0x59, 0x6B) : QColor(0x25, 0x2D, 0x3D);
    return secondary ? QColor(0xB3, 0xC6, 0xDC) : QColor(0xF4, 0xF8, 0xFD);
}

// Gives the box its own theme, font, ink and spacing. It runs before the page is filled, so that
// widgets added later come under these settings; a null box is ignored.
void GraphCalculatorGame::_style_study_typography(QWidget* box) {
    if (!box) return;
    // The app's face is the packaged Arabic one with DejaVu for symbols; bold runs load its bold file.
    PageKit::font(18, true);
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    auto base = look ? look->current_theme() : nullptr;
    // The study changes a duplicate, because writing its sizes and colours into the current theme
    // would reach other users of that theme. Without a palette or a theme it starts from a new
    // one.
    auto theme = base ? base->duplicate() : std::make_shared<Theme>();
    theme->set_default_font_size(18);
    const QColor ink = _study_text_color();
    theme->set_color(QStringLiteral("font_color"), QStringLiteral("Label"), ink);
    theme->set_color(QStringLiteral("default_color"), QStringLiteral("RichTextLabel"), ink);
    theme->set_constant(QStringLiteral("line_spacing"), QStringLiteral("Label"), 6);
    theme->set_constant(QStringLiteral("line_separation"), QStringLiteral("RichTextLabel"), 6);
    Themes::set_theme(box, theme);
    box->setFont(PageKit::font(18));
    PageKit::set_colour(box, ink);
    if (auto* column = qobject_cast<QBoxLayout*>(box->layout())) column->setSpacing(16);
}

// Keeps the label's pixel size and makes the face bold. Both the size and the text must be set
// before the call: the size is read from the font (20 when the font has no pixel size) and the
// direction from the text.
void GraphCalculatorGame::_study_heading(QLabel* label) {
    if (!label) return;
    QFont face = PageKit::font(label->font().pixelSize() > 0 ? label->font().pixelSize() : 20, true);
    const QStringList families = QGuiApplication::font().families();
    if (!families.isEmpty()) face.setFamilies({families.front()});  // the Arabic face alone
    label->setFont(face);
    label->setWordWrap(true);
    // AlignAbsolute keeps the heading at the physical right. Without it Qt mirrors AlignRight to
    // the left in a right-to-left label.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setLayoutDirection(label->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

// Walks the buttons that exist at the time of the call, at any depth, so _open_study calls it
// after the last one is added.
void GraphCalculatorGame::_prepare_study_controls(QWidget* tree) {
    if (!tree) return;
    for (QAbstractButton* button : tree->findChildren<QAbstractButton*>()) {
        auto* kit = qobject_cast<KitButton*>(button);
        // The checkable buttons here are the two infinity toggles: they stay on one line with a
        // wider minimum, and skip the general sizes below.
        if (button->isCheckable()) {
            if (kit) kit->set_autowrap(false);
            button->setMinimumWidth(192);
            continue;
        }
        // A floor, not a fixed size: a minimum height of 30 rises to 48, while one already at 56
        // is kept.
        button->setMinimumHeight(std::max(48, button->minimumHeight()));
        button->setMinimumWidth(std::max(88, button->minimumWidth()));
        if (kit) kit->set_autowrap(true);
    }
}

// --- the buttons and the opening ----------------------------------------------------------------

void GraphCalculatorGame::_add_study_btn(QWidget* parent, const QString& label, QLineEdit* input, const QString& letter) {
    // The click keeps the field pointer itself, so the field has to live as long as the button
    // does.
    KitButton* button = _add_wide_btn(parent, label, [this, input, letter] { _open_study(input, letter); });
    button->setMinimumHeight(56);
    button->setFont(PageKit::font(19));
    button->setObjectName(QStringLiteral("GraphStudy_") + letter);
}

// Returns before changing any state when _modal_function yields no tree. Otherwise it stores the
// function and its derivatives, builds the page from top to bottom with mostly empty widgets, and
// lets _refresh_study2 fill them at the end.
void GraphCalculatorGame::_open_study(QLineEdit* input, const QString& letter) {
    Expr tree = _modal_function(input, letter);
    if (!tree) return;
    _st_name = letter;
    _st_f = std::move(tree);
    // The second derivative is taken from this simplified first derivative, so the two lines must
    // keep their order.
    _st_fp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(_st_f)));
    _st_fpp = ExprParser::simplify(ExprParser::simplify(ExprParser::differentiate(_st_fp)));

    // _open_modal fills this in through the pointer, and the header then gets it for its close
    // button; the header therefore has to be built after the modal is opened.
    std::function<void()> close;
    const Modal modal = _open_modal(STUDY_LAYER, &GraphCalculatorGame::_st_layer, QStringLiteral("GraphStudyModal"),
                                    &GraphCalculatorGame::_close_study, &close);
    if (const auto* look = Services::get<Palette>(QStringLiteral("Palette")))
        Themes::set_theme(modal.stage, look->current_theme());
    QWidget* box = modal.box;
    _style_study_typography(box);
    // Wide tables and formulas get the page's width: the frame's side margins narrow to 8.
    if (auto* margin = modal.stage->findChild<MarginContainer*>())
        margin->set_margins(8, margin->margin_top(), 8, margin->margin_bottom());

    _modal_header(box, QStringLiteral("دراسة تغيّرات ") + letter + QStringLiteral("(x)"), close);
    if (auto* title = box->findChild<QLabel*>(QStringLiteral("ModalTitle"))) {
        // The size goes in first because _study_heading reads it back from the label's font.
        title->setFont(PageKit::font(22, true));
        _study_heading(title);
    }
    if (auto* shut = box->findChild<QAbstractButton*>(QStringLiteral("ModalClose"))) shut->setText(QStringLiteral("إغلاق"));
    _st_pinch = new PinchPanZoom(modal.layer, modal.stage);

    // The button callbacks hold this guarded pointer, which turns null when the game object is
    // destroyed, so a late call does nothing.
    QPointer<GraphCalculatorGame> self(this);
    auto refresh = [self] {
        if (self) self->_refresh_study2();
    };
    auto add = [box](QWidget* w) { box->layout()->addWidget(w); };
    auto text = [add](const QString& content, int px, const QColor& ink, const char* name) {
        QLabel* label = PageKit::label(content, px, false, ink);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        add(label);
        return label;
    };
    // The text is already in the label when _study_heading runs, which needs it to choose the
    // reading direction.
    auto heading = [this, text](const QString& content, int px, const char* name) {
        QLabel* label = text(content, px, _study_text_color(), name);
        _study_heading(label);
        return label;
    };

    // 1–2: the page zoom.
    text(QStringLiteral("كبّر الكتابة والجداول بالأزرار أدناه.\nبعد التكبير، اسحب بإصبع واحد للتنقّل."), 18,
         _study_text_color(true), "StudyZoomHint");
    auto* zoom_row = new QWidget;
    zoom_row->setObjectName(QStringLiteral("StudyZoomRow"));
    auto* zoom_flow = new GraphUi::FlowLayout(zoom_row, 8);
    // The two factors are reciprocal, 1.25 × 0.8 = 1, so a step in and a step out cancel. Changing
    // one calls for changing the other.
    const std::pair<const char*, std::function<void()>> zooms[] = {
        {"StudyZoomIn", [self] { if (self) self->_page_zoom_step(1.25); }},
        {"StudyZoomOut", [self] { if (self) self->_page_zoom_step(0.8); }},
        {"StudyZoomReset", [self] { if (self) self->_page_zoom_reset(); }},
    };
    const QString zoom_labels[] = {QStringLiteral("تكبير"), QStringLiteral("تصغير"), QStringLiteral("إعادة")};
    // Names with actions and labels sit in two arrays matched by index, so a new button needs an
    // entry at the same place in both and a larger count here.
    for (int i = 0; i < 3; ++i) {
        KitButton* button = _add_btn(nullptr, zoom_labels[i], zooms[i].second, true);
        button->setObjectName(QString::fromLatin1(zooms[i].first));
        zoom_flow->addWidget(button);
    }
    add(zoom_row);

    // 3–5: the function, its domain and the warning.
    const bool light = light_mode();
    _st_func_line = math_label(box, 22, light ? FUNC_LIGHT : FUNC_DARK, "StudyFunction");
    _st_domain_line = math_label(box, 21, light ? DOMAIN_LIGHT : DOMAIN_DARK, "StudyDomain");
    // Starts empty and hidden; the refresh shows it when the chosen interval does not meet the
    // domain and hides it again once it does.
    _st_warn = text(QString(), 18, _tint(C_ERR), "StudyWarning");
    _st_warn->hide();

    // 6–11: the interval.
    text(QStringLiteral("افهم الدالة خطوة بخطوة.\nالمشتقة، الإشارة، التغيّرات، النهايات والمقاربات في دراسة واحدة."), 18,
         _study_text_color(true), "StudyIntro");
    text(QStringLiteral("مجال الدراسة"), 18, _study_text_color(), "StudyIntervalCaption");
    QWidget* bounds = row_of(box, 6);
    bounds->setObjectName(QStringLiteral("StudyBounds"));
    // Left to right keeps a minus sign in front of its number on this right-to-left page. Typing
    // alone recomputes nothing: Enter refreshes, as do the analyse button and the toggles. The
    // equal stretch shares the row's width between both fields.
    auto bound_input = [this, bounds, refresh](const char* name) {
        auto* input = new QLineEdit;
        input->setObjectName(QString::fromLatin1(name));
        input->setLayoutDirection(Qt::LeftToRight);
        input->setAlignment(Qt::AlignCenter);
        input->setFont(PageKit::font(18));
        input->setMinimumSize(72, 48);
        input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(input, &QLineEdit::returnPressed, this, refresh);
        static_cast<QHBoxLayout*>(bounds->layout())->addWidget(input, 1);
        return input;
    };
    _st_in_a = bound_input("StudyBoundA");
    QLabel* to = PageKit::label(QStringLiteral("إلى"), 18, false, _study_text_color());
    to->setWordWrap(false);
    bounds->layout()->addWidget(to);
    _st_in_b = bound_input("StudyBoundB");
    _full_width(_add_btn(box, QStringLiteral("حلّل المجال"), refresh))->setObjectName(QStringLiteral("StudyAnalyse"));

    auto* toggles = new QWidget;
    toggles->setObjectName(QStringLiteral("StudyToggles"));
    auto* flow = new GraphUi::FlowLayout(toggles, 12);
    // A press goes from toggled(bool) to the handler, which stores the flag, updates the fields
    // and refreshes. Code that sets the checked state itself must block the signal, as
    // _apply_study_inf_ui does.
    auto toggle = [this, flow](const QString& label, const char* name, void (GraphCalculatorGame::*handler)(bool)) {
        auto* button = new KitButton(label);
        button->setObjectName(QString::fromLatin1(name));
        PremiumUI::button(button, 1.0, false);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(PageKit::font(17));
        button->setLayoutDirection(Qt::RightToLeft);
        connect(button, &QAbstractButton::toggled, this, [this, handler](bool on) { (this->*handler)(on); });
        flow->addWidget(button);
        return button;
    };
    // "−∞" held as one run at the start of the Arabic label, on its right.
    _st_neg_btn = toggle(GraphUi::ltr_run(NEG_INF_TEXT) + QStringLiteral(" يساراً"), "StudyNegInf", &GraphCalculatorGame::_on_st_neg_inf);
    _st_pos_btn = toggle(GraphUi::ltr_run(POS_INF_TEXT) + QStringLiteral(" يميناً"), "StudyPosInf", &GraphCalculatorGame::_on_st_pos_inf);
    add(toggles);
    _st_interval_line = math_label(box, 20, light ? DOMAIN_LIGHT : DOMAIN_DARK, "StudyInterval");
    _st_interval_line->hide();

    // 12–13: the plot; two fingers zoom the page, not the plot.
    text(QStringLiteral("المنحنى التفاعلي\nاسحب لتحريكه، وكبّر الصفحة من الأعلى."), 19, _study_text_color(), "StudyPlotCaption");
    _st_canvas = new GraphCanvas;
    _st_canvas->setObjectName(QStringLiteral("StudyCanvas"));
    _st_canvas->pinch_zoom_enabled = false;
    _st_canvas->setMinimumHeight(360);
    _st_canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    add(_st_canvas);

    // 14–17: the derivatives and the table.
    _st_prime_line = math_label(box, 22, _readable_math_color(PRIME_INK), "StudyPrimes");
    heading(QStringLiteral("الجدول الموحّد (إشارة f′ + تغيّرات f + إشارة f)"), 20, "StudyTableHeading");
    _st_table = new SignVarTableCanvas;
    add(_st_table);
    _st_summary = _make_rich(box);
    _st_summary->setObjectName(QStringLiteral("StudySummary"));
    _add_separator(box);

    // 19–24: the derivative's steps and the tangent.
    heading(QStringLiteral("🧩 خطوات اشتقاق ") + letter + QStringLiteral("(x)"), 20, "StudyStepsHeading");
    _st_steps = new QWidget;
    _st_steps->setObjectName(QStringLiteral("StudySteps"));
    auto* steps_column = new QVBoxLayout(_st_steps);
    steps_column->setContentsMargins(0, 0, 0, 0);
    steps_column->setSpacing(4);
    // Step lines are removed and added again on refresh; with this constraint the widget's minimum
    // size follows its layout, so a longer list is not squeezed.
    steps_column->setSizeConstraint(QLayout::SetMinimumSize);
    add(_st_steps);
    text(QStringLiteral("القيمة المضبوطة للمشتقة عند نقطة (ميل المماس) — بالخطوات:"), 19, _study_text_color(), "StudyTangentCaption");
    QWidget* point = row_of(box, 6);
    point->setObjectName(QStringLiteral("StudyPointRow"));
    QLabel* x0_caption = PageKit::label(QStringLiteral("x₀ ="), 18, false, _study_text_color());
    x0_caption->setWordWrap(false);
    point->layout()->addWidget(x0_caption);
    // A starting value lets the first refresh show a tangent before the pupil types anything. It
    // matches the 1.0 handed to _read_float in _eval_study_point.
    _st_x0 = new QLineEdit(QStringLiteral("1"));
    _st_x0->setObjectName(QStringLiteral("StudyX0"));
    _st_x0->setLayoutDirection(Qt::LeftToRight);
    _st_x0->setFont(PageKit::font(18));
    _st_x0->setMinimumWidth(90);
    _st_x0->setMinimumHeight(44);
    auto evaluate = [self] {
        if (self) self->_eval_study_point();
    };
    connect(_st_x0, &QLineEdit::returnPressed, this, evaluate);
    static_cast<QHBoxLayout*>(point->layout())->addWidget(_st_x0, 1);
    _add_btn(point, QStringLiteral("احسب"), evaluate)->setObjectName(QStringLiteral("StudyEvaluate"));
    _st_tangent = _make_math_box(box);
    _st_tangent->setObjectName(QStringLiteral("StudyTangent"));
    _full_width(_add_btn(box, QStringLiteral("▲ ضع ") + letter + QStringLiteral("′(x) في g(x) وارسمها"), [self] {
        if (self) self->_study_put_prime_in_g();
    }))->setObjectName(QStringLiteral("StudyPrimeToG"));
    _add_separator(box);

    // 26–32: limits, asymptotes, continuity.
    heading(QStringLiteral("النهايات · خطوات الحساب"), 20, "StudyLimitsHeading");
    _st_limits = _make_math_box(box);
    _st_limits->setObjectName(QStringLiteral("StudyLimits"));
    heading(QStringLiteral("المستقيمات المقاربة · تفسير ورسم"), 20, "StudyAsymptotesHeading");
    _st_asym = _make_math_box(box);
    _st_asym->setObjectName(QStringLiteral("StudyAsymptotes"));
    _full_width(_add_btn(box, QStringLiteral("🎨 أظهِر/أخفِ المقاربات على المنحنى"), [self] {
        if (self) self->_toggle_asymptotes();
    }))->setObjectName(QStringLiteral("StudyToggleAsymptotes"));
    heading(QStringLiteral("الاستمرارية"), 20, "StudyContinuityHeading");
    _st_cont = _make_math_box(box);
    _st_cont->setObjectName(QStringLiteral("StudyContinuity"));
    _end_column(box);

    // These three calls keep this order: the sizes need every button in place, and the bound
    // fields are still empty until _apply_study_inf_ui writes them, which must happen before the
    // refresh reads them.
    _prepare_study_controls(box);
    _apply_study_inf_ui();
    _refresh_study2();
}

// --- the interval and its toggles ------------------------------------------------------------------

void GraphCalculatorGame::_apply_study_inf_ui() {
    // Describes one end of the interval so that a single loop treats both alike. The infinity text
    // is a reference to a file constant, which outlives the loop.
    struct Side {
        QLineEdit* input;
        QAbstractButton* toggle;
        bool open;
        double bound;
        const QString& infinity;
    };
    for (const Side& side : {Side{_st_in_a, _st_neg_btn, _st_neg_inf, _st_a, NEG_INF_TEXT},
                             Side{_st_in_b, _st_pos_btn, _st_pos_inf, _st_b, POS_INF_TEXT}}) {
        // The signal is blocked because setChecked would emit toggled and run the handler, which
        // calls back into this method and starts an extra refresh.
        if (side.toggle && side.toggle->isChecked() != side.open) {
            const QSignalBlocker quiet(side.toggle);
            side.toggle->setChecked(side.open);
        }
        if (!side.input) continue;
        if (side.open) {
            // Read-only also serves as the mark that the field shows an infinity sign; the branch
            // below tests it to know when the number has to be written back.
            side.input->setReadOnly(true);
            side.input->setText(side.infinity);
        } else if (side.input->isReadOnly() || side.input->text().isEmpty()) {
            // Back from "∞", or a fresh field: the last finite bound. A bound typed on the other
            // side is kept.
            side.input->setReadOnly(false);
            side.input->setText(_fmt(side.bound));
        }
    }
}

// The flag is set first because both calls read it. The fields come before the refresh: when the
// side closes again, the refresh must find the finite bound there and not "−∞".
void GraphCalculatorGame::_on_st_neg_inf(bool on) {
    _st_neg_inf = on;
    _apply_study_inf_ui();
    _refresh_study2();
}

void GraphCalculatorGame::_on_st_pos_inf(bool on) {
    _st_pos_inf = on;
    _apply_study_inf_ui();
    _refresh_study2();
}

// --- the refresh ----------------------------------------------------------------------------------

void GraphCalculatorGame::_refresh_study2() {
    // A null table means the page is closed or not built yet, so a late callback stops here.
    if (!_st_table || !_st_f) return;
    const QString& name = _st_name;
    const QString f_tex = ExprParser::expr_to_latex(_st_f);
    const QString fp_tex = ExprParser::expr_to_latex(_st_fp);
    // Built once for the function line, the derivatives line and the closing line of the steps, so
    // the three cannot differ.
    const QString prime_formula = QStringLiteral("$") + name + QStringLiteral("^{\\prime}(x) = ") + fp_tex + QStringLiteral("$");
    if (_st_func_line)
        _st_func_line->set_source(QStringLiteral("$") + name + QStringLiteral("(x) = ") + f_tex + QStringLiteral("$") + QString(6, QChar(0x00A0)) +
                                  prime_formula);

    double a = STUDY_OPEN_LO, b = STUDY_OPEN_HI;
    if (!_st_neg_inf) _st_a = a = _read_float(_st_in_a, STUDY_DEFAULT_A);
    if (!_st_pos_inf) _st_b = b = _read_float(_st_in_b, STUDY_DEFAULT_B);
    // ]−∞ ; −30] is an interval: the open side's stand-in moves beyond the typed bound rather than
    // the bound moving to the stand-in.
    const double open_span = (STUDY_OPEN_HI - STUDY_OPEN_LO) / 2;
    if (b <= a && _st_neg_inf != _st_pos_inf) {
        if (_st_neg_inf) a = b - open_span;
        else b = a + open_span;
    }
    if (b <= a) {
        // With two finite bounds out of order the lower one stands: 5 and 2 become 5 and 6, and
        // equal bounds 3 and 3 become 3 and 4. The new upper bound is stored and written to the
        // field, so the page shows the interval it used.
        b = a + 1.0;
        if (!_st_pos_inf) {
            _st_b = b;
            if (_st_in_b) _st_in_b->setText(_fmt(b));
        }
    }

    // The domain and the steps depend on the function and not on the interval, so a change of
    // bounds reuses them. A different tree recomputes both, and the key is updated together with
    // them.
    if (_st_dom_for != _st_f) {
        _st_dom_cache = GraphAnalysis::compute_domain(_st_f);
        _st_dsteps_cache = ExprParser::derivative_steps(_st_f);
        _st_dom_for = _st_f;
    }
    if (_st_domain_line)
        _st_domain_line->set_source(QStringLiteral("مجموعة التعريف:  $D_{") + name + QStringLiteral("} = ") +
                                    GraphAnalysis::domain_to_latex(_st_dom_cache) + QStringLiteral("$"));

    // The sections below all draw on this one plan: its pieces, excluded points, breaks and
    // asymptote points. Computing them together keeps the table, limits, asymptotes and continuity
    // on the same interval.
    const StudyPlan plan = _study_plan(_st_f, _st_fp, _st_dom_cache, a, b, _st_neg_inf, _st_pos_inf);
    if (plan.empty) {
        if (_st_warn) {
            _st_warn->setText(QStringLiteral("⚠ لا يتقاطع المجال المطلوب مع مجموعة تعريف ") + name + QStringLiteral(". اختر مجالاً يلتقي D_") +
                              name + QStringLiteral("."));
            _st_warn->show();
        }
        if (_st_interval_line) _st_interval_line->hide();
        // The table gets no break points, and the summary, derivatives line and sections are
        // emptied too, since the early return would otherwise leave the results of the previous
        // interval under the warning.
        _st_table->set_data(_st_f, _st_fp, {}, _st_neg_inf, _st_pos_inf);
        set_tags(_st_summary, QString());
        if (_st_prime_line) _st_prime_line->set_source(QString());
        for (QWidget* section : {_st_steps.data(), _st_limits.data(), _st_asym.data(), _st_cont.data()}) _clear_box(section);
        _apply_font_scale_tree(_st_layer);
        return;
    }
    if (_st_warn) _st_warn->hide();
    if (_st_interval_line) {
        // A single piece without excluded points adds nothing to the bounds already in the fields,
        // so the line is hidden. For 1/x on [−2 ; 2] the hole at 0 makes it worth showing.
        const bool one_piece = plan.pieces.size() == 1 && plan.excluded.empty();
        _st_interval_line->setVisible(!one_piece);
        _st_interval_line->set_source(one_piece ? QString()
                                                : QStringLiteral("مجال الدراسة:  $") + GraphAnalysis::pieces_to_union_latex(plan.pieces) +
                                                      QStringLiteral("$"));
    }
    // The summary further down is built from the same breaks, so its intervals agree with the
    // table's columns.
    _st_table->set_data(_st_f, _st_fp, plan.breaks, _st_neg_inf, _st_pos_inf);
    if (_st_prime_line)
        _st_prime_line->set_source(prime_formula + QString(4, QChar(0x00A0)) + QStringLiteral("$") + name + QStringLiteral("^{\\prime\\prime}(x) = ") +
                                   ExprParser::expr_to_latex(_st_fpp) + QStringLiteral("$"));

    // Lines are appended, so without this each refresh would repeat the whole list under the old
    // one.
    _clear_box(_st_steps);
    if (_st_steps) {
        int number = 0;
        // The number is added after _step_line_source has run; its digit would otherwise count as
        // formula text and be drawn into the "$" span.
        for (const QString& step : _st_dsteps_cache)
            _math_line(_st_steps, QString::number(++number) + QStringLiteral(") ") + _step_line_source(step), 20, STEP_INK);
        _math_line(_st_steps, QStringLiteral("⇒ ") + prime_formula, 21, RESULT_INK);
    }
    set_tags(_st_summary, summary_lines(_study_sign_summary(plan.breaks)));

    _fill_limits_full(_st_limits, _st_f, a, b, plan.excluded, _st_neg_inf, _st_pos_inf);
    _fill_asymptotes_full(_st_asym, _st_f, plan.asymptote_points, _st_neg_inf, _st_pos_inf);
    _fill_continuity(_st_cont, a, b, plan.excluded, _st_neg_inf, _st_pos_inf, _st_f);

    // The calculator's main plot follows the interval too, and keeps that view after the study is
    // closed.
    if (_canvas) {
        _canvas->fit_view(a, b);
        _sync_fs_canvas();
    }
    if (_st_canvas) {
        // The second function is null, so the study's plot is given f alone.
        _st_canvas->set_functions(_st_f, nullptr);
        _st_canvas->fit_view(a, b);
    }
    _recompute_asym_geometry(_st_f, plan.asymptote_points);
    // x₀ has its own field and is not tied to the interval; this call is what fills the tangent
    // when the page first opens.
    _eval_study_point();
    // Comes last so that lines added during this refresh are in the tree when the scale is
    // applied. The early return for an empty plan makes the same call.
    _apply_font_scale_tree(_st_layer);
}

// --- the tangent, f′ into g, closing ---------------------------------------------------------------

void GraphCalculatorGame::_eval_study_point() {
    // Reached from Enter, the button and the refresh; after closing, the cleared pointers end it
    // here.
    if (!_st_fp || !_st_x0 || !_st_tangent) return;
    _fill_tangent(_st_tangent, _st_name, _st_fp, _st_f, _read_float(_st_x0, 1.0));
}

// Puts the derivative in g as typed text rather than LaTeX, since an input field receives it. The
// field is written before _plot so the new g is drawn, and the status comes last so the plotting
// cannot replace it.
void GraphCalculatorGame::_study_put_prime_in_g() {
    if (!_st_fp) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    const QString letter = _st_name;
    if (_g_input) _g_input->setText(ExprParser::expr_to_string(_st_fp));
    _close_study();
    _plot();
    _set_status(QStringLiteral("✓ تم وضع مشتقة ") + letter + QStringLiteral("(x) في g(x) وتمثيلها."), C_INFO);
}

void GraphCalculatorGame::_close_study() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // The modal's own plot and zoom go with it; the main plot keeps its view and asymptote lines.
    _st_canvas = nullptr;
    // The pointers are cleared before the layer is freed, because the refresh and the tangent test
    // them to know whether the page is there. The function, the bounds and the open-side flags are
    // left alone, so the next study starts from the same interval.
    _st_pinch = nullptr;
    _st_func_line = _st_domain_line = _st_interval_line = _st_prime_line = nullptr;
    _st_warn = _st_summary = nullptr;
    _st_in_a = _st_in_b = _st_x0 = nullptr;
    _st_neg_btn = _st_pos_btn = nullptr;
    _st_table = nullptr;
    _st_steps = _st_tangent = _st_limits = _st_asym = _st_cont = nullptr;
    GraphUi::free_layer(_st_layer);
}
