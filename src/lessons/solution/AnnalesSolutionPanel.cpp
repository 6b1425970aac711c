/*
 * Shows a statement and uncovers its solution as cards in a scrolling list. Opening copies the
 * steps, rebuilds the widgets and reveals the first step at once; the next and reveal-all buttons
 * then both go through reveal_next(). One counter, _revealed, holds how many steps are out and is
 * also the index of the next one. Closing hides the panel and queues its deletion.
 */
#include "lessons/solution/AnnalesSolutionPanel.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/Services.h"
#include "lessons/exercises/ExerciseLook.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "math/MathTeXLabel.h"
#include "shell/BackButtonManager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

AnnalesSolutionPanel::AnnalesSolutionPanel(QWidget* caller)
    : Layer(LAYER, caller), _steps(std::make_unique<json>(json::array())) {
    setObjectName(QStringLiteral("AnnalesSolutionPanel"));
    setFocusPolicy(Qt::StrongFocus);
    // The back handler keeps a weak pointer, so a call that comes after the panel is gone does
    // nothing.
    QPointer<AnnalesSolutionPanel> self(this);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(this, [self] {
            if (self) self->close_panel();
        });
}

// Defined here because the header only forward-declares the JSON type, and the unique_ptr needs
// the complete type to delete it.
AnnalesSolutionPanel::~AnnalesSolutionPanel() = default;

int AnnalesSolutionPanel::step_count() const { return int(_steps->size()); }

QString AnnalesSolutionPanel::step_text(const json& step) {
    if (step.is_object()) {
        const auto it = step.find("text");
        // {"text": "x = 3"} gives x = 3 and {"text": 5} gives 5, while a missing or null text
        // gives an empty string. Outside a record, [1,2] is shown as [1,2].
        if (it == step.end() || it->is_null()) return {};
        return it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
    }
    if (step.is_string()) return QString::fromStdString(step.get<std::string>());
    return step.is_null() ? QString() : QString::fromStdString(step.dump());
}

