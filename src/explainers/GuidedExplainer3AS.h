#pragma once
#include "explainers/GuidedLessonFile.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class QAbstractButton;
class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class ExplainerFullscreenWorkspace;
class GameSessionGuard;
class GuidedConceptCanvas;
class MathTeXLabel;
class UnitCircleCanvas;

// `games/explainers/GuidedExplainer3AS`: the 3AS pupil's explainers as six guided steps per topic
// from the packaged lessons, with a question that unlocks the rest and saved progress per topic.
// Hosted by the explainer screen, which it reaches untyped by member name.
class GuidedExplainer3AS : public QWidget {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/explainers/GuidedExplainer3AS");
    static inline const QString LESSON_FILE = QStringLiteral("games/explainers/guided_3as.json");
    static inline const QString SAVE_PATH = QStringLiteral("guided_explainers_3as_v1.json");
    static inline const QString TRIG = QStringLiteral("trig_circle");
    static inline const QString DISCUSSION = QStringLiteral("graphical_discussion");
    static inline const QString COUNTER = QStringLiteral("خطوة %1 من 6 · تقدّمك محفوظ على هذا الجهاز");
    static inline const QString SHORT_COUNTER = QStringLiteral("خطوة %1 من 6");
    static inline const QString ASK = QStringLiteral("اختر جواباً. الخطأ هنا فرصة للفهم، وليس علامة مدرسية.");
    static inline const QString RIGHT = QStringLiteral("✓ وصلت للفكرة!");
    static inline const QString RETRY = QStringLiteral("قريب! جرّب مرة أخرى.");
    static inline const QString RETRY_TAIL = QStringLiteral("يمكنك العودة إلى المثال المحلول قبل المحاولة.");
    static inline const QString DONE =
        QStringLiteral("✓ أنهيت المسار وأجبت عن سؤال الفهم. جرّب تطبيق الفكرة على تمرين جديد.");
    static inline const QString NOT_DONE =
        QStringLiteral("أكمل الخطوات وسؤال الفهم لتثبيت الفكرة. مشاهدة الرسم وحدها لا تكفي.");
    static inline const QString PLAY = QStringLiteral("شغّل الحركة");
    static inline const QString PAUSE = QStringLiteral("إيقاف الحركة");
    static inline const QString RESUME = QStringLiteral("تابع الحركة");
    static inline const QString REPLAY = QStringLiteral("أعد الحركة");
    static inline const QString STEP_MOTION = QStringLiteral("حرّك خطوة · حركة مخفّفة");
    static constexpr double RUN_SECONDS = 5.0;

    explicit GuidedExplainer3AS(QWidget* parent = nullptr);
    ~GuidedExplainer3AS() override;

    Q_INVOKABLE void setup(QObject* owner, const QVariantList& visible, const QString& initial);
    Q_INVOKABLE void select_topic(const QString& id);
    Q_INVOKABLE bool consume_system_back();
    Q_INVOKABLE bool _workspace_can_act() const;

    void next();
    void previous();
    void go_to(int step);
    void answer(int index);
    void press_animation();
    void open_workspace();
    void close_workspace();
    void set_level(double m);  // the inline panel's change of level
    void save();

