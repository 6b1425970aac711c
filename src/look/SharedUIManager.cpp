/*
 * Shows the XP score, floating "+N XP" texts and a full-size feedback message on one layer.
 * update_xp() hands an amount to the gamification service, or to the profile when that is absent,
 * and leaves the label alone; the profile's xp_changed signal brings the new total to
 * on_xp_changed(), which updates the score and floats the gain. The floating labels come from a
 * fixed pool in which hidden means free. The services are reached by name, so the layer also
 * builds without them.
 */
#include "look/SharedUIManager.h"

#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Tween.h"
#include "shell/SoundCues.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// Later XP of an already counted game: paid and added to the weekly XP, but no practice event.
const QString FOLLOW_UP_XP = QStringLiteral("mini_game_xp");

// The learner's services sit above the look: reached by name and operation.
QObject* profile() { return Services::find(QStringLiteral("Profile")); }

// Reuses the widget's effect, so a pooled label or the overlay does not get a new one at each
// showing. The widget owns the effect; setGraphicsEffect() deletes one of another kind that was
// there.
QGraphicsOpacityEffect* opacity_of(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

}  // namespace

SharedUIManager::SharedUIManager(QWidget* parent, int layer_number) : Layer(layer_number, parent) {
    setObjectName(QStringLiteral("SharedUIManager"));
    build_top_bar();
    build_feedback();
    build_pool();
    // Last, because it writes to the score label that build_top_bar() creates.
    connect_profile();
}

void SharedUIManager::build_top_bar() {
    _top_bar = new QWidget(this);
    _top_bar->setObjectName(QStringLiteral("TopBar"));
    _top_bar->setGeometry(0, 0, width(), 56);
    _score = new QLabel(_top_bar);
    _score->setTextFormat(Qt::PlainText);
    _score->setObjectName(QStringLiteral("ScoreLabel"));
    _score->setGeometry(16, 12, 200, 32);
}

void SharedUIManager::build_feedback() {
    _overlay = new QWidget(this);
    _overlay->setObjectName(QStringLiteral("FeedbackOverlay"));
    // Without the fill, the Window colour that show_feedback() puts in the palette would not be
    // painted.
    _overlay->setAutoFillBackground(true);
    _overlay->setGeometry(rect());
    auto* layout = new QVBoxLayout(_overlay);
    _message = new QLabel(_overlay);
    _message->setTextFormat(Qt::PlainText);  // messages may carry a name or a server's words
    _message->setObjectName(QStringLiteral("MessageLabel"));
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    layout->addWidget(_message);
    _overlay->hide();
}

void SharedUIManager::build_pool() {
    _pool_host = new QWidget(this);
    _pool_host->setObjectName(QStringLiteral("ObjectPool"));
    // The host covers the whole layer, so it must let touches through to what lies below.
    _pool_host->setAttribute(Qt::WA_TransparentForMouseEvents);
    _pool_host->setGeometry(rect());
    for (int i = 0; i < POOL_SIZE; ++i) {
        auto* label = new QLabel(_pool_host);
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->hide();
        _pool.push_back(label);
    }
}

void SharedUIManager::resizeEvent(QResizeEvent* e) {
    Layer::resizeEvent(e);
    _top_bar->setGeometry(0, 0, width(), 56);
    _overlay->setGeometry(rect());
    _pool_host->setGeometry(rect());
}

void SharedUIManager::connect_profile() {
    QObject* p = profile();
    // Reads the starting total, since the signal reports later changes; without a profile the
    // score shows 0.
    _score->setText(QStringLiteral("XP: %1").arg(p ? p->property("student_xp").toLongLong() : 0));
    if (p) MetaCall::connect_signal(p, "xp_changed", this, "on_xp_changed(qint64,qint64)");
}

