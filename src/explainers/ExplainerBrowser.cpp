// The classic player's services around its timeline: the topic browser with its Arabic search,
// topic selection, the autoplay chain, the landscape full screen and the share hand-off.
#include "explainers/ExplainerCanvas.h"
#include "explainers/ExplainerControls.h"
#include "explainers/ExplainerPlayer.h"

#include "engine/Layer.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "quiz/GameSessionGuard.h"
#include "shell/BackButtonManager.h"
#include "shell/ScreenOrientation.h"
#include "shell/SoundCues.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {
using ExplainerControls::control;
using ExplainerControls::WrapRow;
}  // namespace

QLineEdit* ExplainerPlayer::search_field() const { return _search; }
QAbstractButton* ExplainerPlayer::autoplay_button() const { return _autoplay_button; }
QAbstractButton* ExplainerPlayer::fullscreen_button() const { return _fullscreen_button; }
QAbstractButton* ExplainerPlayer::share_button() const { return _share_button; }
// Set only while a full-screen layer exists; _fullscreen_layer_gone clears it along with the
// layer.
QAbstractButton* ExplainerPlayer::mirror_play_button() const { return _play_mirror; }
Layer* ExplainerPlayer::fullscreen_layer() const { return _fullscreen_layer; }
// The cast gives null when the note is absent or isn't a label, and _update_auto_note relies on
// that to do nothing.
QLabel* ExplainerPlayer::autoplay_note() const { return qobject_cast<QLabel*>(_autoplay_note.data()); }

// The layer is a child widget, destroyed by the base class after this class's own members are
// gone. Without the disconnect its destroyed signal would run _fullscreen_layer_gone on those
// members.
ExplainerPlayer::~ExplainerPlayer() {
    // The layer goes with the screen: a screen left in full screen gives the portrait back.
    if (_fullscreen_layer) disconnect(_fullscreen_layer, nullptr, this, nullptr);
    if (_fullscreen_on) ScreenOrientation::request(ScreenOrientation::Request::Portrait);
}

// --- the browser ------------------------------------------------------------------------------

QString ExplainerPlayer::_norm(const QString& text) {
    // Folds spellings that a learner may type differently: the alef forms become bare alef, teh
    // marbuta becomes heh, alef maksura becomes yeh, and vowel marks and the stretching stroke are
    // dropped. Query and title must both pass through here to meet: "الدّالة" becomes "الداله", so
    // typing "داله" finds it.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text.toLower()) {
        switch (c.unicode()) {
        case 0x0623: case 0x0625: case 0x0622: case 0x0671: out += QChar(0x0627); break;
        case 0x0629: out += QChar(0x0647); break;
        case 0x0649: out += QChar(0x064A); break;
        case 0x064B: case 0x064C: case 0x064D: case 0x064E: case 0x064F: case 0x0650: case 0x0651: case 0x0652:
        case 0x0640: break;
        default: out += c;
        }
    }
    // A query of spaces or vowel marks alone ends up empty, and so lists everything.
    return out.trimmed();
}

void ExplainerPlayer::_build_browser() {
    auto* column = new QVBoxLayout(_browser);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("ExplainerSearch"));
    search->setPlaceholderText(SEARCH_PLACEHOLDER);
    search->setLayoutDirection(Qt::RightToLeft);
    search->setMinimumHeight(44);
    _search = search;
    // Relists on each change of the text, which is cheap enough because the buttons are kept and
    // only shown, hidden or renamed.
    connect(search, &QLineEdit::textChanged, this, [this] { _refresh_topic_list(); });
    column->addWidget(search);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("ExplainerChapterList"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // Must be set before the first refresh below, which returns at once without it. _build_listing
    // also counts on this widget having a vertical box layout.
    _chapter_list = list;
    column->addWidget(list);
    // The current topic's chapter open at start, the others collapsed.
    if (const QString chapter = TOPIC_CHAPTER().value(_topic); !chapter.isEmpty()) _chapter_collapsed.insert(chapter, false);
    _refresh_topic_list();
}

