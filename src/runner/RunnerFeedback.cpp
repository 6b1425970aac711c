/*
 * Draws the display over the stage: the advice text on its plate, the progress bar, and a
 * celebration made of a text label plus eight dots. configure sets the scale and calm mode,
 * update_state reads the model, celebrate starts an event and advance moves it on. No timer runs
 * here: _life counts down from _duration as advance is called, and the text's opacity and the
 * dots' distance and fade all come from it. lay_out places the children and runs again when the
 * size, the font or the advice text changes.
 */
#include "runner/RunnerFeedback.h"

#include "look/PageKit.h"
#include "runner/MathRunnerModel.h"
#include "runner/RunnerScene.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <tuple>

const char* const MathRunnerFeedback::GOLD = "#FFC83D";
const char* const MathRunnerFeedback::DARK_BLUE = "#14284B";

// The celebration text: gold with a dark outline, faded by its own opacity so that a fade
// repaints only this strip, never the whole layer.
class RunnerEventLabel : public QWidget {
public:
    explicit RunnerEventLabel(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setLayoutDirection(Qt::RightToLeft);
        hide();
    }
    void set_text(const QString& text) {
        text_ = text;
        update();
    }
    void set_opacity(double opacity) {
        // The opacity stays at 1.0 until the fade begins, so this test spares a repaint on those
        // frames.
        if (opacity == opacity_) return;
        opacity_ = opacity;
        update();
    }
    // int(22 * unit) cuts to 0 for a unit below 1/22. With the floor at 1, the first text never
    // matches the initial picture key, whose size is 0.
    void set_pixel_size(int px) { px_ = std::max(1, px); }
    const QString& text() const { return text_; }
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (text_.isEmpty() || opacity_ <= 0.0) return;
        const double ratio = devicePixelRatioF();
        // The outlined text is drawn once per text and size; a fade only blends the picture.
        if (picture_key_ != std::make_tuple(text_, px_, ratio)) {
            picture_key_ = std::make_tuple(text_, px_, ratio);
            const QFont font = PageKit::font(px_, true);
            const QPainterPath path = RunnerScene::text_path(text_, font);
            // Half of the 6-wide outline lies outside the path, so 3 units stick out; a margin of
            // 4 holds them and the smoothed edge.
            const QRectF bounds = path.boundingRect().adjusted(-4, -4, 4, 4);
            // Sized in device pixels: at a ratio of 2, a box of 100 by 30 becomes 200 by 60, while
            // setDevicePixelRatio keeps the drawing in logical units.
            picture_ = QImage((bounds.size() * ratio).toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QPainter ink(&picture_);
            ink.setRenderHint(QPainter::Antialiasing);
            ink.translate(-bounds.topLeft());
            ink.strokePath(path, QPen(QColor(MathRunnerFeedback::DARK_BLUE), 6.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Filled after the stroke, the gold covers the outline's inner half, so the letters
            // keep their full width.
            ink.fillPath(path, QColor(MathRunnerFeedback::GOLD));
            const QFontMetricsF metrics(font);
            baseline_ = QPointF(bounds.left(), bounds.top());
            // Holds ascent minus descent, which centres the text box below: height 60, ascent 20
            // and descent 6 put the baseline at 37, and the box runs from 17 to 43.
            ascent_ = metrics.ascent() - metrics.descent();
            width_ = bounds.width() - 8;
        }
        QPainter painter(this);
        painter.setOpacity(opacity_);
        const double y = (height() + ascent_) / 2.0;
        // width_ leaves out both margins, so the left one is taken off again here.
        painter.drawImage(QPointF((width() - width_) / 2.0 - 4, y + baseline_.y()), picture_);
    }

private:
    QString text_;
    double opacity_ = 1.0;
    int px_ = 22;
    std::tuple<QString, int, double> picture_key_{QString(), 0, 0.0};
    QImage picture_;
    QPointF baseline_;
    double ascent_ = 0.0;
    double width_ = 0.0;
};

MathRunnerFeedback::MathRunnerFeedback(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setLayoutDirection(Qt::RightToLeft);

    plate_ = new QWidget(this);
    plate_->setAttribute(Qt::WA_TransparentForMouseEvents);
    plate_->setObjectName(QStringLiteral("runner_plate"));
    // The id selector keeps this background on the plate; a bare rule would pass down to the label
    // inside.
    plate_->setStyleSheet(QStringLiteral("#runner_plate { background: rgba(20, 40, 75, 240); border-radius: 10px; }"));
    auto* column = new QVBoxLayout(plate_);
    column->setContentsMargins(8, 8, 8, 8);
    goal = new QLabel(plate_);
    goal->setAttribute(Qt::WA_TransparentForMouseEvents);
    goal->setWordWrap(true);
    goal->setLayoutDirection(Qt::RightToLeft);
    // Qt mirrors AlignRight in a right-to-left widget; AlignAbsolute keeps the text at the right
    // edge.
    goal->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    goal->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    column->addWidget(goal);

    progress = new QProgressBar(this);
    progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setLayoutDirection(Qt::RightToLeft);
    progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                           "QProgressBar::chunk { background: %2; }")
                                .arg(QLatin1String(DARK_BLUE), QLatin1String(GOLD)));

    event = new RunnerEventLabel(this);
    // Must come last: configure and lay_out use all the children made above.
    configure(1.0, false);
}

