/*
 * Builds a page with two formula fields, a symbol keypad, ready formulas and a plot, and carries
 * what is typed to the curves. Text goes through ExprParser to a tree, the trees go to the main
 * canvas, and the full-screen canvas is filled from that one. The plot button, Enter and paste
 * correct the text, report errors and refit the view; keys and ready formulas redraw silently
 * without a refit. They write to the field that last had the focus, which is remembered for them.
 * The layout must exist before any parsing or plotting, since it creates the fields, canvas and
 * status label.
 */
#include "graph/GraphCalculatorGame.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "graph/ExprParser.h"
#include "graph/GraphUi.h"
#include "graph/GraphCanvas.h"
#include "look/GamePolishUI.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"
#include "shell/ZoomController.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The payload replaces the whole text of the target field, so each one has to be a complete
// formula, unlike the fragments in KEYS.
const std::array<GraphCalculatorGame::Choice, 6> GraphCalculatorGame::CHIPS{{
    {"√x  الجذرية", "sqrt(x)"},
    {"1/x  المقلوب", "1/x"},
    {"e^x  الأسية", "exp(x)"},
    {"ln x  اللوغاريتمية", "ln(x)"},
    {"log x", "log(x)"},
    {"x²", "x^2"},
}};

// The position in the array decides the place in the grid. A payload ending in "(" can wrap a
// selection, so a new function key needs that bracket; the two payloads with underscores are
// commands that _press_key compares with BACKSPACE and CLEAR and does not insert.
const std::array<GraphCalculatorGame::Choice, 27> GraphCalculatorGame::KEYS{{
    {"x", "x"}, {"x²", "x^2"}, {"^", "^"}, {"√", "sqrt("}, {"1/x", "1/("},
    {"+", "+"}, {"−", "-"}, {"×", "*"}, {"÷", "/"}, {".", "."},
    {"π", "pi"}, {"e", "e"}, {"|x|", "abs("}, {"⌫", "__BKSP__"}, {"مسح", "__CLEAR__"},
    {"sin", "sin("}, {"cos", "cos("}, {"tan", "tan("}, {"exp", "exp("}, {"ln", "ln("},
    {"log", "log("}, {"asin", "asin("}, {"acos", "acos("}, {"atan", "atan("}, {"sinh", "sinh("},
    {"cosh", "cosh("}, {"tanh", "tanh("},
}};

namespace {
constexpr int KEY_COLUMNS = 5;
const QString KEYPAD_CLOSED = QStringLiteral("⌨ لوحة الرموز والدوال ▾");
const QString KEYPAD_OPEN = QStringLiteral("إخفاء لوحة الرموز والدوال ▴");

// Rounds to the nearest pixel instead of cutting off: scaled(15, 1.25) is 18.75 and gives 19,
// scaled(44, 1.25) gives 55.
int scaled(double v, double unit) { return int(std::lround(v * unit)); }

using GraphUi::FlowLayout;

// Null for a missing parent, a parent without a layout, or one whose layout is not a box, such as
// the keypad's grid. Callers then skip the adding.
QBoxLayout* box_of(QWidget* parent) { return parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr; }

// The row joins the parent only through a box layout. Without one it comes back with no parent,
// and the caller has to place it or it leaks.
QWidget* row_in(QWidget* parent, int spacing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    if (QBoxLayout* box = box_of(parent)) box->addWidget(row);
    return row;
}

KitButton* plain_button(const QString& text, int font_px, int min_height) {
    auto* button = new KitButton(text);
    PremiumUI::button(button, 1.0, false);
    button->setFont(PageKit::font(font_px));
    button->setMinimumHeight(min_height);
    // A click must not draw the focus away from the formula being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Looked up at each call and possibly null, so callers test it and fall back to the light colours.
const Palette* look() { return Services::get<Palette>(QStringLiteral("Palette")); }
}  // namespace

GraphCalculatorGame::GraphCalculatorGame(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("GraphCalculatorGame"));
}

