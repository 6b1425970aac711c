#pragma once
#include <QLabel>

class MathTeXLabel;

// A rich-text label that shows TeX maths by hosting one math label across its width; the size and
// colour come from the host's own font and palette, and the host grows with the hosted text.
class MathLabel : public QLabel {
    Q_OBJECT
public:
    explicit MathLabel(QWidget* parent = nullptr);

    void set_tex(const QString& value);
    MathTeXLabel* math() const { return _math; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    MathTeXLabel* _ensure_math();
    int _resolve_font_size() const;
    void _apply_color();
    void _on_math_min_changed();

    MathTeXLabel* _math = nullptr;
};
