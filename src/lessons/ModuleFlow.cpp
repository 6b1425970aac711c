/*
 * Runs a lesson's reader and its typed-answer practice in one column, one widget at a time. start
 * shows a reader whose practice_requested signal leads to start_practice; that collects the cards
 * and hands over to _show_card. A solved card advances the index and starts the timer, whose
 * timeout calls _show_card again until the index reaches the card count and _finish reports the
 * totals. _running marks a live run, and the guarded pointers to the shown exercise and reader
 * tell current signals from stale ones.
 */
#include "lessons/ModuleFlow.h"

#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "learner/review/FlashcardManager.h"
#include "lessons/LessonScreen.h"
#include "lessons/exercises/InputExercise.h"

#include <QVBoxLayout>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Accepts only a value that is already a string: a missing key or a number gives an empty string,
// not a conversion.
QString text_in(const QVariantMap& record, const char* key) {
    const QVariant value = record.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Out of the layout and out of sight at once; freed at the end of the frame, as it may be the
// sender of what is running.
void remove_widget(QWidget* widget, QObject* listener) {
    if (!widget) return;
    // Cuts the signals to the listener first, so a widget that is still waiting to be freed cannot
    // report to it.
    QObject::disconnect(widget, nullptr, listener, nullptr);
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
    widget->hide();
    Node::queue_free(widget);
}

}  // namespace

ModuleFlow::ModuleFlow(QWidget* parent) : Screen(parent), _cards(std::make_unique<json>(json::array())) {
    setObjectName(QStringLiteral("ModuleFlow"));
    setLayoutDirection(Qt::RightToLeft);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _next = new FrameTimer(this, NEXT_DELAY, true);
    connect(_next, &FrameTimer::timeout, this, &ModuleFlow::_show_card);
}

ModuleFlow::~ModuleFlow() = default;

int ModuleFlow::card_count() const { return int(_cards->size()); }

bool ModuleFlow::waiting() const { return !_next->is_stopped(); }

void ModuleFlow::start_practice(const QVariantMap& practice) {
    // A pause left from an earlier run must end here, or its timeout would show a card of the new
    // set out of turn.
    _next->stop();
    _remove_reader();
    const QString file = text_in(practice, "file"), module = text_in(practice, "module");
    *_cards = json::array();
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    // Without a file name or a card manager the set stays empty, and the run finishes at once with
    // a total of 0.
    if (!file.isEmpty() && banks) {
        const FlashcardManager::Cards typed = banks->get_filtered_input_problems(file);
        const std::string wanted = module.toStdString();
        for (const json& card : *typed) {
            if (!card.is_object()) continue;
            if (!wanted.empty()) {
                auto it = card.find("module");
                // With a module named, a card that has no text module is left out too.
                if (it == card.end() || !it->is_string() || it->get<std::string>() != wanted) continue;
            }
            _cards->push_back(card);
        }
    }
    _index = _correct = _wrong = 0;
    // Must be set before the calls below, as both _finish and _show_card return at once when no
    // run is live.
    _running = true;
    if (_cards->empty()) _finish();
    else _show_card();
}

// Abandons a live run without emitting flow_finished, since _running is cleared directly and not
// through _finish.
void ModuleFlow::start(const QString& lesson_file) {
    _next->stop();
    _remove_exercise();
    _remove_reader();
    _running = false;
    auto* reader = new LessonScreen(this);
    _reader = reader;
    _column->addWidget(reader);
    connect(reader, &LessonScreen::practice_requested, this, [this, reader](const QVariantMap& practice) {
        if (_reader != reader) return;  // only the first request of the reader shown
        start_practice(practice);
    });
    reader->show_lesson(lesson_file);
    reader->show();
}

void ModuleFlow::_show_card() {
    if (!_running) return;
    _remove_exercise();
    // Reached after the last card's pause: with 3 cards the third success makes the index 3, and
    // the next timeout finishes the run.
    if (_index >= card_count()) {
        _finish();
        return;
    }
    QWidget* made = ScreenRegistry::instance().instantiate(EXERCISE_PATH);
    auto* exercise = qobject_cast<InputExercise*>(made);
    // Falls back to the plain exercise when the registry yields nothing or another kind of widget.
    if (!exercise) {
        delete made;
        exercise = new InputExercise;
    }
    exercise->setParent(this);
    _exercise = exercise;
    _column->addWidget(exercise);
    exercise->setup((*_cards)[size_t(_index)]);
    exercise->set_progress(_index + 1, card_count());
    // Connected after setup, so nothing emitted while the card loads is counted.
    connect(exercise, &BaseExercise::exercise_completed, this, &ModuleFlow::_on_completed);
    connect(exercise, &BaseExercise::exercise_failed, this, &ModuleFlow::_on_failed);
    exercise->show();
}

void ModuleFlow::_on_completed() {
    // Only the card on show counts, and only once: its success starts the pause.
    if (!_running || sender() != _exercise.data() || waiting()) return;
    ++_correct;
    ++_index;
    _next->start(NEXT_DELAY);
}

// The same card stays on show, so one card can add several wrong attempts.
void ModuleFlow::_on_failed() {
    if (!_running || sender() != _exercise.data() || waiting()) return;
    ++_wrong;
}

void ModuleFlow::_finish() {
    if (!_running) return;
    // Cleared before the signal goes out, so a receiver may start a new run from its handler
    // without this one undoing it.
    _running = false;
    _remove_exercise();
    emit flow_finished({{QStringLiteral("total"), card_count()},
                        {QStringLiteral("correct"), _correct},
                        {QStringLiteral("wrong_attempts"), _wrong}});
}

void ModuleFlow::_remove_exercise() {
    if (InputExercise* exercise = _exercise.data()) {
        _exercise = nullptr;
        remove_widget(exercise, this);
    }
}

void ModuleFlow::_remove_reader() {
    if (LessonScreen* reader = _reader.data()) {
        _reader = nullptr;
        remove_widget(reader, this);
    }
}