void AnnalesSolutionPanel::open(const QString& statement, const json& steps, const QString& heading) {
    *_steps = steps.is_array() ? steps : json::array();  // a private copy: the caller's list may change
    // The steps and the counter are set before build(), which reads the step count to decide on
    // the reveal-all button.
    _revealed = 0;
    build(statement, heading);
    reveal_next();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void AnnalesSolutionPanel::build(const QString& statement, const QString& heading) {
    // A second open rebuilds from nothing.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    // The layout is not among the deleted widgets, and the panel can take a new one only after the
    // old is gone.
    delete layout();
    _unit = StudyUiMetrics::scale_for(this);
    // Turns design pixels into screen pixels: at a unit of 1.5, u(18) is 27.
    const auto u = [this](double v) { return int(std::round(v * _unit)); };
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();

    const auto [frame, column] = ExerciseLook::overlay_frame(this, QStringLiteral("SolutionFrame"), _unit, 12);
    ExerciseLook::paint_page(frame);

    auto* header = new QHBoxLayout;
    header->setSpacing(u(10));
    QLabel* title = ExerciseLook::text(QStringLiteral("Heading"), heading, 20, _unit, colours.text, frame);
    title->setFont(PageKit::font(u(20), true));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    KitButton* close = ExerciseLook::button(QStringLiteral("CloseButton"), CLOSE_TEXT, _unit, false, 16, frame);
    close->set_autowrap(false);
    close->setMinimumWidth(u(80));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    const PageKit::ScrollBody list = PageKit::scroll_body(frame, u(18));
    _scroll = list.scroll;
    _scroll->setObjectName(QStringLiteral("StepsScroll"));
    QWidget* body = list.body;
    body->setObjectName(QStringLiteral("StepsList"));
    _list = list.column;
    // The padding on the right keeps the text off the edge the eye starts from.
    _list->setContentsMargins(0, 0, u(10), 0);
    column->addWidget(_scroll, 1);

    auto* statement_card = new ExerciseLook::Card(_unit, body, true);
    statement_card->setObjectName(QStringLiteral("StatementCard"));
    MathTeXLabel* shown = ExerciseLook::math(QStringLiteral("Statement"), 22, _unit, statement_card);
    shown->set_source(statement);
    statement_card->column()->addWidget(shown);
    _list->addWidget(statement_card);
    _list->addWidget(ExerciseLook::divider(_unit, body));
    // This stretch must remain the last item, because reveal_next() inserts each card just before
    // it.
    _list->addStretch(1);

    _next = ExerciseLook::button(QStringLiteral("NextStepButton"), NEXT_TEXT, _unit, true, 16, frame);
    _next->setMinimumWidth(u(80));
    column->addWidget(_next);
    KitButton* all = nullptr;
    // A single step is already revealed on opening, which leaves nothing for this button to do.
    if (step_count() > 1) {
        all = ExerciseLook::button(QStringLiteral("RevealAllButton"), ALL_TEXT, _unit, false, 16, frame);
        all->setMinimumWidth(u(80));
        column->addWidget(all);
    }

    connect(close, &QPushButton::clicked, this, [this, close] {
        if (can_press(close)) close_panel();
    });
    connect(_next, &QPushButton::clicked, this, [this] {
        if (can_press(_next)) reveal_next();
    });
    if (all)
        connect(all, &QPushButton::clicked, this, [this, all] {
            if (!can_press(all)) return;
            reveal_all();
            all->setEnabled(false);
        });
}

bool AnnalesSolutionPanel::can_press(const KitButton* button) const {
    // Closing only queues the deletion, so a click may still arrive in between; the first two
    // tests drop it.
    return isVisible() && !Node::is_queued_for_deletion(this) && button && button->isEnabled();
}

void AnnalesSolutionPanel::reveal_next() {
    if (_revealed >= step_count() || !_list) return;
    // Read before the counter moves: the first call takes index 0, then names its card StepCard1.
    const QString text = step_text((*_steps)[size_t(_revealed)]);
    ++_revealed;
    QWidget* body = _scroll->widget();
    auto* card = new ExerciseLook::Card(_unit, body);
    card->setObjectName(QStringLiteral("StepCard%1").arg(_revealed));
    MathTeXLabel* label = ExerciseLook::math(QStringLiteral("Step%1").arg(_revealed), 22, _unit, card);
    // The step's text is filled in last, so a %1 inside it stays as written.
    label->set_source(QStringLiteral("الخطوة %1\n%2").arg(_revealed).arg(text));
    card->column()->addWidget(label);
    // On the first call the list holds the statement, the divider and the stretch: a count of 3
    // puts the card at index 2 and pushes the stretch to 3.
    _list->insertWidget(_list->count() - 1, card);  // above the closing stretch
    if (_revealed >= step_count()) {
        _next->setEnabled(false);
        _next->setText(DONE_TEXT);
    }
    // Bring the new step into view once the list has laid it out.
    QPointer<QScrollArea> scroll(_scroll);
    // Another open may delete the card and the scroll area before the deferred call runs, hence
    // the weak pointers.
    QPointer<QWidget> shown(card);
    FrameClock::instance().call_deferred(this, [scroll, shown] {
        if (scroll && shown) scroll->ensureWidgetVisible(shown, 0, 0);
    });
}

// Ends because each pass raises the counter; before the first open both numbers are 0 and the loop
// does not start.
void AnnalesSolutionPanel::reveal_all() {
    while (_revealed < step_count()) reveal_next();
}

void AnnalesSolutionPanel::close_panel() {
    // The button, Escape and the back key can all ask to close; the first request wins and the
    // others do nothing.
    if (Node::is_queued_for_deletion(this)) return;
    hide();
    // Queued because the call may come from a click on one of the panel's own buttons, which must
    // outlive its handler.
    Node::queue_free(this);
}

void AnnalesSolutionPanel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close_panel();
        // Accepted, so the key does not travel on to the parent.
        e->accept();
        return;
    }
    Layer::keyPressEvent(e);
}
