#pragma once
#include "quiz/RoundQuizGame.h"

#include <QMetaObject>

// The focus quiz over one module's deck of one school year: it climbs through the deck's stages,
// keeps two options on the easiest one, repeats every missed question once at the end, slips in
// an easy support question after two misses in a row, and asks why an answer went wrong before
// the worked solution. The opener's choice lives in three main-loop slots, kept between openings.
class FocusQuizGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/FocusQuizGame");
    static constexpr int MAX_ROUNDS = 10;
    static constexpr int BASE_XP = 60;

    static QString selected_level();
    static QString selected_module();
    static QString selected_title();
    static void select(const QString& level, const QString& module, const QString& title);

    // The six reasons of a wrong answer, keys and labels in the picker's order.
    static const QList<QPair<QString, QString>>& error_reasons();

    explicit FocusQuizGame(QWidget* parent = nullptr);

    int _focus_stage = 1;
    int _correct_streak = 0;
    int _wrong_streak = 0;
    QPointer<QWidget> _hint_box;
    qint64 _session_started_unix = 0;

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    void _setup_hud() override;
    void _show_round() override;
    void _after_answer(const QVariantMap& round, bool correct) override;
    void _reveal(const QVariantMap& round, bool correct) override;
    void _on_finished() override;
    void _go_back() override;
    void _confetti(const QPointF&) override {}
    void _show_combo_popup() override {}

    int _recommended_start_stage();
    void _pick_error_reason(const QVariantMap& round);
    void _select_error_reason(const QString& card_id, const QString& reason);
    void _clear_hint_box();

signals:
    void error_reason_selected(const QString& reason);

private:
    QString _level, _module, _title;
    QMetaObject::Connection _waiting;  // the picker's wait for a reason, owned by the quiz
};