void MathRunnerFeedback::configure(double unit, bool calm) {
    _unit = unit;
    reduced = calm;
    goal->setFont(PageKit::font(int(14 * unit)));
    event->set_pixel_size(int(22 * unit));
    lay_out();
}

void MathRunnerFeedback::update_state(const MathRunnerModel& model) {
    const std::array<int, 4> goal_key{model.index, int(model.phase), model.round_coins(), model.round_hits()};
    const int dodges = model.round_dodges();
    const int done = model.challenge_done ? 1 : 0;
    const std::array<int, 3> power_key{model.companion, model.shield_ready ? 1 : 0, model.magnet_left};
    const std::array<int, 3> coach_key = model.coach_key();
    // The advice is built again only when one of these values has changed. Anything else that
    // coach_text or companion_status comes to depend on must join a key, or the plate keeps the
    // old text.
    if (goal_key != _goal_key || dodges != _goal_dodges || done != _goal_done || power_key != _power_key ||
        coach_key != _coach_key) {
        _goal_key = goal_key;
        _goal_dodges = dodges;
        _goal_done = done;
        _power_key = power_key;
        _coach_key = coach_key;
        QString text = model.coach_text();
        if (model.companion >= 0) text += QLatin1Char('\n') + model.companion_status();
        ++goal_builds_;
        if (goal->text() != text) {
            goal->setText(text);
            lay_out();
        }
    }
    // The bar moves in whole percents: 0.456 of the run shows as 46, and frames within the same
    // percent leave it alone.
    const double ratio = std::clamp(model.distance / MathRunnerModel::RUN_LENGTH, 0.0, 1.0);
    const int percent = int(std::lround(100.0 * ratio));
    if (percent != _progress_percent) {
        _progress_percent = percent;
        progress->setValue(percent);
    }
}

// A celebration still running is replaced: the text, full opacity and whole life start over, even
// in the middle of a fade.
void MathRunnerFeedback::celebrate(const QString& text, bool burst) {
    event->set_text(text);
    event->set_opacity(1.0);
    event->show();
    _life = _duration;
    _burst = burst && !reduced;
    update();
}

void MathRunnerFeedback::clear_event() {
    _life = 0.0;
    _burst = false;
    event->hide();
    update();
}

void MathRunnerFeedback::advance(double delta) {
    if (_life <= 0.0) return;
    // A long frame takes at most 0.1 s off, so a stall cannot swallow the celebration, and a
    // negative delta takes nothing.
    _life = std::max(0.0, _life - std::clamp(delta, 0.0, 0.1));
    // With 0.15 s left the opacity is 0.5; with 0.3 s or more it is 1.
    event->set_opacity(std::min(1.0, _life / FADE));
    if (_life <= 0.0) {
        event->hide();
        _burst = false;
    }
    // Only the dots' square repaints: the plate and the bar stay as they are.
    if (!reduced) update(burst_rect());
}

QRect MathRunnerFeedback::event_rect() const { return event->geometry(); }

QRect MathRunnerFeedback::burst_rect() const {
    // The last ring: 12 + 55 to the dots' centres and 3 for their radius make 70 units, plus 2
    // pixels to spare. The centre and these numbers must match paintEvent, or dots would be cut
    // off or left behind.
    const double reach = (12.0 + 100.0 * BURST_LENGTH + 3.0) * _unit + 2.0;
    const QPointF centre(width() * 0.5, height() * 0.62);
    return QRectF(centre - QPointF(reach, reach), centre + QPointF(reach, reach)).toAlignedRect();
}

QString MathRunnerFeedback::event_text() const { return event->text(); }
double MathRunnerFeedback::event_opacity() const { return event->opacity(); }
// isHidden tells the label's own state, so the answer holds even while the parent is not on
// screen.
bool MathRunnerFeedback::event_shown() const { return !event->isHidden(); }

bool MathRunnerFeedback::burst_drawn() const {
    return _burst && _life > 0.0 && (_duration - _life) <= BURST_LENGTH;
}

void MathRunnerFeedback::resizeEvent(QResizeEvent*) { lay_out(); }

void MathRunnerFeedback::lay_out() {
    const int w = width();
    const int h = height();
    const int plate_width = std::max(0, w - 16);
    QLayout* column = plate_->layout();
    // The wrapped label needs more height as the plate narrows, so the height is asked for at the
    // width just computed.
    const int plate_height =
        column->hasHeightForWidth() ? column->heightForWidth(plate_width) : column->sizeHint().height();
    plate_->setGeometry(8, 8, plate_width, plate_height);
    progress->setGeometry(0, h - 5, w, 5);
    event->setGeometry(0, int(h * 0.42), w, 60);
}

void MathRunnerFeedback::paintEvent(QPaintEvent*) {
    if (!burst_drawn()) return;
    const double age = _duration - _life;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(GOLD));
    // Halfway, at age 0.275, the dots have opacity 0.5 and stand 39.5 units from the centre.
    painter.setOpacity(1.0 - age / BURST_LENGTH);
    const QPointF centre(width() * 0.5, height() * 0.62);
    const double reach = (12.0 + 100.0 * age) * _unit;
    const double radius = 3.0 * _unit;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4.0;
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * reach, radius, radius);
    }
}
