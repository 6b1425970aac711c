#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QString>

// The learner's chapters as a heat map, from red through amber to green with their mastery, read
// once from the revision pool when the screen opens. It changes nothing and leaves by the back key.
class ProgressMapScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/ProgressMapScreen");
    static inline const QString EMPTY = QStringLiteral("لا توجد فصول بعد. ابدأ أول درس وسيظهر تقدّمك هنا.");
    static constexpr int SWATCHES = 8;
    static constexpr double TINT = 0.28;  // the cell's fill, over the page

    explicit ProgressMapScreen(QWidget* parent = nullptr);

    // Red at 0, amber at 0.5, green at 1, straight lines between; mastery held to 0 … 1.
    static QColor heat_colour(double mastery);

protected:
    void ready() override;

private:
    void build();
    double _unit = 1.0;
};
