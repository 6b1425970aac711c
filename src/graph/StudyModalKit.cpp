// The members the calculator's study modals share: frame, header, buttons, rich text, formula
// lines with readable inks, step cards, the number reader and the number formats.
#include "graph/GraphCalculatorGame.h"

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Pointer.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphUi.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "math/RichText.h"
#include "shell/BackButtonManager.h"
#include "shell/SoundCues.h"
#include "engine/Containers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>

#include <cmath>

namespace {
// A plain fill that takes every pointer and touch event, so nothing beneath can be touched.
class InputStop : public QWidget {
public:
    // Qt delivers raw touch events only to widgets that set this attribute; without it event()
    // would see just the mouse events made from a touch.
    InputStop(QWidget* parent, const QColor& fill) : QWidget(parent), _fill(fill) {
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

protected:
    // Covers the whole widget in one colour. A fill with alpha below 1 lets the screen beneath
    // show through, which is how the modal dims it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), _fill);
    }
    // Accepting the event ends its journey: Qt hands an ignored mouse event on to the parent
    // widget. Everything else, painting included, must still reach QWidget::event.
    bool event(QEvent* e) override {
        if (!Pointer::is_pointer_or_touch(e->type())) return QWidget::event(e);
        e->accept();
        return true;
    }

private:
    QColor _fill;
};

// Null for a null parent, a parent without a layout and a parent whose layout is not a box, so the
// caller has to handle null.
QBoxLayout* box_of(QWidget* parent) { return parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr; }

// Gives the child to the parent either way: the box layout reparents and places it, while a parent
// without a box only owns it and leaves its position alone. With a null parent the child stays
// unowned and the caller must keep or delete it.
void append(QWidget* parent, QWidget* child) {
    if (QBoxLayout* box = box_of(parent)) box->addWidget(child);
    else if (parent) child->setParent(parent);
}

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor& c) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. A channel
    // of 0.5 gives (0.555 / 1.055)^2.4, about 0.214.
    auto linear = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor towards(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t), 1.0f);
}

// Without a registered Palette the mode counts as light; panel_background has its own fallback for
// the same case.
bool light_mode() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    return look ? look->is_light() : true;
}

// The texts' inks were chosen for a dark panel: each [color=#…] becomes the ink that reads on the
// panel in the current mode.
QString readable_inks(const QString& tagged) {
    static const QString open = QStringLiteral("[color=#");
    // Text without a colour tag returns before any palette lookup.
    if (!tagged.contains(open)) return tagged;
    const QColor panel = GraphCalculatorGame::panel_background();
    const bool light = light_mode();
    QString out;
    out.reserve(tagged.size());
    qsizetype from = 0;
    for (qsizetype at = tagged.indexOf(open); at >= 0; at = tagged.indexOf(open, from)) {
        // Steps back onto the "#", which QColor needs: open has 8 characters, so a tag at index 0
        // gives value 7.
        const qsizetype value = at + open.size() - 1;
        const qsizetype close = tagged.indexOf(QLatin1Char(']'), value);
        // At most 9 characters, "#" and eight hex digits, can be a colour. In "[color=#B0281E]"
        // value is 7 and close is 14, a length of 7. A missing bracket makes close -1, which fails
        // the first test and leaves the ink invalid.
        const QColor ink = close > value && close - value <= 9 ? QColor::fromString(tagged.mid(value, close - value)) : QColor();
        // An unreadable tag passes through unchanged. Moving from onto the "#" puts it beyond the
        // tag's opening, so the next search cannot find the same tag again and the loop moves on.
        if (!ink.isValid()) {
            out += tagged.mid(from, value - from);
            from = value;
            continue;
        }
        out += tagged.mid(from, value - from);
        out += GraphCalculatorGame::readable_on(ink, panel, light).name();
        // Stops on the bracket itself, so the "]" is copied with the next piece or with the tail.
        from = close;
    }
    out += tagged.mid(from);
    return out;
}
}  // namespace

// --- frame -----------------------------------------------------------------------------------

QWidget* GraphCalculatorGame::_input_stop(QWidget* parent, const QColor& fill) { return new InputStop(parent, fill); }

