#include "look/MeasuredLabel.h"

#include <QMovie>
#include <QPicture>
#include <QPixmap>

#include <vector>

namespace {
// By text; a text rarely has more than a few sets of inputs. Only the GUI thread measures labels.
template <class Known>
QHash<QString, std::vector<std::shared_ptr<Known>>>& shared_answers() {
    static QHash<QString, std::vector<std::shared_ptr<Known>>> answers;
    return answers;
}
}  // namespace

bool MeasuredLabel::measurable() const { return pixmap().isNull() && !movie() && picture().isNull(); }

void MeasuredLabel::sync() const {
    Inputs now{text(),
               font(),
               int(textFormat()),
               int(textInteractionFlags()),
               int(alignment()),
               margin(),
               indent(),
               frameWidth(),
               wordWrap(),
               buddy() != nullptr,
               layoutDirection() == Qt::RightToLeft,
               contentsMargins(),
               minimumSize(),
               maximumSize(),
               sizePolicy()};
    if (_known && now == _known->inputs) return;
    auto& answers = shared_answers<Known>();
    if (answers.size() > 2048) answers.clear();  // labels keep what they hold; the next ones measure afresh
    std::vector<std::shared_ptr<Known>>& alike = answers[now.text];
    for (const auto& known : alike)
        if (known->inputs == now) {
            _known = known;
            return;
        }
    if (alike.size() >= 16) alike.erase(alike.begin());  // a text whose label keeps changing size or font
    _known = std::make_shared<Known>(Known{std::move(now), {}, {}, {}});
    alike.push_back(_known);
}

QSize MeasuredLabel::minimumSizeHint() const {
    if (!measurable()) return QLabel::minimumSizeHint();
    ensurePolished();  // as QLabel does first: a style sheet may set the font
    sync();
    if (!_known->minimum) _known->minimum = QLabel::minimumSizeHint();
    return *_known->minimum;
}

QSize MeasuredLabel::sizeHint() const {
    if (!measurable()) return QLabel::sizeHint();
    ensurePolished();
    sync();
    if (!_known->hint) _known->hint = QLabel::sizeHint();
    return *_known->hint;
}

int MeasuredLabel::heightForWidth(int width) const {
    if (!measurable()) return QLabel::heightForWidth(width);
    sync();
    const auto known = _known->heights.constFind(width);
    if (known != _known->heights.constEnd()) return *known;
    const int height = QLabel::heightForWidth(width);
    _known->heights.insert(width, height);
    return height;
}