// Runs once, on the first refresh, and fills three maps: chapter headers, chapter rows and all
// topic buttons. Later refreshes look widgets up there by id and create none.
void ExplainerPlayer::_build_listing() {
    auto* rows = static_cast<QVBoxLayout*>(_chapter_list->layout());
    const QList<Topic> visible = _visible_topics();
    for (const Chapter& chapter : CHAPTERS()) {
        KitButton* header = control(chapter.title, QStringLiteral("ExplainerChapter_") + chapter.id);
        header->setProperty("chapter", chapter.id);
        header->set_autowrap(false);  // one line, its arrow and count with the title
        // The handler keeps its own copy of the id, as the loop's reference is gone by the time of
        // a click.
        const QString id = chapter.id;
        connect(header, &QAbstractButton::clicked, this, [this, id] {
            // The guard sits in the click handlers, not in _toggle_chapter or _on_topic, so code
            // that calls those directly isn't held back by the session.
            if (_session && _session->can_act()) _toggle_chapter(id);
        });
        rows->addWidget(header, 0, Qt::AlignLeading);  // the right, read right to left
        _chapter_headers.insert(chapter.id, header);
        // Parented before anything shows it: a shown orphan would be a window of its own.
        auto* row = new WrapRow(6, 6, _chapter_list);
        row->setObjectName(QStringLiteral("ExplainerChapterTopics_") + chapter.id);
        for (const Topic& topic : visible) {
            // A topic that belongs to none of the chapters gets no button, though autoplay can
            // still reach it through _ordered_visible_ids.
            if (TOPIC_CHAPTER().value(topic.id) != chapter.id) continue;
            KitButton* b = control(topic.title, QStringLiteral("ExplainerTopic_") + topic.id);
            const QString topic_id = topic.id;
            connect(b, &QAbstractButton::clicked, this, [this, topic_id] {
                if (!_session || !_session->can_act()) return;
                SoundCues::play_sfx(QStringLiteral("click"));
                _on_topic(topic_id);
            });
            row->add(b);
            _all_topic_buttons.insert(topic.id, b);
        }
        rows->addWidget(row);
        _chapter_rows.insert(chapter.id, row);
    }
}

void ExplainerPlayer::_refresh_topic_list() {
    // The buttons are made once per visit; a listing shows, hides and names them.
    if (!_chapter_list) return;
    if (_chapter_headers.isEmpty()) _build_listing();
    // Holds the topics that pass the current search, including those in a collapsed chapter;
    // _all_topic_buttons keeps the complete set.
    _topic_buttons.clear();
    const QString q = _norm(_search ? _search->text() : QString());
    const QList<Topic> visible = _visible_topics();
    for (const Chapter& chapter : CHAPTERS()) {
        QAbstractButton* header = _chapter_headers.value(chapter.id);
        QWidget* row = _chapter_rows.value(chapter.id);
        if (!header || !row) continue;
        // A match on the chapter's title lists all its topics, even those whose own titles don't
        // contain the query.
        const bool chapter_matches = !q.isEmpty() && _norm(chapter.title).contains(q);
        int members = 0;
        for (const Topic& topic : visible) {
            QAbstractButton* b = _all_topic_buttons.value(topic.id);
            // A visible topic without a button, because it had none when the listing was built, is
            // left out of the count too.
            if (!b || TOPIC_CHAPTER().value(topic.id) != chapter.id) continue;
            const bool listed = q.isEmpty() || chapter_matches || _norm(topic.title).contains(q);
            if (listed) {
                ++members;
                // The text is put together from the title each time, so the tick of a watched
                // topic doesn't pile up over several refreshes.
                b->setText((_watched.value(topic.id).toBool() ? QStringLiteral("✓ ") : QString()) + topic.title);
                _topic_buttons.insert(topic.id, b);
            }
            b->setVisible(listed);
        }
        // A search opens every chapter that has matches without touching the stored state, so the
        // earlier folding returns when the field is cleared. A chapter with no stored state counts
        // as collapsed.
        const bool collapsed = q.isEmpty() && _chapter_collapsed.value(chapter.id, true);
        // The number is that of the listed topics: a chapter of 6 with 2 matches shows (2) during
        // the search and (6) after it.
        header->setText((collapsed ? QStringLiteral("◂ ") : QStringLiteral("▾ ")) + chapter.title + QStringLiteral(" (%1)").arg(members));
        // A little beyond the hint: the arrows come from a fallback font that measures narrower.
        header->setMinimumWidth(0);
        header->setMinimumWidth(header->sizeHint().width() + 16);
        header->setVisible(members > 0);
        row->setVisible(members > 0 && !collapsed);
    }
}

void ExplainerPlayer::_toggle_chapter(const QString& id) {
    // The default must be the same as in _refresh_topic_list. A chapter not touched before reads
    // as collapsed, so its first press stores false and opens it. During a search the press is
    // stored but shows only once the field is empty.
    _chapter_collapsed.insert(id, !_chapter_collapsed.value(id, true));
    SoundCues::play_sfx(QStringLiteral("click"));
    _refresh_topic_list();
}

