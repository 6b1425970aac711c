#pragma once
#include "engine/Screen.h"

#include <QString>
#include <functional>
#include <nlohmann/json_fwd.hpp>

class QVBoxLayout;

// The 3AS daily journey: fifteen minutes of study a day and four steps through them (the day's
// mission, a focus quiz on the weakest module, the mistakes notebook, an optional Bac challenge),
// marked from today's focus journey day. Read once when it opens; steps done meanwhile show on a
// new visit.
class StudyJourneyScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/StudyJourneyScreen");
    static constexpr int GOAL_SECONDS = 15 * 60;

    explicit StudyJourneyScreen(QWidget* parent = nullptr);

    void _add_step(QVBoxLayout* parent, const QString& num, const QString& title, const QString& desc, bool done,
                   std::function<void()> cb);
    static bool _module_done(const nlohmann::json& data, const QString& module);
    // The allowed module of lowest mastery, the earlier on a tie; M1 when none is allowed.
    static QString _weakest_module();
    static QString _title_of(const QString& module);
    void _open_focus(const QString& module);

protected:
    void ready() override;

private:
    void _build();
};
