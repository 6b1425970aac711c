#pragma once
#include "engine/Layer.h"
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class KitButton;
class LessonBubbleText;
class MathTeXLabel;
class PanelContainer;
class QLabel;
class QProgressBar;
class QScrollArea;

// Tells a lesson document step by step, like a teacher at the board: each step's text is typed
// into a speech bubble at 42 characters a second, or typeset at once when it holds maths. However
// it closes (the last step, the reading button, the back key) it raises reading_requested once and
// removes itself. It neither types nor animates while the app is in the background.
class GuidedLessonOverlay : public Layer, public BackConsumer {
    Q_OBJECT
public:
    static constexpr int LAYER = 130;
    static constexpr double SPEED = 42.0;
    static constexpr double MAX_CONTENT_WIDTH = 760.0;
    // Where the teacher avatar is registered once its subsystem exists; without it its place is left out.
    static inline const QString AVATAR_PATH = QStringLiteral("ui/TeacherAvatar");

    struct Step {
        QString text;  // lesson text: tags and maths as in the document
        QString mood;  // "happy", "idle" or "talking"
    };

    explicit GuidedLessonOverlay(QWidget* parent);
    ~GuidedLessonOverlay() override;

    // Builds and shows the presenter for a document; the caller has already put it in the tree.
    // Only the first call builds.
    void open(const nlohmann::json& lesson);
    bool consume_system_back() override;

    static std::vector<Step> _build_steps(const nlohmann::json& lesson);
    // A plain step's text as bubble tags: the lesson's own tags kept, everything else escaped.
    static QString _prepare_plain(const QString& text);

    const std::vector<Step>& steps() const { return _steps; }
    int current_index() const { return _i; }
    bool revealing() const { return _revealing; }
    bool closing() const { return _closing; }
    bool suspended() const { return _suspended; }
    bool frame_work() const { return _frame_callback != 0; }
    qint64 typing_frames() const { return _typing_frames; }  // frames the typewriter has run
    int visible_characters() const;
    int total_characters() const;
    QString bubble_text() const;  // the bubble's whole text as shown, tags gone

    void _on_next();
    void _on_prev();
    void _on_repeat();
    void _close_to_reading();

signals:
    void reading_requested();

private:
    void _build_ui();
    void _post_process();
    void _show_step(int k);
    void _type(double dt);
    void _finish_typing();
    void _set_frame_work(bool on);
    void _pause();
    void _resume();
    void _set_avatar_mood(const QString& mood);
    void _set_avatar_animating(bool on);
    bool _reduced_motion() const;
    bool _can_act() const { return !_closing && !_suspended; }

    std::vector<Step> _steps;
    int _i = 0;
    QString _full;
    double _shown = 0.0;
    bool _revealing = false;
    bool _closing = false;
    bool _suspended = false;
    bool _opened = false;
    double _premium_unit = 1.0;
    int _frame_callback = 0;
    qint64 _typing_frames = 0;

    QWidget* _background = nullptr;
    QPointer<QWidget> _avatar;
    QLabel* _progress_label = nullptr;
    QProgressBar* _progress_bar = nullptr;
    PanelContainer* _bubble_pane = nullptr;
    QScrollArea* _bubble_scroll = nullptr;
    LessonBubbleText* _bubble = nullptr;
    MathTeXLabel* _formula = nullptr;
    KitButton* _prev = nullptr;
    KitButton* _repeat = nullptr;
    KitButton* _next = nullptr;
    KitButton* _read = nullptr;
};