GraphCalculatorGame::~GraphCalculatorGame() = default;

GameSessionGuard* GraphCalculatorGame::session() const { return _session; }
// Held through a QPointer, so it reads as null when no full-screen graph is open and also after
// the canvas has been destroyed.
GraphCanvas* GraphCalculatorGame::fullscreen_canvas() const { return _fs_canvas; }
Layer* GraphCalculatorGame::fullscreen_layer() const { return _graph_fs_layer; }
QLineEdit* GraphCalculatorGame::active_input() const { return _active_input; }

bool GraphCalculatorGame::_light() const { return !look() || look()->is_light(); }

// Blends the ink against the same page colour that _build_layout paints, including the fallback
// when there is no palette. A change to one background has to be made in both places.
QColor GraphCalculatorGame::_tint(const QColor& ink) const {
    return legible_on(ink, look() ? look()->background_color() : Palette::BG_LIGHT, _light());
}

void GraphCalculatorGame::ready() {
    // Installed first, because the plot button, Enter and paste do nothing while there is no
    // session.
    _session = GameSessionGuard::install(this);
    QPointer<GraphCalculatorGame> self(this);
    // After the layout below exists.
    FrameClock::instance().call_deferred(this, [self] {
        // The call runs later, when the screen may already be gone; the QPointer turns null in
        // that case.
        if (self) GamePolishUI::touch_targets(self);
    });
    // The plot has its own zoom; the app-wide screen zoom stays off here.
    Node::add_to_group(this, ZoomController::NO_ZOOM_GROUP);
    // The audio service is optional and called by method name, so both its presence and the method
    // are checked first.
    if (QObject* audio = Services::find(QStringLiteral("Audio")); audio && MetaCall::has_method(audio, "play_music"))
        MetaCall::call(audio, "play_music", {QStringLiteral("bgm_level"), 1.0});

    _build_layout();
    // Setting the text only realigns the field; nothing is plotted by the change itself, hence the
    // explicit _plot() below.
    _f_input->setText(QStringLiteral("x^2 - 4"));
    // Set directly instead of by focusing the field: the keys have a target from the start, while
    // the focus-in that would open the keypad does not happen.
    _active_input = _f_input;
    _plot();

    // The touch pass made every button focusable; the keypad must never take the focus from the
    // input being edited.
    FrameClock::instance().call_deferred(this, [self] {
        if (!self) return;
        if (self->_kbd_toggle) self->_kbd_toggle->setFocusPolicy(Qt::NoFocus);
        // The search covers all descendants of the keypad. The toggle sits outside it on the page,
        // so it is handled separately above.
        if (self->_kbd_wrap)
            for (QAbstractButton* key : self->_kbd_wrap->findChildren<QAbstractButton*>()) key->setFocusPolicy(Qt::NoFocus);
    });
}

// --- layout ----------------------------------------------------------------------------------