void SharedUIManager::update_xp(int amount, const QPointF&) {
    // Zero and negative amounts are dropped here, so this path cannot take XP away.
    if (amount <= 0) return;
    QObject* gamification = Services::find(QStringLiteral("Gamification"));
    if (gamification && MetaCall::has_method(gamification, "award_learning_xp")) {
        const QString type = _game_counted ? FOLLOW_UP_XP : QStringLiteral("game_completed");
        const QVariant paid = MetaCall::value(gamification, "award_learning_xp",
                                              {amount, type, QStringLiteral("mini_game")}, 0);
        // The flag waits for a payment above 0. If a first award pays 0 and a second pays 10, both
        // go out as game_completed, and the third is the first to use FOLLOW_UP_XP.
        if (paid.toLongLong() > 0) _game_counted = true;
    } else if (QObject* p = profile()) {
        MetaCall::call(p, "add_xp", {amount});
    }
}

void SharedUIManager::on_xp_changed(qint64 total, qint64 delta) {
    _score->setText(QStringLiteral("XP: %1").arg(total));
    // A cloud merge reports a delta of 0: there is nothing to celebrate.
    if (delta <= 0) return;
    SoundCues::play_sfx(QStringLiteral("xp_gain"));
    // Mapped to the layer's coordinates, which the pool host shares because it sits at the layer's
    // origin. With the score at (16, 12) the text starts at (16, 52) and rises to (16, 2).
    const QPoint score_pos = _score->mapTo(this, QPoint(0, 0));
    float_text(QStringLiteral("+%1 XP").arg(delta), score_pos + QPoint(0, 40));
}

void SharedUIManager::float_text(const QString& text, const QPoint& from) {
    // isHidden() tells whether the label itself was hidden, so one in flight still counts as taken
    // while the layer is not visible.
    auto free = std::find_if(_pool.begin(), _pool.end(), [](QLabel* l) { return l->isHidden(); });
    if (free == _pool.end()) return;  // ten in flight already
    QLabel* label = *free;
    label->setText(text);
    label->adjustSize();
    label->move(from);
    QGraphicsOpacityEffect* fade = opacity_of(label);
    // The previous flight ended at opacity 0, so a reused label would otherwise stay invisible.
    fade->setOpacity(1.0);
    label->show();
    label->raise();
    Tween* tween = Tween::create(label);
    // Rise and fade run together, so the text reaches its highest point just as it vanishes.
    tween->set_parallel();
    tween->property(label, "pos", from - QPoint(0, 50), 1.0);
    tween->property(fade, "opacity", 0.0, 1.0);
    QPointer<QLabel> guard(label);
    connect(tween, &Tween::finished, label, [guard] {
        if (guard) guard->hide();  // back to the pool
    });
}

int SharedUIManager::floating_count() const {
    return int(std::count_if(_pool.begin(), _pool.end(), [](QLabel* l) { return !l->isHidden(); }));
}

void SharedUIManager::show_feedback(const QString& message, const QColor& colour, double duration) {
    // An earlier message's tween would otherwise go on fading the shared overlay and hide the new
    // message.
    if (_feedback_fade) _feedback_fade->kill();
    _message->setText(message);
    QPalette palette = _overlay->palette();
    palette.setColor(QPalette::Window, colour);
    _overlay->setPalette(palette);
    QGraphicsOpacityEffect* fade = opacity_of(_overlay);
    fade->setOpacity(1.0);
    _overlay->show();
    _overlay->raise();
    _pool_host->raise();  // XP floating at that moment stays readable over the message
    Tween* tween = Tween::create(_overlay);
    // The steps follow one another: wait, fade for 0.3, hide. A duration of 2 hides the overlay at
    // 2.3; a negative one counts as 0 and the fade starts at once.
    tween->interval(std::max(0.0, duration));
    tween->property(fade, "opacity", 0.0, 0.3);
    QPointer<QWidget> overlay(_overlay);
    tween->callback([overlay] {
        if (overlay) overlay->hide();
    });
    // Kept so that the next message can stop this one.
    _feedback_fade = tween;
}
