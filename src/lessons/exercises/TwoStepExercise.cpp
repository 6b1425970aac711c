/*
 * Runs an exercise of two typed answers, from building its page to judging what is typed. The
 * layout builder creates the widgets and records the names of the fields; once the exercise is
 * ready, the second step is hidden and locked. Each submission goes to the subclass's check for
 * the current step: a right first answer opens the second step, a right second one earns the
 * award, and a wrong one brings a hint. Widgets are looked up by object name whenever they are
 * needed, so a name changed in one place must change in the others.
 */
#include "lessons/exercises/TwoStepExercise.h"

#include "engine/Containers.h"
#include "engine/Stage.h"
#include "lessons/exercises/ExerciseLook.h"
#include "look/PageKit.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "shell/SoundCues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TwoStepExercise::TwoStepExercise(QWidget* parent) : BaseExercise(parent) {}

// Without an override no answer is right, and the hint and model answer are empty.
bool TwoStepExercise::_check(int, const QString&) const { return false; }
QString TwoStepExercise::_wrong_hint(int) const { return {}; }
QString TwoStepExercise::_model_answer(int) const { return {}; }

QLineEdit* TwoStepExercise::field(const QString& name) const {
    // An unset name has to stop here: given a null name, findChild matches a child of any name and
    // would return some other field.
    return name.isEmpty() ? nullptr : findChild<QLineEdit*>(name);
}

void TwoStepExercise::_on_ready() {
    rescale();
    // The container is hidden and its field locked separately, because a layout may name only one
    // of the two.
    if (QWidget* container = step2_container.isEmpty() ? nullptr : findChild<QWidget*>(step2_container)) container->hide();
    if (QLineEdit* second = field(step2_input)) second->setReadOnly(true);
}

void TwoStepExercise::submit_current_input() {
    // The field follows the current step, not the sender: Enter in either field and the check
    // button all arrive here, so Enter in the first field during step two submits the second one.
    QLineEdit* input = field(_step == 0 ? step1_input : step2_input);
    if (!input) return;
    if (_check(_step, input->text())) {
        // The built layout makes the card the direct parent of its field; a field placed elsewhere
        // simply gets no done mark.
        if (auto* card = qobject_cast<ExerciseLook::Card*>(input->parentWidget())) card->mark_done();
        if (_step == 0) {
            SoundCues::play_sfx(QStringLiteral("correct"));
            // The first right answer earns a message and a sound only; the award waits for the
            // second.
            show_status(QStringLiteral("✔ أحسنت! أكمل بالسؤال الثاني."), true);
            move_to_step_two();
        } else {
            show_status(QStringLiteral("✔ إجابة صحيحة، أحسنت!"), true);
            _award_success();
        }
        return;
    }
    // Shown first: a host may remove the exercise when it hears of the failure.
    show_status(QStringLiteral("✖ إجابة غير صحيحة، حاول مرة أخرى."), false);
    _show_hint(_wrong_hint(_step));
    _award_failure();
}

void TwoStepExercise::move_to_step_two() {
    // Set first, since the next submission picks its field and its check by this index.
    _step = 1;
    if (QLineEdit* first = field(step1_input)) first->setReadOnly(true);
    if (QWidget* container = step2_container.isEmpty() ? nullptr : findChild<QWidget*>(step2_container)) container->show();
    if (QLineEdit* second = field(step2_input)) {
        // The container is already shown and the field unlocked when the focus arrives, so the
        // pupil can type at once.
        second->setReadOnly(false);
        second->setFocus(Qt::OtherFocusReason);
    }
}

void TwoStepExercise::show_status(const QString& text, bool good) {
    auto* status = findChild<QLabel*>(QStringLiteral("StatusLabel"));
    // A layout without a status line loses the message but is still graded.
    if (!status) return;
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();
    status->setText(text);
    PageKit::set_colour(status, good ? colours.success : colours.error);
    status->show();
}

void TwoStepExercise::rescale() {
    // The layout is built at unit 1.0, and the unit of the real screen is applied here, once the
    // exercise is ready.
    const double unit = StudyUiMetrics::scale_for(this);
    ExerciseLook::rescale(this, unit);
    ExerciseLook::paint_page(this);
    if (auto* margin = findChild<MarginContainer*>(QStringLiteral("Margin"))) PremiumUI::responsive_margin(margin, unit, 560);
    // A screen of its own offers the way back; inside a host, the host does.
    if (auto* back = findChild<QWidget*>(QStringLiteral("BackButton"))) back->setVisible(parentWidget() == Stage::instance());
}

