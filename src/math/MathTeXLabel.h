#pragma once
#include "math/label/MathLines.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class MathBoxes;

// The app's typesetter: prose (Arabic or Latin) with inline TeX between "$", laid out right to
// left when it holds Arabic, wrapped to its width, drawn with QPainter. Its minimum height follows
// the text synchronously. A pure display: the pointer passes through to what lies under it.
class MathTeXLabel : public QWidget {
    Q_OBJECT
public:
    explicit MathTeXLabel(QWidget* parent = nullptr);
    ~MathTeXLabel() override;

    // Read at the next rebuild; once the text is set, change the size through set_font_size.
    int font_size = 22;
    std::optional<QFont> font_override;
    QString halign = QStringLiteral("auto");  // "auto", "center", "left", "right"
    bool center_vertical = false;
    bool clear_radical = false;        // read when measuring: set before set_source
    bool compact_accent_bars = false;

    void set_source(const QString& value);
    void set_font_size(int v);
    void _rebuild();
    static bool _has_arabic(const QString& s);
    static std::vector<MathSegment> _split_segments(const QString& s);

    // Unassigned, the palette's main text colour of the current mode, read at every drawing.
    QColor color() const;
    void set_color(const QColor& c);
    void reset_color();  // back to the palette's colour

    // State the stages share; callers read the first three, and may set _font before _rebuild().
    QString _source;
    std::optional<QFont> _font;
    std::vector<MathAtom> _atoms;
    bool _is_rtl = false;

    double natural_width() const;  // the whole text on one line
    // The lines at the current width, each in reading order; drawn_order puts one into the order
    // in which its atoms are drawn from left to right.
    const std::vector<MathLine>& wrapped();
    void drawn_order(const MathLine& line, std::vector<MathAtom>& out) const;
    double content_height() const { return _last_height; }
    QSize sizeHint() const override;

    // Longer texts are cut: whatever arrives from outside lays out in bounded time.
    static constexpr int MAX_SOURCE = 20000;

signals:
    void minimum_size_changed();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QFont _resolve_font() const;
    void _relayout();
    void _update_height();
    const std::vector<MathAtom>& split_for(double width);
    MathLines lines_stage() const;

    std::optional<QColor> _color;
    std::unique_ptr<MathBoxes> _boxes;
    double _last_height = -1;
    QString _key_source;
    int _key_size = -1;
    std::optional<QFont> _key_font;
    double _split_width = -1;
    std::vector<MathAtom> _split;
    double _wrap_width = -1;
    std::vector<MathLine> _lines;
};
