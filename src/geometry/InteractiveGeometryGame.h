#pragma once
#include "engine/Screen.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>

class GameSessionGuard;
class GeometryCanvas;
class KitButton;
class MathLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;
struct InfoLine;

// `games/geometry_interactive/InteractiveGeometryGame`: the drag geometry board with its tabs by
// school year, the canvas's live measures and short graded challenges worth 20 XP each, once per
// visit (and once a day through gamification). A 3AS learner gets the 3AS studio instead, made by
// path as a child that calls back `_session` and `_on_back` by name.
class InteractiveGeometryGame : public Screen, public BackConsumer {
    Q_OBJECT
    Q_PROPERTY(QObject* _session READ session_object)
public:
    static inline const QString PATH = QStringLiteral("games/geometry_interactive/InteractiveGeometryGame");
    static inline const QString STUDIO_PATH = QStringLiteral("games/geometry_interactive/Geometry3ASStudio");
    static constexpr int XP = 20;
    static constexpr int CANVAS_MIN = 280, CANVAS_MAX = 460;
    static constexpr double CANVAS_SHARE = 0.4;  // of the viewport's height
    static constexpr int INFO_MAX_PX = 20, INFO_DEFAULT_PX = 18;

    // --- the tables -----------------------------------------------------------------------------
    struct BoardModeRow {
        int id;
        QString label;
        QStringList years;  // empty: every year
        QString hint;
    };
    struct Challenge {
        enum Form { MEASURE, RIGHT_ANGLE, MIDPOINT };
        Form form = MEASURE;
        QString key;                  // MEASURE: a metric of the mode, or "_dy" (ay - by)
        std::optional<double> target; // MEASURE: 0 when missing
        std::optional<double> tol;    // MEASURE and MIDPOINT: 0.1 when missing
        QString vertex;               // RIGHT_ANGLE: "A", "B" or "C"
        double tx = 0, ty = 0;        // MIDPOINT
        QString text;                 // Arabic with inline TeX
    };
    static constexpr int MODE_COUNT = 11;
    // The rows in id order, so a mode's row sits at its id.
    static const QList<BoardModeRow>& MODES();
    // The challenges of each mode id, in order; a challenge is known by its mode and position.
    static const std::array<QList<Challenge>, MODE_COUNT>& CHALLENGES();

    // The modes a learner of the year sees, in table order; all eleven when none would be.
    static QList<int> _compute_allowed(const QString& year);
    static bool _evaluate(const Challenge& c, const nlohmann::ordered_json& metrics);
    // What the measures show now, after a failed check.
    static QString _feedback(const Challenge& c, const nlohmann::ordered_json& metrics);
    // A canvas line's TeX as plain text for the measures panel.
    static QString _plain_measure(const QString& tex);
    // The "%d_%d" key of a challenge, for the visit's record and gamification.
    static QString xp_key(int mode, int index);

    explicit InteractiveGeometryGame(QWidget* parent = nullptr);

    bool consume_system_back() override;
    Q_INVOKABLE void _on_back();

    void _select_mode(int id);
    void _on_next();
    void _on_check();
    void _on_reset();
    void _relayout();

    // For the studio, the snapshot tool and the tests.
    GameSessionGuard* session() const;
    GeometryCanvas* canvas() const { return _canvas; }
    QWidget* studio() const { return _studio_3as; }
    const QList<int>& allowed() const { return _allowed; }
    int chal_index() const { return _chal_index; }
    const QSet<QString>& solved() const { return _solved; }

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QObject* session_object() const;
    void _build_layout();
    void _show_challenge();
    void _award_xp();
    void _on_info_changed(const QList<InfoLine>& lines);
    bool _can_act() const;

    QPointer<GameSessionGuard> _session;
    QList<int> _allowed;
    QPointer<QWidget> _studio_3as;
    GeometryCanvas* _canvas = nullptr;
    struct ModeButton {
        int id;
        KitButton* button;
    };
    QList<ModeButton> _mode_buttons;
    QLabel* _hint = nullptr;
    QVBoxLayout* _info_box = nullptr;
    QScrollArea* _info_scroll = nullptr;
    QWidget* _content = nullptr;
    QWidget* _challenge_panel = nullptr;
    QLabel* _progress_label = nullptr;
    MathLabel* _challenge_label = nullptr;
    QLabel* _result_label = nullptr;
    QList<Challenge> _challenges;
    int _chal_index = 0;
    QSet<QString> _solved;
};
