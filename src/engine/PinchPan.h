#pragma once
#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <vector>

// The bookkeeping and arithmetic shared by the pinch zooms of a picture shown over a view (the
// app's screen zoom, a modal's page zoom): fingers in the order they went down, two of them
// pinching, the new scale and position that keep the point under them, and the clamp that keeps
// the zoomed picture covering the view.
class PinchPan {
public:
    struct Touch {
        int index;
        QPointF pos;
    };

    // Stores a finger; with exactly two down, they become the pinch's start. True when a pinch
    // may start there (the fingers are apart); the caller sets pinching.
    bool press(int index, const QPointF& pos) {
        std::erase_if(_touches, [index](const Touch& t) { return t.index == index; });
        _touches.push_back({index, pos});
        if (_touches.size() != 2) return false;
        first_two(prev_center, prev_dist);
        return prev_dist > 1.0;
    }
    // Forgets a finger; true when none is left.
    bool lift(int index) {
        std::erase_if(_touches, [index](const Touch& t) { return t.index == index; });
        if (_touches.size() < 2) pinching = false;
        return _touches.empty();
    }
    // Moves a stored finger and gives its motion; false for a finger never stored.
    bool move(int index, const QPointF& pos, QPointF& motion) {
        auto it = std::find_if(_touches.begin(), _touches.end(), [index](const Touch& t) { return t.index == index; });
        if (it == _touches.end()) return false;
        motion = pos - it->pos;
        it->pos = pos;
        return true;
    }
    void forget() {
        _touches.clear();
        pinching = false;
        prev_dist = 0.0;
    }
    size_t fingers() const { return _touches.size(); }

    // The zoom the first two fingers now ask of one at (scale, position): scaled about their
    // centre, then moved with it. False (the new pair only stored) while they started together.
    bool pinch(double scale, const QPointF& position, double min_zoom, double max_zoom, double& to_scale, QPointF& to_position) {
        QPointF mid;
        double dist = 0.0;
        first_two(mid, dist);
        const bool zooms = prev_dist > 1.0;
        if (zooms) {
            to_scale = std::clamp(scale * dist / prev_dist, min_zoom, max_zoom);
            const double ratio = scale != 0.0 ? to_scale / scale : 1.0;
            to_position = mid - ratio * (mid - position) + (mid - prev_center);
        }
        prev_center = mid;
        prev_dist = dist;
        return zooms;
    }

    // No edge of content, placed at pos, may come inside the view.
    static QPointF clamped(const QSizeF& view, const QSizeF& content, QPointF pos) {
        pos.setX(std::clamp(pos.x(), std::min(0.0, view.width() - content.width()), 0.0));
        pos.setY(std::clamp(pos.y(), std::min(0.0, view.height() - content.height()), 0.0));
        return pos;
    }

    QPointF prev_center;
    double prev_dist = 0.0;
    bool pinching = false;

private:
    void first_two(QPointF& mid, double& dist) const {
        const QPointF a = _touches[0].pos, b = _touches[1].pos;
        mid = (a + b) / 2.0;
        dist = std::hypot(a.x() - b.x(), a.y() - b.y());
    }
    std::vector<Touch> _touches;
};
