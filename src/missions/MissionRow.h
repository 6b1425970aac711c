#pragma once
#include <QLayout>
#include <QList>

// A row of pieces laid out from right to left that wraps between pieces: each piece keeps its
// minimum width (held to the row's width) and is centred vertically in its line.
class MissionRow : public QLayout {
public:
    MissionRow(QWidget* parent, int spacing, int line_spacing);
    ~MissionRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int _arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> _items;
    int _line_spacing;
};
