#pragma once
#include <QString>
#include <QWidget>
#include <optional>

// A small plot of the selected function (blue) and its derivative (green) on −3 ≤ x ≤ 3, with
// values kept within −6 to 6; a curve breaks wherever its value is undefined or leaves that band.
class DerivativePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_HEIGHT = 150;
    static constexpr double X_RANGE = 3.0;
    static constexpr double Y_RANGE = 6.0;

    explicit DerivativePreview(QWidget* parent = nullptr);
    void select(const QString& value);
    QString selected() const { return _selected; }

    // f (derivative false) or f′ of the function with that display text at x; none where undefined.
    static std::optional<double> value_of(const QString& function, double x, bool derivative);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString _selected;
};
