#pragma once
#include "engine/Screen.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <memory>

class AdaptiveChainEngine;
class AdaptiveSessionScreen;
class KitButton;
class MathTeXLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The two engine settings the chapter self-assessment may set before the first question; they
// reach the skill engine and do nothing in the chain-rule screen.
class AdaptiveModelSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool prefer_concrete_start READ prefer_concrete_start WRITE set_prefer_concrete_start)
    Q_PROPERTY(QString beginner_level READ beginner_level WRITE set_beginner_level)
public:
    explicit AdaptiveModelSettings(AdaptiveSessionScreen* screen);
    bool prefer_concrete_start() const;
    void set_prefer_concrete_start(bool value);
    QString beginner_level() const;
    void set_beginner_level(const QString& level);

private:
    AdaptiveSessionScreen* _screen;
};

// One adaptive practice session for one skill: intro, one question at a time, feedback after
// every answer, then the summary or the daily checkpoint. The skill and chain-rule screens differ
// only in the hooks below. Every step replaces the whole page list.
class AdaptiveSessionScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QWidget* content READ content)
    Q_PROPERTY(QString skill_id READ skill_id)
    Q_PROPERTY(QObject* model READ model_settings)
public:
    explicit AdaptiveSessionScreen(QWidget* parent = nullptr);
    ~AdaptiveSessionScreen() override;

    Q_INVOKABLE void _show_next();
    Q_INVOKABLE void _summary();
    Q_INVOKABLE void _daily_checkpoint();
    Q_INVOKABLE void _hint();
    Q_INVOKABLE void _answer(const QString& option_id);
    void _fatal(const QString& message);

    QWidget* content() const { return _box; }
    QString skill_id() const { return _skill_id; }
    AdaptiveChainEngine* model() const { return _model.get(); }
    QObject* model_settings() const { return _model_settings; }
    const nlohmann::json& question() const { return _question; }
    bool locked() const { return _locked; }
    bool assisted() const { return _assisted; }
    bool save_failed() const { return _save_failed; }
    bool daily_mode() const { return _daily_mode; }
    int daily_limit() const { return _daily_limit; }
    const QString& context_key() const { return _context_key; }

protected:
    void ready() override;

    // Checks, state, bank and engine set-up; false once a stop page is shown.
    virtual bool start() = 0;
    virtual bool _same_context() const = 0;
    virtual bool save_state() = 0;
    virtual QString intro_heading() const = 0;
    virtual QString intro_scope() const = 0;
    virtual QString intro_fresh_line() const = 0;
    virtual void ask_confidence() = 0;
    virtual QString support_heading() const;
    virtual void add_aids();
    virtual void add_statement();
    // A label for maths text, typeset by this screen's rules.
    virtual MathTeXLabel* math(const QString& source, int size = 17);
    virtual QString hint_text() const;
    virtual QString cause_label(const QString& cause, bool assisted) const = 0;
    virtual void foundation_coach(const QString&) {}
    virtual void worked_example() {}
    virtual void foundation_button() {}
    virtual QString feedback_back_label() const = 0;
    virtual QString summary_back_label() const = 0;
    // The skill id given to small wins and the daily mission.
    virtual QString ledger_skill() const { return _skill_id; }

    QLabel* line(const QString& text, int size = 17, const QString& name = {});
    KitButton* button(const QString& text, std::function<void()> action, const QString& name = {}, bool primary = false);
    void clear_page();
    void leave();
    QString session_token() const;
    QString year() const;

    double _unit = 1.0;
    QString _skill_id;
    QString _context_key;
    std::unique_ptr<AdaptiveChainEngine> _model;
    nlohmann::json _question = nlohmann::json::object();
    bool _assisted = false;
    bool _locked = true;
    bool _save_failed = false;
    bool _daily_mode = false;
    int _daily_limit = 3;
    int _generation = 0;

private:
    void show_intro();
    void show_question();
    void show_feedback(const nlohmann::json& result, bool saved);
    void outline_answer(KitButton* b) const;
    QScrollArea* _scroll = nullptr;
    QWidget* _box = nullptr;
    QVBoxLayout* _column = nullptr;
    KitButton* _hint_button = nullptr;
    AdaptiveModelSettings* _model_settings = nullptr;
};

// `ui/AdaptiveSkillScreen`: any skill of the adaptive catalog.
class AdaptiveSkillScreen : public AdaptiveSessionScreen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/AdaptiveSkillScreen");
    // The hand-off slot lives in the library, which sets it before opening this screen.
    static QString selected_skill_id();
    explicit AdaptiveSkillScreen(QWidget* parent = nullptr);
    const nlohmann::json& definition() const { return _definition; }

protected:
    bool start() override;
    bool _same_context() const override;
    bool save_state() override;
    QString intro_heading() const override;
    QString intro_scope() const override;
    QString intro_fresh_line() const override;
    void ask_confidence() override;
    MathTeXLabel* math(const QString& source, int size = 17) override;
    QString hint_text() const override;
    QString cause_label(const QString& cause, bool assisted) const override;
    void foundation_coach(const QString& cause) override;
    void worked_example() override;
    void foundation_button() override;
    QString feedback_back_label() const override { return QStringLiteral("رجوع إلى المهارات"); }
    QString summary_back_label() const override { return QStringLiteral("العودة إلى مهارات مستواك"); }

private:
    bool beginner_steps() const;
    bool beginner_method_question() const;
    nlohmann::json _definition = nlohmann::json::object();
};

// `ui/AdaptiveChainScreen`: the chain-rule skill of 3AS, module M3.
class AdaptiveChainScreen : public AdaptiveSessionScreen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/AdaptiveChainScreen");
    static inline const QString BANK_PATH = QStringLiteral("curriculum/adaptive/chain_rule_v1.json");
    explicit AdaptiveChainScreen(QWidget* parent = nullptr);

protected:
    bool start() override;
    bool _same_context() const override;
    bool save_state() override;
    QString intro_heading() const override { return QStringLiteral("تدريب موجه — قاعدة السلسلة"); }
    QString intro_scope() const override;
    QString intro_fresh_line() const override;
    void ask_confidence() override;
    QString support_heading() const override { return QStringLiteral("تثبيت المتطلبات السابقة"); }
    void add_aids() override;
    void add_statement() override;
    QString cause_label(const QString& cause, bool assisted) const override;
    QString feedback_back_label() const override { return QStringLiteral("رجوع إلى المحاور"); }
    QString summary_back_label() const override { return QStringLiteral("العودة إلى محاور التركيز"); }
    QString ledger_skill() const override { return QStringLiteral("chain_rule"); }
};
