#include "runner/RunnerView.h"

#include "runner/RunnerScene.h"

#include <QtGui/QPainter>
#include <algorithm>

RunnerView::RunnerView(RunnerScene* scene, QWidget* parent) : QWidget(parent), scene_(scene) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(360, 300);
}

void RunnerView::set_half_resolution(bool half) {
    if (half == half_) return;
    half_ = half;
    request_redraw();
}

void RunnerView::request_redraw() {
    stale_ = true;
    update();
}

void RunnerView::frame() {
    if (continuous_) request_redraw();
}

QSize RunnerView::target() const {
    return half_ ? QSize(std::max(1, width() / 2), std::max(1, height() / 2)) : size().expandedTo({1, 1});
}

void RunnerView::render() {
    const QSize target = this->target();
    if (picture_.size() != target) picture_ = QImage(target, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture_);
    // At half resolution the stretch softens every edge: antialiasing would triple the cost for
    // what the battery saver gives up anyway.
    scene_->render(painter, target, !half_);
    stale_ = false;
    ++renders_;
}

void RunnerView::paintEvent(QPaintEvent*) {
    if (stale_ || picture_.size() != target()) render();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, half_);
    painter.drawImage(rect(), picture_);
}

// A new size shows at the next paint, which renders when the picture no longer fits.
void RunnerView::resizeEvent(QResizeEvent*) { update(); }
