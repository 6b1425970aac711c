#pragma once
#include <QString>
#include <QWidget>

// The small figure of a geometry question: a triangle with its midline ("thales") or a right
// triangle (any other mode), drawn in figure units scaled by the screen's compact unit. It is an
// illustration, not to scale; it ignores touches.
class SchoolMissionDiagram : public QWidget {
    Q_OBJECT
public:
    explicit SchoolMissionDiagram(QWidget* parent = nullptr);

    QString mode = QStringLiteral("thales");
    double unit = 1.0;
    // Takes mode and unit into account: the figure's height and a redraw.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
};