// Opens a modal in a slot, a member pointer that holds at most one layer, and hands out one close
// callback for both the header button and the back button. The caller then fills modal.box.
// close_out is written without a check, so it must not be null.
GraphCalculatorGame::Modal GraphCalculatorGame::_open_modal(int layer_num, QPointer<Layer> GraphCalculatorGame::*slot,
                                                           const QString& name, void (GraphCalculatorGame::*closer)(),
                                                           std::function<void()>* close_out) {
    // Has to run before the slot is reassigned: afterwards the slot names the new layer and the
    // former one can't be reached from here.
    GraphUi::free_layer(this->*slot);
    const Modal modal = _make_modal(layer_num);
    modal.layer->setObjectName(name);
    this->*slot = modal.layer;
    QPointer<GraphCalculatorGame> self(this);
    QPointer<Layer> guard(modal.layer);
    // Acts only while the slot still holds the layer this callback was made for. If the modal is
    // closed and opened again, an old callback compares its own layer, or null, with the new one
    // and does nothing, so a late or repeated call can't close the wrong modal.
    auto close = [self, guard, slot, closer] {
        if (self && guard && (*self).*slot == guard) ((*self).*closer)();
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(modal.layer, close);
    *close_out = close;
    return modal;
}

// Nests layer, dimmer, stage, panel, margin and scroll area, and returns the scroll body as the
// box for content. The layer is a child of the game and owns all the rest, so freeing the layer
// removes the whole modal.
GraphCalculatorGame::Modal GraphCalculatorGame::_make_modal(int layer_num) {
    Modal modal;
    modal.layer = new Layer(layer_num, this);
    auto* fill = new QVBoxLayout(modal.layer);
    fill->setContentsMargins(0, 0, 0, 0);
    QWidget* dim = _input_stop(modal.layer, QColor::fromRgbF(0, 0, 0, float(MODAL_DIM)));
    dim->setObjectName(QStringLiteral("ModalDim"));
    fill->addWidget(dim);
    // The stage lets the pointer through to the dimmer, never to the layer: a layer hands a press
    // it receives on to the screen beneath.
    modal.stage = new QWidget(dim);
    modal.stage->setObjectName(QStringLiteral("ModalStage"));
    auto* over = new QVBoxLayout(dim);
    over->setContentsMargins(0, 0, 0, 0);
    over->addWidget(modal.stage);
    auto* inset = new QVBoxLayout(modal.stage);
    inset->setContentsMargins(12, 12, 12, 12);
    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("ModalPanel"));
    inset->addWidget(panel);
    auto* margin = new MarginContainer;
    margin->set_margins(14, 14, 14, 14);
    panel->add(margin);
    // Made without a parent; the margin container takes it in below.
    const PageKit::ScrollBody scroll = PageKit::scroll_body(nullptr, 10);
    scroll.scroll->setObjectName(QStringLiteral("ModalScroll"));
    margin->add(scroll.scroll);
    modal.box = scroll.body;
    modal.box->setObjectName(QStringLiteral("ModalBox"));
    // Keeps short content together at the top instead of spreading it over the height of the
    // scroll area.
    scroll.column->setAlignment(Qt::AlignTop);
    // A child widget created after its parent became visible stays hidden until it is shown.
    // Restacking follows, once the new layer is in place.
    modal.layer->show();
    Layer::restack(this);
    return modal;
}

// Adds the title and close button as the next row of box, so it must be called before the content
// that belongs below it. An empty callback leaves a button that does nothing.
void GraphCalculatorGame::_modal_header(QWidget* box, const QString& title, std::function<void()> close_cb) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ModalHeader"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel* label = PageKit::label(title, 24, true, PremiumUI::ink());
    label->setObjectName(QStringLiteral("ModalTitle"));
    label->setWordWrap(true);
    // The stretch of 1 gives the title the spare width and makes it wrap there, while the button
    // keeps its own size.
    line->addWidget(label, 1);
    auto* close = new KitButton(QStringLiteral("✕ إغلاق"));
    close->setObjectName(QStringLiteral("ModalClose"));
    PremiumUI::button(close, 1.0, false);
    close->set_autowrap(false);
    close->setFocusPolicy(Qt::NoFocus);
    // The row is the context of the connection, so the handler and the callback it holds go away
    // with the header.
    connect(close, &QAbstractButton::clicked, row, [close_cb = std::move(close_cb)] {
        if (close_cb) close_cb();
    });
    line->addWidget(close);
    append(box, row);
}

// The connection lasts as long as both the button and the game, and the callback is stored by
// value, so whatever it captures must stay valid or be guarded for that time. The button is
// returned for further setup and already belongs to parent, if there is one.
KitButton* GraphCalculatorGame::_add_wide_btn(QWidget* parent, const QString& label, std::function<void()> cb) {
    auto* button = new KitButton(label);
    PremiumUI::button(button, 1.0, false);
    button->set_autowrap(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(54);
    button->setFont(PageKit::font(18));
    // Takes the full width; the preferred height lets a wrapped caption grow past the minimum of
    // 54.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(button, &QAbstractButton::clicked, this, [cb = std::move(cb)] {
        if (cb) cb();
    });
    append(parent, button);
    return button;
}

// --- rich text and formula lines ---------------------------------------------------------------

