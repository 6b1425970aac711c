#pragma once
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

// A text label whose sizes are measured once for each text, font and width. QLabel lays its text
// out again at every ask (up to five layouts for one minimum size) and a form's layouts ask many
// times while they settle; the answers are QLabel's own, kept while nothing they depend on changes.
// Labels alike in everything the answers depend on share them, so a page built again measures
// its texts once (an emoji's colour bitmap is decoded at every measurement).
class MeasuredLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    // Everything QLabel's measurement of a text reads.
    struct Inputs {
        QString text;
        QFont font;
        int format = 0, interaction = 0, alignment = 0, margin = 0, indent = 0, frame = 0;
        bool wrap = false, buddy = false, rtl = false;
        QMargins contents;
        QSize minimum, maximum;
        QSizePolicy policy;
        bool operator==(const Inputs&) const = default;
    };
    // QLabel's answers for one set of inputs, shared by the labels that have them.
    struct Known {
        Inputs inputs;
        std::optional<QSize> hint, minimum;
        QHash<int, int> heights;
    };
    bool measurable() const;  // text only: pictures and movies are QLabel's to size
    void sync() const;        // takes the answers known for the inputs now, once an input changed

    mutable std::shared_ptr<Known> _known;
};
