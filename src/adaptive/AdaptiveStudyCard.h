#pragma once
#include "look/kit/PremiumSurface.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

class QLabel;
class QVBoxLayout;

// The next-step card: the learner's featured adaptive row, today's small wins and a daily line,
// with buttons to open that step, the progression path or the skills catalog. Made with no
// arguments and added to any screen; it builds itself when first shown, scales itself by the UI
// unit (the legacy rescale leaves it alone) and checks once a second, while its screen is active,
// for another learner, a small win, a new day or a review date that has come.
class AdaptiveStudyCard : public PremiumSurface {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/AdaptiveStudyCard");
    static inline const QString SKILLS_SCREEN = QStringLiteral("ui/AdaptiveSkillsScreen");

    explicit AdaptiveStudyCard(QWidget* parent = nullptr);

    Q_INVOKABLE void refresh();
    // True when the navigation was started, or the catalog screen's module selector brought into view.
    Q_INVOKABLE bool request_open();
    // The once-a-second check, by hand in benchmarks.
    void poll();

    const nlohmann::json& snapshot() const { return _snapshot; }
    bool opening() const { return _opening; }
    bool details_shown() const { return _details; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void _start();
    // The controls are kept across rebuilds by object name: a rebuild sets only what changed, so Qt
    // neither polishes them nor shapes their Arabic text again.
    QLabel* _label(const QString& text, int size, const QString& name);
    QWidget* _button(const QString& text, std::function<void()> action, const QString& name, bool primary = false);
    void _small_wins_bar(int count, bool light);
    void _place(QWidget* part, const QString& name);  // at the rebuild's next row
    void _drop_unplaced();                            // the controls this rebuild did not place
    void _say(const QString& text);
    bool _refused(const QString& message);  // rebuilds, shows the message, answers false
    enum class CatalogOpen { Refused, Scrolled, Navigating };
    CatalogOpen _open_catalog();
    void _hold_until_finished();
    void _settle();  // the enclosing layouts take the new content now

    QWidget* _content = nullptr;
    QVBoxLayout* _column = nullptr;
    QPointer<QLabel> _feedback;
    QHash<QString, QPointer<QWidget>> _parts;
    QStringList _placed;  // by this rebuild, top to bottom
    QString _look;        // the unit and colours the kept controls were made for
    nlohmann::json _snapshot = nlohmann::json::object();
    QString _context;
    qint64 _revision = -1;
    QString _day;
    bool _goal_complete = false;
    bool _details = true;
    bool _review_handled = false;
    bool _opening = false;
    bool _started = false;
    double _elapsed = 0.0;
    double _unit = 1.0;
    int _settled_height = -1;  // the height and width the page last settled for
    int _settled_width = -1;
    QMetaObject::Connection _finished;
};
