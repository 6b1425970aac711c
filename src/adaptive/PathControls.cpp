/*
 * Builds the small styled widgets that the adaptive screens put together: labels, wrapping check
 * boxes, buttons, drop-downs and panels. Each builder scales its pixel sizes through px(), names
 * the widget it makes, and hands it to place(), which appends it to the parent's layout or shows
 * it directly. Nothing is kept between calls, so vertical order on a screen is the order of the
 * calls. The last two functions change screens through services looked up by name at the moment of
 * the press.
 */
#include "adaptive/PathControls.h"

#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"

#include "engine/Containers.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "look/AdaptiveTevAccess.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Rounds to the nearest whole pixel but never below 1, so a border or font cannot vanish on a
// small unit: 17 at unit 1.25 is 21.25 and gives 21, while 1 at 0.3 rounds to 0 and gives 1.
int px(int size, double unit) { return std::max(1, int(std::lround(size * unit))); }

BackButtonManager* navigation() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }

// Into the parent's layout, or, for a container that places its children itself (the columns),
// shown at once so it is laid out with the others.
void place(QWidget* parent, QWidget* child) {
    if (!parent) return;
    if (QLayout* layout = parent->layout()) {
        // A child that the layout already holds keeps its position instead of being added a second
        // time.
        if (layout->indexOf(child) < 0) layout->addWidget(child);
        return;
    }
    // Changing a widget's parent hides it in Qt, so the show() below is needed even for a child
    // that was visible before.
    if (child->parentWidget() != parent) child->setParent(parent);
    child->show();
}
}  // namespace

QLabel* PathControls::label(QWidget* parent, const QString& text, int size, double unit, const QString& name) {
    QLabel* l = AdaptiveTevAccess::label(parent, text, px(size, unit));
    // The right edge whatever the text: a year code alone would otherwise sit on the left.
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty()) l->setObjectName(name);
    place(parent, l);
    return l;
}

namespace {
// The check box's text, which toggles it when pressed.
class CheckText : public QLabel {
public:
    // Only a QPointer to the box is held, so a release that arrives after the box is destroyed
    // does nothing.
    CheckText(const QString& text, QCheckBox* box) : QLabel(text), _box(box) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLabel::mouseReleaseEvent(e);
        // Sliding off the text before letting go cancels the press, as on a button. toggle() emits
        // toggled but not clicked, so callers must listen to toggled to hear presses on the text
        // too.
        if (_box && _box->isEnabled() && rect().contains(e->position().toPoint())) _box->toggle();
    }

private:
    QPointer<QCheckBox> _box;
};
}  // namespace

QCheckBox* PathControls::check(QWidget* parent, const QString& text, int size, double unit, const QString& name) {
    auto* row = new QWidget(parent);
    row->setObjectName(name + QStringLiteral("Row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* box = new QCheckBox(row);
    box->setObjectName(name);
    box->setAccessibleName(text);
    auto* words = new CheckText(text, box);
    words->setParent(row);
    words->setObjectName(name + QStringLiteral("Text"));
    words->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    words->setWordWrap(true);  // after the policy, which it gives its height-for-width
    words->setTextFormat(Qt::PlainText);
    words->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    words->setFont(PageKit::font(px(size, unit)));
    PageKit::set_colour(words, PremiumUI::ink());
    // The box stays level with the first line when the text wraps, and the text takes all the
    // remaining width.
    line->addWidget(box, 0, Qt::AlignTop);
    line->addWidget(words, 1);
    place(parent, row);
    return box;
}

KitButton* PathControls::button(QWidget* parent, const QString& text, std::function<void()> action, double unit,
                                const QString& name, bool primary) {
    KitButton* b = AdaptiveTevAccess::button(parent, text, std::move(action), unit);
    if (!name.isEmpty()) b->setObjectName(name);
    PremiumUI::button(b, unit, primary);
    place(parent, b);
    return b;
}

QComboBox* PathControls::selector(QWidget* parent, double unit, const QString& name) {
    auto* box = new RTLOptionButton(parent);
    box->setObjectName(name);
    const QString fg = PremiumUI::ink().name();
    const QString bg = PremiumUI::surface().name();
    const QString border = PremiumUI::border().name();
    // The first arg() fills %1 to %3 in one pass; each later call fills the lowest number still
    // left, so their order must follow %4 to %7. At unit 1 that is a 12px radius, 8px padding,
    // 17px text and a 36px minimum height. %6 occurs twice and both places get the same size.
    box->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %3; border-radius: %4px;"
                                      " padding: %5px; font-size: %6px; min-height: %7px; }"
                                      " QComboBox QAbstractItemView { color: %1; background: %2; border: 1px solid %3;"
                                      " font-size: %6px; selection-background-color: %3; }")
                           .arg(fg, bg, border)
                           .arg(px(12, unit))
                           .arg(px(8, unit))
                           .arg(px(17, unit))
                           .arg(px(36, unit)));
    QFont f = box->font();
    f.setPixelSize(px(17, unit));
    box->setFont(f);
    // The popup list is a separate widget, so it is given the font as well as the box.
    box->view()->setFont(f);
    place(parent, box);
    return box;
}

void PathControls::add_modules(QComboBox* box, const nlohmann::json& entries) {
    const nlohmann::json modules = AdaptiveSkillLibrary::catalog().value("modules", nlohmann::json::object());
    for (const QString& id : AdaptiveSkillLibrary::module_ids()) {
        const std::string key = id.toStdString();
        // Scans all the entries for each module, which keeps the catalog's order and gives one
        // item however many entries share the module. A module without a title is listed under its
        // id.
        const bool used = std::any_of(entries.begin(), entries.end(),
                                      [&](const nlohmann::json& entry) { return AdaptiveRead::text(entry, "module") == key; });
        if (used) box->addItem(QString::fromStdString(AdaptiveRead::nonempty(modules.value(key, nlohmann::json::object()), "title", key)), id);
    }
}

QWidget* PathControls::card(QWidget* parent, double unit, const QString& name, PanelContainer** panel) {
    auto* frame = new PanelContainer(parent);
    frame->setObjectName(name);
    frame->setLayoutDirection(Qt::RightToLeft);
    Themes::set_stylebox_override(frame, QStringLiteral("panel"), PremiumUI::pane(unit));
    frame->refresh_style();
    auto* body = new QWidget;
    body->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(8, unit));
    frame->add(body);
    place(parent, frame);
    if (panel) *panel = frame;
    // The caller gets the inner body, not the frame, so lines added to it stack in its column with
    // the pane's style around them. The frame is reachable only through the optional panel
    // argument.
    return body;
}

void PathControls::go(const QString& path) {
    // UIFX is used only if it really has a change_scene method; otherwise the back-button service
    // makes the change, and with neither the call does nothing.
    if (QObject* fx = Services::find(QStringLiteral("UIFX")); fx && MetaCall::has_method(fx, "change_scene"))
        MetaCall::call(fx, "change_scene", {path});
    else if (BackButtonManager* nav = navigation())
        nav->change_scene(path, true);
}

void PathControls::back() {
    if (BackButtonManager* nav = navigation()) nav->go_back();
}