QLabel* GraphCalculatorGame::_make_rich(QWidget* parent) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("StudyRich"));
    label->setTextFormat(Qt::RichText);  // only ever set through set_tags
    label->setWordWrap(true);
    label->setFont(PageKit::font(20));
    // Reserves a line's height while the label is still empty, as when a section is built first
    // and filled later.
    label->setMinimumHeight(28);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Untagged runs in the study text colour of the mode, as the formula lines.
    PageKit::set_colour(label, study_text(light_mode()));
    append(parent, label);
    return label;
}

// The inks are adapted first, because readable_inks searches for the bracket tags that from_tags
// then turns into markup. The mode is read at this moment: after a switch between light and dark,
// a text keeps its old inks until it is set again. A null label is ignored.
void GraphCalculatorGame::set_tags(QLabel* rich, const QString& tagged) {
    // Everything is escaped before our tags become markup: "<b>" or "&" printed from a formula stay text.
    if (rich) rich->setText(RichText::from_tags(readable_inks(tagged)));
}

MathTeXLabel* GraphCalculatorGame::_math_line(QWidget* parent, const QString& src, int size, const QColor& col) {
    auto* line = new MathTeXLabel;
    // Sizes below 11 are raised to 11, so a small request stays readable.
    line->font_size = std::max(11, size);
    line->set_color(_readable_math_color(col));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // In place first, so it takes the surrounding theme's font.
    append(parent, line);
    line->set_source(src);
    return line;
}

// Prefers the background of the theme's flat PanelContainer style, as that is what the modal panel
// is drawn with, then the palette's surface colour, then a fixed light surface when no Palette is
// registered.
QColor GraphCalculatorGame::panel_background() {
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    QColor background = look ? look->surface() : Palette::C_SURFACE_L;
    if (look)
        if (const auto theme = look->current_theme())
            if (const auto panel = theme->stylebox(QStringLiteral("panel"), QStringLiteral("PanelContainer")); panel && panel->flat)
                background = panel->bg_color;
    // The contrast formula knows nothing of transparency, so the background is compared as an
    // opaque colour.
    background.setAlphaF(1.0f);
    return background;
}

double GraphCalculatorGame::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Moves the ink towards the study text colour in steps of 5% and takes the first blend that
// reaches MIN_CONTRAST, so the original hue survives as far as possible. Step 0 is the ink itself,
// which an already legible colour keeps.
QColor GraphCalculatorGame::legible_on(const QColor& ink, const QColor& background, bool light) {
    const QColor target = study_text(light);
    for (int k = 0; k <= 20; ++k) {
        const QColor candidate = towards(ink, target, k / 20.0);
        if (contrast(candidate, background) >= MIN_CONTRAST) return candidate;
    }
    // Step 20 has already tried the target itself, so this is reached only when even that falls
    // short of MIN_CONTRAST.
    return target;
}

QColor GraphCalculatorGame::readable_on(const QColor& ink, const QColor& background, bool light) {
    // rgb() ignores alpha, so a translucent variant of a pale ink still matches below.
    const QRgb rgb = ink.rgb();
    // The pale inks were made for a dark panel: they always become the study text colour.
    for (const QColor& pale : {C_INFO, C_MUTE, C_EQ, C_HEAD})
        if (pale.rgb() == rgb) return study_text(light);
    return legible_on(ink, background, light);
}

QColor GraphCalculatorGame::_readable_math_color(const QColor& ink) const {
    return readable_on(ink, panel_background(), light_mode());
}

// The box has a column layout, so _math_line can append to it and _clear_box can empty it for the
// next result.
QWidget* GraphCalculatorGame::_make_math_box(QWidget* parent) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("MathBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Its lines grow as they wrap: the box holds their height as its own minimum, so a column
    // sized height-for-width (beside a wrapped title) never squeezes them.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    append(parent, box);
    return box;
}

// Empties the box but keeps the box and its layout for refilling. Only direct children are queued,
// since their own children are deleted with them.
void GraphCalculatorGame::_clear_box(QWidget* box) {
    if (!box || Node::is_queued_for_deletion(box)) return;
    for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A second call may come before the first deletions have run; children already queued are
        // left alone.
        if (Node::is_queued_for_deletion(child)) continue;
        // Deletion comes later, so the child leaves the layout and is hidden now. Otherwise old
        // lines would take up room beside the new ones until then.
        if (QLayout* layout = box->layout()) layout->removeWidget(child);
        child->hide();
        Node::queue_free(child);
    }
}

// --- step cards ----------------------------------------------------------------------------------