void GraphCalculatorGame::_build_layout() {
    // Must come before the toggle and the keypad, whose fonts, heights and gaps are all multiplied
    // by it.
    _kbd_unit = StudyUiMetrics::scale_for(this);
    // A plain child widget does not paint its Window colour by itself; without this the palette
    // set below would have no visible effect.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look() ? look()->background_color() : Palette::BG_LIGHT);
    setPalette(colours);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    const PageKit::ScrollBody body = PageKit::scroll_body(this, 8);
    body.scroll->setObjectName(QStringLiteral("GraphScroll"));
    outer->addWidget(body.scroll);
    QWidget* page = body.body;
    page->setObjectName(QStringLiteral("GraphPage"));
    QVBoxLayout* column = body.column;

    QWidget* top = row_in(page, 10);
    KitButton* back = plain_button(QStringLiteral("‹ رجوع"), 17, 44);
    back->setObjectName(QStringLiteral("GraphBack"));
    back->set_autowrap(false);
    connect(back, &QAbstractButton::clicked, this, [this] { _on_back(); });
    top->layout()->addWidget(back);
    QLabel* title = PageKit::label(QStringLiteral("الآلة البيانية"), 25, true, PremiumUI::ink());
    title->setObjectName(QStringLiteral("GraphTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // The cast holds because row_in always makes a QHBoxLayout. The stretch of 1 gives the title
    // all the width the back button leaves.
    static_cast<QHBoxLayout*>(top->layout())->addWidget(title, 1);

    // Marks around the example formulas keep their order inside the Arabic placeholder (the
    // field's own drawing ignores isolates).
    const QString lrm = QStringLiteral("\u200E");
    // This call also assigns _f_input, and the next one _g_input, through a reference parameter.
    // Both must run before the study and integral buttons are made, since those take the pointer's
    // value at that moment.
    _formula_row(page, QStringLiteral("f(x) ="), C_POS, QStringLiteral("مثال: ") + lrm + QStringLiteral("x^2 - 4") + lrm, _f_input, "f");
    _formula_row(page, QStringLiteral("g(x) ="), C_G, QStringLiteral("(اختياري) مثال: ") + lrm + QStringLiteral("2x + 1") + lrm,
                 _g_input, "g");

    _kbd_toggle = new KitButton(KEYPAD_CLOSED);
    _kbd_toggle->setObjectName(QStringLiteral("GraphKeypadToggle"));
    PremiumUI::button(_kbd_toggle, 1.0, false);
    _kbd_toggle->set_autowrap(true);
    _kbd_toggle->setFont(PageKit::font(scaled(15, _kbd_unit)));
    _kbd_toggle->setMinimumHeight(scaled(44, _kbd_unit));
    _kbd_toggle->setFocusPolicy(Qt::NoFocus);
    connect(_kbd_toggle, &QAbstractButton::clicked, this, [this] { _toggle_keypad(); });
    column->addWidget(_kbd_toggle);
    column->addWidget(_build_keypad(page), 0, Qt::AlignHCenter);
    // Called once the toggle and the keypad both exist, so that the visibility, the caption and
    // the accessible name start out in agreement.
    _show_keypad(false);

    KitButton* ready_toggle = plain_button(QStringLiteral("دوال جاهزة للتجربة ▾"), 17, 42);
    ready_toggle->setObjectName(QStringLiteral("GraphReadyToggle"));
    if (look()) look()->apply_ghost(ready_toggle, _tint(C_INFO));
    // Set again after the ghost style, so the size is 17 whatever that style did to the font.
    ready_toggle->setFont(PageKit::font(17));
    ready_toggle->set_autowrap(true);
    column->addWidget(ready_toggle);
    _chips = new QWidget;
    _chips->setObjectName(QStringLiteral("GraphChips"));
    auto* flow = new FlowLayout(_chips, 6);
    for (const Choice& chip : CHIPS) {
        KitButton* button = plain_button(QString::fromUtf8(chip.label), 16, 38);
        button->setObjectName(QStringLiteral("GraphChip"));
        button->set_autowrap(false);
        // The lambda keeps its own copy of the formula, so it does not depend on the loop
        // variable.
        const QString formula = QString::fromUtf8(chip.payload);
        connect(button, &QAbstractButton::clicked, this, [this, formula] { _pick_ready(formula); });
        flow->addWidget(button);
    }
    _chips->hide();
    column->addWidget(_chips);
    // isHidden() reads the widget's own flag, so the toggle works from the chips' state and not
    // from whether an ancestor happens to be on screen.
    connect(ready_toggle, &QAbstractButton::clicked, this, [this] { _chips->setVisible(_chips->isHidden()); });

    QWidget* actions = row_in(page, 6);
    actions->setObjectName(QStringLiteral("GraphActions"));
    // Goes through the session check, as Enter does. The reset and full-screen buttons beside it
    // act without asking the session.
    _add_btn(actions, QStringLiteral("تمثيل"), [this] {
        if (_session && _session->can_act()) _plot();
    }, true)->setObjectName(QStringLiteral("GraphPlot"));
    _add_btn(actions, QStringLiteral("إعادة"), [this] { _canvas->reset_view(); })->setObjectName(QStringLiteral("GraphReset"));
    _add_btn(actions, QStringLiteral("ملء"), [this] { _open_graph_fullscreen(); })->setObjectName(QStringLiteral("GraphFull"));

    auto* plot_panel = new PanelContainer;
    plot_panel->setObjectName(QStringLiteral("GraphPlotPanel"));
    _canvas = new GraphCanvas;
    _canvas->setMinimumHeight(GraphCanvas::MIN_HEIGHT);
    plot_panel->add(_canvas);
    column->addWidget(plot_panel);

    // The modals' buttons, the study and integral pairs each in a column of their own.
    auto pair_column = [column](const std::function<void(QWidget*)>& fill) {
        auto* holder = new QWidget;
        auto* pair = new QVBoxLayout(holder);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        // The holder already has its box layout here, so whatever fill adds can be appended to it.
        fill(holder);
        column->addWidget(holder);
    };
    pair_column([this](QWidget* holder) {
        _add_study_btn(holder, QStringLiteral("📈  دراسة تغيّرات f(x)"), _f_input, QStringLiteral("f"));
        _add_study_btn(holder, QStringLiteral("📈  دراسة تغيّرات g(x)"), _g_input, QStringLiteral("g"));
    });
    pair_column([this](QWidget* holder) {
        _add_integral_btn(holder, QStringLiteral("∫  حساب تكامل f(x)"), _f_input, QStringLiteral("f"));
        _add_integral_btn(holder, QStringLiteral("∫  حساب تكامل g(x)"), _g_input, QStringLiteral("g"));
    });
    // The lab is for the year 3AS as the screen is built; the studio checks the year again.
    if (const QObject* profile = Services::find(QStringLiteral("Profile"));
        profile && profile->property("selected_year").toString() == QLatin1String("3AS"))
        _add_wide_btn(page, LAB_BUTTON, [this] { _open_integral_lab(); })->setObjectName(QStringLiteral("GraphIntegralLabButton"));
    _add_wide_btn(page, QStringLiteral("🎯  حلّ f(x)=0 ونقاط التقاطع"), [this] { _open_solve(); })
        ->setObjectName(QStringLiteral("GraphSolve"));
    _add_wide_btn(page, QStringLiteral("▨  المساحة بين f و g : ∫(f−g)"), [this] { _open_area_between(); })
        ->setObjectName(QStringLiteral("GraphArea"));
    _add_wide_btn(page, THEOREMS_BUTTON, [this] { _open_theorems(); })->setObjectName(QStringLiteral("GraphTheorems"));

    // Created near the end of the build, while _set_status uses it unchecked. Nothing called
    // earlier in this method may report a status.
    _status = PageKit::label(QString(), 17, false, _tint(C_INFO));
    _status->setObjectName(QStringLiteral("GraphStatus"));
    _status->setWordWrap(true);
    column->addWidget(_status);
    // Takes up the spare height, so the controls stay together at the top when the page is taller
    // than its content.
    column->addStretch(1);
}

// Makes the caption, field and paste button of one function and hands the field back through
// `input`. The name only forms object names: "f" gives GraphRow_f, GraphLabel_f, Math_f_input and
// GraphPaste_f.
QWidget* GraphCalculatorGame::_formula_row(QWidget* parent, const QString& caption, const QColor& ink,
                                           const QString& placeholder, QLineEdit*& input, const char* name) {
    QWidget* row = row_in(parent, 8);
    row->setObjectName(QStringLiteral("GraphRow_") + QString::fromLatin1(name));
    QLabel* label = PageKit::label(caption, 19, true, _tint(ink));
    label->setObjectName(QStringLiteral("GraphLabel_") + QString::fromLatin1(name));
    label->setLayoutDirection(Qt::LeftToRight);
    row->layout()->addWidget(label);
    input = new QLineEdit;
    input->setObjectName(QStringLiteral("Math_%1_input").arg(QString::fromLatin1(name)));
    input->setPlaceholderText(placeholder);
    // A formula reads left to right inside the Arabic page.
    input->setLayoutDirection(Qt::LeftToRight);
    input->setFont(PageKit::font(18));
    input->setMinimumHeight(44);
    // Lets eventFilter see the field gain the focus, which is how it becomes the keypad's target.
    input->installEventFilter(this);
    QLineEdit* field = input;
    // The Arabic placeholder sits at the right; a typed formula starts at the left.
    const auto align = [field] { field->setAlignment((field->text().isEmpty() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter); };
    connect(input, &QLineEdit::textChanged, input, align);
    // An empty new field has sent no textChanged yet, so the first alignment is done by hand.
    align();
    connect(input, &QLineEdit::returnPressed, this, [this] {
        if (_session && _session->can_act()) _plot();
    });
    static_cast<QHBoxLayout*>(row->layout())->addWidget(input, 1);
    KitButton* paste = plain_button(QStringLiteral("📋"), 18, 44);
    paste->setObjectName(QStringLiteral("GraphPaste_") + QString::fromLatin1(name));
    paste->setAccessibleName(QStringLiteral("لصق"));
    paste->set_autowrap(false);
    connect(paste, &QAbstractButton::clicked, this, [this, field] { _paste_into(field); });
    row->layout()->addWidget(paste);
    return row;
}

// Creates the keys and stores the wrapper in _kbd_wrap. The caller places the wrapper in the
// column and hides it.
QWidget* GraphCalculatorGame::_build_keypad(QWidget* parent) {
    _kbd_wrap = new QWidget(parent);
    _kbd_wrap->setObjectName(QStringLiteral("GraphKeypad"));
    // The keys keep their written order whatever the page's direction.
    _kbd_wrap->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(_kbd_wrap);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(scaled(4, _kbd_unit));
    for (size_t i = 0; i < KEYS.size(); ++i) {
        KitButton* key = plain_button(QString::fromUtf8(KEYS[i].label), scaled(14, _kbd_unit), scaled(44, _kbd_unit));
        key->setObjectName(QStringLiteral("GraphKey"));
        key->set_autowrap(false);
        key->setMinimumWidth(scaled(50, _kbd_unit));
        key->setMinimumHeight(scaled(44, _kbd_unit));
        const QString payload = QString::fromUtf8(KEYS[i].payload);
        connect(key, &QAbstractButton::clicked, this, [this, payload] { _press_key(payload); });
        // Division gives the row and the remainder the column: the backspace key has index 13, so
        // it lands in row 2, column 3, counted from zero. The 27 keys fill five rows and leave two
        // in a sixth.
        grid->addWidget(key, int(i) / KEY_COLUMNS, int(i) % KEY_COLUMNS);
    }
    return _kbd_wrap;
}

// Returns the button so that the caller can name it. With `expand` it takes a share of the row's
// spare width, otherwise it stays near its preferred size.
KitButton* GraphCalculatorGame::_add_btn(QWidget* parent, const QString& label, std::function<void()> action, bool expand) {
    KitButton* button = plain_button(label, 17, 42);
    button->set_autowrap(true);
    button->setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The lambda owns the action for as long as the connection lives. An empty action is allowed
    // and makes the click do nothing.
    connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    if (QBoxLayout* box = box_of(parent)) box->addWidget(button, expand ? 1 : 0);
    return button;
}

// --- inputs and the keypad -----------------------------------------------------------------------

bool GraphCalculatorGame::eventFilter(QObject* watched, QEvent* event) {
    // Losing the focus is not handled, so the last formula field stays the target while the user
    // is elsewhere. Gaining it also opens the keypad.
    if (event->type() == QEvent::FocusIn && (watched == _f_input || watched == _g_input)) {
        _active_input = static_cast<QLineEdit*>(watched);
        _show_keypad(true);
    }
    // The integral fields are null while their modal is closed, so a null `watched` would match
    // them without the first test.
    if (event->type() == QEvent::FocusIn && watched && (watched == _int_a || watched == _int_b))
        _int_active = static_cast<QLineEdit*>(watched);
    // The focus event is only observed. It is passed on, so the field still reacts to it in its
    // usual way.
    return Screen::eventFilter(watched, event);
}

// Asks for the keypad's own flag, so it still counts as shown while the page itself is not
// visible.
bool GraphCalculatorGame::keypad_shown() const { return _kbd_wrap && !_kbd_wrap->isHidden(); }

void GraphCalculatorGame::_show_keypad(bool shown) {
    // The toggle is built before the wrapper, so once the wrapper exists the toggle can be used
    // without a check.
    if (!_kbd_wrap) return;
    _kbd_wrap->setVisible(shown);
    _kbd_toggle->setText(shown ? KEYPAD_OPEN : KEYPAD_CLOSED);
    // Leaves out the keyboard and arrow symbols of the caption, which a screen reader might read
    // aloud.
    _kbd_toggle->setAccessibleName(shown ? QStringLiteral("إخفاء لوحة الرموز والدوال") : QStringLiteral("فتح لوحة الرموز والدوال"));
}

void GraphCalculatorGame::_toggle_keypad() { _show_keypad(!keypad_shown()); }

// Edits the target field as a keyboard would, then redraws. With "x+1" selected, the √ key gives
// "sqrt(x+1)"; with no selection it inserts "sqrt(" at the cursor.
void GraphCalculatorGame::_press_key(const QString& payload) {
    QLineEdit* target = _active_input ? _active_input.data() : _f_input;
    if (!target || target->isReadOnly() || !target->isEnabled()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // This focus reason does not select the whole text, as arriving by Tab would, so the next
    // insert does not replace the formula.
    if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    // Both values are saved now because the deletion below removes the selection that later
    // branches still ask about.
    const bool had_selection = target->hasSelectedText();
    const QString selected = target->selectedText();
    if (payload == CLEAR) {
        target->clear();
    } else {
        if (had_selection) {
            // Read before del(), since a field without a selection reports -1 as its start.
            const int start = target->selectionStart();
            target->del();
            target->deselect();
            target->setCursorPosition(start);
        }
        if (payload == BACKSPACE) {
            // When there was a selection, deleting it was already the whole effect: "x+12" with
            // "12" selected becomes "x+". Another backspace would also take the plus sign.
            if (!had_selection && target->cursorPosition() > 0) target->backspace();
        } else if (had_selection && payload.endsWith(QLatin1Char('('))) {
            // A function key wraps what was selected.
            target->insert(payload + selected + QLatin1Char(')'));
        } else {
            target->insert(payload);
        }
    }
    _live_plot();
}

// Replaces the whole formula of the last focused field, f by default, and leaves the cursor at its
// end, ready for more typing.
void GraphCalculatorGame::_pick_ready(const QString& formula) {
    SoundCues::play_sfx(QStringLiteral("click"));
    QLineEdit* target = _active_input ? _active_input.data() : _f_input;
    target->setText(formula);
    target->setCursorPosition(int(formula.size()));
    target->setFocus(Qt::OtherFocusReason);
    _show_keypad(true);
    _live_plot();
    // The hint names the study button of f, so it is not shown when the formula went into g.
    if (target == _f_input)
        _set_status(QStringLiteral("★ دالة نموذجية جاهزة! غيّرها كما تشاء ثم اضغط «") + STUDY_F_LABEL + QStringLiteral("»."),
                    C_INFO);
}

// Replaces the field's text with the corrected clipboard text and plots both functions. An empty
// clipboard leaves the field as it was.
void GraphCalculatorGame::_paste_into(QLineEdit* input) {
    if (!input || !_session || !_session->can_act()) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty()) return;
    input->setText(ExprParser::autofix(text));
    _plot();
}

// --- plotting ------------------------------------------------------------------------------------

void GraphCalculatorGame::_set_status(const QString& text, const QColor& tint) {
    // Stores the colour as requested. The label gets the version adjusted for contrast, so
    // status_tint() can differ from what is on screen.
    _status_tint = tint;
    _status->setText(text);
    PageKit::set_colour(_status, _tint(tint));
}

// Has three outcomes: blank text gives no tree and no failure, a syntax error gives a failure and
// a status message, and anything else gives the tree. Callers must test `failed` before they take
// a missing tree to mean blank.
GraphCalculatorGame::Parsed GraphCalculatorGame::_parse(const QString& text, const QString& label) {
    if (text.trimmed().isEmpty()) return {};
    ExprParser parser;
    Expr tree = parser.parse(text);
    if (!tree) {
        _set_status(QStringLiteral("⚠ ") + label + QStringLiteral(": ") + parser.error(), C_ERR);
        return {nullptr, true};
    }
    return {std::move(tree), false};
}

void GraphCalculatorGame::_plot() {
    SoundCues::play_sfx(QStringLiteral("click"));
    for (QLineEdit* input : {_f_input, _g_input}) {
        const QString cleaned = ExprParser::autofix(input->text());
        // Text that needs no correction is not set again, which would move the cursor to the end.
        if (cleaned == input->text()) continue;
        input->setText(cleaned);
        input->setCursorPosition(int(cleaned.size()));
    }
    Parsed f = _parse(_f_input->text(), QStringLiteral("f"));
    // Nothing has reached the canvas yet, so an error in either formula leaves the old curves in
    // place. f is read first, so with two faulty formulas the message is about f.
    if (f.failed) return;
    Parsed g = _parse(_g_input->text(), QStringLiteral("g"));
    if (g.failed) return;
    // The trees are moved out, so f and g must not be read after this. A blank field arrives here
    // as an empty tree.
    _canvas->set_functions(std::move(f.tree), std::move(g.tree));
    // Must follow set_functions, since the view is to fit the new curves.
    _canvas->fit_view();
    _set_status(PLOTTED, C_INFO);
    _sync_fs_canvas();
}

// An empty result means there is nothing to study. For a blank field or a syntax error the status
// line already says why, so the caller need not report it again.
Expr GraphCalculatorGame::_modal_function(const QLineEdit* input, const QString& letter) {
    SoundCues::play_sfx(QStringLiteral("click"));
    if (!input) return {};
    Parsed parsed = _parse(input->text(), letter);
    if (parsed.failed) return {};
    if (!parsed.tree) _set_status(QStringLiteral("⚠ أدخِل دالة ") + letter + QStringLiteral("(x) أولاً"), C_ERR);
    // The move is written out because a member of a local object is not moved on return by itself.
    return std::move(parsed.tree);
}

void GraphCalculatorGame::_live_plot() {
    // Silent: a formula half typed keeps the curves drawn so far.
    ExprParser f_parser;
    Expr f = f_parser.parse(_f_input->text());
    // f decides: while it does not parse, the method stops before g is even read, and neither
    // canvas is touched.
    if (!f) return;
    Expr g;
    if (!_g_input->text().trimmed().isEmpty()) {
        ExprParser g_parser;
        g = g_parser.parse(_g_input->text());
    }
    _canvas->set_functions(std::move(f), std::move(g));
    _sync_fs_canvas();
}

// --- the full-screen graph -----------------------------------------------------------------------

void GraphCalculatorGame::_sync_fs_canvas() {
    // Does nothing while no full-screen graph is open, so the plotting methods can call it
    // unconditionally.
    if (!_fs_canvas || !_canvas) return;
    const GraphCanvas::Overlays& ov = _canvas->overlays();
    // The copy runs one way, from the main canvas to the full-screen one, and covers the trees and
    // overlays but no pan or zoom.
    _fs_canvas->set_functions(_canvas->f_tree, _canvas->g_tree);
    _fs_canvas->set_solutions(ov._sol_x, ov._inter, ov._show_sol);
    _fs_canvas->set_area(ov._area_a, ov._area_b, ov._area_on);
    _fs_canvas->set_integral_area(ov._iarea_a, ov._iarea_b, ov._iarea_on, ov._iarea_g);
    _fs_canvas->set_asymptotes(ov._asym_v, ov._asym_h, ov._asym_o, ov._asym_on);
}

void GraphCalculatorGame::_open_graph_fullscreen() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // A second opening replaces the first. The old layer is hidden at once because queue_free does
    // not delete it on the spot.
    if (Layer* old = _graph_fs_layer) {
        old->hide();
        Node::queue_free(old);
    }
    auto* layer = new Layer(FULLSCREEN_LAYER, this);
    layer->setObjectName(QStringLiteral("GraphFullscreen"));
    _graph_fs_layer = layer;
    QPointer<GraphCalculatorGame> self(this);
    // The callbacks remember the layer they were made for. Comparing it with the current one stops
    // a leftover callback of a replaced layer from closing its successor.
    QPointer<Layer> guard(layer);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(layer, [self, guard] {
            // Only the layer that is open now: one freed by a second opening closes nothing.
            if (self && guard && self->_graph_fs_layer == guard) self->_close_graph_fullscreen();
        });
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 0);
    const QColor background =
        _light() ? QColor::fromRgbF(1.0f, 0.996f, 0.976f) : QColor::fromRgbF(0.058f, 0.074f, 0.156f);
    QWidget* page = _input_stop(layer, background);
    page->setObjectName(QStringLiteral("GraphFullscreenPage"));
    page->setLayoutDirection(Qt::RightToLeft);
    fill->addWidget(page);
    // Has to exist before row_in(page) below, which adds the bar only if the page already has a
    // box layout.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    QWidget* bar = row_in(page, 6);
    QLabel* title = PageKit::label(QStringLiteral("الرسم البياني — ملء الشاشة"), 22, true, PremiumUI::ink());
    title->setObjectName(QStringLiteral("GraphFullscreenTitle"));
    title->setWordWrap(true);
    static_cast<QHBoxLayout*>(bar->layout())->addWidget(title, 1);
    _add_btn(bar, QStringLiteral("↺"), [self] {
        if (self && self->_fs_canvas) self->_fs_canvas->reset_view();
    })->setObjectName(QStringLiteral("GraphFullscreenReset"));
    KitButton* close = plain_button(QStringLiteral("⤢ إنهاء ملء الشاشة"), 17, 42);
    close->setObjectName(QStringLiteral("GraphFullscreenClose"));
    close->set_autowrap(true);
    connect(close, &QAbstractButton::clicked, this, [self, guard] {
        if (self && guard && self->_graph_fs_layer == guard) self->_close_graph_fullscreen();
    });
    bar->layout()->addWidget(close);
    // Its own view: the default one, whatever the main plot shows.
    _fs_canvas = new GraphCanvas;
    column->addWidget(_fs_canvas, 1);
    layer->show();
    Layer::restack(this);
    // Comes last because it needs the new canvas in _fs_canvas; until then that canvas has no
    // functions to draw.
    _sync_fs_canvas();
}

void GraphCalculatorGame::_close_graph_fullscreen() {
    // Kept in a local so the members can be cleared before the layer is queued for deletion. A
    // second close then returns early, and _sync_fs_canvas no longer writes to a canvas about to
    // go.
    Layer* layer = _graph_fs_layer;
    if (!layer) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _graph_fs_layer = nullptr;
    _fs_canvas = nullptr;
    layer->hide();
    Node::queue_free(layer);
}

void GraphCalculatorGame::_on_back() {
    SoundCues::play_sfx(QStringLiteral("click"));
    // Leaving the screen is left to the navigation service. If it is not registered, the button
    // only plays its sound.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->go_back();
}
