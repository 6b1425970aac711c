#pragma once
#include <QWidget>
#include <vector>

// One column on narrow screens, two on wide ones (width / unit at least column_threshold); texts
// take a full row of their own. In right-to-left layout a row fills from the right.
class PremiumColumns : public QWidget {
    Q_OBJECT
public:
    explicit PremiumColumns(QWidget* parent = nullptr);
    double unit = 1.0;
    static constexpr double COLUMN_THRESHOLD = 680.0;
    double column_threshold = COLUMN_THRESHOLD;

    void set_unit(double u);
    int columns() const { return columns_at(width()); }
    int columns_at(int width) const;
    void relayout();
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // The height the rows need at a width, so a layout or scroll view gives it room before the
    // columns have been laid out at that width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Row {
        std::vector<QWidget*> cells;
        bool full = false;
        int height = 0;
    };
    // Rows and their heights at one width.
    struct Measure {
        int width = 0;
        double gap = 0.0;
        double cell = 0.0;  // the width of one cell
        std::vector<Row> rows;
        int total = 0;
    };
    const Measure& measure(int width) const;
    std::vector<Row> rows(int columns) const;
    int min_height_of(QWidget* child, int width) const;
    void forget_heights();
    int _min_height = 0;
    bool _laying_out = false;
    bool _relayout_queued = false;
    mutable bool _forget_queued = false;
    // Parent layouts ask the height at a few widths many times while a page is built; measuring
    // wrapped text is the dear part, so the last answers are kept until a child changes.
    mutable std::vector<Measure> _measures;
};
