#include "look/GamePolishUI.h"

#include "engine/Containers.h"
#include "engine/Services.h"
#include "engine/StyleBox.h"
#include "engine/Theme.h"
#include "look/Palette.h"
#include "math/TeXEngine.h"
#include "math/MathTeXLabel.h"
#include "look/kit/KitButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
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
    CornerBadge(QWidget* button, QLabel* badge) : QObject(badge), _button(button), _badge(badge) {
        button->installEventFilter(this);
        place();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == _button && e->type() == QEvent::Resize) place();
        return false;
    }

private:
    void place() {
        if (_button && _badge) _badge->setGeometry(_button->width() - 25, 0, 22, _badge->sizeHint().height());
    }
    QPointer<QWidget> _button;
    QPointer<QLabel> _badge;
};

bool is_button(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w); }

QString text_of(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}
}  // namespace

MathTeXLabel* GamePolishUI::math(const QString& src, int font_size) {
    auto* label = new MathTeXLabel;
    label->font_size = font_size;
    if (Palette* p = palette()) label->set_color(p->text_primary());
    label->setSizePolicy(QSizePolicy::Expanding, label->sizePolicy().verticalPolicy());
    label->set_source(TeXEngine::to_math_source(src));
    return label;
}

void GamePolishUI::button_math(QAbstractButton* b, const QString& src, int font_size) {
    if (!b) return;
    b->setText(QString());
    b->setToolTip(src);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setMinimumHeight(BUTTON_MIN_HEIGHT);
    MathTeXLabel* formula = math(src, font_size);
    formula->setObjectName(QStringLiteral("Formula"));
    formula->halign = QStringLiteral("center");
    formula->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* fill = new QGridLayout(b);
    fill->setContentsMargins(12, 8, 12, 8);
    fill->addWidget(formula, 0, 0);
    QPointer<MathTeXLabel> guard(formula);
    auto follow = [b, guard] {
        if (guard) b->setMinimumHeight(std::max(BUTTON_MIN_HEIGHT, guard->minimumHeight() + 16));
    };
    QObject::connect(formula, &MathTeXLabel::minimum_size_changed, b, follow);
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
    for (const char* state : {"normal", "disabled", "hover", "pressed"})
        Themes::set_stylebox_override(b, QString::fromLatin1(state), box);
    // Plain buttons draw from style sheets, not from the kit's boxes.
    if (!qobject_cast<KitButton*>(b)) b->setStyleSheet(QStringLiteral("QAbstractButton{%1}").arg(box.css()));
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
    badge->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(tone.name()));
}

QLabel* GamePolishUI::corner_mark(QWidget* button, const QString& symbol, const QString& name) {
    auto* badge = new QLabel(symbol, button);
    badge->setObjectName(name);
    badge->setStyleSheet(QStringLiteral("background:transparent;"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    new CornerBadge(button, badge);
    badge->show();
    return badge;
}

QScrollArea* GamePolishUI::scroll_body(QWidget* host, QWidget* body) {
    if (!host || !body) return nullptr;
    auto* margin = new MarginContainer(host);
    margin->set_margins(PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN, PAGE_MARGIN);
    QLayout* fill = host->layout();
    if (!fill) {
        fill = new QVBoxLayout(host);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(margin);
    auto* scroll = new QScrollArea(margin);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    margin->add(scroll);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // the page colour shows through
    // The view follows the keyboard focus into its body.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    return scroll;
}

void GamePolishUI::touch_targets(QWidget* node) {
    if (!node) return;
    for (QWidget* w : node->findChildren<QWidget*>()) {
        if (!is_button(w)) continue;
        w->setMinimumHeight(std::max(w->minimumHeight(), TOUCH_MIN_HEIGHT));
        w->setFocusPolicy(Qt::StrongFocus);
    }
}

void GamePolishUI::fit_controls(QWidget* node) {
    if (!node) return;
    for (QWidget* w : node->findChildren<QWidget*>()) {
        if (is_button(w) && text_of(w).size() > WRAP_BUTTON_TEXT) {
            if (auto* kit = qobject_cast<KitButton*>(w)) kit->set_autowrap(true);
            // Other buttons cannot wrap: they keep sizing to their whole text, so nothing is cut.
        } else if (auto* picker = qobject_cast<QComboBox*>(w)) {
            picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            picker->setMinimumContentsLength(1);
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->text().size() > WRAP_LABEL_TEXT) {
            label->setWordWrap(true);
        }
    }
}