void ExplainerPlayer::_expand_chapter_of(const QString& id) {
    const QString chapter = TOPIC_CHAPTER().value(id);
    // An open chapter needs no new listing, and a topic outside the chapters has nothing to open.
    if (chapter.isEmpty() || !_chapter_collapsed.value(chapter, true)) return;
    _chapter_collapsed.insert(chapter, false);
    _refresh_topic_list();
}

void ExplainerPlayer::_on_topic(const QString& id) {
    // With a lab present the choice is handed to it by method name, and none of the player's own
    // topic state below changes.
    if (_lab) {
        MetaCall::call(_lab, "select_topic", {id});
        return;
    }
    if (!_classic) return;
    // The player and its canvas each hold the topic id, so both are set before the steps are
    // computed and the timeline restarts; otherwise that work could still start from the previous
    // topic.
    _topic = id;
    if (ExplainerCanvas* c = canvas()) c->topic = id;
    _close_quiz();
    _close_checkpoint();
    _expand_chapter_of(id);
    _compute_steps();
    _restart_internal();
    // Comes last, once the new topic and its restart are in place.
    _save_progress();
}

// --- autoplay ---------------------------------------------------------------------------------

void ExplainerPlayer::_set_autoplay(bool on) {
    _autoplay = on;
    if (_autoplay_button) _autoplay_button->setText(on ? AUTOPLAY_ON_TEXT : AUTOPLAY_OFF_TEXT);
    // An empty _autoplay_left means that no countdown is running, so switching off cancels a
    // pending one. Switching on at the end of a topic, with _t at 1.0 or more, starts the full
    // delay at once; in the middle of a topic no countdown starts here.
    if (!on) _autoplay_left.reset();
    else if (_t >= 1.0) _autoplay_left = AUTOPLAY_DELAY;
    _update_auto_note();
}

void ExplainerPlayer::_update_auto_note() {
    QLabel* note = autoplay_note();
    if (!note) return;
    // The note is visible exactly while a countdown is running.
    if (!_autoplay_left) return note->hide();
    const QString next = _next_topic_id();
    // Seconds are rounded up, so 2.3 left reads as 3 and the note doesn't show 0 while time
    // remains. Without a next topic only the waiting text is shown.
    note->setText(next.isEmpty() ? QStringLiteral("⏳ ...")
                                 : QStringLiteral("⏳ التالي تلقائياً: %1 (%2)").arg(title_of(next)).arg(std::ceil(*_autoplay_left), 0, 'f', 0));
    note->show();
}

// Follows the browser's order, chapter by chapter, whatever order the visible topics come in. With
// chapters A and B and topics b1, a1, x, where x has no chapter, the result is a1, b1, x.
QStringList ExplainerPlayer::_ordered_visible_ids() const {
    const QList<Topic> visible = _visible_topics();
    QStringList order;
    for (const Chapter& chapter : CHAPTERS())
        for (const Topic& topic : visible)
            if (TOPIC_CHAPTER().value(topic.id) == chapter.id) order << topic.id;
    // Adds the topics that no chapter claimed; the contains test keeps those already placed from
    // appearing twice.
    for (const Topic& topic : visible)
        if (!order.contains(topic.id)) order << topic.id;
    return order;
}

QString ExplainerPlayer::_next_topic_id() const {
    const QStringList order = _ordered_visible_ids();
    const qsizetype at = order.indexOf(_topic);
    // Empty both when the current topic isn't among the visible ones and when it is the last: at
    // index 2 of 3, 2 + 1 reaches the size. The chain doesn't wrap round to the first topic.
    return at < 0 || at + 1 >= order.size() ? QString() : order[at + 1];
}

// --- full screen ------------------------------------------------------------------------------