    // For tests and tools.
    const QStringList& topics() const { return _topics; }
    QString topic() const { return _topic; }
    int step() const { return _progress.step; }
    bool passed() const { return _progress.passed; }
    const GuidedLessonFile::Progress& progress() const { return _progress; }
    double degrees() const { return _progress.degrees.value_or(0.0); }
    double m() const { return _progress.m.value_or(0.0); }
    double phase() const { return _phase; }
    bool animating() const { return _running; }
    bool compact() const { return _compact; }
    QWidget* header() const { return _header; }
    QComboBox* picker() const { return _picker; }
    QScrollArea* body_scroll() const { return _scroll; }
    QWidget* body() const { return _body; }
    QAbstractButton* next_button() const { return _next; }
    QAbstractButton* previous_button() const { return _previous; }
    QAbstractButton* nav_close() const { return _nav_close; }
    QAbstractButton* animation_button() const { return _play; }
    QAbstractButton* simplify_button() const { return _simplify; }
    MathTeXLabel* easy_label() const { return _easy; }
    MathTeXLabel* feedback() const { return _feedback; }
    MathTeXLabel* completion() const { return _completion; }
    MathTeXLabel* counter() const { return _counter; }
    MathTeXLabel* circle_lines() const { return _circle_lines; }
    MathTeXLabel* level_label() const { return _level; }
    const QList<QAbstractButton*>& options() const { return _options; }
    const QList<QAbstractButton*>& level_presets() const { return _level_presets; }
    QAbstractButton* open_button() const { return _open; }
    QSlider* level_slider() const { return _slider; }
    GuidedConceptCanvas* concept_canvas() const { return _concept; }
    QWidget* figure() const { return _figure; }  // the picture step's animated figure
    UnitCircleCanvas* circle() const { return _circle; }
    ExplainerFullscreenWorkspace* workspace() const { return _workspace; }
    QWidget* frame() const { return _frame; }

protected:
    // What a twin lab changes of this one: its files, the topics it offers, its sizes, its goal
    // line and the figure of its picture step. The defaults are this lab's.
    struct Sizes {
        int margin = 16, spacing = 12, body_spacing = 16, nav_spacing = 10;
        int title_font = 21, picker_height = 52, picker_font = 17;
        int button_width = 74, button_height = 52, button_font = 18;
        int next_font = 16;           // after the primary style
        bool share_rows = false;      // every button stretched to share its row
        int label_font = 22;          // a maths label's default size
        double font_scale = 1.0;      // applied to every explicit size
        int option_height = 66, option_inset_x = 12, option_inset_y = 8;
        int circle_height = 240;
        int font(int size) const { return int(size * font_scale); }
    };
    // Taken once, before anything is read.
    virtual void take_settings() {}
    virtual QString lesson_path() const { return LESSON_FILE; }
    virtual QString save_name() const { return SAVE_PATH; }
    virtual bool offers(const QString& id) const;
    virtual QString title_text() const { return QStringLiteral("مختبر الفهم · 3AS"); }
    virtual bool shows_goal(int step) const { return !(_topic == DISCUSSION && step == 1); }
    // Between the picker's showing the topic and the rendering of its step.
    virtual void topic_shown() {}
    // The animated figure of the picture step, and its phase; nothing drawn until it redraws.
    virtual QWidget* make_figure(QWidget* parent);
    virtual void set_figure_phase(double phase);

    void resizeEvent(QResizeEvent* e) override;
    void call_host(const char* member, const QVariantList& args = {});
    QObject* host() const { return _host; }

    Sizes _sizes;

private:
    GameSessionGuard* guard() const;
    bool can_act() const;
    void build_frame();
    void render();
    void responsive();
    void fit_discussion_plot();
    void build_picture(QVBoxLayout* column);
    void build_discussion(QVBoxLayout* column);
    void build_circle(QVBoxLayout* column);
    void show_level();
    void on_frame(double dt);
    void show_phase();
    QString save_file() const;
    void read_progress();
    // At the default size unless one is given, which the sizes scale.
    MathTeXLabel* add_label(QVBoxLayout* column, const QString& source, int size = 0);
    QAbstractButton* make_button(const QString& text, bool primary = false);
    const GuidedLessonFile::Lesson& lesson() const;

    QPointer<QObject> _host;
    QHash<QString, GuidedLessonFile::Lesson> _lessons;
    QStringList _topics;
    QString _topic;
    std::unique_ptr<nlohmann::ordered_json> _saved;  // the whole file as read, other topics kept
    bool _unsaved_aside = false;  // a damaged file that could not be set aside yet
    GuidedLessonFile::Progress _progress;
    double _phase = 1.0;
    bool _running = false;
    int _frame_id = -1;
    bool _compact = false;
    bool _built = false;

    QWidget* _frame = nullptr;
    QWidget* _header = nullptr;
    QComboBox* _picker = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _body = nullptr;
    QAbstractButton* _previous = nullptr;
    QAbstractButton* _next = nullptr;
    QAbstractButton* _nav_close = nullptr;
    // Rebuilt with the body.
    MathTeXLabel* _counter = nullptr;
    QAbstractButton* _play = nullptr;
    QAbstractButton* _simplify = nullptr;
    MathTeXLabel* _easy = nullptr;
    MathTeXLabel* _feedback = nullptr;
    MathTeXLabel* _completion = nullptr;
    MathTeXLabel* _circle_lines = nullptr;
    MathTeXLabel* _level = nullptr;
    MathTeXLabel* _result = nullptr;
    QList<QAbstractButton*> _options;
    QList<QAbstractButton*> _level_presets;
    QAbstractButton* _open = nullptr;
    QSlider* _slider = nullptr;
    GuidedConceptCanvas* _concept = nullptr;
    QWidget* _figure = nullptr;  // the animated one, of either lab
    UnitCircleCanvas* _circle = nullptr;
    ExplainerFullscreenWorkspace* _workspace = nullptr;  // a child, discarded by close_workspace
    QString _workspace_topic;
};
