/*
 * Builds and adjusts widgets for the screens: formula labels and buttons, verdict marks, scrolling
 * pages, and controls sized for touch and long texts. The functions keep no state between calls.
 * What has to last, such as the badge placer and the wrapped-text painter, hangs on the widget
 * concerned as a child object or a connection and goes away with it. Verdict and page colours
 * follow the palette service and fall back to the light look without it.
 */
#include "look/GamePolishUI.h"

#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "math/TeXEngine.h"
#include "math/MathTeXLabel.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
Palette* palette() { return Services::get<Palette>(QStringLiteral("Palette")); }
bool light() {
    Palette* p = palette();
    return !p || p->is_light();
}

// Keeps the verdict badge at its button's top-right corner: left edge 25 and right edge 3 pixels
// in from the right edge.
class CornerBadge : public QObject {
public:
    // Owned by the badge, so placer and badge go together. The first placing is done by hand, as a
    // button that already has its size may send no resize event.
    CornerBadge(QWidget* button, QLabel* badge) : QObject(badge), _button(button), _badge(badge) {
        button->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == _button && e->type() == QEvent::Resize) place();
        // The event is only observed; the button still handles its own resize.
        return false;
    }

private:
    void place() {
        if (_button && _badge) _badge->setGeometry(_button->width() - 25, 0, 22, _badge->sizeHint().height());
    }
    QPointer<QWidget> _button;
    QPointer<QLabel> _badge;
};

// A combo box is tested separately because it does not derive from QAbstractButton.
bool is_button(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w); }

QString text_of(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

// Word-wrapped lines of text in width.
QStringList wrapped_lines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks only between words: a single word wider than the line stays whole and runs over.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // An invalid line marks the end of the text. Each line needs its width set before the next is
    // created, since the width decides where the next begins.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width can come out zero or negative when the control is narrower than its frame and
        // icon.
        line.setLineWidth(std::max(1, width));
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Plain push buttons and option buttons cannot wrap their text: this draws them with their text
// broken into lines at their width (their text itself stays as it is), keeps them tall enough for
// those lines, and lets layouts make them narrower than their whole text.
class WrappedFace : public QObject {
public:
    // The minimum height found here is remembered as the floor to return to when the text fits one
    // line again. Set it before installing this object: a later change from outside is overwritten
    // by the next fit().
    explicit WrappedFace(QWidget* control) : QObject(control), _control(control), _base_height(control->minimumHeight()) {
        setObjectName(QStringLiteral("_wrapped_face"));
        control->installEventFilter(this);
        // In a layout, an explicit minimum width takes the place of the minimum size hint, which
        // for a push button spans its whole text.
        control->setMinimumWidth(std::max(control->minimumWidth(), 48));
        QSizePolicy policy = control->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        control->setSizePolicy(policy);
        // A combo box announces a new current text, whereas a push button has no such signal and
        // is refitted when it paints.
        if (auto* picker = qobject_cast<QComboBox*>(control))
            connect(picker, &QComboBox::currentTextChanged, this, [this] { fit(); });
        fit();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != _control) return false;
        switch (e->type()) {
        case QEvent::Paint:
            fit();  // a plain button tells nobody that its text changed
            paint();
            // Ends the event here; otherwise the control would paint its own unwrapped text over
            // this one.
            return true;
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString text() const { return text_of(_control); }
    // The room the text gets inside the control, and the option the style draws it from.
    int text_width(QStyleOptionButton& o) const {
        // The cast is unchecked: fit() and paint() test the control's type before they choose an
        // overload.
        auto* b = static_cast<QPushButton*>(_control.data());
        o.initFrom(b);
        o.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        if (b->isDown() || b->isChecked()) o.state |= QStyle::State_Sunken;
        if (!b->isDown() && !b->isChecked()) o.state |= QStyle::State_Raised;
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b);
        // Leaves 4 pixels between icon and text and 4 to spare: contents 120 wide with an icon of
        // 16 leave 120 - 20 - 4 = 96 for the text.
        return contents.width() - (o.icon.isNull() ? 0 : o.iconSize.width() + 4) - 4;
    }
    int text_width(QStyleOptionComboBox& o) const {
        auto* c = static_cast<QComboBox*>(_control.data());
        o.initFrom(c);
        o.editable = c->isEditable();
        o.frame = c->hasFrame();
        o.currentIcon = c->itemIcon(c->currentIndex());
        o.iconSize = c->iconSize();
        o.subControls = QStyle::SC_All;
        // Draws the box as open while its list is showing.
        if (c->view() && c->view()->isVisible()) o.state |= QStyle::State_On;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        return field.width() - (o.currentIcon.isNull() ? 0 : o.iconSize.width() + 4) - 4;
    }
    void fit() {
        // Before the first layout there may be no width to break the text at.
        if (!_control || _control->width() <= 0) return;
        const QFontMetrics fm(_control->font());
        int lines = 1, need = 0;
        if (auto* b = qobject_cast<QPushButton*>(_control)) {
            QStyleOptionButton o;
            lines = int(wrapped_lines(text(), _control->font(), text_width(o)).size());
            o.text = text();
            // Only the height of the result is used, so one average character is enough for the
            // width; the style adds its own frame and padding.
            need = b->style()->sizeFromContents(QStyle::CT_PushButton, &o, QSize(fm.averageCharWidth(), lines * fm.lineSpacing()), b).height();
        } else if (auto* c = qobject_cast<QComboBox*>(_control)) {
            QStyleOptionComboBox o;
            lines = int(wrapped_lines(text(), _control->font(), text_width(o)).size());
            need = c->style()->sizeFromContents(QStyle::CT_ComboBox, &o, QSize(fm.averageCharWidth(), lines * fm.lineSpacing()), c).height();
        }
        // With a base height of 48, two lines that need 60 give 60, and a return to one line gives
        // 48 again.
        const int height = std::max(_base_height, lines > 1 ? need : 0);
        // A new minimum can resize the control, which leads back here, and painting calls this
        // too; comparing first lets the size settle.
        if (_control->minimumHeight() != height) _control->setMinimumHeight(height);
    }
    void paint() {
        QStylePainter p(_control);
        if (qobject_cast<QPushButton*>(_control)) {
            QStyleOptionButton o;
            // text_width() also fills in the option that is drawn next, so it has to run before
            // the draw call.
            o.text = wrapped_lines(text(), _control->font(), text_width(o)).join(QLatin1Char('\n'));
            p.drawControl(QStyle::CE_PushButton, o);
        } else if (qobject_cast<QComboBox*>(_control)) {
            QStyleOptionComboBox o;
            o.currentText = wrapped_lines(text(), _control->font(), text_width(o)).join(QLatin1Char('\n'));
            p.drawComplexControl(QStyle::CC_ComboBox, o);
            // The complex control covers the frame and arrow only; the current text and icon are a
            // separate element.
            p.drawControl(QStyle::CE_ComboBoxLabel, o);
        }
    }
    QPointer<QWidget> _control;
    int _base_height;
};

}  // namespace

