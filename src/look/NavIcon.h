#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

// One of four line icons (book, pencil, play, person) drawn on a 28-unit grid in one colour,
// scaled to the control and centred in it. The navigation bar animates `color`.
class NavIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind)
    Q_PROPERTY(QColor color READ color WRITE set_color)
public:
    explicit NavIcon(QWidget* parent = nullptr);

    void set_icon(const QString& kind, const QColor& color);
    void set_color(const QColor& color);
    QString kind() const { return _kind; }
    QColor color() const { return _color; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString _kind = QStringLiteral("book");
    QColor _color = Qt::white;
};