void ExplainerPlayer::_build_fullscreen_layer() {
    auto* layer = new Layer(FULLSCREEN_LAYER, this);
    layer->setObjectName(QStringLiteral("ExplainerFullscreen"));
    layer->hide();
    _fullscreen_layer = layer;
    // The overlay callback is held by the back-button service, which can outlive this screen, so
    // it goes through a guarded pointer instead of this.
    QPointer<ExplainerPlayer> self(this);
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(layer, [self] {
            // _on_fullscreen is a toggle; the test makes sure that the back button can close full
            // screen but not open it.
            if (self && self->_fullscreen_on) self->_on_fullscreen();
        });
    // Covers a layer destroyed while the screen lives on: without it the hidden panels would have
    // nothing to bring them back.
    connect(layer, &QObject::destroyed, this, [this] { _fullscreen_layer_gone(); });
    auto* fill = new QVBoxLayout(layer);
    fill->setContentsMargins(0, 0, 0, 12);
    fill->setSpacing(0);
    // The holder over the drawing lets touches through.
    auto* holder = new QWidget;
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The stretch gives the holder all the spare height, which keeps the button bar at the bottom
    // edge.
    fill->addWidget(holder, 1);
    // Across the whole width; on a narrow window the buttons take a second line rather than
    // cutting their words.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ExplainerFullscreenBar"));
    auto* frame = new QVBoxLayout(bar);
    frame->setContentsMargins(10, 3, 10, 3);
    auto* row = new WrapRow(10, 6, nullptr);
    frame->addWidget(row);
    KitButton* close = control(FULLSCREEN_CLOSE_TEXT, QStringLiteral("ExplainerFullscreenClose"));
    connect(close, &QAbstractButton::clicked, this, [this] { _on_fullscreen(); });
    KitButton* replay = control(QStringLiteral("⏮ آخر مرحلة"), QStringLiteral("ExplainerFullscreenReplay"));
    connect(replay, &QAbstractButton::clicked, this, [this] { _on_replay_stage(); });
    // Starts with the main play button's present wording, since full screen can be opened while
    // playing or paused.
    KitButton* mirror = control(_play ? _play->text() : PAUSE_TEXT, QStringLiteral("ExplainerFullscreenPlay"));
    connect(mirror, &QAbstractButton::clicked, this, [this] { _on_play(); });
    _play_mirror = mirror;
    KitButton* step = control(QStringLiteral("⏭ خطوة"), QStringLiteral("ExplainerFullscreenStep"));
    connect(step, &QAbstractButton::clicked, this, [this] { _on_step(); });
    for (KitButton* b : {close, replay, mirror, step}) {
        b->set_autowrap(false);
        row->add(b, true);
    }
    fill->addWidget(bar);
}

// Does the leaving half of _apply_fullscreen for a layer that is already being destroyed, so it
// must not touch the layer. The mirror button was the layer's descendant, hence both pointers are
// dropped first, even when full screen was already off.
void ExplainerPlayer::_fullscreen_layer_gone() {
    _fullscreen_layer = nullptr;
    _play_mirror = nullptr;
    // A layer that goes while hidden leaves nothing to restore, and no orientation is requested.
    if (!_fullscreen_on) return;
    _fullscreen_on = false;
    for (QWidget* part : {_head.data(), _caption_panel.data(), _controls.data()})
        if (part) part->show();
    if (_fullscreen_button) _fullscreen_button->setText(FULLSCREEN_TEXT);
    ScreenOrientation::request(ScreenOrientation::Request::Portrait);
}

void ExplainerPlayer::_on_fullscreen() {
    if (!_classic || !_session || !_session->can_act()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    _fullscreen_on = !_fullscreen_on;
    // Built on the first opening and then kept hidden between uses, so later openings reuse it.
    // The flag is switched beforehand because _apply_fullscreen reads it for everything it sets.
    if (_fullscreen_on && !_fullscreen_layer) _build_fullscreen_layer();
    _apply_fullscreen();
}

void ExplainerPlayer::_apply_fullscreen() {
    for (QWidget* part : {_head.data(), _caption_panel.data(), _controls.data()})
        if (part) part->setVisible(!_fullscreen_on);
    if (_fullscreen_layer) {
        _fullscreen_layer->setVisible(_fullscreen_on);
        // Restacked after being shown, so that the layer takes its place among the screen's other
        // layers.
        if (_fullscreen_on) Layer::restack(this);
    }
    if (_fullscreen_button) _fullscreen_button->setText(_fullscreen_on ? FULLSCREEN_CLOSE_TEXT : FULLSCREEN_TEXT);
    ScreenOrientation::request(_fullscreen_on ? ScreenOrientation::Request::SensorLandscape : ScreenOrientation::Request::Portrait);
}

// --- share ------------------------------------------------------------------------------------

void ExplainerPlayer::_on_share() {
    if (!_session || !_session->can_act()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Saved before the scene change, which may take this screen away.
    _save_progress();
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (!nav || !swap_share_fields) return;
    const QString line = QStringLiteral("📺 شاهدتُ شرح «%1» المتحرّك على QalaMiro وفهمته! جرّبه أنت أيضاً.").arg(title_of(_topic));
    // The fields are filled before the change so that they are ready when the share screen opens.
    // The call returns the earlier pair, kept for putting back if the change is refused.
    const auto before = swap_share_fields(line, PATH);
    // A refused change (a second press in the frame, no share screen) leaves the fields as they were.
    if (nav->change_scene(SHARE_SCREEN, true) == NavStatus::Success) return;
    swap_share_fields(before.first, before.second);
}