MathTeXLabel* GamePolishUI::math(const QString& src, int font_size) {
    // Created without a parent: the caller must put it in a layout or give it one.
    auto* label = new MathTeXLabel;
    label->font_size = font_size;
    if (Palette* p = palette()) label->set_color(p->text_primary());
    label->setSizePolicy(QSizePolicy::Expanding, label->sizePolicy().verticalPolicy());
    label->set_source(TeXEngine::to_math_source(src));
    return label;
}

void GamePolishUI::button_math(QAbstractButton* b, const QString& src, int font_size) {
    if (!b) return;
    // The formula label becomes the button's whole face, so no text may be drawn beneath it.
    b->setText(QString());
    // Qt guesses whether a tooltip is markup: the formula goes in escaped, inside markup, so it
    // shows as written whatever it holds.
    b->setToolTip(QStringLiteral("<p>") + src.toHtmlEscaped() + QStringLiteral("</p>"));
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumHeight(BUTTON_MIN_HEIGHT);
    MathTeXLabel* formula = math(src, font_size);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->halign = QStringLiteral("center");
    // Lets presses on the formula reach the button.
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The button must not have a layout yet, since a widget takes only one.
    auto* fill = new QGridLayout(b);
    fill->setContentsMargins(12, 8, 12, 8);
    fill->addWidget(formula, 0, 0);
    QPointer<MathTeXLabel> guard(formula);
    auto follow = [b, guard] {
        // The 16 is the upper and lower margin of 8 each: a formula 100 pixels high asks for 116,
        // unless BUTTON_MIN_HEIGHT is larger.
        if (guard) b->setMinimumHeight(std::max(BUTTON_MIN_HEIGHT, guard->minimumHeight() + 16));
    };
    QObject::connect(formula, &MathTeXLabel::minimum_size_changed, b, follow);
    // The signal reports later changes only, so the present height is applied by hand.
    follow();
}

