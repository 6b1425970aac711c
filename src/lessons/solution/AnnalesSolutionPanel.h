#pragma once
#include "engine/Layer.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class KitButton;
class MathTeXLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Covers its caller with a statement and reveals its worked solution one step at a time, so the
// pupil can stop as soon as the next move is clear. A step is a record whose "text" is shown, or
// any other value shown as text. The back key and Escape close it; it goes away with its caller.
class AnnalesSolutionPanel : public Layer {
    Q_OBJECT
public:
    static constexpr int LAYER = 210;
    static inline const QString DEFAULT_HEADING = QStringLiteral("الحل خطوة بخطوة");
    static inline const QString NEXT_TEXT = QStringLiteral("الخطوة التالية");
    static inline const QString DONE_TEXT = QStringLiteral("اكتمل الحل");
    static inline const QString ALL_TEXT = QStringLiteral("إظهار الحل كاملاً");
    static inline const QString CLOSE_TEXT = QStringLiteral("إغلاق");

    explicit AnnalesSolutionPanel(QWidget* caller);
    ~AnnalesSolutionPanel() override;

    void open(const QString& statement, const nlohmann::json& steps, const QString& heading = DEFAULT_HEADING);
    Q_INVOKABLE void reveal_next();
    Q_INVOKABLE void reveal_all();

    int revealed() const { return _revealed; }
    int step_count() const;
    // The text a step shows: a record's "text", a text as it is, any other value as JSON.
    static QString step_text(const nlohmann::json& step);

protected:
    void close_panel();
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build(const QString& statement, const QString& heading);
    bool can_press(const KitButton* button) const;

    std::unique_ptr<nlohmann::json> _steps;
    int _revealed = 0;
    double _unit = 1.0;
    QVBoxLayout* _list = nullptr;
    QScrollArea* _scroll = nullptr;
    KitButton* _next = nullptr;
};