// Meant to run once for an exercise: a widget accepts only one top-level layout, and a second set
// of widgets would repeat the object names the lookups rely on.
void TwoStepExercise::build_layout(const Texts& texts) {
    const ExerciseLook::Colours colours = ExerciseLook::Colours::current();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const PageKit::ScrollBody page = PageKit::scroll_body(this, 0);
    page.scroll->setObjectName(QStringLiteral("ExerciseScroll"));
    outer->addWidget(page.scroll);
    auto* margin = new MarginContainer(page.body);
    margin->setObjectName(QStringLiteral("Margin"));
    page.column->addWidget(margin);
    auto* body = new QWidget(margin);
    body->setObjectName(QStringLiteral("Body"));
    // Mirrors the rows inside: the title, added first, stands on the right and the back button on
    // the left.
    body->setLayoutDirection(Qt::RightToLeft);
    margin->add(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    QLabel* title = ExerciseLook::text(QStringLiteral("Title"), texts.title, 22, 1.0, colours.text, body);
    title->setFont(PageKit::font(22, true));
    header->addWidget(title, 1);
    KitButton* back = PageKit::back_button(body, 1.0);
    header->addWidget(back, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* statement_card = new ExerciseLook::Card(1.0, body, true);
    statement_card->setObjectName(QStringLiteral("StatementCard"));
    MathTeXLabel* statement = ExerciseLook::math(QStringLiteral("Statement"), 22, 1.0, statement_card);
    statement->set_source(texts.statement);
    statement_card->column()->addWidget(statement);
    column->addWidget(statement_card);

    // Builds one step's card and names its parts by number, so 1 gives Step1Card, Step1Badge and
    // Step1Prompt. The card is returned for the caller to rename.
    const auto step_card = [&](int number, const QString& prompt, const QString& field_name) {
        auto* card = new ExerciseLook::Card(1.0, body);
        card->setObjectName(QStringLiteral("Step%1Card").arg(number));
        QLabel* badge = ExerciseLook::text(QStringLiteral("Step%1Badge").arg(number),
                                           QStringLiteral("السؤال %1").arg(number), 15, 1.0, colours.muted, card);
        card->column()->addWidget(badge);
        MathTeXLabel* question = ExerciseLook::math(QStringLiteral("Step%1Prompt").arg(number), 20, 1.0, card);
        question->set_source(prompt);
        card->column()->addWidget(question);
        QLineEdit* input = ExerciseLook::answer_field(field_name, 1.0, card);
        card->column()->addWidget(input);
        connect(input, &QLineEdit::returnPressed, this, &TwoStepExercise::submit_current_input);
        column->addWidget(card);
        return card;
    };
    step_card(1, texts.step_one, QStringLiteral("Step1Input"));
    // Replaces the name Step2Card, so that the lookup through step2_container finds this card to
    // hide and show it.
    step_card(2, texts.step_two, QStringLiteral("Step2Input"))->setObjectName(QStringLiteral("Step2Container"));

    QLabel* status = ExerciseLook::text(QStringLiteral("StatusLabel"), {}, 17, 1.0, colours.text, body);
    status->setAlignment(Qt::AlignCenter);
    // Stays out of the layout until show_status() has a message for it.
    status->hide();
    column->addWidget(status);

    auto* buttons = new QWidget(body);
    buttons->setObjectName(QStringLiteral("Buttons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    KitButton* submit = ExerciseLook::button(QStringLiteral("SubmitButton"), QStringLiteral("تحقّق"), 1.0, true, 17, buttons);
    KitButton* hint = ExerciseLook::button(QStringLiteral("HintButton"), QStringLiteral("💡 تلميح"), 1.0, false, 16, buttons);
    row->addWidget(submit, 1);
    row->addWidget(hint, 1);
    column->addWidget(buttons);
    // Takes the spare height, which keeps the cards together at the top of a tall screen.
    column->addStretch(1);
    connect(submit, &QPushButton::clicked, this, &TwoStepExercise::submit_current_input);
    connect(hint, &QPushButton::clicked, this, &TwoStepExercise::request_hint);

    popup_hint_manager = ExerciseLook::hint_banner(this);
    // These must match the literal names given to the fields and the second card above.
    step1_input = QStringLiteral("Step1Input");
    step2_input = QStringLiteral("Step2Input");
    step2_container = QStringLiteral("Step2Container");
}