QWidget* GraphCalculatorGame::_add_step_card(QWidget* parent, const QString& num_label, const QString& title,
                                             const QString& detail) {
    // A head button that folds a detail text in and out. The detail is laid out at once and only
    // hidden, so toggling needs no rebuilding.
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("StepCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Kept without the arrow, so that _on_step_toggled can set the whole caption anew instead of
    // editing the old one.
    const QString prefix = num_label + QStringLiteral("  ") + title;
    auto* head = new KitButton(QStringLiteral("▸  ") + prefix);
    head->setObjectName(QStringLiteral("StepHead"));
    PremiumUI::button(head, 1.0, false);
    // The toggled signal that drives the card comes only from a checkable button.
    head->setCheckable(true);
    head->setFocusPolicy(Qt::NoFocus);
    head->set_autowrap(true);
    head->set_start_aligned(true);
    head->setFont(PageKit::font(17));
    head->setMinimumHeight(46);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(head);
    auto* body = new PanelContainer;
    body->setObjectName(QStringLiteral("StepBody"));
    auto* margin = new MarginContainer;
    margin->set_margins(12, 8, 12, 8);
    body->add(margin);
    // Carries the box layout that _make_rich needs to place its label.
    auto* holder = new QWidget;
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    margin->add(holder);
    set_tags(_make_rich(holder), detail);
    // An explicit hide holds when the card is later shown, and it matches the head's unchecked
    // state and its closed arrow.
    body->hide();
    column->addWidget(body);
    // The guards turn null if either widget is destroyed, and _on_step_toggled then returns at its
    // first test.
    QPointer<QAbstractButton> head_guard(head);
    QPointer<QWidget> body_guard(body);
    connect(head, &QAbstractButton::toggled, this, [this, head_guard, body_guard, prefix](bool on) {
        _on_step_toggled(on, head_guard, body_guard, prefix);
    });
    append(parent, card);
    return card;
}

void GraphCalculatorGame::_on_step_toggled(bool toggled_on, QAbstractButton* head, QWidget* body, const QString& prefix) {
    if (!head || !body) return;
    body->setVisible(toggled_on);
    head->setText((toggled_on ? QStringLiteral("▾  ") : QStringLiteral("▸  ")) + prefix);
    // Opening clicks; closing is silent.
    if (toggled_on) SoundCues::play_sfx(QStringLiteral("click"));
}

// --- numbers -------------------------------------------------------------------------------------

double GraphCalculatorGame::_read_float(const QLineEdit* le, double def) {
    // Each failure ends in def: no field, empty text, a malformed number or one too large for a
    // double.
    if (!le) return def;
    QString text = le->text().trimmed();
    // The typographic minus, the Arabic comma and the plain comma are accepted, so "−2,5" becomes
    // "-2.5". A comma is always a decimal point: "1,234" reads as 1.234, and "1,2,3" becomes
    // "1.2.3", which the shape test rejects.
    text.replace(QChar(0x2212), QLatin1Char('-')).replace(QChar(0x060C), QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty()) return def;
    // A plain decimal: optional sign, digits with at most one point, an optional exponent.
    int i = 0;
    const int n = int(text.size());
    // Advances i over a run of digits and returns its length. isDigit also accepts digits of other
    // scripts, so the bound of 128 limits the run to 0 to 9.
    auto digits = [&] {
        const int from = i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i;
        return i - from;
    };
    if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
    int mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // The digits on both sides of the point are counted together: ".5" and "5." pass, a lone "."
    // or "-" does not.
    if (mantissa == 0) return def;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
        if (digits() == 0) return def;
    }
    // Anything left over, as in "2x" or "1 2", rejects the whole text rather than reading its
    // beginning.
    if (i != n) return def;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "1e999" has a valid shape but overflows, so it gives def as well.
    return ok && std::isfinite(value) ? value : def;
}

QString GraphCalculatorGame::_fmt(double v) { return GraphAnalysis::fmt(v); }
QString GraphCalculatorGame::_fmt2(double v) { return GraphAnalysis::fmt2(v); }
QString GraphCalculatorGame::_fmt_exact(double v) { return GraphAnalysis::fmt_exact(v); }
// In TeX math a bare comma is punctuation and gets a space after it; the braces make it an
// ordinary sign, so "2.5" becomes "2{,}5" and is set as one number.
QString GraphCalculatorGame::_tex(double v) { return _fmt(v).replace(QLatin1Char('.'), QStringLiteral("{,}")); }
QString GraphCalculatorGame::_tex_exact(double v) { return _fmt_exact(v).replace(QLatin1Char('.'), QStringLiteral("{,}")); }

std::vector<double> GraphCalculatorGame::_find_roots(const Expr& tree, double a, double b) {
    return GraphAnalysis::find_roots(tree, a, b);
}
double GraphCalculatorGame::_numeric_integral(const Expr& tree, double a, double b) {
    return GraphAnalysis::numeric_integral(tree, a, b);
}
bool GraphCalculatorGame::_node_has_var(const Expr& node) { return GraphAnalysis::node_has_var(node); }
