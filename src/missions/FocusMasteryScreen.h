#pragma once
#include "engine/Screen.h"

#include <QString>

class QVBoxLayout;

// The 3AS mastery map (the mistakes notebook): one card per module the stream opens with its
// mastery, coverage and accuracy from the review records, the error reason reported most often
// and a remedial focus quiz; M3's card adds the chain-rule practice. Computed once when it opens;
// the day's first opening counts as the journey's "mastery" activity.
class FocusMasteryScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/FocusMasteryScreen");
    static inline const QString CHAIN_SCREEN = QStringLiteral("ui/AdaptiveChainScreen");
    static constexpr double SUCCESS_FROM = 0.75;

    explicit FocusMasteryScreen(QWidget* parent = nullptr);

    void _add_module_card(QVBoxLayout* parent, const QString& module, const QString& title);
    void _open_module(const QString& module, const QString& title);
    // Counts today's first opening as a "mastery" journey session.
    static void _count_opening();

protected:
    void ready() override;

private:
    void _build();
};
