#pragma once
#include "engine/Screen.h"

#include <QString>
#include <nlohmann/json_fwd.hpp>

// The entry of focus mode: the modules of the learner's school year, each opening a focus quiz;
// for 3AS also the diagnostic with each module's verdict, the skills and chain-rule practice and
// the mastery map. Built once when it opens; a diagnostic finished meanwhile shows on a new visit.
class FocusModuleScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/FocusModuleScreen");
    static inline const QString SKILLS_SCREEN = QStringLiteral("ui/AdaptiveSkillsScreen");
    static inline const QString CHAIN_SCREEN = QStringLiteral("ui/AdaptiveChainScreen");

    explicit FocusModuleScreen(QWidget* parent = nullptr);

    // The label of the report's row for module; empty without a `modules` record, a row or a label.
    static QString _diagnostic_status(const nlohmann::json& report, const QString& module);

    QString _level;
    double _ui_unit = 1.0;

    void _open_module(const QString& module, const QString& title);
    void _open_diagnostic();
    void _open_mastery();
    nlohmann::json _load_diagnostic_report() const;
    void _back();

protected:
    void ready() override;

private:
    void _build();
};
