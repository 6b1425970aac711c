#pragma once
#include <QWidget>
#include <nlohmann/json_fwd.hpp>
#include <optional>

// The Thales figure beside a guided-steps task: triangle ABC with M on AB and N on AC at the
// fractions am/ab and an/ac of the task's diagram record, and MN drawn in blue. It shows the
// configuration only (the written givens are the reference) and lets the pointer through.
class GuidedThalesDiagram : public QWidget {
    Q_OBJECT
public:
    struct Lengths {
        double am, ab, an, ac;
    };

    explicit GuidedThalesDiagram(double unit = 1.0, QWidget* parent = nullptr);
    // Empty, and nothing drawn, unless all four are finite numbers and ab and ac are positive:
    // any other record would put M or N at a division by zero.
    void set_values(const std::optional<Lengths>& values);
    const std::optional<Lengths>& values() const { return _values; }
    static std::optional<Lengths> read(const nlohmann::json& diagram);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double _unit;
    std::optional<Lengths> _values;
};
