// The measured label answers as QLabel does, whatever changed between the asks.
#include "support/AppFixture.h"

#include "look/MeasuredLabel.h"

#include <QLabel>
#include <QPixmap>
#include <functional>

namespace {

using MeasuredLabelTest = StageFixture;

// Long enough to break into several lines at the narrow widths asked below, so a wrong wrapping
// width shows up in the height.
const QString LONG = QStringLiteral("الرياضيات بالعربية، خطوة بخطوة، من المتوسط إلى البكالوريا، كل يوم درس جديد.");

// Both labels get the same change; every size asked after it must agree, the widths several times.
TEST_F(MeasuredLabelTest, EverySizeIsQLabelsAfterEveryChange) {
    MeasuredLabel measured(LONG);
    QLabel plain(LONG);
    // The steps add up: each is made on labels that still carry all earlier ones. The maximum
    // width of 150, for example, is set while the minimum is still 180, and the style sheet's font
    // meets a font already made bigger and bold.
    const struct {
        const char* name;
        // Takes a QLabel, and setters such as setText and setWordWrap are not virtual.
        // MeasuredLabel therefore cannot count on its own versions being called and must notice a
        // change by other means.
        std::function<void(QLabel&)> change;
    } steps[] = {
        {"as built", [](QLabel&) {}},
        {"wrapped", [](QLabel& l) { l.setWordWrap(true); }},
        {"another text", [](QLabel& l) { l.setText(QStringLiteral("اسمك")); }},
        {"the long text again", [](QLabel& l) { l.setText(LONG); }},
        {"a bigger font", [](QLabel& l) {
             QFont f = l.font();
             f.setPixelSize(23);
             l.setFont(f);
         }},
        {"bold", [](QLabel& l) {
             QFont f = l.font();
             f.setBold(true);
             l.setFont(f);
         }},
        {"a margin", [](QLabel& l) { l.setMargin(7); }},
        {"an indent", [](QLabel& l) { l.setIndent(12); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(3, 5, 9, 2); }},
        {"a frame", [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain), l.setLineWidth(3); }},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"a minimum width", [](QLabel& l) { l.setMinimumWidth(180); }},
        {"a maximum width", [](QLabel& l) { l.setMaximumWidth(150); }},
        {"a style sheet font", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 31px; }")); }},
        {"unwrapped", [](QLabel& l) { l.setWordWrap(false); }},
        {"empty", [](QLabel& l) { l.setText(QString()); }},
        {"a picture", [](QLabel& l) {
             QPixmap p(40, 30);
             p.fill(Qt::red);
             l.setPixmap(p);
         }},
        {"text after the picture", [](QLabel& l) { l.setText(LONG), l.setWordWrap(true); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(measured);
        step.change(plain);
        // Nothing changes between the two rounds, so the second one tests an answer that may have
        // been remembered.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint());
            EXPECT_EQ(measured.sizeHint(), plain.sizeHint());
            for (int width : {0, 60, 200, 412, 2000}) EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
}

// Labels share what was measured: one that differs from an already measured label in any input
// still gets QLabel's own answers, and one alike in every input gets the same answers.
TEST_F(MeasuredLabelTest, ALabelAnswersForItsOwnInputsWhenAnotherWasMeasuredFirst) {
    // Gives eight numbers in a fixed order, the two size hints and then four heights, so that two
    // labels compare as whole vectors.
    auto ask = [](QLabel& l) {
        std::vector<int> out{l.minimumSizeHint().width(), l.minimumSizeHint().height(), l.sizeHint().width(),
                             l.sizeHint().height()};
        for (int width : {0, 60, 200, 412}) out.push_back(l.heightForWidth(width));
        return out;
    };
    // Each entry changes one input against the label measured first. "alike" is the case where a
    // shared answer is right; in the others, taking over the first label's answer would be wrong
    // wherever QLabel's own differs.
    const struct {
        const char* name;
        std::function<void(QLabel&)> change;
    } differences[] = {
        {"alike", [](QLabel&) {}},
        {"a bigger font", [](QLabel& l) {
             QFont f = l.font();
             f.setPixelSize(29);
             l.setFont(f);
         }},
        {"bold", [](QLabel& l) {
             QFont f = l.font();
             f.setBold(true);
             l.setFont(f);
         }},
        {"unwrapped", [](QLabel& l) { l.setWordWrap(false); }},
        {"a margin", [](QLabel& l) { l.setMargin(9); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(4, 1, 11, 6); }},
        {"a maximum width", [](QLabel& l) { l.setMaximumWidth(130); }},
        {"a minimum size", [](QLabel& l) { l.setMinimumSize(90, 70); }},
        {"right to left", [](QLabel& l) { l.setLayoutDirection(Qt::RightToLeft); }},
    };
    for (const auto& difference : differences) {
        SCOPED_TRACE(difference.name);
        MeasuredLabel first(LONG);
        first.setWordWrap(true);
        // The result is dropped on purpose: the call only makes sure this text has been measured
        // before the second label asks.
        ask(first);
        MeasuredLabel second(LONG);
        QLabel plain(LONG);
        // The cast gives both list entries the same pointer type, which the braced list needs.
        for (QLabel* l : {static_cast<QLabel*>(&second), &plain}) {
            l->setWordWrap(true);
            // Comes after the wrapping is switched on, so that "unwrapped" really undoes it.
            difference.change(*l);
        }
        EXPECT_EQ(ask(second), ask(plain));
    }
}

}  // namespace