void GamePolishUI::mark(QAbstractButton* b, const QString& symbol, bool positive) {
    if (!b) return;
    const bool l = light();
    const QColor tone = positive ? QColor(l ? "#256445" : "#72bc8f") : QColor(l ? "#a82d25" : "#e9a099");
    StyleBox box;
    box.bg_color = positive ? QColor(l ? "#e8f1ec" : "#223b30") : QColor(l ? "#fce9e7" : "#422c2b");
    box.border_color = tone;
    box.set_border_width_all(2);
    box.set_corner_radius_all(10);
    box.set_content_margin_all(10);
    // The same box goes to each of these states, so the verdict stays visible when the button is
    // disabled, hovered or pressed.
    for (const char* state : {"normal", "disabled", "hover", "pressed"})
        Themes::set_stylebox_override(b, QString::fromLatin1(state), box);
    // Plain buttons draw from style sheets, not from the kit's boxes.
    if (!qobject_cast<KitButton*>(b)) b->setStyleSheet(QStringLiteral("QAbstractButton{%1}").arg(box.css()));
    // The formula paints in its own colour, which the button's box does not change.
    for (QObject* o : b->children()) {
        if (auto* formula = qobject_cast<MathTeXLabel*>(o)) {
            formula->set_color(tone);
            formula->update();
        }
    }
    if (b->findChild<QWidget*>(QStringLiteral("Verdict"), Qt::FindDirectChildrenOnly)) return;  // keeps its badge
    QLabel* badge = corner_mark(b, symbol, QStringLiteral("Verdict"));
    QPalette colours = badge->palette();
    colours.setColor(QPalette::WindowText, tone);
    badge->setPalette(colours);
    // Replaces the style sheet set by corner_mark(), which is why the transparent background is
    // repeated.
    badge->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(tone.name()));
}

QLabel* GamePolishUI::corner_mark(QWidget* button, const QString& symbol, const QString& name) {
    auto* badge = new QLabel(symbol, button);
    badge->setTextFormat(Qt::PlainText);
    badge->setObjectName(name);
    badge->setStyleSheet(QStringLiteral("background:transparent;"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not a leak: the badge is its parent and deletes it.
    new CornerBadge(button, badge);
    // A child added to a parent already on screen stays hidden until it is shown.
    badge->show();
    return badge;
}

QScrollArea* GamePolishUI::scroll_body(QWidget* host, QWidget* body) {
    if (!host || !body) return nullptr;
    auto* margin = new MarginContainer(host);
    margin->set_margins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    // An existing layout of the host is kept and the page is added to it; only a newly made one
    // has its margins cleared.
    QLayout* fill = host->layout();
    if (!fill) {
        fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(margin);
    auto* scroll = new QScrollArea(margin);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body follows the width of the view, so its texts wrap there; with the horizontal bar
    // off, wider content could not be reached by one.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    margin->add(scroll);
    // The scroll area takes ownership of the body.
    scroll->setWidget(body);
    // Must follow setWidget(), which turns the background fill on.
    body->setAutoFillBackground(false);  // the page colour shows through
    // The view follows the keyboard focus into its body.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    return scroll;
}

void GamePolishUI::start_page(QWidget* screen, const QString& music) {
    if (!screen) return;
    QPointer<QWidget> self(screen);
    // Deferred so that buttons the screen adds after this call, while still being built, are
    // covered too; the weak pointer allows for a screen removed meanwhile.
    FrameClock::instance().call_deferred(screen, [self] {
        if (self) touch_targets(self);
    });
    // The page colour fills whatever area the screen is given.
    screen->setAutoFillBackground(true);
    QPalette colours = screen->palette();
    const auto* look = Services::get<Palette>(QStringLiteral("Palette"));
    colours.setColor(QPalette::Window, look ? look->background_color() : Palette::BG_LIGHT);
    screen->setPalette(colours);
    // Music is optional: without an audio service, or one that offers this method, the page starts
    // silently.
    if (QObject* audio = Services::find(QStringLiteral("Audio")); audio && MetaCall::has_method(audio, "play_music"))
        MetaCall::call(audio, "play_music", {music, 1.0});
}

void GamePolishUI::touch_targets(QWidget* node) {
    if (!node) return;
    // Reaches only the buttons present now; those added later need another call.
    for (QWidget* w : node->findChildren<QWidget*>()) {
        if (!is_button(w)) continue;
        // Raises the height where needed and leaves taller buttons as they are.
        w->setMinimumHeight(std::max(w->minimumHeight(), TOUCH_MIN_HEIGHT));
        w->setFocusPolicy(Qt::StrongFocus);
    }
}

void GamePolishUI::fit_controls(QWidget* node) {
    if (!node) return;
    for (QWidget* w : node->findChildren<QWidget*>()) {
        // The length is judged once, by the text at the time of the call. Kit buttons wrap by
        // themselves, others get a painter, and the lookup by name keeps a repeated call from
        // installing a second one.
        if (is_button(w) && text_of(w).size() > WRAP_BUTTON_TEXT) {
            if (auto* kit = qobject_cast<KitButton*>(w)) kit->set_autowrap(true);
            else if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w))
                if (!w->findChild<QObject*>(QStringLiteral("_wrapped_face"), Qt::FindDirectChildrenOnly)) new WrappedFace(w);
        } else if (auto* picker = qobject_cast<QComboBox*>(w)) {
            // Sizes the box for one character and its icon, so a long entry in the list cannot
            // widen the page.
            picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            picker->setMinimumContentsLength(1);
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->text().size() > WRAP_LABEL_TEXT) {
            label->setWordWrap(true);
        }
    }
}
