/*
 * Hosts one study aid under a back button and takes it away when it may no longer be shown.
 * ready() takes the request left by PathLearningResources::open(), builds the page and calls
 * _start(), which repeats the permission checks and embeds the matching screen. From then on a
 * one-second timer compares the current learner and goal with those of the request. Refusals at
 * any stage go through _deny(), which leaves the back button and a message.
 */
#include "adaptive/PathResourceHost.h"

#include "adaptive/AdaptivePageShell.h"
#include "adaptive/AdaptiveRead.h"
#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/PathControls.h"
#include "adaptive/PathLearningResources.h"
#include "adaptive/ProgressionPath.h"
#include "engine/FrameClock.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "home/HubLinks.h"
#include "learner/review/AdaptiveChainStore.h"
#include "lessons/LessonScreen.h"
#include "look/StudyUiMetrics.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

PathResourceHost::PathResourceHost(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("PathResourceHost")); }

void PathResourceHost::ready() {
    // The request is one-shot: taken and cleared before anything can refuse it.
    _owner = PathLearningResources::requested_owner;
    _goal = PathLearningResources::requested_goal;
    _kind = PathLearningResources::requested_kind;
    PathLearningResources::requested_owner.clear();
    PathLearningResources::requested_goal.clear();
    PathLearningResources::requested_kind.clear();

    // The unit and the column must exist before the first control is made: the button is sized by
    // the one and placed in the other.
    _unit = StudyUiMetrics::scale_for(this);
    AdaptivePageShell::dress(this);
    _column = new QVBoxLayout(this);
    const int m = int(std::lround(8 * _unit));
    _column->setContentsMargins(m, m, m, m);
    _column->setSpacing(m);
    // Added before _start(), so the way back stays at the top of the page even when the resource
    // is refused at once.
    PathControls::button(this, QStringLiteral("العودة إلى مساري — النشاط لا يُحسب تحققًا مستقلًا"), [] { PathControls::back(); },
                         _unit, QStringLiteral("PathResourceBack"));

    QPointer<PathResourceHost> self(this);
    FrameTimer::repeat(this, 1.0, [self] {
        if (self) self->check();
    });
    // The timer may already run by now, but check() does nothing until _start() has set _valid.
    _start();
}

void PathResourceHost::_start() {
    // An empty owner means no request was waiting, for example when this screen is opened by
    // another route than open().
    if (!ProgressionPathStore::available(this) || _owner.isEmpty() || AdaptiveChainStore::context(this) != _owner) return _deny();
    if (!PathLearningResources::offers(this, _goal, _kind)) return _deny();
    json lessons = json::array();
    if (_kind == QLatin1String("lesson")) {
        lessons = PathLearningResources::lessons(this, _goal);
        if (lessons.empty()) return _deny();
        _selector = PathControls::selector(this, _unit, QStringLiteral("PathLessonSelector"));
        for (const json& row : lessons)
            _selector->addItem(QString::fromStdString(AdaptiveRead::text(row, "title")),
                               QString::fromStdString(AdaptiveRead::text(row, "file")));
    }
    // The slot takes all the spare height through its stretch of 1. It is created after the checks
    // above, and _deny() relies on that to tell whether anything already fills the column.
    _slot = new QWidget(this);
    _slot->setObjectName(QStringLiteral("PathResourceSlot"));
    auto* slot_column = new QVBoxLayout(_slot);
    slot_column->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_slot, 1);

    // Done before the screen is instantiated, so the topic is already set when the explainer is
    // created. Either hook may be unset and is then skipped.
    if (_kind == QLatin1String("explainer")) {
        // All topics of the year, opened on the goal's.
        if (const auto& restrict = HubLinks::links().restrict_explainer_topics) restrict({});
        if (const auto& request = HubLinks::links().request_explainer_topic) request(PathLearningResources::topic(this, _goal));
    }
    QWidget* embedded = ScreenRegistry::instance().instantiate(
        QString::fromStdString(AdaptiveRead::text(PathLearningResources::SCENES, _kind.toStdString().c_str())));
    // A kind whose screen cannot be made has nothing to serve.
    if (!embedded) return _deny();
    // Must be set before the first lesson is shown below, since _show_lesson() does nothing while
    // _serving() is false.
    _valid = true;
    _resource = embedded;
    embedded->setParent(_slot);
    slot_column->addWidget(embedded);
    embedded->show();
    if (auto* screen = qobject_cast<Screen*>(embedded)) screen->enter_tree();

    if (auto* reader = qobject_cast<LessonScreen*>(embedded)) {
        connect(reader, &LessonScreen::practice_requested, this, [this] { _practice(); });
        // Connected after the box was filled: adding the first item already changes the current
        // index, and that signal should not load a lesson. The first one is shown explicitly on
        // the next line.
        connect(_selector, &QComboBox::currentIndexChanged, this, [this](int index) { _show_lesson(index); });
        _show_lesson(0);
    }
}

bool PathResourceHost::_serving() const { return ProgressionPathStore::available(this) && path_access_valid(_kind); }

void PathResourceHost::_show_lesson(int index) {
    auto* reader = qobject_cast<LessonScreen*>(_resource.data());
    // The index is -1 when the box has no selection. Access is tested again here because the
    // learner may have changed since the last tick of the timer.
    if (!reader || !_selector || index < 0 || !_serving()) return;
    // No self-assessment here: its own practice and check buttons would leave the path's guard.
    reader->show_lesson(_selector->itemData(index).toString(), false, false);
}

void PathResourceHost::_practice() {
    // The lesson's own practice set is not the path: the goal's session is.
    if (!_serving()) return;
    AdaptiveSkillLibrary::open_skill(this, _goal, AdaptiveSkillLibrary::key(this, _goal));
}

// Holds only while the resource is live, the kind is the one opened, the learner context still
// equals the stored owner and the goal is still eligible. Changing account or level therefore ends
// access without any signal being sent.
bool PathResourceHost::path_access_valid(const QString& kind) const {
    return _valid && kind == _kind && !_owner.isEmpty() && AdaptiveChainStore::context(this) == _owner &&
           AdaptiveSkillLibrary::eligible(this, _goal);
}

void PathResourceHost::check() {
    if (_valid && !_serving()) _deny();
}

// May run before anything is embedded or long after. The resource is removed whenever one is
// present, but the message is added only the first time.
void PathResourceHost::_deny() {
    _valid = false;
    if (_selector) _selector->setEnabled(false);
    if (QWidget* resource = _resource.data()) {
        // Cleared first, so resource() gives null from here on. The widget is then stopped, hidden
        // and detached from the slot before it is queued for deletion.
        _resource = nullptr;
        Node::set_process_mode(resource, Node::ProcessMode::Disabled);
        resource->hide();
        resource->setParent(nullptr);
        Node::queue_free(resource);
    }
    if (_denied) return;
    _denied = true;
    PathControls::label(this, DENIED, 18, _unit, QStringLiteral("PathResourceDenied"));
    // With no slot nothing else takes the spare height, so a stretch keeps the button and the
    // message together at the top.
    if (!_slot) _column->addStretch(1);
}
