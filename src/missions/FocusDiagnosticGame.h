#pragma once
#include "quiz/RoundQuizGame.h"

#include <QMap>

// The 3AS initial diagnostic: up to two basic and two applied questions of each module M1 … M9,
// mixed, counted per module and turned into a report of start stages for the focus quiz. It keeps
// the answers out of the review records and awards nothing; it is bound to the learner it was
// opened for, and goes back without saving when the learner changes.
class FocusDiagnosticGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/FocusDiagnosticGame");
    static inline const QString SKILLS_SCREEN = QStringLiteral("ui/AdaptiveSkillsScreen");
    static constexpr int MAX_ROUNDS = 36;
    static constexpr int PER_TIER = 2;

    static QString module_title(const QString& module);  // the short title, or the id itself
    static double unit_for(double visible_width, double window_width);

    explicit FocusDiagnosticGame(QWidget* parent = nullptr);

    QString _owner;
    QSet<QString> _answered;
    QMap<QString, QVariantMap> _module_stats;
    double _unit = 1.0;

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    void _setup_navigation() override;
    void _setup_hud() override;
    void _render_prompt(const QString& src) override;
    void _set_button_math(QAbstractButton* btn, const QString& src) override;
    void _show_round() override;
    void _on_answer(int choice) override;
    void _after_answer(const QVariantMap& round, bool correct) override;
    void _finish() override;
    void _on_finished() override;
    bool _records_learning_result() override { return false; }
    void _confetti(const QPointF&) override {}
    void _show_combo_popup() override {}

    void _append_diagnostic_report(const nlohmann::json& report, bool saved = true);

private:
    bool _learner_changed() const;
    int _px(double size) const;
};
